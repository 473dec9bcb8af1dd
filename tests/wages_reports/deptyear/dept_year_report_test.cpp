/*
 * Tests the department pay year report window and the free functions of dept_year. The fixture
 * fills a department tree, staff and pay, and sets the figure mask, and open() shows the window
 * for 2026. Each test chooses a department in TV_Left and reads LV_Main back through table(),
 * which keeps five of the fourteen columns. The tests check three things: that a list read only
 * happens on a click or a refresh, that a failed read keeps the list and the output titles as they
 * were, and that the text print and the workbook title the table shown.
 */
#include "../list_outputs.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/data_module_fixture.h"
#include "support/key_presses.h"
#include "support/text_print_reading.h"
#include "support/user_clicks.h"
#include "wages_reports/deptyear/dept_year_table.h"
#include "wages_reports/deptyear/fm_stat_dept_salary.h"
#include "wages_reports/wages_reports_windows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// 01 总部 with 0101 财务部 and its 010101 出纳组, and 0102 销售部; staff at each
// level with 2026 pay, one deleted employee, and pay of 2025.
class DeptYearReportTest : public ::testing::Test, public DataModuleTest {
protected:
    // SalaryNumberMask formats every figure in the list, so the fixture fixes it to two decimals.
    void SetUp() override
    {
        openDatabase();
        SalaryNumberMask = QStringLiteral("0.00");
        int id = 0;
        for (const auto &[no, name] : {std::pair{"01", "总部"}, {"0101", "财务部"}, {"010101", "出纳组"},
                                       {"0102", "销售部"}})
            db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:i, :n, :d)",
                         {{"i", ++id}, {"n", no}, {"d", name}});
        employee(1, "01");
        employee(2, "0101");
        // Flag 1 marks the employee deleted, but the 50.5 of March still counts for 出纳组 and 财务部.
        employee(3, "010101", 1); // deleted: still counts
        employee(4, "0102");
        // Department 09 lies outside the tree, so this 999 must appear in no row.
        employee(5, "09"); // no department of the subtree
        pay(1, "2026-01", 100);
        pay(2, "2026-01", 200);
        pay(3, "2026-03", 50.5);
        pay(4, "2026-03", 300, 1, 1);
        pay(4, "2026-03", 20, 2, 3); // another set and batch of the month
        pay(5, "2026-03", 999);
        pay(2, "2025-12", 777); // another year
    }
    void TearDown() override
    {
        // Both globals are deleted, whether or not a test opened them. FmLVDatePrint is the text
        // print window opened by the text export.
        delete FmStatDeptSalary.data();
        delete FmLVDatePrint;
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void employee(int id, const QString &deptNo, int flag = 2)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, iFlag) VALUES (:i, :n, :d, :f)",
                     {{"i", id}, {"n", QString("员工%1").arg(id)}, {"d", deptNo}, {"f", flag}});
    }
    void pay(int id, const QString &month, double total, int suit = 1, int batch = 1)
    {
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                     "VALUES (:i, :m, :b, :s, :t)",
                     {{"i", id}, {"m", month}, {"b", batch}, {"s", suit}, {"t", total}});
    }

    std::unique_ptr<TFmStatDeptSalary> open()
    {
        auto w = std::make_unique<TFmStatDeptSalary>();
        w->SpinEditYear->setValue(2026);
        w->show();
        return w;
    }
    static void choose(TFmStatDeptSalary &w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = w.TV_Left->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        w.TV_Left->setCurrentItem(found.front());
        w.TV_LeftClick();
    }
    // Each row: name, January, March, December and the year subtotal.
    static QStringList table(const TFmStatDeptSalary &w)
    {
        QStringList out;
        for (int r = 0; r < w.LV_Main->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *item = w.LV_Main->topLevelItem(r);
            // Columns 1 to 12 are the months, so index 3 is March and index 13 is the year
            // subtotal.
            out << QStringList({item->text(0), item->text(1), item->text(3), item->text(12), item->text(13)})
                       .join(u'|');
        }
        return out;
    }
};

TEST_F(DeptYearReportTest, RowsForTheDepartmentItsChildrenAndTheirTotal)
{
    auto w = open();
    // The list has no columns until a department is first chosen.
    EXPECT_EQ(w->LV_Main->columnCount(), 0); // nothing before the first click
    EXPECT_EQ(w->TV_Left->currentItem(), nullptr);
    EXPECT_TRUE(w->TV_Left->topLevelItem(0)->isExpanded());
    choose(*w, "总部");
    ASSERT_EQ(w->LV_Main->columnCount(), 14);
    EXPECT_EQ(w->LV_Main->headerItem()->text(0), "部  门");
    EXPECT_EQ(w->LV_Main->headerItem()->text(12), "12月");
    EXPECT_EQ(w->LV_Main->headerItem()->text(13), "年小计");
    EXPECT_EQ(w->LV_Main->columnWidth(0), 110);
    EXPECT_EQ(w->LV_Main->columnWidth(5), 68);
    EXPECT_EQ(w->LV_Main->columnWidth(13), 78);
    // 总部's row holds only its own staff. 财务部 includes its 出纳组 (200 + 50.5), 销售部 has 320, and the
    // 合计 row adds the three (670.50).
    EXPECT_EQ(table(*w), QStringList({"总部|100.00|0.00|0.00|100.00", "财务部|200.00|50.50|0.00|250.50",
                                      "销售部|0.00|320.00|0.00|320.00", "合计|300.00|370.50|0.00|670.50"}));
    const QTreeWidgetItem *total = w->LV_Main->topLevelItem(3);
    // The total row is told apart by -1 in UserRole.
    EXPECT_EQ(total->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(total->data(0, TDMhrms::ImageIndexRole).toInt(), 21);
    EXPECT_EQ(total->background(1).color(), platform::colourFromExcel(3257087));
    EXPECT_EQ(w->LV_Main->topLevelItem(1)->background(1).color(), platform::colourFromExcel(15134463));

    // Twice the same table, with one total row; a leaf gives its row and the total.
    w->SBtn_RushClick();
    EXPECT_EQ(w->LV_Main->topLevelItemCount(), 4);
    choose(*w, "出纳组");
    EXPECT_EQ(table(*w), QStringList({"出纳组|0.00|50.50|0.00|50.50", "合计|0.00|50.50|0.00|50.50"}));

    // The new mask applies to the next read. It gives one decimal and thousand separators, and the
    // December 1234.5 makes the year total 670.5 + 1234.5 = 1905.0.
    SalaryNumberMask = QStringLiteral("#,##0.0");
    pay(1, "2026-12", 1234.5);
    choose(*w, "总部");
    EXPECT_EQ(table(*w).last(), "合计|300.0|370.5|1,234.5|1,905.0");
}

// Amounts of ten digits, a negative one and a long department name: every
// amount right-aligned and whole, the total row's included, and every name whole.
TEST_F(DeptYearReportTest, LargeAmountsAndLongNamesShowWholeAndAmountsAlignRight)
{
    db().execute("UPDATE sthrDept SET sDept='华东区域销售服务管理中心' WHERE sDeptNo='0102'");
    pay(4, "2026-12", 1234567890.12);
    pay(2, "2026-12", -999999999.99);
    pay(2, "2026-06", 1234567890.12);
    auto w = open();
    choose(*w, "总部");
    QTreeWidget *list = w->LV_Main;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "华东区域销售服务管理中心");
    EXPECT_EQ(list->topLevelItem(2)->text(12), "1234567890.12");
    EXPECT_EQ(list->topLevelItem(1)->text(12), "-999999999.99");
    const QAbstractItemView *view = list;
    for (int c = 1; c < list->columnCount(); ++c) {
        // The header and every cell of each figure column must be right-aligned, and each column
        // must be at least as wide as its widest cell's size hint.
        EXPECT_EQ(list->headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight) << c;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            EXPECT_EQ(list->topLevelItem(r)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight)
                << r << ' ' << c;
            EXPECT_GE(list->columnWidth(c), view->sizeHintForIndex(view->model()->index(r, c)).width())
                << r << ' ' << c << ' ' << qPrintable(list->topLevelItem(r)->text(c));
        }
    }
    const QFontMetrics metrics(list->font());
    // The name column is wider than the long name's text advance, so the name is not cut.
    EXPECT_GT(list->columnWidth(0), metrics.horizontalAdvance(list->topLevelItem(2)->text(0)));
    EXPECT_GE(list->columnWidth(0), view->sizeHintForIndex(view->model()->index(2, 0)).width());
}

TEST_F(DeptYearReportTest, AFailedBuildLeavesTheListAsItWas)
{
    auto w = open();
    choose(*w, "总部");
    const QStringList before = table(*w);
    runOn(env.location(), "ALTER TABLE stsySalaryDetail RENAME TO stsySalaryDetailGone");
    w->SBtn_RushClick();
    EXPECT_EQ(table(*w), before);
    // A failed refresh shows no dialog.
    EXPECT_TRUE(dialogs.seen().empty());
    runOn(env.location(), "ALTER TABLE stsySalaryDetailGone RENAME TO stsySalaryDetail");
}

// Down held in the department tree, its repeats flagged as such or not: the
// list is read for the department the key's press reaches and once more for
// the one it stops on, never for those in between nor while the repeats
// come, and shows the department marked.
TEST_F(DeptYearReportTest, ADepartmentKeyHeldDownReadsWhereItStops)
{
    // Twelve departments, 0103 to 0114, are added under 总部 so a held key has rows to pass over.
    for (int i = 3; i <= 14; ++i)
        db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:i, :n, :d)",
                     {{"i", 100 + i},
                      {"n", QStringLiteral("01%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {"d", QStringLiteral("部门%1").arg(i)}});
    auto w = open();
    const auto shown = [&] { return table(*w).value(0).section(u'|', 0, 0).toStdString(); };
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "repeats flagged" : "repeats not flagged");
        choose(*w, "总部");
        // The statement count is read at each stage of the hold, so reads are counted at the
        // press, during the repeats and at the stop.
        const HeldDown hold = holdDown(w->TV_Left, 8, flagged, [&] { return db().statementCount(); });
        EXPECT_NE(hold.pressed, "总部");
        EXPECT_NE(hold.stopped, hold.pressed);
        EXPECT_GT(hold.atPress, hold.before);
        EXPECT_EQ(hold.afterRepeats, hold.atPress);
        // The read where the key stops costs as many statements as the one at the press, so
        // exactly one more read happens.
        EXPECT_EQ(hold.atEnd - hold.atPress, hold.atPress - hold.before);
        EXPECT_EQ(w->TV_Left->currentItem()->text(0), hold.stopped);
        EXPECT_EQ(shown(), hold.stopped.toStdString());
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(DeptYearReportTest, TheTableGoesToTheTextPrintAndIntoAWorkbook)
{
    // A fixed clock keeps whatever the exports take from the time the same on every run.
    platform::Clock::setFixed(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
    auto w = open();
    dialogs.answer(platform::Ok);
    // With no department chosen the list is empty, so the Excel export only tells the user.
    w->SpeedButton4Click();
    EXPECT_EQ(dialogs.last().text, "列表中没有数据！");
    EXPECT_EQ(dialogs.last().caption, "提示");

    w->SBtn_ExportListTextClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    // Without a department the title is 未分类, as reportTitle gives for a null node.
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("未分类"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("部门工资年报统计"));
    delete FmLVDatePrint;

    choose(*w, "财务部");
    w->SBtn_ExportListTextClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains("财务部工资2026年统计"));
    EXPECT_TRUE(text.contains("出纳组"));
    EXPECT_TRUE(text.contains("50.50"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("财务部工资2026年统计"));

    const QString file = env.filePath("财务部工资2026年统计.xlsx");
    dialogs.answerFile(file);
    w->SpeedButton4Click();
    const auto reader = platform::openWorkbook(file);
    const platform::SheetContent &sheet = reader->firstSheet();
    // Sheet cells count from 1: the title is in row 1, the header in row 2 and the rows from row
    // 3.
    EXPECT_EQ(sheet.text(1, 1), "财务部工资2026年统计");
    EXPECT_EQ(sheet.text(2, 14), "年小计");
    EXPECT_EQ(sheet.text(3, 1), "财务部");
    EXPECT_EQ(sheet.text(4, 1), "出纳组");
    EXPECT_EQ(sheet.text(5, 1), "合计");
    // 250.5 is 200 + 50.5, 财务部 with its 出纳组.
    EXPECT_EQ(sheet.text(5, 14).toDouble(), 250.5);
    platform::Clock::useSystemTime();
}

// The year turned and another department marked read nothing, and a read
// that fails shows nothing new: 导文本 and 导Excel still name the table shown. 刷新 moves the titles with the figures.
TEST_F(DeptYearReportTest, PrintsAndExportsTitleTheDepartmentAndYearShown)
{
    auto w = open();
    // Captures both exports through real button clicks, so each comparison covers the print text,
    // the print names and the workbook together.
    const auto outputs = [&] {
        return list_outputs::capture([&] { w->SBtn_ExportListText->click(); }, [&] { w->SpeedButton4->click(); },
                                     dialogs, env);
    };
    choose(*w, "财务部");
    const list_outputs::ListOutputs shown = outputs();
    EXPECT_EQ(shown.printTitle(), "财务部工资2026年统计");
    EXPECT_EQ(shown.printNames, text_print_reading::namedAs("财务部工资2026年统计"));
    EXPECT_EQ(shown.proposedWorkbook, "财务部工资2026年统计.xlsx");
    EXPECT_EQ(shown.workbookTitle(), "财务部工资2026年统计");
    EXPECT_EQ(shown.workbook.value(2).mid(0, 2), QStringList({"财务部", "200"}));
    // The paper lines may be empty, and they are only checked when present.
    if (!shown.paper.isEmpty()) {
        EXPECT_EQ(shown.paper.value(0), "财务部工资2026年统计");
    }

    w->SpinEditYear->setValue(2025);
    w->TV_Left->setCurrentItem(w->TV_Left->findItems("销售部", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    // Turning the year and marking 销售部 without a refresh changes neither output.
    EXPECT_EQ(outputs(), shown);
    runOn(env.location(), "ALTER TABLE stsySalaryDetail RENAME TO stsySalaryDetailGone");
    w->SBtn_Rush->click();
    runOn(env.location(), "ALTER TABLE stsySalaryDetailGone RENAME TO stsySalaryDetail");
    // The refresh failed on the renamed table, so the outputs still name 财务部 in 2026.
    EXPECT_EQ(outputs(), shown);

    w->SBtn_Rush->click();
    const list_outputs::ListOutputs read = outputs();
    EXPECT_EQ(read.printTitle(), "销售部工资2025年统计");
    EXPECT_EQ(read.proposedWorkbook, "销售部工资2025年统计.xlsx");
    EXPECT_EQ(read.workbookTitle(), "销售部工资2025年统计");
    // 销售部 has no 2025 pay, so its first month reads 0.
    EXPECT_EQ(read.workbook.value(2).mid(0, 2), QStringList({"销售部", "0"}));
}

TEST_F(DeptYearReportTest, PayrollOpensOneWindowUntilItIsClosed)
{
    RegisterWagesReportsWindows();
    ShowModuleWindow("TFmStatDeptSalary", "部门工资年报统计", ShowMode::Single);
    ShowModuleWindow("TFmStatDeptSalary", "部门工资年报统计", ShowMode::Single);
    ASSERT_TRUE(FmStatDeptSalary);
    EXPECT_EQ(FmStatDeptSalary->windowTitle(), "部门工资年报统计");
    EXPECT_EQ(FmStatDeptSalary->size(), QSize(800, 578));
    int windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += qobject_cast<TFmStatDeptSalary *>(top) && top->isVisible();
    EXPECT_EQ(windows, 1);
    FmStatDeptSalary->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmStatDeptSalary.isNull());
}

TEST_F(DeptYearReportTest, EscClosesTheWindow)
{
    RegisterWagesReportsWindows();
    ShowModuleWindow("TFmStatDeptSalary", "部门工资年报统计", ShowMode::Single);
    ASSERT_TRUE(FmStatDeptSalary);
    testing_support::pressEscape(FmStatDeptSalary);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either the deferred delete has run or the window is at least hidden.
    EXPECT_TRUE(FmStatDeptSalary.isNull() || !FmStatDeptSalary->isVisible());
}

TEST(DeptYearTable, TitlesAndTotalsOfFigureTexts)
{
    const QString node = QStringLiteral("总部");
    EXPECT_EQ(dept_year::reportTitle(&node, "2026"), "总部工资2026年统计");
    EXPECT_EQ(dept_year::reportTitle(nullptr, "2026"), "未分类");
    // Separators are dropped and the texts "" and "x" add nothing, so 1234.50 + 0.50 = 1235.0.
    EXPECT_DOUBLE_EQ(dept_year::sumOfFigureTexts({"1,234.50", "0.50", "", "x"}), 1235.0);
}

} // namespace
