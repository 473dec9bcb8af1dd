#pragma once

// Registers the module windows of the core library with the dispatcher.
// Called once at start-up, before the main window opens.
void RegisterCoreWindows();
