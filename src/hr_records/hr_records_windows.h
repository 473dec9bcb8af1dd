#pragma once

// Registers the personnel record windows (rewards, evaluations, training,
// insurance, certificates, articles) with the module dispatcher.
void RegisterHrRecordsWindows();
