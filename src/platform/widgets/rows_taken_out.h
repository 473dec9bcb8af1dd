#pragma once

#include <QList>
#include <Qt>

class QTreeWidget;

namespace platform {

// Takes out of the list the top-level rows whose key (`role` of their first
// column) is one of `ids`: what a window does itself with the rows it
// deleted where it could not read its list again. How many it took.
int takeOutRows(QTreeWidget *list, const QList<int> &ids, int role = Qt::UserRole);

} // namespace platform
