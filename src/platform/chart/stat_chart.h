#pragma once

#include "platform/chart/chart_data.h"
#include "platform/chart/chart_views.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

namespace platform {

// A chart of one series that a statistic clears and fills again. Until the
// first fill it shows its design title. The picture itself is drawn by a view
// from the chart module; making the first chart loads it (and throws
// ChartModuleError when it cannot).
class StatChart : public QWidget {
    Q_OBJECT
public:
    StatChart(ChartKind kind, const QString &designTitle, const ChartLook &look, QWidget *parent = nullptr);

    ChartKind kind() const { return m_kind; }
    // Replaces the points (in the order given) and the title.
    void fill(const QList<ChartPoint> &points, const QString &title);
    const QList<ChartPoint> &points() const { return m_points; }
    QString title() const;

    // The value marks (pie and bar labels, the line's point labels).
    void setValuesShown(bool shown);
    bool valuesShown() const { return m_valuesShown; }
    // The texts of the marks as they are drawn, in point order (empty while hidden).
    QStringList markTexts() const;
    // What the chart shows now, in this widget's coordinates.
    ChartDrawing drawing() const;

    // The chart as it looks now, at its widget's size.
    QImage picture();

    // The module's view inside (a QChartView).
    QWidget *view() const { return m_view->widget(); }

private:
    QStringList pieLabels() const;
    QStringList allMarkTexts() const;

    ChartKind m_kind;
    QList<ChartPoint> m_points;
    bool m_valuesShown = true;
    StatChartView *m_view = nullptr;
};

// The mark of a pie slice: "label 12.5%".
QString pieMarkText(const QString &label, double value, double total);

} // namespace platform
