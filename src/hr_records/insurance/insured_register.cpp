#include "hr_records/insurance/insured_register.h"

#include "core/dept_subtree.h"
#include "platform/db/db_error.h"

namespace insurance {

QString allPersonsNodeText() { return QStringLiteral("全体员工"); }

QString registerDeptSql()
{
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
    return QStringLiteral("select ") + QStringLiteral(" * ")
           + QStringLiteral(" from hrInsManInfo where 1=2 order by iEmplyID");
}

platform::Done deleteInsuredPerson(platform::Database &db, int emplyId)
{
    try {
        platform::Transaction transaction(db);
        const QVariantMap id{{QStringLiteral("Id"), emplyId}};
        db.execute(QStringLiteral("delete from hrInsManInfo where iEmplyID=:Id"), id);
        db.execute(QStringLiteral("delete from hrBusInsItem where iEmplyID=:Id"), id);
        db.execute(QStringLiteral("delete from hrSocInsItem where iEmplyID=:Id"), id);
        transaction.commit();
    } catch (const platform::DbError &error) {
        return platform::Notice{QString(), error.engineText(), platform::NoticeKind::DatabaseError, false};
    }
    return platform::Done::done();
}

void stopInsurance(platform::Database &db, int emplyId)
{
    db.execute(QStringLiteral("update hrInsManInfo set sState=:State where iEmplyID=:Id"),
               {{QStringLiteral("State"), stoppedState()}, {QStringLiteral("Id"), emplyId}});
}

QString stoppedState() { return QStringLiteral("退保"); }

bool canStopInsurance(const QString &state) { return state == QStringLiteral("在保"); }

int rowAfterDelete(int row, int count)
{
    if (count < 2 || row < 0)
        return -1;
    return row + 1 < count ? row + 1 : row - 1;
}

} // namespace insurance
