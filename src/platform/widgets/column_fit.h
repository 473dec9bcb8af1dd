#pragma once

class QTableView;
class QTreeView;

namespace platform {

// Widens every column whose texts are wider than the column, so that no
// name, ID-card or bank-card number is cut off with "…"; a column already
// wide enough keeps its width. Hidden columns are left alone.
void widenColumnsToContent(QTreeView *view);
void widenColumnsToContent(QTableView *view);

} // namespace platform
