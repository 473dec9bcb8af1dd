/*
 * Reads back what a chart view draws: the plot area, the value sites and the visible marks, each
 * mapped from scene coordinates into the view widget's coordinates.
 */
#include "platform/chart_module/chart_drawing.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>

namespace chart_module {

platform::ChartDrawing drawingOf(const QChartView &view, const QList<MarkSite> &values,
                                 const QList<QGraphicsSimpleTextItem *> &marks)
{
    const QChart *chart = view.chart();
    // Maps the scene into the viewport by the view's transform, then shifts by the viewport's
    // offset inside the view widget.
    const QTransform sceneToWidget =
        view.viewportTransform() * QTransform::fromTranslate(view.viewport()->x(), view.viewport()->y());
    const QTransform toWidget = chart->sceneTransform() * sceneToWidget;

    platform::ChartDrawing drawing;
    drawing.plotArea = toWidget.mapRect(chart->plotArea());
    const QList<QAbstractAxis *> axes = chart->axes();
    for (const QAbstractAxis *axis : axes) {
        // With several value axes the last one listed wins; a chart with none keeps 0 and 0.
        if (const auto *valueAxis = qobject_cast<const QValueAxis *>(axis)) {
            drawing.axisLow = valueAxis->min();
            drawing.axisHigh = valueAxis->max();
        }
    }
    for (const MarkSite &value : values)
        drawing.values << toWidget.mapRect(value.rect);
    for (const QGraphicsSimpleTextItem *mark : marks) {
        if (!mark->isVisible())
            continue;
        drawing.marks << mark->text();
        // Each mark is mapped by its own scene transform, because it is placed independently of
        // the chart item.
        drawing.markBoxes << (mark->sceneTransform() * sceneToWidget).mapRect(inkRect(mark));
    }
    return drawing;
}

} // namespace chart_module
