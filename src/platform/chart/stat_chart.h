#pragma once

#include "platform/chart/chart_data.h"

#include <QChartView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class QBarCategoryAxis;
class QValueAxis;

namespace platform {

// The four pictures the statistics windows draw of one list of counts.
enum class ChartKind {
    Pie,            // slices with label and percentage, no axes
    Bars,           // vertical bars, one colour per bar
    HorizontalBars, // horizontal bars, one colour per bar, labels on the axis, values as marks
    Line,           // a line through the points
};

// What the caller chooses of a chart's looks.
struct ChartLook {
    QColor gradientEnd = Qt::white; // the background runs from white at the top to this colour
    QColor lineColour;              // the line's colour (invalid: the theme's first colour)
    bool pointMarkers = true;       // small rectangles on the line's points
};

// A chart of one series that a statistic clears and fills again. Until the
// first fill it shows its design title.
class StatChart : public QChartView {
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

    // The chart as it looks now, at its widget's size.
    QImage picture();

private:
    void rebuild();
    void addPie();
    void addBars(bool horizontal);
    void addLine();
    void showMarks();

    ChartKind m_kind;
    ChartLook m_look;
    QList<ChartPoint> m_points;
    bool m_valuesShown = true;
    QBarCategoryAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
};

// The mark of a pie slice: "label 12.5%".
QString pieMarkText(const QString &label, double value, double total);

} // namespace platform
