#pragma once

#include "platform/chart/chart_data.h"

#include <QList>
#include <QString>

class QTreeWidget;

namespace platform {

// Rebuilds the list as the table under a chart: the column "统计分类"
// (width 68), one row captioned `rowCaption`, then the given columns.
void fillChartTable(QTreeWidget *list, const QString &rowCaption, const QList<ChartTableColumn> &columns);

} // namespace platform
