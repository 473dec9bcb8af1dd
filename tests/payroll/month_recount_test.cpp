// The month recompute on a month of many rows (several blocks of rows,
// computed beside the reading): every row against the formulas computed by
// text, the rows it writes, and where it stops.

#include "oracle/formula_reference.h"
#include "payroll/formula/suit_items.h"
#include "payroll/month/month_row_computation.h"
#include "payroll/month/salary_month.h"
#include "payroll/month/salary_recount.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>

using namespace payroll;
using testing_support::TestEnvironment;

namespace {

constexpr int Items = 16;
constexpr int Employees = 1300;
const SalaryMonth Month{2, 1, QStringLiteral("2026-05")};

// Each token is ":g" plus the item number (201 to 216, matching the ItemNo set below) and a
// trailing space; the trim at the end of the loop drops that space when a token ends the formula.
QString token(int k) { return QStringLiteral(":g") + QString::number(200 + k) + QStringLiteral("@ "); }

class MonthRecountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        // The fixed seed gives the same formulas and amounts on every run, so the fault test can
        // expect one exact employee and value.
        std::mt19937_64 rng(5150);
        layout.setItemCount(Items);
        platform::Transaction tx(db);
        for (int k = 1; k <= Items; ++k) {
            // Items 1..4 are entered (4 is the divisor, never 0 until a
            // case makes it so); item 5 squares item 1, and no other item
            // reads either; the others use the items before them.
            QString formula;
            // Picks an item from 2 to k-1 (rng() % (k-2) gives k-2 choices, at least 4 since k is
            // 6 or more here). Item 1 is never picked, and 5 becomes 4, so only item 5 reads item
            // 1 and nothing reads item 5. Example: k=6 gives j in 2..5, and 5 is mapped to 4.
            auto any = [&] {
                const int j = 2 + int(rng() % (k - 2));
                return token(j == 5 ? 4 : j);
            };
            // Items 1..4 read themselves, so they keep their entered values. From item 6 on, k%3
            // picks the form: 6, 9, 12 and 15 take a scaled difference, 7, 10, 13 and 16 divide by
            // item 4, and 8, 11 and 14 add a weighted sum.
            if (k <= 4)
                formula = token(k);
            else if (k == 5)
                formula = token(1) + QStringLiteral("*") + token(1);
            else if (k % 3 == 0)
                formula = QStringLiteral("(") + any() + QStringLiteral("-") + any() + QStringLiteral(")*1.5+100");
            else if (k % 3 == 1)
                formula = any() + QStringLiteral("/") + token(4) + QStringLiteral("*") + any();
            else
                formula = any() + QStringLiteral("+") + any() + QStringLiteral("*0.15");
            formula = formula.trimmed();
            layout[k].ItemNo = QString::number(200 + k);
            layout[k].Formula = formula;
            layout[k].Name = QStringLiteral("项目") + QString::number(k);
            db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                      "iSalaryItemNo) VALUES (:b, :s, :d, :n, :f, :i)"),
                       {{"b", Month.BatchNo}, {"s", Month.SuitNo}, {"d", Month.Date}, {"n", layout[k].Name},
                        {"f", formula}, {"i", 200 + k}});
        }
        // Both statements are prepared once and bound again for each employee.
        platform::PreparedStatement employee(
            db, QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sDeptNo, sName, iflag) "
                               "VALUES (:i, :no, '01', :n, 2)"));
        // Builds the column list fItem1..fItem16 with matching :v placeholders. fTotal is stored
        // as 0, so the first recount has to write every row.
        QString insert = QStringLiteral("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal");
        QString values = QStringLiteral(") VALUES (:e, :d, :b, :s, 0");
        for (int k = 1; k <= Items; ++k) {
            insert += QStringLiteral(", fItem") + QString::number(k);
            values += QStringLiteral(", :v") + QString::number(k);
        }
        platform::PreparedStatement row(db, insert + values + QLatin1Char(')'));
        // Date, batch and suit stay the same for every row. Only :e and the :v values are bound
        // again in the loop.
        row.bind(QStringLiteral("d"), Month.Date).bind(QStringLiteral("b"), Month.BatchNo).bind(QStringLiteral("s"), Month.SuitNo);
        std::uniform_real_distribution<double> amount(-2000.0, 20000.0);
        for (int e = 1; e <= Employees; ++e) {
            // Employee numbers run against the ids.
            employee.bind(QStringLiteral("i"), e)
                .bind(QStringLiteral("no"), QStringLiteral("N%1").arg(Employees - e, 5, 10, QLatin1Char('0')))
                .bind(QStringLiteral("n"), QStringLiteral("员工%1").arg(e))
                .execute();
            std::vector<double> start;
            for (int k = 1; k <= Items; ++k) {
                // Amounts are rounded to cents between -2000 and 20000. Item 4 is made 1 + |v|, so
                // it is at least 1 and the divisor is never 0.
                const double v = std::round(amount(rng) * 100) / 100;
                start.push_back(k == 4 ? 1 + std::fabs(v) : v);
                row.bind(QStringLiteral("v") + QString::number(k), start.back());
            }
            row.bind(QStringLiteral("e"), e).execute();
            // entered[e-1][k-1] keeps each value as inserted, for expectedRow and setEntered.
            entered.push_back(start);
        }
        tx.commit();
    }

    // The row of employee e as the formulas computed by text give it.
    TSuitArray expectedRow(int e) const
    {
        // The copy carries the formulas. All entered values are filled in first, then each formula
        // is evaluated in item order, so item k sees the items before it already computed.
        TSuitArray row = layout;
        for (int k = 1; k <= Items; ++k)
            row[k].Value = entered[size_t(e - 1)][size_t(k - 1)];
        for (int k = 1; k <= Items; ++k)
            row[k].Value = EvaluateFormulaAsText(row[k].Formula, row);
        return row;
    }

    void expectEveryRowComputed()
    {
        // Rows are read in id order. The id assert checks that ids run 1..Employees with no gaps,
        // and fTotal must equal the last item exactly.
        platform::Query q(db);
        QString sql = QStringLiteral("SELECT iEmplyID, fTotal");
        for (int k = 1; k <= Items; ++k)
            sql += QStringLiteral(", fItem") + QString::number(k);
        q.setSql(sql + QStringLiteral(" FROM stsySalaryDetail ORDER BY iEmplyID"));
        q.open();
        int e = 0;
        for (q.first(); !q.eof(); q.next()) {
            ++e;
            ASSERT_EQ(q.asInt(QStringLiteral("iEmplyID")), e);
            const TSuitArray expected = expectedRow(e);
            for (int k = 1; k <= Items; ++k)
                ASSERT_EQ(q.asFloat(QStringLiteral("fItem") + QString::number(k)), double(expected[k].Value))
                    << "employee " << e << " item " << k << " " << expected[k].Formula.toStdString();
            ASSERT_EQ(q.asFloat(QStringLiteral("fTotal")), double(expected[Items].Value)) << "employee " << e;
        }
        EXPECT_EQ(e, Employees);
    }

    void setEntered(int e, int k, double value)
    {
        // Keeps the in-memory copy in step with the stored row. The update must touch exactly one
        // row.
        entered[size_t(e - 1)][size_t(k - 1)] = value;
        ASSERT_EQ(updateSalaryItemValue(db, Month, e, k, value), 1);
    }

    QStringList allRows()
    {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail ORDER BY iEmplyID, sDate, iBatchNo"));
        q.open();
        QStringList out;
        for (const QVariantList &row : q.rows()) {
            QStringList cells;
            for (const QVariant &v : row)
                cells.append(v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 17));
            out.append(cells.join(QLatin1Char('|')));
        }
        return out;
    }

    qint64 statementsOfRecount()
    {
        // Counts the statements of one recount of the whole month. The recount must also report
        // every employee.
        const qint64 before = db.statementCount();
        EXPECT_EQ(RecountSalaryMonth(db, Month, QStringLiteral("01")), Employees);
        return db.statementCount() - before;
    }

    TestEnvironment env;
    platform::Database db;
    TSuitArray layout;
    std::vector<std::vector<double>> entered;
};

TEST_F(MonthRecountTest, EveryRowEqualsTheTextPathAndOnlyChangedRowsAreWritten)
{
    // The first run writes every row because fTotal starts at 0, giving Reads + Employees
    // statements. Progress is reported once per row, from (1, total) to (total, total).
    constexpr qint64 Reads = 3; // the item list, the rows of other sets, the rows
    std::vector<std::pair<int, int>> progress;
    const qint64 before = db.statementCount();
    ASSERT_EQ(RecountSalaryMonth(db, Month, QStringLiteral("01"),
                                 [&](int done, int total) { progress.emplace_back(done, total); }),
              Employees);
    EXPECT_EQ(db.statementCount() - before, Reads + Employees);
    ASSERT_EQ(progress.size(), size_t(Employees));
    EXPECT_EQ(progress.front(), std::make_pair(1, Employees));
    EXPECT_EQ(progress.back(), std::make_pair(Employees, Employees));
    expectEveryRowComputed();

    const QStringList computed = allRows();
    // A second run over rows already computed only reads, so the recount writes only rows whose
    // computed values differ from the stored ones.
    EXPECT_EQ(statementsOfRecount(), Reads) << "nothing to change";
    EXPECT_EQ(allRows(), computed);

    // One entered value of a row read early, one of a row read late.
    setEntered(Employees, 2, 1234.5);
    setEntered(7, 3, -0.25);
    // Two rows hold changed entered values, so there are exactly two writes beyond the reads.
    EXPECT_EQ(statementsOfRecount(), Reads + 2);
    expectEveryRowComputed();
    // An entered value set to what it holds changes nothing.
    setEntered(7, 3, -0.25);
    // The same value again leaves the computed row equal to the stored one, so nothing is written.
    EXPECT_EQ(statementsOfRecount(), Reads);
}

TEST_F(MonthRecountTest, AFaultStopsTheMonthAtTheFirstFaultyRowInEmployeeNumberOrder)
{
    // Item 5 squares item 1: beyond the stored range in two rows; the one
    // with the lower id comes later in employee-number order.
    setEntered(40, 1, 1e300);
    // Item 5 squares item 1: 1e300 gives 1e600 and 2e300 gives 4e600, both beyond double range. Id
    // 1100 (N00200) comes before id 40 (N01260) in number order, so the message names 1100 and
    // 4E+600.
    setEntered(1100, 1, 2e300);
    const QStringList before = allRows();
    try {
        RecountSalaryMonth(db, Month, QStringLiteral("01"));
        ADD_FAILURE() << "no error";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.engineText(),
                  QStringLiteral("数值超出范围：项目5（员工：N00200 员工1100，数值：4E+600）"));
    }
    EXPECT_EQ(allRows(), before) << "no row is left rewritten";
    // A depth of 0 shows the recount left no transaction open after the error.
    EXPECT_EQ(db.transactionDepth(), 0);

    // A divisor of 0 in the row read last leaves every row as it was.
    setEntered(40, 1, 10);
    setEntered(1100, 1, 10);
    // Employee 1 has N01299, the last in number order. Item 4 = 0 makes every row-7-style division
    // by item 4 fail there.
    setEntered(1, 4, 0);
    const QStringList stale = allRows();
    try {
        RecountSalaryMonth(db, Month, QStringLiteral("01"));
        ADD_FAILURE() << "no error";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.engineText().startsWith(QStringLiteral("除数为零："))) << e.engineText().toStdString();
    }
    EXPECT_EQ(allRows(), stale);
    EXPECT_EQ(db.transactionDepth(), 0);

    // With a nonzero divisor again, the recount goes through and every row matches the text path.
    setEntered(1, 4, 3);
    ASSERT_EQ(RecountSalaryMonth(db, Month, QStringLiteral("01")), Employees);
    expectEveryRowComputed();
}

} // namespace

namespace {

// The same blocks computed in the caller and by threads give the same rows.
TEST(MonthRowWorkers, ThreadsComputeWhatTheCallerComputes)
{
    // Item 1 has no formula and is only read. Only items 2 and 3 are computed and bound, and slot
    // 0 of bound stays unused.
    TSuitArray layout;
    layout.setItemCount(3);
    const QString formulas[] = {QString(), QStringLiteral(":g1@ *1.1"), QStringLiteral(":g1@ +:g2@ /3")};
    std::vector<BoundFormula> bound(4);
    std::vector<int> computed{2, 3};
    for (int k = 1; k <= 3; ++k) {
        layout[k].ItemNo = QString::number(k);
        layout[k].Formula = formulas[k - 1];
    }
    for (const int k : computed)
        bound[size_t(k)] = BoundFormula(layout[k].Formula, layout);
    const MonthRowComputation prototype(layout, bound, computed);

    auto makeBlocks = [] {
        // 7 blocks of 100 rows, ids 1..700. Each row is four stored values: a leading value, then
        // items 1..3.
        std::deque<MonthRowBlock> blocks(7);
        int id = 0;
        for (MonthRowBlock &block : blocks) {
            for (int r = 0; r < 100; ++r) {
                block.employees.push_back(++id);
                // Rows with id%3 == 0 have item 1 = 0 and already hold the computed item 3 (as the
                // leading value too) and item 2. Other rows hold 1.0, 2.0 and
                // unequalStoredValue(), which differ from what is computed.
                const double first = id % 3 == 0 ? 0.0 : id * 0.7;
                // Every third row holds what it computes already.
                const double second = double(first * 1.1L);
                const double third = double(first + second / 3.0L);
                const bool current = id % 3 == 0;
                block.rows.insert(block.rows.end(), {current ? third : 1.0, first, current ? second : 2.0,
                                                     current ? third : unequalStoredValue()});
            }
        }
        return blocks;
    };
    // With 0 threads the blocks are computed in the caller. Every block is submitted before any is
    // waited for, and the waits run in submission order. Each block gives "row index:item 3" for
    // its changed rows.
    auto computeWith = [&](int threads) {
        std::deque<MonthRowBlock> blocks = makeBlocks();
        MonthRowWorkers workers(prototype, threads);
        for (MonthRowBlock &block : blocks)
            workers.submit(block);
        QStringList out;
        for (MonthRowBlock &block : blocks) {
            workers.waitFor(block);
            EXPECT_EQ(block.faultRow, -1);
            EXPECT_TRUE(block.rows.empty()) << "the read values are let go";
            QStringList changed;
            for (size_t i = 0; i < block.changedRows.size(); ++i)
                changed << QString::number(block.changedRows[i]) + u':'
                               + QString::number(block.changedValues[i * 4 + 3], 'g', 17);
            out << changed.join(u',');
        }
        return out;
    };
    const QStringList inCaller = computeWith(0);
    EXPECT_EQ(computeWith(3), inCaller);
    // Row index 0 (id 1) is not current, so it is listed. Index 2 (id 3) is current, so it is not.
    EXPECT_TRUE(inCaller.front().startsWith(QStringLiteral("0:"))) << inCaller.front().toStdString();
    EXPECT_FALSE(inCaller.front().contains(QStringLiteral(",2:"))) << "the third row holds its values";
}

} // namespace
