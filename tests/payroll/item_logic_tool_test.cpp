/*
 * Tests the tool that copies one payroll item of a month into another item of the same month,
 * optionally raising each value to a base first, and the main window command that opens it. The
 * fixture adds the target item 补助基数, a third employee, and rows of neighbouring months, batches
 * and sets. open() builds the tool from the month's labels, fetch() loads a source item, and
 * column(), row() and targets() read back the list and every stored fItem4. A run goes fetch, then
 * an optional process step, then import; the tests check each step, the remembered choices and the
 * failures.
 */
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/payroll_windows.h"
#include "payroll/salary_list_globals.h"
#include "payroll/tools/fm_logic_salary.h"
#include "payroll/tools/item_logic_store.h"
#include "support/refused_writes.h"

#include "salary_manage_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The standard month with the target item "补助基数" (position 4) and rows
// of other months, batches and sets that the tool must never touch.
class ItemLogicToolTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        // 补助基数 becomes item 4 of the set, the column that import writes and targets() reads.
        addTitles(month, {{QStringLiteral("补助基数"), QString()}}, 13);
        // A003 in department 0101 falls inside the "01" subtree that the tool lists.
        addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("0101"), QStringLiteral("女"));
        addRow(4, month, {2300.5, 0, 2300.5});
        // Each of these months differs from the standard one (5, 1, 2024-03) in exactly one field,
        // so targets() shows whether an import stayed within the standard month.
        for (const payroll::SalaryMonth &other : {payroll::SalaryMonth{5, 1, QStringLiteral("2023-03")},
                                                  payroll::SalaryMonth{6, 1, QStringLiteral("2024-03")},
                                                  payroll::SalaryMonth{5, 2, QStringLiteral("2024-03")}})
            for (int employee : {1, 2})
                addRow(employee, other, {1, 2, 3, 7});
        // Only the standard-month rows get new base pay, so employees 1 and 2 fetch 1200 and 1500
        // while the neighbouring rows keep their own values.
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1200 WHERE iEmplyID=1 AND iBatchNo=5 AND "
                                    "iSuitNo=1 AND sDate='2024-03'"));
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1500 WHERE iEmplyID=2 AND iBatchNo=5 AND "
                                    "iSuitNo=1 AND sDate='2024-03'"));
    }
    // Only the tool is released here; the main window belongs to ItemLogicCommandTest.
    void TearDown() override { tool.reset(); }

    void open(const QString &dept = QStringLiteral("01"))
    {
        tool = std::make_unique<TFmlogicSalary>();
        tool->ApplyArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_DeptNo", dept}});
        tool->FormShow();
    }
    void fetch(const QString &item)
    {
        // The item is named by its text; the fetch of " 基本工资 " shows that surrounding blanks are
        // ignored.
        tool->CbB_ItemFirst->setEditText(item);
        tool->BtnGetDataClick();
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < tool->LV_Main->topLevelItemCount(); ++r)
            out << tool->LV_Main->topLevelItem(r)->text(c);
        return out;
    }
    QTreeWidgetItem *row(const QString &number) const
    {
        // value(0) gives null when no row has that number.
        return tool->LV_Main->findItems(number, Qt::MatchExactly).value(0);
    }
    // Every fItem4 of the database, by employee, month, batch and set.
    QStringList targets()
    {
        // Missing items read as -1, and ordering by employee, date, batch and set lines two
        // snapshots up row by row.
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, sDate, iBatchNo, iSuitNo, "
                                                              "COALESCE(fItem4, -1) FROM stsySalaryDetail ORDER BY "
                                                              "iEmplyID, sDate, iBatchNo, iSuitNo"));
    }
    // Reads the choice the tool has stored under that name through the data module.
    QString reg(const QString &name) { return dm().GetRegValue(name); }

    std::unique_ptr<TFmlogicSalary> tool;
};

TEST_F(ItemLogicToolTest, FetchListsTheSubtreeTickedInNumberOrder)
{
    open();
    EXPECT_EQ(tool->windowTitle(), "工资项目逻辑处理工具");
    fetch(QStringLiteral(" 基本工资 "));
    // Rows are ordered by number: A001 is 李四 (id 2, 1500), A002 is 张三 (id 1, 1200), A003 is 赵六
    // (2300.5).
    EXPECT_EQ(column(0), QStringList({"A001", "A002", "A003"}));
    EXPECT_EQ(column(1), QStringList({"李四", "张三", "赵六"}));
    // Values use SalaryNumberMask, "0.00" here, and the result column starts at 0 in the same
    // mask.
    EXPECT_EQ(column(2), QStringList({"1500.00", "1200.00", "2300.50"}));
    EXPECT_EQ(column(3), QStringList({"0.00", "0.00", "0.00"}));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(tool->LV_Main->topLevelItem(r)->checkState(0), Qt::Checked);
    EXPECT_EQ(row("A002")->data(0, Qt::UserRole).toInt(), 1);
    // The header names the source item, Lbl_Posit shows its position 1 in the set, and the name is
    // remembered under salarylogicbs.
    EXPECT_EQ(tool->LV_Main->headerItem()->text(2), "待处理:基本工资");
    EXPECT_EQ(tool->Lbl_Posit->text(), "1");
    EXPECT_EQ(reg("salarylogicbs"), "基本工资");
    EXPECT_TRUE(dialogs.seen().empty());

    // Another mask shows the values and the placeholder in it.
    SalaryNumberMask = QStringLiteral("0.0");
    // With mask "0.0", 100 shows as "100.0" and the placeholder as "0.0".
    fetch(QStringLiteral("奖金"));
    EXPECT_EQ(column(2), QStringList({"100.0", "200.0", "0.0"}));
    EXPECT_EQ(column(3), QStringList({"0.0", "0.0", "0.0"}));
    // The mask is a global, so it is restored for the tests that follow.
    SalaryNumberMask = QStringLiteral("0.00");
}

TEST_F(ItemLogicToolTest, AMissingSourceItemIsToldAndNothingIsRemembered)
{
    open();
    dialogs.answer(platform::Ok);
    fetch(QStringLiteral("津贴"));
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text,
              "不能获取工资：此工资套帐没有指定【津贴】\r请您请先到[套帐维护]指定【津贴】工资项或重新选择！");
    // A rejected fetch leaves the list empty and the stored choice unchanged.
    EXPECT_EQ(tool->LV_Main->topLevelItemCount(), 0);
    EXPECT_EQ(reg("salarylogicbs"), "");
}

TEST_F(ItemLogicToolTest, TheFloorRaisesTickedValuesBelowTheBase)
{
    open();
    fetch(QStringLiteral("基本工资"));
    // With nothing stored under salarybsvalue, the base starts at 1500.
    EXPECT_EQ(tool->SpinEdit_Base->value(), 1500);
    tool->BtnProcessClick();
    // Ticked values below the base are raised to it: 1200 becomes 1500, 1500 stays, and 2300.50 is
    // above the base.
    EXPECT_EQ(column(3), QStringList({"1500.00", "1500.00", "2300.50"}));

    struct Case {
        int base;
        QStringList results;
    };
    // Against 1500, 1200 and 2300.50: a base of 1200 raises nothing, 2300 raises the first two,
    // 2301 raises all three, and -5 raises none.
    for (const Case &c : {Case{1200, {"1500.00", "1200.00", "2300.50"}}, Case{2300, {"2300.00", "2300.00", "2300.50"}},
                          Case{2301, {"2301.00", "2301.00", "2301.00"}}, Case{-5, {"1500.00", "1200.00", "2300.50"}}}) {
        SCOPED_TRACE(c.base);
        tool->SpinEdit_Base->setValue(c.base);
        tool->BtnProcessClick();
        EXPECT_EQ(column(3), c.results);
    }

    // Unticked rows keep their result text.
    fetch(QStringLiteral("基本工资"));
    // A new fetch resets the result column to the 0.00 placeholder; A002 (1200) is then unticked,
    // so processing leaves it at 0.00 instead of 1500.
    row("A002")->setCheckState(0, Qt::Unchecked);
    tool->SpinEdit_Base->setValue(1500);
    tool->BtnProcessClick();
    EXPECT_EQ(column(3), QStringList({"1500.00", "0.00", "2300.50"}));
}

TEST_F(ItemLogicToolTest, ImportWritesOnlyTheTickedRowsOfTheMonth)
{
    open();
    fetch(QStringLiteral("基本工资"));
    tool->BtnProcessClick();
    // With A003 left out, only employees 1 and 2 are written.
    row("A003")->setCheckState(0, Qt::Unchecked);
    const QStringList before = targets();
    tool->CbB_Item->setEditText(QStringLiteral("补助基数"));
    tool->BtnImportClick();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 1500);
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 4), 1500);
    // section(u'|', 0, 3) keeps employee, date, batch and set, followed by the written 1500; every
    // other row must match the snapshot.
    QStringList expected = before;
    for (QString &line : expected)
        if (line.startsWith("1|2024-03|5|1|") || line.startsWith("2|2024-03|5|1|"))
            line = line.section(u'|', 0, 3) + QStringLiteral("|1500");
    EXPECT_EQ(targets(), expected);
    // The source item is untouched and the window stays open without OK.
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 1), 1200);
    // An import by itself does not accept the dialog.
    EXPECT_EQ(tool->result(), 0);
}

TEST_F(ItemLogicToolTest, ImportWithoutProcessingWritesThePlaceholder)
{
    open();
    fetch(QStringLiteral("基本工资"));
    tool->CbB_Item->setEditText(QStringLiteral("补助基数"));
    // Unprocessed rows still carry the 0 placeholder, so each ticked employee's item 4 becomes 0.
    tool->BtnImportClick();
    for (int employee : {1, 2, 4})
        EXPECT_DOUBLE_EQ(item(employee, "2024-03", 4), 0);
}

TEST_F(ItemLogicToolTest, AMissingTargetIsToldAndTheListStays)
{
    open();
    fetch(QStringLiteral("基本工资"));
    const QStringList before = targets();
    // 补助 is not an item of the set, although 补助基数 is.
    tool->CbB_Item->setEditText(QStringLiteral("补助"));
    dialogs.answer(platform::Ok);
    tool->BtnImportClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text,
              "不能导入：此工资套帐没有指定【补助】\r请您请先到[套帐维护]指定【补助】工资项目或重新选择！");
    EXPECT_EQ(targets(), before);
    // The fetched rows stay for another try.
    EXPECT_EQ(tool->LV_Main->topLevelItemCount(), 3);
}

TEST_F(ItemLogicToolTest, AResultThatIsNoNumberFailsOnlyItsRow)
{
    open();
    fetch(QStringLiteral("基本工资"));
    tool->BtnProcessClick();
    // A text with a group separator is not read as a number.
    row("A002")->setText(3, QStringLiteral("1,500.00"));
    tool->CbB_Item->setEditText(QStringLiteral("补助基数"));
    dialogs.answer(platform::Ok);
    tool->BtnImportClick();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    // Employees 2 and 4 are still written, with 1500 and 2300.5.
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 4), 1500);
    EXPECT_DOUBLE_EQ(item(4, "2024-03", 4), 2300.5);
    // Employee 1's target stays unwritten: exactly one of that employee's batch-5 2024-03 rows
    // lacks fItem4.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stsySalaryDetail WHERE iEmplyID=1 AND sDate='2024-03' AND "
                          "iBatchNo=5 AND fItem4 IS NULL")
                  .toInt(),
              1);
}

TEST_F(ItemLogicToolTest, AnEngineFailureLeavesTheMonthUnchangedAndNoTextReachesTheStatement)
{
    open();
    fetch(QStringLiteral("基本工资"));
    tool->BtnProcessClick();
    // A result text that would close the statement and run another.
    row("A001")->setText(3, QStringLiteral("0 WHERE 1=1; DELETE FROM stsySalaryDetail; --"));
    // Holding this text in the result column shows whether an import passes a row's text into the
    // statement as SQL.
    const QStringList before = targets();
    // Updates of employee 4 are refused, and A003 is ticked, so the import fails after other rows
    // may already have been written.
    testing_support::refuseWrites(db(), "keep", "UPDATE", "stsySalaryDetail", "NEW.iEmplyID = 4");
    tool->CbB_Item->setEditText(QStringLiteral("补助基数"));
    // Recount is ticked as well, so the result of 0 below shows that a failed import does not
    // accept the dialog.
    tool->ChB_AutoCount->setChecked(true);
    dialogs.answer(platform::Ok);
    tool->BtnImportClick();
    testing_support::allowWrites(db(), "keep", "stsySalaryDetail");
    // The snapshot is unchanged: earlier writes are rolled back, and A001's text ran as no
    // statement.
    EXPECT_EQ(targets(), before);
    // Told once; the refused text goes with the rolled-back run.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(tool->result(), 0);
}

TEST_F(ItemLogicToolTest, OkOnlyAfterAnImportWithRecountTicked)
{
    open();
    fetch(QStringLiteral("基本工资"));
    tool->CbB_Item->setEditText(QStringLiteral("补助基数"));
    tool->ChB_AutoCount->setChecked(true);
    tool->BtnImportClick();
    // With recount ticked, a successful import closes the dialog as accepted.
    EXPECT_EQ(tool->result(), int(QDialog::Accepted));
}

TEST_F(ItemLogicToolTest, TheChoicesAreRemembered)
{
    open();
    // With nothing stored yet, both item boxes are empty and the base is 1500.
    EXPECT_EQ(tool->CbB_Item->currentText(), "");
    EXPECT_EQ(tool->CbB_ItemFirst->currentText(), "");
    EXPECT_EQ(tool->SpinEdit_Base->value(), 1500);
    EXPECT_EQ(reg("salarylogicin"), "");
    EXPECT_EQ(reg("salarybsvalue"), "");

    tool->CbB_Item->setEditText(QStringLiteral("补助基数"));
    // Editing the target stores it at once and renames the result column's header.
    EXPECT_EQ(reg("salarylogicin"), "补助基数");
    EXPECT_EQ(tool->LV_Main->headerItem()->text(3), "要导入:补助基数");
    tool->SpinEdit_Base->setValue(1800);
    // Each change of the base is stored as text.
    EXPECT_EQ(reg("salarybsvalue"), "1800");
    fetch(QStringLiteral("奖金"));

    open();
    // A new tool restores the target, the last fetched source and the base.
    EXPECT_EQ(tool->CbB_Item->currentText(), "补助基数");
    EXPECT_EQ(tool->CbB_ItemFirst->currentText(), "奖金");
    EXPECT_EQ(tool->SpinEdit_Base->value(), 1800);

    // A stored base that is not a whole number, or is empty, falls back to 1500.
    for (const char *stored : {"12.5", "abc", ""}) {
        SCOPED_TRACE(stored);
        dm().SetRegValue("salarybsvalue", stored);
        open();
        EXPECT_EQ(tool->SpinEdit_Base->value(), 1500);
    }
}

TEST_F(ItemLogicToolTest, TicksAndSorting)
{
    open();
    fetch(QStringLiteral("基本工资"));
    row("A001")->setCheckState(0, Qt::Unchecked);
    // Invert flips each tick: A001 becomes ticked and the others become unticked.
    tool->InvertClick();
    EXPECT_EQ(row("A001")->checkState(0), Qt::Checked);
    EXPECT_EQ(row("A002")->checkState(0), Qt::Unchecked);
    tool->SelectAllClick();
    EXPECT_EQ(row("A002")->checkState(0), Qt::Checked);
    // The first click sorts descending.
    tool->LV_MainColumnClick(0);
    // The first click on a column sorts it descending.
    EXPECT_EQ(column(0), QStringList({"A003", "A002", "A001"}));
    tool->LV_MainColumnClick(0);
    // A second click on the same column sorts it ascending again.
    EXPECT_EQ(column(0), QStringList({"A001", "A002", "A003"}));
}

TEST(ItemLogicRule, FloorAtTheBase)
{
    // applyBaseRule(value, base) raises a value below the base to the base and keeps any other
    // value.
    EXPECT_DOUBLE_EQ(payroll::applyBaseRule(1200, 1500), 1500);
    EXPECT_DOUBLE_EQ(payroll::applyBaseRule(1500, 1500), 1500);
    EXPECT_DOUBLE_EQ(payroll::applyBaseRule(2300.5, 1500), 2300.5);
    EXPECT_DOUBLE_EQ(payroll::applyBaseRule(-3, 0), 0);
    // 1499.996 shows as 1500.00 at two places, so it counts as reaching the base and keeps its
    // stored value, while 1499.99 is raised.
    EXPECT_EQ(payroll::applyBaseRule(1499.996, 1500), 1499.996) << "shown as the base: kept as stored";
    EXPECT_DOUBLE_EQ(payroll::applyBaseRule(1499.99, 1500), 1500);
}

} // namespace

namespace {

class ItemLogicCommandTest : public ItemLogicToolTest {
protected:
    void TearDown() override
    {
        // The main window is released before the base releases the tool.
        window.reset();
        ItemLogicToolTest::TearDown();
    }
    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(ItemLogicCommandTest, TheCommandHandsTheMonthOverAndRecomputesAfterOk)
{
    RegisterPayrollWindows();
    CurrentGroup = QStringLiteral("财务");
    // The group gets a tUserPower row for resource '0201' with iEdit set.
    db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                "(:g, '0201', 0, 1, 0)"),
                 {{"g", CurrentGroup}});
    // 实发工资 counts the floor from now on.
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ +:g11@ +:g13@' WHERE sItemsName='实发工资'"));
    window = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = window.get();
    window->FormShow();
    window->SpinEditYear->setValue(2024);
    window->TViewMainClick(window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive)
                               .first());
    window->SBtnViewSalary->click();
    // The loop runs twice on the same month, without recount and then with it; the second run
    // finds item 4 already at 1500 from the first.
    for (const bool recount : {false, true}) {
        SCOPED_TRACE(recount);
        QString title;
        ModuleArgs labels;
        int closedWith = -1;
        // The modal answer follows the recount flag, and the handler records the result the dialog
        // holds right after import.
        dialogs.answerModal(recount ? QDialog::Accepted : QDialog::Rejected, [&](QDialog &d) {
            auto *w = qobject_cast<TFmlogicSalary *>(&d);
            ASSERT_NE(w, nullptr);
            title = w->windowTitle();
            for (QLabel *l : {w->Lbl_SuitNo, w->Lbl_BatchNo, w->Lbl_Date, w->Lbl_DeptNo})
                labels.insert(l->objectName(), l->text());
            w->show();
            w->CbB_ItemFirst->setEditText(QStringLiteral("基本工资"));
            w->Btn_GetData->click();
            w->Btn_Process->click();
            w->CbB_Item->setEditText(QStringLiteral("补助基数"));
            w->ChB_AutoCount->setChecked(recount);
            w->Btn_Import->click();
            closedWith = w->result();
        });
        window->MMN_IS_SalaryLogicClick();
        // Only the run with recount ticked leaves the dialog accepted.
        EXPECT_EQ(closedWith, recount ? int(QDialog::Accepted) : 0);
        EXPECT_EQ(title, "工资项目逻辑处理工具");
        EXPECT_EQ(labels, ModuleArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"},
                                      {"Lbl_DeptNo", "01"}}));
        EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 1500);
        // 1200 + 200 + 1500 once recomputed.
        EXPECT_DOUBLE_EQ(item(1, "2024-03", 3), recount ? 2900 : 3200);
    }
    // Once the dialog has closed, the global FmlogicSalary pointer is null.
    EXPECT_TRUE(FmlogicSalary.isNull());
}

} // namespace
