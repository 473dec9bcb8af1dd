#pragma once

#include "platform/chart/chart_views.h"
#include "platform/chart_module/value_marks.h"

#include <QList>
#include <QRectF>

class QChartView;
class QGraphicsSimpleTextItem;

namespace chart_module {

// What the view shows now, in its widget's coordinates: its plot area, its
// value axis (when it has one), the values where they are drawn (their
// sites) and those of the marks that are visible.
platform::ChartDrawing drawingOf(const QChartView &view, const QList<MarkSite> &values,
                                 const QList<QGraphicsSimpleTextItem *> &marks);

} // namespace chart_module
