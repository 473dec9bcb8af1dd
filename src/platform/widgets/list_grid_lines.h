#pragma once

class QTreeView;

namespace platform {

// Draws (or stops drawing) cell lines between the rows and columns of a list.
void setListGridLines(QTreeView *list, bool on);

} // namespace platform
