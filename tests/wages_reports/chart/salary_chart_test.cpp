/*
 * Tests the salary chart window. The fixture fills departments, employees and monthly pay into the
 * test database, and open() builds the window for 2026. Each test picks a department in TV_left,
 * moves between the pages of PC_Main and reads back what the chart on a page holds. The helpers
 * turn a page's QChart into plain DrawnSeries (title, labels, values), so tests compare numbers
 * rather than Qt objects. seriesOf reads pie, bar and line series alike, so one check covers every
 * page. Dialogs, saved files and the printer are answered in advance through the fixture's dialogs
 * object and a recording printer.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "platform/chart/chart_module.h"
#include "platform/chart/chart_output.h"
#include "platform/db/db_error.h"
#include "platform/ui/guarded_slot.h"
#include "support/chart_drawing_checks.h"
#include "support/data_module_fixture.h"
#include "wages_reports/chart/fm_salary_chart.h"
#include "wages_reports/chart/widgets/month_series_chart.h"
#include "wages_reports/wages_reports_windows.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QAbstractBarSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// One series as the chart holds it: title, point labels and values.
struct DrawnSeries {
    QString title;
    // For a pie these are the legend's marker texts; for bars and lines they are the chart's
    // category axis, so every series of one chart carries the same labels.
    QStringList labels;
    QList<double> values;
};

// Takes the categories of the first bar-category axis of the chart. Without such an axis it
// returns an empty list, and series read from that chart get no labels.
QStringList categoriesOf(const QChart *chart)
{
    const QList<QAbstractAxis *> axes = chart->axes();
    for (QAbstractAxis *axis : axes)
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            return categories->categories();
    return {};
}

// The chart the module's view draws.
QChart *chartOf(const MonthSeriesChart *facade)
{
    // qobject_cast gives null when the facade's view is not a QChartView. The callers use the
    // chart directly, so every page these tests read must draw through a QChartView.
    auto *view = qobject_cast<QChartView *>(facade->view());
    return view ? view->chart() : nullptr;
}

// Flattens the chart into one entry per pie series, one per bar set of a bar series, and one per
// line series, in the order of chart->series(). Series of any other kind are skipped.
QList<DrawnSeries> seriesOf(const MonthSeriesChart *view)
{
    const QChart *chart = chartOf(view);
    QList<DrawnSeries> out;
    const QList<QAbstractSeries *> all = chart->series();
    for (QAbstractSeries *one : all) {
        if (auto *pie = qobject_cast<QPieSeries *>(one)) {
            DrawnSeries s{pie->name(), {}, {}};
            // A pie's labels are taken from its legend markers, so they are what the user reads in
            // the legend.
            const QList<QLegendMarker *> markers = chart->legend()->markers(pie);
            for (const QLegendMarker *marker : markers)
                s.labels << marker->label();
            const QList<QPieSlice *> slices = pie->slices();
            for (const QPieSlice *slice : slices)
                s.values << slice->value();
            out << s;
        } else if (auto *bars = qobject_cast<QAbstractBarSeries *>(one)) {
            const QList<QBarSet *> sets = bars->barSets();
            for (const QBarSet *set : sets) {
                // Bar values are read by index up to count(). Each set gets the axis categories as
                // its labels.
                DrawnSeries s{set->label(), categoriesOf(chart), {}};
                for (int i = 0; i < set->count(); ++i)
                    s.values << set->at(i);
                out << s;
            }
        } else if (auto *line = qobject_cast<QLineSeries *>(one)) {
            DrawnSeries s{line->name(), categoriesOf(chart), {}};
            const QList<QPointF> points = line->points();
            // Only each point's y is kept; x positions are not compared.
            for (const QPointF &p : points)
                s.values << p.y();
            out << s;
        }
    }
    return out;
}

QStringList titlesOf(const MonthSeriesChart *view)
{
    QStringList titles;
    for (const DrawnSeries &s : seriesOf(view))
        titles << s.title;
    return titles;
}

// Builds twelve months with zero wherever no value is given. Months count from 1, so months({{3,
// 320}}) puts 320 at index 2. A month must lie in 1..12.
QList<double> months(std::initializer_list<std::pair<int, double>> values)
{
    QList<double> out(12, 0.0);
    for (const auto &[month, value] : values)
        out[month - 1] = value;
    return out;
}

// The labels every series must carry, whether in a pie legend or on a category axis.
const QStringList MonthLabels = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"};

// 01 总部 with 0101 财务部 (and its 010101 出纳组) and 0102 销售部; 02 分厂 without
// sub-departments. Pay of 2026, one month paid in two sets and batches.
class SalaryChartTest : public ::testing::Test, public DataModuleTest {
protected:
    // Department numbers nest by prefix (01 → 0101 → 010101), and there is one employee per
    // department. Employee 4 is paid twice in March under other set and batch numbers (300 + 20 =
    // 320). The 2025 row of employee 1 must not reach any 2026 chart.
    void SetUp() override
    {
        openDatabase();
        int id = 0;
        for (const auto &[no, name] : {std::pair{"01", "总部"}, {"0101", "财务部"}, {"010101", "出纳组"},
                                       {"0102", "销售部"}, {"02", "分厂"}})
            db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:i, :n, :d)",
                         {{"i", ++id}, {"n", no}, {"d", name}});
        employee(1, "01");
        employee(2, "0101");
        employee(3, "010101");
        employee(4, "0102");
        employee(5, "02");
        pay(1, "2026-01", 100);
        pay(2, "2026-01", 200);
        pay(3, "2026-03", 50.5);
        pay(4, "2026-03", 300, 1, 1);
        pay(4, "2026-03", 20, 2, 3);
        pay(5, "2026-12", 1234567.89);
        pay(1, "2025-12", 777);
    }
    // Deletes the window held by the global FmSalaryChart, which is only set when a test opens the
    // window through ShowModuleWindow. Windows from open() are freed by their unique_ptr.
    void TearDown() override { delete FmSalaryChart.data(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void employee(int id, const QString &deptNo)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, iFlag) VALUES (:i, :n, :d, 2)",
                     {{"i", id}, {"n", QString("员工%1").arg(id)}, {"d", deptNo}});
    }
    void pay(int id, const QString &month, double total, int suit = 1, int batch = 1)
    {
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                     "VALUES (:i, :m, :b, :s, :t)",
                     {{"i", id}, {"m", month}, {"b", batch}, {"s", suit}, {"t", total}});
    }

    // The year is set before the window is shown, so each later read is for 2026.
    std::unique_ptr<TFmSalaryChart> open()
    {
        auto w = std::make_unique<TFmSalaryChart>();
        w->SpinEditYear->setValue(2026);
        w->resize(1000, 700);
        w->show();
        return w;
    }
    // The department is found by its exact text at any depth, and the ASSERT requires exactly one
    // match. The click handler is then called directly, as a user's click would call it.
    static void choose(TFmSalaryChart &w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = w.TV_left->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        w.TV_left->setCurrentItem(found.front());
        w.TV_leftClick();
    }
    // Each page of PC_Main is itself the chart; any other widget gives null.
    static MonthSeriesChart *page(TFmSalaryChart &w, int index)
    {
        return qobject_cast<MonthSeriesChart *>(w.PC_Main->widget(index));
    }
};

TEST_F(SalaryChartTest, EveryPageDrawsTheDepartmentAndItsChildrenMonthByMonth)
{
    auto w = open();
    // The window opens on its second page (index 1), the bars.
    EXPECT_EQ(w->PC_Main->currentIndex(), 1);
    EXPECT_EQ(w->PC_Main->tabText(0), "饼状图");
    choose(*w, "总部"); // a page change refreshes for the chosen department
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        w->PC_Main->setCurrentIndex(index);
        // The department is chosen again after each page change, so the chart is read for it on
        // that page.
        choose(*w, "总部");
        const QList<DrawnSeries> drawn = seriesOf(page(*w, index));
        ASSERT_EQ(drawn.size(), 3);
        // 本部直属 is the department's own staff, followed by one series per child. Each child sums
        // its whole subtree.
        EXPECT_EQ(titlesOf(page(*w, index)), QStringList({"本部直属", "财务部", "销售部"}));
        EXPECT_EQ(drawn[0].values, months({{1, 100}}));
        EXPECT_EQ(drawn[1].values, months({{1, 200}, {3, 50.5}})); // with the 出纳组 below it
        EXPECT_EQ(drawn[2].values, months({{3, 320}}));            // two sets and batches of March
        for (const DrawnSeries &s : drawn)
            EXPECT_EQ(s.labels, MonthLabels);
        EXPECT_EQ(chartOf(page(*w, index))->title(), "总部2026年工资统计图表");
        EXPECT_EQ(w->windowTitle(), "总部2026年工资统计图表");

        // A department without children gives a single series, its own staff.
        choose(*w, "分厂");
        ASSERT_EQ(titlesOf(page(*w, index)), QStringList({"本部直属"}));
        EXPECT_EQ(seriesOf(page(*w, index))[0].values, months({{12, 1234567.89}}));

        w->SpinEditYear->setValue(2024);
        // The refresh handler rereads for the new year. 2024 has no pay, so there are twelve
        // zeros, and the caption follows the year.
        w->TBtn_RushClick();
        EXPECT_EQ(seriesOf(page(*w, index))[0].values, months({}));
        EXPECT_EQ(w->windowTitle(), "分厂2024年工资统计图表");
        // The year is restored so the next page starts from 2026.
        w->SpinEditYear->setValue(2026);
    }
}

TEST_F(SalaryChartTest, ARefreshRedrawsOnlyTheActivePage)
{
    auto w = open();
    // The first showing draws the remembered (empty) chart: no amounts, and
    // the window keeps its own caption rather than none (the program's name).
    EXPECT_EQ(w->windowTitle(), "工资统计");
    // Before any department is chosen, page 1 holds only zero months.
    for (const DrawnSeries &s : seriesOf(page(*w, 1)))
        EXPECT_EQ(s.values, months({}));
    EXPECT_TRUE(chartOf(page(*w, 0))->series().isEmpty());
    EXPECT_EQ(chartOf(page(*w, 0))->title(), "饼状图");

    // Ok is queued before the click, so the reminder shown for a refresh without a department is
    // answered.
    dialogs.answer(platform::Ok);
    w->TBtn_RushClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text, "请选择要统计的部门和年份！");

    choose(*w, "总部");
    // Choosing a department draws only the current page. The other pages keep no series, and their
    // tab text serves as their title.
    for (int other : {0, 2, 3}) {
        EXPECT_TRUE(chartOf(page(*w, other))->series().isEmpty()) << other;
        EXPECT_EQ(chartOf(page(*w, other))->title(), w->PC_Main->tabText(other));
    }
    // Switching to page 3 draws it for the chosen department without another choose.
    w->PC_Main->setCurrentIndex(3);
    EXPECT_EQ(titlesOf(page(*w, 3)), QStringList({"本部直属", "财务部", "销售部"}));
    EXPECT_EQ(seriesOf(page(*w, 1)).size(), 3); // the bars stay as they were
    EXPECT_TRUE(chartOf(page(*w, 2))->series().isEmpty());
}

TEST_F(SalaryChartTest, TheValueMarksFollowTheBoxOnTheActivePage)
{
    auto w = open();
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_EQ(w->CheckBox1->text(), "显示工资值");
    choose(*w, "总部");
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        w->CheckBox1->setChecked(false);
        w->PC_Main->setCurrentIndex(index);
        choose(*w, "总部");
        MonthSeriesChart *chart = page(*w, index);
        // The box is unticked, so a page drawn now shows no marks.
        EXPECT_TRUE(chart->visibleMarkTexts().isEmpty());
        w->CheckBox1->setChecked(true);
        w->CheckBox1Click();
        const QStringList marks = chart->visibleMarkTexts();
        ASSERT_EQ(marks.size(), 36); // twelve on each of the three series
        // Index 12 + 2 is the third month of the second series: 财务部's March, which is the 50.5 of
        // its 出纳组.
        EXPECT_EQ(marks[12 + 2], "50.5");
        w->CheckBox1->setChecked(false);
        w->CheckBox1Click();
        EXPECT_TRUE(chart->visibleMarkTexts().isEmpty());
    }
    // Another page draws its series with the marks as the box says.
    w->CheckBox1->setChecked(true);
    // With the box ticked before the page changes, the page drawn next shows marks without another
    // click. The last mark is 分厂's December.
    w->CheckBox1Click();
    w->PC_Main->setCurrentIndex(1);
    choose(*w, "分厂");
    EXPECT_EQ(page(*w, 1)->visibleMarkTexts().last(), "1234567.89");
}

TEST_F(SalaryChartTest, SavingWritesBitmapsAndPngsOnly)
{
    auto w = open();
    choose(*w, "总部");
    for (const char *name : {"chart.bmp", "chart.PNG"}) {
        const QString path = env.filePath(QString::fromLatin1(name));
        // The file dialog's answer is queued first. The format is taken from the extension in any
        // case, so chart.PNG gives png.
        dialogs.answerFile(path);
        w->ToolButton5Click();
        EXPECT_EQ(dialogs.last().text, ""); // the dialog starts without a name
        EXPECT_EQ(dialogs.last().filter, "BMP 位图文件 (*.bmp)|*.bmp|PNG 图片文件 (*.png)|*.png");
        QImageReader reader(path);
        // The saved picture has the size of page 1, the page shown.
        EXPECT_EQ(reader.size(), page(*w, 1)->size()) << name;
        EXPECT_EQ(QString::fromLatin1(reader.format()), QString::fromLatin1(name).right(3).toLower()) << name;
    }

    // A metafile is refused and the dialog asked again; cancelling writes nothing.
    const QString emf = env.filePath("chart.emf");
    // Three answers are queued in order: the emf path, Ok for the refusal, then an empty path that
    // cancels.
    dialogs.answerFile(emf).answer(platform::Ok).answerFile(QString());
    w->ToolButton5Click();
    EXPECT_TRUE(dialogs.texts().contains("本系统不能保存EMF图元文件，请保存为.bmp或.png图片文件"));
    EXPECT_FALSE(QFileInfo::exists(emf));
    // Only the bmp and the png written above are present.
    EXPECT_EQ(QDir(env.filePath(".")).entryList({"chart.*"}, QDir::Files).size(), 2);
}

// A department whose December is deeply negative beside ten-digit months:
// every month is drawn on an axis that takes the negative one in, and with
// the amounts shown each has its mark apart from the others, on screen and
// in the saved picture, on the bars, the lying bars and the line.
TEST_F(SalaryChartTest, ANegativeMonthIsDrawnAndEveryAmountIsReadable)
{
    // Employee 5's December row is replaced by twelve months. Eleven are 1234567890.12 + month ×
    // 1000 (January 1234568890.12), and December is negative.
    db().execute("DELETE FROM stsySalaryDetail WHERE iEmplyID = 5");
    QList<double> amounts;
    for (int month = 1; month <= 11; ++month) {
        amounts << 1234567890.12 + month * 1000;
        pay(5, QString("2026-%1").arg(month, 2, 10, QChar('0')), amounts.last());
    }
    amounts << -999893042.55;
    pay(5, "2026-12", amounts.last());
    QStringList texts;
    for (const double amount : amounts)
        texts << QString::number(amount, 'f', 2);

    auto w = open();
    // Only pages 1 to 3 are taken; the pie page is not.
    for (const int index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        w->CheckBox1->setChecked(true);
        w->PC_Main->setCurrentIndex(index);
        choose(*w, "分厂");
        // Pending events run so the chart has laid out before its drawing is read.
        QApplication::processEvents();
        MonthSeriesChart *chart = page(*w, index);
        ASSERT_EQ(seriesOf(chart).size(), 1);
        EXPECT_EQ(seriesOf(chart)[0].values, amounts);
        // The drawing is recorded while the marks are on, then used both for the on-screen checks
        // and for comparing the saved picture.
        const platform::ChartDrawing drawing = chart->drawing();
        expectEveryValueDrawn(drawing, amounts, chart->kind());
        expectMarksApart(drawing, texts, chart->kind());

        const QString path = env.filePath(QString("chart%1.png").arg(index));
        dialogs.answerFile(path);
        w->ToolButton5Click();
        const QImage saved(path);
        ASSERT_FALSE(saved.isNull());
        w->CheckBox1->setChecked(false);
        // The marks are turned off before the grab, so expectMarksInPicture compares the saved
        // picture, made with marks, against the chart drawn without them.
        w->CheckBox1Click();
        expectMarksInPicture(saved, chart->grab().toImage(), drawing);

        // Without the amounts the months are drawn all the same.
        expectEveryValueDrawn(chart->drawing(), amounts, chart->kind());
        EXPECT_TRUE(chart->drawing().marks.isEmpty());
    }
}

TEST_F(SalaryChartTest, PrintingAsksFirstAndPrintsTheActiveChart)
{
    auto w = open();
    choose(*w, "总部");
    platform::RecordingChartPrinter printer;
    // No is queued, so the confirmation declines and nothing reaches the recording printer.
    dialogs.answer(platform::No);
    w->ToolButton4Click();
    EXPECT_EQ(dialogs.last().caption, "请您确认！");
    EXPECT_EQ(dialogs.last().text, "您确认要打印图表吗？");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Question);
    EXPECT_EQ(dialogs.last().defaultButton, platform::No);
    EXPECT_TRUE(printer.printed().isEmpty());

    w->PC_Main->setCurrentIndex(3);
    dialogs.answer(platform::Yes);
    w->ToolButton4Click();
    ASSERT_EQ(printer.printed().size(), 1);
    // The print is of page 3, the page shown when printing.
    EXPECT_EQ(printer.printed().first().size(), page(*w, 3)->size());
}

TEST_F(SalaryChartTest, WithoutAPrinterTheChartIsNotPrintedAndTheUserIsTold)
{
    auto w = open();
    // A printer that always fails is installed. The previous one is returned and put back right
    // after the click.
    const platform::ChartPrinter previous = platform::installChartPrinter([](const QImage &) { return false; });
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->ToolButton4Click();
    platform::installChartPrinter(previous);
    EXPECT_EQ(dialogs.last().text, "没有可用的打印机，图片没有打印");
}

TEST_F(SalaryChartTest, AFailingStatementReachesTheCaller)
{
    auto w = open();
    // Renaming the table makes the pay read fail.
    runOn(env.location(), "ALTER TABLE stsySalaryDetail RENAME TO stsySalaryDetailGone");
    const QList<QTreeWidgetItem *> found = w->TV_left->findItems("总部", Qt::MatchExactly | Qt::MatchRecursive);
    // The item is set without the click handler, so the read runs only inside TBtn_RushClick,
    // where EXPECT_THROW catches the DbError.
    w->TV_left->setCurrentItem(found.front());
    EXPECT_THROW(w->TBtn_RushClick(), platform::DbError);
    // The failed read leaves AQMaster closed.
    EXPECT_FALSE(dm().AQMaster.isActive());
    runOn(env.location(), "ALTER TABLE stsySalaryDetailGone RENAME TO stsySalaryDetail");
}

TEST_F(SalaryChartTest, WithoutDepartmentsTheUserIsTold)
{
    db().execute("DELETE FROM sthrDept");
    // The answer is queued before open(), because the message comes while the window is being
    // opened.
    dialogs.answer(platform::Ok);
    auto w = open();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\n请现设置部门信息");
    EXPECT_TRUE(chartOf(page(*w, 1))->series().isEmpty());
}

TEST_F(SalaryChartTest, PayrollOpensOneMaximisedWindowUntilItIsClosed)
{
    RegisterWagesReportsWindows();
    ShowModuleWindow("TFmSalaryChart", "工资统计", ShowMode::SingleMaximised);
    ASSERT_TRUE(FmSalaryChart);
    QWidget *first = FmSalaryChart;
    ShowModuleWindow("TFmSalaryChart", "工资统计", ShowMode::SingleMaximised);
    EXPECT_EQ(FmSalaryChart.data(), first);
    EXPECT_TRUE(FmSalaryChart->isMaximized());
    FmSalaryChart->ToolButton1->click();
    // Closing deletes the window later. Running deferred deletes empties the QPointer
    // FmSalaryChart.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmSalaryChart.isNull());
}

TEST_F(SalaryChartTest, WithoutTheChartModuleTheWindowDoesNotOpenAndTheUserIsTold)
{
    RegisterWagesReportsWindows();
    const QString missing = QCoreApplication::applicationDirPath() + "/no_such_charts.so";
    {
        // While this object lives, the chart module is looked for at a path that does not exist.
        // It is destroyed at the end of the block, and then the window opens.
        const platform::ChartModuleFileForTests elsewhere(missing);
        dialogs.answer(platform::Ok);
        // RunGuarded wraps the call while the failed module load is reported to the user, who has
        // Ok queued.
        RunGuarded([] { ShowModuleWindow("TFmSalaryChart", "工资统计", ShowMode::SingleMaximised); });
        EXPECT_TRUE(FmSalaryChart.isNull());
        EXPECT_TRUE(dialogs.last().text.startsWith("无法加载图表组件（" + missing + "），请重新安装程序。"))
            << dialogs.last().text.toStdString();
    }
    ShowModuleWindow("TFmSalaryChart", "工资统计", ShowMode::SingleMaximised);
    EXPECT_FALSE(FmSalaryChart.isNull());
}

} // namespace
