#include "payroll/options/payroll_options.h"

#include "platform/db/query.h"
#include "platform/registry.h"

#include <QVariant>

namespace payroll {

namespace {

const QString kErrorCaption = QStringLiteral("错误");

platform::Notice databaseNotice(const QString &text)
{
    return {kErrorCaption, text, platform::NoticeKind::DatabaseError, true};
}

void loadNumber(const QString &name, int &target)
{
    if (!platform::Registry::contains(name))
        return;
    bool ok = false;
    const int value = platform::Registry::value(name).trimmed().toInt(&ok);
    if (ok)
        target = value;
}

bool idTaken(platform::Database &db, int id)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"), {{"Id", id}}).toInt()
           > 0;
}

} // namespace

const QList<SalaryListOption> &salaryListOptions()
{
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

QString SalaryPrintSettings::defaultTitle() { return QStringLiteral("      签字：人事        财务       领导"); }

void SalaryPrintSettings::restoreDefaults()
{
    const SalaryPrintSettings defaults;
    itemWidth = defaults.itemWidth;
    rowHeight = defaults.rowHeight;
    itemsPerLine = defaults.itemsPerLine;
    fontSize = defaults.fontSize;
    title = defaults.title;
    spacing = defaults.spacing;
}

void loadPrintSettings(SalaryPrintSettings &s)
{
    using platform::Registry;
    loadNumber(QStringLiteral("printsw"), s.itemWidth);
    loadNumber(QStringLiteral("printsh"), s.rowHeight);
    loadNumber(QStringLiteral("printsic"), s.itemsPerLine);
    loadNumber(QStringLiteral("printsfont"), s.fontSize);
    if (Registry::contains(QStringLiteral("printst")))
        s.title = Registry::value(QStringLiteral("printst"));
    loadNumber(QStringLiteral("printsp"), s.spacing);
    if (Registry::contains(QStringLiteral("SysSalaryPrint")))
        s.useItemSettings = Registry::value(QStringLiteral("SysSalaryPrint")) == QStringLiteral("1");
    if (Registry::contains(QStringLiteral("SSPPoint")))
        s.numberMask = Registry::value(QStringLiteral("SSPPoint"));
    loadNumber(QStringLiteral("pritorder"), s.sortField);
    loadNumber(QStringLiteral("pritdesc"), s.sortDirection);
}

void savePrintSettings(const SalaryPrintSettings &s)
{
    using platform::Registry;
    Registry::setValue(QStringLiteral("printsw"), QString::number(s.itemWidth));
    Registry::setValue(QStringLiteral("printsh"), QString::number(s.rowHeight));
    Registry::setValue(QStringLiteral("printsic"), QString::number(s.itemsPerLine));
    Registry::setValue(QStringLiteral("printsfont"), QString::number(s.fontSize));
    Registry::setValue(QStringLiteral("printst"), s.title);
    Registry::setValue(QStringLiteral("printsp"), QString::number(s.spacing));
    Registry::setValue(QStringLiteral("SysSalaryPrint"), s.useItemSettings ? QStringLiteral("1") : QStringLiteral("0"));
    Registry::setValue(QStringLiteral("SSPPoint"), s.numberMask.isEmpty() ? QStringLiteral("0.00") : s.numberMask);
    Registry::setValue(QStringLiteral("pritorder"), QString::number(s.sortField));
    Registry::setValue(QStringLiteral("pritdesc"), QString::number(s.sortDirection));
}

CutoffDay loadCutoffDay(platform::Database &db)
{
    platform::Query query(db);
    query.setSql(QStringLiteral("SELECT iBaseInfoID, sPara1 FROM sthrmsBaseInfo WHERE iType=:Kind ORDER BY iBaseInfoID"));
    query.bind(QStringLiteral("Kind"), CutoffDayKind);
    query.open();
    CutoffDay result;
    for (query.first(); !query.eof(); query.next()) {
        result.id = query.asInt(QStringLiteral("iBaseInfoID"));
        result.day = qBound(1, query.asString(QStringLiteral("sPara1")).trimmed().toInt(), 31);
    }
    return result;
}

platform::Outcome<int> saveCutoffDay(platform::Database &db, int id, const QString &day,
                                     const std::function<int()> &nextId)
{
    const QString dayText = day.trimmed().isEmpty() ? QStringLiteral("1") : day.trimmed();
    platform::Transaction transaction(db);
    try {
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
        transaction.commit();
    } catch (const platform::DbError &) {
        return saveFailed;
    }
    return id;
}

} // namespace payroll
