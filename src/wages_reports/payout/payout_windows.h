#pragma once

// Registers the salary payout window with the module dispatcher.
void RegisterPayoutWindows();
