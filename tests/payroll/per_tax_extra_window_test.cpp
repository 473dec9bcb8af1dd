/*
 * Tests the supplementary tax window against bracket tables stored as iType 202 rows of
 * sthrmsBaseInfo, grouped by sName, where the chosen table's name also serves as the threshold C
 * and the tax is (A - C) x rate - quick deduction. Each test writes the remembered table, source
 * item and target item to the registry, then opens a fresh window with optional month arguments.
 * The window reads those keys, lists the brackets and, given a month, lists the department's
 * employees. Boxes and modal editors are answered in advance through dialogs and checked
 * afterwards through seen() and last().
 */
#include "payroll/tax/frm_per_tax_extra.h"

#include "core/modules/module_registry.h"
#include "payroll/payroll_windows.h"
#include "payroll/salary_list_globals.h"
#include "payroll/tax/frm_edit_cess.h"
#include "platform/registry.h"
#include "salary_manage_fixture.h"
#include "support/refused_writes.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

// Bracket tables "800" (the worked example, open at the top) and "1000" (a
// fractional rate, a gap from 3000 to 4000 and none above 6000); a month whose set holds "业绩"
// (position 1) and "提成" (2).
class PerTaxExtraWindowTest : public SalaryManageFixture {
protected:
    // The columns map as level fValue, rate fPara1, quick deduction fPara2, begin sPara1 and end
    // sPara2, where an empty end leaves the bracket open at the top. Table "1000" is inserted out
    // of level order, and ComputesWithTheStoredBrackets still expects its rows listed by level.
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        // SalaryNumberMask is a global shared by every window, so it is set here and set back in
        // TearDown; otherwise a test that changes it would affect the next one.
        SalaryNumberMask = QStringLiteral("0.00");
        db().execute(QStringLiteral(
            "INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, sPara1, sPara2) VALUES "
            "(801, 202, '800', 1, 5, 0, '0', '500'), (802, 202, '800', 2, 10, 25, '500', ''), "
            "(913, 202, '1000', 3, 20, 300, '4000', '6000'), (911, 202, '1000', 1, 3, 0, '0', '1000'), "
            "(912, 202, '1000', 2, 12.5, 95, '1000', '3000')"));
        // Employees 1 and 2 belong to department 01, which monthArgs selects, so only they are
        // listed. Their numbers are swapped against their ids, so the number order puts 李四 (id 2)
        // first.
        addDept(QStringLiteral("01"), QStringLiteral("总部"));
        addDept(QStringLiteral("02"), QStringLiteral("工厂"));
        addEmployee(1, QStringLiteral("A002"), QStringLiteral("张三"), QStringLiteral("01"));
        addEmployee(2, QStringLiteral("A001"), QStringLiteral("李四"), QStringLiteral("01"));
        addEmployee(3, QStringLiteral("B001"), QStringLiteral("王五"), QStringLiteral("02"));
        addSuit(1, QStringLiteral("工资"));
        addTitles(month, {{QStringLiteral("业绩"), QString()}, {QStringLiteral("提成"), QString()}});
        // The two values fill month positions 1 (业绩, the source) and 2 (提成, the target). The
        // target starts at 0, so the import tests can tell whether anything was written.
        addRow(1, month, {1500, 0});
        addRow(2, month, {800, 0});
        addRow(3, month, {9000, 0});
    }
    void TearDown() override
    {
        window.reset();
        SalaryNumberMask = QStringLiteral("0.00");
    }

    // These three keys are read when the window is created. Tests must therefore call this before
    // open.
    void remember(const QString &table, const QString &source, const QString &target)
    {
        platform::Registry::setValue(QStringLiteral("ptaxbextra"), table);
        platform::Registry::setValue(QStringLiteral("ptaxbextraItems1"), source);
        platform::Registry::setValue(QStringLiteral("ptaxbextraItems2"), target);
    }
    // The window is replaced rather than reused. The arguments are applied before FormShow so that
    // the suit, batch, date, department and position labels are set before the show loads the
    // month.
    void open(const ModuleArgs &args = {})
    {
        window = std::make_unique<TFrmPerTaxExtra>();
        window->applyArgs(args);
        window->FormShow();
    }
    // Lbl_Posit is the source item's position in the month. RefreshNeedsTheSourceItem passes "-1"
    // for an item the set lacks.
    ModuleArgs monthArgs(const QString &posit = QStringLiteral("1"))
    {
        return {{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_DeptNo", "01"},
                {"Lbl_Posit", posit}};
    }
    // Each row becomes level|begin|end|rate|deduction, so a whole list compares in one assertion.
    // An empty end cell marks the open-ended bracket.
    QStringList brackets() const
    {
        QStringList out;
        for (int i = 0; i < window->LV_CessList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = window->LV_CessList->topLevelItem(i);
            out << QStringList{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)}.join('|');
        }
        return out;
    }
    // The row is id|name|amount|tax followed by the two hidden columns. An untaxed employee reads
    // "0|0|0" in the last three cells, while a taxed one shows its tax and two empty cells.
    QStringList employees() const
    {
        QStringList out;
        for (int i = 0; i < window->LV_PerTax->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = window->LV_PerTax->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << item->text(c);
            out << cells.join('|');
        }
        return out;
    }
    // setCurrentItem also selects the row, and the edit, delete and double-click handlers act on
    // it.
    void select(int row) { window->LV_CessList->setCurrentItem(window->LV_CessList->topLevelItem(row)); }
    QString header(int column) const { return window->LV_PerTax->headerItem()->text(column); }

    std::unique_ptr<TFrmPerTaxExtra> window;
};

struct ExtraCase {
    const char *amount;
    // The result is kept as text because the window writes "0" for an untaxed amount and masked
    // text otherwise, and both are compared exactly.
    const char *result; // in the list, "0.00" mask; "0" when A - C is not above 0
};

TEST_F(PerTaxExtraWindowTest, ComputesWithTheStoredBrackets)
{
    remember(QStringLiteral("1000"), QStringLiteral("业绩"), QStringLiteral("提成"));
    open();
    EXPECT_EQ(brackets(), (QStringList{"1|0|1000|3|0.00", "2|1000|3000|12.5|95.00", "3|4000|6000|20|300.00"}));
    // C 1000: (A - C) x rate - quick deduction.
    const QList<ExtraCase> cases{
        {"900", "0"},           // A below C
        {"1000", "0"},          // A equal to C
        {"1001", "0.03"},       // X 1 at 3 %
        {"1999", "29.97"},      // X 999 at 3 %
        {"2000", "30.00"},      // X 1000 on the bound: 12.5 % as stored, 125 - 95
        {"2001", "30.13"},      // 125.125 - 95 = 30.125, half away from zero
        {"3999", "279.88"},     // X 2999: 374.875 - 95
        {"4000", "0.00"},       // X 3000 in the gap: no rate, no deduction
        {"4999", "0.00"},       // X 3999 still in the gap
        {"5000", "500.00"},     // X 4000 at 20 %: 800 - 300
        {"6999", "899.80"},     // X 5999: 1199.80 - 300
        {"7000", "0.00"},       // X 6000: above the last bracket
    };
    for (const ExtraCase &c : cases) {
        SCOPED_TRACE(c.amount);
        window->Edt_Salary->setText(QString::fromLatin1(c.amount));
        // Only an amount not above C raises the 提醒 box, so only those cases answer it in advance.
        // The count of two after the loop shows that amounts in the gap or above the last bracket
        // give 0.00 without a box.
        if (QString::fromLatin1(c.result) == "0")
            dialogs.answer(platform::Ok);
        window->BBtn_CountClick();
        if (QString::fromLatin1(c.result) == "0") {
            EXPECT_EQ(dialogs.last().caption, "提醒");
            EXPECT_EQ(dialogs.last().text, "您的收入在【1000】元以内\r不用上税！");
            EXPECT_EQ(window->Edt_PerTax->text(), "0.00");
        } else {
            EXPECT_EQ(window->Edt_PerTax->text(), QString::fromLatin1(c.result));
        }
    }
    EXPECT_EQ(dialogs.seen().size(), 2u);

    // No tax after a tax: neither the earlier result nor its bracket stays.
    window->Edt_Salary->setText(QStringLiteral("2000"));
    // A taxed amount leaves its bracket selected. The untaxed amount that follows must clear both
    // the result and that selection.
    window->BBtn_CountClick();
    ASSERT_EQ(window->Edt_PerTax->text(), "30.00");
    ASSERT_EQ(window->LV_CessList->selectedItems().size(), 1);
    window->Edt_Salary->setText(QStringLiteral("900"));
    dialogs.answer(platform::Ok);
    window->BBtn_CountClick();
    EXPECT_EQ(window->Edt_PerTax->text(), "0.00");
    EXPECT_TRUE(window->LV_CessList->selectedItems().isEmpty());

    // The same amounts for the month's employees, in the salary mask.
    db().execute(QStringLiteral("DELETE FROM stsySalaryDetail"));
    // With the old detail rows deleted, only these employees have month rows. Their numbers C100
    // to C111 sort in case order, so list row i matches cases[i].
    for (int i = 0; i < cases.size(); ++i) {
        addEmployee(100 + i, QStringLiteral("C%1").arg(100 + i), QStringLiteral("员工"), QStringLiteral("01"));
        addRow(100 + i, month, {QString::fromLatin1(cases[i].amount).toDouble(), 0});
    }
    // The window was opened without month arguments, so the labels are set by hand. Lbl_Posit
    // stays unset because the refresh looks up the source item by its remembered name, as
    // RefreshNeedsTheSourceItem shows.
    window->Lbl_SuitNo->setText("1");
    window->Lbl_BatchNo->setText("5");
    window->Lbl_Date->setText("2024-03");
    window->Lbl_DeptNo->setText("01");
    window->BBtn_RefreshCountClick();
    ASSERT_EQ(window->LV_PerTax->topLevelItemCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].amount);
        const QTreeWidgetItem *item = window->LV_PerTax->topLevelItem(i);
        EXPECT_EQ(item->text(3), QString::fromLatin1(cases[i].result));
        const bool untaxed = QString::fromLatin1(cases[i].result) == "0";
        // Only the A-not-above-C cases set the hidden flag column to "0". Gap and over-top amounts
        // show "0.00" with the column left empty.
        EXPECT_EQ(item->text(4), untaxed ? "0" : "");
    }
    EXPECT_TRUE(window->LV_PerTax->isColumnHidden(4));
    EXPECT_TRUE(window->LV_PerTax->isColumnHidden(5));
}

TEST_F(PerTaxExtraWindowTest, TheWorkedExampleAndTheSalaryMask)
{
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("提成"));
    SalaryNumberMask = QStringLiteral("0.000");
    open(monthArgs());
    // The list cells follow the three-decimal mask, but the single-result box checked below still
    // shows two decimals.
    EXPECT_EQ(brackets(), (QStringList{"1|0|500|5|0.000", "2|500||10|25.000"}));
    // Employee number order; 1500: (1500 - 800) x 10 % - 25 = 45; 800 gives "0".
    EXPECT_EQ(employees(), (QStringList{"2|李四|800.000|0|0|0", "1|张三|1500.000|45.000||"}));
    // The tinted row is the taxed employee 张三. QuickDeduct keeps the deduction of the last bracket
    // used, 25 from level 2.
    EXPECT_EQ(window->LV_PerTax->topLevelItem(1)->background(0).color(), QColor(255, 238, 230));
    EXPECT_EQ(double(window->QuickDeduct), 25.0);
    window->Edt_Salary->setText(QStringLiteral("1500"));
    window->BBtn_CountClick();
    EXPECT_EQ(window->Edt_PerTax->text(), "45.00");
    // The open-ended row takes any amount: 100000 x 10 % - 25.
    window->Edt_Salary->setText(QStringLiteral("100800"));
    window->BBtn_CountClick();
    EXPECT_EQ(window->Edt_PerTax->text(), "9975.00");
}

TEST_F(PerTaxExtraWindowTest, TableNamesInOrderAndTheChoiceIsRemembered)
{
    open();
    // The names come in text order, so "800" follows "5000". With nothing remembered, the first
    // name is chosen and its three brackets are listed.
    EXPECT_EQ(window->CbB_LevelSalary->count(), 3);
    EXPECT_EQ(window->CbB_LevelSalary->itemText(0), "1000");
    EXPECT_EQ(window->CbB_LevelSalary->itemText(1), "5000");
    EXPECT_EQ(window->CbB_LevelSalary->itemText(2), "800");
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "1000");
    EXPECT_EQ(brackets().size(), 3);

    // Choosing another table reloads the brackets and writes the registry key at once, which is
    // why the next open comes back to "800".
    window->CbB_LevelSalary->setCurrentIndex(2);
    EXPECT_EQ(brackets(), (QStringList{"1|0|500|5|0.00", "2|500||10|25.00"}));
    EXPECT_EQ(platform::Registry::value(QStringLiteral("ptaxbextra")), "800");

    open();
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "800");
    EXPECT_EQ(brackets().size(), 2);

    // "刷新&R" lists the names again and comes back to the remembered one.
    db().execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, "
                                "sPara1, sPara2) VALUES (990, 202, '0', 1, 1, 0, '0', '')"));
    // The refresh picks up the new table "0" and keeps the remembered choice instead of jumping to
    // the first name.
    window->BBtn_RefreshClick();
    EXPECT_EQ(window->CbB_LevelSalary->count(), 4);
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "800");
    EXPECT_EQ(brackets().size(), 2);
}

TEST_F(PerTaxExtraWindowTest, WithoutAnyTable)
{
    db().execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType=202"));
    open();
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "");
    EXPECT_TRUE(brackets().isEmpty());
    // With no bracket rows at all, the rate lookup returns 0 rather than failing.
    EXPECT_EQ(double(window->GetExtraTaxRate(1000)), 0.0);

    remember(QStringLiteral("800"), QString(), QString());
    open();
    // A remembered name is shown even when the table holds no rows. An amount above C then finds
    // no bracket and gives 0.00.
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "800");
    EXPECT_TRUE(brackets().isEmpty());
    window->Edt_Salary->setText(QStringLiteral("1500"));
    window->BBtn_CountClick();
    EXPECT_EQ(window->Edt_PerTax->text(), "0.00");

    // The first bracket of a new table takes its name from C.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        auto &editor = static_cast<TFrmEditCess &>(d);
        EXPECT_EQ(editor.windowTitle(), "新增税率");
        EXPECT_EQ(editor.Edt_ini->text(), "800");
        editor.Edt_End->clear();
        editor.Edt_cess->setText(QStringLiteral("10"));
        editor.BBtn_SaveClick();
    });
    // The editor's level and begin were left untouched and come out as 0. The open end, rate 10
    // and empty deduction give "0|0||10|0.00".
    window->N_AddClick();
    EXPECT_EQ(brackets(), (QStringList{"0|0||10|0.00"}));
}

TEST_F(PerTaxExtraWindowTest, BracketMaintenance)
{
    remember(QStringLiteral("800"), QString(), QString());
    open();
    window->LV_CessList->setCurrentItem(nullptr);
    // Both answers are queued first because each handler shows its own notice when no row is
    // current, and they are consumed in order.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->N_EditClick();
    window->N_DeleteClick();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].caption, "编辑");
    EXPECT_EQ(dialogs.seen()[0].text, "请您选择要编辑的税率！");
    EXPECT_EQ(dialogs.seen()[1].caption, "删除");
    EXPECT_EQ(dialogs.seen()[1].text, "请您选择要删除的税率！");

    // Double-click without a selection adds, with one edits.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        auto &editor = static_cast<TFrmEditCess &>(d);
        EXPECT_EQ(editor.windowTitle(), "新增税率");
        editor.SE_Rank->setValue(3);
        editor.Edt_begin->setText(QStringLiteral("2000"));
        editor.Edt_End->clear();
        editor.Edt_cess->setText(QStringLiteral("20"));
        editor.Edt_QuickDec->setText(QStringLiteral("225"));
        editor.BBtn_SaveClick();
    });
    // With no row current, the double-click opens the add editor. After select(0) it opens the
    // edit editor instead, with Lbl_ID showing iBaseInfoID 801 and the rate in the mask.
    window->LV_CessListDblClick();
    EXPECT_EQ(brackets().size(), 3);
    select(0);
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        auto &editor = static_cast<TFrmEditCess &>(d);
        EXPECT_EQ(editor.windowTitle(), "编辑税率表");
        EXPECT_EQ(editor.Lbl_ID->text(), "801");
        EXPECT_EQ(editor.Edt_cess->text(), "5.00");
        editor.Edt_cess->setText(QStringLiteral("2.5"));
        editor.BBtn_SaveClick();
    });
    window->LV_CessListDblClick();
    EXPECT_EQ(brackets().first(), "1|0|500|2.5|0.00");

    // Deleted at once, without a question.
    select(1);
    window->N_DeleteClick();
    EXPECT_EQ(brackets(), (QStringList{"1|0|500|2.5|0.00", "3|2000||20|225.00"}));
    // The four seen entries are the two notices and the two editors, so the delete added no box.
    EXPECT_EQ(dialogs.seen().size(), 4u);

    // A refused DELETE must show the error box with a beep and keep both rows. The refusal is
    // lifted right after the click so that later steps and teardown can write again.
    refuseWrites(db(), "keep_brackets", "DELETE", "sthrmsBaseInfo");
    select(0);
    dialogs.answer(platform::Ok);
    window->N_DeleteClick();
    allowWrites(db(), "keep_brackets", "sthrmsBaseInfo");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "删除数据出现错误！");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(brackets().size(), 2);
}

TEST_F(PerTaxExtraWindowTest, RefreshNeedsTheSourceItem)
{
    remember(QStringLiteral("800"), QStringLiteral("奖金"), QStringLiteral("提成"));
    open(monthArgs(QStringLiteral("-1")));
    EXPECT_TRUE(employees().isEmpty());
    dialogs.answer(platform::Ok);
    // The source item 奖金 is not in the month's set, so the refresh only shows the notice and
    // leaves Lbl_Posit at "-1".
    window->BBtn_RefreshCountClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text, "此工资套帐没有指定【奖金】\r请先到[套帐维护]指定【奖金】工资项！");
    EXPECT_EQ(window->Lbl_Posit->text(), "-1");

    // Changing the source combo is enough. The next refresh resolves 业绩 to position 1 and lists
    // the employees again.
    window->CbB_SalaryItem->setEditText(QStringLiteral("业绩"));
    window->BBtn_RefreshCountClick();
    EXPECT_EQ(window->Lbl_Posit->text(), "1");
    EXPECT_EQ(employees(), (QStringList{"2|李四|800.00|0|0|0", "1|张三|1500.00|45.00||"}));
}

TEST_F(PerTaxExtraWindowTest, ImportWritesEveryRow)
{
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("提成"));
    open(monthArgs());
    window->BBtn_ImportClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // Employee 1 gets its tax of 45, and the dialog closes as accepted without any box.
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, fItem2 FROM stsySalaryDetail ORDER BY iEmplyID"),
              (QStringList{"1|45", "2|0", "3|0"}));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PerTaxExtraWindowTest, ImportRefusesAMissingTarget)
{
    // The target 扣款 has no place in the month, so the import stops before writing and the dialog
    // stays open.
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("扣款"));
    open(monthArgs());
    dialogs.answer(platform::Ok);
    window->BBtn_ImportClick();
    EXPECT_EQ(dialogs.last().caption, "提醒:不能导入");
    EXPECT_EQ(dialogs.last().text, "此工资套帐没有指定【扣款】\r请先到[套帐维护]指定【扣款】工资项！");
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(rowTexts(db(), "SELECT fItem2 FROM stsySalaryDetail ORDER BY iEmplyID"),
              (QStringList{"0", "0", "0"}));
}

TEST_F(PerTaxExtraWindowTest, AFailingRowLeavesNothing)
{
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("提成"));
    // Employee 2 now has a tax of (2000 - 800) x 10 % - 25 = 95, so a partly written import would
    // show. The refused update of employee 1 must leave every row at 0.
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=2000 WHERE iEmplyID=2"));
    open(monthArgs());
    refuseWrites(db(), "no_pay_for_one", "UPDATE", "stsySalaryDetail", "NEW.iEmplyID = 1");
    dialogs.answer(platform::Ok);
    window->BBtn_ImportClick();
    allowWrites(db(), "no_pay_for_one", "stsySalaryDetail");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(rowTexts(db(), "SELECT fItem2 FROM stsySalaryDetail ORDER BY iEmplyID"),
              (QStringList{"0", "0", "0"}));
}

TEST_F(PerTaxExtraWindowTest, ChoicesAreAppliedAtCreationAndWrittenOnChange)
{
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("提成"));
    open();
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "800");
    EXPECT_EQ(window->CbB_SalaryItem->currentText(), "业绩");
    EXPECT_EQ(window->CbB_CessItem->currentText(), "提成");
    EXPECT_EQ(header(2), "业绩");
    EXPECT_EQ(header(3), "提成");

    // Editing either combo renames its list header and writes its registry key at once, while the
    // table key stays unchanged.
    window->CbB_SalaryItem->setEditText(QStringLiteral("奖金"));
    window->CbB_CessItem->setEditText(QStringLiteral("绩效"));
    EXPECT_EQ(header(2), "奖金");
    EXPECT_EQ(header(3), "绩效");
    EXPECT_EQ(platform::Registry::value(QStringLiteral("ptaxbextraItems1")), "奖金");
    EXPECT_EQ(platform::Registry::value(QStringLiteral("ptaxbextraItems2")), "绩效");
    EXPECT_EQ(platform::Registry::value(QStringLiteral("ptaxbextra")), "800");
}

TEST_F(PerTaxExtraWindowTest, AFailedMonthQueryKeepsTheList)
{
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("提成"));
    open(monthArgs());
    dialogs.answer(platform::Ok);
    // The call with these arguments fails. The error box appears and the two rows loaded by open
    // are kept.
    EXPECT_FALSE(window->LoadExtraIncome(month.Date, 5, 51, QStringLiteral("01"), 1));
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(window->LV_PerTax->topLevelItemCount(), 2);
}

TEST_F(PerTaxExtraWindowTest, TheRegisteredWindowNamesItsItemsAtOnce)
{
    remember(QStringLiteral("800"), QStringLiteral("业绩"), QStringLiteral("提成"));
    RegisterPayrollWindows();
    // The registry creates the window by class name and sets the global FrmPerTaxExtra to it. The
    // header names are already in place before any FormShow, and UpdateModuleWindow applies new
    // arguments to the same window.
    std::unique_ptr<QWidget> made(CreateModuleWindow(QStringLiteral("TFrmPerTaxExtra"), QString(), monthArgs("0")));
    auto *extra = qobject_cast<TFrmPerTaxExtra *>(made.get());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(FrmPerTaxExtra.data(), extra);
    const QAbstractItemModel *model = extra->LV_PerTax->model();
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "提成");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "业绩");
    UpdateModuleWindow(QStringLiteral("TFrmPerTaxExtra"), extra, monthArgs("1"));
    EXPECT_EQ(extra->Lbl_Posit->text(), "1");

    // The calculator settings narrow the window, hide Pnl_Right through its zero width and show
    // Lbl_EmName with the right-click hint.
    std::unique_ptr<QWidget> calculator(CreateModuleWindow(
        QStringLiteral("TFrmPerTaxExtra"), QString(),
        {{"Width", 329}, {"Pnl_Right.Width", 0}, {"Lbl_EmName.Visible", true}, {"Lbl_Posit", "0"}}));
    auto *narrow = qobject_cast<TFrmPerTaxExtra *>(calculator.get());
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->width(), 329);
    EXPECT_TRUE(narrow->Pnl_Right->isHidden());
    EXPECT_FALSE(narrow->Lbl_EmName->isHidden());
    EXPECT_EQ(narrow->Lbl_EmName->text(), "在税率表中点鼠标右键可以新增、编辑、删除税率");
}

} // namespace
