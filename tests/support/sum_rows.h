#pragma once

#include <QStringList>

class QPersistentModelIndex;
class QWidget;

namespace testing_support {

// The rows of sums ("合计") of a window's lists that do not add up the rows
// listed above them, a line a cell: a sum left as it was before a delete, or
// one over rows the list no longer holds. A column is added up only where
// every row holds a number or nothing (a date or a name is summed by no
// one); a sum of figures shown rounded may be off by half a unit of the
// last shown place a row.
QStringList sumRowsApartFromRows(const QWidget *window);

// Whether the row is a row of sums ("合计" in its first cell).
bool isSumRow(const QPersistentModelIndex &row);

// The rows of the window's lists a read listed: every row of a list or a
// table a user sees, but the rows of a navigation tree and a row of sums.
int listedRecordRows(const QWidget *window);

} // namespace testing_support
