#pragma once

// Registers the payroll windows with the module dispatcher.
void RegisterPayrollWindows();
