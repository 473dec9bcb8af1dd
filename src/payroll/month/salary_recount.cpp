#include "payroll/month/salary_recount.h"

#include "core/dept_subtree.h"
#include "platform/text/blank_trim.h"
#include "payroll/formula/compiled_formula.h"
#include "payroll/month/salary_detail_writer.h"
#include "payroll/formula/suit_items.h"
#include "payroll/formula/formula_engine.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"

#include <vector>

namespace payroll {

namespace {

// The month's rows of the department subtree, one per employee, in
// employee-number order.
QString monthRowsStatement(int itemCount)
{
    QString sql = QStringLiteral("SELECT d.iEmplyID");
    for (int k = 1; k <= itemCount; ++k)
        sql += QStringLiteral(", d.fItem") + QString::number(k);
    // Walked in employee-number order from the employees' index, each row
    // found by its key: no sort of whole rows.
    sql += QStringLiteral(" FROM sthrEmployee e CROSS JOIN stsySalaryDetail d "
                          "WHERE d.iEmplyID=e.iEmplyID AND d.iBatchNo=:Batch AND d.iSuitNo=:Suit AND d.sDate=:Date "
                          "AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("Dept")) + QStringLiteral(" "
                          "ORDER BY e.sEmplyNo, e.iEmplyID");
    return sql;
}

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

    // The rows' values, read at once: the total is known before the first
    // write. Kept in blocks of a fixed number of rows, so that a large month
    // never moves what it has read so far.
    constexpr size_t RowsPerBlock = 256;
    std::vector<int> employees;
    std::vector<std::vector<double>> blocks;
    {
        platform::PreparedStatement rows(db, monthRowsStatement(n));
        rows.bind(QStringLiteral("Batch"), month.BatchNo)
            .bind(QStringLiteral("Suit"), month.SuitNo)
            .bind(QStringLiteral("Date"), month.Date)
            .bind(QStringLiteral("Dept"), deptSubtreePattern(deptCode));
        rows.open();
        while (rows.next()) {
            if (employees.size() % RowsPerBlock == 0) {
                blocks.emplace_back();
                blocks.back().reserve(RowsPerBlock * size_t(n));
            }
            employees.push_back(int(rows.asInt64(0)));
            for (int k = 1; k <= n; ++k)
                blocks.back().push_back(rows.asFloat(k)); // NULL reads as 0
        }
    }

    SalaryDetailWriter writer(db, n);
    const int total = int(employees.size());
    int done = 0;
    for (size_t r = 0; r < employees.size(); ++r) {
        const double *row = blocks[r / RowsPerBlock].data() + (r % RowsPerBlock) * size_t(n);
        for (int k = 1; k <= n; ++k)
            items[k].Value = row[k - 1];
        for (const int k : computed)
            items[k].Value = ComputeItem(formulas[size_t(k)], items, k);
        writer.write(month.BatchNo, employees[r], month.SuitNo, month.Date, items);
        ++done;
        if (progress)
            progress(done, total);
    }
    transaction.commit();
    return done;
}

} // namespace payroll
