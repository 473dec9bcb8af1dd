/*
 * Tests the income tax window, which uses a fixed nine-bracket table, a threshold typed in
 * CbB_LevelSalary (1600 by default, remembered under "ptaxb") and three ways of computing. In the
 * employee mode the tax is (income - threshold) in the bracket's rate minus its deduction. In the
 * company mode the income is taken as after-tax pay and grossed up. In bonus mode, TaxMode 1, the
 * bracket is found from a monthly share of the bonus. Tests open a fresh window with month
 * arguments, then drive the mode buttons, count buttons and import, checking list cells, boxes and
 * the month's salary detail rows.
 */
#include "payroll/tax/frm_per_tax.h"

#include "core/modules/module_registry.h"
#include "payroll/payroll_windows.h"
#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "salary_manage_fixture.h"
#include "support/refused_writes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

// A set whose month holds the taxable income (position 1), the tax (2),
// the gross pay (3), the rate (4), the year-end bonus (5) and its tax (6).
class PerTaxWindowTest : public SalaryManageFixture {
protected:
    // Department 0101 sits under 01, and employee 1 belongs to it. The month listing for
    // department 01 still includes that employee, so the department filter takes in
    // sub-departments.
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        SalaryNumberMask = QStringLiteral("0.00");
        addDept(QStringLiteral("01"), QStringLiteral("总部"));
        addDept(QStringLiteral("0101"), QStringLiteral("财务科"));
        addDept(QStringLiteral("02"), QStringLiteral("工厂"));
        addEmployee(1, QStringLiteral("A002"), QStringLiteral("张三"), QStringLiteral("0101"));
        addEmployee(2, QStringLiteral("A001"), QStringLiteral("李四"), QStringLiteral("01"));
        addEmployee(3, QStringLiteral("B001"), QStringLiteral("王五"), QStringLiteral("02"));
        addSuit(1, QStringLiteral("工资"));
    }
    void TearDown() override
    {
        window.reset();
        SalaryNumberMask = QStringLiteral("0.00");
    }

    // The six names fill month positions 1 to 6 in the order that the window's income, tax, gross,
    // rate, bonus and bonus tax items expect. ModeNoticesWhenTheMonthLacksTheItems keeps only the
    // first two.
    void fullSet()
    {
        addTitles(month, {{QStringLiteral("应纳税收入"), QString()},
                          {QStringLiteral("个人所得税"), QString()},
                          {QStringLiteral("含税应发"), QString()},
                          {QStringLiteral("个税税率"), QString()},
                          {QStringLiteral("年终奖"), QString()},
                          {QStringLiteral("年终奖个税"), QString()}});
    }
    // Position 5 holds each employee's bonus, 12000 and 600. Employee 3 is in department 02 and
    // serves to show that other departments are never written.
    void rows(double first, double second, double third = 5000)
    {
        addRow(1, month, {first, 0, 0, 0, 12000, 0});
        addRow(2, month, {second, 0, 0, 0, 600, 0});
        addRow(3, month, {third, 0, 0, 0, 0, 0});
    }

    // Only the bonus mode passes BonusItemPos. The monthly mode leaves it at -1, as
    // MonthlyImportListsTheDepartmentAndComputesAtOnce checks.
    ModuleArgs monthArgs(int taxMode = 0)
    {
        ModuleArgs args{{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"},
                        {"Lbl_DeptNo", "01"},  {"Lbl_Posit", "1"},  {"TaxMode", taxMode}};
        if (taxMode == 1)
            args.insert("BonusItemPos", 5);
        return args;
    }
    void open(const ModuleArgs &args)
    {
        window = std::make_unique<TFrmPerTax>();
        window->applyArgs(args);
        window->FormShow();
    }

    QStringList cells(int row) const
    {
        const QTreeWidgetItem *item = window->LV_PerTax->topLevelItem(row);
        QStringList out;
        for (int c = 0; c < window->LV_PerTax->columnCount(); ++c)
            out << item->text(c);
        return out;
    }
    // A hidden column reads as "-", so one comparison covers both visibility and header text.
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < window->LV_PerTax->columnCount(); ++c)
            out << (window->LV_PerTax->isColumnHidden(c) ? QStringLiteral("-") : window->LV_PerTax->headerItem()->text(c));
        return out;
    }

    std::unique_ptr<TFrmPerTax> window;
};

TEST_F(PerTaxWindowTest, MonthlyImportListsTheDepartmentAndComputesAtOnce)
{
    fullSet();
    rows(3000, 3500);
    open(monthArgs());
    ASSERT_EQ(window->LV_PerTax->topLevelItemCount(), 2);
    // Employee number order; 3500: X 1900, 190 - 25; 3000: X 1400, 140 - 25.
    EXPECT_EQ(cells(0), (QStringList{"A001", "李四", "3500.00", "165.00", "", ""}));
    EXPECT_EQ(cells(1), (QStringList{"A002", "张三", "3000.00", "115.00", "", ""}));
    // Each row keeps the employee id under Qt::UserRole, which the import uses to find the detail
    // row. Every row starts ticked.
    EXPECT_EQ(window->LV_PerTax->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(window->LV_PerTax->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(headers(), (QStringList{"编号", "姓名", "应纳税收入", "个人所得税", "-", "-"}));
    EXPECT_EQ(window->BonusItemPos, -1);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PerTaxWindowTest, IncomeAtTheThresholdGivesZeroCells)
{
    fullSet();
    rows(1600, 1600.01);
    open(monthArgs());
    // At exactly 1600 (cells(1), 张三) the three cells read "0", the untaxed form. At 1600.01 the
    // tax is computed and rounds to 0.00.
    EXPECT_EQ(cells(0).mid(3), (QStringList{"0.00", "", ""})); // X 0.01: 0.0005 rounds to 0.00
    EXPECT_EQ(cells(1).mid(3), (QStringList{"0", "0", "0"}));
}

TEST_F(PerTaxWindowTest, CompanyBorneGrossesUpAndShowsTheRateApplied)
{
    fullSet();
    rows(3000, 3500);
    open(monthArgs());
    window->RBtn_CPtax->setChecked(true);
    window->RBtn_CPtaxClick();
    EXPECT_EQ(headers(), (QStringList{"编号", "姓名", "应纳税收入", "个人所得税", "含税应发", "-"}));
    // 3500 keeps 1900, in the after-tax range of 15 %: X = (1900 - 125) / 0.85
    // = 2088.24, G = 3688.24, tax 313.24 - 125 = 188.24, and 3688.24 - 188.24 = 3500.
    EXPECT_EQ(cells(0).mid(3), (QStringList{"188.24", "3688.24", ""}));
    // For 3000, 1400 is kept, in the 10 % after-tax range: X = (1400 - 25) / 0.9 = 1527.78, G =
    // 3127.78, and the tax is 152.78 - 25 = 127.78.
    EXPECT_EQ(cells(1).mid(3), (QStringList{"127.78", "3127.78", ""}));
    window->ChB_PerTaxRateInput->setChecked(true);
    window->ChB_PerTaxRateInputClick();
    EXPECT_EQ(headers().last(), "税率");
    EXPECT_EQ(cells(0).mid(3), (QStringList{"188.24", "3688.24", "0.15"}));
    EXPECT_TRUE(dialogs.seen().empty());

    // Unticking changes nothing until the next computation.
    window->ChB_PerTaxRateInput->setChecked(false);
    // The rate column is hidden and cleared only by the next BBtn_CountAll, not by the tick box
    // itself.
    window->ChB_PerTaxRateInputClick();
    EXPECT_EQ(cells(0).last(), "0.15");
    window->BBtn_CountAllClick();
    EXPECT_EQ(cells(0).last(), "");
    EXPECT_EQ(headers().last(), "-");

    // Back to the employee's own tax.
    window->RBtn_PPtax->setChecked(true);
    window->RBtn_PPtaxClick();
    EXPECT_EQ(cells(0).mid(3), (QStringList{"165.00", "", ""}));
}

TEST_F(PerTaxWindowTest, CompanyBorneBelowTheThresholdKeepsTheIncomeAsGross)
{
    fullSet();
    rows(1500, 3000);
    open(monthArgs());
    window->RBtn_CPtax->setChecked(true);
    window->RBtn_CPtaxClick();
    // An income below the threshold is already its own gross: tax "0", gross equal to the income,
    // rate "0".
    EXPECT_EQ(cells(1).mid(3), (QStringList{"0", "1500.00", "0"}));
}

TEST_F(PerTaxWindowTest, ModeNoticesWhenTheMonthLacksTheItems)
{
    addTitles(month, {{QStringLiteral("应纳税收入"), QString()}, {QStringLiteral("个人所得税"), QString()}});
    addRow(1, month, {3000, 0});
    open(monthArgs());
    // Each mode switch shows its notice once. The two answers are queued before either click.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->RBtn_CPtax->setChecked(true);
    window->RBtn_CPtaxClick();
    window->ChB_PerTaxRateInput->setChecked(true);
    window->ChB_PerTaxRateInputClick();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].caption, "提醒");
    EXPECT_EQ(dialogs.seen()[0].text,
              "您没有设定【含税应发】项工资，所以不能导入此项工资,请到[套账维护]中修改工资项目\r"
              "即：此种模式是由单位承担个税，员工收入是税后工资");
    EXPECT_EQ(dialogs.seen()[1].caption, "提醒");
    EXPECT_EQ(dialogs.seen()[1].text,
              "您没有设定【个税税率】项工资，所以不能导【个税税率】入工资单,请到[套账维护]中修改工资项目\r"
              "即：工资但中将显示个税税率");
    // The computation ran all the same.
    EXPECT_EQ(cells(0).mid(3), (QStringList{"127.78", "3127.78", "0.10"}));

    // The import writes the tax alone: the month has no place for the others.
    window->BBtn_ImportClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(item(1, month.Date, 2), 127.78);
    EXPECT_EQ(rowTexts(db(), "SELECT COALESCE(fItem3, 0), COALESCE(fItem4, 0) FROM stsySalaryDetail WHERE iEmplyID=1"),
              (QStringList{"0|0"}));
}

TEST_F(PerTaxWindowTest, ImportWritesTheTickedRowsToTheirPositions)
{
    fullSet();
    rows(3000, 3500);
    open(monthArgs());
    window->RBtn_CPtax->setChecked(true);
    window->RBtn_CPtaxClick();
    window->ChB_PerTaxRateInput->setChecked(true);
    window->ChB_PerTaxRateInputClick();
    // Invert unticks both rows, and then only 李四 (id 2) is ticked again, so only his detail row
    // may change.
    window->BBtn_InvertClick();
    window->LV_PerTax->topLevelItem(0)->setCheckState(0, Qt::Checked);
    window->BBtn_ImportClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(item(2, month.Date, 2), 188.24);
    EXPECT_DOUBLE_EQ(item(2, month.Date, 3), 3688.24);
    EXPECT_DOUBLE_EQ(item(2, month.Date, 4), 0.15);
    // Unticked: computed, not written; the other department untouched.
    EXPECT_EQ(rowTexts(db(), "SELECT fItem2, fItem3, fItem4 FROM stsySalaryDetail WHERE iEmplyID IN (1, 3) "
                             "ORDER BY iEmplyID"),
              (QStringList{"0|0|0", "0|0|0"}));

    window->BBtn_SelectAllClick();
    EXPECT_EQ(window->LV_PerTax->topLevelItem(1)->checkState(0), Qt::Checked);
}

TEST_F(PerTaxWindowTest, AFailingRowLeavesNothingAndStaysOpen)
{
    fullSet();
    rows(3000, 3500);
    open(monthArgs());
    // The refused update for employee 1 must roll back the write for employee 2 as well, and the
    // window stays open for another try.
    refuseWrites(db(), "no_tax_for_one", "UPDATE", "stsySalaryDetail", "NEW.iEmplyID = 1");
    dialogs.answer(platform::Ok);
    window->BBtn_ImportClick();
    allowWrites(db(), "no_tax_for_one", "stsySalaryDetail");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, "错误");
    EXPECT_EQ(dialogs.seen()[0].text, "保存数据出现错误！");
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(rowTexts(db(), "SELECT fItem2 FROM stsySalaryDetail ORDER BY iEmplyID"),
              (QStringList{"0", "0", "0"}));
}

TEST_F(PerTaxWindowTest, BonusModeComputesTheWholeBonus)
{
    fullSet();
    rows(1000, 3500);
    open(monthArgs(1));
    EXPECT_EQ(window->windowTitle(), "年终奖个税计算器");
    EXPECT_EQ(window->Lbl_PerTax->text(), "年终奖个税");
    EXPECT_TRUE(window->RBtn_PPtax->isHidden());
    EXPECT_TRUE(window->RBtn_CPtax->isHidden());
    EXPECT_FALSE(window->Edt_SalaryNzj->isHidden());
    EXPECT_EQ(headers(), (QStringList{"编号", "姓名", "当月应纳税收入", "年终奖个税收", "年终奖", "-"}));
    // 李四: 600 at 3500, share 50 at 5 %: 30. 张三: 12000 at 1000, share 950: 1200 - 25.
    EXPECT_EQ(cells(0).mid(2), (QStringList{"3500.00", "30.00", "600.00", ""}));
    EXPECT_EQ(cells(1).mid(2), (QStringList{"1000.00", "1175.00", "12000.00", ""}));

    // A share not above zero: 0, and the bonus stays for the next computation.
    window->CbB_LevelSalary->setEditText(QStringLiteral("4100"));
    window->BBtn_CountAllClick();
    EXPECT_EQ(cells(0).mid(3), (QStringList{"0", "600.00", "0"}));
    window->CbB_LevelSalary->setEditText(QStringLiteral("1600"));
    window->BBtn_CountAllClick();
    EXPECT_EQ(cells(0).mid(3), (QStringList{"30.00", "600.00", ""}));

    window->BBtn_ImportClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The bonus tax goes to position 6 only. Positions 2 and 3 stay 0 for employee 1.
    EXPECT_DOUBLE_EQ(item(1, month.Date, 6), 1175);
    EXPECT_DOUBLE_EQ(item(2, month.Date, 6), 30);
    EXPECT_EQ(rowTexts(db(), "SELECT fItem2, fItem3 FROM stsySalaryDetail WHERE iEmplyID=1"), (QStringList{"0|0"}));
}

struct SingleCase {
    const char *name;
    int taxMode;
    const char *income;
    const char *bonus;
    const char *threshold;
    const char *tax;
};

TEST_F(PerTaxWindowTest, SingleCalculation)
{
    const QList<SingleCase> cases{
        {"the example", 0, "3000", "", "1600", "115.00"},
        {"a bound", 0, "2100", "", "1600", "25.00"},
        {"half a cent rounds away from zero", 0, "3000.05", "", "1600", "115.01"},
        {"bonus above the threshold", 1, "2000", "12000", "1600", "1175.00"},
        {"bonus with a shortfall", 1, "1000", "12000", "1600", "1175.00"},
        {"bonus share not above zero", 1, "1000", "600", "1600", "0.00"},
        {"bonus with empty boxes", 1, "", ".", "", "0.00"},
        {"empty threshold counts as 0", 0, "500", "", "", "25.00"},
    };
    for (const SingleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new window, so no result or threshold from the previous case carries
        // over.
        open({{"TaxMode", c.taxMode}});
        window->Edt_Salary->setText(QString::fromUtf8(c.income));
        window->Edt_SalaryNzj->setText(QString::fromUtf8(c.bonus));
        window->CbB_LevelSalary->setEditText(QString::fromUtf8(c.threshold));
        window->BBtn_CountClick();
        EXPECT_EQ(window->Edt_PerTax->text(), QString::fromUtf8(c.tax));
    }
    // The last lookup: 500 at 10 % with 25.
    EXPECT_EQ(double(window->QuickDeduct), 25.0);
    EXPECT_EQ(window->LV_CessList->currentItem(), window->LV_CessList->topLevelItem(1));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PerTaxWindowTest, SingleCalculationWithinTheThresholdIsANoticeAndNoEarlierTaxStays)
{
    for (const int taxMode : {0, 1}) {
        SCOPED_TRACE(taxMode);
        open({{"TaxMode", taxMode}});
        window->CbB_LevelSalary->setEditText(QStringLiteral("1600"));
        window->Edt_Salary->setText(QStringLiteral("2100"));
        window->Edt_SalaryNzj->setText(QStringLiteral("6000"));
        window->BBtn_CountClick();
        ASSERT_NE(window->Edt_PerTax->text(), "0.00");
        ASSERT_EQ(window->LV_CessList->selectedItems().size(), 1);

        // The monthly tax says so; a bonus share not above zero is a tax of 0.
        window->Edt_Salary->setText(QStringLiteral("1600"));
        window->Edt_SalaryNzj->setText(QStringLiteral("0"));
        // Only the monthly mode shows the 提醒 box, so only it gets an answer. In both modes the
        // result and the bracket selection are cleared.
        if (taxMode == 0)
            dialogs.answer(platform::Ok);
        window->BBtn_CountClick();
        if (taxMode == 0) {
            EXPECT_EQ(dialogs.last().caption, "提醒");
            EXPECT_EQ(dialogs.last().text, "您的收入在【1600】元以内\r不用上税！");
        }
        EXPECT_EQ(window->Edt_PerTax->text(), "0.00");
        EXPECT_TRUE(window->LV_CessList->selectedItems().isEmpty());
        EXPECT_EQ(window->LV_CessList->currentItem(), nullptr);
    }
}

TEST_F(PerTaxWindowTest, ResultsFollowTheSalaryMask)
{
    fullSet();
    rows(3000.05, 1600);
    SalaryNumberMask = QStringLiteral("0.000");
    open(monthArgs());
    // Under the three-decimal mask the half cent shows unrounded as 115.005.
    EXPECT_EQ(cells(1).mid(2, 2), (QStringList{"3000.050", "115.005"}));
    SalaryNumberMask = QStringLiteral("0.00");
    // A new mask needs the refresh and then the recount to reach the cells.
    window->BBtn_RefreshClick();
    window->BBtn_CountAllClick();
    EXPECT_EQ(cells(1).mid(2, 2), (QStringList{"3000.05", "115.01"}));
}

TEST_F(PerTaxWindowTest, TheFixedTable)
{
    open({});
    ASSERT_EQ(window->LV_CessList->topLevelItemCount(), 9);
    // The top bracket is open-ended from 100000 at 45 % with a deduction of 15375. The second row
    // carries the light blue tint.
    const QTreeWidgetItem *last = window->LV_CessList->topLevelItem(8);
    EXPECT_EQ((QStringList{last->text(0), last->text(1), last->text(2), last->text(3), last->text(4)}),
              (QStringList{"9", "100000", "", "45", "15375"}));
    EXPECT_EQ(window->LV_CessList->topLevelItem(1)->background(0).color(), QColor(236, 245, 255));
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "1600");
}

TEST_F(PerTaxWindowTest, ThresholdIsRemembered)
{
    platform::Registry::setValue(QStringLiteral("ptaxb"), QStringLiteral("2000"));
    open({});
    EXPECT_EQ(window->CbB_LevelSalary->currentText(), "2000");
    // The edited threshold is written to the registry at once.
    window->CbB_LevelSalary->setEditText(QStringLiteral("2600"));
    EXPECT_EQ(platform::Registry::value(QStringLiteral("ptaxb")), "2600");
}

TEST_F(PerTaxWindowTest, RegisteredWindowTakesTheCalculatorSettings)
{
    RegisterPayrollWindows();
    const ModuleArgs args{{"Width", 329},           {"Pnl_Right.Width", 0},  {"Lbl_EmName.Visible", true},
                          {"Lbl_EmName", QString()}, {"Lbl_Posit", "0"},     {"TaxMode", 0},
                          {"Edt_Salary", "3000.00"}};
    // The window is created under the title 个人所得税计算 with the calculator arguments. Edt_Salary is
    // filled before any show, and FormShow with only these arguments lists nobody and shows no
    // box.
    std::unique_ptr<QWidget> made(CreateModuleWindow(QStringLiteral("TFrmPerTax"), QStringLiteral("个人所得税计算"), args));
    auto *tax = qobject_cast<TFrmPerTax *>(made.get());
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(FrmPerTax.data(), tax);
    EXPECT_EQ(tax->width(), 329);
    EXPECT_TRUE(tax->Pnl_Right->isHidden());
    EXPECT_FALSE(tax->Lbl_EmName->isHidden());
    EXPECT_EQ(tax->Edt_Salary->text(), "3000.00");
    tax->FormShow();
    EXPECT_EQ(tax->LV_PerTax->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PerTaxWindowTest, AFailedMonthQueryKeepsTheList)
{
    fullSet();
    rows(3000, 3500);
    open(monthArgs());
    dialogs.answer(platform::Ok);
    // The call with these arguments fails. The error box appears and the two employees loaded by
    // open stay in the list.
    EXPECT_FALSE(window->LoadMonthIncome(month.Date, 5, 51, QStringLiteral("01"), 1));
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(window->LV_PerTax->topLevelItemCount(), 2);
}

} // namespace
