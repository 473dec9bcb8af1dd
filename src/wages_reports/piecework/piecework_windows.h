#pragma once

// The piece-rate windows reached by class name (the catalogue lists, made
// anew for each use).
void RegisterPieceworkWindows();
