/*
 * Tests the batch-edit tool opened from the payroll window, which applies one function with one
 * value to an item of the ticked rows of the listed month, batch and set. The fixture adds rows of
 * another month, batch and set that must stay untouched, and grants the current group edit rights.
 * show() stores the window in the global FrmSalaryManage, through which the tool reaches the list.
 * open() goes through the window's menu handler, so the global FmEditSalaryGroup holds the tool.
 * Checks cover the arithmetic, refused input, the total row, the info label, the key filter,
 * rights, check boxes, recounting and rollback.
 */
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/tools/fm_edit_salary_group.h"
#include "payroll/tools/group_item_edit.h"
#include "support/refused_writes.h"

#include "salary_manage_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GroupItemEditTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
        // Another month, batch and set that the edit must never touch.
        for (const payroll::SalaryMonth &other : {payroll::SalaryMonth{5, 1, QStringLiteral("2023-03")},
                                                  payroll::SalaryMonth{6, 1, QStringLiteral("2024-03")},
                                                  payroll::SalaryMonth{5, 2, QStringLiteral("2024-03")}})
            addRow(1, other, {1, 2, 3});
        grantEdit(1);
    }
    // The tool has no parent widget, so it is deleted through the global pointer before the window
    // goes.
    void TearDown() override
    {
        delete FmEditSalaryGroup.data();
        window.reset();
    }
    // Replaces every power row with a single row for the group 财务 on resource '0201', with iEdit
    // set to canEdit; 0 makes opening the tool fail.
    void grantEdit(int canEdit)
    {
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("DELETE FROM tUserPower"));
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 0, :e, 0)"),
                     {{"g", CurrentGroup}, {"e", canEdit}});
    }
    void show()
    {
        window = std::make_unique<TFrmSalaryManage>();
        FrmSalaryManage = window.get();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMainClick(found.first());
        window->SBtnViewSalary->click();
    }
    QTreeWidget &list() { return *window->LVSalaryTable; }
    QTreeWidgetItem *row(const QString &number) { return list().findItems(number, Qt::MatchExactly).value(0); }
    TFmEditSalaryGroup &open()
    {
        window->MMN_ES_GroupClick();
        return *FmEditSalaryGroup;
    }
    // Sets the item caption, the function index and the value text as a user would, then runs the
    // modify handler once.
    void apply(TFmEditSalaryGroup &tool, const QString &item, int function, const QString &value)
    {
        tool.CbB_Item->setEditText(item);
        tool.CbB_Fun->setCurrentIndex(function);
        tool.Edt_Salary->setText(value);
        tool.BtnModifyClick();
    }
    // Every row's items of the database, by employee, month, batch and set.
    QStringList allRows()
    {
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, sDate, iBatchNo, iSuitNo, fItem1, "
                                                              "fItem2, fItem3 FROM stsySalaryDetail ORDER BY "
                                                              "iEmplyID, sDate, iBatchNo, iSuitNo"));
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(GroupItemEditTest, EachFunctionChangesTheTickedRowsOfTheMonth)
{
    struct Case {
        int function;
        QString value;
        double once; // 奖金 of employee 1 (200) after one application
        double twice;
    };
    // Functions 0 to 4 set, add, subtract, multiply and divide. Starting from 200, adding 100
    // gives 300 then 400, subtracting -5 gives 205 then 210, multiplying by -2 gives -400 then
    // 800, and dividing by -0.5 gives -400 then 800 again.
    const QList<Case> cases{
        {0, "-50", -50, -50},  {1, "100", 300, 400}, {1, "-25.5", 174.5, 149},
        {2, "-5", 205, 210},   {2, "50", 150, 100},  {3, "1.5", 300, 450},
        {3, "-2", -400, 800},  {4, "4", 50, 12.5},   {4, "-0.5", -400, 800},
    };
    show();
    TFmEditSalaryGroup &tool = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(QString::number(c.function) + u' ' + c.value).toStdString());
        // Both 奖金 values are reset so each case starts from 200 and 100.
        db().execute("UPDATE stsySalaryDetail SET fItem2=200 WHERE iEmplyID=1 AND sDate='2024-03' AND iBatchNo=5 "
                     "AND iSuitNo=1");
        db().execute("UPDATE stsySalaryDetail SET fItem2=100 WHERE iEmplyID=2 AND sDate='2024-03' AND iBatchNo=5 "
                     "AND iSuitNo=1");
        // Only employee 1's row stays ticked, so only its 奖金 may change.
        row("A001")->setCheckState(0, Qt::Unchecked); // employee 2
        const QStringList before = allRows();
        apply(tool, QStringLiteral("奖金"), c.function, c.value);
        EXPECT_DOUBLE_EQ(item(1, "2024-03", 2), c.once);
        tool.BtnModifyClick();
        EXPECT_DOUBLE_EQ(item(1, "2024-03", 2), c.twice);
        // Nothing else of any row changed.
        QStringList expected = before;
        // Only employee 1's row of 2024-03, batch 5, set 1 is rewritten. Fields 0 to 4 run through
        // fItem1, so the sixth field, fItem2, takes the twice value and the rest is kept.
        for (QString &line : expected)
            if (line.startsWith("1|2024-03|5|1|"))
                line = line.section(u'|', 0, 4) + u'|' + QString::number(c.twice) + u'|' + line.section(u'|', 6);
        EXPECT_EQ(allRows(), expected);
    }
}

// Division by zero, texts that are not a plain number, an empty value and text with SQL in it are
// each refused without changing a row or opening a box.
TEST_F(GroupItemEditTest, RefusedValuesChangeNothing)
{
    show();
    TFmEditSalaryGroup &tool = open();
    const QStringList before = allRows();
    struct Case {
        int function;
        const char *value;
    };
    for (const Case &c : {Case{4, "0"}, Case{4, "-0"}, Case{0, "abc"}, Case{1, "1-2"}, Case{1, "--5"}, Case{0, ""},
                          Case{1, "1; DELETE FROM stsySalaryDetail"}}) {
        SCOPED_TRACE(c.value);
        apply(tool, QStringLiteral("奖金"), c.function, QString::fromUtf8(c.value));
        EXPECT_EQ(allRows(), before);
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

// The total row 合计 is the list's last top-level item, and ticking it writes no row for it. The
// unticked A002 (employee 1) keeps 3000 while A001 gets 7.
TEST_F(GroupItemEditTest, TheTotalRowAndUntickedRowsAreNeverWritten)
{
    show();
    TFmEditSalaryGroup &tool = open();
    QTreeWidgetItem *total = list().topLevelItem(list().topLevelItemCount() - 1);
    EXPECT_EQ(total->text(0), "合计");
    total->setCheckState(0, Qt::Checked);
    row("A002")->setCheckState(0, Qt::Unchecked);
    apply(tool, QStringLiteral("基本工资"), 0, "7");
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 1), 3000);
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 1), 7);
    EXPECT_DOUBLE_EQ(item(3, "2024-03", 1), 1000); // another department, not listed
    EXPECT_EQ(rowCount("iEmplyID=-1"), 0);
}

// The label describes the pending change as item, function and value. A name that is not one of
// the set's items, whether it differs only by a trailing space or is an employee column, and a
// missing function are all reported in the label rather than in a box.
TEST_F(GroupItemEditTest, TheInfoLabelTellsWhatWillBeDone)
{
    show();
    TFmEditSalaryGroup &tool = open();
    tool.CbB_Item->setEditText(QStringLiteral("奖金"));
    tool.CbB_Fun->setCurrentIndex(1);
    tool.Edt_Salary->setText(QStringLiteral("100"));
    EXPECT_EQ(tool.Lbl_funinfo->text(), "奖金增加(+)100");

    const QStringList before = allRows();
    apply(tool, QStringLiteral("津贴 "), 1, "100");
    EXPECT_EQ(tool.Lbl_funinfo->text(),
              "不能导入：此工资套帐没有指定【津贴 】\r请您请先到[套帐维护]指定【津贴 】工资项！");
    // An employee column is no item either.
    apply(tool, QStringLiteral("部门"), 1, "100");
    EXPECT_EQ(tool.Lbl_funinfo->text(), "不能导入：此工资套帐没有指定【部门】\r请您请先到[套帐维护]指定【部门】工资项！");
    apply(tool, QStringLiteral("奖金"), -1, "100");
    EXPECT_EQ(tool.Lbl_funinfo->text(), "请选择修改方式");
    EXPECT_EQ(allRows(), before);
    EXPECT_TRUE(dialogs.seen().empty());
}

// Only digits, one decimal point and the minus sign pass the filter, so the second ".", the
// letters and the space are dropped; leaving an empty box fills in 0.
TEST_F(GroupItemEditTest, TheValueBoxTakesOnlyNumberKeys)
{
    show();
    TFmEditSalaryGroup &tool = open();
    QLineEdit &box = *tool.Edt_Salary;
    box.clear();
    for (const char *key : {"1", "a", "2", ".", "5", ".", "-", " ", "x"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(key));
        QApplication::sendEvent(&box, &press);
    }
    EXPECT_EQ(box.text(), "12.5-");
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&box, &back);
    EXPECT_EQ(box.text(), "12.5");
    box.clear();
    tool.Edt_SalaryExit();
    EXPECT_EQ(box.text(), "0");
}

// Without edit rights, opening shows a hint and creates no tool. With them, the tool is a
// parentless window kept on top, and its labels show set 1, batch 5, month 2024-03, department 01
// and the sorted column.
TEST_F(GroupItemEditTest, OpeningNeedsTheRightAndPreselectsTheSortedColumn)
{
    grantEdit(0);
    show();
    dialogs.answer(platform::Ok);
    window->MMN_ES_GroupClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您没有被授予编辑录入的权限！");
    EXPECT_TRUE(FmEditSalaryGroup.isNull());

    grantEdit(1);
    show();
    // Column 1 (the name) preselects nothing.
    window->LVSalaryTableColumnClick(1);
    TFmEditSalaryGroup &tool = open();
    EXPECT_EQ(tool.CbB_Item->currentText(), "");
    EXPECT_EQ(tool.windowTitle(), "批量修改工资项目数据");
    EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tool.parentWidget(), nullptr);
    EXPECT_EQ(tool.Lbl_SuitNo->text(), "1");
    EXPECT_EQ(tool.Lbl_BatchNo->text(), "5");
    EXPECT_EQ(tool.Lbl_Date->text(), "2024-03");
    EXPECT_EQ(tool.Lbl_DeptNo->text(), "01");
    EXPECT_EQ(tool.Lbl_Posit->text(), "1");
    QStringList items;
    for (int i = 0; i < tool.CbB_Item->count(); ++i)
        items << tool.CbB_Item->itemText(i);
    EXPECT_EQ(items, QStringList({"基本工资", "奖金", "实发工资"}));

    // Opening again: the same window, its item list kept, the sorted column's caption.
    addTitles(month, {{QStringLiteral("津贴"), QString()}}, 20);
    const int bonusColumn = window->FirstItemColumn + 1;
    window->LVSalaryTableColumnClick(bonusColumn);
    EXPECT_EQ(&open(), &tool);
    EXPECT_EQ(tool.CbB_Item->currentText(), "奖金");
    EXPECT_EQ(tool.CbB_Item->count(), 3);
    EXPECT_EQ(tool.Lbl_Posit->text(), QString::number(bonusColumn));
}

// Check boxes exist only while the tool is open, and rebuilding the list ticks every row again.
// After closing, a row without a check box counts as ticked.
TEST_F(GroupItemEditTest, TheListShowsCheckBoxesWhileTheToolIsOpen)
{
    show();
    EXPECT_FALSE(row("A001")->data(0, Qt::CheckStateRole).isValid());
    TFmEditSalaryGroup &tool = open();
    tool.show();
    EXPECT_EQ(row("A001")->checkState(0), Qt::Checked);
    tool.InvertClick();
    EXPECT_EQ(row("A001")->checkState(0), Qt::Unchecked);
    tool.SelectAllClick();
    EXPECT_EQ(row("A001")->checkState(0), Qt::Checked);
    row("A002")->setCheckState(0, Qt::Unchecked);
    // Rebuilt while open: every row ticked again.
    window->SBtnViewSalaryClick();
    EXPECT_EQ(row("A002")->checkState(0), Qt::Checked);
    tool.close();
    // Processing events lets the close finish, after which the global pointer must be null.
    QApplication::processEvents();
    EXPECT_TRUE(FmEditSalaryGroup.isNull());
    EXPECT_FALSE(row("A001")->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(TFrmSalaryManage::IsTicked(row("A001")));
}

// Without ChB_AutoCount only 奖金 is written: 实发工资 stays at 3000+200=3200 and the list still shows
// 200.00. With it, 奖金 goes to 300+100=400, 实发工资 is recomputed to 3400 and the list is refreshed.
TEST_F(GroupItemEditTest, RecomputesWhenTickedAndDoesNothingWithoutThePayrollWindow)
{
    show();
    TFmEditSalaryGroup &tool = open();
    apply(tool, QStringLiteral("奖金"), 1, "100");
    // Without the recount the list shows the old values.
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 3), 3200);
    EXPECT_EQ(row("A002")->text(window->FirstItemColumn + 1), "200.00");
    tool.ChB_AutoCount->setChecked(true);
    apply(tool, QStringLiteral("奖金"), 1, "100");
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 2), 400);
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 3), 3400);
    EXPECT_EQ(row("A002")->text(window->FirstItemColumn + 2), "3400.00");
    EXPECT_EQ(row("A002")->checkState(0), Qt::Checked);

    // Once the window is destroyed, the global pointer is null and the tool's buttons change
    // nothing.
    window.reset();
    ASSERT_TRUE(FrmSalaryManage.isNull());
    const QStringList before = allRows();
    tool.BtnModifyClick();
    tool.SelectAllClick();
    tool.InvertClick();
    EXPECT_EQ(allRows(), before);
    tool.close();
}

// A trigger refuses updates of employee 1's rows, so the run throws a database error and every
// row, including any already updated, must be as before.
TEST_F(GroupItemEditTest, AnEngineFailureRollsTheWholeRunBack)
{
    show();
    TFmEditSalaryGroup &tool = open();
    const QStringList before = allRows();
    testing_support::refuseWrites(db(), "keep", "UPDATE", "stsySalaryDetail", "NEW.iEmplyID = 1");
    tool.CbB_Item->setEditText(QStringLiteral("奖金"));
    tool.CbB_Fun->setCurrentIndex(1);
    tool.Edt_Salary->setText(QStringLiteral("5"));
    EXPECT_THROW(tool.BtnModifyClick(), platform::DbError);
    // Removing the refusal lets later tests write to the table again.
    testing_support::allowWrites(db(), "keep", "stsySalaryDetail");
    EXPECT_EQ(allRows(), before);
}

} // namespace
