#pragma once

#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {
class Database;
} // namespace platform

// The browser's writes of employees' statuses and numbers. Each acts only
// on the rows as stored, in one transaction: all or nothing.
namespace employee_commands {

// A listed employee's status (iflag) as his list read it: what a status
// write over him checks. An invalid flag (a list without the column) checks
// only that he is still there.
platform::RowVersion listedStatus(int emplyId, const QVariant &flag);

// Marks the employees deleted (iflag 1), all or none. An employee another
// copy deleted or moved to another status since his list was read refuses
// them all (platform::RecordChangedError); other failures throw
// platform::DbError.
void markDeleted(platform::Database &db, const QList<platform::RowVersion> &listed);

// The refusal of a move to on-the-job over the department's headcount limit.
QString headcountRefusalText(const QString &nodeName, int limit, int count, int selected);
inline const QString HeadcountRefusalCaption = QStringLiteral("不能变动:人数达到编制");

// The department whose headcount limit a move to on-the-job keeps, as the
// list names it.
struct HeadcountCheck {
    QString deptCode; // "00": every department, which has no limit
    QString nodeName;
};

// Moves the employees to status `flag`. Mode 0 the flag only; 1 also
// empties the status sub-category sPost; 2 also empties the leaving date
// sOutTime. With `check` a move to on-the-job (flag 2) counts the
// department as stored, in the same transaction and under the headcount
// lock, and is refused with the browser's box when every mover would not
// fit. An employee another copy deleted or moved since his list was read
// refuses them all (platform::RecordChangedError). Gives the ids moved.
platform::Outcome<QList<int>> moveEmployees(platform::Database &db, const QList<platform::RowVersion> &listed,
                                            int flag, int mode, const std::optional<HeadcountCheck> &check);

// Numbers prefix + 1, 2, 3 ... every non-deleted employee whose department
// code begins with `deptCode`, in id order, all or none; an employee another
// copy deleted or moved out meanwhile refuses the whole
// (platform::RecordChangedError). Gives the numbers written, by employee id.
QHash<int, QString> renumberEmployees(platform::Database &db, const QString &prefix, const QString &deptCode);

} // namespace employee_commands
