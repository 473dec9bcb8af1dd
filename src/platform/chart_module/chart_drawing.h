#pragma once

#include "platform/chart/chart_views.h"

#include <QList>
#include <QRectF>

class QChartView;
class QGraphicsSimpleTextItem;

namespace chart_module {

// What the view shows now, in its widget's coordinates: its plot area, its
// value axis (when it has one), the values where they are drawn (given in
// the chart's coordinates) and those of the marks that are visible.
platform::ChartDrawing drawingOf(const QChartView &view, const QList<QRectF> &values,
                                 const QList<QGraphicsSimpleTextItem *> &marks);

} // namespace chart_module
