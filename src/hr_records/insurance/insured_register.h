#pragma once

#include "platform/db/database.h"
#include "platform/outcome.h"

#include <QString>

class QTreeWidgetItem;

// The register of insured persons: what it reads and writes of hrInsManInfo
// and the rows that belong to a person, testable without its window.
namespace insurance {

// The node that lists every insured person, whatever its department.
QString allPersonsNodeText(); // "全体员工"

// The register's statements: the persons of a department subtree (bind the
// subtree pattern to "Dept"), of every department, and none at all.
QString registerDeptSql();
QString registerAllSql();
QString registerEmptySql();

// Deletes the person with its commercial items and its monthly dues of every
// month, in one transaction: on a failure nothing of the three stays and the
// notice carries the engine's text.
platform::Done deleteInsuredPerson(platform::Database &db, int emplyId);

// Stops the person's insurance: the state becomes stoppedState(), the end
// date stays as it is. Throws platform::DbError.
void stopInsurance(platform::Database &db, int emplyId);
QString stoppedState(); // "退保"

// Whether a person in this state can be stopped.
bool canStopInsurance(const QString &state);

// The row (0-based) the list returns to after deleting row `row` of `count`:
// the next one, or the one before when it was the last; -1 when it was the
// only row.
int rowAfterDelete(int row, int count);

} // namespace insurance
