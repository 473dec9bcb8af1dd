/*
 * Loads, saves and clears the salary memo kept in sthrEmployee.sServer5. A load returns a
 * RowVersion keyed by iEmplyID that holds the memo as read. A save checks that version inside a
 * transaction, updates, commits, then moves the version to the new text.
 */
#include "payroll/memo/salary_memo_store.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace payroll {

std::optional<SalaryMemo> loadSalaryMemo(platform::Database &db, int employeeId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT sName,sServer5 FROM sthrEmployee WHERE iEmplyID=:Id"));
    q.bind(QStringLiteral("Id"), employeeId);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return SalaryMemo{q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sServer5")),
                      platform::RowVersion(QStringLiteral("sthrEmployee"), {{QStringLiteral("iEmplyID"), employeeId}},
                                           {{QStringLiteral("sServer5"), q.value(QStringLiteral("sServer5"))}})};
}

void saveSalaryMemo(platform::Database &db, platform::RowVersion &read, const QString &memo)
{
    // An empty version is refused as a changed record before any transaction opens.
    if (read.isEmpty())
        throw platform::RecordChangedError();
    platform::Transaction transaction(db);
    read.check(db);
    db.execute(QStringLiteral("Update sthrEmployee SET sServer5=:EmSaMemo WHERE iEmplyID=:Id"),
               {{QStringLiteral("EmSaMemo"), memo}, {QStringLiteral("Id"), read.key(QStringLiteral("iEmplyID"))}});
    transaction.commit();
    // This runs only after the commit, so a failed check or update leaves the caller's version
    // unchanged.
    read = read.withValue(QStringLiteral("sServer5"), memo);
}

int clearSalaryMemos(platform::Database &db, const QString &deptCode)
{
    // The pattern appends %, so code 01 also matches 0101 and every other code beginning with 01.
    return db.execute(QStringLiteral("Update sthrEmployee SET sServer5=:EmSaMemo WHERE (iFlag<>1) AND "
                                     "(sDeptNo LIKE :DeptNo)"),
                      {{QStringLiteral("EmSaMemo"), QString(QLatin1String(""))},
                       {QStringLiteral("DeptNo"), QString(deptCode + QLatin1Char('%'))}});
}

} // namespace payroll
