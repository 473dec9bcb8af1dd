#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QStringList>

// Empties the chosen data groups of the database initialisation.
namespace SystemInit {

// The statements of the groups (indices into InitGroups(), run in the order
// of that list whatever the order given), with the department pair left out
// when the departments are kept; when the employee group is among them, the
// employee-id counter is set back last to the largest id still in use.
QStringList Statements(const QList<int> &groups, bool keepDepartments);

// Runs them in one transaction: on a failure nothing is deleted and no
// counter changes, and the engine's DbError reaches the caller.
void Run(platform::Database &db, const QList<int> &groups, bool keepDepartments);

// Sets counter 1 to the largest employee id that any row still carries (0
// when none), so that new employees never take an id that old records use.
QString EmployeeCounterStatement();

} // namespace SystemInit
