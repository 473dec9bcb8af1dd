#pragma once

class TDMhrms;

// The start-up steps between the data module's creation and the main window:
// set the settings key, open the database, read its version and bring the
// schema up to date. False when the database could not be opened (the user
// has been told); the program then ends without a main window.
bool PrepareDatabase(TDMhrms &dm);

// Rounds a stored version to tenths (8.6 however the number is stored).
int VersionTenths(double version);
