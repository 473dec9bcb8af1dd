/*
 * Checks that pie charts place their value labels so that no label overlaps another, and that a
 * series chart keeps every label inside its view. Each test draws a chart, shows it and runs
 * pending events so layout takes place. It then collects the visible simple text items of the
 * scene whose text is one of the expected labels and compares their scene rectangles pair by pair.
 * Last, it hides the marks and expects no matching text to stay visible. One test uses the series
 * chart from chartViews() with three pies at three sizes; the other uses one StatChart pie.
 */
#include "platform/chart/chart_module.h"
#include "platform/chart/stat_chart.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The visible texts of the view's scene that are among the labels, with
// where they are drawn.
QList<QRectF> labelRectangles(QWidget *view, const QStringList &labels, QStringList *found)
{
    // qobject_cast gives null when the widget is not a QGraphicsView. The EXPECT records the
    // failure, and the early return gives an empty list, so the caller's count check fails instead
    // of crashing.
    auto *graphics = qobject_cast<QGraphicsView *>(view);
    EXPECT_NE(graphics, nullptr);
    QList<QRectF> out;
    if (!graphics)
        return out;
    // Duplicate labels collapse into one set entry, but every matching item is still reported,
    // because the test is on each item's text.
    const QSet<QString> wanted(labels.cbegin(), labels.cend());
    const QList<QGraphicsItem *> items = graphics->scene()->items();
    for (const QGraphicsItem *item : items) {
        // dynamic_cast is needed because QGraphicsItem is no QObject. Items that are not simple
        // texts give null and are skipped.
        const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item);
        if (text && text->isVisible() && wanted.contains(text->text())) {
            // sceneBoundingRect takes the item's transforms into account, so rectangles from
            // different pies are compared in one coordinate system. found grows in step with out,
            // so the same index names the same item in both.
            out << text->sceneBoundingRect();
            *found << text->text();
        }
    }
    return out;
}

void expectNoneOverlaps(const QList<QRectF> &rectangles, const QStringList &texts)
{
    // Each unordered pair is compared once, because k starts after i: 36 labels give 630 checks.
    // texts must follow the order of rectangles.
    for (int i = 0; i < rectangles.size(); ++i)
        for (int k = i + 1; k < rectangles.size(); ++k)
            EXPECT_FALSE(rectangles[i].intersects(rectangles[k]))
                << qPrintable(texts[i]) << " covers " << qPrintable(texts[k]);
}

// A year of pay with small months next to each other and months without pay:
// labels that would sit on top of each other round the small slices.
const QList<double> Months = {7630.5, 12.5, 8.25, 15, 0, 0, 3000, 21, 22, 23.5, 0, 5200};

// Every value gets two decimals, so 12.5 becomes "12.50" and 0 becomes "0.00"; prefix goes in
// front of each.
QStringList textsOf(const QList<double> &values, const QString &prefix = {})
{
    QStringList texts;
    for (const double v : values)
        texts << prefix + QString::number(v, 'f', 2);
    return texts;
}

struct Size {
    int width;
    int height;
};

TEST(PieLabels, NoLabelOfThePiesSideBySideCoversAnother)
{
    const QStringList categories = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"};
    // The 1400x500 size is wide and short, so the three pies are squeezed by height.
    for (const Size size : {Size{1000, 700}, Size{700, 420}, Size{1400, 500}}) {
        SCOPED_TRACE(size.width);
        QWidget parent;
        platform::SeriesChartView *chart =
            platform::chartViews().makeSeriesChart(platform::ChartKind::Pie, QStringLiteral("饼状图"), &parent);
        chart->widget()->resize(size.width, size.height);
        QList<platform::ChartSeries> series;
        QStringList all;
        for (const QString &name : {QStringLiteral("本部直属"), QStringLiteral("财务部"), QStringLiteral("销售部")}) {
            QList<double> values = Months;
            // Adding the series index makes only January differ (7630.50, 7631.50, 7632.50); the
            // other eleven texts repeat in each pie.
            values[0] += series.size(); // every pie's texts its own
            const QStringList texts = textsOf(values, QString());
            series << platform::ChartSeries{name, values, texts};
            all << texts;
        }
        chart->draw(QStringLiteral("总公司2026年工资统计图表"), categories, series, true);
        parent.show();
        QApplication::processEvents();
        // Marks are expected in series order, including "0.00" for the months without pay.
        EXPECT_EQ(chart->visibleMarkTexts(), all);

        QStringList found;
        const QList<QRectF> rectangles = labelRectangles(chart->widget(), all, &found);
        // All 36 labels (12 months × 3 pies) must be found as separate visible items; a text
        // repeated across pies is counted once per item.
        EXPECT_EQ(found.size(), all.size());
        expectNoneOverlaps(rectangles, found);
        // The widget's own area, from (0,0) to its size, against which each label's rectangle is
        // checked.
        const QRectF shown(QPointF(0, 0), QSizeF(chart->widget()->size()));
        for (int i = 0; i < rectangles.size(); ++i)
            EXPECT_TRUE(shown.contains(rectangles[i])) << qPrintable(found[i]);

        chart->setMarksShown(false);
        found.clear();
        EXPECT_TRUE(labelRectangles(chart->widget(), all, &found).isEmpty());
        EXPECT_TRUE(chart->visibleMarkTexts().isEmpty());
    }
}

TEST(PieLabels, NoLabelOfAStatisticsPieCoversAnother)
{
    QList<platform::ChartPoint> points;
    // Twelve points numbered from 1, three of them zero.
    for (int i = 0; i < Months.size(); ++i)
        points << platform::ChartPoint{QStringLiteral("部门%1").arg(i + 1), Months[i]};
    platform::StatChart chart(platform::ChartKind::Pie, QStringLiteral("饼状图"), platform::ChartLook{});
    chart.resize(640, 420);
    chart.fill(points, QStringLiteral("部门人数"));
    chart.show();
    QApplication::processEvents();
    // The chart's own mark strings are what the scene is searched for, so the test does not depend
    // on how they are formatted.
    const QStringList marks = chart.markTexts();
    ASSERT_EQ(marks.size(), points.size());
    QStringList found;
    const QList<QRectF> rectangles = labelRectangles(chart.view(), marks, &found);
    EXPECT_EQ(found.size(), marks.size());
    expectNoneOverlaps(rectangles, found);

    // After the values are hidden, none of the earlier mark texts may be visible in the scene.
    chart.setValuesShown(false);
    found.clear();
    EXPECT_TRUE(labelRectangles(chart.view(), marks, &found).isEmpty());
}

} // namespace
