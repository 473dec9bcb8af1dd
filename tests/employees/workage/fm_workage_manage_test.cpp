/*
 * Tests for the work-age window in two modes. In employee mode, rows are listed by department and
 * status, ages are computed under the chosen rule and saved, and lists are printed and exported.
 * In salary mode, RunWorkAgeForSalary runs the window as a modal dialog and writes each ticked
 * row's ages into salary-detail item positions through a callback. The fixture fixes the clock at
 * 2024-06-30 and seeds three departments and six employees whose stored ages start at 7, so rows
 * that were not saved still read 7|7. Modal dialogs and message boxes are answered from queues
 * prepared before each call.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/searches/fm_search_single.h"
#include "core/text_print_preview.h"
#include "employees/workage/fm_workage_manage.h"
#include "payroll/month/salary_month.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/spreadsheet/sheet_content.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"
#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

class WorkAgeWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        CurrentUser = "admin";
        // Every expected age below is counted up to this fixed date.
        platform::Clock::setFixed(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
        // The rows seeded by openDatabase are removed, so the tree holds only these three
        // departments. 0101 lies under 01, and 02 is outside it.
        db().execute("DELETE FROM sthrDept");
        db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES "
                     "(1,'01','总部',0,0),(2,'0101','财务部',0,0),(3,'02','工厂',0,0)");
        // id, number, dept, flag, start of work, joined, left
        add(1, "E3", "0101", 2, "2000-09-01", "2010-03-15", "2015-02-01");
        // Employee 1 left in 2015, so their in-company age stops at sOutTime. The month rule gives
        // 285 months of work (2000-09 to 2024-06) but only 59 months in the company (2010-03 to
        // 2015-02).
        add(2, "E1", "0101", 3, "2010-01-01", "2012-01-01", "");
        // Every date is empty for employee 3, so the ages computed for this row come out as 0.
        add(3, "E2", "01", 4, "", "", "");
        add(4, "E4", "02", 2, "1990-01-01", "2000-01-01", "");
        add(5, "E5", "0101", 0, "2001-01-01", "2001-01-01", "");
        add(6, "E6", "0101", 1, "2001-01-01", "2001-01-01", "");
    }
    void TearDown() override
    {
        window.reset();
        delete FmLVDatePrint;
        // A test may replace the static RunSearch hook. It is put back here so the replacement
        // cannot leak into later tests.
        TFmworkagemanage::RunSearch = originalSearch;
        platform::Clock::useSystemTime();
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    void add(int id, const QString &number, const QString &dept, int flag, const QString &work, const QString &in,
             const QString &out)
    {
        // Both iWorkAge and iWorkAgeInCorp start at 7. An expected 7 therefore marks a row that
        // was never written.
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag,sWorkTime,sInTime,sOutTime,"
                     "iWorkAge,iWorkAgeInCorp) VALUES (:i,:n,:e,:d,'部门',:f,:w,:in,:out,7,7)",
                     {{"i", id}, {"n", QStringLiteral("员工%1").arg(id)}, {"e", number}, {"d", dept}, {"f", flag},
                      {"w", work}, {"in", in}, {"out", out}});
    }

    TFmworkagemanage &open()
    {
        window = std::make_unique<TFmworkagemanage>();
        return *window;
    }

    // A click on the department in the tree.
    void choose(const QString &dept)
    {
        // An ASSERT inside a void helper returns only from this helper, so callers still go on
        // after a miss.
        const auto found = window->tvDept->findItems(dept, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << dept.toStdString();
        window->tvDept->setCurrentItem(found.first());
        window->tvDeptClick();
    }
    // "查询" for the employees whose name holds `name`, through the dialog.
    void searchName(const QString &name)
    {
        // The answer is queued before QueryClick opens the dialog. It fills in the name condition
        // and confirms it as a user would.
        dialogs.answerModal(QDialog::Accepted, [name](QDialog &d) {
            auto &search = dynamic_cast<TFmsearchsingle &>(d);
            search.Lbl_DeptNo->setText("0"); // every department here: their codes begin with 0
            search.CbB_CondText->setCurrentIndex(0); // 员工姓名
            search.CbB_Name->setEditText(name);
            search.BBtn_OkClick();
        });
        window->QueryClick();
    }

    QList<int> ids()
    {
        QList<int> out;
        for (int i = 0; i < window->LV_Main->topLevelItemCount(); ++i)
            out << window->LV_Main->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return out;
    }
    QStringList ages()
    {
        QStringList out;
        for (int i = 0; i < window->LV_Main->topLevelItemCount(); ++i)
            out << window->LV_Main->topLevelItem(i)->text(5) + u'|' + window->LV_Main->topLevelItem(i)->text(8);
        return out;
    }

    std::unique_ptr<TFmworkagemanage> window;
    // The hook's value is captured when the fixture is constructed, before any test body can
    // replace it, so TearDown restores the real search.
    const decltype(TFmworkagemanage::RunSearch) originalSearch = TFmworkagemanage::RunSearch;
};

TEST_F(WorkAgeWindowTest, EmployeeModeListsEachStatusOfASubtree)
{
    open();
    struct Case {
        int kind;
        QList<int> found;
    };
    // Under 01 with kind 0, employees with flags 2, 3, 4 and 0 are listed, but employee 6 with
    // flag 1 is not. Kinds 1 to 4 each pick out the single row whose flag is 2, 3, 4 or 0.
    for (const Case &c : {Case{0, {1, 2, 3, 5}}, Case{1, {1}}, Case{2, {2}}, Case{3, {3}}, Case{4, {5}}}) {
        // Here the statement holds only a department code. With kind 10 further down, a full
        // SELECT is run as given, and the listed row comes back already ticked.
        window->LoadEmployees(platform::SqlStatement("01"), c.kind);
        EXPECT_EQ(ids(), c.found) << c.kind;
        EXPECT_EQ(window->SBar->currentMessage(), QStringLiteral("%1 人").arg(c.found.size()));
    }
    window->LoadEmployees(platform::SqlStatement("0101"), 0);
    EXPECT_EQ(ids(), QList<int>({1, 2, 5}));
    window->LoadEmployees(platform::SqlStatement("SELECT * FROM sthrEmployee WHERE sEmplyNo=:n", {{"n", "E4"}}), 10);
    EXPECT_EQ(ids(), QList<int>({4}));
    EXPECT_EQ(window->LV_Main->topLevelItem(0)->checkState(0), Qt::Checked);

    // The replacement bypasses the dialog and hands back a ready statement, so QueryClick lists
    // exactly employees 1 and 2.
    TFmworkagemanage::RunSearch = [](QWidget *, platform::SqlStatement &result, QString &) {
        result = platform::SqlStatement("SELECT * FROM sthrEmployee WHERE iEmplyID < 3 ORDER BY iEmplyID");
        return true;
    };
    window->QueryClick();
    EXPECT_EQ(ids(), QList<int>({1, 2}));

    dialogs.answer(platform::Ok);
    // A query on a table that does not exist shows an error box, and the list from before is left
    // in place.
    window->LoadEmployees(platform::SqlStatement("SELECT * FROM sthrNoTable"), 10);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(ids(), QList<int>({1, 2}));

    db().execute("DELETE FROM sthrDept");
    dialogs.answer(platform::Ok);
    // With no departments left, refreshing the tree prompts the user to create them.
    window->RefreshTreeClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
}

TEST_F(WorkAgeWindowTest, RowPicturesTellWomenAndTheUnplaced)
{
    db().execute("UPDATE sthrEmployee SET sSex='女' WHERE iEmplyID=1");
    db().execute("UPDATE sthrEmployee SET sSex='男', sDept='未分部门' WHERE iEmplyID=2");
    db().execute("UPDATE sthrEmployee SET sSex='男' WHERE iEmplyID=5");
    open();
    window->LoadEmployees(platform::SqlStatement("0101"), 0);
    ASSERT_EQ(ids(), QList<int>({1, 2, 5}));
    QList<int> images;
    for (int i = 0; i < 3; ++i)
        images << window->LV_Main->topLevelItem(i)->data(0, TDMhrms::ImageIndexRole).toInt();
    // Employee 1 is a woman, employee 2 is marked 未分部门 and employee 5 is a man, so each of the
    // three rows expects its own image index.
    EXPECT_EQ(images, QList<int>({3, 46, 2}));
}

TEST_F(WorkAgeWindowTest, RulesCaptionsAndTheRememberedRule)
{
    // A stored "1" selects the month rule when the window opens.
    platform::Registry::setValue("accountWage", "1");
    open();
    EXPECT_TRUE(window->RBtn_ByMonth->isChecked());
    EXPECT_EQ(window->LV_Main->headerItem()->text(5), "工龄(月)");
    window->RBtn_ByMonth12->click();
    EXPECT_EQ(platform::Registry::value("accountWage"), "2");
    EXPECT_EQ(window->LV_Main->headerItem()->text(8), "本单位工龄(月/12)");
    // The test expects this button to leave both the stored value and the column-8 header exactly
    // as the month/12 rule left them.
    window->RBtn_ByYearAddOne->click();
    EXPECT_EQ(platform::Registry::value("accountWage"), "2");
    EXPECT_EQ(window->LV_Main->headerItem()->text(8), "本单位工龄(月/12)");
    window->RBtn_ByYear->click();
    EXPECT_EQ(platform::Registry::value("accountWage"), "0");
    EXPECT_EQ(window->LV_Main->headerItem()->text(5), "工龄(年)");
}

TEST_F(WorkAgeWindowTest, ComputeAndSaveTickedRowsInTheRulesUnit)
{
    open();
    window->LoadEmployees(platform::SqlStatement("0101"), 0); // 1, 2, 5
    // Employee 2's row is unticked, so computing and saving skip it and its stored 7|7 stays.
    window->LV_Main->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    window->RBtn_ByMonth->click();
    window->ComputeWorkAge();
    // Employee 5 worked from 2001-01 to 2024-06, which is 23×12+5 = 281 months. They never left,
    // so both ages match.
    EXPECT_EQ(ages(), QStringList({"285|59", "7|7", "281|281"}));
    window->SaveWorkAges();
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, iWorkAge, iWorkAgeInCorp FROM sthrEmployee WHERE iEmplyID IN (1,2,5) ORDER BY iEmplyID"),
              QStringList({"1|285|59", "2|7|7", "5|281|281"}));

    // A failing row is told; the others are written.
    window->RBtn_ByYear->click();
    // Under the year rule the saved ages are whole years, for example 2024−2001 = 23 for employee
    // 5.
    window->ComputeWorkAge();
    // A trigger refuses updates to employee 1 only. The failure is shown once, and employee 5 is
    // still written.
    refuseWrites(db(), "no1", "UPDATE", "sthrEmployee", "NEW.iEmplyID = 1");
    dialogs.answer(platform::Ok);
    window->SaveWorkAges();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "更新数据出错！");
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, iWorkAge, iWorkAgeInCorp FROM sthrEmployee WHERE iEmplyID IN (1,5) ORDER BY iEmplyID"),
              QStringList({"1|285|59", "5|23|23"}));
}

TEST_F(WorkAgeWindowTest, PrintTitleAndExportRefusal)
{
    open();
    EXPECT_EQ(window->printTitle(), "员工工龄信息");
    window->tvDept->setCurrentItem(window->tvDept->topLevelItem(0));
    // Setting the current item alone does not change the title. Only the click handler records the
    // department the title names.
    EXPECT_EQ(window->printTitle(), "员工工龄信息"); // marked, not yet read
    window->tvDeptClick();
    EXPECT_EQ(window->printTitle(), "员工工龄信息(总部(在职人员))");
    window->PrintClick();
    ASSERT_TRUE(FmLVDatePrint);
    // The preview text opens with the title, indented by three spaces.
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   员工工龄信息(总部(在职人员))\n"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工工龄信息(总部(在职人员))"));
    window->LV_Main->clear();
    dialogs.answer(platform::Ok);
    // An empty list is refused before any file dialog opens.
    window->ExportClick();
    EXPECT_EQ(dialogs.last().text, "人员列表中没有数据！");
}

// "查询" finds employees of any department and status: the print and the
// workbook name what was searched, not the department listed before.
TEST_F(WorkAgeWindowTest, ASearchsEmployeesAreTitledAfterWhatWasSearched)
{
    db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES (4,'03','销售部',0,0)");
    // Employee 7 is in a department that is not listed, and employee 8 has flag 3. Listing 财务部
    // with the default status therefore shows only employee 1.
    add(7, "S7", "03", 2, "", "", "");
    add(8, "F8", "0101", 3, "", "", "");
    db().execute("UPDATE sthrEmployee SET sName='王五', sDept='销售部' WHERE iEmplyID=7");
    db().execute("UPDATE sthrEmployee SET sName='钱七', sDept='财务部' WHERE iEmplyID=8");
    open();
    choose("财务部");
    ASSERT_EQ(ids(), QList<int>({1}));
    ASSERT_EQ(window->printTitle(), "员工工龄信息(财务部(在职人员))");

    struct Case {
        const char *name;
        int found;
        const char *title;
    };
    for (const Case &c : {Case{"五", 7, "员工工龄信息(查询结果(员工姓名含“五”))"}, // another department's
                          Case{"七", 8, "员工工龄信息(查询结果(员工姓名含“七”))"}}) { // one who left
        SCOPED_TRACE(c.name);
        searchName(QString::fromUtf8(c.name));
        ASSERT_EQ(ids(), QList<int>({c.found}));
        const QString employee = window->LV_Main->topLevelItem(0)->text(1);
        const QString title = QString::fromUtf8(c.title);

        window->PrintClick();
        ASSERT_TRUE(FmLVDatePrint);
        const QString text = FmLVDatePrint->REM_Date->toPlainText();
        EXPECT_TRUE(text.startsWith("   " + title + "\n") && text.contains(employee)) << text.toStdString();
        EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs(title));

        // The chosen path has no extension. The test expects the exported file name to take the
        // title plus .xlsx.
        const QString file = env.filePath(QStringLiteral("ages%1").arg(c.found));
        dialogs.answerFile(file);
        window->ExportClick();
        EXPECT_EQ(dialogs.last().text.section(u'/', -1), title + ".xlsx");
        auto workbook = platform::openWorkbook(file + ".xlsx");
        ASSERT_TRUE(workbook);
        // Row 1 of the sheet holds the title, and row 3 column 2 holds the first employee's name.
        EXPECT_EQ(workbook->firstSheet().text(1, 1), title);
        EXPECT_EQ(workbook->firstSheet().text(3, 2), employee);
    }
}

class SalaryModeTest : public WorkAgeWindowTest {
protected:
    void SetUp() override
    {
        WorkAgeWindowTest::SetUp();
        // The month of set 1, batch 3, for employees 1 to 4 and 6, and another month.
        for (int id : {1, 2, 3, 4, 6})
            db().execute("INSERT INTO stsySalaryDetail (iEmplyID,sDate,iBatchNo,iSuitNo,fItem1,fItem7,fItem8) "
                         "VALUES (:i,'2024-06',3,1,1,1,1)",
                         {{"i", id}});
        // A row from an earlier month for employee 1 checks that an import touches only 2024-06.
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID,sDate,iBatchNo,iSuitNo,fItem1,fItem7,fItem8) "
                     "VALUES (1,'2024-05',2,1,1,1,1)");
    }

    // Runs the salary-mode window. The queued modal answer records the listed ids and whether the
    // query, save and tree controls are hidden, computes ages, sets the auto-recompute box and, if
    // asked, imports. The result is set to Rejected first, so accepted is true only if the import
    // closes the dialog with OK.
    void run(int posit, int posit2, bool autoRecompute, bool import = true)
    {
        dialogs.answerModal(QDialog::Rejected, [this, autoRecompute, import](QDialog &d) {
            auto &w = static_cast<TFmworkagemanage &>(d);
            shown = ids(w);
            hidden = !w.TBtn_Query->isVisible() && !w.TBtn_Save->isVisible() && w.Pnl_Tree->isHidden();
            w.ComputeWorkAge();
            w.ChB_INAutoCount->setChecked(autoRecompute);
            w.setResult(QDialog::Rejected);
            if (import)
                w.ImportToSalary();
            accepted = w.result() == QDialog::Accepted;
        });
        // One Ok is queued for each message the import is expected to show.
        for (int i = 0; i < notices; ++i)
            dialogs.answer(platform::Ok);
        const payroll::SalaryMonth month{3, 1, "2024-06"};
        RunWorkAgeForSalary(nullptr, {1, 3, "2024-06", "01", posit, posit2},
                                   [this, month](int id, int position, double value) {
                                       // Each imported value is written through
                                       // updateSalaryItemValue into the given position of the
                                       // month's detail row.
                                       payroll::updateSalaryItemValue(db(), month, id, position, value);
                                   });
    }
    static QList<int> ids(TFmworkagemanage &w)
    {
        QList<int> out;
        for (int i = 0; i < w.LV_Main->topLevelItemCount(); ++i)
            out << w.LV_Main->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return out;
    }
    QStringList month()
    {
        return rowTexts(db(), "SELECT iEmplyID, sDate, fItem1, fItem7, fItem8 FROM stsySalaryDetail ORDER BY sDate, iEmplyID");
    }

    QList<int> shown;
    bool hidden = false;
    bool accepted = false; // the window closed itself with OK
    int notices = 0;       // the messages the import is expected to show
};

TEST_F(SalaryModeTest, ListsTheMonthsEmployeesOfEveryStatusInNumberOrder)
{
    run(7, 8, false, false);
    // In salary mode, employee 6 with flag 1 is listed too. Rows are ordered by sEmplyNo, not by
    // id.
    EXPECT_EQ(shown, QList<int>({2, 3, 1, 6})); // E1, E2, E3, E6; employee 4 is in another department
    EXPECT_TRUE(hidden);
}

TEST_F(SalaryModeTest, ImportWritesThePositionsGiven)
{
    struct Case {
        int posit, posit2;
        QStringList rows;
    };
    const QString other = "1|2024-05|1|1|1";
    const QString untouched = "4|2024-06|1|1|1"; // of the month, but outside the department
    // Position 7 receives the work age in years and position 8 the in-company age (employee 2:
    // 2024−2012 = 12). A second position of -1 leaves fItem8 alone, and a first position of 0
    // writes nothing. Employee 3, whose dates are empty, gets 0.
    for (const Case &c : {Case{7, -1, {other, "1|2024-06|1|24|1", "2|2024-06|1|14|1", "3|2024-06|1|0|1", untouched, "6|2024-06|1|23|1"}},
                          Case{7, 8, {other, "1|2024-06|1|24|5", "2|2024-06|1|14|12", "3|2024-06|1|0|0", untouched, "6|2024-06|1|23|23"}},
                          Case{0, -1, {other, "1|2024-06|1|1|1", "2|2024-06|1|1|1", "3|2024-06|1|1|1", untouched, "6|2024-06|1|1|1"}}}) {
        // Every item is reset to 1 before each case, so each expectation reflects only that run.
        db().execute("UPDATE stsySalaryDetail SET fItem1=1, fItem7=1, fItem8=1");
        run(c.posit, c.posit2, false);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(month(), c.rows) << c.posit << c.posit2;
    }
    // With "导入后自动核算工资" the window closes with OK.
    run(7, 8, true);
    EXPECT_TRUE(accepted);
}

TEST_F(SalaryModeTest, APositionOutOfRangeIsToldPerRow)
{
    notices = 4; // one per ticked row
    // Position 51 fails on each of the four listed rows. Every failure is shown, and the rows keep
    // their values. Index 1 is employee 1's 2024-06 row, because the 2024-05 row sorts first.
    run(51, -1, false);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(month().at(1), "1|2024-06|1|1|1");
}

} // namespace

namespace {

// Another copy changes a listed employee's dates after the list was read:
// ages computed from the dates as read are not stored, one box says so and
// the list is read again; computed again, they are stored and shown as stored.
TEST_F(WorkAgeWindowTest, AgesOverAnotherCopysChangeAreNotStoredAndTheListIsReadAgain)
{
    open();
    // Status index 0 lists every kind, so the flag 0 and flag 3 rows appear next to employee 1.
    window->CBB_Status->setCurrentIndex(0);
    choose("财务部");
    ASSERT_EQ(ids(), QList<int>({1, 2, 5}));
    window->RBtn_ByYear->click();
    window->ComputeWorkAge();
    // The change comes from another connection after the list was read and the ages were computed.
    runOn(env.location(), "UPDATE sthrEmployee SET sInTime='2013-01-01' WHERE iEmplyID=2");
    const QStringList stored = rowTexts(db(), "SELECT iEmplyID, iWorkAge, iWorkAgeInCorp FROM sthrEmployee ORDER BY iEmplyID");
    dialogs.answer(platform::Ok);
    window->SaveWorkAges();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    // The refusal covers the whole save, so no row is written, not even rows 1 and 5 whose dates
    // did not change.
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, iWorkAge, iWorkAgeInCorp FROM sthrEmployee ORDER BY iEmplyID"), stored);
    // The list was read again, so it shows the stored 7|7 instead of the computed ages.
    EXPECT_EQ(ages(), QStringList({"7|7", "7|7", "7|7"}));

    // The ages are computed again from the re-read dates, and employee 5 is unticked. Employee 2
    // now gets 2024−2013 = 11 years in the company, and employee 5 stays 7|7.
    window->ComputeWorkAge();
    window->LV_Main->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    window->SaveWorkAges();
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, iWorkAge, iWorkAgeInCorp FROM sthrEmployee WHERE iEmplyID IN (1,2,5) "
                             "ORDER BY iEmplyID"),
              QStringList({"1|24|5", "2|14|11", "5|7|7"}));
    EXPECT_EQ(ages(), QStringList({"24|5", "14|11", "7|7"}));
}

} // namespace
