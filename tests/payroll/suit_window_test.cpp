/*
 * Drives the payroll suit maintenance window through its click handlers against a test database,
 * with queued dialog answers replying to each prompt the window raises. Every test gets a fresh
 * database and a newly built, shown window, and TearDown destroys both the window and the global
 * print preview. The helpers create a suit by answering the name prompt and then selecting the new
 * row by the id kept in its first column's user role. They add items by scripting the modal item
 * dialog. Each answer is queued before the click that raises its prompt, and the last recorded
 * dialog is then checked for caption, text, buttons or icon.
 */
#include "payroll/suits/frm_edit_formula.h"
#include "payroll/suits/frm_edit_item.h"
#include "payroll/suits/frm_suit.h"

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "payroll/formula/formula_text.h"
#include "payroll/payroll_windows.h"
#include "support/data_module_fixture.h"
#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

class SuitWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    // The database is opened before the window is built and shown, so whatever the window loads on
    // showing comes from this test's data.
    void SetUp() override
    {
        openDatabase();
        window = std::make_unique<TFrmSuit>();
        window->FormShow();
    }
    void TearDown() override
    {
        window.reset();
        // The print click leaves a global preview behind; deleting it keeps it from leaking into
        // the next test, and deleting a null pointer does nothing.
        delete FmLVDatePrint;
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // The name is queued before the click because the click asks for it. The list is then searched
    // for the row whose second column holds the name, and that row is selected by its id. If no
    // row matches, the selection is left as it was.
    void newSuit(const QString &name)
    {
        dialogs.answerInput(name);
        window->TBtnNewSuitClick();
        for (int i = 0; i < window->LV_Suit->topLevelItemCount(); ++i)
            if (window->LV_Suit->topLevelItem(i)->text(1) == name)
                window->SelectSuit(window->LV_Suit->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    }
    // Opens the item dialog for a new item and confirms it.
    void newItem(const QString &name, const QString &value = QStringLiteral("0"))
    {
        // This answer is queued before the click because the item dialog runs modally; the
        // callback fills the editable name box and the value while the dialog is open, then
        // presses OK itself.
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TFrmEditItem &>(d);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增工资项目"));
            dialog.ComboBoxFormula->setEditText(name);
            dialog.EdtItemValue->setText(value);
            dialog.BBT_OKClick();
        });
        window->TBtnNewItemClick();
    }
    // Names come from the second column, in the order the rows are shown.
    QStringList itemNames() const
    {
        QStringList names;
        for (int i = 0; i < window->LViewSalaryItem->topLevelItemCount(); ++i)
            names << window->LViewSalaryItem->topLevelItem(i)->text(1);
        return names;
    }
    // The item number sits in the first column's user role and stays with the item when it moves,
    // unlike the row index.
    int itemNo(int row) const { return window->LViewSalaryItem->topLevelItem(row)->data(0, Qt::UserRole).toInt(); }

    std::unique_ptr<TFrmSuit> window;
};

TEST_F(SuitWindowTest, IsRegisteredWithTheDispatcher)
{
    // Registering puts the window in the module registry under its class name, which is the name
    // checked here.
    RegisterPayrollWindows();
    EXPECT_TRUE(IsModuleWindowRegistered(QStringLiteral("TFrmSuit")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("工资账套维护"));
}

TEST_F(SuitWindowTest, NewSetsAreAskedForAndItemsStayBeforeNetPay)
{
    // Cancelling the name prompt creates no suit; the prompt's preset text is a single space.
    dialogs.answerInput(std::nullopt);
    window->TBtnNewSuitClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("新建工资账套"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral(" "));
    EXPECT_EQ(window->LV_Suit->topLevelItemCount(), 0);

    // Each new suit becomes the selected one, so after two creations the second is current, and it
    // starts with only the net-pay item.
    newSuit(QStringLiteral("乙"));
    newSuit(QStringLiteral("甲"));
    ASSERT_EQ(window->LV_Suit->topLevelItemCount(), 2);
    EXPECT_EQ(window->SelectedSuitName(), QStringLiteral("甲"));
    EXPECT_EQ(itemNames(), QStringList{QStringLiteral("实发工资")});

    // The name is trimmed and a lone point reads as 0, shown as 0.00. New items go in above net
    // pay, so it stays last: three rows, with net pay at row 2.
    newItem(QStringLiteral(" 基本工资 "), QStringLiteral("."));
    newItem(QStringLiteral("岗位工资"), QStringLiteral("12.5"));
    EXPECT_EQ(itemNames(), (QStringList{QStringLiteral("基本工资"), QStringLiteral("岗位工资"), QStringLiteral("实发工资")}));
    EXPECT_EQ(window->LViewSalaryItem->topLevelItem(1)->text(2), QStringLiteral("12.50"));
    EXPECT_EQ(window->LViewSalaryItem->topLevelItem(0)->text(2), QStringLiteral("0.00"));
    EXPECT_EQ(window->StatusCount->text(), QStringLiteral("共 3 项"));

    // An empty name keeps the dialog open with the message.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &dialog = dynamic_cast<TFrmEditItem &>(d);
        dialog.ComboBoxFormula->setEditText(QStringLiteral("  "));
        // This answer is for the warning that OK raises; a result of 0 shows the dialog was not
        // accepted.
        dialogs.answer(platform::Ok);
        dialog.BBT_OKClick();
        EXPECT_EQ(dialog.result(), 0);
    });
    window->TBtnNewItemClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("工资项目不能为空，请输入工资项目！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提醒"));

    // The net-pay item's name box is locked in the edit dialog.
    window->SelectItemRow(2);
    // Row 2 is the net-pay item, so the dialog opens in edit mode with its name box disabled.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &dialog = dynamic_cast<TFrmEditItem &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编辑工资项目"));
        EXPECT_FALSE(dialog.ComboBoxFormula->isEnabled());
        EXPECT_EQ(dialog.EdtItemValue->text(), QStringLiteral("0.00"));
    });
    window->NiEditItemClick();

    // Printing creates the global preview; its text starts from the selected suit's name.
    window->SBtn_PrintItemClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("账套名称：甲")));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("账套名称：甲"));
}

TEST_F(SuitWindowTest, MovesNeedTheConfirmationAndStopAtTheEndsAndTheNetPayItem)
{
    newSuit(QStringLiteral("甲"));
    newItem(QStringLiteral("一"));
    newItem(QStringLiteral("二"));
    newItem(QStringLiteral("三"));
    // The move buttons stay disabled until moving is allowed.
    EXPECT_FALSE(window->TBtn_MoveUP->isEnabled());

    // Answering Cancel to the OK/Cancel confirmation unchecks the box again and leaves both move
    // buttons disabled.
    dialogs.answer(platform::Cancel);
    window->ChB_AllowMoveItem->setChecked(true);
    window->ChB_AllowMoveItemClick();
    EXPECT_FALSE(window->ChB_AllowMoveItem->isChecked());
    EXPECT_FALSE(window->TBtn_MoveDown->isEnabled());
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    dialogs.answer(platform::Ok);
    window->ChB_AllowMoveItem->setChecked(true);
    window->ChB_AllowMoveItemClick();
    EXPECT_TRUE(window->TBtn_MoveUP->isEnabled());
    EXPECT_TRUE(window->TBtn_MoveDown->isEnabled());

    // The first row's number is kept to show that the number travels with its name when rows swap.
    const int first = itemNo(0);
    window->SelectItemRow(0);
    window->TBtn_MoveUPClick(); // the first row stays
    // Down swaps rows 0 and 1, and the selection follows the moved item.
    window->TBtn_MoveDownClick();
    EXPECT_EQ(itemNames(), (QStringList{"二", "一", "三", "实发工资"}));
    EXPECT_EQ(itemNo(0), first);
    EXPECT_EQ(window->LViewSalaryItem->currentItem()->text(1), QStringLiteral("一"));
    // From row 1 the item goes to row 2, just above net pay; the next click would take it past net
    // pay, so it is refused.
    window->TBtn_MoveDownClick();
    window->TBtn_MoveDownClick(); // among the last two: stays
    EXPECT_EQ(itemNames(), (QStringList{"二", "三", "一", "实发工资"}));

    // Row 3 is net pay; trying to move it shows a warning and leaves the order unchanged.
    window->SelectItemRow(3);
    dialogs.answer(platform::Ok);
    window->TBtn_MoveUPClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("[实发工资]为系统保留项目不能移动！"));
    EXPECT_EQ(itemNames(), (QStringList{"二", "三", "一", "实发工资"}));

    // Unchecking disables the move buttons again.
    window->ChB_AllowMoveItem->setChecked(false);
    window->ChB_AllowMoveItemClick();
    EXPECT_FALSE(window->TBtn_MoveUP->isEnabled());
}

TEST_F(SuitWindowTest, TheFormulaEditorSavesTheStoredFormAndTheDisplayText)
{
    newSuit(QStringLiteral("甲"));
    newItem(QStringLiteral("基本工资"));
    newItem(QStringLiteral("岗位工资"));
    const int basic = itemNo(0);
    const int post = itemNo(1);
    const int netPay = itemNo(2);
    // Row 2 is net pay, whose formula is edited here.
    window->SelectItemRow(2);

    // The editor's answer is queued inside the item dialog's callback, so it is waiting when
    // BtnFormulaClick opens the editor modally on top of that dialog.
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &itemDialog = dynamic_cast<TFrmEditItem &>(d);
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &e) {
            auto &editor = dynamic_cast<TFrmEditFormula &>(e);
            // A new item's formula is its own name.
            EXPECT_EQ(editor.MemoFormula->toPlainText(), QStringLiteral("实发工资"));
            editor.BBT_UndoClick(); // the formula taken in on opening is no step to undo
            EXPECT_FALSE(editor.BBT_Undo->isEnabled());
            EXPECT_EQ(editor.MemoFormula->toPlainText(), QStringLiteral("实发工资"));
            // The editor lists every item of the suit, net pay included.
            ASSERT_EQ(editor.LV_Item->topLevelItemCount(), 3);
            // Adding an item to a formula that still names net pay itself is refused on save with
            // an error.
            editor.SymbolClick("+");
            editor.LV_ItemDblClick(editor.LV_Item->topLevelItem(0));
            dialogs.answer(platform::Ok);
            editor.BBT_SaveClick();
            EXPECT_EQ(dialogs.last().text,
                      QStringLiteral("在有其它工资项目参与计算的情况下，公式中不能调用本项目！"));
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));

            // Double clicks and symbols add their own spacing, which the display text keeps.
            editor.BBT_ClearClick();
            editor.LV_ItemDblClick(editor.LV_Item->topLevelItem(0));
            editor.SymbolClick("+");
            editor.LV_ItemDblClick(editor.LV_Item->topLevelItem(1));
            editor.SymbolClick("*");
            editor.SymbolClick("2");
            EXPECT_EQ(editor.MemoFormula->toPlainText(), QStringLiteral(" 基本工资 + 岗位工资 *2"));
            dialogs.answer(platform::Ok);
            editor.BBT_SaveClick();
            EXPECT_EQ(dialogs.last().text, QStringLiteral("您定义的公式已经成功保存！"));
            EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);

            // Dividing by zero makes the save fail; the stored formula checked after the dialogs
            // close is still the earlier valid one.
            editor.SymbolClick("/");
            editor.SymbolClick("0");
            dialogs.answer(platform::Ok);
            editor.BBT_SaveClick();
            EXPECT_EQ(dialogs.last().text, QStringLiteral("您定义的公式错误！"));
        });
        itemDialog.BtnFormulaClick();
    });
    window->NiEditItemClick();

    // The stored form refers to items by tokens built from their numbers, while the list's fourth
    // column shows the names.
    EXPECT_EQ(db().scalar("SELECT sFormula FROM stsySalaryItem WHERE iSalaryItemNo=:i", {{"i", netPay}}).toString(),
              payroll::itemToken(basic) + " +" + payroll::itemToken(post) + " *2");
    EXPECT_EQ(window->LViewSalaryItem->topLevelItem(2)->text(3), QStringLiteral("基本工资 + 岗位工资 *2"));

    // The item a formula uses cannot be deleted.
    window->SelectItemRow(0);
    // Basic pay is used by net pay's formula, so deleting it is refused and all three items
    // remain.
    dialogs.answer(platform::Ok);
    window->NiDeletClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("不能删除"));
    EXPECT_EQ(itemNames().size(), 3);
}

TEST_F(SuitWindowTest, TheValueBoxLetsOnlyNumberKeysThrough)
{
    // The dialog is built on its own and cleared first, because it may start with a default value.
    TFrmEditItem dialog;
    dialog.EdtItemValue->clear();
    const auto type = [&](int key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(dialog.EdtItemValue, &press);
    };
    // Worked trace: 1 is kept, the first point is kept, the second point, the minus and the letter
    // are dropped, and 5 is kept, giving 1.5.
    type(Qt::Key_1, "1");
    type(Qt::Key_Period, ".");
    type(Qt::Key_Period, ".");
    type(Qt::Key_Minus, "-");
    type(Qt::Key_A, "a");
    type(Qt::Key_5, "5");
    EXPECT_EQ(dialog.EdtItemValue->text(), QStringLiteral("1.5"));
    // Backspace passes the filter and removes the last character.
    type(Qt::Key_Backspace, "\b");
    EXPECT_EQ(dialog.EdtItemValue->text(), QStringLiteral("1."));
}

TEST_F(SuitWindowTest, DeletingASetAsksFirst)
{
    newSuit(QStringLiteral("甲"));
    const int suitNo = window->LV_Suit->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    // An employee assigned to the suit makes the confirmation list who uses it.
    db().execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, iflag) VALUES (1, 'A01', '张三', 2)"));
    db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1, :Suit, 0)"),
                 {{QStringLiteral("Suit"), suitNo}});
    // Answering No keeps the suit. The question lists the suit, its items and its employees as
    // name and employee number.
    dialogs.answer(platform::No);
    window->NsDeletClick();
    // The set, the items and the assignments that go with it.
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("请确信要删除此工资账套?\n【甲】\n工资项目：实发工资\n使用此账套的员工：张三(A01)"));
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(window->LV_Suit->topLevelItemCount(), 1);
    // The suit is reselected before the second attempt so that the delete applies to it.
    window->SelectSuit(window->LV_Suit->topLevelItem(0)->data(0, Qt::UserRole).toInt());
    dialogs.answer(platform::Yes);
    window->NsDeletClick();
    EXPECT_EQ(window->LV_Suit->topLevelItemCount(), 0);
    EXPECT_EQ(window->LViewSalaryItem->topLevelItemCount(), 0);
    // With no suit left to select, deleting only shows a hint.
    dialogs.answer(platform::Ok);
    window->NsDeletClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先选择要删除的工资账套"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
}

TEST_F(SuitWindowTest, DeletingAnItemNamesIt)
{
    newSuit(QStringLiteral("乙"));
    newItem(QStringLiteral("交通补贴"));
    ASSERT_EQ(itemNames(), (QStringList{QStringLiteral("交通补贴"), QStringLiteral("实发工资")}));
    window->SelectItemRow(0);
    dialogs.answer(platform::Yes);
    window->NiDeletClick();
    // The confirmation names the item in brackets; Yes removes it and only net pay is left.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请确信要删除此工资项目?\n【交通补贴】"));
    EXPECT_EQ(itemNames(), QStringList{QStringLiteral("实发工资")});
}

TEST_F(SuitWindowTest, TheEditorRefusesAMissingItem)
{
    TFrmEditFormula editor;
    // No item 4711 exists in the test data, so loading fails and an error box is shown.
    editor.ItemNo = QStringLiteral("4711");
    editor.SuitNo = QStringLiteral("1");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(editor.LoadFormula());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您要编辑公式的项目并不存在！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
}

} // namespace
