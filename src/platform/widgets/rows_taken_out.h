#pragma once

#include <QList>
#include <QStringList>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

// Takes out of the list the top-level rows whose key (`role` of their first
// column) is one of `ids`: what a window does itself with the rows it
// deleted where it could not read its list again. How many it took.
int takeOutRows(QTreeWidget *list, const QList<int> &ids, int role = Qt::UserRole);

// Puts on the list what a window wrote where it could not read its list
// again: the texts of the top-level row whose key is `id`, or a new row at
// the end keyed so when the list has none. The row, for the window to mark.
QTreeWidgetItem *putInRow(QTreeWidget *list, int id, const QStringList &texts, int role = Qt::UserRole);

} // namespace platform
