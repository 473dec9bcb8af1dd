#pragma once

// The piece-rate windows reached by class name: the catalogue lists (made
// anew for each use) and the module window "计件工资管理".
void RegisterPieceworkWindows();
