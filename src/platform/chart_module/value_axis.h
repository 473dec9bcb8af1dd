#pragma once

#include <QList>

class QValueAxis;

namespace chart_module {

// Sets the axis to run over 0 and every value, negative ones too, widened by
// `room` (a share of that span) on each side that has values, and rounded
// out to whole steps. Without any value but 0 it runs from 0 to 1.
void fitValueAxis(QValueAxis *axis, const QList<double> &values, double room);

} // namespace chart_module
