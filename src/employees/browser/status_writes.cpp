/*
 * Writes employees' status flags and numbers to sthrEmployee, each call inside its own
 * transaction. When a list is read, callers build one RowVersion per employee with listedStatus.
 * markDeleted and moveEmployees run checkListed on every one of them before their first update.
 * moveEmployees can return a warning Notice instead of writing anything. renumberEmployees reads
 * the matching ids, then updates them one by one and requires each update to hit exactly one row.
 */
#include "employees/browser/status_writes.h"

#include "employees/headcount/dept_headcount.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace employee_commands {

namespace {

const QString StatusTable = QStringLiteral("sthrEmployee");
const QString StatusKey = QStringLiteral("iEmplyID");

// Reads the id back from the key column that listedStatus stored it under.
int idOf(const platform::RowVersion &listed) { return listed.key(StatusKey).toInt(); }

// Every listed row still holds the status its list read, held until the commit.
void checkListed(platform::Database &db, const QList<platform::RowVersion> &listed)
{
    // Both callers run this before any update, so a refused row leaves nothing written.
    for (const platform::RowVersion &row : listed)
        row.check(db);
}

// Sets the status columns of one employee checked before.
void writeFlag(platform::Database &db, int emplyId, int flag, int mode)
{
    QVariantMap values{{QStringLiteral("flag"), flag}, {QStringLiteral("EmplyID"), emplyId}};
    QString sql;
    // 1 blanks sPost, 2 blanks sOutTime and sPost, and any other mode, 0 included, sets iFlag
    // alone; the blanks are bound as empty QStrings.
    switch (mode) {
    case 1:
        sql = QStringLiteral("UPDATE sthrEmployee SET iFlag=:flag,sPost=:asPost WHERE iEmplyID=:EmplyID");
        values.insert(QStringLiteral("asPost"), QString());
        break;
    case 2:
        sql = QStringLiteral("UPDATE sthrEmployee SET iFlag=:flag,sOutTime=:asOutTime,sPost=:asPost WHERE iEmplyID=:EmplyID");
        values.insert(QStringLiteral("asPost"), QString());
        values.insert(QStringLiteral("asOutTime"), QString());
        break;
    default:
        sql = QStringLiteral("UPDATE sthrEmployee SET iFlag=:flag WHERE iEmplyID=:EmplyID");
    }
    db.execute(sql, values);
}

} // namespace

platform::RowVersion listedStatus(int emplyId, const QVariant &flag)
{
    QVariantMap values;
    // With an invalid flag, values stays empty and the version holds only the key.
    if (flag.isValid())
        values.insert(QStringLiteral("iflag"), flag);
    return platform::RowVersion(StatusTable, {{StatusKey, emplyId}}, values);
}

void markDeleted(platform::Database &db, const QList<platform::RowVersion> &listed)
{
    // Sets iFlag=1 directly instead of calling writeFlag, so sPost and sOutTime keep their values.
    platform::Transaction transaction(db);
    checkListed(db, listed);
    for (const platform::RowVersion &row : listed)
        db.execute(QStringLiteral("update sthrEmployee set iFlag=1 where iEmplyID=:EmplyID"),
                   {{QStringLiteral("EmplyID"), idOf(row)}});
    transaction.commit();
}

QString headcountRefusalText(const QString &nodeName, int limit, int count, int selected)
{
    // limit - count is the room left: with limit 10 and count 8 the text offers 2; the parts are
    // separated by '\r'.
    return nodeName + QStringLiteral("部门的编制限制为:") + QString::number(limit)
           + QStringLiteral("人;实际人数(仅限在职人员)已经达到:") + QString::number(count) + QStringLiteral("人") + u'\r'
           + QStringLiteral("最多增加:") + QString::number(limit - count) + QStringLiteral("人,而您变动为在职人数为：")
           + QString::number(selected) + QStringLiteral("人") + u'\r'
           + QStringLiteral("不能变动;如要增加,请先设置部门机构编制信息");
}

platform::Outcome<QList<int>> moveEmployees(platform::Database &db, const QList<platform::RowVersion> &listed,
                                            int flag, int mode, const std::optional<HeadcountCheck> &check)
{
    // The exclusive transaction covers both the headcount read and the writes that follow it.
    platform::ExclusiveTransaction transaction(db, employees::HeadcountLock);
    checkListed(db, listed);
    // Only a move to flag 2 that comes with a check reads the headcount; every other move skips
    // straight to the writes.
    if (flag == 2 && check) {
        const employees::DeptHeadcount stored = employees::readDeptHeadcount(db, check->deptCode);
        const int moving = int(listed.size());
        // The whole batch is tested at once, e.g. 3 movers against the room left; on refusal no
        // update has run yet.
        if (stored.refuses(moving))
            return platform::Notice{HeadcountRefusalCaption,
                                    headcountRefusalText(check->nodeName, stored.limit, stored.onTheJob, moving),
                                    platform::NoticeKind::Warning, false};
    }
    QList<int> moved;
    for (const platform::RowVersion &row : listed) {
        writeFlag(db, idOf(row), flag, mode);
        moved << idOf(row);
    }
    transaction.commit();
    return moved;
}

QHash<int, QString> renumberEmployees(platform::Database &db, const QString &prefix, const QString &deptCode)
{
    // deptCode "01" gives "01%", which also matches sub-departments such as "0102".
    const QString pattern = deptCode + u'%';
    platform::Transaction transaction(db);
    platform::Query ids(db);
    ids.setSql(QStringLiteral("SELECT iEmplyID FROM sthrEmployee WHERE sDeptNo LIKE :DeptNo AND iflag<>1 ORDER BY iEmplyID"));
    ids.bind(QStringLiteral("DeptNo"), pattern);
    ids.open();
    QHash<int, QString> numbers;
    for (const QVariantList &row : ids.rows()) {
        const int id = row.value(0).toInt();
        // numbers.size() counts the employees already numbered, so with prefix "A" the ids get A1,
        // A2, A3 in ascending order.
        const QString number = prefix + QString::number(numbers.size() + 1);
        // On a server another copy may delete or move the employee between
        // the read of the ids and this write: the numbers would then skip one.
        const int written = db.execute(
            QStringLiteral("UPDATE sthrEmployee SET sEmplyNo=:EmplyNo WHERE iEmplyID=:EmplyID AND sDeptNo LIKE :DeptNo "
                           "AND iflag<>1"),
            {{QStringLiteral("EmplyNo"), number}, {QStringLiteral("EmplyID"), id}, {QStringLiteral("DeptNo"), pattern}});
        // The update repeats the select's conditions, so 0 rows means the employee left the set
        // after the read; the throw comes before commit.
        if (written != 1)
            throw platform::RecordChangedError();
        numbers.insert(id, number);
    }
    transaction.commit();
    return numbers;
}

} // namespace employee_commands
