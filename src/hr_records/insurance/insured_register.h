#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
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

// The person's row as the list read it, for a delete's check.
platform::RowVersion listedPerson(const platform::Query &list);

// Deletes the person as the list showed him (`listed`: his row as read) with
// his commercial items and his monthly dues of every month, in one
// transaction. A person another copy of the program changed or deleted since
// is refused with RecordChangedError's notice, nothing deleted; on any other
// failure nothing of the three goes and the notice carries the engine's text.
platform::Done deleteInsuredPerson(platform::Database &db, const platform::RowVersion &listed);

// Stops the person's insurance, in one statement that finds his row only
// while it is stored "在保": the state becomes stoppedState(), the end date
// stays as it is. A person another copy stopped, set otherwise or deleted
// since the list showed him throws platform::RecordChangedError, nothing
// written; any other failure platform::DbError.
void stopInsurance(platform::Database &db, int emplyId);
QString stoppedState(); // "退保"

// Whether a person in this state can be stopped.
bool canStopInsurance(const QString &state);

// The row (0-based) the list returns to after deleting row `row` of `count`:
// the next one, or the one before when it was the last; -1 when it was the
// only row.
int rowAfterDelete(int row, int count);

} // namespace insurance
