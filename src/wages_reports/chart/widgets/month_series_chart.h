#pragma once

#include "platform/chart/chart_views.h"
#include "wages_reports/chart/month_salary_series.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// A chart of several departments' twelve months: a pie per department side
// by side, grouped vertical or horizontal bars, or a line per department.
// The legend names the departments (the months for pies, whose captions name
// them); the value marks show the amounts. The picture is drawn by a view
// from the chart module; making the first chart loads it (and throws
// platform::ChartModuleError when it cannot).
class MonthSeriesChart : public QWidget {
    Q_OBJECT
public:
    MonthSeriesChart(platform::ChartKind kind, const QString &designTitle, QWidget *parent = nullptr);

    platform::ChartKind kind() const { return m_kind; }

    // Removes every series and draws these under the title.
    void draw(const QString &title, const QList<salary_chart::MonthSeries> &series, bool marksShown);
    const QList<salary_chart::MonthSeries> &drawn() const { return m_series; }

    void setMarksShown(bool shown);
    // The texts of the marks that are visible now, series after series.
    QStringList visibleMarkTexts() const;
    // What the chart shows now, in this widget's coordinates.
    platform::ChartDrawing drawing() const;

    // The module's view inside (a QChartView).
    QWidget *view() const { return m_view->widget(); }

private:
    platform::ChartKind m_kind;
    QList<salary_chart::MonthSeries> m_series;
    platform::SeriesChartView *m_view = nullptr;
};
