/*
 * Fits a value axis around 0 and a list of values, widened by a share of the span on each side
 * that has values.
 */
#include "platform/chart_module/value_axis.h"

#include <QValueAxis>
#include <algorithm>

namespace chart_module {

void fitValueAxis(QValueAxis *axis, const QList<double> &values, double room)
{
    double low = 0;
    double high = 0;
    for (const double value : values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    const double span = high - low;
    // When every value is 0, or there are none, the span is 0 and the axis is given 0 to 1.
    if (span == 0) {
        high = 1;
    } else {
        // For values −10 and 30 with room 0.15, the span is 40, so the axis becomes −16 to 36
        // before it is rounded.
        if (high > 0)
            high += span * room;
        if (low < 0)
            low -= span * room;
    }
    axis->setRange(low, high);
    axis->applyNiceNumbers();
}

} // namespace chart_module
