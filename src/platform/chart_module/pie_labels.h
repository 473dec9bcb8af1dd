#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class QChart;
class QGraphicsPathItem;
class QGraphicsSimpleTextItem;
class QPieSeries;

namespace chart_module {

// The labels of a pie's slices, drawn by us in place of Qt's own (which
// cover each other on small neighbouring slices): outside the pie in a column
// on each side, each joined to the middle of its slice by a leader line, and
// moved up or down along its column as far as needed so that no two overlap.
// The texts are the slices' labels; the items belong to the chart.
class PieLabels {
public:
    PieLabels(QChart *chart, QPieSeries *pie);
    ~PieLabels();
    PieLabels(const PieLabels &) = delete;
    PieLabels &operator=(const PieLabels &) = delete;

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    QStringList texts() const;
    const QList<QGraphicsSimpleTextItem *> &items() const { return m_texts; }

    // The room a label column takes beside the pie: the widest label, the
    // leader line's arm and the gaps.
    double sideRoom(double radius) const;

    // Lays the labels out around the pie of the centre and radius (in the
    // chart's coordinates), their columns kept between the top and bottom of
    // `bounds` where they fit.
    void place(const QPointF &centre, double radius, const QRectF &bounds);

    // The pie's centre and radius as Qt Charts draws it in the plot area.
    static QPointF centreOf(const QPieSeries *pie, const QRectF &plotArea);
    static double radiusOf(const QPieSeries *pie, const QRectF &plotArea);

private:
    QPieSeries *m_pie;
    QList<QGraphicsSimpleTextItem *> m_texts; // one per slice, in slice order
    QList<QGraphicsPathItem *> m_leaders;
    bool m_visible = false;
};

} // namespace chart_module
