#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One statement of a data group. The statements of the department tree are
// left out when the user keeps the departments.
struct InitStatement {
    QString sql;
    bool departmentTree = false;
};

// A data group of the database initialisation: the caption its list row
// shows and the statements that empty its tables and reset their counters,
// in the order they run.
struct InitGroup {
    QString caption;
    QList<InitStatement> statements;
    // Counters it resets whose ids other rows may still carry: afterwards
    // each is set back to the largest of its ids still in use.
    QList<int> countersPastKeptIds = {};
};

// The eight groups, in the order of the window's list.
const QList<InitGroup> &InitGroups();

// A table column that holds ids drawn from a counter.
struct IdColumn {
    QString table;
    QString column;
};
using EmployeeIdColumn = IdColumn;

// Every table column that holds an employee id (counter 1).
const QList<EmployeeIdColumn> &EmployeeIdColumns();

// Every table column that holds an id of the counter: employees (1),
// training items (4) or salary account sets (6); none for another counter.
const QList<IdColumn> &IdColumnsOfCounter(int counter);
