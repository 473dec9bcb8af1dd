/*
 * Tests moving piece-rate or time-wage totals into a payroll month through TFrmInportWageSalary,
 * the writeWageTotals function and the payroll window's commands. The fixture fixes the clock and
 * builds one month row per employee, plus rows in other months and sets that must never change.
 * Records are summed per employee for a date range and for the department subtree in the dialog's
 * labels. Only employees in the payroll window's list are listed. A transfer writes the checked
 * totals into the item of the dialog's kind, one item per employee, as one unit. A transfer is
 * refused when the totals or the month rows no longer match what was listed.
 */
#include "core/modules/module_registry.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/clock.h"
#include "support/refused_writes.h"
#include "wages_reports/transfer/frm_inport_wage_salary.h"
#include "wages_reports/transfer/wage_transfer.h"

#include "payroll/salary_manage_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using wages_reports::WageKind;

namespace {

// The month 2024-03 (batch 5, set 1) with the items 基本工资 (1), 计件工资 (2),
// 计时工资 (3) and 实发工资 (4, their sum); the same employees in other
// months and sets. 张三 (1, dept 0101) and 李四 (2, dept 01) are in
// the payroll window's list of 总部; 王五 (3) works in 02; 赵六 (4, dept
// 0101) has no row of the month and so is not in that list.
class WageTransferTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        // A fixed clock makes the pay period that the dialog takes from today the same on every
        // run.
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        addDept(QStringLiteral("01"), QStringLiteral("总部"));
        addDept(QStringLiteral("0101"), QStringLiteral("财务科"));
        addDept(QStringLiteral("02"), QStringLiteral("工厂"));
        addEmployee(1, QStringLiteral("A002"), QStringLiteral("张三"), QStringLiteral("0101"));
        addEmployee(2, QStringLiteral("A001"), QStringLiteral("李四"), QStringLiteral("01"), QStringLiteral("女"));
        addEmployee(3, QStringLiteral("B001"), QStringLiteral("王五"), QStringLiteral("02"));
        addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("0101"));
        addSuit(1, QStringLiteral("工资"));
        addTitles(month, {{QStringLiteral("基本工资"), QString()},
                          {QStringLiteral("计件工资"), QString()},
                          {QStringLiteral("计时工资"), QString()},
                          {QStringLiteral("实发工资"), QStringLiteral(":g10@ +:g11@ +:g12@")}});
        // Employee e gets items 1000e, 7 and 7 and a fourth item of 1000e + 14. Employee 1, for
        // example, has 1000, 7, 7 and 1014.
        for (int employee : {1, 2, 3})
            addRow(employee, month, {1000.0 * employee, 7, 7, 1000.0 * employee + 14});
        // Rows of the same employee a year earlier, a month earlier and in set 2 of the same
        // month. A transfer must leave them untouched.
        addRow(1, {5, 1, QStringLiteral("2023-03")}, {1, 2, 3, 4});
        addRow(1, {5, 1, QStringLiteral("2024-02")}, {1, 2, 3, 4});
        addRow(1, {5, 2, QStringLiteral("2024-03")}, {1, 2, 3, 4});
        registerWindows();
    }
    void TearDown() override
    {
        // The dialog is destroyed and the global cleared before the payroll window, so the global
        // is never left pointing at a destroyed window. Unregistering the windows and restoring
        // the system clock undo what SetUp changed.
        dialog.reset();
        FrmSalaryManage = nullptr;
        manage.reset();
        UnregisterModuleWindow(QStringLiteral("TFrmInportCountSalary"));
        UnregisterModuleWindow(QStringLiteral("TFrmInportTimeSalary"));
        platform::Clock::useSystemTime();
    }
    static void registerWindows() { RegisterWageTransferWindows(); }

    // A record of the kind: amount on a day.
    void record(WageKind kind, int employee, double amount, const QString &day)
    {
        // One counter serves both tables and is never reset, so record ids stay unique across
        // kinds and tests.
        static int id = 0;
        ++id;
        if (kind == WageKind::PieceRate)
            db().execute(QStringLiteral("INSERT INTO stCountSalary (iCouSalaryID, iEmplyId, fSum, sDate) "
                                        "VALUES (:i, :e, :a, :d)"),
                         {{"i", id}, {"e", employee}, {"a", amount}, {"d", day}});
        else
            db().execute(QStringLiteral("INSERT INTO sttimesalary (iTimeSalaryID, iEmplyId, fTimeSalary, sDate) "
                                        "VALUES (:i, :e, :a, :d)"),
                         {{"i", id}, {"e", employee}, {"a", amount}, {"d", day}});
    }
    // Records in and around 2024-03-01 .. 2024-03-31.
    void standardRecords(WageKind kind)
    {
        // In range, employee 1 sums to 120.5 + 30.25 = 150.75 and employee 2 to 10.12345, which
        // lists as 10.1235.
        record(kind, 1, 120.5, QStringLiteral("2024-03-01"));
        record(kind, 1, 30.25, QStringLiteral("2024-03-31"));
        record(kind, 1, 99, QStringLiteral("2024-04-01"));  // a day after the end
        record(kind, 1, 98, QStringLiteral("2024-02-29"));  // a day before the start
        record(kind, 2, 10.12345, QStringLiteral("2024-03-10"));
        record(kind, 3, 55, QStringLiteral("2024-03-10"));  // outside the subtree
        record(kind, 4, 66, QStringLiteral("2024-03-10"));  // not in the payroll list
    }
    // The item a kind writes to: fItem2 for piece rate and fItem3 for time wage.
    static int position(WageKind kind) { return kind == WageKind::PieceRate ? 2 : 3; }

    void grantEdit()
    {
        // The current group gets a single permission row granting edit while new and delete stay
        // 0.
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("DELETE FROM tUserPower"));
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 0, 1, 0)"),
                     {{"g", CurrentGroup}});
    }
    // The payroll window on 总部's month, as the global the dialogs read.
    void showPayroll()
    {
        // The dialogs read the payroll window through this global, so it is set before the window
        // is shown.
        manage = std::make_unique<TFrmSalaryManage>();
        FrmSalaryManage = manage.get();
        manage->FormShow();
        manage->SpinEditYear->setValue(2024);
        const auto found = manage->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        manage->TViewMainClick(found.first());
        manage->SBtnViewSalary->click();
        ASSERT_EQ(manage->LVSalaryTable->topLevelItemCount(), 3); // 李四, 张三 and the total
    }
    void openDialog(WageKind kind)
    {
        dialog = std::make_unique<TFrmInportWageSalary>(kind);
        // Lbl_Posit gets 99, which is no item's position, yet the transfer tests below still see
        // fItem2 or fItem3 written for their kind.
        dialog->ApplyArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_deptNo", "01"},
                           {"Lbl_Posit", "99"}});
        dialog->FormShow();
        // The dates are set after FormShow, which fills them from the pay period, and the list is
        // then read for exactly that range.
        dialog->DTP_BeginDate->setDate(QDate(2024, 3, 1));
        dialog->DTP_EndDate->setDate(QDate(2024, 3, 31));
        dialog->TBtn_RushClick();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < dialog->LV_Main->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = dialog->LV_Main->topLevelItem(r);
            // Each row reads as id, number, name and total, then "x" if checked or "-" if not.
            out << row->data(0, Qt::UserRole).toString() + u'|' + row->text(0) + u'|' + row->text(1) + u'|'
                       + row->text(2) + (row->checkState(0) == Qt::Checked ? QStringLiteral("|x") : QStringLiteral("|-"));
        }
        return out;
    }
    QStringList salaryRows()
    {
        // Sorted so that employee 1's 2024-03 row of batch 5 and set 1 sits at index 2, after
        // 2023-03 and 2024-02 and before set 2.
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, sDate, iBatchNo, iSuitNo, fItem1, "
                                                              "fItem2, fItem3, fItem4, fTotal FROM stsySalaryDetail "
                                                              "ORDER BY iEmplyID, sDate, iBatchNo, iSuitNo"));
    }

    std::unique_ptr<TFrmSalaryManage> manage;
    std::unique_ptr<TFrmInportWageSalary> dialog;
};

const struct KindCase {
    const char *name;
    WageKind kind;
    const char *caption;
} kKinds[] = {{"piece rate", WageKind::PieceRate, "计件工资"}, {"time wage", WageKind::TimeWage, "计时工资"}};

TEST_F(WageTransferTest, TheListSumsTheRangeOfTheSubtreeForThePayrollListsEmployees)
{
    grantEdit();
    showPayroll();
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM stCountSalary"));
        db().execute(QStringLiteral("DELETE FROM sttimesalary"));
        // Both tables are emptied first so the second kind starts from the same records as the
        // first.
        standardRecords(c.kind);
        // Records of the other kind never count.
        record(c.kind == WageKind::PieceRate ? WageKind::TimeWage : WageKind::PieceRate, 2, 500,
               QStringLiteral("2024-03-10"));
        openDialog(c.kind);
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_EQ(dialog->LV_Main->headerItem()->text(2), c.caption);
        // Both listed rows start checked, and totals use four decimals.
        EXPECT_EQ(listed(), QStringList({"1|A002|张三|150.7500|x", "2|A001|李四|10.1235|x"}));
        // 赵六 has records but no row in the payroll list: counted, not listed.
        EXPECT_EQ(dialog->StatusCount->text(), "3");

        // A narrower range and another department.
        dialog->DTP_BeginDate->setDate(QDate(2024, 3, 2));
        // From 3-02 only employee 1's 30.25 on 3-31 remains, while employee 2's record on 3-10
        // still counts.
        dialog->TBtn_RushClick();
        EXPECT_EQ(listed(), QStringList({"1|A002|张三|30.2500|x", "2|A001|李四|10.1235|x"}));
        // Subtree 0101 holds employees 1 and 4, so the count is 2, but only employee 1 is listed.
        dialog->Lbl_deptNo->setText(QStringLiteral("0101"));
        dialog->TBtn_RushClick();
        EXPECT_EQ(listed(), QStringList({"1|A002|张三|30.2500|x"}));
        EXPECT_EQ(dialog->StatusCount->text(), "2");
    }
}

TEST_F(WageTransferTest, ShowingTakesThePayPeriodOfToday)
{
    showPayroll();
    record(WageKind::PieceRate, 1, 12, QStringLiteral("2024-03-01"));
    dialog = std::make_unique<TFrmInportWageSalary>(WageKind::PieceRate);
    dialog->ApplyArgs({{"Lbl_deptNo", "01"}});
    dialog->FormShow();
    QDateEdit begin, end;
    dm().SetPayPeriodDates(&begin, &end);
    // The dialog's dates equal those computed for the fixed day 2024-03-15. Because they span
    // 3-01, the record of 12 on that day is listed.
    EXPECT_EQ(dialog->DTP_BeginDate->date(), begin.date());
    EXPECT_EQ(dialog->DTP_EndDate->date(), end.date());
    EXPECT_LT(dialog->DTP_BeginDate->date(), QDate(2024, 3, 1));
    EXPECT_GE(dialog->DTP_EndDate->date(), QDate(2024, 3, 1));
    EXPECT_EQ(listed(), QStringList({"1|A002|张三|12.0000|x"}));
}

TEST_F(WageTransferTest, TheTransferWritesTheCheckedTotalsIntoTheItemOnly)
{
    showPayroll();
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.name);
        standardRecords(c.kind);
        openDialog(c.kind);
        const QStringList before = salaryRows();
        // Employee 2 is unchecked, so only employee 1's 150.75 is written, into item 2 or 3. Item
        // 4 and the total stay 1014 because the transfer does not recompute them.
        dialog->LV_Main->topLevelItem(1)->setCheckState(0, Qt::Unchecked); // 李四
        dialog->BitBtn_InportClick();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        QStringList expected = before;
        const QString written = c.kind == WageKind::PieceRate ? "1|2024-03|5|1|1000|150.75|7|1014|1014"
                                                              : "1|2024-03|5|1|1000|7|150.75|1014|1014";
        expected[2] = written; // after 2023-03 and 2024-02
        EXPECT_EQ(salaryRows(), expected);

        // Again, with both: the values replace what the item held.
        dialog->LV_Main->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // Transferring twice still gives 150.75, so the value replaces the item instead of adding
        // to it. Employee 2 gets the listed 10.1235, not 10.12345.
        dialog->BitBtn_InportClick();
        dialog->BitBtn_InportClick();
        EXPECT_DOUBLE_EQ(item(1, month.Date, position(c.kind)), 150.75);
        EXPECT_DOUBLE_EQ(item(2, month.Date, position(c.kind)), 10.1235); // as listed, four decimals
        EXPECT_TRUE(dialogs.seen().empty());

        // Records and items 2 and 3 are reset so the next kind starts as this one did.
        db().execute(QStringLiteral("DELETE FROM stCountSalary"));
        db().execute(QStringLiteral("DELETE FROM sttimesalary"));
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=7, fItem3=7 WHERE sDate='2024-03' "
                                    "AND iBatchNo=5 AND iSuitNo=1"));
    }
}

// A write that finds the employee without a row of the month (gone since
// the payroll list showed it), or a total that is no longer the one listed,
// stores nothing: not the other employees' totals either.
TEST_F(WageTransferTest, ATotalNoLongerListedOrAMonthRowGoneWritesNothing)
{
    standardRecords(WageKind::PieceRate);
    // The listing describes what was shown: kind, subtree 01 and the March range. Each write
    // carries an employee id with the total as listed text, and the 2 passed to writeWageTotals is
    // the item position.
    const wages_reports::WageTotalsListing listed{WageKind::PieceRate, "01", QDate(2024, 3, 1), QDate(2024, 3, 31)};
    const QStringList before = salaryRows();
    const struct {
        const char *what;
        QList<wages_reports::WageWrite> writes;
    } cases[] = {
        {"赵六 has no row of the month", {{1, "150.7500"}, {4, "66.0000"}}},
        {"张三's total is another now", {{2, "10.1235"}, {1, "150.0000"}}},
        {"王五 is not of the subtree listed", {{3, "55.0000"}}},
    };
    for (const auto &c : cases) {
        const auto written = wages_reports::writeWageTotals(db(), month, 2, c.writes, listed);
        ASSERT_FALSE(written) << c.what;
        EXPECT_EQ(written.notice().text, "数据已被其他用户修改或删除，请刷新后再试。") << c.what;
        EXPECT_EQ(salaryRows(), before) << c.what;
    }
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=4")), 0);
}

// Another computer adds a record after the dialog listed the totals: the
// transfer stores nothing, says so once, stays open and lists the totals
// again for the dates it listed them for.
TEST_F(WageTransferTest, ATransferOverTotalsChangedElsewhereIsRefusedAndTheListReadAgain)
{
    showPayroll();
    standardRecords(WageKind::PieceRate);
    openDialog(WageKind::PieceRate);
    const QStringList before = salaryRows();
    // Employee 2 gets 5 more on 3-12 through another connection after the dialog listed 10.1235.
    testing_support::runOn(env.location(),
                           QStringLiteral("INSERT INTO stCountSalary (iCouSalaryID, iEmplyId, fSum, sDate) "
                                          "VALUES (900, 2, 5, '2024-03-12')"));
    // The new end date would leave out employee 2's records if used. The re-read instead covers
    // 3-01 to 3-31 and shows 10.12345 + 5 as 15.1235.
    dialog->DTP_EndDate->setDate(QDate(2024, 3, 5)); // typed since, not listed
    dialogs.answer(platform::Ok);
    dialog->BitBtn_InportClick();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(salaryRows(), before);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(listed(), QStringList({"1|A002|张三|150.7500|x", "2|A001|李四|15.1235|x"}));
}

TEST_F(WageTransferTest, AMissingItemRefusesTheTransferAndKeepsTheDialogOpen)
{
    showPayroll();
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.name);
        standardRecords(c.kind);
        openDialog(c.kind);
        // Renaming the title of the kind's item makes the transfer find no item. It refuses before
        // writing and restores the cursor.
        db().execute(QStringLiteral("UPDATE stsyTitle SET sItemsName='其他' WHERE sItemsName=:n"),
                     {{"n", QString::fromUtf8(c.caption)}});
        const QStringList before = salaryRows();
        dialogs.answer(platform::Ok);
        dialog->BitBtn_InportClick();
        EXPECT_EQ(dialogs.last().caption, "提醒:不能导入");
        EXPECT_EQ(dialogs.last().text, QString("此工资套帐没有指定【%1】\r请先到[套帐维护]指定【%1】工资项！").arg(c.caption));
        EXPECT_EQ(salaryRows(), before);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(WageTransferTest, AFailingWriteLeavesTheMonthUnchanged)
{
    showPayroll();
    standardRecords(WageKind::PieceRate);
    openDialog(WageKind::PieceRate);
    const QStringList before = salaryRows();
    // Only the update of employee 2 is refused, and employee 1's write, which ran first, is undone
    // with it.
    testing_support::refuseWrites(db(), QStringLiteral("refuse_li"), QStringLiteral("UPDATE"),
                                  QStringLiteral("stsySalaryDetail"), QStringLiteral("NEW.iEmplyID = 2"));
    dialogs.answer(platform::Ok);
    dialog->BitBtn_InportClick();
    testing_support::allowWrites(db(), QStringLiteral("refuse_li"), QStringLiteral("stsySalaryDetail"));
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(salaryRows(), before); // 张三, written first, is rolled back too
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(WageTransferTest, TheListKeepsItsRowsWhenTheTotalsCannotBeRead)
{
    showPayroll();
    standardRecords(WageKind::PieceRate);
    openDialog(WageKind::PieceRate);
    // With the table renamed, the list cannot be read again. One error and one beep follow, and
    // the rows listed before stay.
    db().execute(QStringLiteral("ALTER TABLE stCountSalary RENAME TO stCountSalaryGone"));
    dialogs.answer(platform::Ok);
    dialog->TBtn_RushClick();
    db().execute(QStringLiteral("ALTER TABLE stCountSalaryGone RENAME TO stCountSalary"));
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "打开数据库出现错误！");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(listed(), QStringList({"1|A002|张三|150.7500|x", "2|A001|李四|10.1235|x"}));
}

// The payroll window's commands open the registered dialogs with the month;
// a transfer closes them with OK and the month is recomputed.
TEST_F(WageTransferTest, ThePayrollCommandsOpenTheTransferAndRecomputeAfterIt)
{
    grantEdit();
    using Command = void (TFrmSalaryManage::*)();
    const struct {
        const char *name;
        WageKind kind;
        Command command;
        const char *objectName;
    } cases[] = {{"piece rate", WageKind::PieceRate, &TFrmSalaryManage::PM_InportEMCountSalaryClick,
                  "FrmInportCountSalary"},
                 {"time wage", WageKind::TimeWage, &TFrmSalaryManage::PM_InportEmTimeSalaryClick,
                  "FrmInportTimeSalary"}};
    for (const auto &c : cases) {
        for (const bool transfer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transfer ? " transfer" : " close"));
            standardRecords(c.kind);
            showPayroll();
            QStringList labels;
            // The callback checks the dialog's kind, parent and labels. When transferring, it
            // lists the March totals and transfers them, and the modal then returns Accepted.
            dialogs.answerModal(transfer ? QDialog::Accepted : QDialog::Rejected, [&](QDialog &d) {
                auto &w = dynamic_cast<TFrmInportWageSalary &>(d);
                EXPECT_EQ(w.kind(), c.kind);
                EXPECT_EQ(w.parentWidget(), manage.get());
                for (QLabel *l : {w.Lbl_SuitNo, w.Lbl_BatchNo, w.Lbl_Date, w.Lbl_deptNo, w.Lbl_Posit})
                    labels << l->text();
                w.FormShow();
                w.DTP_BeginDate->setDate(QDate(2024, 3, 1));
                w.DTP_EndDate->setDate(QDate(2024, 3, 31));
                w.TBtn_RushClick();
                if (transfer)
                    w.BitBtn_InportClick();
            });
            (manage.get()->*c.command)();
            // The recorded modal carries the object name registered for the command.
            EXPECT_EQ(dialogs.last().text, c.objectName);
            // The labels hold set 1, batch 5, the month, department 01 and the position of the
            // kind's item.
            EXPECT_EQ(labels, QStringList({"1", "5", "2024-03", "01", QString::number(position(c.kind))}));
            // 实发工资 is the sum of the three items once recomputed.
            EXPECT_DOUBLE_EQ(item(1, month.Date, 4), transfer ? 1000 + 150.75 + 7 : 1014);
            EXPECT_DOUBLE_EQ(item(2, month.Date, 4), transfer ? 2000 + 10.1235 + 7 : 2014);
            // Employee 3's department is outside the subtree shown, so its 3014 is never
            // rewritten.
            EXPECT_DOUBLE_EQ(item(3, month.Date, 4), 3014); // not in the department shown
            db().execute(QStringLiteral("DELETE FROM stCountSalary"));
            db().execute(QStringLiteral("DELETE FROM sttimesalary"));
            // Item 4 is reset as well, to 1000 × id + 14, since a transfer recomputes it.
            db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=7, fItem3=7, fItem4=1000*iEmplyID+14 "
                                        "WHERE sDate='2024-03' AND iBatchNo=5 AND iSuitNo=1"));
        }
    }
}

} // namespace
