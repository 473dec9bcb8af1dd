/*
 * Builds the tab widget of the statistics charts, with its tabs at the bottom and one StatChart
 * per page in a fixed order: pie, bars, horizontal bars, line. It keeps a pointer to each chart,
 * so chart(page) and setValuesShown still reach them after a window appends pages of its own.
 * makeChartTable makes the single-column table shown under the charts.
 */
#include "statistics_import/statistics/widgets/stat_chart_pages.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace statistics_import {

StatChartPages::StatChartPages(const std::array<QColor, ChartCount> &gradientEnds, const platform::ChartLook &lineLook,
                               QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PC_Main"));
    setTabPosition(QTabWidget::South);
    struct Page {
        platform::ChartKind kind;
        const char *name;
        QString caption;
    };
    const Page pages[ChartCount] = {
        {platform::ChartKind::Pie, "Chart1", QStringLiteral("饼状图")},
        {platform::ChartKind::Bars, "Chart2", QStringLiteral("柱状图")},
        {platform::ChartKind::HorizontalBars, "Chart3", QStringLiteral("条状图")},
        {platform::ChartKind::Line, "Chart4", QStringLiteral("线状图")},
    };
    for (int i = 0; i < ChartCount; ++i) {
        // Only the line chart takes the caller's look; the others start from a default look, and
        // each takes its own page's gradient end.
        platform::ChartLook look = pages[i].kind == platform::ChartKind::Line ? lineLook : platform::ChartLook{};
        look.gradientEnd = gradientEnds[std::size_t(i)];
        auto *chart = new platform::StatChart(pages[i].kind, pages[i].caption, look, this);
        chart->setObjectName(QString::fromLatin1(pages[i].name));
        // The index in m_charts matches the tab index, so activeChart maps currentIndex directly;
        // a page added later has an index of ChartCount or more and gives nullptr.
        m_charts[std::size_t(i)] = chart;
        addTab(chart, pages[i].caption);
    }
}

platform::StatChart *StatChartPages::chart(int page) const
{
    return page >= 0 && page < ChartCount ? m_charts[std::size_t(page)] : nullptr;
}

platform::StatChart *StatChartPages::activeChart() const { return chart(currentIndex()); }

void StatChartPages::setValuesShown(bool shown)
{
    for (platform::StatChart *chart : m_charts)
        chart->setValuesShown(shown);
}

QTreeWidget *makeChartTable(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("LV_Bottom"));
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({QStringLiteral("统计分类")});
    // Column 0 holds the caption; the fixed height keeps the table from growing with the window.
    list->setColumnWidth(0, 68);
    list->setFixedHeight(64);
    return list;
}

} // namespace statistics_import
