#pragma once

// Registers the statistics, reminder and import windows with the module
// dispatcher.
void RegisterStatisticsImportWindows();
