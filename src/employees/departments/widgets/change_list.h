#pragma once

#include "employees/departments/dept_records.h"

#include <QList>
#include <Qt>

class QTreeWidget;
class QWidget;

// The list of department and leader changes: a one-level list view whose
// rows keep the record id under Qt::UserRole of column 0, and the record as
// read (platform::RowVersion) under ChangeVersionRole.
inline constexpr int ChangeVersionRole = Qt::UserRole + 1;
QTreeWidget *makeChangeList(QWidget *parent);
// Replaces the rows by the changes, in the order given.
void fillChangeList(QTreeWidget *list, const QList<employees::DeptChange> &changes);
// Every second row (the second, fourth, ...) light blue, the others plain;
// again after each sort and removal, as the rows move.
void tintChangeRows(QTreeWidget *list);
