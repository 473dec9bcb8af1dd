#pragma once

#include <QList>
#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

// Takes out of the list the top-level rows whose key (`role` of their first
// column) is one of `ids`: what a window does itself with the rows it
// deleted where it could not read its list again. How many it took.
int takeOutRows(QTreeWidget *list, const QList<int> &ids, int role = Qt::UserRole);

// The top-level row whose key is `id`, or nullptr.
QTreeWidgetItem *rowKeyed(const QTreeWidget *list, int id, int role = Qt::UserRole);

// After a write: `read` reads the list again; where it fails (returns false
// or throws, as when its box ended the action) `showWritten` puts on the list
// what the write stored. A throw goes on after it. Whether the list was read.
bool readAgainOr(const std::function<bool()> &read, const std::function<void()> &showWritten);

// After a delete: `read` reads the list again; where it fails (returns false
// or throws) the deleted rows are taken out of the list first, the others
// kept. A throw goes on after it. Whether the list was read.
bool readAgainOrTakeOut(QTreeWidget *list, const QList<int> &ids, const std::function<bool()> &read,
                        int role = Qt::UserRole);

// Puts on the list what a window wrote where it could not read its list
// again: the texts of the top-level row whose key is `id`, or a new row at
// the end keyed so when the list has none. The row, for the window to mark.
QTreeWidgetItem *putInRow(QTreeWidget *list, int id, const QStringList &texts, int role = Qt::UserRole);
// The same as the list's own read lists the row a window wrote: `texts`
// where that read lists it (see platform::ListedWrite), the row taken out
// where it does not. The row put in, or nullptr.
QTreeWidgetItem *putInAsListed(QTreeWidget *list, int id, const std::optional<QStringList> &texts,
                               int role = Qt::UserRole);

} // namespace platform
