/*
 * Builds the register's statements over hrInsManInfo and carries out the two writes a listed
 * person can undergo. The statements select whole rows ordered by iEmplyID, and listedPerson keeps
 * the row as the list read it. deleteInsuredPerson checks that kept row before it removes the
 * person and the hrBusInsItem and hrSocInsItem rows under the same id. stopInsurance changes the
 * state only while the row still reads 在保. A delete reports its outcome as a notice in
 * platform::Done, while a stop throws and leaves the error to its caller.
 */
#include "hr_records/insurance/insured_register.h"

#include "core/dept_subtree.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace insurance {

QString allPersonsNodeText() { return QStringLiteral("全体员工"); }

QString registerDeptSql()
{
    // The subtree condition is wrapped in parentheses so that whatever it expands to binds as one
    // term. The caller binds the subtree pattern to Dept.
    return QStringLiteral("select ") + QStringLiteral(" * ") + QStringLiteral(" from hrInsManInfo where (")
           + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept"))
           + QStringLiteral(") order by iEmplyID");
}

QString registerAllSql()
{
    return QStringLiteral("select ") + QStringLiteral(" * ") + QStringLiteral(" from hrInsManInfo order by iEmplyID");
}

QString registerEmptySql()
{
    // The condition 1=2 matches no row, so the list gets the table's columns but no persons.
    return QStringLiteral("select ") + QStringLiteral(" * ")
           + QStringLiteral(" from hrInsManInfo where 1=2 order by iEmplyID");
}

namespace {

const QString PersonTable = QStringLiteral("hrInsManInfo");
const QString PersonKey = QStringLiteral("iEmplyID");
const QString InsuredState = QStringLiteral("在保");

} // namespace

platform::RowVersion listedPerson(const platform::Query &list)
{
    // The version is keyed by iEmplyID alone, so check can later find the same person's stored row
    // and compare it with this one.
    return platform::RowVersion::of(list, PersonTable, {PersonKey});
}

platform::Done deleteInsuredPerson(platform::Database &db, const platform::RowVersion &listed)
{
    try {
        platform::Transaction transaction(db);
        // The check runs inside the transaction and before any delete. When it throws
        // RecordChangedError, the transaction is never committed and none of the three tables
        // loses a row.
        listed.check(db);
        const QVariantMap id{{QStringLiteral("Id"), listed.key(PersonKey)}};
        db.execute(QStringLiteral("delete from hrInsManInfo where iEmplyID=:Id"), id);
        db.execute(QStringLiteral("delete from hrBusInsItem where iEmplyID=:Id"), id);
        db.execute(QStringLiteral("delete from hrSocInsItem where iEmplyID=:Id"), id);
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &error) {
        return platform::Notice{QString(), error.engineText(), platform::NoticeKind::DatabaseError, false};
    }
    return platform::Done::done();
}

void stopInsurance(platform::Database &db, int emplyId)
{
    // The state offered for the stop is part of the statement: a row another
    // copy moved off it, even at the last moment, is not found.
    const int stopped =
        db.execute(QStringLiteral("update hrInsManInfo set sState=:State where iEmplyID=:Id and sState=:Insured"),
                   {{QStringLiteral("State"), stoppedState()},
                    {QStringLiteral("Id"), emplyId},
                    {QStringLiteral("Insured"), InsuredState}});
    // Zero rows means the person is gone or no longer 在保. The count must be exactly one for the
    // stop to count as done.
    if (stopped != 1)
        throw platform::RecordChangedError();
}

QString stoppedState() { return QStringLiteral("退保"); }

bool canStopInsurance(const QString &state) { return state == InsuredState; }

int rowAfterDelete(int row, int count)
{
    if (count < 2 || row < 0)
        return -1;
    // For example, row 4 of 5 (the last) gives 3, row 1 of 5 gives 2, and any row of a one-row
    // list gives -1.
    return row + 1 < count ? row + 1 : row - 1;
}

} // namespace insurance
