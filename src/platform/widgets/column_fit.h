#pragma once

class QString;
class QTableView;
class QTreeView;

namespace platform {

// Widens every column whose texts are wider than the column, so that no
// name, ID-card or bank-card number is cut off with "…"; a column already
// wide enough keeps its width. Hidden columns are left alone.
void widenColumnsToContent(QTreeView *view);
void widenColumnsToContent(QTableView *view);

// Widens, to their content, the columns that hold numbers, amounts, dates and
// ID or account numbers (every shown text of the column is such a value), so
// that none of them is cut off with "…"; columns of words keep their widths,
// and a column already wide enough keeps its width too.
void widenValueColumnsToContent(QTreeView *view);
void widenValueColumnsToContent(QTableView *view);

// Widens one column, if it is narrower, so that `sample` shows in it whole:
// for columns that must open wide enough for the longest value they can hold.
// `withIcon`: the column's items show a small picture before their text.
void widenColumnToFit(QTreeView *view, int column, const QString &sample, bool withIcon = false);

} // namespace platform
