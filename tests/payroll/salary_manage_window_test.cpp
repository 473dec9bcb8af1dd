/*
 * Drives the salary management window through its slots and widgets against data seeded by the
 * fixture. It checks the list the window builds, the month and set selectors, sorting, search,
 * recount, delete, the new-month hook and the grid and tick settings. The fixture class opens the
 * window for 2024, finds tree nodes and list rows by exact text, and reads list columns and
 * headers. Most tests seed the standard month, then call show, which opens the window, clicks a
 * department and presses view, so the list holds that department's month.
 */
#include "payroll/manage/frm_salary_manage.h"

#include "core/modules/module_registry.h"
#include "payroll/salary_list_globals.h"
#include "payroll/payroll_windows.h"
#include "platform/registry.h"
#include "salary_manage_fixture.h"
#include "support/user_clicks.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using payroll::SalaryMonth;

namespace {

class SalaryManageWindowTest : public SalaryManageFixture {
protected:
    void TearDown() override
    {
        window.reset();
        // The factory is static, so a lambda set by one test, such as the one capturing a local by
        // reference in the new-month test, would otherwise outlive that test and run in the next.
        TFrmSalaryManage::MakeNewSalaryDialog = {};
    }

    // Writes a rights row for the group on resource '0201'. The window reads rights when it loads
    // them, so tests that grant after opening call LoadUserRights afterwards.
    void grant(int canNew, int canEdit, int canDelete)
    {
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', :n, :e, :d)"),
                     {{"g", CurrentGroup}, {"n", canNew}, {"e", canEdit}, {"d", canDelete}});
    }
    void open()
    {
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        // Changing the year reloads the month and set selectors for the current department, as the
        // selector test shows with years 2022, 2023 and 2024.
        window->SpinEditYear->setValue(2024);
    }
    QTreeWidgetItem *node(const QString &name)
    {
        const auto found = window->TViewMain->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Opens the window and shows the month of the department.
    void show(const QString &dept)
    {
        open();
        window->TViewMainClick(node(dept));
        window->SBtnViewSalaryClick();
    }
    // The user has option rows, none of them chosen.
    void noEmployeeColumns() { setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}}); }
    QTreeWidget &list() { return *window->LVSalaryTable; }
    // Reads column c from every top-level row, so the total row's text is always the last entry.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < list().topLevelItemCount(); ++r)
            out.append(list().topLevelItem(r)->text(c));
        return out;
    }
    QStringList headers()
    {
        QStringList out;
        for (int c = 0; c < list().columnCount(); ++c)
            out.append(list().headerItem()->text(c));
        return out;
    }
    // findItems searches column 0 by default, so rows are found by employee number.
    QTreeWidgetItem *row(const QString &number)
    {
        const auto found = list().findItems(number, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(SalaryManageWindowTest, ShowsTheMonthWithChosenColumnsValuesAndTotal)
{
    standardMonth();
    setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 1},
                    {QStringLiteral("职务"), QStringLiteral("sTitle"), 1},
                    {QStringLiteral("职称"), QStringLiteral("sTechTitle"), 0}});
    show(QStringLiteral("总部"));

    EXPECT_EQ(window->LabelDeptNo->text(), QStringLiteral("01"));
    EXPECT_EQ(headers(), QStringList({"员工编号", "员工姓名", "部门", "职务", "基本工资", "奖金", "实发工资"}));
    // The two fixed columns plus the two ticked options put the first item at column 4. sTechTitle
    // is unticked, so it adds no column. The three items are the base, bonus and net pay columns.
    EXPECT_EQ(window->FirstItemColumn, 4);
    EXPECT_EQ(window->ItemCount, 3);
    // 奖金 is item 2: list column FirstItemColumn + 1.
    const int bonus = window->GetItemColumnIndex(QStringLiteral("奖金"), QStringLiteral("2024-03"), 5, 1);
    EXPECT_EQ(bonus, 2);
    // Worked example: column 4 + 2 - 1 = 5, and header 5 is the bonus column.
    EXPECT_EQ(list().headerItem()->text(window->FirstItemColumn + bonus - 1), QStringLiteral("奖金"));

    EXPECT_EQ(column(0), QStringList({"A001", "A002", "合计"}));
    EXPECT_EQ(column(1), QStringList({"李四", "张三", ""}));
    EXPECT_EQ(column(3), QStringList({"经理", "科长", ""}));
    // The amounts use the two-decimal mask, and the total row sums them: 2500.50 + 3000.00 =
    // 5500.50.
    EXPECT_EQ(column(4), QStringList({"2500.50", "3000.00", "5500.50"}));
    EXPECT_EQ(column(6), QStringList({"2600.50", "3200.00", "5800.50"}));
    EXPECT_EQ(list().topLevelItem(0)->textAlignment(5) & Qt::AlignRight, Qt::AlignRight);
    // UserRole holds the employee id (A001 is employee 2), and the total row holds -1.
    EXPECT_EQ(list().topLevelItem(0)->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(list().topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 3);
    EXPECT_EQ(list().topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 2);
    EXPECT_EQ(list().topLevelItem(2)->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(list().topLevelItem(2)->data(0, TDMhrms::ImageIndexRole).toInt(), 83);
    EXPECT_TRUE(TFrmSalaryManage::IsTicked(list().topLevelItem(0)));
    EXPECT_FALSE(list().topLevelItem(0)->data(0, Qt::CheckStateRole).isValid()); // ticks hidden
    // The count covers employee rows only; the total row is not counted.
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("2 人"));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：5800.50"));
    for (QToolButton *b : {window->TBtn_EditSalary, window->TBtn_Inport, window->TBtn_SalaryBillPrint,
                           window->TBtn_SalaryExport})
        EXPECT_TRUE(b->isEnabled());

    // The view button reads the mask again.
    platform::Registry::setValue(QStringLiteral("SSPPoint"), QStringLiteral("0.0"));
    window->SBtnViewSalary->click();
    // With one decimal, 2500.50 shows as 2500.5, and the global mask follows the registry.
    EXPECT_EQ(column(4), QStringList({"2500.5", "3000.0", "5500.5"}));
    EXPECT_EQ(SalaryNumberMask, QStringLiteral("0.0"));
}

// Down held in the department tree, its repeats flagged as such or not (a
// busy desktop flags only some): the department's months are read for the
// department the press reaches and once more for the one the key stops on,
// never for those in between nor while the repeats come, and the window
// names the department marked.
TEST_F(SalaryManageWindowTest, ADepartmentKeyHeldDownReadsWhereItStops)
{
    standardMonth();
    // Adds twelve departments with codes 03 to 14. The names are unpadded, 部门3 to 部门14, so the
    // held key walks through many siblings.
    for (int i = 3; i <= 14; ++i)
        addDept(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("部门%1").arg(i));
    open();
    window->TViewMain->expandAll();
    // Each pass restarts from 工厂, so both repeat styles start from the same node.
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "repeats flagged" : "repeats not flagged");
        window->TViewMain->setCurrentItem(node(QStringLiteral("工厂")));
        window->TViewMainClick(node(QStringLiteral("工厂")));
        // The lambda counts statements, so the helper can sample database work before the press,
        // at the press, after the repeats and at the end.
        const testing_support::HeldDown hold =
            testing_support::holdDown(window->TViewMain, 8, flagged, [this] { return db().statementCount(); });
        EXPECT_EQ(hold.pressed, QStringLiteral("部门3"));
        EXPECT_EQ(hold.stopped, QStringLiteral("部门11"));
        // The press reads once, the repeats read nothing, and the stop costs exactly what the
        // press did, so a read happens only for the stopping department and never for the ones
        // passed over.
        EXPECT_GT(hold.atPress, hold.before);
        EXPECT_EQ(hold.afterRepeats, hold.atPress);
        EXPECT_EQ(hold.atEnd - hold.atPress, hold.atPress - hold.before);
        EXPECT_EQ(window->TViewMain->currentItem()->text(0), QStringLiteral("部门11"));
        EXPECT_EQ(window->LabelDept->text(), QStringLiteral("部门11"));
        EXPECT_EQ(window->LabelDeptNo->text(), QStringLiteral("11"));
    }
}

TEST_F(SalaryManageWindowTest, TheTotalRowShowsWholeAmounts)
{
    standardMonth();
    // Two 总部 employees at 1250750000 each give a total of 2501500000, which is above the 32-bit
    // signed range. The total therefore has to be summed and shown without wrapping.
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1250750000, fItem3=1250750000"));
    show(QStringLiteral("总部"));
    ASSERT_EQ(column(0).last(), QStringLiteral("合计"));
    const QTreeWidgetItem *total = list().topLevelItem(list().topLevelItemCount() - 1);
    ASSERT_EQ(total->text(window->FirstItemColumn), QStringLiteral("2501500000.00"));
    const QFontMetrics metrics(list().font());
    // Each item column must be wider than the total's text, so the large total is never clipped.
    for (int c = window->FirstItemColumn; c < list().columnCount(); ++c)
        EXPECT_GT(list().columnWidth(c), metrics.horizontalAdvance(total->text(c))) << c;
}

TEST_F(SalaryManageWindowTest, SumsLabelListsEarningsAndDeductionsOnlyWhenPositive)
{
    standardMonth();
    addSuit(2, QStringLiteral("津贴"));
    const SalaryMonth extra{6, 2, QStringLiteral("2024-03")};
    // A second set holds one employee, A003 in 0101, with items 300, 0 and 300.
    addTitles(extra, {{QStringLiteral("应发工资"), {}}, {QStringLiteral("应扣工资"), {}}, {QStringLiteral("实发工资"), {}}},
              30);
    addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("0101"));
    addRow(4, extra, {300, 0, 300});
    noEmployeeColumns();
    show(QStringLiteral("总部"));

    // The list and the count stay on the first set. Only the sums label reaches across every set
    // of the department.
    ASSERT_EQ(window->CbBoxSuitList->count(), 2);
    EXPECT_EQ(window->CbBoxSuitList->itemText(0), QStringLiteral("工资"));
    // 300 is positive, so the first item is listed. The 0 deduction is left out. Net pay is
    // 5800.50 + 300 = 6100.50.
    EXPECT_EQ(window->Lbl_MySumSalshow->text(),
              QStringLiteral("部门所有帐套合计：\n应发工资：300.00\n实发工资：6100.50"));
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("2 人"));
}

// 0.10 + 0.20 - 0.30 sums to a hair above zero as binary values: 0.00,
// which is not positive.
TEST_F(SalaryManageWindowTest, SumsLabelLeavesOutASumOfLessThanACent)
{
    standardMonth();
    addSuit(2, QStringLiteral("津贴"));
    const SalaryMonth extra{6, 2, QStringLiteral("2024-03")};
    addTitles(extra, {{QStringLiteral("应发工资"), {}}, {QStringLiteral("应扣工资"), {}}, {QStringLiteral("实发工资"), {}}},
              30);
    const struct {
        int id;
        const char *number;
        double amount;
    } rows[] = {{4, "A003", 0.1}, {5, "A004", 0.2}, {6, "A005", -0.3}};
    for (const auto &r : rows) {
        addEmployee(r.id, QString::fromLatin1(r.number), QStringLiteral("员工") + QString::number(r.id),
                    QStringLiteral("0101"));
        addRow(r.id, extra, {r.amount, r.amount, 0});
    }
    noEmployeeColumns();
    show(QStringLiteral("总部"));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：5800.50"));
}

TEST_F(SalaryManageWindowTest, SelectorsWithoutMonthsOrSets)
{
    standardMonth();
    addRow(3, SalaryMonth{2, 1, QStringLiteral("2023-06")}, {1});
    // Opened without setting a year, so no month or set is chosen. The placeholders show, and view
    // and edit stay disabled.
    window = std::make_unique<TFrmSalaryManage>();
    window->FormShow();
    EXPECT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("无"));
    EXPECT_EQ(window->CbBoxSuitList->currentText(), QStringLiteral("工资套帐"));
    EXPECT_FALSE(window->SBtnViewSalary->isEnabled());
    EXPECT_FALSE(window->TBtn_EditSalary->isEnabled());

    // Rows in another year only.
    window->TViewMainClick(node(QStringLiteral("工厂")));
    window->SpinEditYear->setValue(2022);
    EXPECT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("无"));
    EXPECT_TRUE(window->CoBoxMonth->styleSheet().contains(QStringLiteral("255, 0, 0")));
    EXPECT_EQ(window->CbBoxSuitList->currentText(), QStringLiteral("未建任何工资"));
    EXPECT_TRUE(window->CbBoxSuitList->styleSheet().contains(QStringLiteral("255, 0, 0")));
    EXPECT_FALSE(window->SBtnViewSalary->isEnabled());
    window->SBtnViewSalaryClick(); // nothing to show
    EXPECT_EQ(list().topLevelItemCount(), 0);

    // Only the chosen year's months, the latest selected.
    window->SpinEditYear->setValue(2023);
    EXPECT_EQ(window->CoBoxMonth->count(), 1);
    EXPECT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("06"));
    window->SpinEditYear->setValue(2024);
    EXPECT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("03"));
    EXPECT_EQ(window->CbBoxSuitList->currentText(), QStringLiteral("工资"));
    EXPECT_EQ(window->BatchNoList, QStringList({"5"}));
    EXPECT_TRUE(window->SBtnViewSalary->isEnabled());
}

TEST_F(SalaryManageWindowTest, SortingKeepsTheTotalLastAndFlipsDirection)
{
    standardMonth();
    addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"));
    addRow(4, month, {10, 1, 11});
    noEmployeeColumns();
    show(QStringLiteral("总部"));

    // The first click on a new column sorts ascending; a second click on the same column flips the
    // direction. The total row stays last either way.
    window->LVSalaryTableColumnClick(0);
    EXPECT_TRUE(window->SortAscending);
    EXPECT_EQ(column(0), QStringList({"A001", "A002", "A003", "合计"}));
    window->LVSalaryTableColumnClick(0);
    EXPECT_FALSE(window->SortAscending);
    EXPECT_EQ(column(0), QStringList({"A003", "A002", "A001", "合计"}));
    window->LVSalaryTableColumnClick(3);
    EXPECT_EQ(window->SortColumn, 3);
    // Column 3 is the bonus item with no employee columns: 100 + 200 + 1 = 301.00 in the total,
    // which stays last after sorting.
    EXPECT_EQ(column(3).constLast(), QStringLiteral("301.00"));
    EXPECT_EQ(list().topLevelItemCount(), 4);
}

TEST_F(SalaryManageWindowTest, SearchCoversEveryDepartment)
{
    standardMonth();
    noEmployeeColumns();
    // 财务科 alone shows only A002. The search below ignores that choice.
    show(QStringLiteral("财务科"));
    EXPECT_EQ(column(0), QStringList({"A002", "合计"}));

    window->Edt_Py->setText(QStringLiteral("01"));
    window->SBtn_SearchEmSalaryClick();
    EXPECT_EQ(column(0), QStringList({"A001", "B001", "合计"}));
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("2 人"));
    // A lone quote finds nobody, yet the list still ends with a total row and the count drops to
    // 0.
    window->Edt_Py->setText(QStringLiteral("'"));
    window->SBtn_SearchEmSalaryClick();
    EXPECT_EQ(column(0), QStringList({"合计"}));
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("0 人"));
}

// "_", "%" and a backslash typed are what the search looks for, on either
// engine: "王_" finds 王_, not 王五.
TEST_F(SalaryManageWindowTest, SearchFindsTheTextAsTyped)
{
    standardMonth();
    addEmployee(4, QStringLiteral("B002"), QStringLiteral("王_"), QStringLiteral("02"));
    addEmployee(5, QStringLiteral("B003"), QStringLiteral("a\\b"), QStringLiteral("02"));
    addEmployee(6, QStringLiteral("B004"), QStringLiteral("ab"), QStringLiteral("02"));
    for (int id : {4, 5, 6})
        addRow(id, month, {1000, 0, 1000});
    noEmployeeColumns();
    show(QStringLiteral("财务科"));
    const struct {
        const char *typed;
        QStringList numbers;
    } cases[] = {
        {"王_", {"B002", "合计"}}, {"_", {"B002", "合计"}}, {"%", {"合计"}},
        {"a\\b", {"B003", "合计"}}, {"A\\", {"B003", "合计"}}, {"\\", {"B003", "合计"}},
    };
    for (const auto &c : cases) {
        window->Edt_Py->setText(QString::fromUtf8(c.typed));
        window->SBtn_SearchEmSalaryClick();
        EXPECT_EQ(column(0), c.numbers) << c.typed;
    }
}

TEST_F(SalaryManageWindowTest, RecountRewritesOnlyTheSubtreeAndReportsProgress)
{
    standardMonth();
    // Gives net pay a formula. The expected results equal base plus bonus plus one, for example
    // 3000 + 200 + 1 = 3201.
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ +:g11@ +1' WHERE sItemsName='实发工资'"));
    noEmployeeColumns();
    show(QStringLiteral("总部"));

    window->N_RecountClick();
    EXPECT_EQ(window->RecountDone, 2);
    EXPECT_EQ(window->RecountTotal, 2);
    EXPECT_EQ(window->SB_main->currentMessage(), QStringLiteral("已重新计算 2 人的工资"));
    EXPECT_DOUBLE_EQ(item(1, month.Date, 3), 3201);
    EXPECT_DOUBLE_EQ(item(2, month.Date, 3), 2601.5);
    // Employee 3 is outside the 总部 subtree, so its stored 1000 is untouched.
    EXPECT_DOUBLE_EQ(item(3, month.Date, 3), 1000); // another department
    // The list is refreshed after the recount: 2601.50 + 3201.00 = 5802.50.
    EXPECT_EQ(column(4), QStringList({"2601.50", "3201.00", "5802.50"}));

    // The month holds its computed values: a further row whose values
    // change costs its update in place, nothing more.
    const auto cost = [&] {
        const qint64 before = db().statementCount();
        EXPECT_TRUE(window->RecountSalary());
        return db().statementCount() - before;
    };
    const qint64 twoRows = cost();
    addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"));
    addRow(4, month, {1, 1, 0});
    // One new row whose value changes costs exactly one more statement. Its computed value is 1 +
    // 1 + 1 = 3.
    EXPECT_EQ(cost() - twoRows, 1);
    EXPECT_DOUBLE_EQ(item(4, month.Date, 3), 3);
}

TEST_F(SalaryManageWindowTest, RecountStopsOnAnEngineErrorAndKeepsEveryRow)
{
    standardMonth();
    // A009's second item is 0, so its quotient divides 500 by 0. The recount returns false and
    // shows an error, and every stored value stays, including the rows computed before it.
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ /:g11@' WHERE sItemsName='实发工资'"));
    addEmployee(4, QStringLiteral("A009"), QStringLiteral("赵六"), QStringLiteral("0101"));
    addRow(4, month, {500, 0, 7});
    noEmployeeColumns();
    show(QStringLiteral("总部"));

    dialogs.answer(platform::Ok);
    EXPECT_FALSE(window->RecountSalary());
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_DOUBLE_EQ(item(1, month.Date, 3), 3200);
    EXPECT_DOUBLE_EQ(item(2, month.Date, 3), 2600.5);
    EXPECT_DOUBLE_EQ(item(4, month.Date, 3), 7);
}

TEST_F(SalaryManageWindowTest, RecountWithAnEmptyListAsksForAMonth)
{
    standardMonth();
    open();
    dialogs.answer(platform::Ok);
    window->N_RecountClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("工资列表中没有数据，请先选择查看要重新计算的工资"));
}

TEST_F(SalaryManageWindowTest, DeleteNeedsTheRightASelectionAndAConfirmation)
{
    standardMonth();
    // A row in the year before, for employee 1, which the delete below must leave alone.
    addRow(1, SalaryMonth{6, 1, QStringLiteral("2023-03")}, {1});
    noEmployeeColumns();
    show(QStringLiteral("总部"));
    // No "0201" row for the group: refused.
    list().setCurrentItem(row(QStringLiteral("A002")));
    dialogs.answer(platform::Ok);
    window->N_DeleteClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予[删除]的权限！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));

    // Grants delete only, and rights are reloaded so the window sees the grant.
    grant(0, 0, 1);
    window->LoadUserRights();
    list().setCurrentItem(nullptr);
    list().clearSelection();
    dialogs.answer(platform::Ok);
    window->N_DeleteClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择一条员工工资记录！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);

    list().setCurrentItem(row(QStringLiteral("A002")));
    // Cancel leaves the table's four rows.
    dialogs.answer(platform::Cancel);
    window->N_DeleteClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("确认删除员工[张三2024年03月]工资记录？请确定"));
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(rowCount(), 4);

    list().setCurrentItem(row(QStringLiteral("A002")));
    dialogs.answer(platform::Ok);
    window->N_DeleteClick();
    EXPECT_EQ(column(0), QStringList({"A001", "合计"}));
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=1")), 1); // the row of the year before stays
    EXPECT_EQ(rowCount(), 3);
    // The total, the count and the sums follow the list.
    EXPECT_EQ(column(2).constLast(), QStringLiteral("2500.50"));
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("1 人"));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：2600.50"));
}

TEST_F(SalaryManageWindowTest, NewMonthRefusedWithoutTheRightAndRefreshesAfterOk)
{
    standardMonth();
    noEmployeeColumns();
    open();
    dialogs.answer(platform::Ok);
    window->N_NewSalaryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予建工资的权限！"));
    dialogs.answer(platform::Ok);
    window->N_MakeUpSalaryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予建工资的权限！"));

    grant(1, 0, 0);
    window->LoadUserRights();
    // madeUp starts true, so the later check proves the hook received false for the new-month
    // command.
    bool madeUp = true;
    TFrmSalaryManage::MakeNewSalaryDialog = [&](TFrmSalaryManage *owner, bool makeUp, const QString &deptName,
                                                const QString &deptCode) {
        madeUp = makeUp;
        EXPECT_EQ(deptName, QStringLiteral("财务科"));
        EXPECT_EQ(deptCode, QStringLiteral("0101"));
        auto *dialog = new QDialog(owner);
        dialog->setObjectName(QStringLiteral("FrmNewSalary"));
        return dialog;
    };
    window->TViewMain->setCurrentItem(node(QStringLiteral("财务科")));
    // An accepted modal runs this lambda, which stands for what the dialog does on success before
    // the window refreshes.
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &) {
        // The dialog's success: year, department and month chosen.
        window->LabelDeptNo->setText(QStringLiteral("0101"));
        window->LoadSalaryMonths(QStringLiteral("0101"), QStringLiteral("2024"));
    });
    window->N_NewSalaryClick();
    EXPECT_FALSE(madeUp);
    // After acceptance the window shows 2024-03 for 0101 and lists A002 with the total.
    EXPECT_EQ(window->CurSalaryDate, QStringLiteral("2024-03"));
    EXPECT_EQ(column(0), QStringList({"A002", "合计"}));
}

TEST_F(SalaryManageWindowTest, RightsReadFailureAndEmptyTreeAreTold)
{
    // With the rights table gone, the rights read fails. The two queued answers cover the error
    // and the empty-tree prompt, in that order.
    db().execute(QStringLiteral("DROP TABLE tUserPower"));
    dialogs.answer(platform::Ok); // rights
    dialogs.answer(platform::Ok); // no department
    open();
    ASSERT_GE(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.seen()[0].text, QStringLiteral("访问数据库出错"));
    EXPECT_EQ(dialogs.seen()[0].icon, platform::DialogIcon::Error);
    EXPECT_EQ(dialogs.seen()[1].caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.seen()[1].text, QStringLiteral("您还没有新建任何【部门】!\r请到相关模块设置部门信息"));
    // A failed read leaves all three rights at zero.
    EXPECT_EQ(window->CanNew + window->CanEdit + window->CanDelete, 0);
}

TEST_F(SalaryManageWindowTest, GridLinesToggleAndAreRemembered)
{
    standardMonth();
    // Creates the user's column settings with grid lines on, so the menu first offers to hide
    // them.
    dm().EnsureUserColumns(CurrentUser); // a new user's lines are on
    open();
    EXPECT_EQ(window->N_showGrind->text(), QStringLiteral("不显示表格线"));
    window->N_showGrindClick();
    EXPECT_EQ(window->N_showGrind->text(), QStringLiteral("显示表格线"));
    // A new window reads the toggled setting back, so it is stored rather than kept in the old
    // window.
    window.reset();
    open();
    EXPECT_EQ(window->N_showGrind->text(), QStringLiteral("显示表格线"));
}

TEST_F(SalaryManageWindowTest, RowChecksKeepTheirTicksWhileHidden)
{
    standardMonth();
    noEmployeeColumns();
    show(QStringLiteral("总部"));
    window->ShowRowChecks(true);
    list().topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Hiding the ticks clears the check-state role, yet IsTicked still reports the state set
    // before hiding.
    window->ShowRowChecks(false);
    EXPECT_FALSE(list().topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(TFrmSalaryManage::IsTicked(list().topLevelItem(0)));
    EXPECT_TRUE(TFrmSalaryManage::IsTicked(list().topLevelItem(1)));
}

TEST_F(SalaryManageWindowTest, RegisteredWithTheDispatcher)
{
    RegisterPayrollWindows();
    EXPECT_TRUE(IsModuleWindowRegistered(QStringLiteral("TFrmSalaryManage")));
}

} // namespace

namespace {

TEST_F(SalaryManageWindowTest, LargeMonthRecountsWithProgressToTheLastRow)
{
    standardMonth();
    {
        // One transaction holds the 1200 inserts and is committed before the window opens.
        platform::Transaction transaction(db());
        for (int i = 10; i < 610; ++i) {
            addEmployee(i, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("员工"),
                        QStringLiteral("02"));
            addRow(i, month, {double(i), 1, 0});
        }
        transaction.commit();
    }
    noEmployeeColumns();
    show(QStringLiteral("工厂"));
    EXPECT_TRUE(window->RecountSalary());
    // The 600 new employees plus the one already in 工厂 make 601 rows. Done matching total shows
    // progress reached the last row.
    EXPECT_EQ(window->RecountTotal, 601);
    EXPECT_EQ(window->RecountDone, 601);
    // Employee 609's items 609 and 1 recount to 610.
    EXPECT_DOUBLE_EQ(item(609, month.Date, 3), 610);
}

} // namespace
