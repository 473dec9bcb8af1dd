#include "platform/widgets/column_fit.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace platform {

namespace {

void widen(QAbstractItemView *view, QHeaderView *header)
{
    if (!view->model())
        return;
    const int columns = view->model()->columnCount(view->rootIndex());
    for (int c = 0; c < columns; ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int needed = view->sizeHintForColumn(c);
        if (needed > header->sectionSize(c))
            header->resizeSection(c, needed);
    }
}

} // namespace

void widenColumnsToContent(QTreeView *view) { widen(view, view->header()); }

void widenColumnsToContent(QTableView *view) { widen(view, view->horizontalHeader()); }

} // namespace platform
