/*
 * Drives the yearly per-employee income summary window through department clicks with a status
 * filter, the search dialog, the summary button, the text print and the workbook export, checking
 * list rows, button states, notices and output titles. The LedgerTest fixture seeds departments
 * and salaries, and the clock is fixed at 1 March 2026 so the year spin starts on 2026. The window
 * lives in the FmSalarySumEmYear pointer, which the tests read and TearDown frees. Most tests open
 * the window, click a department, trigger the summary, then read the list or its outputs.
 * Triggering the summary on an empty list gives a notice instead.
 */
#include "wages_reports/ledger/fm_salary_sum_em_year.h"

#include "core/modules/module_registry.h"
#include "core/searches/fm_search_single.h"
#include "core/text_print_preview.h"
#include "platform/clock.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "wages_reports/wages_reports_windows.h"
#include "ledger_fixture.h"
#include "../list_outputs.h"
#include "support/awkward_names.h"
#include "support/key_presses.h"
#include "support/text_print_reading.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace testing_support;

namespace {

// Texts of columns first through last inclusive. months() asks for 3 to 14, the twelve month
// columns after number, name and department.
QStringList row(const QTreeWidgetItem *item, int first, int last)
{
    QStringList texts;
    for (int c = first; c <= last; ++c)
        texts << item->text(c);
    return texts;
}

// One column's text from each top-level row in display order, so sorting and the total row both
// show in the result.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

class SalarySumEmYearTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addCompany();
        addSalaries();
        // Fixing the clock fixes the default year; the expected titles and figures below assume
        // 2026.
        platform::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    }
    void TearDown() override
    {
        // Both pointers are deleted directly, and deleting a null one does nothing. Flushing the
        // deferred deletes lets a window closed during the test finish its deleteLater before the
        // next test.
        delete FmLVDatePrint;
        delete FmSalarySumEmYear.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Stores the window in the FmSalarySumEmYear pointer the tests and TearDown use, then shows
    // it. The no-department notice in the opening test comes out of this call.
    TFmSalarySumEmYear *open()
    {
        auto *w = new TFmSalarySumEmYear;
        FmSalarySumEmYear = w;
        w->show();
        return w;
    }
    // Sets the status combo before choosing the item, then calls the click handler directly so the
    // list reloads under that status. The ASSERT needs the name to match exactly one node anywhere
    // in the tree.
    static void clickDept(TFmSalarySumEmYear &w, const QString &name, int status)
    {
        const QList<QTreeWidgetItem *> found = w.TV_left->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        w.CbB_HumSort->setCurrentIndex(status);
        w.TV_left->setCurrentItem(found.first());
        w.TV_leftClick();
    }
    static QStringList months(const QTreeWidgetItem *item) { return row(item, 3, 14); }
    // Twelve "0.00" texts, one month row with no pay.
    static QStringList zeros() { return QStringList(12, QStringLiteral("0.00")); }
};

TEST_F(SalarySumEmYearTest, EscClosesTheWindow)
{
    TFmSalarySumEmYear *w = open();
    testing_support::pressEscape(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmSalarySumEmYear.isNull() || !FmSalarySumEmYear->isVisible());
}

TEST_F(SalarySumEmYearTest, TheWindowOpensEmptyOnTheRootAndTheCurrentYear)
{
    // Opening through the registry in single mode makes a parentless top-level window and stores
    // it in the same global pointer.
    RegisterWagesReportsWindows();
    QWidget *shown = ShowModuleWindow("TFmSalarySumEmYear", "员工收入汇总", ShowMode::Single);
    ASSERT_TRUE(qobject_cast<TFmSalarySumEmYear *>(shown));
    EXPECT_EQ(FmSalarySumEmYear.data(), shown);
    EXPECT_FALSE(shown->parentWidget());
    TFmSalarySumEmYear &w = *FmSalarySumEmYear;
    EXPECT_EQ(w.windowTitle(), "员工收入汇总");
    EXPECT_EQ(w.TV_left->currentItem()->text(0), "公司");
    EXPECT_TRUE(w.TV_left->currentItem()->isExpanded());
    EXPECT_EQ(w.SpinEditYear->value(), 2026);
    EXPECT_EQ(w.CbB_HumSort->currentText(), "在职人员");
    EXPECT_EQ(w.LV_SumEmSalaryYear->topLevelItemCount(), 0);
    EXPECT_EQ(w.LV_SumEmSalaryYear->columnCount(), 15);
    EXPECT_EQ(w.LV_SumEmSalaryYear->headerItem()->text(14), "12月份");
    EXPECT_FALSE(w.TBtn_SatEmSumSalaryYear->isEnabled());

    // Closing frees the window; the next command makes a fresh one.
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FmSalarySumEmYear);

    run("DELETE FROM sthrDept");
    // The Ok is queued before open() because the no-department box comes up during the opening.
    dialogs.answer(platform::Ok);
    open();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
}

TEST_F(SalarySumEmYearTest, AClickListsTheSubtreesEmployeesWithTheirDepartment)
{
    TFmSalarySumEmYear &w = *open();
    struct Case {
        QString dept;
        int status;
        QStringList numbers;
    };
    // Each case reloads the list through clickDept with its status index. Index 0 gives all six
    // employees and 1 to 4 narrow it, and the status bar must count the listed rows.
    const Case cases[] = {{"公司", 0, {"A01", "A02", "B01", "B02", "A03", "C01"}},
                          {"财务部", 1, {"A01", "A02", "C01"}},
                          {"公司", 2, {"B01"}},
                          {"生产部", 3, {"B02"}},
                          {"公司", 4, {"A03"}}};
    for (const Case &c : cases) {
        clickDept(w, c.dept, c.status);
        EXPECT_EQ(column(w.LV_SumEmSalaryYear, 0), c.numbers) << c.dept.toStdString() << c.status;
        EXPECT_EQ(w.SB_MainPanel3->text(), QString::number(c.numbers.size()) + " 人");
    }
    clickDept(w, "财务部", 1);
    EXPECT_EQ(column(w.LV_SumEmSalaryYear, 2), QStringList({"财务部", "会计组", "未分部门"}));
    // Listed rows carry no check state.
    EXPECT_EQ(w.LV_SumEmSalaryYear->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());
    EXPECT_TRUE(w.TBtn_SatEmSumSalaryYear->isEnabled());

    // A click that finds nobody empties the list and leaves "汇总" as it was.
    clickDept(w, "一车间", 1);
    EXPECT_EQ(w.LV_SumEmSalaryYear->topLevelItemCount(), 0);
    EXPECT_TRUE(w.TBtn_SatEmSumSalaryYear->isEnabled());
    // Queued for the notice that the summary gives when the list is empty.
    dialogs.answer(platform::Ok);
    w.TBtn_SatEmSumSalaryYear->trigger();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "没有可汇总的员工：请先选择部门或查询要汇总年工资的员工！");

    // A search lists its statement's employees; a failing one keeps the rows.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        // The search dialog is accepted with a statement selecting by sex, and the window lists
        // that statement's rows.
        static_cast<TFmsearchsingle &>(d).ResultSQL =
            platform::SqlStatement("SELECT * FROM sthrEmployee WHERE sSex=:Sex", {{"sex", QStringLiteral("女")}});
    });
    w.TBtn_Search->trigger();
    EXPECT_EQ(column(w.LV_SumEmSalaryYear, 1), QStringList({"李四", "赵六"}));
    // A statement on a table that does not exist makes the window show the database error, and the
    // earlier search's rows stay.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        static_cast<TFmsearchsingle &>(d).ResultSQL = platform::SqlStatement("SELECT * FROM sthrNothing");
    });
    dialogs.answer(platform::Ok);
    w.TBtn_Search->trigger();
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(column(w.LV_SumEmSalaryYear, 1), QStringList({"李四", "赵六"}));
}

TEST_F(SalarySumEmYearTest, TheSummaryFillsTwelveMonthsAndATotalRow)
{
    TFmSalarySumEmYear &w = *open();
    clickDept(w, "公司", 0);
    w.TBtn_SatEmSumSalaryYear->trigger();
    QTreeWidget *list = w.LV_SumEmSalaryYear;
    // Six employees plus the total row.
    ASSERT_EQ(list->topLevelItemCount(), 7);
    QStringList a01 = zeros();
    a01[0] = "1200.00";
    a01[1] = "1430.00"; // March 2025 is another year
    EXPECT_EQ(months(list->topLevelItem(0)), a01);
    QStringList a02 = zeros();
    a02[0] = "800.00";
    a02[1] = "820.00";
    EXPECT_EQ(months(list->topLevelItem(1)), a02);
    EXPECT_EQ(months(list->topLevelItem(3)), zeros()); // B02 has no rows
    const QTreeWidgetItem *total = list->topLevelItem(6);
    EXPECT_EQ(total->text(0), "合计");
    // The total row is marked by UserRole -1 and image 21, which sorting and printing can tell
    // apart from employee rows.
    EXPECT_EQ(total->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(total->data(0, TDMhrms::ImageIndexRole).toInt(), 21);
    QStringList sums = zeros();
    sums[0] = "3000.00";
    sums[1] = "3215.00";
    EXPECT_EQ(months(total), sums);
    // After a summary the button stays disabled until a new click loads a list.
    EXPECT_FALSE(w.TBtn_SatEmSumSalaryYear->isEnabled());

    // A new click returns to the loaded state.
    clickDept(w, "财务部", 1);
    EXPECT_TRUE(w.TBtn_SatEmSumSalaryYear->isEnabled());
    EXPECT_EQ(list->topLevelItemCount(), 3);
    // The reload clears the month cells, so column 3 of the first row is empty again.
    EXPECT_TRUE(list->topLevelItem(0)->text(3).isEmpty());
}

// Rows of one month in two account sets (and another batch) add up, whatever
// order the engine returns them in.
TEST_F(SalarySumEmYearTest, AMonthsRowsOfEveryAccountSetAddUp)
{
    // A second account set adds 300 to A01 in January and −20.5 to A02 in February.
    addTitles(5, 2, "2026-01", {"年终奖"});
    addSalary(1, "2026-01", 5, 2, {300});
    addTitles(6, 2, "2026-02", {"年终奖"});
    addSalary(2, "2026-02", 6, 2, {-20.5});
    TFmSalarySumEmYear &w = *open();
    clickDept(w, "财务部", 1);
    w.TBtn_SatEmSumSalaryYear->trigger();
    QTreeWidget *list = w.LV_SumEmSalaryYear;
    // The three 财务部 employees under status 1, plus the total row.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    QStringList a01 = zeros();
    a01[0] = "1500.00";
    a01[1] = "1430.00";
    EXPECT_EQ(months(list->topLevelItem(0)), a01);
    QStringList a02 = zeros();
    a02[0] = "800.00";
    a02[1] = "799.50";
    EXPECT_EQ(months(list->topLevelItem(1)), a02);
    QStringList sums = zeros();
    // Worked: the January total is 2000.00 + 300 = 2300.00, and February's 1430.00 + 820.00 =
    // 2250.00 less 20.50 gives 2229.50.
    sums[0] = "2300.00";
    sums[1] = "2229.50";
    EXPECT_EQ(months(list->topLevelItem(3)), sums);
}

TEST_F(SalarySumEmYearTest, ARepeatedSummaryRewritesTheMonthCellsInPlace)
{
    TFmSalarySumEmYear &w = *open();
    clickDept(w, "财务部", 1);
    // A failing month statement stops without a total row; "汇总" stays.
    run("ALTER TABLE stsySalaryDetail RENAME TO stsySalaryDetailAway");
    w.TBtn_SatEmSumSalaryYear->trigger();
    EXPECT_EQ(w.LV_SumEmSalaryYear->topLevelItemCount(), 3);
    EXPECT_TRUE(w.TBtn_SatEmSumSalaryYear->isEnabled());
    run("ALTER TABLE stsySalaryDetailAway RENAME TO stsySalaryDetail");

    // The month fill is called once directly before the summary. The summary afterwards must still
    // give rows of 15 columns, so a repeated fill overwrites the cells and adds none.
    EXPECT_TRUE(w.YearNetPayByMonth(w.LV_SumEmSalaryYear, "2026"));
    w.TBtn_SatEmSumSalaryYear->trigger();
    const QTreeWidgetItem *a01 = w.LV_SumEmSalaryYear->topLevelItem(0);
    EXPECT_EQ(a01->columnCount(), 15);
    EXPECT_EQ(a01->text(3), "1200.00");
    EXPECT_EQ(a01->text(4), "1430.00");
    // Row 3 is the total after A01, A02 and C01: January 1200 + 800 + 0 = 2000.00.
    EXPECT_EQ(w.LV_SumEmSalaryYear->topLevelItem(3)->text(3), "2000.00");
}

TEST_F(SalarySumEmYearTest, PrintAndWorkbookWorkOnASummaryOnly)
{
    TFmSalarySumEmYear &w = *open();
    clickDept(w, "财务部", 1);
    // Before a summary both outputs do nothing: no preview and no dialog of any kind.
    w.MMN_EmSalaryYearSumPrintText->trigger();
    w.MMN_EmSalaryYearSumExportExcel->trigger();
    EXPECT_FALSE(FmLVDatePrint);
    EXPECT_TRUE(dialogs.seen().empty());

    w.TBtn_SatEmSumSalaryYear->trigger();
    EXPECT_EQ(w.printTitle(), "财务部(2026年)");
    w.MMN_EmSalaryYearSumPrintText->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    // The preview starts with the title indented three spaces. Its fourth line is the column
    // header and its last-but-one line is the total row.
    const QStringList lines = FmLVDatePrint->REM_Date->toPlainText().split(u'\n');
    EXPECT_EQ(lines[0], "   财务部(2026年)");
    EXPECT_TRUE(lines[3].startsWith(" 编号 姓名 部门"));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(" 合计"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工收入汇总(财务部(2026年))"));

    const QString file = env.filePath("year");
    // The answered path gets ".xlsx" appended, and the dialog's proposed text is the title plus
    // that extension.
    dialogs.answerFile(file);
    w.MMN_EmSalaryYearSumExportExcel->trigger();
    EXPECT_EQ(dialogs.last().text, "财务部(2026年).xlsx");
    auto book = platform::openWorkbook(file + ".xlsx");
    const platform::SheetContent &sheet = book->firstSheet();
    // Sheet cells are 1-based: the title in row 1, headers in row 2 and the first employee in row
    // 3. The total follows three employees in row 6, and figures are written without the two
    // decimals.
    EXPECT_EQ(sheet.text(1, 1), "财务部(2026年)");
    EXPECT_EQ(sheet.text(2, 4), "1月份");
    EXPECT_EQ(sheet.text(3, 2), "张三");
    EXPECT_EQ(sheet.text(3, 4), "1200");
    EXPECT_EQ(sheet.text(6, 1), "合计");
    EXPECT_EQ(sheet.text(6, 4), "2000");
}

// The year turned and another department marked read nothing, a list read
// fails: every print and export still names the department and year summed. A new list and its
// summary move the titles with the figures; a search's summary names its
// year alone.
TEST_F(SalarySumEmYearTest, PrintsAndExportsTitleTheDepartmentAndYearSummed)
{
    TFmSalarySumEmYear &w = *open();
    // capture runs both actions and gathers the print title, the preview names, the proposed
    // workbook name and the sheet rows, so whole output sets compare with ==.
    const auto outputs = [&] {
        return list_outputs::capture([&] { w.MMN_EmSalaryYearSumPrintText->trigger(); },
                                     [&] { w.MMN_EmSalaryYearSumExportExcel->trigger(); }, dialogs, env);
    };
    clickDept(w, "财务部", 1);
    w.TBtn_SatEmSumSalaryYear->trigger();
    const list_outputs::ListOutputs summed = outputs();
    EXPECT_EQ(summed.printTitle(), "财务部(2026年)");
    EXPECT_EQ(summed.printNames, text_print_reading::namedAs("员工收入汇总(财务部(2026年))"));
    EXPECT_EQ(summed.proposedWorkbook, "财务部(2026年).xlsx");
    EXPECT_EQ(summed.workbookTitle(), "财务部(2026年)");
    EXPECT_EQ(summed.workbook.value(2).mid(0, 5), QStringList({"A01", "张三", "财务部", "1200", "1430"}));
    if (!summed.paper.isEmpty()) {
        EXPECT_EQ(summed.paper.value(0), "财务部(2026年)");
    }

    // A new year and a new tree selection, with no click or summary, must leave every output as it
    // was summed.
    w.SpinEditYear->setValue(2025);
    w.TV_left->setCurrentItem(w.TV_left->findItems("生产部", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    EXPECT_EQ(outputs(), summed);
    // A list read that fails leaves the summary and its titles.
    run("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeAway");
    dialogs.answer(platform::Ok);
    clickDept(w, "生产部", 1);
    run("ALTER TABLE sthrEmployeeAway RENAME TO sthrEmployee");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(outputs(), summed);

    // A fresh click and summary under 2025 move all titles to the new year.
    clickDept(w, "财务部", 1);
    w.TBtn_SatEmSumSalaryYear->trigger();
    const list_outputs::ListOutputs earlier = outputs();
    EXPECT_EQ(earlier.printTitle(), "财务部(2025年)");
    EXPECT_EQ(earlier.proposedWorkbook, "财务部(2025年).xlsx");
    EXPECT_EQ(earlier.workbookTitle(), "财务部(2025年)");
    // A01 was paid in March 2025 only.
    EXPECT_EQ(earlier.workbook.value(2).mid(0, 6), QStringList({"A01", "张三", "财务部", "0", "0", "5000"}));

    // A search's summary is titled by the year alone, with no department.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        static_cast<TFmsearchsingle &>(d).ResultSQL =
            platform::SqlStatement("SELECT * FROM sthrEmployee WHERE sSex=:Sex", {{"sex", QStringLiteral("女")}});
    });
    w.TBtn_Search->trigger();
    w.TBtn_SatEmSumSalaryYear->trigger();
    const list_outputs::ListOutputs found = outputs();
    EXPECT_EQ(found.printTitle(), "员工年收入汇总：2025年");
    EXPECT_EQ(found.printNames, text_print_reading::namedAs("员工收入汇总(2025年)"));
    EXPECT_EQ(found.proposedWorkbook, "员工年收入汇总：2025年.xlsx");
    EXPECT_EQ(found.workbook.value(2).value(1), "李四");
}

TEST_F(SalarySumEmYearTest, TheWorkbookSavedAsProposedIsNamedByTheWholeTitle)
{
    // Each pass renames department 0001 to an awkward name. inFileName is the form expected in the
    // proposed file name, while the sheet title keeps the name as stored.
    for (const AwkwardName &dept : awkwardNames()) {
        SCOPED_TRACE(dept.name.toStdString());
        run("UPDATE sthrDept SET sDept=:n WHERE sDeptNo='0001'", {{"n", dept.name}});
        TFmSalarySumEmYear &w = *open();
        w.SpinEditYear->setValue(2025);
        clickDept(w, dept.name, 1);
        w.TBtn_SatEmSumSalaryYear->trigger();
        QTemporaryDir folder;
        // The workbook is saved under the proposed name in a fresh folder, and that folder must
        // then hold exactly that one file.
        dialogs.answerFileAsProposed(folder.path());
        w.MMN_EmSalaryYearSumExportExcel->trigger();
        const QString file = dept.inFileName + "(2025年).xlsx";
        EXPECT_EQ(dialogs.last().text, file);
        ASSERT_EQ(entriesIn(folder.path()), QStringList{file});
        auto book = platform::openWorkbook(folder.filePath(file));
        ASSERT_TRUE(book);
        EXPECT_EQ(book->firstSheet().text(1, 1), dept.name + "(2025年)");
        // Deleted each pass so the next open() builds a fresh window for the new name.
        delete FmSalarySumEmYear.data();
    }
}

TEST_F(SalarySumEmYearTest, HeaderClicksSortByTextAndMarkTheDirection)
{
    TFmSalarySumEmYear &w = *open();
    clickDept(w, "财务部", 1);
    w.TBtn_SatEmSumSalaryYear->trigger();
    QTreeWidget *list = w.LV_SumEmSalaryYear;
    // The direction flag starts false, and each header click flips it whichever column is clicked.
    EXPECT_FALSE(w.SortAscending);
    w.LV_SumEmSalaryYearColumnClick(0);
    EXPECT_TRUE(w.SortAscending);
    // The total row sorts by its text like any other row, so it comes last ascending and first
    // descending.
    EXPECT_EQ(column(list, 0), QStringList({"A01", "A02", "C01", "合计"}));
    // Image 0 on the header marks ascending and 1 descending. A click on another column clears
    // column 0's image.
    EXPECT_EQ(list->headerItem()->data(0, TDMhrms::ImageIndexRole).toInt(), 0);
    w.LV_SumEmSalaryYearColumnClick(0);
    EXPECT_FALSE(w.SortAscending);
    EXPECT_EQ(column(list, 0), QStringList({"合计", "C01", "A02", "A01"}));
    EXPECT_EQ(list->headerItem()->data(0, TDMhrms::ImageIndexRole).toInt(), 1);
    w.LV_SumEmSalaryYearColumnClick(3);
    // Month figures sort as text: "800.00" comes after "2000.00", and the flag has flipped back to
    // ascending.
    EXPECT_EQ(column(list, 3), QStringList({"0.00", "1200.00", "2000.00", "800.00"}));
    EXPECT_FALSE(list->headerItem()->data(0, TDMhrms::ImageIndexRole).isValid());
}

} // namespace
