/*
 * Tests the salary memo window opened from the payroll window: the rights and selection checks,
 * one shared memo window that follows the list selection, saving with Enter and moving on,
 * stepping among employee rows, a refused save, closing with the payroll window, clearing memos
 * for a department subtree, and the menu entries. The fixture seeds the standard month and a
 * single unticked option, and grants edit rights. show rebuilds the payroll window, so rights are
 * reloaded, and it stores the window in the global FrmSalaryManage pointer that the close test
 * checks. Memos are read and written directly in sServer5 of sthrEmployee.
 */
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/memo/fm_edit_salary_memo.h"
#include "payroll/memo/salary_memo_store.h"
#include "support/refused_writes.h"

#include "salary_manage_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QKeyEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SalaryMemoTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
        grantEdit(1);
    }
    void TearDown() override
    {
        // The memo window has no parent, as checked below, so teardown deletes it through its
        // guarded pointer. Deleting a null pointer does nothing when it is already gone.
        delete FmEditSalaryMemo.data();
        window.reset();
    }
    void grantEdit(int canEdit)
    {
        CurrentGroup = QStringLiteral("财务");
        // Clears the rights first, so a second grant replaces the first rather than adding a row.
        db().execute(QStringLiteral("DELETE FROM tUserPower"));
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 0, :e, 0)"),
                     {{"g", CurrentGroup}, {"e", canEdit}});
    }
    void show(const QString &dept = QStringLiteral("总部"))
    {
        window = std::make_unique<TFrmSalaryManage>();
        FrmSalaryManage = window.get();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        window->TViewMainClick(node(dept));
        window->SBtnViewSalary->click();
    }
    QTreeWidgetItem *node(const QString &name)
    {
        return window->TViewMain->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
    QTreeWidget &list() { return *window->LVSalaryTable; }
    QTreeWidgetItem *row(const QString &number) { return list().findItems(number, Qt::MatchExactly).value(0); }
    void select(const QString &number) { list().setCurrentItem(row(number)); }
    QString selected()
    {
        QTreeWidgetItem *current = list().currentItem();
        // A current item can remain after clearSelection, so it counts only while it is also
        // selected.
        return current && current->isSelected() ? current->text(0) : QString();
    }
    void setMemo(int employee, const QString &memo)
    {
        db().execute(QStringLiteral("UPDATE sthrEmployee SET sServer5=:m WHERE iEmplyID=:e"),
                     {{"m", memo}, {"e", employee}});
    }
    QString memo(int employee)
    {
        return db().scalar(QStringLiteral("SELECT sServer5 FROM sthrEmployee WHERE iEmplyID=:e"), {{"e", employee}})
            .toString();
    }
    TFmEditSalaryMemo &open(const QString &number)
    {
        select(number);
        window->MMN_ES_MemoClick();
        return *FmEditSalaryMemo;
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(SalaryMemoTest, TheCommandsRefuseWithoutTheRightOrASelectedRow)
{
    grantEdit(0);
    show();
    select("A001");
    dialogs.answer(platform::Ok);
    window->MMN_ES_MemoClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您没有被授予编辑录入的权限！");

    grantEdit(1);
    // A fresh window is needed so the new grant is read.
    show();
    list().setCurrentItem(nullptr);
    dialogs.answer(platform::Ok);
    window->MMN_ES_MemoClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text, "请先选择要录入备注说明的员工");
    EXPECT_TRUE(FmEditSalaryMemo.isNull());
}

TEST_F(SalaryMemoTest, TheWindowLoadsTheSelectedEmployeeAndFollowsTheList)
{
    setMemo(1, QStringLiteral("病假两天"));
    setMemo(2, QStringLiteral("全勤"));
    show();
    TFmEditSalaryMemo &memoWindow = open("A002");
    EXPECT_EQ(memoWindow.windowTitle(), "工资备注");
    EXPECT_TRUE(memoWindow.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(memoWindow.parentWidget(), nullptr);
    EXPECT_TRUE(memoWindow.isVisible());
    // A002 is employee 1, and the window shows that employee's name and memo.
    EXPECT_EQ(memoWindow.EmployeeId(), 1);
    EXPECT_EQ(memoWindow.Lbl_EmName->text(), "张三");
    EXPECT_EQ(memoWindow.Edt_Memo->text(), "病假两天");

    select("A001");
    EXPECT_EQ(memoWindow.EmployeeId(), 2);
    EXPECT_EQ(memoWindow.Lbl_EmName->text(), "李四");
    EXPECT_EQ(memoWindow.Edt_Memo->text(), "全勤");

    // The total row: no employee.
    select("合计");
    EXPECT_EQ(memoWindow.Lbl_EmName->text(), "|");
    EXPECT_EQ(memoWindow.Edt_Memo->text(), "");
    memoWindow.Edt_Memo->setText(QStringLiteral("x"));
    // Saving on the total row writes no employee's memo.
    memoWindow.BtnSaveClick();
    EXPECT_EQ(memo(1), "病假两天");
    EXPECT_EQ(memo(2), "全勤");

    // Opening again: the same window on the selected employee.
    EXPECT_EQ(&open("A002"), &memoWindow);
    EXPECT_EQ(memoWindow.Edt_Memo->text(), "病假两天");
}

TEST_F(SalaryMemoTest, EnterSavesAndMovesToTheNextEmployee)
{
    show();
    TFmEditSalaryMemo &memoWindow = open("A001");
    memoWindow.Edt_Memo->setText(QStringLiteral("奖金含'季度'补发"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(memoWindow.Edt_Memo, &enter);
    // Enter saves to A001 (employee 2), then selects A002, and the window follows it to employee
    // 1.
    EXPECT_EQ(memo(2), "奖金含'季度'补发");
    EXPECT_EQ(selected(), "A002");
    EXPECT_EQ(memoWindow.EmployeeId(), 1);

    // On the last employee row it saves and stays; the total row is never reached.
    const QString longText(60, QChar(u'长'));
    memoWindow.Edt_Memo->setText(longText);
    memoWindow.Btn_Save->click();
    EXPECT_EQ(memo(1), longText);
    EXPECT_EQ(selected(), "A002");
    EXPECT_EQ(memoWindow.Edt_Memo->text(), longText);
}

TEST_F(SalaryMemoTest, StepsMoveAmongTheEmployeeRowsOnly)
{
    show();
    TFmEditSalaryMemo &memoWindow = open("A001");
    struct Case {
        const char *from; // empty: no selection
        void (TFmEditSalaryMemo::*step)();
        const char *to;
    };
    // Next on the last row and prior on the first stay put. With no selection, next goes to the
    // first row and prior to the last employee row. Prior from the total goes to the last
    // employee, and a save with no selection ends on A001.
    const QList<Case> cases{
        {"A001", &TFmEditSalaryMemo::BtnNextClick, "A002"},  {"A002", &TFmEditSalaryMemo::BtnNextClick, "A002"},
        {"A002", &TFmEditSalaryMemo::BtnPriorClick, "A001"}, {"A001", &TFmEditSalaryMemo::BtnPriorClick, "A001"},
        {"", &TFmEditSalaryMemo::BtnNextClick, "A001"},      {"", &TFmEditSalaryMemo::BtnPriorClick, "A002"},
        {"合计", &TFmEditSalaryMemo::BtnPriorClick, "A002"}, {"", &TFmEditSalaryMemo::BtnSaveClick, "A001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        if (*c.from)
            select(QString::fromUtf8(c.from));
        else
            list().clearSelection();
        (memoWindow.*c.step)();
        EXPECT_EQ(selected(), QString::fromUtf8(c.to));
    }
}

TEST_F(SalaryMemoTest, AFailingSaveIsToldAndKeepsTheText)
{
    show();
    TFmEditSalaryMemo &memoWindow = open("A001");
    // Refuses UPDATE on sthrEmployee so the save fails. Writes are allowed again right after the
    // save, before anything else in the test runs.
    testing_support::refuseWrites(db(), "keep", "UPDATE", "sthrEmployee");
    memoWindow.Edt_Memo->setText(QStringLiteral("迟到"));
    dialogs.answer(platform::Ok);
    memoWindow.BtnSaveClick();
    testing_support::allowWrites(db(), "keep", "sthrEmployee");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(memoWindow.Edt_Memo->text(), "迟到");
    EXPECT_EQ(selected(), "A001");
    // The failed save does not move the selection, and employee 2's memo stays empty.
    EXPECT_EQ(memo(2), "");
}

TEST_F(SalaryMemoTest, ClosingThePayrollWindowClosesTheMemoWindow)
{
    show();
    open("A001");
    ASSERT_FALSE(FmEditSalaryMemo.isNull());
    window->close();
    // The window deletes itself on close, so ownership is given up to avoid a second delete.
    window.release(); // deleted on close
    for (int round = 0; round < 2; ++round)
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FrmSalaryManage.isNull());
    EXPECT_TRUE(FmEditSalaryMemo.isNull());
}

TEST_F(SalaryMemoTest, ClearingEmptiesTheSubtreeButNotTheDeleted)
{
    // A root node, 公司, whose subtree takes in every department.
    addDept(QStringLiteral("0"), QStringLiteral("公司"));
    addEmployee(4, QStringLiteral("A009"), QStringLiteral("钱七"), QStringLiteral("0101"));
    // Employee 4 is flagged as deleted. Although it is in 0101, its memo must survive both clears.
    db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=4"));
    for (int employee : {1, 2, 3, 4})
        setMemo(employee, QStringLiteral("备注") + QString::number(employee));
    show();

    window->TViewMain->setCurrentItem(nullptr);
    dialogs.answer(platform::Ok);
    window->MMN_ClearMemosClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text, "请先在左面部门导航树中选择部门");

    window->TViewMain->setCurrentItem(node("财务科"));
    // Answering No leaves every memo as it was.
    dialogs.answer(platform::No);
    window->MMN_ClearMemosClick();
    EXPECT_EQ(dialogs.last().text, "您真的要清除[财务科]员工工资的备注吗?确定");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(memo(1), "备注1");

    dialogs.answer(platform::Yes);
    window->MMN_ClearMemosClick();
    EXPECT_EQ(memo(1), "");
    EXPECT_EQ(memo(2), "备注2");
    EXPECT_EQ(memo(4), "备注4");

    // The root node: every memo but the deleted employee's.
    window->TViewMain->setCurrentItem(node("公司"));
    dialogs.answer(platform::Yes);
    window->MMN_ClearMemosClick();
    EXPECT_EQ(memo(2), "");
    EXPECT_EQ(memo(3), "");
    EXPECT_EQ(memo(4), "备注4");
}

TEST_F(SalaryMemoTest, TheMenusReachTheCommands)
{
    show();
    // Matches menu entries by their exact text and returns null when none matches.
    const auto action = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    for (const auto &[menu, text] : {std::pair{window->MenuInput, QStringLiteral("录入员工工资备注(仅限当月使用后请清空)")},
                                     std::pair{window->PMenuSalary,
                                               QStringLiteral("录入员工工资备注(仅限当月使用,打印后请清空)")}}) {
        // Deleting any open memo window first proves that the menu action itself creates one on
        // the selected employee.
        delete FmEditSalaryMemo.data();
        select("A002");
        QAction *a = action(menu, text);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        ASSERT_FALSE(FmEditSalaryMemo.isNull());
        EXPECT_EQ(FmEditSalaryMemo->EmployeeId(), 1);
    }
    for (QMenu *menu : {window->MenuTools, window->PMenuSalary}) {
        QAction *a = action(menu, QStringLiteral("清除选中部门员工工资备注说明"));
        ASSERT_NE(a, nullptr);
        window->TViewMain->setCurrentItem(nullptr);
        dialogs.answer(platform::Ok);
        a->trigger();
        EXPECT_EQ(dialogs.last().text, "请先在左面部门导航树中选择部门");
    }
}

} // namespace
