/*
 * Tests the service behind the new-month dialog. createSalaryMonth writes a department's rows and
 * titles for a month under a batch drawn from serial type 3, and previewSalaryMonth names the rows
 * a run would replace and the set items the month lacks. The fixture adds employee 4 in 01 flagged
 * 1 and employee 5 in 0101 flagged 3, gives set 1 items worth 3000, 100 and their sum, and assigns
 * employees 1 to 5 to set 1. A request may copy, make up, pick or skip, and Agreed carries a
 * preview the run must still match. Checks read the detail and title tables directly.
 */
#include "payroll/newmonth/new_month_service.h"
#include "salary_manage_fixture.h"

#include "payroll/month/salary_month_view.h"
#include "payroll/month/salary_recount.h"
#include "payroll/suits/suit_store.h"
#include "platform/db/db_error.h"
#include "platform/db/row_version.h"

#include <QSet>

using payroll::NewMonthRequest;

namespace {

// The target month of every request unless a case overrides it.
const QString kTarget = QStringLiteral("2024-04");

class NewMonthServiceTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"));
        addEmployee(5, QStringLiteral("A004"), QStringLiteral("钱七"), QStringLiteral("0101"));
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=4"));
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=3 WHERE iEmplyID=5"));
        addItem(10, 1, QStringLiteral("基本工资"), 3000, QString());
        addItem(11, 1, QStringLiteral("奖金"), 100, QString());
        addItem(12, 1, QStringLiteral("实发工资"), 0, QStringLiteral(":g10@ +:g11@"));
        for (int id : {1, 2, 3, 4, 5})
            assign(id, 1);
    }

    void addItem(int no, int suit, const QString &name, double value, const QString &formula)
    {
        const QString stored = formula.isEmpty() ? QStringLiteral(":g%1@").arg(no) : formula;
        db().execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, "
                                    "iflag, sFormula, sFormulaText) VALUES (:i, :s, :n, :v, 1, :f, :t)"),
                     {{"i", no}, {"s", suit}, {"n", name}, {"v", value}, {"f", stored},
                      {"t", formula.isEmpty() ? name : QStringLiteral("公式")}});
    }
    void assign(int employee, int suit)
    {
        // Deleting first keeps one set per employee.
        db().execute(QStringLiteral("DELETE FROM stsyEmandSuit WHERE iEmplyID=:e"), {{"e", employee}});
        db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (:e, :s, 0)"),
                     {{"e", employee}, {"s", suit}});
    }
    int counter3() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=3")).toInt(); }
    int create(const NewMonthRequest &r)
    {
        // Runs without a progress callback, drawing the batch from serial type 3.
        return payroll::createSalaryMonth(db(), r, {[this] { return dm().NextSerialNo(3); }, nullptr});
    }
    // Department 01 takes in its subtree, so employee 5 of 0101 is included unless a filter
    // removes it.
    NewMonthRequest fromSuits(QList<int> suits = {1})
    {
        NewMonthRequest r;
        r.DeptCode = QStringLiteral("01");
        r.TargetMonth = kTarget;
        r.SuitNos = suits;
        return r;
    }
    QSet<int> employeesOf(const QString &date)
    {
        // Collects every employee holding a row in the month, whatever the batch.
        QSet<int> ids;
        platform::Query q(db());
        q.setSql(QStringLiteral("SELECT iEmplyID FROM stsySalaryDetail WHERE sDate=:d"));
        q.bind(QStringLiteral("d"), date);
        q.open();
        for (q.first(); !q.eof(); q.next())
            ids.insert(q.value(0).toInt());
        return ids;
    }
    int titleCount(const QString &where)
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM stsyTitle WHERE ") + where).toInt();
    }
    double totalOf(int employee, const QString &date)
    {
        return db()
            .scalar(QStringLiteral("SELECT fTotal FROM stsySalaryDetail WHERE iEmplyID=:e AND sDate=:d"),
                    {{"e", employee}, {"d", date}})
            .toDouble();
    }
    int batchOf(int employee, const QString &date)
    {
        return db()
            .scalar(QStringLiteral("SELECT iBatchNo FROM stsySalaryDetail WHERE iEmplyID=:e AND sDate=:d"),
                    {{"e", employee}, {"d", date}})
            .toInt();
    }
};

TEST_F(NewMonthServiceTest, FromSuitsWritesTheSetsInitialValuesForTheSubtree)
{
    struct Case {
        bool skipLeft;
        std::optional<QList<int>> picked;
        QSet<int> expected;
    };
    // Employee 4 is flagged deleted and never written; SkipLeft drops employee 5, who has left; a
    // pick keeps only members of the department who are not deleted.
    const QList<Case> cases{
        {false, std::nullopt, {1, 2, 5}},
        {true, std::nullopt, {1, 2}},
        {false, QList<int>{2, 3, 4}, {2}}, // 3 is another department, 4 is deleted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.size());
        // Each case starts from an empty target month.
        db().execute(QStringLiteral("DELETE FROM stsySalaryDetail WHERE sDate=:d"), {{"d", kTarget}});
        const int before = counter3();
        NewMonthRequest r = fromSuits();
        r.SkipLeft = c.skipLeft;
        r.Picked = c.picked;
        int last = 0, total = -1;
        const int batch = payroll::createSalaryMonth(
            db(), r, {[this] { return dm().NextSerialNo(3); }, [&](int done, int all) { last = done, total = all; }});
        EXPECT_EQ(batch, before + 1);
        EXPECT_EQ(counter3(), before + 1);
        EXPECT_EQ(employeesOf(kTarget), c.expected);
        EXPECT_EQ(last, total);
        EXPECT_EQ(total, c.expected.size());
        for (int id : c.expected) {
            EXPECT_EQ(item(id, kTarget, 1), 3000);
            EXPECT_EQ(item(id, kTarget, 2), 100);
            EXPECT_EQ(item(id, kTarget, 3), 3100);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT fTotal FROM stsySalaryDetail WHERE iEmplyID=:e AND sDate=:d"),
                                  {{"e", id}, {"d", kTarget}})
                          .toDouble(),
                      3100);
            EXPECT_EQ(batchOf(id, kTarget), batch);
        }
        // One title per item of set 1 under the run's batch.
        EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=%1 AND iSuitNo=1 AND sSalaryDate='2024-04'").arg(batch)), 3);
        EXPECT_EQ(item(3, QStringLiteral("2024-03"), 1), 1000); // the other department keeps its month
    }
}

TEST_F(NewMonthServiceTest, MakeUpReusesASetsBatchAndGivesOtherSetsTheRunsBatch)
{
    addSuit(2, QStringLiteral("奖金"));
    addItem(20, 2, QStringLiteral("实发工资"), 50, QString());
    assign(2, 2);
    const payroll::SalaryMonth existing{40, 2, kTarget};
    addTitles(existing, {{QStringLiteral("实发工资"), QStringLiteral(":g20@")}}, 20);
    // Set 2 already holds batch 40 in the month, with its one title and employee 2's row holding
    // 7.
    addRow(2, existing, {7});
    // Both orders of SuitNos must give the same outcome.
    for (const QList<int> &order : {QList<int>{1, 2}, QList<int>{2, 1}}) {
        SCOPED_TRACE(order.first());
        // Set 1 starts without a batch in the month each time.
        db().execute(QStringLiteral("DELETE FROM stsySalaryDetail WHERE iSuitNo=1 AND sDate=:d"), {{"d", kTarget}});
        db().execute(QStringLiteral("DELETE FROM stsyTitle WHERE iSuitNo=1 AND sSalaryDate=:d"), {{"d", kTarget}});
        NewMonthRequest r = fromSuits(order);
        r.MakeUp = true;
        r.Picked = QList<int>{1, 2};
        const int batch = create(r);
        // Employee 2's row is rewritten with set 2's 50 but stays under batch 40, and no title is
        // added to 40.
        EXPECT_EQ(batchOf(2, kTarget), 40);
        EXPECT_EQ(item(2, kTarget, 1), 50);
        EXPECT_EQ(batchOf(1, kTarget), batch);
        EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=40")), 1);
        EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=%1 AND iSuitNo=1").arg(batch)), 3);
        EXPECT_EQ(titleCount(QStringLiteral("iSuitNo=2")), 1);
    }
}

TEST_F(NewMonthServiceTest, CopyCarriesEveryColumnUnderTheNewBatchWithBothFilters)
{
    const QString source = QStringLiteral("2024-03");
    std::vector<double> fifty;
    // Fifty values k * 1.5 fill every item column: item 50 holds 75 and item 17 holds 25.5.
    for (int k = 1; k <= 50; ++k)
        fifty.push_back(k * 1.5);
    addRow(4, month, fifty);
    addRow(5, month, {9, 9, 9});
    // A duplicate of an item by name under another number keeps one title per name.
    addTitles({6, 1, source}, {{QStringLiteral("奖金"), QStringLiteral(":g11@")}}, 11);
    struct Case {
        bool skipDeleted, skipLeft;
        QSet<int> expected;
    };
    // skipDeleted drops employee 4 and skipLeft drops employee 5; employee 3 of another department
    // is never copied.
    for (const Case &c : QList<Case>{{true, false, {1, 2, 5}}, {false, true, {1, 2, 4}}, {true, true, {1, 2}}}) {
        SCOPED_TRACE(c.expected.size());
        db().execute(QStringLiteral("DELETE FROM stsySalaryDetail WHERE sDate=:d"), {{"d", kTarget}});
        NewMonthRequest r = fromSuits();
        r.Copy = true;
        r.SourceMonth = source;
        r.SkipDeleted = c.skipDeleted;
        r.SkipLeft = c.skipLeft;
        const int batch = create(r);
        EXPECT_EQ(employeesOf(kTarget), c.expected);
        for (int id : c.expected)
            EXPECT_EQ(batchOf(id, kTarget), batch);
        // 200 came from the source month, since the set's initial value would be 100.
        EXPECT_EQ(item(1, kTarget, 2), 200);
        if (c.expected.contains(4)) {
            EXPECT_EQ(item(4, kTarget, 50), 75);
            EXPECT_EQ(item(4, kTarget, 17), 25.5);
        }
        // Three titles with 奖金 only once, although the source month holds 奖金 under two batches.
        EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=%1 AND sSalaryDate='2024-04'").arg(batch)), 3);
        EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=%1 AND sItemsName='奖金'").arg(batch)), 1);
    }
}

TEST_F(NewMonthServiceTest, CopyFromAMonthWithoutRowsClearsTheTargetAndStillDrawsABatch)
{
    create(fromSuits());
    ASSERT_EQ(employeesOf(kTarget), (QSet<int>{1, 2, 5}));
    const int before = counter3();
    NewMonthRequest r = fromSuits();
    r.Copy = true;
    // 2023-12 holds no rows, so the copy leaves the target empty yet still draws a new batch.
    r.SourceMonth = QStringLiteral("2023-12");
    create(r);
    EXPECT_EQ(counter3(), before + 1);
    EXPECT_TRUE(employeesOf(kTarget).isEmpty());
    EXPECT_EQ(titleCount(QStringLiteral("sSalaryDate='2024-04'")), 0); // purged with their rows
}

TEST_F(NewMonthServiceTest, RecreatingAMonthKeepsOneRowPerEmployeeAndPurgesTheReplacedBatch)
{
    const int first = create(fromSuits());
    // The second run replaces the first run's rows, so the first batch loses its titles while the
    // second holds one per item.
    const int second = create(fromSuits());
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 3);
    EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=%1").arg(first)), 0);
    EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=%1").arg(second)), 3);
    EXPECT_EQ(titleCount(QStringLiteral("iBatchNo=5")), 3); // still has rows
}

TEST_F(NewMonthServiceTest, AFailedRunWritesNothingAndLeavesTheCounter)
{
    addSuit(3, QStringLiteral("计件"));
    addItem(30, 3, QStringLiteral("件数"), 0, QString());
    // Set 3 divides 100 by 件数, which is 0, so computing employee 5's row fails.
    addItem(31, 3, QStringLiteral("实发工资"), 0, QStringLiteral("100/:g30@"));
    assign(5, 3);
    const int before = counter3();
    const int titles = titleCount(QStringLiteral("1=1"));
    const int rows = rowCount();
    // The run throws DbError, and counter, titles and rows must stay as they were, including those
    // of set 1.
    EXPECT_THROW(create(fromSuits({1, 3})), platform::DbError);
    EXPECT_EQ(counter3(), before);
    EXPECT_EQ(titleCount(QStringLiteral("1=1")), titles);
    EXPECT_EQ(rowCount(), rows);
}

TEST_F(NewMonthServiceTest, AMadeUpRowStandsUnderTheMonthsOwnItemsAfterTheSetChanged)
{
    // New sets and items are numbered after those of the fixture.
    db().execute(QStringLiteral("UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId IN (6, 7)"));
    payroll::SuitStore suits(db(), [this](int type) { return dm().NextSerialNo(type); });
    // Sets a set's net pay to the sum of the named items on items.last() and returns the reloaded
    // list, so each case works on the items as stored.
    const auto netPayFormula = [&](int suit, const QStringList &names) {
        QList<payroll::SalaryItemRow> items;
        EXPECT_TRUE(suits.LoadItems(suit, items));
        QStringList tokens;
        for (const QString &name : names)
            for (const payroll::SalaryItemRow &item : items)
                if (item.name == name)
                    tokens << QStringLiteral(":g%1@").arg(item.itemNo);
        suits.SaveFormula(items.last(), names.join(QLatin1Char('+')), tokens.join(QLatin1Char('+')));
        EXPECT_TRUE(suits.LoadItems(suit, items));
        return items;
    };
    struct Case {
        QString name;
        std::function<void(int suit, QList<payroll::SalaryItemRow> &items)> change;
        QStringList missing;
        std::vector<double> madeUp; // 李四's row: 基本工资, 奖金, 实发工资
    };
    const QList<Case> cases{
        {QStringLiteral("gained an item its net pay counts"),
         [&](int suit, QList<payroll::SalaryItemRow> &) {
             ASSERT_TRUE(suits.AddItem(suit, QStringLiteral("交通补贴"), 300, 1));
             netPayFormula(suit, {QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("交通补贴")});
         },
         {QStringLiteral("交通补贴")},
         {6000, 500, 6500}}, // the month's net pay formula counts what the month holds
        {QStringLiteral("two items swapped"),
         [&](int, QList<payroll::SalaryItemRow> &items) { ASSERT_TRUE(suits.ExchangeItems(items[0], items[1])); },
         {},
         {6000, 500, 6500}},
        {QStringLiteral("an item renamed and revalued"),
         [&](int suit, QList<payroll::SalaryItemRow> &items) {
             ASSERT_TRUE(suits.UpdateItem(suit, items[1], QStringLiteral("绩效"), 800, 1));
         },
         {},
         {6000, 800, 6800}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case gets its own set and month, 2026-10 to 2026-12; n is raised after the target
        // is formed, so the first case's set is named 月薪1.
        const QString target = QStringLiteral("2026-%1").arg(10 + n++);
        const platform::Outcome<int> suit = suits.CreateSuit(QStringLiteral("月薪") + QString::number(n));
        ASSERT_TRUE(suit);
        ASSERT_TRUE(suits.AddItem(*suit, QStringLiteral("基本工资"), 6000, 1));
        ASSERT_TRUE(suits.AddItem(*suit, QStringLiteral("奖金"), 500, 1));
        QList<payroll::SalaryItemRow> items = netPayFormula(*suit, {QStringLiteral("基本工资"), QStringLiteral("奖金")});
        for (int id : {1, 2})
            assign(id, *suit);
        NewMonthRequest r = fromSuits({*suit});
        r.TargetMonth = target;
        // The run's batch names the month.
        const payroll::SalaryMonth month{create(r), *suit, target};
        // 李四's values entered, then the set changed.
        payroll::updateSalaryItemValue(db(), month, 2, 1, 7000);
        payroll::RecountSalaryMonth(db(), month, QStringLiteral("01"));
        ASSERT_EQ(totalOf(2, target), 7500);
        c.change(*suit, items);

        r.MakeUp = true;
        r.Picked = QList<int>{2};
        // The preview finds 李四's row to replace and lists, per set name, any set items that the
        // month lacks.
        const payroll::NewMonthEffect effect = payroll::previewSalaryMonth(db(), r);
        EXPECT_EQ(effect.ReplacedIds, QList<int>{2});
        QList<payroll::MissingMonthItems> missing;
        if (!c.missing.isEmpty())
            missing.append({QStringLiteral("月薪") + QString::number(n), c.missing});
        EXPECT_EQ(effect.Missing, missing);
        // Agreeing to the preview lets the run go ahead.
        r.Agreed = effect;
        create(r);

        QStringList names;
        for (const payroll::SalaryMonthItem &item : payroll::loadSalaryMonthItems(db(), month))
            names << item.ItemsName;
        ASSERT_EQ(names, (QStringList{"基本工资", "奖金", "实发工资"})); // the month's list as it was
        const std::vector<payroll::SalaryListRow> rows =
            payroll::loadSalaryRows(db(), month, 3, {}, QStringLiteral("01"), false, QString());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].EmplyId, 2);
        // The made-up row follows the month's items: the added item is left out, the swap changes
        // nothing, and the revalued item gives 6000 + 800 = 6800.
        EXPECT_EQ(rows[0].Values, c.madeUp);
        EXPECT_EQ(rows[1].Values, (std::vector<double>{6000, 500, 6500})); // 张三 not picked
        EXPECT_EQ(totalOf(2, target), c.madeUp.back());
        // The department's net pay is the made-up row plus 张三's 6500.
        EXPECT_DOUBLE_EQ(payroll::sumDeptNetPay(db(), QStringLiteral("01"), target), c.madeUp.back() + 6500);
        // fItem4 stays NULL, so no fourth column was written for the added item.
        EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=2 AND sDate='%1' AND fItem4 IS NULL").arg(target)), 1);
        EXPECT_EQ(batchOf(2, target), month.BatchNo);
        // A recompute finds the row as it would have written it.
        const QStringList before = allRows();
        payroll::RecountSalaryMonth(db(), month, QStringLiteral("01"));
        EXPECT_EQ(allRows(), before);
    }
}

TEST_F(NewMonthServiceTest, ThePreviewNamesTheRowsOfTheMonthTheRunWouldReplace)
{
    create(fromSuits()); // 李四 A001, 张三 A002, 钱七 A004 (left)
    struct Case {
        QString name;
        std::function<void(NewMonthRequest &)> shape;
        QList<int> ids;
        QStringList names;
    };
    // ReplacedIds come in number order: A001 is employee 2, A002 is 1, and A004 is 5.
    const QList<Case> cases{
        {QStringLiteral("the whole month again"), [](NewMonthRequest &) {}, {2, 1, 5},
         {QStringLiteral("李四"), QStringLiteral("张三"), QStringLiteral("钱七")}},
        {QStringLiteral("without those who left"), [](NewMonthRequest &r) { r.SkipLeft = true; }, {2, 1},
         {QStringLiteral("李四"), QStringLiteral("张三")}},
        {QStringLiteral("made up for one"),
         [](NewMonthRequest &r) {
             r.MakeUp = true;
             r.Picked = QList<int>{1};
         },
         {1}, {QStringLiteral("张三")}},
        {QStringLiteral("copied"),
         [](NewMonthRequest &r) {
             r.Copy = true;
             r.SourceMonth = QStringLiteral("2024-03");
         },
         {2, 1, 5}, {QStringLiteral("李四"), QStringLiteral("张三"), QStringLiteral("钱七")}},
        {QStringLiteral("another month"), [](NewMonthRequest &r) { r.TargetMonth = QStringLiteral("2024-05"); }, {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        NewMonthRequest r = fromSuits();
        c.shape(r);
        const payroll::NewMonthEffect effect = payroll::previewSalaryMonth(db(), r);
        EXPECT_EQ(effect.ReplacedIds, c.ids);
        EXPECT_EQ(effect.ReplacedNames, c.names);
        EXPECT_TRUE(effect.Missing.isEmpty());
    }
}

TEST_F(NewMonthServiceTest, ARunWhoseEffectChangedSinceItWasAgreedWritesNothing)
{
    NewMonthRequest r = fromSuits();
    r.MakeUp = true;
    r.Picked = QList<int>{1, 2};
    // The preview is taken while the month holds no rows for employees 1 and 2.
    r.Agreed = payroll::previewSalaryMonth(db(), r);
    ASSERT_TRUE(r.Agreed->ReplacedIds.isEmpty());
    // Meanwhile 李四 gets a row of the month.
    addRow(2, {77, 1, kTarget}, {1, 2, 3});
    const QStringList before = allRows();
    const int counter = counter3();
    // The agreed preview no longer matches, so the run throws before writing rows or drawing a
    // batch.
    EXPECT_THROW(create(r), platform::RecordChangedError);
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(counter3(), counter);
    // A fresh preview takes in the new row, and the run then replaces it with the set's values.
    r.Agreed = payroll::previewSalaryMonth(db(), r);
    create(r);
    EXPECT_EQ(item(2, kTarget, 3), 3100);
}

TEST_F(NewMonthServiceTest, ListsTheDepartmentsSetsAndEarlierMonths)
{
    addSuit(2, QStringLiteral("奖金"));
    assign(3, 2);
    EXPECT_EQ(payroll::listDeptSuits(db(), QStringLiteral("01")), (QList<QPair<int, QString>>{{1, "工资"}}));
    // An empty department code lists both sets.
    EXPECT_EQ(payroll::listDeptSuits(db(), QString()).size(), 2);
    EXPECT_TRUE(payroll::listDeptSuits(db(), QStringLiteral("09")).isEmpty());
    addRow(1, {5, 1, QStringLiteral("2024-01")}, {1});
    addRow(1, {5, 1, QStringLiteral("2023-12")}, {1});
    // For 0101 and the year 2024, the earlier months come back in ascending order, and 2023-12 is
    // left out.
    EXPECT_EQ(payroll::listEarlierMonths(db(), QStringLiteral("0101"), QStringLiteral("2024")),
              (QStringList{"2024-01", "2024-03"}));
    EXPECT_TRUE(payroll::listEarlierMonths(db(), QStringLiteral("02"), QStringLiteral("2023")).isEmpty());
}

} // namespace
