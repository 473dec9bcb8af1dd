/*
 * Builds the wage statistics for kinds 12 and 13. Each kind lists five entries, each with a
 * caption, a code and an icon. Each code maps to three things: a grouped SUM statement over the
 * piece-rate or time-wage table joined to the employee table, the grid columns that show its
 * result fields, and the sum fields that take the number mask. The kind is the code divided by
 * 10000, so 120003 gives 12. A new statistic needs a case in statementText, in statColumns and in
 * statsOf, all under the same code.
 */
#include "wages_reports/wagestats/wage_stat_catalog.h"

#include "platform/text/date_text.h"
#include "platform/text/gbk.h"

#include <QHash>

namespace wage_stats {

namespace {

// The aliases of the summed wage. They must match the "as" names in statementText and the fields
// in statColumns; maskedFields picks one of them by kind.
const QString PieceSum = QStringLiteral("fMySumCountSal");
const QString TimeSum = QStringLiteral("fMySumTimeSal");

int widthFactor(const QString &caption)
{
    // A column's width is the caption's GBK byte length times this factor. For example, "部门" is 4
    // bytes, giving 4*30 = 120, while "员工编号" is not in the table, giving 8*13 = 104.
    static const QHash<QString, int> factors = {
        {QStringLiteral("部门"), 30},     {QStringLiteral("工序"), 30},     {QStringLiteral("工序号"), 20},
        {QStringLiteral("生产单号"), 20}, {QStringLiteral("数量"), 10},     {QStringLiteral("计时单位"), 10},
        {QStringLiteral("计时单价"), 10}, {QStringLiteral("时间"), 10}};
    return factors.value(caption, 13);
}

// Keeps the given order, which is the grid's column order.
QList<StatColumn> columnsOf(std::initializer_list<std::pair<const char16_t *, const char16_t *>> columns)
{
    QList<StatColumn> out;
    for (const auto &[caption, field] : columns) {
        const QString text = QString::fromUtf16(caption);
        out.append({text, QString::fromUtf16(field), platform::gbkByteWidth(text) * widthFactor(text)});
    }
    return out;
}

// Each statement joins a SELECT list, the shared FROM/WHERE tail and a GROUP BY list. The GROUP BY
// must name every unsummed column of its SELECT. Both tails filter sDeptNo with LIKE and the date
// on both ends, inclusive.
QString statementText(int code)
{
    const QString piece = QStringLiteral(" FROM stCountSalary as a,sthrEmployee as b WHERE a.iEmplyId=b.iEmplyID AND "
                                         "b.sDeptNo LIKE :DeptNo AND sDate>=:BegDate AND sDate<=:EndDate GROUP BY ");
    const QString time = QStringLiteral(" FROM sttimesalary as a,sthrEmployee as b WHERE a.iEmplyId=b.iEmplyID AND "
                                        "b.sDeptNo LIKE :DeptNo AND sDate>=:BegDate AND sDate<=:EndDate GROUP BY ");
    switch (code) {
    // Groups by employee and work sort, so an employee who worked two sorts gets two rows. 120005
    // leaves the sort out and gives one row per employee.
    case 120001:
        return QStringLiteral("SELECT SUM(a.fSum) as fMySumCountSal,a.iEmplyId,b.sEmplyNo,a.sWorkSort,b.sName,b.sDept")
               + piece + QStringLiteral("a.iEmplyId,a.sWorkSort,b.sEmplyNo,b.sName,b.sDept");
    case 120005:
        return QStringLiteral("SELECT SUM(a.fSum) as fMySumCountSal,a.iEmplyId,b.sEmplyNo,b.sName,b.sDept") + piece
               + QStringLiteral("a.iEmplyId,b.sEmplyNo,b.sName,b.sDept");
    case 120002:
        return QStringLiteral("SELECT SUM(a.fSum) as fMySumCountSal,b.sDept") + piece + QStringLiteral("b.sDept");
    case 120003:
        // Also sums the quantity as fMysumiAmount, which maskedFields then masks.
        return QStringLiteral("SELECT SUM(a.fSum) as fMySumCountSal,SUM(a.iAmount) as fMysumiAmount,a.sWorkName,"
                              "a.sWorkSort,a.sWorkProNo")
               + piece + QStringLiteral("a.sWorkName,a.sWorkSort,a.sWorkProNo");
    case 120004:
        return QStringLiteral("SELECT SUM(a.fSum) as fMySumCountSal,SUM(a.iAmount) as fMysumiAmount,a.sNo") + piece
               + QStringLiteral("a.sNo");
    case 130001:
        return QStringLiteral("SELECT SUM(a.fTimeSalary) as fMySumTimeSal,a.iEmplyId,b.sEmplyNo,a.sWorkType,b.sName,"
                              "b.sDept")
               + time + QStringLiteral("a.iEmplyId,a.sWorkType,b.sEmplyNo,b.sName,b.sDept");
    case 130005:
        return QStringLiteral("SELECT SUM(a.fTimeSalary) as fMySumTimeSal,a.iEmplyId,b.sEmplyNo,b.sName,b.sDept") + time
               + QStringLiteral("a.iEmplyId,b.sEmplyNo,b.sName,b.sDept");
    case 130002:
        return QStringLiteral("SELECT SUM(a.fTimeSalary) as fMySumTimeSal,b.sDept") + time + QStringLiteral("b.sDept");
    case 130003:
        // Groups by unit and price as well, so one work type paid at two prices gives two rows.
        return QStringLiteral("SELECT SUM(a.fTimeSalary) as fMySumTimeSal,SUM(a.fTime) as fMysumfTime,a.sWorkType,"
                              "a.sUnit,a.fPrice")
               + time + QStringLiteral("a.sWorkType,a.sUnit,a.fPrice");
    case 130004:
        return QStringLiteral("SELECT SUM(a.fTimeSalary) as fMySumTimeSal,SUM(a.fTime) as fMysumfTime,a.sNo") + time
               + QStringLiteral("a.sNo");
    default:
        // An unknown code gets an empty text, which statStatement turns into an empty statement.
        return {};
    }
}

} // namespace

// The third number of each entry is the icon. Any kind other than 12 or 13 gets no entries.
QList<StatEntry> statsOf(int kind)
{
    if (kind == 12)
        return {{QStringLiteral("员工计件工资统计"), 120001, 58}, {QStringLiteral("员工计件工资统计2"), 120005, 58},
                {QStringLiteral("部门计件工资统计"), 120002, 19}, {QStringLiteral("工序金额统计"), 120003, 5},
                {QStringLiteral("生产单号统计"), 120004, 42}};
    if (kind == 13)
        return {{QStringLiteral("员工计时工资统计"), 130001, 58}, {QStringLiteral("员工计时工资统计2"), 130005, 58},
                {QStringLiteral("部门计时工资统计"), 130002, 19}, {QStringLiteral("工种金额统计"), 130003, 5},
                {QStringLiteral("生产单号统计"), 130004, 42}};
    return {};
}

QString statTitle(int kind)
{
    if (kind == 12)
        return QStringLiteral("有关计件工资统计");
    if (kind == 13)
        return QStringLiteral("有关计时工资统计");
    // Any kind other than 12 or 13 gets this plain caption.
    return QStringLiteral("统计");
}

// Each field must be an alias that statementText selects for the same code. An unknown code gives
// no columns.
QList<StatColumn> statColumns(int code)
{
    switch (code) {
    case 120001:
        return columnsOf({{u"员工编号", u"sEmplyNo"}, {u"员工姓名", u"sName"}, {u"所在部门", u"sDept"},
                          {u"工序类别", u"sWorkSort"}, {u"计件工资", u"fMySumCountSal"}});
    case 120005:
        return columnsOf({{u"员工编号", u"sEmplyNo"}, {u"员工姓名", u"sName"}, {u"所在部门", u"sDept"},
                          {u"计件工资", u"fMySumCountSal"}});
    case 120002: return columnsOf({{u"部门", u"sDept"}, {u"计件工资", u"fMySumCountSal"}});
    case 120003:
        return columnsOf({{u"工序类别", u"sWorkSort"}, {u"工序", u"sWorkName"}, {u"工序号", u"sWorkProNo"},
                          {u"数量", u"fMysumiAmount"}, {u"计件工资", u"fMySumCountSal"}});
    case 120004: return columnsOf({{u"生产单号", u"sNo"}, {u"计件工资", u"fMySumCountSal"}});
    case 130001:
        return columnsOf({{u"员工编号", u"sEmplyNo"}, {u"员工姓名", u"sName"}, {u"所在部门", u"sDept"},
                          {u"工种", u"sWorkType"}, {u"计时工资", u"fMySumTimeSal"}});
    case 130005:
        return columnsOf({{u"员工编号", u"sEmplyNo"}, {u"员工姓名", u"sName"}, {u"所在部门", u"sDept"},
                          {u"计时工资", u"fMySumTimeSal"}});
    case 130002: return columnsOf({{u"部门", u"sDept"}, {u"计时工资", u"fMySumTimeSal"}});
    case 130003:
        return columnsOf({{u"工种", u"sWorkType"}, {u"计时单位", u"sUnit"}, {u"计时单价", u"fPrice"},
                          {u"时间", u"fMysumfTime"}, {u"计时工资", u"fMySumTimeSal"}});
    case 130004: return columnsOf({{u"生产单号", u"sNo"}, {u"计时工资", u"fMySumTimeSal"}});
    default: return {};
    }
}

platform::SqlStatement statStatement(int code, const QString &deptNo, const QDate &begin, const QDate &end)
{
    const QString text = statementText(code);
    if (text.isEmpty())
        return {};
    platform::SqlStatement sql(text);
    // The trailing % makes LIKE match the department and every number starting with it, so "01"
    // also takes "0102". An empty deptNo binds "%", which matches every non-null department
    // number.
    sql.bind(QStringLiteral("DeptNo"), QString(deptNo + u'%'));
    sql.bind(QStringLiteral("BegDate"), begin.toString(QStringLiteral("yyyy-MM-dd")));
    sql.bind(QStringLiteral("EndDate"), end.toString(QStringLiteral("yyyy-MM-dd")));
    return sql;
}

QStringList maskedFields(int code)
{
    // Any code not in the 12xxxx range, unknown codes included, takes the time-wage sum.
    const bool piece = code / 10000 == 12;
    QStringList fields{piece ? PieceSum : TimeSum};
    // Only the production-order statistic and the procedure or work-type statistic of each kind
    // have a second sum to mask.
    if (code == 120003 || code == 120004)
        fields << QStringLiteral("fMysumiAmount");
    if (code == 130003 || code == 130004)
        fields << QStringLiteral("fMysumfTime");
    return fields;
}

QString sumMaskFrom(const QString &stored) { return stored.isEmpty() ? DefaultSumMask : stored; }

QString printTitle(const QString &statTitle, const QString &statCaption, const QString &deptName,
                   const QDate &begin, const QDate &end, const QString &maker, const QDate &today)
{
    // Gives two lines. The first is "[" + title + caption + ":" + department + "从" + begin + "至" +
    // end + "]", with both dates as eight digits yyyyMMdd. The second is "制表人:" + maker, two
    // spaces, then "制表日期:" + today in short form.
    return u'[' + statTitle + statCaption + u':' + deptName + QStringLiteral("从")
           + begin.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("至") + end.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("]\n制表人:") + maker + QStringLiteral("  制表日期:") + platform::shortDateText(today);
}

} // namespace wage_stats
