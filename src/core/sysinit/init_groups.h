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
    // Resets counter 1 (employee ids): afterwards the counter is set back to
    // the largest employee id still carried by any row.
    bool restartsEmployeeIds = false;
};

// The eight groups, in the order of the window's list.
const QList<InitGroup> &InitGroups();

// Every table column that holds an employee id (table, column).
struct EmployeeIdColumn {
    QString table;
    QString column;
};
const QList<EmployeeIdColumn> &EmployeeIdColumns();
