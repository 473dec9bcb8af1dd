#pragma once

// Registers the employee-record windows with the module dispatcher.
void RegisterEmployeeWindows();
