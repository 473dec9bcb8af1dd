#pragma once

// Registers the salary report, payout, piece-rate and time-wage windows with
// the module dispatcher.
void RegisterWagesReportsWindows();
