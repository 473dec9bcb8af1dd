#pragma once

#include <QList>
#include <QString>

// The columns an employee column layout may show, in the order of the default
// layout. The kind follows from the column name: 0 a column of the employee
// file proper, 1 a custom text column, 2 a custom number column, 3 a custom
// date column.
struct CatalogField {
    QString field;
    QString title;       // default title
    QString insertTitle; // title in the insert list
    int kind = 0;
};

const QList<CatalogField> &EmployeeFieldCatalog();

// 1, 2 or 3 for a custom column (compared without regard to case), 0 otherwise.
int FieldKind(const QString &field);
