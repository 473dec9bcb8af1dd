/*
 * Runs the payroll engine against a fresh database per test: items of a set, a month's item list,
 * employees and salary rows are inserted directly, then LoadSuitItems, SaveSalaryDetail and
 * RecountSalaryMonth are called and the table is read back. A recount computes each row in one
 * pass in item order, covers the employees of a department code and its sub-codes, and writes only
 * rows whose values change. The tests count statements, check that a failure rolls the whole
 * recount back, and compare a generated month with EvaluateFormulaAsText.
 */
#include "payroll/formula/formula_engine.h"
#include "oracle/formula_reference.h"
#include "payroll/month/salary_recount.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "salary_detail_rows.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <random>

using namespace payroll;
using testing_support::TestEnvironment;

namespace {

// env is declared before db, so the connection is destroyed before the environment that holds its
// database.
class FormulaEngineTest : public ::testing::Test {
protected:
    void SetUp() override { db.open(env.location()); }

    // The set item is inserted with iflag 1; formula is the stored :gN@ form and formulaText the
    // display text.
    void addItem(int itemNo, int suit, const QString &name, double value, const QString &formula,
                 const QString &formulaText)
    {
        db.execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, "
                                  "iflag, sFormula, sFormulaText) VALUES (:i, :s, :n, :v, 1, :f, :t)"),
                   {{"i", itemNo}, {"s", suit}, {"n", name}, {"v", value}, {"f", formula}, {"t", formulaText}});
    }
    // The name is 项目 followed by the item number, which is what a refusal message shows, e.g.
    // 项目1/项目2.
    void addTitle(const SalaryMonth &m, int itemNo, const QString &formula)
    {
        db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                  "iSalaryItemNo) VALUES (:b, :s, :d, :n, :f, :i)"),
                   {{"b", m.BatchNo}, {"s", m.SuitNo}, {"d", m.Date}, {"n", QStringLiteral("项目") + QString::number(itemNo)},
                    {"f", formula}, {"i", itemNo}});
    }
    void addEmployee(int id, const QString &number, const QString &dept)
    {
        db.execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sDeptNo, sName, iflag) "
                                  "VALUES (:i, :no, :d, :n, 2)"),
                   {{"i", id}, {"no", number}, {"d", dept}, {"n", QStringLiteral("员工") + number}});
    }
    // Values fill fItem1, fItem2 and so on in order, and fTotal gets the last value, or 0 when
    // there are none; {1000, 0, 500, -5, 0} gives a total of 0.
    void addRow(int employee, const SalaryMonth &m, const std::vector<double> &values)
    {
        QString columns = QStringLiteral("iEmplyID, sDate, iBatchNo, iSuitNo, fTotal");
        QString params = QStringLiteral(":e, :d, :b, :s, :t");
        QVariantMap bound{{"e", employee}, {"d", m.Date}, {"b", m.BatchNo}, {"s", m.SuitNo},
                          {"t", values.empty() ? 0.0 : values.back()}};
        for (size_t k = 1; k <= values.size(); ++k) {
            columns += QStringLiteral(", fItem") + QString::number(k);
            params += QStringLiteral(", :v") + QString::number(k);
            bound.insert(QStringLiteral("v") + QString::number(k), values[k - 1]);
        }
        db.execute(QStringLiteral("INSERT INTO stsySalaryDetail (") + columns + QStringLiteral(") VALUES (") + params
                       + QLatin1Char(')'),
                   bound);
    }
    // Every row of the table, in a fixed order, as text.
    QStringList allRows() { return testing_support::salaryDetailRows(db); }
    // Reads a single cell, so the employee must have exactly one row.
    QVariant cell(int employee, const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM stsySalaryDetail WHERE iEmplyID=:e"),
                         {{"e", employee}});
    }
    int rowsOf(int employee)
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM stsySalaryDetail WHERE iEmplyID=:e"), {{"e", employee}})
            .toInt();
    }

    TestEnvironment env;
    platform::Database db;
};

// LoadSuitItems finds set 1 from the text " 1 ", skips the item of set 2, and computes values in
// order: item 11 loads as 3000 * 0.1 = 300, not its stored 500, and item 12 as 3000 + 300.
TEST_F(FormulaEngineTest, NewMonthFromASetComputesOnceAndWritesTheRow)
{
    addItem(10, 1, QStringLiteral("基本工资"), 3000, QStringLiteral(":g10@"), QStringLiteral("基本工资"));
    addItem(11, 1, QStringLiteral("岗位工资"), 500, QStringLiteral(":g10@ *0.1"), QStringLiteral("基本工资 *0.1"));
    addItem(12, 1, QStringLiteral("实发工资"), 0, QStringLiteral(":g10@ +:g11@"),
            QStringLiteral("基本工资 + 岗位工资"));
    addItem(20, 2, QStringLiteral("别的套帐"), 7, QStringLiteral(":g20@"), QStringLiteral("别的套帐"));

    TSuitArray items;
    ASSERT_EQ(LoadSuitItems(db, QStringLiteral(" 1 "), items), 3);
    EXPECT_EQ(items[1].ItemNo, QStringLiteral("10"));
    EXPECT_TRUE(items[1].Formula.isEmpty()) << "display text equal to the name: no formula";
    EXPECT_EQ(items[2].Formula, QStringLiteral(":g10@ *0.1"));
    EXPECT_EQ(items[1].Value, 3000.0L);
    EXPECT_EQ(items[2].Value, 300.0L);
    EXPECT_EQ(items[3].Value, 3300.0L);

    // A row of another set and batch of the same month text is replaced.
    addRow(1, SalaryMonth{4, 2, QStringLiteral("2026-01")}, {1, 2});
    addRow(1, SalaryMonth{4, 2, QStringLiteral("2025-12")}, {5});
    addRow(2, SalaryMonth{4, 2, QStringLiteral("2026-01")}, {9});
    // Both rows of employee 1 for 2026-01 are replaced by one row of batch 5, set 1, holding items
    // 1 to 3 and a total equal to the last item; columns beyond the items stay null.
    SaveSalaryDetail(db, 5, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2026-01"), items);

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM stsySalaryDetail WHERE iEmplyID=1 AND sDate='2026-01'"))
                  .toInt(),
              1);
    platform::Query saved(db);
    saved.setSql(QStringLiteral("SELECT iBatchNo, iSuitNo, fItem1, fItem2, fItem3, fTotal, fItem4 "
                                "FROM stsySalaryDetail WHERE iEmplyID=1 AND sDate='2026-01'"));
    saved.open();
    QStringList values;
    for (int i = 0; i < saved.fieldCount(); ++i)
        values << (saved.value(i).isNull() ? QStringLiteral("null") : saved.value(i).toString());
    EXPECT_EQ(values.join(u','), QStringLiteral("5,1,3000,300,3300,3300,null"));
    EXPECT_EQ(rowsOf(1), 2) << "the other month stays";
    EXPECT_EQ(rowsOf(2), 1) << "other employees stay";
}

// Each formula sees new values of lower items and old values of higher ones. Row {1000, 0, 500,
// -5, 0}: item 10 = 1000 * 1.1 = 1100; item 11 = old item 12 500 * 0.1 = 50; item 12 = 1100 - (-5)
// = 1105; item 13 keeps -5; item 14 = 1100 + 0; the total is the last item.
TEST_F(FormulaEngineTest, SinglePassInItemOrder)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addTitle(m, 10, QStringLiteral(":g10@ *1.1"));       // own token times a constant
    addTitle(m, 11, QStringLiteral(":g12@ *0.1"));       // a higher item: its old value
    addTitle(m, 12, QStringLiteral(":g10@ -:g13@"));     // binary minus with a negative item
    addTitle(m, 13, QStringLiteral(":g13@"));            // no formula: keeps its value
    addTitle(m, 14, QStringLiteral(":g10@ +:g77@"));     // no item 77: counts as 0
    addEmployee(1, QStringLiteral("A01"), QStringLiteral("01"));
    addRow(1, m, {1000, 0, 500, -5, 0});

    // The return value is the number of rows recomputed.
    ASSERT_EQ(RecountSalaryMonth(db, m, QStringLiteral("01")), 1);
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem1")).toDouble(), 1100);
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem2")).toDouble(), 50) << "item 12 before its computation";
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem3")).toDouble(), 1105);
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem4")).toDouble(), -5);
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem5")).toDouble(), 1100);
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fTotal")).toDouble(), 1100);

    // Item 10 feeds on itself: 1100 * 1.1 = 1210, and item 11 now sees item 12 as 1105, giving
    // 110.5.
    ASSERT_EQ(RecountSalaryMonth(db, m, QStringLiteral("01")), 1);
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem1")).toDouble(), 1210) << "grows at every recompute";
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem2")).toDouble(), 110.5);
}

// With no item list the row keeps no item values and its total becomes 0; fItem1 was 12 and is now
// null.
TEST_F(FormulaEngineTest, AnEmptyItemListWritesOnlyTheTotal)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addEmployee(1, QStringLiteral("A01"), QStringLiteral("01"));
    addRow(1, m, {12, 34});
    ASSERT_EQ(RecountSalaryMonth(db, m, QString()), 1);
    EXPECT_EQ(cell(1, QStringLiteral("fTotal")).toDouble(), 0.0);
    EXPECT_TRUE(cell(1, QStringLiteral("fItem1")).isNull());

    TSuitArray none;
    EXPECT_EQ(LoadSuitItems(db, QStringLiteral("99"), none), 0);
    SaveSalaryDetail(db, 3, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2026-02"), none);
    EXPECT_EQ(cell(1, QStringLiteral("fTotal")).toDouble(), 0.0);
}

// Department 01 takes in 0101, 0102 and 01 but not 02, and employee 5's row belongs to batch 9, so
// three rows are recounted; progress reports each row with the total.
TEST_F(FormulaEngineTest, RecountCoversTheSubtreeInEmployeeNumberOrderAndCountsStatements)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addTitle(m, 1, QStringLiteral(":g1@"));
    addTitle(m, 2, QStringLiteral(":g1@ *2"));
    addEmployee(1, QStringLiteral("C"), QStringLiteral("0101"));
    addEmployee(2, QStringLiteral("A"), QStringLiteral("0102"));
    addEmployee(3, QStringLiteral("B"), QStringLiteral("01"));
    addEmployee(4, QStringLiteral("D"), QStringLiteral("02"));   // another department
    addEmployee(5, QStringLiteral("E"), QStringLiteral("0103")); // a row of another batch
    for (int e = 1; e <= 4; ++e)
        addRow(e, m, {double(e), 0});
    addRow(5, SalaryMonth{9, 1, m.Date}, {5, 0});
    const QStringList before = allRows();

    std::vector<std::pair<int, int>> progress;
    const qint64 statementsBefore = db.statementCount();
    ASSERT_EQ(RecountSalaryMonth(db, m, QStringLiteral("01"),
                                 [&](int done, int total) { progress.emplace_back(done, total); }),
              3);
    // The item list, the rows of other sets, the rows, and an update per row.
    EXPECT_EQ(db.statementCount() - statementsBefore, 3 + 3);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // Employee 1 has item 1 = 1 and item 2 = 1 * 2; employee 3 gets 3 * 2 = 6, which is also the
    // total.
    EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fItem2")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(cell(2, QStringLiteral("fItem2")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(cell(3, QStringLiteral("fTotal")).toDouble(), 6);
    const QStringList after = allRows();
    EXPECT_EQ(after[3], before[3]) << "another department";
    EXPECT_EQ(after[4], before[4]) << "another batch";
}

// Statement counts show when a row is written: all four the first time, none when a second recount
// changes nothing.
TEST_F(FormulaEngineTest, OnlyRowsWhoseValuesChangeAreWritten)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addTitle(m, 1, QStringLiteral(":g1@"));
    addTitle(m, 2, QStringLiteral(":g1@ *0.1"));
    addTitle(m, 3, QStringLiteral(":g1@ +:g2@"));
    for (int e = 1; e <= 4; ++e) {
        addEmployee(e, QStringLiteral("A%1").arg(e), QStringLiteral("01"));
        addRow(e, m, {1000.0 * e, 0, 0});
    }
    auto statementsOfRecount = [&] {
        const qint64 before = db.statementCount();
        EXPECT_EQ(RecountSalaryMonth(db, m, QStringLiteral("01")), 4) << "every row is recomputed";
        return db.statementCount() - before;
    };
    constexpr qint64 Reads = 3; // the item list, the rows of other sets, the rows
    EXPECT_EQ(statementsOfRecount(), Reads + 4);
    const QStringList computed = allRows();
    EXPECT_EQ(statementsOfRecount(), Reads) << "nothing to change";
    EXPECT_EQ(allRows(), computed);

    // One entered value changes: that row alone is written.
    updateSalaryItemValue(db, m, 3, 1, 3000.5);
    EXPECT_EQ(statementsOfRecount(), Reads + 1);
    EXPECT_DOUBLE_EQ(cell(3, QStringLiteral("fTotal")).toDouble(), 3300.55);
    // Only the total is stale (edited in the table): written as well.
    db.execute(QStringLiteral("UPDATE stsySalaryDetail SET fTotal=0 WHERE iEmplyID=2"));
    EXPECT_EQ(statementsOfRecount(), Reads + 1);
    EXPECT_DOUBLE_EQ(cell(2, QStringLiteral("fTotal")).toDouble(), 2200);
}

// A copy of the table is built in a second database, and each of employees 1 to 4 is saved anew
// there with SaveSalaryDetail; the recount must produce the same table while updating only the
// rows that differ.
TEST_F(FormulaEngineTest, ARowRewrittenInPlaceHoldsWhatDeletingAndInsertingItGives)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addTitle(m, 1, QStringLiteral(":g1@"));
    addTitle(m, 2, QStringLiteral(":g2@"));
    for (int e = 1; e <= 4; ++e)
        addEmployee(e, QStringLiteral("A%1").arg(e), QStringLiteral("01"));
    addRow(1, m, {5, 7});
    // The value 9 in fItem3 lies past the month's two items, so this row differs from a fresh
    // save.
    addRow(2, m, {5, 7, 9});            // a value after the month's last item
    addRow(3, m, {5, 7});
    // A null fItem2 is taken as 0, matching the reference value 0 given to employee 3 below.
    db.execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=NULL WHERE iEmplyID=3"));
    addRow(4, m, {5, 7});
    addRow(4, SalaryMonth{9, 2, m.Date}, {1});                      // another set of the month
    addRow(4, SalaryMonth{9, 2, QStringLiteral("2026-01")}, {1});   // another month
    addEmployee(5, QStringLiteral("B5"), QStringLiteral("01"));
    addRow(5, SalaryMonth{9, 2, m.Date}, {1});                      // not in this set

    // What writing each row anew gives.
    TestEnvironment referenceEnv; // outlives the connection to its database
    platform::Database reference;
    reference.open(referenceEnv.location());
    {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail"));
        q.open();
        for (const QVariantList &row : q.rows()) {
            QVariantMap values;
            QString names, params;
            for (int i = 0; i < q.fieldCount(); ++i) {
                names += (i ? QStringLiteral(",") : QString()) + q.fieldName(i);
                params += (i ? QStringLiteral(",:p") : QStringLiteral(":p")) + QString::number(i);
                values.insert(QStringLiteral("p") + QString::number(i), row[i]);
            }
            reference.execute(QStringLiteral("INSERT INTO stsySalaryDetail (") + names + QStringLiteral(") VALUES (")
                                  + params + QLatin1Char(')'),
                              values);
        }
    }
    // The values a fresh save gives: item 1 is 5 and item 2 is 7, except the null item of employee
    // 3, which is 0.
    for (int e = 1; e <= 4; ++e) {
        TSuitArray items;
        items.setItemCount(2);
        items[1].Value = 5;
        items[2].Value = e == 3 ? 0 : 7;
        SaveSalaryDetail(reference, m.BatchNo, QString::number(e), QString::number(m.SuitNo), m.Date, items);
    }
    platform::Query expected(reference);
    expected.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail ORDER BY iEmplyID, sDate, iBatchNo"));
    expected.open();
    QStringList expectedRows;
    for (const QVariantList &row : expected.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells.append(v.isNull() ? QStringLiteral("-") : v.toString());
        expectedRows.append(cells.join(QLatin1Char('|')));
    }

    const qint64 before = db.statementCount();
    ASSERT_EQ(RecountSalaryMonth(db, m, QStringLiteral("01")), 4);
    // Employees 1 and 4 already hold what a fresh save gives, so only rows 2 and 3 are updated.
    EXPECT_EQ(db.statementCount() - before, 3 + 2) << "the first and the fourth row hold their values already";
    EXPECT_EQ(allRows(), expectedRows);
}

// Employee 1 computes 20 / 4, but employee 2 reaches 20 / 0; the error carries the item names from
// the month's list, and the earlier row's update is undone with the rest.
TEST_F(FormulaEngineTest, ADivisionByZeroStopsAndLeavesEverythingAsItWas)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addTitle(m, 1, QStringLiteral(":g1@ *2"));
    addTitle(m, 2, QStringLiteral(":g2@"));
    addTitle(m, 3, QStringLiteral(":g1@ /:g2@"));
    addEmployee(1, QStringLiteral("A"), QStringLiteral("01"));
    addEmployee(2, QStringLiteral("B"), QStringLiteral("01"));
    addRow(1, m, {10, 4, 0});
    addRow(2, m, {10, 0, 0}); // the divisor is 0 for the second employee only
    const QStringList before = allRows();

    try {
        RecountSalaryMonth(db, m, QStringLiteral("01"));
        ADD_FAILURE() << "no error";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.engineText(), QStringLiteral("除数为零：项目1/项目2"));
    }
    EXPECT_EQ(allRows(), before) << "the first employee's row is not left rewritten";
    // No transaction is left open after the failure.
    EXPECT_EQ(db.transactionDepth(), 0);
}

// A save that throws, here with 51 items or with the employee text x, leaves the existing row as
// it was.
TEST_F(FormulaEngineTest, AFailedSaveKeepsTheOldRow)
{
    const SalaryMonth m{3, 1, QStringLiteral("2026-02")};
    addRow(1, m, {1, 2, 3});
    const QStringList before = allRows();
    TSuitArray tooMany;
    tooMany.setItemCount(51);
    for (int k = 1; k <= 51; ++k)
        tooMany[k].Value = k;
    EXPECT_THROW(SaveSalaryDetail(db, 3, QStringLiteral("1"), QStringLiteral("1"), m.Date, tooMany),
                 platform::DbError);
    EXPECT_EQ(allRows(), before);
    EXPECT_THROW(SaveSalaryDetail(db, 3, QStringLiteral("x"), QStringLiteral("1"), m.Date, tooMany),
                 platform::DbError);

    // Inside the caller's transaction the save joins it.
    TSuitArray one;
    one.setItemCount(1);
    one[1].Value = 42;
    {
        // The Transaction is never committed, so leaving the scope rolls back the save together
        // with it.
        platform::Transaction outer(db);
        SaveSalaryDetail(db, 3, QStringLiteral("1"), QStringLiteral("1"), m.Date, one);
        EXPECT_DOUBLE_EQ(cell(1, QStringLiteral("fTotal")).toDouble(), 42);
    } // rolled back with the caller
    EXPECT_EQ(allRows(), before);
}

// Forty items numbered 103 to 220 in steps of 3 get formulas by k % 5. Every fifth item keeps its
// value, which is at least 1, and only these items are divisors, so no division is by 0. Employee
// numbers run N99 down to N70 against ascending ids.
TEST_F(FormulaEngineTest, AGeneratedMonthEqualsTheTextPathRowByRow)
{
    // 40 items; formulas over lower and higher items with constants and
    // parentheses, dividing only by items that are never 0.
    const SalaryMonth m{1, 1, QStringLiteral("2026-03")};
    std::mt19937_64 rng(4031);
    constexpr int n = 40;
    TSuitArray layout;
    layout.setItemCount(n);
    for (int k = 1; k <= n; ++k) {
        const int itemNo = 100 + 3 * k;
        QString formula;
        const auto token = [&](int j) { return QStringLiteral(":g") + QString::number(100 + 3 * j) + QStringLiteral("@ "); };
        switch (k % 5) {
        case 0: formula = token(k); break; // keeps its value
        case 1: formula = token(1 + int(rng() % n)) + QStringLiteral("*0.15+") + token(1 + int(rng() % n)); break;
        case 2: formula = QStringLiteral("(") + token(1 + int(rng() % n)) + QStringLiteral("-") + token(1 + int(rng() % n))
                          + QStringLiteral(")*1.5"); break;
        case 3: formula = token(1 + int(rng() % n)) + QStringLiteral("/") + token(5 * (1 + int(rng() % (n / 5))))
                          + QStringLiteral("-12.34"); break;
        default: formula = token(k) + QStringLiteral("*-1+") + token(1 + int(rng() % n)) + QStringLiteral("/3"); break;
        }
        addTitle(m, itemNo, formula.trimmed());
        layout[k].ItemNo = QString::number(itemNo);
        layout[k].Formula = formula.trimmed();
    }
    std::uniform_real_distribution<double> amount(-2000.0, 20000.0);
    std::vector<std::vector<double>> start;
    for (int e = 1; e <= 30; ++e) {
        addEmployee(e, QStringLiteral("N%1").arg(100 - e), QStringLiteral("01"));
        std::vector<double> values;
        for (int k = 1; k <= n; ++k)
            values.push_back(k % 5 == 0 ? 1 + std::round(std::fabs(amount(rng))) / 7 : std::round(amount(rng) * 100) / 100);
        addRow(e, m, values);
        start.push_back(values);
    }
    ASSERT_EQ(RecountSalaryMonth(db, m, QStringLiteral("01")), 30);

    for (int e = 1; e <= 30; ++e) {
        // The expected row replays the single pass: starting from the inserted values, each
        // formula in item order is computed with EvaluateFormulaAsText on the partly updated copy.
        TSuitArray expected = layout;
        for (int k = 1; k <= n; ++k)
            expected[k].Value = start[size_t(e - 1)][size_t(k - 1)];
        for (int k = 1; k <= n; ++k) {
            if (!expected[k].Formula.isEmpty())
                expected[k].Value = EvaluateFormulaAsText(expected[k].Formula, expected);
        }
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail WHERE iEmplyID=:e"));
        q.bind(QStringLiteral("e"), e);
        q.open();
        // The comparison is exact: the stored double must equal the text-path result narrowed to
        // double.
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(q.asFloat(QStringLiteral("fItem") + QString::number(k)), double(expected[k].Value))
                << "employee " << e << " item " << k << " " << expected[k].Formula.toStdString();
        // The total equals the last item, item 40, whose formula keeps its value.
        EXPECT_EQ(q.asFloat(QStringLiteral("fTotal")), double(expected[n].Value));
    }
}

} // namespace
