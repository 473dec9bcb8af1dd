/*
 * Wraps a series view from the chart module in a widget without margins. draw keeps the given
 * series, converts each into a ChartSeries with one mark text per month, and hands them to the
 * view along with the twelve month labels; marks, visible mark texts and the drawing are passed on
 * to the view.
 */
#include "wages_reports/chart/widgets/month_series_chart.h"

#include "platform/chart/chart_module.h"

#include <QVBoxLayout>

using salary_chart::MonthSeries;

namespace {

// A department's months as the chart draws them, with the amounts' marks.
platform::ChartSeries chartSeries(const MonthSeries &one)
{
    platform::ChartSeries series{one.title, one.months, {}};
    for (const double value : one.months)
        series.markTexts << salary_chart::markText(value);
    return series;
}

} // namespace

MonthSeriesChart::MonthSeriesChart(platform::ChartKind kind, const QString &designTitle, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    // The chart takes no keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    m_view = platform::chartViews().makeSeriesChart(kind, designTitle, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view->widget());
}

void MonthSeriesChart::draw(const QString &title, const QList<MonthSeries> &series, bool marksShown)
{
    // Kept so that drawn() returns what was last drawn, since the view holds only the converted
    // series.
    m_series = series;
    QList<platform::ChartSeries> drawn;
    for (const MonthSeries &one : series)
        drawn << chartSeries(one);
    m_view->draw(title, salary_chart::monthLabels(), drawn, marksShown);
}

void MonthSeriesChart::setMarksShown(bool shown) { m_view->setMarksShown(shown); }

QStringList MonthSeriesChart::visibleMarkTexts() const { return m_view->visibleMarkTexts(); }

platform::ChartDrawing MonthSeriesChart::drawing() const { return m_view->drawing(); }
