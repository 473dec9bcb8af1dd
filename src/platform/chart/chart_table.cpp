/*
 * Rebuilds a tree widget as a one-row table: a fixed caption column first, then the given columns,
 * each with its own width and its cell aligned to the right.
 */
#include "platform/chart/chart_table.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace platform {

void fillChartTable(QTreeWidget *list, const QString &rowCaption, const QList<ChartTableColumn> &columns)
{
    // Repaints are held off while the columns are rebuilt and turned back on at the end.
    list->setUpdatesEnabled(false);
    list->clear();
    QStringList captions{QStringLiteral("统计分类")};
    QStringList cells{rowCaption};
    for (const ChartTableColumn &column : columns) {
        captions << column.caption;
        cells << column.value;
    }
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    // A column of width 0 stays as narrow as it was made.
    list->header()->setMinimumSectionSize(0);
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 68);
    for (int c = 0; c < columns.size(); ++c)
        list->setColumnWidth(c + 1, columns[c].width);
    auto *row = new QTreeWidgetItem(list, cells);
    // Starts at 1, so the row's caption cell stays aligned to the left.
    for (int c = 1; c < cells.size(); ++c)
        row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    list->setUpdatesEnabled(true);
}

} // namespace platform
