#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QStringList>

// Empties the chosen data groups of the database initialisation.
namespace SystemInit {

// The statements of the groups (indices into InitGroups(), run in the order
// of that list whatever the order given), with the department pair left out
// when the departments are kept; the counters of employees, training items
// and account sets that the groups reset are set back last, each to the
// largest of its ids still in use.
QStringList Statements(const QList<int> &groups, bool keepDepartments);

// The tables those statements write or read the kept ids from.
QStringList Tables(const QList<int> &groups, bool keepDepartments);

// Runs them in one transaction: on a failure nothing is deleted and no
// counter changes, and the engine's DbError reaches the caller. Other copies
// of the program cannot write to those tables until it ends, so that no
// row of theirs lands between its statements.
void Run(platform::Database &db, const QList<int> &groups, bool keepDepartments);

// Sets the counter to the largest of its ids that any row still carries (0
// when none), so that a new id never collides with one that kept rows use.
QString CounterPastKeptIdsStatement(int counter);
QString EmployeeCounterStatement();

} // namespace SystemInit
