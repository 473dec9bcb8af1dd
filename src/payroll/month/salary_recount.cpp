#include "payroll/month/salary_recount.h"

#include "core/dept_subtree.h"
#include "payroll/formula/compiled_formula.h"
#include "payroll/formula/formula_engine.h"
#include "payroll/formula/suit_items.h"
#include "payroll/month/salary_row_updater.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/text/blank_trim.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace payroll {

namespace {

// The month's rows of the department subtree, from the same join.
QString monthRowsFrom()
{
    // Walked in employee-number order from the employees' index, each row
    // found by its key: no sort of whole rows.
    return QStringLiteral(" FROM sthrEmployee e CROSS JOIN stsySalaryDetail d "
                          "WHERE d.iEmplyID=e.iEmplyID AND d.iBatchNo=:Batch AND d.iSuitNo=:Suit AND d.sDate=:Date "
                          "AND ")
           + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("Dept"));
}

// One row per employee, in employee-number order: the id, fTotal, the items,
// and whether a column after the last item holds a value.
QString monthRowsStatement(int itemCount)
{
    QString sql = QStringLiteral("SELECT d.iEmplyID, d.fTotal");
    for (int k = 1; k <= itemCount; ++k)
        sql += QStringLiteral(", d.fItem") + QString::number(k);
    QString laterColumns;
    for (int k = itemCount + 1; k <= MaxSalaryItems; ++k)
        laterColumns += (laterColumns.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("d.fItem")
                        + QString::number(k) + QStringLiteral(" IS NULL");
    sql += laterColumns.isEmpty() ? QStringLiteral(", 0")
                                  : QStringLiteral(", CASE WHEN ") + laterColumns + QStringLiteral(" THEN 0 ELSE 1 END");
    return sql + monthRowsFrom() + QStringLiteral(" ORDER BY e.sEmplyNo, e.iEmplyID");
}

void bindMonth(platform::PreparedStatement &statement, const SalaryMonth &month, const QString &deptCode)
{
    statement.bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Suit"), month.SuitNo)
        .bind(QStringLiteral("Date"), month.Date)
        .bind(QStringLiteral("Dept"), deptSubtreePattern(deptCode));
}

// A stored value that no computed value equals: a NULL (which the row
// computes with as 0 and writes as 0), or a row that must be written anyway.
// A quiet NaN with a payload of its own, so a NaN stored on a server still
// counts as the value it is.
const double Unequal = std::bit_cast<double>(std::uint64_t(0x7ff8c0ffee5a1a7eULL));

bool isUnequal(double stored) { return std::bit_cast<std::uint64_t>(stored) == std::bit_cast<std::uint64_t>(Unequal); }

// Equal bit for bit: writing the value would store what is stored.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

} // namespace

int RecountSalaryMonth(platform::Database &db, const SalaryMonth &month, const QString &deptCode,
                       const RecountProgress &progress)
{
    // A second recompute of the month, from this or another computer, waits
    // for this one and then works on its result.
    platform::ExclusiveTransaction transaction(db, QStringLiteral("salary month"));

    const QList<SalaryMonthItem> title = loadSalaryMonthItems(db, month);
    const int n = int(title.size());
    TSuitArray items;
    items.setItemCount(n);
    for (int k = 1; k <= n; ++k) {
        items[k].ItemNo = QString::number(title[k - 1].SalaryItemNo);
        items[k].Formula = title[k - 1].Formula;
        items[k].Name = title[k - 1].ItemsName;
    }
    // Parsed once for the month, tokens resolved once.
    std::vector<int> computed;
    std::vector<BoundFormula> formulas(size_t(n) + 1);
    for (int k = 1; k <= n; ++k) {
        if (platform::trimBlanks(items[k].Formula).isEmpty())
            continue;
        formulas[size_t(k)] = BoundFormula(items[k].Formula, items);
        computed.push_back(k);
    }

    // A row is kept per employee and month text, whatever the set: rows of
    // these employees in another set of the month go, as a rewrite of each
    // row by deleting and inserting would take them. The employee's row of
    // this set is looked for only where such a row exists (rarely).
    {
        platform::PreparedStatement others(
            db, QStringLiteral("DELETE FROM stsySalaryDetail WHERE sDate=:Date AND NOT (iBatchNo=:Batch AND iSuitNo=:Suit) "
                               "AND EXISTS (SELECT 1")
                    + monthRowsFrom() + QStringLiteral(" AND d.iEmplyID=stsySalaryDetail.iEmplyID)"));
        bindMonth(others, month, deptCode);
        others.execute();
    }

    // The rows' stored values, read at once: the total is known before the
    // first write. Kept in blocks of a fixed number of rows, so that a large
    // month never moves what it has read so far. Per row: fTotal, then the
    // items; a NULL or a later column holding a value is kept as Unequal.
    constexpr size_t RowsPerBlock = 256;
    const size_t rowWidth = size_t(n) + 1;
    std::vector<int> employees;
    std::vector<std::vector<double>> blocks;
    {
        platform::PreparedStatement rows(db, monthRowsStatement(n));
        bindMonth(rows, month, deptCode);
        rows.open();
        while (rows.next()) {
            if (employees.size() % RowsPerBlock == 0) {
                blocks.emplace_back();
                blocks.back().reserve(RowsPerBlock * rowWidth);
            }
            employees.push_back(int(rows.asInt64(0)));
            const bool laterValues = rows.asInt64(n + 2) != 0;
            std::vector<double> &block = blocks.back();
            block.push_back(laterValues || rows.isNull(1) ? Unequal : rows.asFloat(1));
            for (int k = 1; k <= n; ++k)
                block.push_back(rows.isNull(k + 1) ? Unequal : rows.asFloat(k + 1));
        }
    }

    SalaryRowUpdater updater(db, month, n);
    const int total = int(employees.size());
    int done = 0;
    for (size_t r = 0; r < employees.size(); ++r) {
        const double *stored = blocks[r / RowsPerBlock].data() + (r % RowsPerBlock) * rowWidth;
        for (int k = 1; k <= n; ++k)
            items[k].Value = isUnequal(stored[k]) ? 0.0L : stored[k]; // NULL computes as 0
        for (const int k : computed)
            items[k].Value = ComputeItem(formulas[size_t(k)], items, k);

        bool same = sameBits(stored[0], n > 0 ? double(items[n].Value) : 0.0);
        for (int k = 1; same && k <= n; ++k)
            same = sameBits(stored[k], double(items[k].Value));
        if (!same)
            updater.write(employees[r], items);
        ++done;
        if (progress)
            progress(done, total);
    }
    transaction.commit();
    return done;
}

} // namespace payroll
