/*
 * Tests the dialog that imports insured employees' personal insurance dues into an item of a
 * payroll month, and the main window command that opens it. The fixture fixes the clock, adds the
 * target item and seeds dues across several months. open() builds the dialog from the month's
 * labels and a department code, period() sets both ends of the range and refreshes, and rows() and
 * targets() read back the list and the stored item. The tests cover the default period, how range
 * and department filter the rows, which dues an import writes and in what order, and how each kind
 * of failure is reported.
 */
#include "payroll/insurance/fm_ins_data_input_salary.h"
#include "payroll/insurance/insurance_dues_store.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/payroll_windows.h"
#include "platform/clock.h"
#include "support/refused_writes.h"

#include "salary_manage_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The standard month with the item "个人应交社保" (position 4), insured
// employees 1 (dept 0101), 2 (01) and 3 (02) and their dues.
class InsuranceDuesTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        // The dialog takes its default period from this clock, which is why the first test expects
        // 2006 and 3月 at both ends; TearDown hands the clock back to system time.
        platform::Clock::setFixed(QDateTime(QDate(2006, 3, 15), QTime(9, 0)));
        addTitles(month, {{QStringLiteral("个人应交社保"), QString()}}, 13);
        insured(1, QStringLiteral("S02"), QStringLiteral("张三"), QStringLiteral("0101"));
        insured(2, QStringLiteral("S01"), QStringLiteral("李四"), QStringLiteral("01"));
        insured(3, QStringLiteral("S03"), QStringLiteral("王五"), QStringLiteral("02"));
        // Entered out of order on purpose.
        due(1, 2006, 4, 104);
        // Several dues of employee 1 lie in other years, so a period can be shown to include or
        // exclude them by year and month separately.
        due(1, 2006, 3, 103);
        // A fractional sum appears in the list as "203.5", and an import writes it unchanged.
        due(2, 2006, 3, 203.5);
        due(2, 2006, 2, 202);
        due(3, 2006, 3, 303);
        due(1, 2005, 12, 112);
        due(1, 2007, 1, 701);
        due(2, 0, 0, 999); // the template row
    }
    void TearDown() override
    {
        // The dialog is released before the clock returns to system time.
        tool.reset();
        platform::Clock::useSystemTime();
    }
    void insured(int id, const QString &number, const QString &name, const QString &dept)
    {
        // hrInsManInfo supplies each row's number and name, plus the department code that the
        // dialog's department filter matches.
        db().execute(QStringLiteral("INSERT INTO hrInsManInfo (iEmplyID, sEmNo, sName, sDeptNo) VALUES (:i, :n, :m, :d)"),
                     {{"i", id}, {"n", number}, {"m", name}, {"d", dept}});
    }
    void due(int id, int year, int monthNo, const QVariant &sum)
    {
        // One due per employee, year and month; fInsValSumP is the sum shown in the list's last
        // column and the value an import writes.
        db().execute(QStringLiteral("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth, fInsValSumP) VALUES "
                                    "(:i, :y, :m, :s)"),
                     {{"i", id}, {"y", year}, {"m", monthNo}, {"s", sum}});
    }
    void open(const QString &deptCode = QStringLiteral("01"))
    {
        // Lbl_DeptNo stays "01" here while DeptCode varies, and open("0") also lists S03 of
        // department 02, so the listed rows follow DeptCode.
        tool = std::make_unique<TFmInsDataInputSalary>();
        tool->ApplyArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_DeptNo", "01"},
                         {"DeptCode", deptCode}});
        tool->FormShow();
    }
    void period(int beginYear, int beginMonth, int endYear, int endMonth)
    {
        tool->SE_YearViewbeg->setValue(beginYear);
        // The month boxes run from 1月 to 12月, so month 3 is index 2.
        tool->CbB_MonthViewbeg->setCurrentIndex(beginMonth - 1);
        tool->SE_YearViewEnd->setValue(endYear);
        tool->CbB_MonthViewEnd->setCurrentIndex(endMonth - 1);
        // Changing the widgets does not reload the list; RefreshClick reads the dues for the new
        // range.
        tool->RefreshClick();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < tool->LV_Main->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = tool->LV_Main->topLevelItem(r);
            // Each row reads as number|employee id|name|sum, with the id taken from the first
            // column's user-role data; a missing sum leaves the last field empty.
            out << row->text(0) + u'|' + row->data(0, Qt::UserRole).toString() + u'|' + row->text(1) + u'|'
                       + row->text(2);
        }
        return out;
    }
    QStringList targets()
    {
        // COALESCE turns a missing fItem4 into -1, so an unwritten item stays distinct from a
        // written one when two snapshots are compared.
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, COALESCE(fItem4, -1) FROM "
                                                              "stsySalaryDetail ORDER BY iEmplyID, sDate, iBatchNo"));
    }

    std::unique_ptr<TFmInsDataInputSalary> tool;
};

TEST_F(InsuranceDuesTest, ThePeriodStartsTodayAndListsTheSubtree)
{
    open();
    EXPECT_EQ(tool->windowTitle(), "导入社保");
    EXPECT_EQ(tool->SE_YearViewbeg->value(), 2006);
    EXPECT_EQ(tool->CbB_MonthViewbeg->currentText(), "3月");
    EXPECT_EQ(tool->SE_YearViewEnd->value(), 2006);
    EXPECT_EQ(tool->CbB_MonthViewEnd->currentText(), "3月");
    // Rows are sorted by number, not by employee id: S01 (id 2) comes before S02 (id 1). S03 of
    // department 02 lies outside "01" and its subtree, and only the 2006-3 dues fall in the
    // period.
    EXPECT_EQ(rows(), QStringList({"S01|2|李四|203.5", "S02|1|张三|103"}));
    EXPECT_EQ(tool->SB_MainPanel1->text(), "2 条记录");
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(tool->LV_Main->topLevelItem(r)->checkState(0), Qt::Checked);
    // Only the second row's background colour is checked.
    EXPECT_EQ(tool->LV_Main->topLevelItem(1)->background(0).color(), QColor(255, 239, 230));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(InsuranceDuesTest, YearAndMonthAreComparedEachOnItsOwn)
{
    open(QStringLiteral("0"));
    struct Case {
        int by, bm, ey, em;
        QStringList rows;
    };
    // Worked cases: 2006-2 to 2006-4 takes months 2 to 4 of 2006. 2005-11 to 2006-2 yields
    // nothing, since no month is both at least 11 and at most 2. 2005-1 to 2007-12 takes every
    // dated due. 0-1 to 2006-3 keeps months 1 to 3 of every year up to 2006, which drops 2005-12,
    // 2006-4, 2007-1 and the month-0 row.
    const QList<Case> cases{
        {2006, 2, 2006, 4, {"S01|2|李四|202", "S01|2|李四|203.5", "S02|1|张三|103", "S02|1|张三|104", "S03|3|王五|303"}},
        {2005, 11, 2006, 2, {}},
        {2005, 1, 2007, 12, {"S01|2|李四|202", "S01|2|李四|203.5", "S02|1|张三|112", "S02|1|张三|103",
                             "S02|1|张三|104", "S02|1|张三|701", "S03|3|王五|303"}},
        {0, 0 + 1, 2006, 3, {"S01|2|李四|202", "S01|2|李四|203.5", "S02|1|张三|103", "S03|3|王五|303"}},
    };
    for (const Case &c : cases) {
        // The start as one number, such as 200602, identifies the failing case.
        SCOPED_TRACE(c.by * 100 + c.bm);
        period(c.by, c.bm, c.ey, c.em);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(tool->SB_MainPanel1->text(), QString::number(c.rows.size()) + QStringLiteral(" 条记录"));
    }
    // The template rows (month 0) come only with a period starting at year 0 and month 0.
    const QList<payroll::InsuranceDue> all = payroll::loadInsuranceDues(db(), QStringLiteral("01"), 0, 0, 2006, 3);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first().Year, 0);
    EXPECT_DOUBLE_EQ(*all.first().SumP, 999);
}

TEST_F(InsuranceDuesTest, TheTreeChoosesTheDepartmentForTheNextRefresh)
{
    open();
    const auto found = tool->TV_left->findItems(QStringLiteral("工厂"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    // A click only records the department; the list keeps the two rows of "01" until the next
    // refresh.
    tool->TV_leftClick(found.first());
    EXPECT_EQ(tool->DeptCode, "02");
    EXPECT_EQ(rows().size(), 2);
    tool->RefreshClick();
    EXPECT_EQ(rows(), QStringList({"S03|3|王五|303"}));

    // A failing query keeps the list without a message.
    db().execute(QStringLiteral("DROP TABLE hrSocInsItem"));
    // With hrSocInsItem dropped, the refresh that follows this click runs a query that fails.
    tool->TV_leftClick(tool->TV_left->topLevelItem(0));
    tool->RefreshClick();
    EXPECT_EQ(rows(), QStringList({"S03|3|王五|303"}));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(InsuranceDuesTest, ImportWritesTheTickedDuesTheLatestMonthLast)
{
    open();
    period(2006, 2, 2006, 4);
    // S01 202, S01 203.5, S02 103, S02 104
    tool->LV_Main->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    // Row 3 is S02's 2006-4 due of 104, so employee 1 receives only its 2006-3 due.
    tool->ImportClick();
    EXPECT_TRUE(dialogs.seen().empty());
    // Employee 2 has 202 (2006-2) and 203.5 (2006-3) ticked; the later month is written last and
    // is the value that remains.
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 4), 203.5);
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 103);
    tool->SelectAllClick();
    tool->ImportClick();
    // With every row ticked, employee 1's 2006-4 due of 104 is written after the 103 and replaces
    // it.
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 104);
    // A completed import leaves the dialog's result at 0, so it is not accepted.
    EXPECT_EQ(tool->result(), 0);
}

TEST_F(InsuranceDuesTest, AMissingItemIsToldAndNothingWritten)
{
    // Without the title 个人应交社保, the set has no item to write into.
    db().execute(QStringLiteral("DELETE FROM stsyTitle WHERE sItemsName='个人应交社保'"));
    open();
    const QStringList before = targets();
    dialogs.answer(platform::Ok);
    tool->ImportClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text,
              "不能导入：此工资套帐没有指定【个人应交社保】\r请您请先到[套帐维护]设定【个人应交社保】工资项！");
    EXPECT_EQ(targets(), before);
}

TEST_F(InsuranceDuesTest, AnEmptyDueFailsOnlyItsRow)
{
    // Employee 2's only due in the default 2006-3 period now has no value.
    db().execute(QStringLiteral("UPDATE hrSocInsItem SET fInsValSumP=NULL WHERE iEmplyID=2 AND iYear=2006 AND iMonth=3"));
    open();
    EXPECT_EQ(rows(), QStringList({"S01|2|李四|", "S02|1|张三|103"}));
    dialogs.answer(platform::Ok);
    tool->ImportClick();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    // The other ticked row is still written.
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 103);
    // Employee 2's row keeps no fItem4, so the empty due fails only that row.
    EXPECT_EQ(rowCount("iEmplyID=2 AND fItem4 IS NULL"), 1);
}

TEST_F(InsuranceDuesTest, AnEngineFailureLeavesTheMonthUnchanged)
{
    open();
    const QStringList before = targets();
    // A trigger refuses any update to employee 1's salary row, so the database fails part-way
    // through the import.
    testing_support::refuseWrites(db(), "keep", "UPDATE", "stsySalaryDetail", "NEW.iEmplyID = 1");
    dialogs.answer(platform::Ok);
    tool->ImportClick();
    // The trigger is removed before the read-back, so the check sees the table exactly as the
    // import left it.
    testing_support::allowWrites(db(), "keep", "stsySalaryDetail");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    // Unlike an empty due, a refused write undoes the whole import, including employee 2's row.
    EXPECT_EQ(targets(), before);
}

class InsuranceCommandTest : public InsuranceDuesTest {
protected:
    void TearDown() override
    {
        // The main window is released before the base resets the dialog and the clock.
        window.reset();
        InsuranceDuesTest::TearDown();
    }
    std::unique_ptr<TFrmSalaryManage> window;
};

// The tree's mark moved without a read: the window lists the department of
// the month handed over, not the mark.
TEST_F(InsuranceCommandTest, TheCommandHandsOverTheListedDepartmentAndNeverRecomputes)
{
    RegisterPayrollWindows();
    CurrentGroup = QStringLiteral("财务");
    // The group gets a tUserPower row for resource '0201' with iEdit set and iNew and iDelete at
    // 0.
    db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                "(:g, '0201', 0, 1, 0)"),
                 {{"g", CurrentGroup}});
    setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
    window = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = window.get();
    window->FormShow();
    window->SpinEditYear->setValue(2024);
    // Clicking 总部 and viewing salaries lists the 2024-03 month of department "01".
    window->TViewMainClick(window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive)
                               .first());
    window->SBtnViewSalary->click();
    // Only the current item moves; there is no click, so nothing is read for 财务科.
    window->TViewMain->setCurrentItem(
        window->TViewMain->findItems(QStringLiteral("财务科"), Qt::MatchExactly | Qt::MatchRecursive).first());
    QString deptCode;
    QWidget *parent = nullptr;
    // The handler runs when the command opens its modal dialog: it inspects the dialog, imports
    // from it, and the dialog then closes as rejected.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto *w = qobject_cast<TFmInsDataInputSalary *>(&d);
        ASSERT_NE(w, nullptr);
        parent = w->parentWidget();
        deptCode = w->DeptCode;
        EXPECT_EQ(w->Lbl_Date->text(), "2024-03");
        // show() loads the list, which then holds two rows: the 2006-3 dues of S01 and S02.
        w->show();
        EXPECT_EQ(w->LV_Main->topLevelItemCount(), 2);
        w->TBtn_Import->click();
    });
    window->MMN_IS_InsuranceClick();
    EXPECT_EQ(deptCode, "01");
    // The command makes the main window the dialog's parent.
    EXPECT_EQ(parent, window.get());
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 103);
    // Not recomputed: 实发工资 keeps its stored value.
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 3), 3200);
    // Once the modal dialog ends, the global FmInsDataInputSalary pointer is null again.
    EXPECT_TRUE(FmInsDataInputSalary.isNull());
}

} // namespace
