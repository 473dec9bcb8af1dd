#pragma once

class QTreeView;

namespace platform {

// Draws (or stops drawing) cell lines between the rows and columns of a list.
// Rows keep every look of their own: backgrounds, stripes, and the selection
// in the highlight colours with its text readable, with the focus or without.
void setListGridLines(QTreeView *list, bool on);

// Whether the list draws its cell lines now.
bool hasListGridLines(const QTreeView *list);

} // namespace platform
