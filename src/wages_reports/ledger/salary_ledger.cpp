/*
 * Runs the SQL reads behind the salary ledger windows. An employee list comes from a statement
 * built from a status kind and a department subtree and is loaded into LedgerEmployee values. A
 * department sum builds one SUM column per item. PersonLedgerReader prepares its three statements
 * on first use and keeps them. personMonths fills the twelve slots that fillLedger then turns into
 * a name row and value rows per used slot. YearNetPayReader rebinds one statement per employee and
 * files its grouped dates into months.
 */
#include "wages_reports/ledger/salary_ledger.h"

#include "core/dept_subtree.h"
#include "payroll/month/salary_month.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <algorithm>

namespace ledger {

namespace {

// Kind 0, SearchKind and any unknown kind fall to the default, which excludes only iflag 1. Kinds
// 1 to 4 each select a single iflag value.
QString statusCondition(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("iflag=2");
    case 2: return QStringLiteral("iflag=3");
    case 3: return QStringLiteral("iflag=4");
    case 4: return QStringLiteral("iflag=0 ");
    default: return QStringLiteral("iflag<>1");
    }
}

// Appends the SQL LIKE wildcard, so the pattern matches every sDate that begins with the year
// text.
QString yearPattern(const QString &year) { return year + u'%'; }

} // namespace

platform::SqlStatement employeeListStatement(const QString &deptCode, int kind)
{
    platform::SqlStatement statement(QStringLiteral("SELECT * FROM sthrEmployee  WHERE (") + statusCondition(kind)
                                     + QStringLiteral(" AND ")
                                     + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept2"))
                                     + QStringLiteral(") ORDER BY iEmplyId"));
    // The subtree condition names the parameter Dept2, which gets the pattern built from the
    // department code.
    statement.bind(QStringLiteral("Dept2"), deptSubtreePattern(deptCode));
    return statement;
}

std::vector<LedgerEmployee> loadEmployees(platform::Database &db, const platform::SqlStatement &statement)
{
    platform::Query q(db);
    statement.applyTo(q);
    q.open();
    std::vector<LedgerEmployee> employees;
    // recordCount only sizes the reservation; forEachRow reads the rows.
    employees.reserve(size_t(q.recordCount()));
    q.forEachRow([&] {
        employees.push_back(LedgerEmployee{q.asInt(QStringLiteral("iEmplyID")), q.asString(QStringLiteral("sEmplyNo")),
                                           q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sSex")),
                                           q.asString(QStringLiteral("sDept")), q.asString(QStringLiteral("sTitle")),
                                           q.asInt(QStringLiteral("iflag"))});
    });
    return employees;
}

QString monthKey(const QString &yearText, const QString &monthText)
{
    // Pads the month text on the left to two characters. Month "3" gives "003", whose last two
    // characters make Y-03, and "12" gives "0012", which makes Y-12.
    return yearText + u'-' + QString(QStringLiteral("00") + monthText).right(2);
}

DeptItemSums sumDeptItems(platform::Database &db, int itemCount, int batchNo, int suitNo, const QString &month,
                          const QString &deptCode)
{
    // The clamp caps the column count at payroll::MaxSalaryItems: itemCount 3 selects cI1..cI3
    // plus HumCout. cI1 is selected even when the count is 0, but then no sum is read.
    const int count = std::clamp(itemCount, 0, payroll::MaxSalaryItems);
    QString select = QStringLiteral("SUM(fItem1) as cI1");
    for (int k = 2; k <= count; ++k)
        select += QStringLiteral(",SUM(  fItem") + QString::number(k) + QStringLiteral(") as cI") + QString::number(k);
    select += QStringLiteral(",Count(fItem1) as HumCout");

    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT ") + select
             + QStringLiteral(" From stsySalaryDetail as a,sthrEmployee as b WHERE a.iSuitNo=:SuitNo AND "
                              "a.iBatchNo=:BatchNo AND a.iEmplyID=b.iEmplyID AND ")
             + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("DeptNo"))
             + QStringLiteral(" AND a.sDate LIKE :SalaryDate"));
    q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("BatchNo"), batchNo);
    bindDeptSubtree(q, QStringLiteral("DeptNo"), deptCode);
    q.bind(QStringLiteral("SalaryDate"), month);
    q.open();

    DeptItemSums sums;
    // An aggregate without GROUP BY returns one row. If no row comes, the eof check leaves HasRow
    // false and Sums empty.
    q.first();
    if (q.eof())
        return sums;
    sums.HasRow = true;
    for (int k = 1; k <= count; ++k)
        sums.Sums.push_back(q.asFloat(QStringLiteral("cI") + QString::number(k)));
    sums.HeadCount = q.asInt(QStringLiteral("HumCout"));
    return sums;
}

PersonLedgerReader::PersonLedgerReader(platform::Database &db) : m_db(db) {}

PersonLedgerReader::~PersonLedgerReader() = default;

// The SQL matters only on a slot's first call. Later calls return the statement already prepared,
// whatever text they pass.
platform::PreparedStatement &PersonLedgerReader::prepared(std::unique_ptr<platform::PreparedStatement> &slot,
                                                          const QString &sql)
{
    if (!slot)
        slot = std::make_unique<platform::PreparedStatement>(m_db, sql);
    return *slot;
}

QStringList PersonLedgerReader::yearItemNames(int emplyId, const QString &year)
{
    // Named order, as the grouping gave it on the old engine.
    platform::PreparedStatement &q =
        prepared(m_names, QStringLiteral("SELECT a.sItemsName FROM stsyTitle as a,stsySalaryDetail as b WHERE "
                                         "a.iSuitNo=b.iSuitNo AND a.iBatchNo=b.iBatchNo AND b.iEmplyID=:EMID AND "
                                         "b.sDate LIKE :Date GROUP BY a.sItemsName ORDER BY a.sItemsName"));
    q.bind(QStringLiteral("EMID"), emplyId).bind(QStringLiteral("Date"), yearPattern(year));
    q.open();
    QStringList names;
    while (q.next())
        names.append(q.asString(0));
    return names;
}

LedgerMonths PersonLedgerReader::personMonths(int emplyId, const QString &year)
{
    platform::PreparedStatement &q =
        prepared(m_months, QStringLiteral("SELECT b.iBatchNo, b.iSuitNo, b.sDate FROM stsySalaryDetail as b WHERE "
                                          "b.iEmplyID=:EMID AND b.sDate LIKE :Date ORDER BY b.sDate"));
    q.bind(QStringLiteral("EMID"), emplyId).bind(QStringLiteral("Date"), yearPattern(year));
    q.open();
    LedgerMonths months{};
    size_t slot = 0;
    while (q.next()) {
        // One row per month: twelve slots hold any year; a thirteenth row
        // would be a second row of some month and is left out.
        if (slot < months.size())
            months[slot++] = TLedgerMonth{emplyId, int(q.asInt64(0)), int(q.asInt64(1)), 0, q.asString(2)};
    }
    return months;
}

void PersonLedgerReader::fillLedger(LedgerMonths &months, int columnCount, const QString &mask,
                                    std::vector<LedgerRow> &rows)
{
    QString valuesSql = QStringLiteral("SELECT b.fItem1");
    // All MaxSalaryItems columns are selected whatever a month's item count, so one prepared
    // statement serves every month.
    for (int k = 2; k <= payroll::MaxSalaryItems; ++k)
        valuesSql += QStringLiteral(",b.fItem") + QString::number(k);
    valuesSql += QStringLiteral(" FROM stsySalaryDetail as b WHERE b.iSuitNo=:SuitNo AND b.iBatchNo=:BatchNo AND "
                                "b.iEmplyID=:EMID");
    platform::PreparedStatement &values = prepared(m_values, valuesSql);

    for (TLedgerMonth &month : months) {
        // Slots that personMonths left unfilled keep EmplyID 0 and add no rows.
        if (month.EmplyID == 0)
            continue;
        const QList<payroll::SalaryMonthItem> items =
            payroll::loadSalaryMonthItems(m_db, payroll::SalaryMonth{month.BatchNo, month.SuitNo, month.SalaryDate});
        // At most MaxSalaryItems cells are read, while ItemCount keeps the full list length. The
        // pad fills rows out: columnCount 10 and n 7 give 3 empty cells, and a longer row is not
        // cut.
        const int n = int(std::min<qsizetype>(items.size(), payroll::MaxSalaryItems));
        month.ItemCount = int(items.size());
        const int pad = std::max(0, columnCount - n);

        LedgerRow names{true, month.SalaryDate, {}};
        for (int k = 0; k < n; ++k)
            names.Cells.append(items[k].ItemsName);
        for (int k = 0; k < pad; ++k)
            names.Cells.append(QString());
        rows.push_back(names);

        values.bind(QStringLiteral("SuitNo"), month.SuitNo)
            .bind(QStringLiteral("BatchNo"), month.BatchNo)
            .bind(QStringLiteral("EMID"), month.EmplyID);
        values.open();
        bool any = false;
        // Each detail row of the batch, set and employee gives one value row of n formatted cells.
        while (values.next()) {
            LedgerRow row{false, month.SalaryDate, {}};
            for (int k = 0; k < n; ++k)
                row.Cells.append(platform::formatFloat(mask, values.asFloat(k)));
            rows.push_back(row);
            any = true;
        }
        // The padding goes onto the last row appended for the month. With no value rows it is
        // skipped, since rows.back() would be the name row, which is already padded.
        if (any)
            for (int k = 0; k < pad; ++k)
                rows.back().Cells.append(QString());
    }
}

// The statement is prepared once here, and netPayByMonth only rebinds it.
YearNetPayReader::YearNetPayReader(platform::Database &db, const QString &year)
    : m_year(year),
      m_statement(std::make_unique<platform::PreparedStatement>(
          db, QStringLiteral("SELECT SUM(a.fTotal) AS fTotal,a.sDate From stsySalaryDetail as a WHERE "
                             "(a.sDate LIKE :Date) AND (a.iEmplyID=:EmplyID) GROUP BY a.sDate ORDER BY a.sDate")))
{
}

YearNetPayReader::~YearNetPayReader() = default;

std::array<std::optional<double>, 12> YearNetPayReader::netPayByMonth(int emplyId)
{
    m_statement->bind(QStringLiteral("Date"), yearPattern(m_year)).bind(QStringLiteral("EmplyID"), emplyId);
    m_statement->open();
    std::array<std::optional<double>, 12> months;
    while (m_statement->next()) {
        const QString date = m_statement->asString(1);
        // Rows are grouped by exact sDate, so a month's batches and sets are already summed. A
        // date that is not exactly in monthKey form, such as one with a day, fills no month. A
        // date Y-03 goes to index 2.
        for (int m = 1; m <= 12; ++m)
            if (date == monthKey(m_year, QString::number(m)))
                months[size_t(m - 1)] = m_statement->asFloat(0);
    }
    return months;
}

} // namespace ledger
