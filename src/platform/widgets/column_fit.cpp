#include "platform/widgets/column_fit.h"

#include <QHeaderView>
#include <QStyle>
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

void widenColumnToFit(QTreeView *view, int column, const QString &sample)
{
    // An item's text is drawn inside the focus frame's margin on each side.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int needed = view->fontMetrics().horizontalAdvance(sample) + 2 * margin + 2;
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

} // namespace platform
