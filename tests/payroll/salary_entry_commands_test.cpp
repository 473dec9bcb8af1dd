/*
 * Drives the salary management window's two entry commands, the card (MMN_ES_CARDClick,
 * TFrmSalaryInput) and the grid (MMN_ES_GridClick, TFmSalaryGrid), from its list of a month's
 * rows. show() opens the window, picks 2024 and the 总部 node, and fills LVSalaryTable; grantEdit
 * sets in tUserPower whether the current group may edit. In place of a real modal run, answerModal
 * hands the opened dialog to a callback and returns the chosen result, after which last().text
 * holds the dialog's class name. The checks cover refusals, how each entry window is preset, the
 * list reloaded afterwards, the menus and shortcuts, and the selection kept in view.
 */
#include "payroll/entry/fm_salary_grid.h"
#include "payroll/entry/frm_salary_input.h"
#include "payroll/manage/frm_salary_manage.h"

#include "salary_manage_fixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SalaryEntryCommandsTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
    }
    void TearDown() override { window.reset(); }

    // Gives the group 财务 the edit right on resource 0201, the one these commands check; new and
    // delete stay 0.
    void grantEdit(int canEdit)
    {
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 0, :e, 0)"),
                     {{"g", CurrentGroup}, {"e", canEdit}});
    }
    // Follows a user's path: open the window, pick the year, click the 总部 node, then view
    // salaries, which fills the list.
    void show()
    {
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMainClick(found.first());
        window->SBtnViewSalary->click();
    }
    QTreeWidget &list() { return *window->LVSalaryTable; }
    // An unknown or empty number leaves no current item.
    void select(const QString &number)
    {
        const auto found = list().findItems(number, Qt::MatchExactly);
        list().setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    // Column 3 holds the second item, 奖金, as the tests below read it; the number must be in the
    // list.
    QString shown(const QString &number, int column)
    {
        return list().findItems(number, Qt::MatchExactly).first()->text(column);
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(SalaryEntryCommandsTest, CardEntryRefusals)
{
    struct Case {
        int canEdit;
        QString row;
        QString caption;
        QString text;
    };
    const QList<Case> cases{
        {0, "A002", "提示", "您没有被授予编辑录入的权限！"},
        {1, "", "提醒", "请您选择要编辑的工资数据！"},
        {1, "合计", "提示", "合计不能编辑，请选择工资记录！"},
    };
    for (const Case &c : cases) {
        // Cleared each round so only this round's right exists for the group.
        db().execute(QStringLiteral("DELETE FROM tUserPower"));
        grantEdit(c.canEdit);
        show();
        select(c.row);
        // The no-selection case needs both no current item and no selected row.
        if (c.row.isEmpty())
            list().clearSelection();
        dialogs.answer(platform::Ok);
        window->MMN_ES_CARDClick();
        EXPECT_EQ(dialogs.last().caption, c.caption) << c.text.toStdString();
        EXPECT_EQ(dialogs.last().text, c.text);
        EXPECT_EQ(dialogs.last().kind, testing_support::SeenDialog::Message);
    }
}

TEST_F(SalaryEntryCommandsTest, CardEntryDoesNothingOnAListWithoutItemColumns)
{
    grantEdit(1);
    show();
    // Cutting the list to two columns leaves no item column, and the command then ends without any
    // dialog.
    list().setColumnCount(2);
    select(QStringLiteral("A002"));
    window->MMN_ES_CARDClick();
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SalaryEntryCommandsTest, CardEntryPresetsTheCardAndReloadsTheRowsWhateverTheResult)
{
    grantEdit(1);
    show();
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        select(QStringLiteral("A002"));
        // A different bonus per round, written while the card is open, shows the list is reloaded
        // after both an accepted and a rejected card.
        const double bonus = result == QDialog::Accepted ? 700 : 800;
        dialogs.answerModal(result, [&](QDialog &d) {
            auto &card = dynamic_cast<TFrmSalaryInput &>(d);
            // FrmSalaryInput points at the card while it runs and is null once the command
            // returns.
            EXPECT_EQ(FrmSalaryInput.data(), &card);
            EXPECT_EQ(card.windowTitle(), QStringLiteral("录入 2024-03 工资"));
            EXPECT_EQ(card.LabelSuitNo->text(), QStringLiteral("1"));
            EXPECT_EQ(card.LabelbatchNo->text(), QStringLiteral("5"));
            EXPECT_EQ(card.LblDeptNo->text(), QStringLiteral("01"));
            EXPECT_EQ(card.LabelsDate->text(), QStringLiteral("2024-03"));
            EXPECT_EQ(card.LabelIEmplyID->text(), QStringLiteral("1"));
            EXPECT_EQ(card.Lbl_EmNo->text(), QStringLiteral("A002"));
            EXPECT_EQ(card.Lbl_EmName->text(), QStringLiteral("张三"));
            db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=:v WHERE iEmplyID=1"), {{"v", bonus}});
        });
        window->MMN_ES_CARDClick();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("TFrmSalaryInput"));
        EXPECT_EQ(shown(QStringLiteral("A002"), 3), QString::number(bonus) + QStringLiteral(".00"));
        EXPECT_TRUE(FrmSalaryInput.isNull());
    }
}

TEST_F(SalaryEntryCommandsTest, CtrlKShowsTheCardWithOneVisibleBoxPerItemAndSavesWhatIsTyped)
{
    grantEdit(1);
    show();
    select(QStringLiteral("A002"));
    QAction *cardEntry = nullptr;
    for (QAction *a : window->MenuInput->actions())
        if (a->text() == QStringLiteral("卡片式录入工资"))
            cardEntry = a;
    ASSERT_NE(cardEntry, nullptr);
    ASSERT_TRUE(cardEntry->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_K)));
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &card = dynamic_cast<TFrmSalaryInput &>(d);
        card.show(); // as the modal run shows it
        QCoreApplication::processEvents();
        ASSERT_EQ(card.ItemCount, 3);
        const QStringList names{QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("实发工资")};
        const QStringList values{QStringLiteral("3000.00"), QStringLiteral("200.00"), QStringLiteral("3200.00")};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(card.ValueBoxes[size_t(i)]->isVisible()) << i;
            EXPECT_TRUE(card.NameLabels[size_t(i)]->isVisible()) << i;
            EXPECT_EQ(card.NameLabels[size_t(i)]->text(), names[i]);
            EXPECT_EQ(card.ValueBoxes[size_t(i)]->text(), values[i]);
        }
        EXPECT_EQ(card.focusWidget(), card.ValueBoxes[0]);
        card.ValueBoxes[1]->setText(QStringLiteral("250"));
        card.BitBtnSave->click();
        // Saving recomputes the third box: 3000 + 250.
        EXPECT_EQ(card.ValueBoxes[2]->text(), QStringLiteral("3250.00"));
    });
    cardEntry->trigger();
    EXPECT_DOUBLE_EQ(item(1, month.Date, 3), 3250);
    // After the card closes, the list shows the saved second item.
    EXPECT_EQ(shown(QStringLiteral("A002"), 3), QStringLiteral("250.00"));
}

TEST_F(SalaryEntryCommandsTest, TheSelectedEmployeeStaysSelectedAndInViewAfterEitherEntryWindow)
{
    grantEdit(1);
    // Sixty more employees in department 0101 make the list longer than the window. C060 is out of
    // view after scrollToTop, and it can only be seen afterwards if the command scrolls back to
    // it.
    for (int id = 10; id < 70; ++id) {
        addEmployee(id, QStringLiteral("C%1").arg(id, 3, 10, QChar(u'0')), QStringLiteral("员工"), QStringLiteral("0101"));
        addRow(id, month, {1000, 0, 1000});
    }
    show();
    window->resize(1000, 600);
    window->QWidget::show();
    QCoreApplication::processEvents();
    struct Case {
        const char *entry;
        void (TFrmSalaryManage::*command)();
    };
    for (const Case &c : {Case{"card", &TFrmSalaryManage::MMN_ES_CARDClick},
                          Case{"grid", &TFrmSalaryManage::MMN_ES_GridClick}}) {
        SCOPED_TRACE(c.entry);
        list().scrollToTop();
        select(QStringLiteral("C060"));
        dialogs.answerModal(QDialog::Rejected);
        (window.get()->*c.command)();
        QCoreApplication::processEvents();
        const QTreeWidgetItem *row = list().currentItem();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(0), QStringLiteral("C060"));
        EXPECT_TRUE(row->isSelected());
        EXPECT_EQ(list().selectedItems().size(), 1);
        // The row's rectangle must lie inside the viewport; being current alone is not enough.
        EXPECT_TRUE(list().viewport()->rect().contains(list().visualItemRect(row))) << c.entry;
    }
}

TEST_F(SalaryEntryCommandsTest, GridEntryNeedsTheRight)
{
    grantEdit(0);
    show();
    dialogs.answer(platform::Ok);
    window->MMN_ES_GridClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予编辑录入的权限！"));
}

TEST_F(SalaryEntryCommandsTest, GridEntryPresetsTheGridAndReloadsTheRows)
{
    grantEdit(1);
    show();
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &grid = dynamic_cast<TFmSalaryGrid &>(d);
        EXPECT_EQ(FmSalaryGrid.data(), &grid);
        EXPECT_EQ(grid.windowTitle(), QStringLiteral("表格编辑模式"));
        // The grid receives the month as text fields, plus the department name shown in the
        // window's label.
        EXPECT_EQ(grid.SuitNo, QStringLiteral("1"));
        EXPECT_EQ(grid.BatchNo, QStringLiteral("5"));
        EXPECT_EQ(grid.DeptNo, QStringLiteral("01"));
        EXPECT_EQ(grid.DeptName, window->LabelDept->text());
        EXPECT_EQ(grid.SalaryDate, QStringLiteral("2024-03"));
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=900 WHERE iEmplyID=1"));
    });
    window->MMN_ES_GridClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("TFmSalaryGrid"));
    EXPECT_EQ(shown(QStringLiteral("A002"), 3), QStringLiteral("900.00"));
    // FmSalaryGrid is null once the grid has closed.
    EXPECT_TRUE(FmSalaryGrid.isNull());
}

TEST_F(SalaryEntryCommandsTest, MenuCommandsAndShortcutsOpenTheEntryWindows)
{
    grantEdit(1);
    show();
    select(QStringLiteral("A002"));
    struct Case {
        QMenu *menu;
        QString text;
        QKeySequence keys;
        QString window;
    };
    for (const Case &c : {Case{window->MenuInput, "卡片式录入工资", QKeySequence(Qt::CTRL | Qt::Key_K), "TFrmSalaryInput"},
                          Case{window->MenuInput, "表格式录入工资", QKeySequence(Qt::CTRL | Qt::Key_B), "TFmSalaryGrid"},
                          Case{window->PMenuSalary, "卡片式录入工资", QKeySequence(), "TFrmSalaryInput"},
                          Case{window->PMenuSalary, "表格式录入工资", QKeySequence(), "TFmSalaryGrid"}}) {
        QAction *action = nullptr;
        for (QAction *a : c.menu->actions())
            if (a->text() == c.text)
                action = a;
        ASSERT_NE(action, nullptr) << c.text.toStdString();
        // Actions of the popup menu PMenuSalary are found by text only; no shortcut is checked for
        // them.
        if (!c.keys.isEmpty()) {
            EXPECT_TRUE(action->shortcuts().contains(c.keys)) << c.text.toStdString();
        }
        dialogs.answerModal(QDialog::Rejected);
        action->trigger();
        EXPECT_EQ(dialogs.last().text, c.window);
        // A002 is selected again after each command, because the list is reloaded.
        select(QStringLiteral("A002"));
    }
}

} // namespace
