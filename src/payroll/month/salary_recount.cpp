#include "payroll/month/salary_recount.h"

#include "core/dept_subtree.h"
#include "payroll/formula/compiled_formula.h"
#include "payroll/formula/formula_engine.h"
#include "payroll/formula/suit_items.h"
#include "payroll/month/month_row_computation.h"
#include "payroll/month/salary_detail_writer.h"
#include "payroll/month/salary_row_updater.h"
#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/text/blank_trim.h"

#include <deque>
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

// Rows per block handed to a computing thread.
constexpr size_t RowsPerBlock = 512;
// Blocks read but not yet computed, at most.
constexpr size_t BlocksAhead = 8;

// Raises the block's fault in this thread, as computing the row here would have.
[[noreturn]] void raiseFault(platform::Database &db, const MonthRowBlock &block, int itemCount)
{
    switch (block.fault) {
    case MonthRowBlock::Fault::Refused:
        throw platform::DbError(block.refusalText, block.refusalStatement, block.refusalCause);
    case MonthRowBlock::Fault::OutOfRange:
        refuseValuesOutOfRange(db, block.employees[size_t(block.faultRow)], block.faultItems, itemCount);
        break;
    case MonthRowBlock::Fault::Other:
        std::rethrow_exception(block.otherFault);
    case MonthRowBlock::Fault::None: break;
    }
    throw platform::DbError(QStringLiteral("公式计算出错。"));
}

} // namespace

int RecountSalaryMonth(platform::Database &db, const SalaryMonth &month, const QString &deptCode,
                       const RecountProgress &progress)
{
    // A second recompute of the month, from this or another computer, waits
    // for this one and then works on its result.
    platform::ExclusiveTransaction transaction(db, SalaryMonthLock);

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

    // The month's rows are read in blocks; a few threads compute each block
    // while the next is read, and the rows whose values change are written
    // once every row is read. Per row: fTotal, then the items.
    const size_t rowWidth = size_t(n) + 1;
    std::deque<MonthRowBlock> blocks; // outlives the workers
    MonthRowWorkers workers(MonthRowComputation(items, formulas, computed), MonthRowWorkers::threadsAvailable());
    {
        platform::PreparedStatement rows(db, monthRowsStatement(n));
        bindMonth(rows, month, deptCode);
        rows.open();
        const double unequal = unequalStoredValue();
        MonthRowBlock *block = nullptr;
        while (rows.next()) {
            if (!block) {
                block = &blocks.emplace_back();
                block->employees.reserve(RowsPerBlock);
                block->rows.reserve(RowsPerBlock * rowWidth);
            }
            block->employees.push_back(int(rows.asInt64(0)));
            block->rows.resize(block->rows.size() + rowWidth);
            double *row = block->rows.data() + block->rows.size() - rowWidth;
            rows.readFloats(1, int(rowWidth), row, unequal);
            if (rows.asInt64(n + 2) != 0) // a later column holds a value: the row is written
                row[0] = unequal;
            if (block->employees.size() == RowsPerBlock) {
                workers.submit(*block);
                block = nullptr;
                // Reading far ahead of the computing would only hold more
                // rows in memory at once.
                if (blocks.size() > BlocksAhead)
                    workers.waitFor(blocks[blocks.size() - 1 - BlocksAhead]);
            }
        }
        if (block)
            workers.submit(*block);
    }

    SalaryRowUpdater updater(db, month, n);
    int total = 0;
    for (const MonthRowBlock &block : blocks)
        total += int(block.employees.size());
    int done = 0;
    for (MonthRowBlock &block : blocks) {
        workers.waitFor(block);
        size_t nextChange = 0;
        for (size_t r = 0; r < block.employees.size(); ++r) {
            if (int(r) == block.faultRow)
                raiseFault(db, block, n);
            if (nextChange < block.changedRows.size() && block.changedRows[nextChange] == int(r)) {
                updater.write(block.employees[r], block.changedValues.data() + nextChange * rowWidth);
                ++nextChange;
            }
            ++done;
            if (progress)
                progress(done, total);
        }
    }
    transaction.commit();
    return done;
}

} // namespace payroll
