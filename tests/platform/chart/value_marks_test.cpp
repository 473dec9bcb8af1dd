/*
 * Checks bar, lying-bar and line charts at two sizes: every value is drawn, and while the values
 * are shown each value's mark can be read apart from the others. StatChart takes one list of
 * points; the series charts from chartViews() take several series over twelve months. Each case
 * draws, shows and processes events, then passes the chart's drawing to expectEveryValueDrawn and
 * expectMarksApart. It then hides the marks and checks that the values are still drawn while the
 * list of marks is empty. The value sets are test parameters named by their what field.
 */
#include "platform/chart/chart_module.h"
#include "platform/chart/stat_chart.h"
#include "platform/text/number_format.h"

#include "support/chart_drawing_checks.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <ostream>

using platform::ChartKind;
using namespace testing_support;

namespace {

struct MarkSize {
    int width;
    int height;
};

// The second size is smaller in both directions, which leaves the marks less room.
const MarkSize Sizes[] = {{1000, 700}, {700, 420}};
// Pie is not among the kinds tested here.
const ChartKind Kinds[] = {ChartKind::Bars, ChartKind::HorizontalBars, ChartKind::Line};

const char *nameOf(ChartKind kind)
{
    // Pie breaks out to the final return, so the function returns a name for any kind, even one
    // without a case.
    switch (kind) {
    case ChartKind::Bars:
        return "bars";
    case ChartKind::HorizontalBars:
        return "lying bars";
    case ChartKind::Line:
        return "line";
    case ChartKind::Pie:
        break;
    }
    return "pie";
}

// Ten-digit amounts, eleven months close together and a December that is
// deeply negative.
QList<double> negativeDecember(double first)
{
    // Eleven rising months: with first 1234567890.12 they run 1234567890.12, 1234568890.62 …
    // 1234577895.12 (m=10 adds 10005). December then drops far below zero.
    QList<double> months;
    for (int m = 0; m < 11; ++m)
        months << first + m * 1000.5;
    months << -999893042.55;
    return months;
}

// what becomes the suffix of the test name, through the name generator of the instantiation.
struct Values {
    const char *what;
    QList<double> values;
};

// Lets gtest print a parameter by its name instead of by its bytes.
void PrintTo(const Values &v, std::ostream *out) { *out << v.what; }

class StatChartValues : public ::testing::TestWithParam<Values> {};

// Every value of a statistics chart is drawn, and with the values shown each
// has its mark, readable apart from the others, at whatever size.
TEST_P(StatChartValues, EveryValueIsDrawnAndMarkedApart)
{
    const QList<double> &values = GetParam().values;
    QList<platform::ChartPoint> points;
    QStringList texts;
    for (int i = 0; i < values.size(); ++i) {
        points << platform::ChartPoint{QStringLiteral("部门%1").arg(i + 1), values[i]};
        // floatToStr gives each value the text its mark is expected to show.
        texts << platform::floatToStr(values[i]);
    }
    // Each kind at each size gets a new chart, so no case carries state into the next.
    // SCOPED_TRACE names the combination in any failure.
    for (const ChartKind kind : Kinds) {
        for (const MarkSize size : Sizes) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << " " << size.width << "x" << size.height);
            platform::StatChart chart(kind, QStringLiteral("柱状图"), platform::ChartLook{});
            chart.resize(size.width, size.height);
            chart.fill(points, QStringLiteral("部门结构图"));
            chart.show();
            // Lets the shown widget lay out before its drawing is read.
            QApplication::processEvents();
            expectEveryValueDrawn(chart.drawing(), values, kind);
            expectMarksApart(chart.drawing(), texts, kind);

            // Hiding the values must remove only the marks, not the bars or the points.
            chart.setValuesShown(false);
            expectEveryValueDrawn(chart.drawing(), values, kind);
            EXPECT_TRUE(chart.drawing().marks.isEmpty());
        }
    }
}

// A tall bar beside two short ones, sixteen groups of mostly small values, ten-digit amounts with
// a negative December, and only negative values.
INSTANTIATE_TEST_SUITE_P(
    Charts, StatChartValues,
    ::testing::Values(Values{"ShortBarsBesideATallOne", {82, 2, 2}},
                      Values{"ManyGroups", {82, 2, 2, 1, 17, 40, 3, 1, 1, 9, 25, 2, 2, 60, 1, 1}},
                      Values{"NegativeDecember", negativeDecember(1234567890.12)},
                      Values{"OnlyNegative", {-3, -120.5, -7}}),
    [](const ::testing::TestParamInfo<Values> &info) { return std::string(info.param.what); });

struct SeriesValues {
    const char *what;
    QList<QList<double>> series;
};

void PrintTo(const SeriesValues &v, std::ostream *out) { *out << v.what; }

class SeriesChartValues : public ::testing::TestWithParam<SeriesValues> {};

// The same for the charts of several series over twelve months.
TEST_P(SeriesChartValues, EveryValueIsDrawnAndMarkedApart)
{
    const QStringList months = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"};
    QList<platform::ChartSeries> series;
    QList<double> all;
    QStringList texts;
    for (const QList<double> &values : GetParam().series) {
        // Each series gets a name numbered by its position, and its mark texts start empty. They
        // are then filled with formatFloat in the pattern "0.##".
        platform::ChartSeries one{QStringLiteral("部门%1").arg(series.size() + 1), values, {}};
        for (const double v : values)
            one.markTexts << platform::formatFloat(QStringLiteral("0.##"), v);
        series << one;
        // all and texts are flat lists, series after series, which is the order expected of the
        // drawing and of visibleMarkTexts.
        all << values;
        texts << one.markTexts;
    }
    for (const ChartKind kind : Kinds) {
        for (const MarkSize size : Sizes) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << " " << size.width << "x" << size.height);
            QWidget parent;
            platform::SeriesChartView *chart =
                platform::chartViews().makeSeriesChart(kind, QStringLiteral("柱状图"), &parent);
            chart->widget()->resize(size.width, size.height);
            chart->draw(QStringLiteral("总部2026年工资统计图表"), months, series, true);
            parent.show();
            QApplication::processEvents();
            expectEveryValueDrawn(chart->drawing(), all, kind);
            expectMarksApart(chart->drawing(), texts, kind);
            // Every mark text must be visible, in series order, so no mark is dropped to make room
            // for another.
            EXPECT_EQ(chart->visibleMarkTexts(), texts);

            chart->setMarksShown(false);
            expectEveryValueDrawn(chart->drawing(), all, kind);
            EXPECT_TRUE(chart->drawing().marks.isEmpty());
        }
    }
}

// One series; a negative December beside a constant 4890 series and an all-zero series; three
// series whose values differ only in their lower digits.
INSTANTIATE_TEST_SUITE_P(
    Charts, SeriesChartValues,
    ::testing::Values(SeriesValues{"NegativeDecember", {negativeDecember(1234567890.12)}},
                      SeriesValues{"NegativeDecemberBesideSmallPay",
                                   {negativeDecember(5230.5), QList<double>(12, 4890), QList<double>(12, 0)}},
                      SeriesValues{"ThreeDepartmentsClose",
                                   {negativeDecember(1234567890.12), negativeDecember(1234560000),
                                    negativeDecember(1234500000)}}),
    [](const ::testing::TestParamInfo<SeriesValues> &info) { return std::string(info.param.what); });

} // namespace
