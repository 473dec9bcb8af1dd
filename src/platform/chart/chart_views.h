#pragma once

#include "platform/chart/chart_data.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

// What the chart module (loaded on first use, see chart_module.h) and the
// program share: plain data and interfaces of pure virtual functions. Nothing
// here may need Qt Charts or a library of our own, so both sides can include it.

namespace platform {

// The four pictures the charts draw.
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

// One series of a chart over shared categories: its title, one value per
// category and the text of each value's mark.
struct ChartSeries {
    QString title;
    QList<double> values;
    QStringList markTexts;
    bool operator==(const ChartSeries &) const = default;
};

// What a chart shows now, in its widget's coordinates: read back by the
// program's tests to see that every value is drawn and marked.
struct ChartDrawing {
    QRectF plotArea;
    double axisLow = 0; // the value axis (both 0 where there is none: pies)
    double axisHigh = 0;
    // Where each value is drawn: its bar, or its point as an empty rectangle;
    // series after series (none for pies).
    QList<QRectF> values;
    // The visible marks (value marks, pie labels): their texts and the boxes
    // their ink takes.
    QStringList marks;
    QList<QRectF> markBoxes;
};

// A chart of one list of counts. The view is a widget owned by its parent.
class StatChartView {
public:
    virtual QWidget *widget() = 0;
    // Replaces the points and the title; each point is marked with its text
    // of `markTexts` (a pie's slice labels, the other charts' values).
    virtual void draw(const QList<ChartPoint> &points, const QStringList &markTexts, const QString &title) = 0;
    virtual QString title() const = 0;
    virtual void setValuesShown(bool shown) = 0;
    virtual ChartDrawing drawing() const = 0;

protected:
    ~StatChartView() = default;
};

// A chart of several series over the same categories: a pie per series side
// by side, grouped bars, or a line per series. The view is a widget owned by
// its parent.
class SeriesChartView {
public:
    virtual QWidget *widget() = 0;
    virtual void draw(const QString &title, const QStringList &categories, const QList<ChartSeries> &series,
                      bool marksShown) = 0;
    virtual void setMarksShown(bool shown) = 0;
    // The texts of the marks that are visible now, series after series.
    virtual QStringList visibleMarkTexts() const = 0;
    virtual ChartDrawing drawing() const = 0;

protected:
    ~SeriesChartView() = default;
};

// What the module makes. It lives as long as the program.
class ChartViews {
public:
    virtual StatChartView *makeStatChart(ChartKind kind, const QString &designTitle, const ChartLook &look,
                                         QWidget *parent) = 0;
    virtual SeriesChartView *makeSeriesChart(ChartKind kind, const QString &designTitle, QWidget *parent) = 0;

protected:
    ~ChartViews() = default;
};

// The module's one exported function.
using ChartViewsFactory = ChartViews *(*)();
inline constexpr char ChartViewsFactoryName[] = "calventoChartViews";

} // namespace platform
