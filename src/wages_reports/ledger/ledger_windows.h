#pragma once

// Registers the salary ledger statistics and the yearly income summary.
void RegisterLedgerWindows();
