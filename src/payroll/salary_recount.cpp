/*
 * Recomputes one salary month for a department subtree inside one transaction: the month's items
 * and formulas are loaded and bound once, then each employee row is read, its formula items are
 * recomputed and the row is written back through SalaryDetailWriter. The optional progress
 * callback is told after every row, and the number of rows written is returned.
 */
#include "payroll/salary_recount.h"

#include "payroll/blank_trim.h"
#include "payroll/compiled_formula.h"
#include "payroll/salary_detail_writer.h"
#include "payroll/suit_items.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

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
    // The department test is a prefix match: code "01" selects "01" and "0103", and an empty code
    // selects every row because both sides become empty.
    sql += QStringLiteral(" FROM stsySalaryDetail d INNER JOIN sthrEmployee e ON e.iEmplyID=d.iEmplyID "
                          "WHERE d.iBatchNo=:Batch AND d.iSuitNo=:Suit AND d.sDate=:Date "
                          "AND substr(e.sDeptNo, 1, length(:Dept))=:Dept "
                          "ORDER BY e.sEmplyNo, d.iEmplyID");
    return sql;
}

} // namespace

int RecountSalaryMonth(platform::Database &db, const SalaryMonth &month, const QString &deptCode,
                       const RecountProgress &progress)
{
    platform::Transaction transaction(db);

    const QList<SalaryMonthItem> title = loadSalaryMonthItems(db, month);
    const int n = int(title.size());
    TSuitArray items;
    items.setItemCount(n);
    for (int k = 1; k <= n; ++k) {
        items[k].ItemNo = QString::number(title[k - 1].SalaryItemNo);
        items[k].Formula = title[k - 1].Formula;
    }
    // Parsed once for the month, tokens resolved once.
    std::vector<int> computed;
    // Index k holds item k's formula; slot 0 and items without a formula stay default-constructed.
    std::vector<BoundFormula> formulas(size_t(n) + 1);
    for (int k = 1; k <= n; ++k) {
        if (trimBlanks(items[k].Formula).isEmpty())
            continue;
        formulas[size_t(k)] = BoundFormula(items[k].Formula, items);
        computed.push_back(k);
    }

    platform::Query rows(db);
    rows.setSql(monthRowsStatement(n));
    rows.bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Suit"), month.SuitNo)
        .bind(QStringLiteral("Date"), month.Date)
        .bind(QStringLiteral("Dept"), deptCode.isNull() ? QStringLiteral("") : deptCode);
    rows.open();

    SalaryDetailWriter writer(db, n);
    const int total = rows.recordCount();
    int done = 0;
    for (const QVariantList &row : rows.rows()) {
        for (int k = 1; k <= n; ++k)
            items[k].Value = row[k].toDouble(); // NULL reads as 0
        // Formulas run in item order, so a formula sees earlier items of this row already
        // recomputed and later ones at their stored values.
        for (const int k : computed)
            items[k].Value = formulas[size_t(k)].evaluate(items);
        writer.write(month.BatchNo, row[0].toInt(), month.SuitNo, month.Date, items);
        ++done;
        if (progress)
            progress(done, total);
    }
    transaction.commit();
    return done;
}

} // namespace payroll
