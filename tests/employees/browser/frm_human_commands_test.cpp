/*
 * Tests the employee browser's commands against a stored database. Each test lists employees
 * through the fixture (open, choose a tree node, select rows), presses one command on the
 * TFrmHuman window, and checks three things: the boxes recorded by dialogs, the rows in
 * sthrEmployee, and the list the window shows. Answers are queued with dialogs.answer before the
 * press and are used in the order the command raises its boxes. Printing commands are collected
 * rather than printed: cards, grids and reports keep what the window handed over, so tests compare
 * pages, sources and statements. seenReport reduces a template request to the fields those report
 * checks compare.
 */
#include "core/datamodule/dm_hrms.h"
#include "employees/browser/employee_commands.h"
#include "employees/browser/frm_human.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/registry.h"
#include "platform/report/report_template.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"
#include "support/text_print_reading.h"
#include "browser_commands_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ec = employee_commands;

// Only sources[0] is counted, so each recorded request needs at least one source; rows of any
// further sources are not compared.
BrowserCommandsTest::SeenReport BrowserCommandsTest::seenReport(const platform::TemplateRequest &r)
{
    return {r.templateFile, r.pages, r.texts, r.pictures, r.title, r.sources[0].rowCount()};
}

namespace {

TEST_F(BrowserCommandsTest, RefusalsNameWhatIsMissing)
{
    // Opened with 0, under which every command in the rights table is expected to refuse for want
    // of a right.
    open(0);
    struct Case {
        const char *what;
        std::function<void()> run;
        QString caption;
        QString text;
    };
    const QString noNew = "您没有被授予新增人员的权限！";
    const QString noEdit = "您没有被授予编辑修改人员的权限！";
    const QString noListSql = "您没有执行过可批量显示员工的操作(例如：查询或选择部门导航树)";
    TFrmHuman &w = *window;
    // Edit without a row, import and custom import expect the new-employee text rather than the
    // edit one; the table records the window's texts as they stand.
    const Case rights[] = {
        {"new", [&] { w.NewEmployeeClick(); }, "提示", noNew},
        {"edit without a row", [&] { w.EditEmployeeClick(); }, "提示", noNew},
        {"import", [&] { w.EmployeeImportClick(); }, "提示", noNew},
        {"custom import", [&] { w.CustomFieldImportClick(); }, "提示", noNew},
        {"batch", [&] { w.BatchChangeClick(); }, "提示", noEdit},
        {"work age", [&] { w.WorkAgeClick(); }, "提示", noEdit},
        {"renumber", [&] { w.RenumberClick(); }, "提示", noEdit},
        {"move", [&] { w.MoveEmployeesClick(3); }, "提示", noEdit},
        {"delete", [&] { w.DeleteEmployeeClick(); }, "提示", "您没有被授予[删除]人员的权限！"},
    };
    // Run only after the rights are granted. Nothing has been chosen in the tree yet, so no list
    // statement exists and no row is selected. The department prints use the caption 提示！ with its
    // mark.
    const Case listState[] = {
        {"delete without a row", [&] { w.DeleteEmployeeClick(); }, "提示", "请选择一个员工记录！"},
        {"card without a row", [&] { w.PrintCardClick(ec::CardEntry::StyleTwo); }, "提示", "请选择要打印的员工！"},
        {"grid", [&] { w.PrintGridClick(false); }, "提示", noListSql},
        {"full grid", [&] { w.PrintGridClick(true); }, "提示", noListSql},
        {"batch cards", [&] { w.PrintListCardsClick(0); }, "提示", noListSql},
        {"address list", [&] { w.PrintAddressListClick(false); }, "提示", noListSql},
        {"address by department", [&] { w.PrintAddressListClick(true); }, "提示！", "请您先选择部门！"},
        {"experience by department", [&] { w.PrintDeptWorkExperienceClick(); }, "提示！", "请您先选择部门！"},
        {"export", [&] { w.ExportClick(); }, "提示", "人员档案列表中没有数据！"},
    };
    for (const Case &c : rights) {
        dialogs.answer(platform::Ok);
        c.run();
        EXPECT_EQ(dialogs.last().caption, c.caption) << c.what;
        EXPECT_EQ(dialogs.last().text, c.text) << c.what;
    }
    // Setting all three flags lets the second table get past the rights and reach the checks on
    // the list and the selection.
    w.CanNew = w.CanEdit = w.CanDelete = 1;
    for (const Case &c : listState) {
        dialogs.answer(platform::Ok);
        c.run();
        EXPECT_EQ(dialogs.last().caption, c.caption) << c.what;
        EXPECT_EQ(dialogs.last().text, c.text) << c.what;
    }
    // A department without employees: the list statement exists, the list is empty.
    choose("工厂");
    // With a statement but no rows, the grid gives a text of its own, while export keeps the same
    // text it gave with no statement.
    for (const Case &c : {Case{"grid", [&] { w.PrintGridClick(false); }, "提示", "人员列表中没有可供打印数据,请先选择部门或查询！"},
                          Case{"export", [&] { w.ExportClick(); }, "提示", "人员档案列表中没有数据！"}}) {
        dialogs.answer(platform::Ok);
        c.run();
        EXPECT_EQ(dialogs.last().text, c.text) << c.what;
    }
    // None of the refused commands may hand anything to the card or grid collectors.
    EXPECT_TRUE(cards.empty());
    EXPECT_TRUE(grids.empty());
}

// "打印-员工档案 列表(文本)": the chosen department's records, named after
// them; the preview outlives the browser.
TEST_F(BrowserCommandsTest, TheListsTextPrintIsNamedAfterTheDepartmentsRecords)
{
    add(1, 2, "0101", 2);
    open();
    choose("财务部");
    window->PrintTextClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.startsWith("   财务部人员档案\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("员工2")) << text.toStdString();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("财务部人员档案"));
    window.reset();
    EXPECT_TRUE(FmLVDatePrint);
}

TEST_F(BrowserCommandsTest, MarkDeletedRemovesOneRowOrRefreshes)
{
    add(1, 5, "0101", 2);
    open();
    choose("财务部");
    select({1});
    // On Cancel, all five rows stay listed and stored; the question names the selected row,
    // employee 2 with number N2.
    dialogs.answer(platform::Cancel);
    window->DeleteEmployeeClick();
    EXPECT_EQ(dialogs.last().text, "确认删除员工记录？\n员工2(N2)");
    EXPECT_EQ(ids().size(), 5);

    // One row: removed from the list; the list is not read again.
    db().execute("UPDATE sthrEmployee SET sName='外改' WHERE iEmplyID=1");
    // Employee 1 was renamed in the store just before, yet row 0 still shows 员工1, which proves the
    // list was not read again. Employee 2 is stored with iflag 1.
    dialogs.answer(platform::Ok);
    window->DeleteEmployeeClick();
    EXPECT_EQ(ids(), QList<int>({1, 3, 4, 5}));
    EXPECT_EQ(window->lvEmply->topLevelItem(0)->text(0), "员工1");
    EXPECT_EQ(db().scalar("SELECT iflag FROM sthrEmployee WHERE iEmplyID=2").toInt(), 1);

    // A failure marks none of several.
    refuseWrites(db(), "no5", "UPDATE", "sthrEmployee", "NEW.iEmplyID = 5");
    // Rows 0 and 3 are now employees 1 and 5. The refusal on employee 5 makes the command throw,
    // and employee 2 stays the only row at iflag 1, so employee 1's mark was not kept.
    select({0, 3});
    dialogs.answer(platform::Ok);
    EXPECT_THROW(window->DeleteEmployeeClick(), platform::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee WHERE iflag=1").toInt(), 1);
    // The refusal is lifted before the same two rows are tried again.
    allowWrites(db(), "no5", "sthrEmployee");

    // Several rows: the list is read again.
    select({0, 3});
    dialogs.answer(platform::Ok);
    window->DeleteEmployeeClick();
    // From 1, 3, 4, 5, deleting 1 and 5 leaves 3 and 4, as read again from the store.
    EXPECT_EQ(ids(), QList<int>({3, 4}));
}

TEST_F(BrowserCommandsTest, MovesAskAndWriteTheirMode)
{
    struct Case {
        int flag;
        platform::DialogButton answer;
        QString question;
        QString row;
    };
    const Case cases[] = {
        {2, platform::Yes, "员工改为[在职],您是否要将员工[离职日期]设为空,并且清空原状态?确定", "2||"},
        {2, platform::No, "员工改为[在职],您是否要将员工[离职日期]设为空,并且清空原状态?确定", "2|病假|2026-01-01"},
        {3, platform::Yes, "员工改为[离职],您是否要清空原状态?确定", "3||2026-01-01"},
        {3, platform::No, "员工改为[离职],您是否要清空原状态?确定", "3|病假|2026-01-01"},
        {4, platform::Yes, "员工改为[试用],您是否要清空原状态?确定", "4||2026-01-01"},
        {4, platform::No, "员工改为[试用],您是否要清空原状态?确定", "4|病假|2026-01-01"},
    };
    add(1, 2, "02", 0);
    open();
    window->StatusPanelMouseDown(0);
    choose("工厂");
    for (const Case &c : cases) {
        // Each case resets both rows to iflag 0 with a post and a leave date. Choosing another
        // node and then 工厂 reads the list again, so the rows shown match the store.
        db().execute("UPDATE sthrEmployee SET iflag=0, sPost='病假', sOutTime='2026-01-01'");
        choose("总部");
        choose("工厂");
        select({0, 1});
        dialogs.answer(c.answer);
        // For example, flag 2 with Yes stores "2||", clearing both post and date. Flags 3 and 4
        // with Yes clear only the post, and any No changes only the flag.
        window->MoveEmployeesClick(c.flag);
        EXPECT_EQ(dialogs.last().text, c.question);
        EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
        EXPECT_EQ(rowTexts(db(), "SELECT iflag, sPost, sOutTime FROM sthrEmployee ORDER BY iEmplyID"),
                  QStringList({c.row, c.row}))
            << c.flag << c.answer;
    }
}

TEST_F(BrowserCommandsTest, HeadcountCheckCountsEverySelectedRowOutsideSearches)
{
    add(1, 2, "0101", 2); // limit 3, two on the job
    add(3, 4, "0101", 4);
    open();
    window->StatusPanelMouseDown(5);
    choose("财务部");
    // Rows 2 and 3 are employees 3 and 4. Two already on the job plus two moving exceeds the limit
    // of three, so the box refuses with limit 3, two taken and two selected, and nothing is
    // written.
    select({2, 3});
    dialogs.answer(platform::Ok);
    window->MoveEmployeesClick(2);
    EXPECT_EQ(dialogs.last().caption, "不能变动:人数达到编制");
    EXPECT_EQ(dialogs.last().text, ec::headcountRefusalText("财务部", 3, 2, 2));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee WHERE iflag=2").toInt(), 2);

    // The same rows as a search result are not checked, nor after a move
    // that left the search listed: its rows are of no one department.
    TFrmHuman::RunSingleSearch = [](QWidget *, platform::SqlStatement &result, QString &) {
        // The search lists only employees 3 and 4, which belong to no single department for the
        // window.
        result = platform::SqlStatement("SELECT * FROM sthrEmployee WHERE iEmplyID>=3 ORDER BY iEmplyID");
        return true;
    };
    window->SingleSearchClick();
    // Two passes: the second starts after the first move has left the search listed, and both must
    // skip the headcount check.
    for (int move = 0; move < 2; ++move) {
        // Employees 3 and 4 go back to probation so each pass moves them again; after each pass
        // all four are on the job.
        db().execute("UPDATE sthrEmployee SET iflag=4 WHERE iEmplyID>=3");
        window->tbRefreshClick(); // the search's rows as stored now
        select({0, 1});
        // No keeps post and date. The only box is the question, never a headcount refusal.
        dialogs.answer(platform::No);
        window->MoveEmployeesClick(2);
        EXPECT_EQ(dialogs.last().text, "员工改为[在职],您是否要将员工[离职日期]设为空,并且清空原状态?确定") << move;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee WHERE iflag=2").toInt(), 4) << move;
        EXPECT_TRUE(window->ShownList->search) << "the search stays listed";
    }
}

TEST_F(BrowserCommandsTest, RenumberingAsksAndReportsAFailure)
{
    add(1, 3, "0001", 2);
    open();
    // Cancel keeps the stored number N3.
    dialogs.answer(platform::Cancel);
    window->RenumberClick();
    EXPECT_EQ(dialogs.last().text, "您需要自动生成员工编号？确认");
    EXPECT_EQ(db().scalar("SELECT sEmplyNo FROM sthrEmployee WHERE iEmplyID=3").toString(), "N3");
    dialogs.answer(platform::Ok);
    window->RenumberClick();
    // After Ok, employee 3's number is stored as "3".
    EXPECT_EQ(db().scalar("SELECT sEmplyNo FROM sthrEmployee WHERE iEmplyID=3").toString(), "3");
    refuseWrites(db(), "no2", "UPDATE", "sthrEmployee", "NEW.iEmplyID = 2");
    db().execute("UPDATE sthrEmployee SET sEmplyNo='x' WHERE iEmplyID=1");
    // Two Oks answer the confirmation and the error box. Employee 1 still reads x, so none of the
    // run's changes to employee 1 were kept after the write on employee 2 was refused.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->RenumberClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "访问数据出错！");
    EXPECT_EQ(db().scalar("SELECT sEmplyNo FROM sthrEmployee WHERE iEmplyID=1").toString(), "x");
}

TEST_F(BrowserCommandsTest, CardEntriesHandOverTheirSourcesAndPages)
{
    add(1, 3, "0101", 2);
    open();
    choose("财务部");
    select({1});
    using E = ec::CardEntry;
    struct Case {
        E entry;
        std::vector<int> pages;
        int statements; // how many sources carry one
    };
    // Each entry hands over five sources, and -1 marks a slot with no page. statements counts
    // sources with a non-empty sql, so the blank entries carry pages but no statements.
    for (const Case &c : {Case{E::StyleOne, {0, -1, -1, -1, -1}, 1}, Case{E::StyleTwo, {8, -1, -1, -1, -1}, 1},
                          Case{E::WithWorkExperience, {6, -1, -1, -1, -1}, 1},
                          Case{E::WithWorkExperienceTwo, {25, -1, -1, -1, -1}, 1},
                          Case{E::WithRelationsRewards, {14, 15, 16, -1, -1}, 3},
                          Case{E::WithFullHistory, {19, 20, 21, 22, 23}, 5},
                          Case{E::BlankStyleOne, {1, -1, -1, -1, -1}, 1},
                          Case{E::BlankWorkExperienceTwo, {24, -1, -1, -1, -1}, 0},
                          Case{E::BlankRelationsRewards, {12, 13, -1, -1, -1}, 0},
                          Case{E::BlankFullHistory, {17, 18, -1, -1, -1}, 0}}) {
        cards.clear();
        window->PrintCardClick(c.entry);
        ASSERT_EQ(cards.size(), 1u);
        std::vector<int> pages;
        int statements = 0;
        for (const ec::CardSource &s : cards.front()) {
            pages.push_back(s.page);
            statements += s.sql.isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(statements, c.statements);
    }
    // The single entries take the selected employee, bound.
    cards.clear();
    window->PrintCardClick(E::StyleOne);
    // Row 1 is employee 2, so the employee statement and every related statement are bound to id
    // 2.
    EXPECT_EQ(cards.front()[0].sql, ec::employeeStatement(2));
    window->PrintCardClick(E::WithFullHistory);
    EXPECT_EQ(cards.back()[0].sql, ec::relatedStatement(2, ec::RelatedTable::WorkExperience));
    EXPECT_EQ(cards.back()[1].sql, ec::relatedStatement(2, ec::RelatedTable::Training));
    EXPECT_EQ(cards.back()[4].sql, ec::relatedStatement(2, ec::RelatedTable::Transfers));

    // The list's statement, and the department's.
    cards.clear();
    // The argument is handed over as the page of the list's own statement.
    window->PrintListCardsClick(8);
    window->PrintAddressListClick(false);
    window->PrintAddressListClick(true);
    window->PrintDeptWorkExperienceClick();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0][0], (ec::CardSource{window->ListSql, 8}));
    EXPECT_EQ(cards[1][0], (ec::CardSource{window->ListSql, 5}));
    // Both department statements take the class 2 and the chosen department's code 0101.
    EXPECT_EQ(cards[2][0], (ec::CardSource{ec::deptAddressStatement(2, "0101", {}), 5}));
    EXPECT_EQ(cards[3][0], (ec::CardSource{ec::deptWorkExperienceStatement(2, "0101"), 11}));
    // The work experience takes the class of the marked panel, also over a
    // search's rows, and leaves them listed.
    window->StatusPanelMouseDown(3);
    TFrmHuman::RunSingleSearch = [](QWidget *, platform::SqlStatement &result, QString &) {
        result = platform::SqlStatement("SELECT * FROM sthrEmployee WHERE iflag=2 ORDER BY iEmplyID");
        return true;
    };
    window->SingleSearchClick();
    window->PrintDeptWorkExperienceClick();
    // Panel 3 puts class 3 into the statement, and the department stays 0101 even though the
    // search is what is listed.
    EXPECT_EQ(cards.back()[0], (ec::CardSource{ec::deptWorkExperienceStatement(3, "0101"), 11}));
    EXPECT_EQ(window->ListStatus(), 1);
    window->StatusPanelMouseDown(2);
    choose("全体员工");
    window->PrintAddressListClick(true);
    // With 全体员工 chosen, the department code is 00 and the class follows panel 2.
    EXPECT_EQ(cards.back()[0].sql, ec::deptAddressStatement(2, "00", {}));

    // Grid previews: the node's text and the status.
    window->PrintGridClick(false);
    window->PrintGridClick(true);
    ASSERT_EQ(grids.size(), 2u);
    // Without the full flag the grid takes ListSql; with it, FullListSql.
    EXPECT_EQ(grids[0].sql, window->ListSql);
    EXPECT_EQ(grids[1].sql, window->FullListSql);
    EXPECT_EQ(grids[0].caption, "全体员工");
    EXPECT_EQ(grids[0].status, 2);
}

TEST_F(BrowserCommandsTest, AttendanceAndWorkCards)
{
    add(1, 2, "0101", 2);
    // A fixed clock makes the month text checkable as 2026年5月. The system clock is restored before
    // the first ASSERT, so a failing assertion cannot leave the clock fixed.
    platform::Clock::setFixed(QDateTime(QDate(2026, 5, 13), QTime(9, 0)));
    open();
    choose("财务部");
    window->PrintListReport(window->ListSql, 10, 0);
    window->PrintListReport(window->ListSql, 2, 1);
    const QString picture = env.folder() + "/bg.png";
    platform::Registry::setValue("sfnpc205", picture);
    platform::Registry::setValue("sfnpc105", env.folder() + "/missing.png");
    // The file named under sfnpc205 does not exist yet, so this report carries no picture.
    window->PrintListReport(window->ListSql, 4, 2); // the file is not there yet
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // Once the file exists, report 3 carries it under Pbk_205.
    window->PrintListReport(window->ListSql, 4, 2);
    window->PrintListReport(window->ListSql, 0, 2);
    platform::Clock::useSystemTime();
    ASSERT_EQ(reports.size(), 5u);
    // Mode 0 uses Hrms.frf and mode 1 uses Hrms2.frf; the mode-2 report checked carries no texts.
    EXPECT_TRUE(reports[0].templateFile.endsWith("/Hrms.frf"));
    EXPECT_TRUE(reports[1].templateFile.endsWith("/Hrms2.frf"));
    EXPECT_EQ(reports[0].pages, std::vector<int>({10}));
    EXPECT_EQ(reports[1].pages, std::vector<int>({2}));
    EXPECT_EQ(reports[0].texts.value("Mm_wcDate"), "2026年5月");
    EXPECT_EQ(reports[0].texts.value("Mm_wc51"), "1");
    EXPECT_EQ(reports[0].rows, 2);
    EXPECT_EQ(reports[0].title, "员工信息");
    EXPECT_TRUE(reports[2].pictures.isEmpty());
    EXPECT_EQ(reports[3].pictures.value("Pbk_205"), picture);
    EXPECT_TRUE(reports[4].pictures.isEmpty());
    EXPECT_TRUE(reports[3].texts.isEmpty());

    dialogs.answer(platform::Ok);
    // A statement on a table that does not exist makes the report fail with an error box, and
    // nothing is added to reports.
    window->PrintListReport(platform::SqlStatement("SELECT * FROM sthrNoTable"), 10, 0);
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "生成报表错误！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(reports.size(), 5u);
}

TEST_F(BrowserCommandsTest, SelectionAndPhotoOption)
{
    add(1, 3, "0101", 2);
    open();
    choose("财务部");
    window->SelectAllRowsClick();
    EXPECT_EQ(window->selectedIds(), QList<int>({1, 2, 3}));
    select({1});
    // With row 1 selected, inverting leaves rows 0 and 2, which are employees 1 and 3.
    window->InvertSelectionClick();
    EXPECT_EQ(window->selectedIds(), QList<int>({1, 3}));

    // The menu item and the popup item stay in step; while checked, the popup's text names the
    // opposite action.
    window->MMN_showpictureClick();
    EXPECT_TRUE(window->MMN_showpicture->isChecked());
    EXPECT_TRUE(window->PMN_ShowPicture->isChecked());
    EXPECT_EQ(window->PMN_ShowPicture->text(), "不显示员工照片");
    window->MMN_showpictureClick();
    EXPECT_FALSE(window->MMN_showpicture->isChecked());
    EXPECT_EQ(window->MMN_showpicture->text(), "显示员工照片");

    // Every command is reachable from the popup menu.
    QStringList entries;
    for (QAction *a : window->PM_View->actions())
        entries << a->text();
    // Only presence is checked here, not the order or the number of entries.
    for (const char *e : {"新增", "编辑", "删除", "批量修改人员信息", "员工改为在职", "员工改为离职", "员工改为试用",
                          "显示员工照片", "全选人员", "反选人员", "打印员工档案"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(e))) << e;
}

} // namespace
