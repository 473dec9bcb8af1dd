/*
 * Tests the join and leave statistics window TFmEmSat against the seeded company fixture. The
 * counting query is first checked on its own through changeCountStatement and readCounts. The
 * window is then driven through showing, refresh, department clicks, page changes and menu
 * actions. Results are read back as chart titles and points, the bottom table, the detail list,
 * and the texts of scripted dialogs, print previews and exports. Read failures are provoked by
 * renaming a column the query needs, and the tests check that the error box appears and that what
 * was shown stays.
 */
#include "statistics_import/join_leave/fm_em_sat.h"
#include "statistics_import/join_leave/join_leave_counts.h"
#include "../statistics/stat_company_fixture.h"
#include "join_leave_outputs.h"

#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "platform/chart/chart_output.h"
#include "platform/db/query.h"
#include "statistics_import/statistics/stat_counts.h"
#include "statistics_import/statistics/widgets/stat_chart_pages.h"
#include "statistics_import/statistics_import_windows.h"
#include "support/text_print_reading.h"
#include "support/user_clicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <memory>

using namespace statistics_import;

namespace {

// Adds a window owned by each test, and helpers that read counts straight from the database and
// turn the window's chart points and detail rows into "label|value" strings for comparison.
class JoinLeaveTest : public StatCompanyTest {
protected:
    void SetUp() override
    {
        StatCompanyTest::SetUp();
        seedCompany();
        // This join date of 2026-01-20 appears in the January join counts and in the detail list
        // (丁) expected below.
        run("UPDATE sthrEmployee SET sInTime='2026-01-20' WHERE iEmplyID=4");
    }
    // The window goes first, then any print preview left open. Deleting a null FmLVDatePrint does
    // nothing, so tests that never printed also pass through.
    void TearDown() override
    {
        window.reset();
        delete FmLVDatePrint;
        StatCompanyTest::TearDown();
    }
    // Runs the statement the window would build for these arguments and returns "title|num" rows
    // sorted, so the query's row order does not matter. In the cases below, status 0 counts every
    // status class.
    QStringList counts(ChangeKind kind, const char *dept, const char *begin, const char *end, bool perMonth,
                       int status = 0)
    {
        const ChangeRange range{kind, status, QString::fromLatin1(dept), QString::fromLatin1(begin),
                                QString::fromLatin1(end)};
        QStringList rows;
        for (const CountRow &row : readCounts(dm().ADOQueryOA1, changeCountStatement(range, perMonth)))
            rows << row.title + u'|' + QString::number(row.num);
        return sorted(rows);
    }
    // A new window replaces any earlier one. FormShow is called directly, setting the defaults
    // without the window being shown on screen.
    void open()
    {
        window = std::make_unique<TFmEmSat>();
        window->resize(1000, 650);
        window->FormShow();
    }
    QStringList points(int page) const
    {
        QStringList texts;
        for (const platform::ChartPoint &p : window->PC_Main->chart(page)->points())
            texts << p.label + u'|' + QString::number(p.value);
        return texts;
    }
    // Column 0 holds the name and column 7 the date counted (join or leave).
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < window->LV_Main->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = window->LV_Main->topLevelItem(i);
            rows << row->text(0) + u'|' + row->text(7);
        }
        return rows;
    }
    // Selects the node by its text, then calls the click handler that recounts for the selected
    // department.
    void clickDept(const QString &text)
    {
        window->TV_Left->setCurrentItem(findNode(window->TV_Left, text));
        window->TV_LeftClick();
    }

    std::unique_ptr<TFmEmSat> window;
};

// The begin month counts from its first day and the end month is excluded, so equal months give an
// empty range. Status 1 to 4 each pick one class. A department number also takes its
// sub-departments: 0001 gives 3 and 0002 gives 1, making the 4 January joins of "00". The per-day
// joins agree: 2 + 1 + 1 = 4.
TEST_F(JoinLeaveTest, CountsJoinsAndLeavesPerDayAndMonth)
{
    using K = ChangeKind;
    const struct {
        const char *what;
        K kind;
        const char *dept;
        const char *begin;
        const char *end;
        bool perMonth;
        int status;
        QStringList expected;
    } cases[] = {
        {"joins per day, default range", K::Joins, "00", "2026-01", "2026-02", false, 0,
         {"2026-01-03|2", "2026-01-15|1", "2026-01-20|1"}},
        {"joins per month", K::Joins, "00", "2026-01", "2026-02", true, 0, {"2026-01|4"}},
        {"leaves per day: the end month is excluded", K::Leaves, "00", "2026-01", "2026-02", false, 0,
         {"2026-01-10|1", "2026-01-20|1"}},
        {"leaves over three months", K::Leaves, "00", "2026-01", "2026-03", true, 0, {"2026-01|2", "2026-02|1"}},
        {"the begin month included from its first day", K::Joins, "00", "2025-12", "2026-02", true, 0,
         {"2025-12|1", "2026-01|4"}},
        {"equal months count nothing", K::Joins, "00", "2026-01", "2026-01", false, 0, {}},
        {"empty dates never fall in", K::Leaves, "00", "0000-01", "9999-12", false, 3, {}},
        {"on the job", K::Joins, "00", "2026-01", "2026-02", false, 1, {"2026-01-03|2"}},
        {"left", K::Leaves, "00", "2026-01", "2026-02", false, 2, {"2026-01-10|1"}},
        {"probation", K::Joins, "00", "2026-01", "2026-02", false, 3, {"2026-01-15|1"}},
        {"unfilled", K::Joins, "00", "2026-01", "2026-02", false, 4, {"2026-01-20|1"}},
        {"a branch with its sub-departments", K::Joins, "0001", "2026-01", "2026-02", true, 0, {"2026-01|3"}},
        {"another branch", K::Joins, "0002", "2026-01", "2026-02", true, 0, {"2026-01|1"}},
    };
    // Each failure names its case through `what`.
    for (const auto &c : cases)
        EXPECT_EQ(counts(c.kind, c.dept, c.begin, c.end, c.perMonth, c.status), sorted(c.expected)) << c.what;
}

// On 2026-12-10 the range defaults to 2026-12 up to 2027-01, the end rolling into the next year. A
// second showing on 2026-01-15 resets the months, the end year and the chosen statistic, and
// raises no box.
TEST_F(JoinLeaveTest, DefaultsAtEachShowingDecemberIncluded)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    open();
    EXPECT_EQ(window->SpinEditYear->value(), 2026);
    EXPECT_EQ(window->CbB_Month->currentText(), QStringLiteral("12"));
    EXPECT_EQ(window->SE_EndYear->value(), 2027);
    EXPECT_EQ(window->CBB_EndMonth->currentText(), QStringLiteral("01"));
    EXPECT_EQ(window->TV_Left->currentItem()->text(0), QStringLiteral("总部"));
    EXPECT_TRUE(window->RBtn_Day->isChecked());
    EXPECT_TRUE(window->ChB_SHowData->isChecked());

    // Both changes are made before the next FormShow, so the checks after it show that showing
    // resets them.
    window->CbB_Month->setCurrentIndex(2);
    window->CbB_SatChart->setCurrentIndex(1); // counts (December has no leaves)
    platform::Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    window->FormShow();
    EXPECT_EQ(window->CbB_Month->currentText(), QStringLiteral("01"));
    EXPECT_EQ(window->CBB_EndMonth->currentText(), QStringLiteral("02"));
    EXPECT_EQ(window->SE_EndYear->value(), 2026);
    EXPECT_EQ(window->CbB_SatChart->currentText(), QStringLiteral("增员"));
    EXPECT_EQ(window->TV_Left->topLevelItemCount(), 2);
    EXPECT_TRUE(dialogs.seen().empty());
}

// Three joins on separate days give three points and a title total of 3. The table holds a
// category column with the total, then one column per counted day.
TEST_F(JoinLeaveTest, RefreshFillsTheChartTitleAndTable)
{
    open();
    window->tbRefreshClick();
    EXPECT_EQ(points(0), (QStringList{"2026-01-03|1", "2026-01-15|1", "2026-01-20|1"}));
    EXPECT_EQ(window->PC_Main->chart(0)->title(),
              QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月增员 共计:3 人"));
    EXPECT_EQ(tableColumns(window->LV_Bottom),
              (QStringList{"统计分类|68|共3人", "2026-01-03|90|1", "2026-01-15|90|1", "2026-01-20|90|1"}));

    // Per month takes effect at the next refresh; leaves count at once.
    window->RBtn_Month->setChecked(true);
    // Turning to page 3 counts it with per month on: the three January joins become one point,
    // 2026-01|3. Turning to leaves recounts the current page to 2.
    window->PC_Main->setCurrentIndex(3);
    EXPECT_EQ(points(3), (QStringList{"2026-01|3"}));
    window->CbB_SatChart->setCurrentIndex(1);
    EXPECT_EQ(points(3), (QStringList{"2026-01|2"}));
    EXPECT_EQ(window->PC_Main->chart(3)->title(),
              QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月减员 共计:2 人"));
    // Page 0 keeps its per-day points from the refresh, so each page holds the count last made on
    // it.
    EXPECT_EQ(points(0), (QStringList{"2026-01-03|1", "2026-01-15|1", "2026-01-20|1"}));

    // 分公司 has no January leaves, so the chart is empty, the total is 0 and the table keeps only
    // the category column.
    clickDept(QStringLiteral("分公司"));
    EXPECT_TRUE(points(3).isEmpty());
    EXPECT_EQ(window->PC_Main->chart(3)->title(),
              QStringLiteral("分公司(所有在离职类别)2026年01月 至 2026年02月减员 共计:0 人"));
    EXPECT_EQ(tableColumns(window->LV_Bottom), (QStringList{"统计分类|68|共0人"}));
    EXPECT_TRUE(dialogs.seen().empty());
}

// In 财务部, 甲 joined on 2026-01-03 and left on 2026-01-20, so 甲 is on the join chart and also on the
// leave chart, next to 乙's leave on 01-10.
TEST_F(JoinLeaveTest, AnEmployeeWhoJoinedAndLeftCountsOnEachSide)
{
    open();
    clickDept(QStringLiteral("财务部"));
    EXPECT_EQ(points(0), (QStringList{"2026-01-03|1"}));
    window->CbB_SatChart->setCurrentIndex(1);
    EXPECT_EQ(points(0), (QStringList{"2026-01-10|1", "2026-01-20|1"}));
}

TEST_F(JoinLeaveTest, DetailPageListsSortsAndCounts)
{
    open();
    window->PC_Main->setCurrentIndex(TFmEmSat::ListPage); // a refresh lists instead of counting
    EXPECT_EQ(listed(), (QStringList{"甲|2026-01-03", "丙|2026-01-15", "丁|2026-01-20"}));
    EXPECT_EQ(window->LV_Main->headerItem()->text(7), QStringLiteral("入单位日期"));
    EXPECT_EQ(window->SB_Count->text(), QStringLiteral("3人"));
    const QTreeWidgetItem *first = window->LV_Main->topLevelItem(0);
    QStringList texts;
    for (int c = 0; c < 8; ++c)
        texts << first->text(c);
    // The columns in order: name, number, department, status, post, title, phone and the date
    // counted.
    EXPECT_EQ(texts, (QStringList{"甲", "E1", "财务部", "在职", "经理", "会计师", "111", "2026-01-03"}));
    // UserRole carries the employee id. The image index differs between the first and third rows,
    // and the second row gets a light blue background.
    EXPECT_EQ(first->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(first->data(0, TDMhrms::ImageIndexRole).toInt(), 2);
    EXPECT_EQ(window->LV_Main->topLevelItem(2)->data(0, TDMhrms::ImageIndexRole).toInt(), 3);
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->background(0).color(), QColor(225, 240, 255));
    // The list read left chart 0 uncounted.
    EXPECT_TRUE(window->PC_Main->chart(0)->points().isEmpty());

    // Turning to leaves relists at once and renames the date column to 离职日期.
    window->CbB_SatChart->setCurrentIndex(1);
    EXPECT_EQ(listed(), (QStringList{"乙|2026-01-10", "甲|2026-01-20"}));
    EXPECT_EQ(window->LV_Main->headerItem()->text(7), QStringLiteral("离职日期"));
    EXPECT_EQ(window->SB_Count->text(), QStringLiteral("2人"));

    // Sorting by a column: the first click with the flag 0 sorts ascending.
    window->LV_MainColumnClick(0);
    EXPECT_TRUE(window->SortDescending);
    EXPECT_EQ(window->SortColumn, 0);
    EXPECT_EQ(window->LV_Main->headerItem()->data(0, TDMhrms::ImageIndexRole).toInt(), 0);
    const QStringList once = listed();
    // A second click on the same column reverses the two rows and switches the header image to 1.
    window->LV_MainColumnClick(0);
    EXPECT_EQ(window->LV_Main->headerItem()->data(0, TDMhrms::ImageIndexRole).toInt(), 1);
    EXPECT_EQ(listed(), (QStringList{once[1], once[0]}));

    // Back on a chart page it counts again.
    window->PC_Main->setCurrentIndex(1);
    EXPECT_EQ(points(1), (QStringList{"2026-01-10|1", "2026-01-20|1"}));

    // The list query needs this column, so the next list read fails. The box beeps once, and the
    // count and the two rows from before stay.
    run("ALTER TABLE sthrEmployee RENAME COLUMN sTechTitle TO sTechGone");
    dialogs.answer(platform::Ok);
    window->PC_Main->setCurrentIndex(TFmEmSat::ListPage);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(window->SB_Count->text(), QStringLiteral("2人"));
    EXPECT_EQ(window->LV_Main->topLevelItemCount(), 2);
}

// Every refusal and read failure shows its box and leaves the window usable: no departments, no
// statistic chosen, no month chosen, nothing to print or export, and a count whose read fails.
TEST_F(JoinLeaveTest, RefusalsAndFailuresWithTheirMessages)
{
    run("DELETE FROM sthrDept");
    dialogs.answer(platform::Ok);
    open();
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("您还没有新建任何【部门】!\n请到工具模块的【基本信息】设置部门信息"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.beeps, 1);
    window->tbRefreshClick(); // without a department nothing happens
    EXPECT_EQ(dialogs.seen().size(), 1u);

    seedDepartments();
    window->FormShow();
    // One answer for each refresh: the one the change makes and the explicit one.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->CbB_SatChart->setCurrentIndex(-1); // a change refreshes
    window->tbRefreshClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请您选择需要统计的项目!"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    // Showing again restores the statistic chosen, so the next refusal is only about the cleared
    // month.
    window->FormShow();
    window->CbB_Month->setCurrentIndex(-1);
    dialogs.answer(platform::Ok);
    window->tbRefreshClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请您选择需要统计的月份!"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);

    window->FormShow();
    // One answer each for the print box and the export box, as neither has anything counted or
    // listed yet.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->MMN_Print_SatListClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有统计数据！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提醒"));
    window->Excel1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("人员列表中没有数据！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));

    // A good refresh first, so the failed one has points to keep.
    window->tbRefreshClick();
    const QStringList before = points(0);
    run("ALTER TABLE sthrEmployee RENAME COLUMN sInTime TO sInGone");
    const int beeps = dialogs.beeps;
    dialogs.answer(platform::Ok);
    window->tbRefreshClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("打开数据库出现错误！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.beeps, beeps + 1);
    EXPECT_EQ(points(0), before);
}

TEST_F(JoinLeaveTest, PrintsExportAndPictures)
{
    open();
    window->tbRefreshClick();
    window->MMN_Print_SatListClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月增员\n"))) << text.toStdString();
    // The print carries the day of the current clock as its 制表日期.
    EXPECT_TRUE(text.contains(QStringLiteral("制表日期：2026-01-15"))) << text.toStdString();
    // The preview proposes a file named after the printed title.
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs("总部(所有在离职类别)2026年01月 至 2026年02月增员"));

    // The detail list prints even when empty.
    window->MMN_Print_ListClick();
    text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月 [增员]列表")))
        << text.toStdString();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs("总部(所有在离职类别)2026年01月 至 2026年02月 [增员]列表"));
    // Without a department chosen the list is named after the one counted;
    // before any count, "未分类人员" (the print named after this window).
    window->TV_Left->setCurrentItem(nullptr);
    window->MMN_Print_ListClick();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(
        QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月 [增员]列表")));
    // The new window has counted nothing, so the list falls back to 未分类人员 and the preview to the
    // window's title.
    open();
    window->TV_Left->setCurrentItem(nullptr);
    window->MMN_Print_ListClick();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("未分类人员")));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("人员增减统计"));

    window->TV_Left->setCurrentItem(window->TV_Left->topLevelItem(0));
    window->PC_Main->setCurrentIndex(TFmEmSat::ListPage);
    // The chosen name has no extension; the export adds ".xlsx" to it. The last box shows the
    // proposed name, the list title plus ".xlsx".
    const QString chosen = env.filePath(QStringLiteral("joins"));
    dialogs.answerFile(chosen);
    window->Excel1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月 [增员]列表.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".xlsx")));

    // On the detail page saving does nothing and a confirmed print prints nothing.
    platform::RecordingChartPrinter printer;
    window->TBtn_SavePictClick();
    dialogs.answer(platform::Yes);
    window->MMN_Print_CharClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否打印统计图 ,打印？"));
    EXPECT_TRUE(printer.printed().isEmpty());

    // On a chart page the same confirmed print sends exactly one chart to the recorder.
    window->PC_Main->setCurrentIndex(1);
    dialogs.answer(platform::Yes);
    window->MMN_Print_CharClick();
    EXPECT_EQ(printer.printed().size(), 1);

    const QString png = env.filePath(QStringLiteral("joins.png"));
    dialogs.answer(platform::Yes).answerFile(png);
    window->TBtn_SavePictClick();
    // The second-to-last box is the confirmation; the last is the proposed .bmp name, shown even
    // though a .png is then chosen.
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text,
              QStringLiteral("是否另存 【总部(所有在离职类别)2026年01月 至 2026年02月增员】,保存？"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("总部(所有在离职类别)2026年01月 至 2026年02月增员.bmp"));
    // The saved picture has the chart's own size.
    EXPECT_EQ(QImageReader(png).size(), window->PC_Main->chart(1)->size());

    const QString emf = env.filePath(QStringLiteral("joins.emf"));
    // Queued in order: confirm, pick the .emf, dismiss the refusal, then give an empty name to the
    // next file prompt, so the save ends with no file written.
    dialogs.answer(platform::Yes).answerFile(emf).answer(platform::Ok).answerFile(QString());
    window->TBtn_SavePictClick();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("本系统不能保存EMF图元文件，请保存为.bmp或.png图片文件")));
    EXPECT_FALSE(QFileInfo::exists(emf));
}

TEST_F(JoinLeaveTest, ShowValuesAndTheNarrowedTree)
{
    open();
    window->tbRefreshClick();
    // Unchecking and then calling the handler hides the values on all four chart pages.
    window->ChB_SHowData->setChecked(false);
    window->ChB_SHowDataClick();
    for (int page = 0; page < 4; ++page)
        EXPECT_FALSE(window->PC_Main->chart(page)->valuesShown());
    // Closing the left tree narrows its panel to a width of 1.
    window->SBtn_CloseLeftTreeClick();
    EXPECT_EQ(window->Pnl_Left->width(), 1);
}

TEST_F(JoinLeaveTest, TheBrowsersEntryOpensTheRegisteredDialog)
{
    // Registering makes the window reachable by its class name through ShowModuleWindow.
    RegisterStatisticsImportWindows();
    bool seen = false;
    // The scripted answer rejects the modal dialog once it has checked that the dialog is a
    // TFmEmSat with the expected title.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto *w = qobject_cast<TFmEmSat *>(&d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("人员增减统计"));
        seen = true;
    });
    // A modal showing returns no window once the dialog has closed.
    EXPECT_EQ(ShowModuleWindow(QStringLiteral("TFmEmSat"), QStringLiteral("人员增减统计"), ShowMode::ModalNew),
              nullptr);
    EXPECT_TRUE(seen);
}

// What the window shows moves as one: the chart and its table with the
// saved picture's question and name and the table's print; the detail list
// with its print and export (a list never read is titled after the chart).
// A month or year turned and not yet read moves none of them.
TEST_F(JoinLeaveTest, TheChartTheListAndWhatTheyMakeNameTheReadShownTogether)
{
    open();
    window->show();
    const QString folder = env.folder();
    // Builds the expected outputs in the order joinLeaveOutputs collects them: the save question
    // and the proposed picture name, the table print's title and lines, the list print's title,
    // header and rows, and then the export's proposed name or the empty-list box. An empty list
    // prints its date column as 日期 rather than 入单位日期.
    const auto made = [&](const QString &counted, const QStringList &table, const QString &listed,
                          const QStringList &list) {
        QStringList lines{QStringLiteral("是否另存 【") + counted + QStringLiteral("】,保存？"),
                          counted + QStringLiteral(".bmp"), counted};
        lines << table << listed + QStringLiteral(" [增员]列表")
              << QStringLiteral("姓名 编号 部门 在职状态 职务 职称 电话 ") + (list.isEmpty() ? "日期" : "入单位日期")
              << list;
        lines << (list.isEmpty() ? QStringLiteral("人员列表中没有数据！") : listed + QStringLiteral(" [增员]列表.xlsx"));
        return lines;
    };
    const QString january = QStringLiteral("财务部(所有在离职类别)2026年01月 至 2026年02月");
    const QString longer = QStringLiteral("财务部(所有在离职类别)2025年12月 至 2026年03月");
    // January holds only 甲's join on 01-03. The longer range, 2025-12 to 2026-03, adds 乙's on
    // 2025-12-31, for a total of 2.
    const QStringList januaryChart{january + QStringLiteral("增员 共计:1 人"), "2026-01-03|1"};
    const QStringList januaryTable{"统计分类 2026-01-03", "共1人 1"};
    const QStringList longerChart{longer + QStringLiteral("增员 共计:2 人"), "2025-12-31|1,2026-01-03|1"};
    const QStringList longerTable{"统计分类 2025-12-31 2026-01-03", "共2人 1 1"};
    const QStringList longerList{"乙 E2 财务部 离职 职员 222 2025-12-31", "甲 E1 财务部 在职 经理 会计师 111 2026-01-03"};
    struct Step {
        const char *gesture;
        std::function<void()> take;
        QStringList chart;
        QString listed;
        QStringList made;
    };
    // Turns that are not read (begin month or year, end month or year) change nothing shown. Only
    // the refresh reads the longer range, and only visiting the detail page fills the list.
    const Step steps[] = {
        {"click 财务部",
         [&] { ASSERT_TRUE(testing_support::clickItemNamed(window->TV_Left, QStringLiteral("财务部"))); },
         januaryChart, QString(), made(january + "增员", januaryTable, january, {})},
        {"begin month turned back, not read", [&] { window->CbB_Month->setCurrentIndex(11); }, januaryChart,
         QString(), made(january + "增员", januaryTable, january, {})},
        {"begin year turned back, not read", [&] { window->SpinEditYear->setValue(2025); }, januaryChart,
         QString(), made(january + "增员", januaryTable, january, {})},
        {"end month turned on, not read", [&] { window->CBB_EndMonth->setCurrentIndex(2); }, januaryChart,
         QString(), made(january + "增员", januaryTable, january, {})},
        {"刷新", [&] { window->tbRefresh->click(); }, longerChart, QString(),
         made(longer + "增员", longerTable, longer, {})},
        {"the detail page, then the first chart", [&] {
             // Visiting the list page reads the list. Turning back leaves the first chart shown
             // with its earlier count.
             window->PC_Main->setCurrentIndex(TFmEmSat::ListPage);
             window->PC_Main->setCurrentIndex(0);
         },
         longerChart, "乙|2025-12-31,甲|2026-01-03", made(longer + "增员", longerTable, longer, longerList)},
        {"end year turned on, not read", [&] { window->SE_EndYear->setValue(2027); }, longerChart,
         "乙|2025-12-31,甲|2026-01-03", made(longer + "增员", longerTable, longer, longerList)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.gesture);
        step.take();
        const QStringList shown = testing_support::joinLeaveShown(*window);
        EXPECT_EQ(shown.mid(0, 2), step.chart);
        EXPECT_EQ(shown.at(2), step.listed);
        // The outputs run after every step, so each step also checks that the saved picture,
        // prints and export still name the range last read.
        EXPECT_EQ(testing_support::joinLeaveOutputs(*window, dialogs, folder), step.made);
    }
}

} // namespace
