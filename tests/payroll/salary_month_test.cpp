/*
 * Tests the salary month helpers against a real schema: the month text and item column names,
 * loading the title rows of one month, finding an item's position, writing one item value, and
 * checking that the five payroll tables have their columns. Each test gets a fresh
 * TestEnvironment, and SetUp opens the Database on its location. The fixture inserts raw rows into
 * stsyTitle and stsySalaryDetail with parameterised SQL and reads single values back, so every
 * check passes through the stored tables.
 */
#include "payroll/month/salary_month.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/test_environment.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace payroll;
using testing_support::TestEnvironment;

namespace {

TEST(SalaryMonthText, YearDashAndTheLastTwoCharactersOfTheMonth)
{
    EXPECT_EQ(salaryMonthText(2026, 3), QStringLiteral("2026-03"));
    EXPECT_EQ(salaryMonthText(2026, 12), QStringLiteral("2026-12"));
    EXPECT_EQ(salaryMonthText(1999, 1), QStringLiteral("1999-01"));
    EXPECT_EQ(itemColumnName(1), QStringLiteral("fItem1"));
    EXPECT_EQ(itemColumnName(50), QStringLiteral("fItem50"));
    // Positions outside 1..50 give an empty name, so a position past the last item column maps to
    // no column at all.
    EXPECT_TRUE(itemColumnName(0).isEmpty());
    EXPECT_TRUE(itemColumnName(51).isEmpty());
}

class SalaryMonthTest : public ::testing::Test {
protected:
    void SetUp() override { db.open(env.location()); }

    void addTitle(int batch, int suit, const char *date, int itemNo, const char *name, const char *formula)
    {
        db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                  "iSalaryItemNo) VALUES (:b, :s, :d, :n, :f, :i)"),
                   {{"b", batch}, {"s", suit}, {"d", date}, {"n", QString::fromUtf8(name)},
                    {"f", QString::fromUtf8(formula)}, {"i", itemNo}});
    }
    // Every row starts with fTotal 30 and fItem1..fItem3 at 10, 20 and 30, so a later update shows
    // up as a departure from these known values.
    void addRow(int employee, const char *date, int batch, int suit)
    {
        db.execute(QStringLiteral("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, "
                                  "fItem2, fItem3) VALUES (:e, :d, :b, :s, 30, 10, 20, 30)"),
                   {{"e", employee}, {"d", date}, {"b", batch}, {"s", suit}});
    }
    // Filters only on employee and batch, which is enough here because the rows that are added
    // differ in those two columns.
    QVariant item(int employee, int batch, const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT ") + column
                             + QStringLiteral(" FROM stsySalaryDetail WHERE iEmplyID=:e AND iBatchNo=:b"),
                         {{"e", employee}, {"b", batch}});
    }

    TestEnvironment env;
    platform::Database db;
};

TEST_F(SalaryMonthTest, GappedItemNumbersTakeConsecutiveColumns)
{
    const SalaryMonth month{7, 3, QStringLiteral("2026-01")};
    // The item numbers are inserted out of order and with gaps. The last three titles each differ
    // from the month in just one key (batch, suit or date), so they must all be left out.
    addTitle(7, 3, "2026-01", 20, "实发工资", ":g12@ +:g15@");
    addTitle(7, 3, "2026-01", 12, "基本工资", ":g12@");
    addTitle(7, 3, "2026-01", 15, "岗位工资", ":g15@");
    addTitle(8, 3, "2026-01", 13, "别的批次", ":g13@");
    addTitle(7, 4, "2026-01", 14, "别的套帐", ":g14@");
    addTitle(7, 3, "2025-12", 11, "别的月份", ":g11@");

    const QList<SalaryMonthItem> items = loadSalaryMonthItems(db, month);
    // The three kept titles come back ordered by SalaryItemNo, so 12, 15 and 20 take positions 1,
    // 2 and 3 even though the numbers have gaps.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].SalaryItemNo, 12);
    EXPECT_EQ(items[1].SalaryItemNo, 15);
    EXPECT_EQ(items[2].SalaryItemNo, 20);
    EXPECT_EQ(items[2].ItemsName, QStringLiteral("实发工资"));
    EXPECT_EQ(items[2].Formula, QStringLiteral(":g12@ +:g15@"));
    // Positions are 1-based: 岗位工资 has item number 15, which is second in order, so its position is
    // 2. A name from another batch gives -1.
    EXPECT_EQ(itemPosition(items, QStringLiteral("岗位工资")), 2);
    EXPECT_EQ(itemPosition(items, QStringLiteral("别的批次")), -1);

    addRow(1, "2026-01", 7, 3);
    addRow(2, "2026-01", 7, 3);
    addRow(1, "2026-01", 8, 3);
    // Position 2 maps to fItem2. Only employee 1's row in batch 7 of the month matches, so one row
    // is affected.
    EXPECT_EQ(updateSalaryItemValue(db, month, 1, itemPosition(items, QStringLiteral("岗位工资")), 25.5), 1);
    EXPECT_DOUBLE_EQ(item(1, 7, QStringLiteral("fItem2")).toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(item(1, 7, QStringLiteral("fItem1")).toDouble(), 10);
    // The update writes the single item column and leaves fTotal as it was.
    EXPECT_DOUBLE_EQ(item(1, 7, QStringLiteral("fTotal")).toDouble(), 30) << "refreshed by the next recomputation";
    EXPECT_DOUBLE_EQ(item(2, 7, QStringLiteral("fItem2")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(item(1, 8, QStringLiteral("fItem2")).toDouble(), 20);
    // Employee 3 has no row in the month, so nothing is updated and the result is 0.
    EXPECT_EQ(updateSalaryItemValue(db, month, 3, 1, 1.0), 0);
    // Position 51 has no item column, so the call throws instead of running a statement.
    EXPECT_THROW(updateSalaryItemValue(db, month, 1, 51, 1.0), std::out_of_range);
}

TEST_F(SalaryMonthTest, TheFiveTablesHaveTheirColumns)
{
    // stsySalaryDetail must carry fItem1 up to fItem<MaxSalaryItems> besides its key and total
    // columns.
    QStringList detail = {"iEmplyID", "sDate", "iBatchNo", "iSuitNo", "fTotal"};
    for (int k = 1; k <= MaxSalaryItems; ++k)
        detail.append(itemColumnName(k));
    const std::pair<const char *, QStringList> tables[] = {
        {"stsysuit", {"iSuitNo", "sSuitName", "iflag"}},
        {"stsySalaryItem",
         {"iSalaryItemNo", "iSuitNo", "sSalaryItemName", "fItemValue", "iflag", "sFormula", "sFormulaText"}},
        {"stsyEmandSuit", {"iEmplyID", "iSuitNo", "fSalaryDegree"}},
        {"stsyTitle", {"iBatchNo", "iSuitNo", "sSalaryDate", "sItemsName", "sFormula", "iSalaryItemNo"}},
        {"stsySalaryDetail", detail},
    };
    for (const auto &[table, columns] : tables) {
        QSet<QString> present;
        // Names are lowercased on both sides, so the check does not depend on the case the
        // database reports.
        for (const QString &name : db.columnNames(QString::fromLatin1(table)))
            present.insert(name.toLower());
        for (const QString &column : columns)
            EXPECT_TRUE(present.contains(column.toLower())) << table << "." << column.toStdString();
    }
}

} // namespace
