// Click-to-sort of database grids.
#include "core/datamodule/dm_hrms.h"

#include "platform/widgets/query_grid_model.h"

#include <QApplication>
#include <QTableView>

void TDMhrms::SortQueryByColumn(bool &ascending, const QStringList &savedTitles, QTableView *grid,
                                platform::Query &query, int column)
{
    // An inactive query leaves the grid untouched and the direction unflipped.
    if (!query.isActive())
        return;
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(grid->model());
    auto *source = proxy ? qobject_cast<platform::QueryTableModel *>(proxy->sourceModel()) : nullptr;
    if (!source || column < 0 || column >= proxy->columnCount())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restoring every saved title first removes the arrow an earlier sort put on another column.
    for (int i = 0; i < proxy->columnCount() && i < savedTitles.size(); ++i)
        proxy->setHeaderData(i, Qt::Horizontal, savedTitles.at(i));
    // Falls back to the field name when there are fewer saved titles than columns.
    const QString title = savedTitles.value(column, source->fieldName(column));
    proxy->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    proxy->setHeaderData(column, Qt::Horizontal, QString(title + (ascending ? QStringLiteral("△") : QStringLiteral("▽"))));
    // Flipped after each sort: ascending true sorts ascending with △, and the next click sorts
    // descending.
    ascending = !ascending;
    QApplication::restoreOverrideCursor();
}
