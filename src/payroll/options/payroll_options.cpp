/*
 * Reads and writes the payroll options stored in the database: the fixed list of per-user salary
 * list options, a check for the user's stIni rows, and the pay cut-off day held as the kind-30 row
 * of sthrmsBaseInfo. saveCutoffDay takes back the id and RowVersion that loadCutoffDay gave,
 * checks the version, replaces the row in one transaction and refreshes the version for the next
 * save.
 */
#include "payroll/options/payroll_options.h"

#include "platform/db/query.h"

#include <QVariant>

namespace payroll {

namespace {

const QString kErrorCaption = QStringLiteral("错误");

platform::Notice databaseNotice(const QString &text)
{
    return {kErrorCaption, text, platform::NoticeKind::DatabaseError, true};
}

// True when any sthrmsBaseInfo row, of any kind, already has this id.
bool idTaken(platform::Database &db, int id)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"), {{"Id", id}}).toInt()
           > 0;
}

} // namespace

const QList<SalaryListOption> &salaryListOptions()
{
    // Built once on the first call; the dialog's check boxes follow this order.
    static const QList<SalaryListOption> options{
        {u"员工所在部门", 201, u"sDept", u"部门"},
        {u"职务", 201, u"sTitle", u"职务"},
        {u"职称", 201, u"sTechTitle", u"职称"},
        {u"开户银行", 201, u"sBankName", u"开户银行"},
        {u"银行帐号", 201, u"sBankNo", u"银行帐号"},
        {u"身份证号", 201, u"sIDCard", u"身份证号"},
        {u"新建工资时选择员工", 202, u"sNewSEmS", u"新建工资时选择员工"},
        {u"查看工资显示表格", 203, u"SalaryGrid", u"查看工资显示表格"},
    };
    return options;
}

bool userHasIniRows(platform::Database &db, const QString &userId)
{
    return db.scalar(QStringLiteral("SELECT sUserID FROM stIni WHERE sUserID=:User"), {{"User", userId}}).isValid();
}

CutoffDay loadCutoffDay(platform::Database &db)
{
    platform::Query query(db);
    // The whole row: its save deletes the row and writes it anew.
    query.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType=:Kind ORDER BY iBaseInfoID"));
    query.bind(QStringLiteral("Kind"), CutoffDayKind);
    query.open();
    CutoffDay result;
    // Each row overwrites the result, so with several kind-30 rows the one with the highest id
    // wins; with none the defaults stay.
    query.forEachRow([&] {
        result.id = query.asInt(QStringLiteral("iBaseInfoID"));
        // Blank or non-numeric text reads as 0 and becomes 1, and "45" becomes 31; " 7 " gives 7.
        result.day = qBound(1, query.asString(QStringLiteral("sPara1")).trimmed().toInt(), 31);
        result.version = platform::RowVersion::of(query, QStringLiteral("sthrmsBaseInfo"), {QStringLiteral("iBaseInfoID")});
    });
    return result;
}

platform::Outcome<int> saveCutoffDay(platform::Database &db, int id, platform::RowVersion &version, const QString &day,
                                     const std::function<int()> &nextId)
{
    const QString dayText = day.trimmed().isEmpty() ? QStringLiteral("1") : day.trimmed();
    platform::Transaction transaction(db);
    try {
        if (id != 0)
            version.check(db);
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return databaseNotice(QStringLiteral("保存数据库出现错误！"));
    }
    try {
        // The row is replaced rather than updated; with id 0 only a row keyed 0 could match.
        db.execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"), {{"Id", id}});
    } catch (const platform::DbError &) {
        return databaseNotice(QStringLiteral("删除数据库出现错误！"));
    }
    const platform::Notice saveFailed = databaseNotice(QStringLiteral("保存数据库出现错误！"));
    try {
        if (id == 0) {
            // The counter may lag behind ids another counter handed out for
            // the same table (a database brought over from elsewhere).
            do
                id = nextId();
            while (id > 0 && idTaken(db, id));
            if (id <= 0)
                return saveFailed;
        }
        db.execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sPara1) VALUES(:Id,:Kind,:Day)"),
                   {{"Id", id}, {"Kind", CutoffDayKind}, {"Day", dayText}});
        // Read before the commit and copied into version only after it, so a failed save leaves
        // the caller's version as it was.
        const platform::RowVersion saved =
            platform::RowVersion::read(db, QStringLiteral("sthrmsBaseInfo"), {{QStringLiteral("iBaseInfoID"), id}});
        transaction.commit();
        version = saved;
    } catch (const platform::DbError &) {
        return saveFailed;
    }
    return id;
}

} // namespace payroll
