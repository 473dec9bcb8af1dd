#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>

class QAbstractBarSeries;
class QAbstractSeries;
class QChart;
class QGraphicsSimpleTextItem;

namespace chart_module {

// Where one value is drawn, for its mark to go beside it.
struct MarkSite {
    enum Shape { Point, UpwardBar, DownwardBar, RightwardBar, LeftwardBar };
    Shape shape = Point;
    QRectF rect;  // the bar, or the point as an empty rectangle (chart coordinates)
    QColor fill;  // the bar's colour, for a mark written inside it
};

// Where the item's text puts ink, in the item's coordinates: its glyphs'
// tight bounds and a pixel round them, for the smoothing of their edges.
QRectF inkRect(const QGraphicsSimpleTextItem *item);

// The site of the bar that Qt Charts draws for `value` at `category`, the
// set `set` of `sets` standing side by side there (a stacked series: one set
// of one), along the series' vertical or horizontal value axis.
MarkSite barSite(QChart *chart, QAbstractBarSeries *series, int category, int set, int sets, double value,
                 const QColor &fill);
// The site of the series' point drawn for `value` (x: the category's index).
MarkSite pointSite(QChart *chart, QAbstractSeries *series, const QPointF &value);

// The value marks of bars and points, drawn by us in place of Qt's own (which
// hide the marks of short bars, write large amounts with an exponent and
// cover each other where points lie close): a bar's mark at its end, inside
// where it fits and beyond it where not; a point's mark above or below it.
// Where a mark would cover one placed before, it goes to the other side or
// farther out, as far as needed; every mark stays inside the plot area.
// Marks keep apart by their ink (inkRect), not by their lines' full height.
// The texts are the caller's; the items belong to the chart.
class ValueMarks {
public:
    ValueMarks(QChart *chart, const QStringList &texts, const QFont &font);
    ~ValueMarks();
    ValueMarks(const ValueMarks &) = delete;
    ValueMarks &operator=(const ValueMarks &) = delete;

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    const QList<QGraphicsSimpleTextItem *> &items() const { return m_texts; }

    // Lays the marks out at their sites (one per text, in the same order),
    // inside `bounds`. A bar's mark goes inside its end first when
    // `insideFirst`, else beyond it first. Marks of upright bars narrower than
    // the widest mark are written upright.
    void place(const QList<MarkSite> &sites, const QRectF &bounds, bool insideFirst);

private:
    QList<QGraphicsSimpleTextItem *> m_texts; // one per value
    bool m_visible = false;
};

} // namespace chart_module
