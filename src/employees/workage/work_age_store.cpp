/*
 * Builds the two statements that list employees for the work-age window, reads their rows into
 * Employee values, and writes computed ages back. readEmployees gives each Employee a RowVersion
 * over the columns the ages depend on. SaveWorkAges checks those versions before any update, so
 * each write rests on the row as it was listed. SaveWorkAges checks every write first and only
 * then updates, collecting the ids whose update fails while letting a changed-row refusal escape.
 */
#include "employees/workage/work_age_store.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"

namespace work_age {

namespace {

// The columns of an employee's row a save of his ages rests on, those the
// list's statement holds.
platform::RowVersion listedVersion(const platform::Query &q)
{
    // Only the status, the dates and the stored ages are compared, so a change to another column,
    // such as the name, does not refuse a save.
    static const QStringList restsOn{QStringLiteral("iflag"),   QStringLiteral("sWorkTime"),
                                     QStringLiteral("iWorkAge"), QStringLiteral("sInTime"),
                                     QStringLiteral("sOutTime"), QStringLiteral("iWorkAgeInCorp")};
    QStringList held;
    for (const QString &column : restsOn)
        if (q.hasField(column))
            held << column;
    // When the statement holds none of them, the key column is compared instead, so the version is
    // never built over an empty column list.
    if (held.isEmpty())
        held << QStringLiteral("iEmplyID");
    return platform::RowVersion::of(q, QStringLiteral("sthrEmployee"), {QStringLiteral("iEmplyID")}, held);
}

} // namespace

platform::SqlStatement employeeListStatement(const QString &deptCode, int kind)
{
    static const char *const conditions[] = {"iflag<>1", "iflag=2", "iflag=3", "iflag=4", "iflag=0 "};
    // An index outside 0–4 falls back to 0, all but the deleted. The department code matches as a
    // prefix of sDeptNo, so sub-departments are included.
    const QString condition = QString::fromLatin1(conditions[kind >= 0 && kind <= 4 ? kind : 0]);
    return platform::SqlStatement(QStringLiteral("SELECT * FROM sthrEmployee  WHERE (") + condition
                                      + QStringLiteral(" AND sDeptNo like :Dept2 || '%') ORDER BY iEmplyId"),
                                  {{QStringLiteral("Dept2"), deptCode}});
}

platform::SqlStatement salaryMonthStatement(const SalaryMonthKey &key)
{
    // Only the columns readEmployees maps are selected, and these include all six that
    // listedVersion compares. The '%' appended to deptNo makes it a prefix match.
    return platform::SqlStatement(
        QStringLiteral("SELECT b.iEmplyID,b.sName,b.sEmplyNo,b.sSex,b.sTitle,b.iflag,b.sDept,b.sWorkTime,b.iWorkAge,"
                       "b.sInTime,b.sOutTime,b.iWorkAgeInCorp"
                       " From stsySalaryDetail,sthrEmployee as b"
                       " WHERE iBatchNo = :BatchNo AND sDate = :Date AND iSuitNo = :SuitNo"
                       " AND b.iEmplyID = stsySalaryDetail.iEmplyID AND b.sDeptNo LIKE :DeptNo"
                       " ORDER BY b.sEmplyNo, b.iEmplyID"),
        {{QStringLiteral("BatchNo"), key.batchNo},
         {QStringLiteral("Date"), key.date},
         {QStringLiteral("SuitNo"), key.suitNo},
         {QStringLiteral("DeptNo"), QString(key.deptNo + u'%')}});
}

std::vector<Employee> readEmployees(platform::Database &db, const platform::SqlStatement &sql)
{
    platform::Query q(db);
    sql.applyTo(q);
    q.open();
    std::vector<Employee> out;
    // A column the statement lacks reads as empty text instead of failing. iEmplyID is read
    // without this test, so every statement must select it.
    const auto text = [&q](const char *field) {
        const QString name = QString::fromLatin1(field);
        return q.hasField(name) ? q.asString(name) : QString();
    };
    q.forEachRow([&] {
        Employee e;
        e.id = q.asInt(QStringLiteral("iEmplyID"));
        e.number = text("sEmplyNo");
        e.name = text("sName");
        e.sex = text("sSex");
        e.dept = text("sDept");
        e.title = text("sTitle");
        e.flag = q.hasField(QStringLiteral("iflag")) ? q.asInt(QStringLiteral("iflag")) : 0;
        // Dates are trimmed because the age rules read digits at fixed positions from the start of
        // the text.
        e.workTime = text("sWorkTime").trimmed();
        e.workAge = text("iWorkAge");
        e.inTime = text("sInTime").trimmed();
        e.outTime = text("sOutTime").trimmed();
        e.workAgeInCorp = text("iWorkAgeInCorp");
        e.version = listedVersion(q);
        out.push_back(e);
    });
    q.close();
    return out;
}

QList<int> SaveWorkAges(platform::Database &db, const std::vector<AgeWrite> &writes)
{
    platform::Transaction transaction(db);
    // Every version is checked before the first update, so a row changed by another copy throws
    // RecordChangedError before anything is written.
    for (const AgeWrite &write : writes)
        write.listed.check(db);
    QList<int> failed;
    for (const AgeWrite &write : writes) {
        const int emplyId = write.listed.key(QStringLiteral("iEmplyID")).toInt();
        try {
            // Each update runs in its own Transaction, so a DbError is caught per employee and the
            // loop goes on to the next.
            platform::Transaction one(db);
            db.execute(QStringLiteral("UPDATE sthrEmployee SET iWorkAge=:WorkAge,iWorkAgeInCorp=:WorkAgeInCorp "
                                      "WHERE iEmplyID=:EmplyID"),
                       {{QStringLiteral("WorkAge"), write.workAge},
                        {QStringLiteral("WorkAgeInCorp"), write.workAgeInCorp},
                        {QStringLiteral("EmplyID"), emplyId}});
            one.commit();
        } catch (const platform::RecordChangedError &) {
            // A changed-row refusal is rethrown, leaving the outer transaction uncommitted.
            throw;
        } catch (const platform::DbError &) {
            failed << emplyId;
        }
    }
    // The transaction is committed even when some ids failed; the caller gets those ids back.
    transaction.commit();
    return failed;
}

} // namespace work_age
