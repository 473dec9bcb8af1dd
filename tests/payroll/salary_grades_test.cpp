/*
 * Drives the salary-grade window against a fixture database. The window lists either the open
 * month's rows with one chosen item, or a department subtree filtered by the status box. It keeps
 * a grade list whose names and amounts can be written onto ticked employees (batch) or their value
 * column (account), and the value column can then be imported into that month's item. Each test
 * opens the window through open(), which stores the item name in the registry before the window is
 * built, because showing reads that value. The helpers flatten the two trees and the database rows
 * into strings so the tests can compare them whole.
 */
#include "core/searches/fm_search_single.h"
#include "core/text_print_preview.h"
#include "payroll/grades/fm_edit_rank_salary.h"
#include "payroll/grades/fm_rank_salary.h"
#include "payroll/grades/grade_employee_list.h"
#include "payroll/grades/salary_grade_store.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/payroll_windows.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "support/refused_writes.h"

#include "salary_manage_fixture.h"
#include "support/text_print_reading.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The standard month with the target item "等级工资" (position 4), its value
// set for employees 1 and 2; rows of other months, batches and sets that the
// window must never touch; employee 4 in department 01 without a row in the
// month.
class SalaryGradesTest : public SalaryManageFixture {
protected:
    // Builds on the shared month and adds the grade item, two grade values, a fourth employee,
    // stray rows and three employee grades; the clock is fixed so exported dates are predictable.
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        addTitles(month, {{QStringLiteral("等级工资"), QString()}}, 13);
        // Only employees 1 and 2 get a value in item 4, so listed values differ by row and show
        // which employee each row holds.
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem4=1234.5 WHERE iEmplyID=1"));
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem4=99 WHERE iEmplyID=2"));
        addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"), QStringLiteral("女"));
        // Two of these three rows differ from the standard month only in date and one only in
        // batch, so an import that ignored date or batch would overwrite them.
        for (const payroll::SalaryMonth &other : {payroll::SalaryMonth{5, 1, QStringLiteral("2023-03")},
                                                  payroll::SalaryMonth{6, 1, QStringLiteral("2024-03")},
                                                  payroll::SalaryMonth{5, 2, QStringLiteral("2024-03")}})
            for (int employee : {1, 2})
                addRow(employee, other, {1, 2, 3, 7});
        grade(1, QStringLiteral("二级"));
        grade(2, QStringLiteral("一级"));
        grade(3, QStringLiteral("五级"));
        // Fixing the clock makes the export carry 2024-03-20, which
        // TheTextExportIsTitledByTheDepartment looks for.
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    }
    // The window goes before the preview because the preview is created as the window's child; the
    // system clock is restored for the tests that follow.
    void TearDown() override
    {
        window.reset();
        delete FmLVDatePrint;
        platform::Clock::useSystemTime();
    }

    void grade(int employee, const QString &name)
    {
        db().execute(QStringLiteral("UPDATE sthrEmployee SET sSalaryRank=:r WHERE iEmplyID=:e"),
                     {{"r", name}, {"e", employee}});
    }
    // The registry value must be set before the window is built, since FormShow reads it to choose
    // the item and its position.
    void open(const QString &item = QStringLiteral("等级工资"), const QString &dept = QStringLiteral("01"))
    {
        dm().SetRegValue(QStringLiteral("salaryrank"), item);
        window = std::make_unique<TFmRankSalary>();
        // Set 1, batch 5 and month 2024-03 pick the standard month's rows; the department number
        // roots the left tree.
        window->ApplyArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_DeptNo", dept}});
        window->FormShow();
    }
    // Each listed row as number|name|dept|title|grade|value|id|ticked.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < window->LV_Main->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = window->LV_Main->topLevelItem(r);
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << row->text(c);
            // The employee id comes from the row's UserRole data and the tick from its check
            // state, so one string checks cells, id and tick together.
            cells << row->data(0, Qt::UserRole).toString()
                  << QString::number(row->checkState(0) == Qt::Checked ? 1 : 0);
            out << cells.join(u'|');
        }
        return out;
    }
    // Column 5 is the value column whose caption follows the chosen item.
    QStringList lastColumn() const
    {
        QStringList out;
        for (int r = 0; r < window->LV_Main->topLevelItemCount(); ++r)
            out << window->LV_Main->topLevelItem(r)->text(5);
        return out;
    }
    // Each grade as name|amount, in the order the grade list shows them.
    QStringList grades() const
    {
        QStringList out;
        for (int r = 0; r < window->LV_SalaryRank->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *g = window->LV_SalaryRank->topLevelItem(r);
            out << g->text(0) + u'|' + g->text(1);
        }
        return out;
    }
    // Finds the first row whose number matches exactly; returns null when none does, so callers
    // must only ask for numbers listed.
    QTreeWidgetItem *row(const QString &number) const
    {
        return window->LV_Main->findItems(number, Qt::MatchExactly).value(0);
    }
    // Clears the selection first so exactly one grade is selected; with duplicate names the last
    // one found is chosen.
    void selectGrade(const QString &name)
    {
        const auto found = window->LV_SalaryRank->findItems(name, Qt::MatchExactly);
        window->LV_SalaryRank->clearSelection();
        if (!found.isEmpty())
            found.last()->setSelected(true);
    }
    // Sets the status box before the click because the click reads the box; the current item is
    // set too so the window sees the clicked node as current.
    void clickDept(const QString &name, int kind)
    {
        window->CbB_HumSort->setCurrentIndex(kind);
        const auto found = window->TV_left->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        window->TV_left->setCurrentItem(found.first());
        window->TV_leftClick(found.first());
    }
    // Every fItem4 of the database, by employee, month, batch and set.
    QStringList targets()
    {
        // Missing fItem4 values read as -1 so an import that cleared a value would show up; fItem1
        // is listed to prove neighbouring items stay as they were.
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, sDate, iBatchNo, iSuitNo, "
                                                              "COALESCE(fItem4, -1), fItem1 FROM stsySalaryDetail "
                                                              "ORDER BY iEmplyID, sDate, iBatchNo, iSuitNo"));
    }
    // Employees without a grade read as an empty name, so cleared and never-set grades look the
    // same here.
    QStringList employeeGrades()
    {
        return testing_support::rowTexts(
            db(), QStringLiteral("SELECT iEmplyID, COALESCE(sSalaryRank, '') FROM sthrEmployee ORDER BY iEmplyID"));
    }
    // Grades are the base-info rows of type 150; a missing amount reads as -1.
    QStringList storedGrades()
    {
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iBaseInfoID, sName, COALESCE(fPara1, -1) FROM "
                                                              "sthrmsBaseInfo WHERE iType=150 ORDER BY iBaseInfoID"));
    }
    // Grade ids are drawn from this serial row, so each stored grade should raise it by one.
    int counter9() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=9")).toInt(); }

    std::unique_ptr<TFmRankSalary> window;
};

// The seven grades every test starts with, amounts in the default mask 0.00.
const QStringList kSeededGrades{"一级|2500.00", "二级|3000.00", "三级|3500.00", "四级|4000.00",
                                "五级|5000.00", "六级|6000.00", "七级|8000.00"};

TEST_F(SalaryGradesTest, ShowingListsTheMonthsRowsOfTheSubtreeWithTheItem)
{
    // Showing with the default item lists the month's rows, not a department's, and raises no
    // dialog.
    open();
    EXPECT_EQ(window->windowTitle(), "等级工资与批量修改工资");
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(window->CbB_Item->currentText(), "等级工资");
    EXPECT_EQ(window->Lbl_Posit->text(), "4");
    EXPECT_EQ(window->LV_Main->headerItem()->text(5), "等级工资");
    // A001 is employee 2 and A002 is employee 1: values 99 and 1234.5 were set by id in SetUp, and
    // this mapping is what later tests use for row() lookups.
    EXPECT_EQ(rows(), QStringList({"A001|李四|部门01|经理|一级|99.00|2|1", "A002|张三|部门0101|科长|二级|1234.50|1|1"}));
    EXPECT_EQ(window->SB_MainPanel1->text(), "2 人");
    EXPECT_EQ(window->SB_MainPanel5->text(), "仅导入选中的员工(打钩)");
    EXPECT_EQ(window->CbB_HumSort->currentText(), "在职人员");
    EXPECT_EQ(grades(), kSeededGrades);
    // Rows at odd positions get the stripe colour; the grade list and the value column are both
    // checked on their second row.
    EXPECT_EQ(window->LV_SalaryRank->topLevelItem(1)->background(0).color(), QColor(255, 238, 230));
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->background(5).color(), QColor(225, 240, 255));
    // Two different image indexes are expected on the number column of the two month rows.
    EXPECT_EQ(window->LV_Main->topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 3);
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 2);
    EXPECT_TRUE(window->TV_left->topLevelItem(0)->isExpanded());

    // Another mask shows the values in it.
    SalaryNumberMask = QStringLiteral("0.0");
    // Refresh re-reads with the new mask, so both the values and the grade amounts change to one
    // decimal; the mask is put back for later tests.
    window->RefreshClick();
    EXPECT_EQ(lastColumn(), QStringList({"99.0", "1234.5"}));
    EXPECT_EQ(grades().first(), "一级|2500.0");
    SalaryNumberMask = QStringLiteral("0.00");
}

TEST_F(SalaryGradesTest, AnItemMissingFromTheMonthLeavesTheListEmptyAndRefreshFails)
{
    // None of these names is a title in the month, so the position reads 0, the value column keeps
    // its default caption and the list stays empty, while the grade list is still shown.
    for (const char *item : {"津贴", ""}) {
        SCOPED_TRACE(item);
        open(QString::fromUtf8(item));
        EXPECT_EQ(window->LV_Main->topLevelItemCount(), 0);
        EXPECT_EQ(window->Lbl_Posit->text(), "0");
        EXPECT_EQ(window->LV_Main->headerItem()->text(5), "工资额");
        EXPECT_EQ(grades(), kSeededGrades);
        // Refreshing with no position fails in the database, so an OK answer is queued for the
        // error box before the click.
        dialogs.answer(platform::Ok);
        window->RefreshClick();
        EXPECT_EQ(dialogs.last().caption, "错误");
        EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
        EXPECT_EQ(window->LV_Main->topLevelItemCount(), 0);
        EXPECT_EQ(grades(), kSeededGrades);
    }
}

TEST_F(SalaryGradesTest, WithoutDepartmentsShowingStopsAtTheNotice)
{
    // With no departments the tree has nothing to show, so the window stops at the notice before
    // listing rows or grades.
    db().execute(QStringLiteral("DELETE FROM sthrDept"));
    dialogs.answer(platform::Ok);
    open();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
    EXPECT_EQ(window->LV_Main->topLevelItemCount(), 0);
    EXPECT_EQ(window->LV_SalaryRank->topLevelItemCount(), 0);
}

TEST_F(SalaryGradesTest, ChoosingAnItemOnlyRemembersItAndRecaptionsTheLastColumn)
{
    open();
    // Typing a new item name only stores it and re-captions the column; position and values stay
    // those of the item read at showing, 4 here.
    window->CbB_Item->setEditText(QStringLiteral("奖金"));
    EXPECT_EQ(dm().GetRegValue(QStringLiteral("salaryrank")), "奖金");
    EXPECT_EQ(window->LV_Main->headerItem()->text(5), "奖金");
    EXPECT_EQ(window->Lbl_Posit->text(), "4");
    EXPECT_EQ(lastColumn(), QStringList({"99.00", "1234.50"}));

    // Only a fresh window reads the stored name: 奖金 sits at position 2 with values 100 and 200 for
    // A001 and A002.
    open(QStringLiteral("奖金"));
    EXPECT_EQ(window->Lbl_Posit->text(), "2");
    EXPECT_EQ(lastColumn(), QStringList({"100.00", "200.00"}));
}

TEST_F(SalaryGradesTest, DepartmentListsFollowTheStatusBox)
{
    // Adds an employee and then overwrites its status flag, since addEmployee takes no flag.
    const auto staff = [this](int id, const char *number, const char *dept, int flag, const char *sex) {
        addEmployee(id, QString::fromUtf8(number), QStringLiteral("员工") + QString::number(id),
                    QString::fromUtf8(dept), QString::fromUtf8(sex));
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=:f WHERE iEmplyID=:i"), {{"f", flag}, {"i", id}});
    };
    // C013 has a department number under 总部 but a different department text; C014 lies outside the
    // subtree; C011's flag 1 appears in no status class below.
    staff(10, "C010", "010101", 0, "女");
    staff(11, "C011", "0101", 1, "男");
    staff(12, "C012", "01", 3, "男");
    staff(13, "C013", "0101", 4, "女");
    staff(14, "C014", "02", 3, "男");
    db().execute(QStringLiteral("UPDATE sthrEmployee SET sDept='未分部门' WHERE iEmplyID=13"));
    open();
    struct Case {
        int kind;
        QStringList numbers;
    };
    // Traced from the cases: kind 1 lists the A employees, kind 2 flag 3, kind 3 flag 4, kind 4
    // flag 0, and kind 0 every one of those but not C011 with flag 1.
    for (const Case &c : {Case{0, {"A002", "A001", "A003", "C010", "C012", "C013"}}, Case{1, {"A002", "A001", "A003"}},
                          Case{2, {"C012"}}, Case{3, {"C013"}}, Case{4, {"C010"}}}) {
        SCOPED_TRACE(c.kind);
        clickDept(QStringLiteral("总部"), c.kind);
        QStringList numbers;
        for (int r = 0; r < window->LV_Main->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *item = window->LV_Main->topLevelItem(r);
            numbers << item->text(0);
            // A department list carries no month values, so every value cell reads 0.00, and each
            // row starts ticked.
            EXPECT_EQ(item->text(5), "0.00");
            EXPECT_EQ(item->checkState(0), Qt::Checked);
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(window->SB_MainPanel1->text(), QString::number(c.numbers.size()) + QStringLiteral(" 人"));
    }
    // Images: sex or no department, and the status on the name.
    clickDept(QStringLiteral("总部"), 0);
    const auto image = [this](const char *number, int column) {
        return row(QString::fromLatin1(number))->data(column, TDMhrms::ImageIndexRole);
    };
    // C010 is female and C012 male, and they expect 3 and 2 on the number column; C013, whose
    // department text was changed, expects 46 there instead.
    EXPECT_EQ(image("C010", 0).toInt(), 3);
    EXPECT_EQ(image("C010", 1).toInt(), 46);
    EXPECT_EQ(image("C012", 0).toInt(), 2);
    EXPECT_EQ(image("C012", 1).toInt(), 47);
    EXPECT_EQ(image("C013", 0).toInt(), 46);
    EXPECT_EQ(image("C013", 1).toInt(), 43);
    // A001's name column carries no image at all, unlike the flagged staff seeded here.
    EXPECT_FALSE(image("A001", 1).isValid());

    // The value column shows the number format itself.
    SalaryNumberMask = QStringLiteral("#,##0.0");
    // 财务科 is department 0101, so on-the-job staff there is only A002.
    clickDept(QStringLiteral("财务科"), 1);
    SalaryNumberMask = QStringLiteral("0.00");
    EXPECT_EQ(rows(), QStringList({"A002|张三|部门0101|科长|二级|#,##0.0|1|1"}));
}

TEST_F(SalaryGradesTest, TheSearchListsItsStatement)
{
    open();
    // The search dialog is answered by handing it a ready statement with one named parameter; the
    // window must run it and list what it returns.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        dynamic_cast<TFmsearchsingle &>(d).ResultSQL = platform::SqlStatement(
            QStringLiteral("SELECT * FROM sthrEmployee WHERE sName=:Name OR iEmplyID=3 ORDER BY iEmplyID"),
            {{QStringLiteral("Name"), QStringLiteral("赵六")}});
    });
    window->TBtn_SearchEm->click();
    // Search results are employees, not month rows, so values read 0.00; employee 4 has no grade,
    // leaving that cell empty.
    EXPECT_EQ(rows(), QStringList({"B001|王五|部门02|工人|五级|0.00|3|1", "A003|赵六|部门01|||0.00|4|1"}));
    EXPECT_EQ(window->SB_MainPanel1->text(), "2 人");
    // Cancelling the search leaves the previous list as it was.
    dialogs.answerModal(QDialog::Rejected);
    window->TBtn_SearchEm->click();
    EXPECT_EQ(window->LV_Main->topLevelItemCount(), 2);
}

TEST_F(SalaryGradesTest, AccountingGivesEachEmployeeTheAmountOfTheLastGradeOfItsName)
{
    // Replaces the seeded grades with ones that test the matching rules: a null amount, two rows
    // named 二级 and one name with a trailing blank.
    db().execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType=150"));
    const auto add = [this](int id, const QString &name, const QVariant &amount) {
        db().execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fPara1) VALUES "
                                    "(:i, 150, :n, :a)"),
                     {{"i", id}, {"n", name}, {"a", amount}});
    };
    add(9031, QStringLiteral("二级"), 3000);
    add(9030, QStringLiteral("一级"), QVariant());
    add(9032, QStringLiteral("二级"), 3300.456);
    add(9033, QStringLiteral("二级 "), 1);
    grade(4, QStringLiteral("一级"));
    grade(3, QStringLiteral("Ⅲ级"));
    open();
    // Grades list in id order, so 一级 (9030) comes first though added second; its null amount shows
    // as 0.00 and 3300.456 is rounded by the mask.
    EXPECT_EQ(grades(), QStringList({"一级|0.00", "二级|3000.00", "二级|3300.46", "二级 |1.00"}));
    clickDept(QStringLiteral("总部"), 0);
    // Traced: A002 (二级) takes the later 二级 row, 3300.46; A001 and A003 (一级) take the null amount,
    // 0.00; the trailing-blank row never matches.
    window->TBtn_Account->click();
    EXPECT_EQ(lastColumn(), QStringList({"3300.46", "0.00", "0.00"}));

    // Back on the month's rows, both employee 2's stored grade and A001's grade cell are changed
    // to names not in the list, so A001 must keep its 99.
    window->RefreshClick();
    grade(2, QStringLiteral("ERJI"));
    window->LV_Main->findItems("A001", Qt::MatchExactly).first()->setText(4, QStringLiteral("Ⅲ级"));
    window->AccountGradeAmounts();
    // A grade not in the list (or differing in letter case or blanks) keeps the value.
    EXPECT_EQ(lastColumn(), QStringList({"99.00", "3300.46"}));
}

TEST_F(SalaryGradesTest, ImportRefusesAnItemTheSetLacks)
{
    open();
    const QStringList before = targets();
    // The name is padded with blanks; the refusal text names it without them, so the window trims
    // it before looking in the set.
    window->CbB_Item->setEditText(QStringLiteral(" 津贴 "));
    window->ChB_AutoCount->setChecked(true);
    dialogs.answer(platform::Ok);
    window->TBtn_Import->click();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text, "不能导入：此工资套帐没有指定【津贴】\r请您请先到[套帐维护]指定【津贴】工资项！");
    EXPECT_EQ(targets(), before);
    // A refused import leaves the window open with result 0 even with the recount box ticked.
    EXPECT_EQ(window->result(), 0);
}

TEST_F(SalaryGradesTest, ImportWritesTheTickedRowsIntoTheItemOfTheMonth)
{
    open();
    // On-the-job staff of 总部 are A002, A001 and A003, so accounting gives 3000 (二级), 2500 (一级) and
    // 0 for employee 4 who has no grade.
    clickDept(QStringLiteral("总部"), 1);
    window->TBtn_Account->click();
    EXPECT_EQ(lastColumn(), QStringList({"3000.00", "2500.00", "0.00"}));
    // Unticking A002 (employee 1) keeps its month value 1234.5 out of the import.
    row("A002")->setCheckState(0, Qt::Unchecked);
    // Employee 4 has no row in the month: skipped silently.
    const QStringList before = targets();
    window->TBtn_Import->click();
    EXPECT_TRUE(dialogs.seen().empty());
    // Only employee 2's row of month 2024-03, batch 5, set 1 changes: fItem4 becomes 2500 while
    // fItem1 keeps 2500.5, and the stray months, batch and set stay.
    QStringList expected = before;
    for (QString &line : expected)
        if (line.startsWith("2|2024-03|5|1|"))
            line = QStringLiteral("2|2024-03|5|1|2500|2500.5");
    EXPECT_EQ(targets(), expected);
    // No row for employee 4 is created by the import.
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=4")), 0);
    EXPECT_EQ(window->result(), 0);

    // OK only with the box ticked.
    window->ChB_AutoCount->setChecked(true);
    // With the recount box ticked the same import closes the window with Accepted.
    window->TBtn_Import->click();
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
}

TEST_F(SalaryGradesTest, ARowThatIsNoNumberIsToldWhileTheOthersAreWritten)
{
    open();
    // A001 (employee 2) gets a value with a thousands separator, which the import does not take as
    // a number.
    row("A001")->setText(5, QStringLiteral("1,500.00"));
    row("A002")->setText(5, QStringLiteral("777"));
    window->ChB_AutoCount->setChecked(true);
    dialogs.answer(platform::Ok);
    window->TBtn_Import->click();
    // Exactly one error box is shown, and employee 1's 777 is still written while employee 2 keeps
    // 99.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 777);
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 4), 99);
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
}

TEST_F(SalaryGradesTest, AnEngineFailureLeavesTheMonthUnchanged)
{
    open();
    // A001's text is no number, and employee 1's update is refused by the engine below.
    row("A001")->setText(5, QStringLiteral("0 WHERE 1=1; DELETE FROM stsySalaryDetail; --"));
    row("A002")->setText(5, QStringLiteral("10"));
    const QStringList before = targets();
    // A trigger refuses updates of employee 1's rows until allowWrites removes it, and it is
    // removed before the checks so later reads are not affected.
    testing_support::refuseWrites(db(), "keep", "UPDATE", "stsySalaryDetail", "NEW.iEmplyID = 1");
    window->ChB_AutoCount->setChecked(true);
    dialogs.answer(platform::Ok);
    window->TBtn_Import->click();
    testing_support::allowWrites(db(), "keep", "stsySalaryDetail");
    // After the engine refuses one write no value changes, there is still a single error box, and
    // the window is not accepted.
    EXPECT_EQ(targets(), before);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(window->result(), 0);
}

TEST_F(SalaryGradesTest, GradesAreAddedEditedAndDeleted)
{
    open();
    // The serial value is read first so the new grade's expected id can be derived from it.
    const int counter = counter9();
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditRankSalary &>(d);
        EXPECT_EQ(editor.windowTitle(), "编辑工资等级");
        EXPECT_EQ(editor.GradeId(), 0);
        EXPECT_EQ(editor.Edt_Price->text(), "0.00");
        // The leading blank is kept in the stored name, as the next checks show.
        editor.Edt_SalaryRank->setText(QStringLiteral(" 八级"));
        editor.Edt_Price->setText(QStringLiteral("9000.5"));
        editor.Btn_Ok->click();
        EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    });
    window->MI_AddRank->trigger();
    // One add raises the serial by one and the new row takes that value as id; 9000.5 is stored as
    // is and shown as 9000.50.
    EXPECT_EQ(counter9(), counter + 1);
    EXPECT_EQ(storedGrades().last(), QString::number(counter + 1) + QStringLiteral("| 八级|9000.5"));
    EXPECT_EQ(grades().last(), " 八级|9000.50");

    // An empty amount is 0.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditRankSalary &>(d);
        editor.Edt_SalaryRank->setText(QStringLiteral("九级"));
        editor.Edt_Price->clear();
        editor.Btn_Ok->click();
    });
    // The emptied amount box still adds a grade, at 0.00.
    window->MI_AddRank->trigger();
    EXPECT_EQ(grades().last(), "九级|0.00");

    selectGrade(QStringLiteral("二级"));
    // The grade id rides on the item's UserRole data; the editor must be opened with that id and
    // the grade's current texts.
    const int id = window->LV_SalaryRank->selectedItems().first()->data(0, Qt::UserRole).toInt();
    dialogs.answerModal(QDialog::Accepted, [id](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditRankSalary &>(d);
        EXPECT_EQ(editor.GradeId(), id);
        EXPECT_EQ(editor.Edt_SalaryRank->text(), "二级");
        EXPECT_EQ(editor.Edt_Price->text(), "3000.00");
        editor.Edt_SalaryRank->setText(QStringLiteral("二级A"));
        editor.Edt_Price->setText(QStringLiteral("-3100.25"));
        editor.Btn_Ok->click();
    });
    // Editing renames and re-prices in place, a negative amount included, without drawing a new
    // serial value.
    window->MI_EditRank->trigger();
    EXPECT_EQ(grades().at(1), "二级A|-3100.25");
    EXPECT_EQ(counter9(), counter + 2);

    // Deleting takes the selected grade at once; employees keep its name.
    grade(4, QStringLiteral("三级"));
    selectGrade(QStringLiteral("三级"));
    // The selected grade item carries image index 42 once employee 4 holds that grade.
    EXPECT_EQ(window->LV_SalaryRank->selectedItems().first()->data(0, TDMhrms::ImageIndexRole).toInt(), 42);
    const size_t seen = dialogs.seen().size();
    // No confirmation box appears; the grade goes from the database and the list, which is
    // re-striped so the new fourth row takes the stripe colour.
    window->MI_DeleteRank->trigger();
    EXPECT_EQ(dialogs.seen().size(), seen);
    EXPECT_FALSE(grades().contains("三级|3500.00"));
    EXPECT_EQ(window->LV_SalaryRank->topLevelItem(2)->text(0), "四级");
    EXPECT_EQ(window->LV_SalaryRank->topLevelItem(3)->background(0).color(), QColor(255, 238, 230));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sthrmsBaseInfo WHERE sName='三级'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sSalaryRank FROM sthrEmployee WHERE iEmplyID=4")).toString(), "三级");
}

TEST_F(SalaryGradesTest, TheEditorsRefusalsStoreNothingAndStillCloseWithOk)
{
    open();
    const QStringList before = storedGrades();
    struct Case {
        const char *name;
        const char *amount;
        const char *caption;
        const char *text;
    };
    // Blank names, whether empty or only spaces, and amounts that do not parse or overflow a
    // double are each refused with their own caption and text.
    for (const Case &c : {Case{"", "10", "提示", "工资等级不能为空！"}, Case{"  ", "10", "提示", "工资等级不能为空！"},
                          Case{"十级", "12abc", "错误", "“12abc”不是有效的数值"},
                          Case{"十级", "1.2.3", "错误", "“1.2.3”不是有效的数值"},
                          Case{"十级", "1e400", "错误", "数值超出范围：金额"},
                          Case{"十级", "-1e999", "错误", "数值超出范围：金额"}}) {
        SCOPED_TRACE(c.name + std::string("/") + c.amount);
        int closedWith = -1;
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
            auto &editor = dynamic_cast<TFmEditRankSalary &>(d);
            editor.Edt_SalaryRank->setText(QString::fromUtf8(c.name));
            editor.Edt_Price->setText(QString::fromUtf8(c.amount));
            editor.Btn_Ok->click();
            closedWith = editor.result();
        });
        dialogs.answer(platform::Ok);
        window->MI_AddRank->trigger();
        // The editor closes with Accepted even when it refused, so the window must store nothing
        // on its own.
        EXPECT_EQ(closedWith, int(QDialog::Accepted));
        EXPECT_EQ(dialogs.last().text, c.text);
        EXPECT_EQ(dialogs.last().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(storedGrades(), before);
    }

    // Without counter 9 nothing is stored.
    db().execute(QStringLiteral("DELETE FROM sthrmsSerial WHERE iTypeId=9"));
    // Without the serial row no id can be drawn, so saving fails and the grade list in the
    // database is unchanged.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditRankSalary &>(d);
        editor.Edt_SalaryRank->setText(QStringLiteral("十级"));
        editor.Btn_Ok->click();
    });
    dialogs.answer(platform::Ok);
    window->MI_AddRank->trigger();
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(storedGrades(), before);

    // The commands that need a selected grade.
    window->LV_SalaryRank->clearSelection();
    struct Refusal {
        QAction *command;
        const char *text;
    };
    // With no grade selected each of these commands stops at its notice.
    for (const Refusal &r : {Refusal{window->MI_EditRank, "请选择要编辑的工资项目！"},
                             Refusal{window->MI_DeleteRank, "请选择要删除的工资项目！"},
                             Refusal{window->MI_BatchRank, "请选择要批量设定的工资等级！"}}) {
        SCOPED_TRACE(r.text);
        dialogs.answer(platform::Ok);
        r.command->trigger();
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, r.text);
    }
    EXPECT_EQ(storedGrades(), before);
}

TEST_F(SalaryGradesTest, TheAmountBoxTakesOnlyItsKeys)
{
    TFmEditRankSalary editor;
    struct Case {
        const char *before;
        QChar key;
        const char *after;
    };
    // Digits, minus and a first point pass; a second point, letters, blank, plus and CJK text do
    // not; an emptied box reads 0.00 after a key, with a digit landing in front.
    const QList<Case> cases{
        {"12", u'3', "123"},      {"12", u'-', "12-"},     {"12", u'.', "12."},  {"1.2", u'.', "1.2"},
        {"12", u'a', "12"},       {"12", u' ', "12"},      {"12", u'+', "12"},   {"12", QChar(0x4e00), "12"},
        {"12", QChar(8), "1"},    {"", u'5', "50.00"},     {"", u'.', "0.00"},   {"", u'x', "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + QString(c.key).toStdString());
        editor.Edt_Price->setText(QString::fromUtf8(c.before));
        // Backspace must be sent as its key code for the line edit to delete; other characters
        // travel as event text with an unknown key.
        const int key = c.key == QChar(8) ? int(Qt::Key_Backspace) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c.key));
        QApplication::sendEvent(editor.Edt_Price, &press);
        EXPECT_EQ(editor.Edt_Price->text(), QString::fromUtf8(c.after));
    }
}

TEST_F(SalaryGradesTest, BatchSettingGivesTheTickedEmployeesTheGrade)
{
    open();
    // The OK answer covers the notice that follows, since the department and status here list
    // nobody.
    dialogs.answer(platform::Ok);
    selectGrade(QStringLiteral("七级"));
    clickDept(QStringLiteral("工厂"), 2);
    ASSERT_EQ(window->LV_Main->topLevelItemCount(), 0);
    window->MI_BatchRank->trigger();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请选择要批量设定的员工！");

    // Unticking A001 (employee 2) leaves employees 1 and 4 to get 七级, with no box shown.
    clickDept(QStringLiteral("总部"), 1);
    row("A001")->setCheckState(0, Qt::Unchecked);
    const size_t seen = dialogs.seen().size();
    window->MI_BatchRank->trigger();
    EXPECT_EQ(dialogs.seen().size(), seen);
    EXPECT_EQ(employeeGrades(), QStringList({"1|七级", "2|一级", "3|五级", "4|七级"}));
    // The list shows the month's rows again.
    EXPECT_EQ(rows(), QStringList({"A001|李四|部门01|经理|一级|99.00|2|1", "A002|张三|部门0101|科长|七级|1234.50|1|1"}));

    // Nothing ticked: nothing changes.
    window->TBtn_Invert->click();
    // Inverting unticks both month rows, so batch setting changes nothing; select-all ticks them
    // again.
    window->MI_BatchRank->trigger();
    EXPECT_EQ(employeeGrades(), QStringList({"1|七级", "2|一级", "3|五级", "4|七级"}));
    window->TBtn_SelectAll->click();
    EXPECT_EQ(row("A001")->checkState(0), Qt::Checked);

    // A failure keeps every employee's grade.
    selectGrade(QStringLiteral("三级"));
    // The refused update of employee 1 makes the whole batch fail: no employee's grade changes and
    // the notice names a save error.
    testing_support::refuseWrites(db(), "keep", "UPDATE", "sthrEmployee", "NEW.iEmplyID = 1");
    dialogs.answer(platform::Ok);
    window->MI_BatchRank->trigger();
    testing_support::allowWrites(db(), "keep", "sthrEmployee");
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "保存数据出错！");
    EXPECT_EQ(employeeGrades(), QStringList({"1|七级", "2|一级", "3|五级", "4|七级"}));
}

TEST_F(SalaryGradesTest, TheTextExportIsTitledByTheDepartment)
{
    open();
    // With the month's rows the title is the bare base title.
    EXPECT_EQ(window->ExportTitle(), "员工等级工资");
    window->MI_ExportText->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    // The preview is the window's child, which is why TearDown resets the window before deleting
    // it.
    EXPECT_EQ(FmLVDatePrint->parentWidget(), window.get());
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("员工等级工资"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("张三"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2024-03-20"))) << text.toStdString();
    // The preview dialog must be named after the same title the export carries.
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工等级工资"));

    clickDept(QStringLiteral("财务科"), 2);
    // A department list adds the department and status class to the title.
    EXPECT_EQ(window->ExportTitle(), "员工等级工资(财务科(离职人员))");
    window->MI_ExportText->trigger();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("员工等级工资(财务科(离职人员))")));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs("员工等级工资(财务科(离职人员))"));
}

// The export's title names whose employees the list shows: a department by
// a status class once its click read them; the status box turned without a
// read moves nothing, and the month's rows or a search's are no department's.
TEST_F(SalaryGradesTest, TheTextExportNamesTheDepartmentAndStatusOfTheRowsListed)
{
    open();
    // Deletes any earlier preview so each export makes a fresh one; an export that made none gives
    // an empty first line.
    const auto exported = [&] {
        delete FmLVDatePrint;
        window->MI_ExportText->trigger();
        QStringList made{FmLVDatePrint ? FmLVDatePrint->REM_Date->toPlainText().section(u'\n', 0, 0).trimmed()
                                       : QString()};
        for (int r = 0; r < window->LV_Main->topLevelItemCount(); ++r)
            made << window->LV_Main->topLevelItem(r)->text(0);
        return made;
    };
    struct Step {
        const char *gesture;
        std::function<void()> take;
        QStringList made;
    };
    // Each step's expected export is the title line followed by listed numbers; a click on 财务科
    // with 离职人员 lists nobody, and refresh lists the month again under the bare title.
    const Step steps[] = {
        {"click 总部, on the job", [&] { clickDept(QStringLiteral("总部"), 1); },
         {"员工等级工资(总部(在职人员))", "A002", "A001", "A003"}},
        {"离职人员 chosen, not read", [&] { window->CbB_HumSort->setCurrentIndex(2); },
         {"员工等级工资(总部(在职人员))", "A002", "A001", "A003"}},
        {"click 财务科", [&] { window->TV_leftClick(window->TV_left->findItems(QStringLiteral("财务科"),
                                                                          Qt::MatchExactly | Qt::MatchRecursive)
                                                      .value(0)); },
         {"员工等级工资(财务科(离职人员))"}},
        {"刷新: the month's rows", [&] { window->TBtn_Refresh->click(); }, {"员工等级工资", "A001", "A002"}},
        {"在职人员 chosen, not read", [&] { window->CbB_HumSort->setCurrentIndex(1); },
         {"员工等级工资", "A001", "A002"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.gesture);
        step.take();
        EXPECT_EQ(exported(), step.made);
    }
}

TEST_F(SalaryGradesTest, SortingByAColumn)
{
    // The department list starts as A002, A001, A003.
    open();
    clickDept(QStringLiteral("总部"), 1);
    // The first click puts A003 on top and the second A001; the stripe moves with positions, not
    // rows.
    window->LV_MainColumnClick(0);
    EXPECT_EQ(lastColumn().size(), 3);
    EXPECT_EQ(window->LV_Main->topLevelItem(0)->text(0), "A003");
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->background(0).color(), QColor(225, 240, 255));
    window->LV_MainColumnClick(0);
    EXPECT_EQ(window->LV_Main->topLevelItem(0)->text(0), "A001");
}

TEST(SalaryGradeRules, TheLaterGradeOfANameCounts)
{
    // The later 一级 row wins with amount 3; the trailing-blank name matches nothing.
    const QList<std::pair<QString, QString>> list{{"一级", "1"}, {"二级", "2"}, {"一级", "3"}, {"一级 ", "4"}};
    EXPECT_EQ(payroll::gradeAmountText(list, "一级"), std::optional<QString>("3"));
    EXPECT_EQ(payroll::gradeAmountText(list, "二级"), std::optional<QString>("2"));
    EXPECT_EQ(payroll::gradeAmountText(list, "三级"), std::nullopt);
    // An empty amount text is 0 and blanks around a number are dropped; a lone minus throws
    // invalid_argument.
    EXPECT_DOUBLE_EQ(payroll::gradeAmountFromText(""), 0);
    EXPECT_DOUBLE_EQ(payroll::gradeAmountFromText(" 12.5 "), 12.5);
    EXPECT_THROW(payroll::gradeAmountFromText("-"), std::invalid_argument);
}

} // namespace

namespace {

// Opens the grade window from the salary management window instead of directly, so the window must
// be torn down before the grade window's own teardown.
class SalaryGradesCommandTest : public SalaryGradesTest {
protected:
    void TearDown() override
    {
        manage.reset();
        SalaryGradesTest::TearDown();
    }
    std::unique_ptr<TFrmSalaryManage> manage;
};

TEST_F(SalaryGradesCommandTest, AddGradesSetThemAndImportWithRecount)
{
    // The group gets edit rights on resource 0201 only.
    RegisterPayrollWindows();
    CurrentGroup = QStringLiteral("财务");
    db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                "(:g, '0201', 0, 1, 0)"),
                 {{"g", CurrentGroup}});
    // 实发工资 counts the grade amount from now on.
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ +:g11@ +:g13@' WHERE sItemsName='实发工资'"));
    dm().SetRegValue(QStringLiteral("salaryrank"), QStringLiteral("等级工资"));
    manage = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = manage.get();
    manage->FormShow();
    manage->SpinEditYear->setValue(2024);
    manage->TViewMainClick(
        manage->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive).first());
    manage->SBtnViewSalary->click();

    ModuleArgs labels;
    // A non-null marker, so the later check that parent is null proves the modal callback ran.
    QWidget *parent = reinterpret_cast<QWidget *>(1);
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto *w = qobject_cast<TFmRankSalary *>(&d);
        ASSERT_NE(w, nullptr);
        parent = w->parentWidget();
        // Records what the management window passed into the grade window's labels.
        for (QLabel *l : {w->Lbl_SuitNo, w->Lbl_BatchNo, w->Lbl_Date, w->Lbl_DeptNo})
            labels.insert(l->objectName(), l->text());
        w->show();
        for (const auto &[name, amount] : {std::pair{"甲等", "4100"}, std::pair{"乙等", "3600.5"}}) {
            dialogs.answerModal(QDialog::Accepted, [name, amount](QDialog &e) {
                auto &editor = dynamic_cast<TFmEditRankSalary &>(e);
                editor.Edt_SalaryRank->setText(QString::fromUtf8(name));
                editor.Edt_Price->setText(QString::fromUtf8(amount));
                editor.Btn_Ok->click();
            });
            w->MI_AddRank->trigger();
        }
        // The list shows the month's rows A001 (employee 2) and A002 (employee 1).
        w->LV_Main->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // After the first batch the list is re-read with every row ticked again, so the second
        // batch needs its own untick on row 1.
        w->LV_SalaryRank->findItems(QStringLiteral("甲等"), Qt::MatchExactly).first()->setSelected(true);
        w->MI_BatchRank->trigger();
        w->LV_Main->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        w->LV_SalaryRank->clearSelection();
        w->LV_SalaryRank->findItems(QStringLiteral("乙等"), Qt::MatchExactly).first()->setSelected(true);
        w->MI_BatchRank->trigger();
        // Accounting gives row 0 (employee 2) 乙等's 3600.50 and row 1 (employee 1) 甲等's 4100.00.
        w->TBtn_Account->click();
        EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(5), "3600.50");
        EXPECT_EQ(w->LV_Main->topLevelItem(1)->text(5), "4100.00");
        w->ChB_AutoCount->setChecked(true);
        w->TBtn_Import->click();
        EXPECT_EQ(w->result(), int(QDialog::Accepted));
    });
    // The grade window opens modally without a parent and with the month, batch, set and
    // department the management window has selected.
    manage->MMN_IS_RankSalaryClick();
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(labels, ModuleArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"},
                                  {"Lbl_DeptNo", "01"}}));
    // Employee 4 is not among the month's rows, so its grade stays empty; employee 3 keeps 五级.
    EXPECT_EQ(employeeGrades(), QStringList({"1|甲等", "2|乙等", "3|五级", "4|"}));
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 4), 4100);
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 4), 3600.5);
    // Recomputed: 3000 + 200 + 4100 and 2500.5 + 100 + 3600.5.
    EXPECT_DOUBLE_EQ(item(1, "2024-03", 3), 7300);
    EXPECT_DOUBLE_EQ(item(2, "2024-03", 3), 6201);
    // Once the modal window closes, the global handle to it is null.
    EXPECT_TRUE(FmRankSalary.isNull());
}

} // namespace
