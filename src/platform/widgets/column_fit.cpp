#include "platform/widgets/column_fit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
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

// A number, an amount, a date or time, an ID-card or account number: Latin
// characters only, with at least one digit.
bool isValueText(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.unicode() > 0x7e)
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

// A row a table hides shows no text (a grid's heading kept as its first row).
bool rowHidden(const QAbstractItemView *view, int row)
{
    const auto *table = qobject_cast<const QTableView *>(view);
    return table && table->isRowHidden(row);
}

bool holdsValues(const QAbstractItemView *view, const QModelIndex &root, int column)
{
    const QAbstractItemModel *model = view->model();
    bool any = false;
    for (int r = 0; r < model->rowCount(root); ++r) {
        if (rowHidden(view, r))
            continue;
        const QString text = model->index(r, column, root).data(Qt::DisplayRole).toString().trimmed();
        if (text.isEmpty())
            continue;
        if (!isValueText(text))
            return false;
        any = true;
    }
    return any;
}

// The text as the cell draws it (a number in the view's own form).
QString shownText(QAbstractItemView *view, const QModelIndex &index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (const auto *styled = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index)))
        return styled->displayText(value, view->locale());
    return value.toString();
}

// Every row counts, not only the rows a view would sample: the total row at
// the end of a long list must show whole too. The row of the widest text
// gives the width, with the margins and marks its cell is drawn with.
int widestValue(QAbstractItemView *view, int column)
{
    const QAbstractItemModel *model = view->model();
    const QFontMetrics metrics(view->font());
    int widestRow = -1;
    int widestText = -1;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        if (rowHidden(view, r))
            continue;
        const int width = metrics.horizontalAdvance(shownText(view, model->index(r, column, view->rootIndex())));
        if (width > widestText) {
            widestText = width;
            widestRow = r;
        }
    }
    return widestRow < 0 ? 0 : view->sizeHintForIndex(model->index(widestRow, column, view->rootIndex())).width();
}

// `extra`: room the view takes in the first column only (`firstOnly`) or in
// every column.
void widenValues(QAbstractItemView *view, QHeaderView *header, int extra, bool firstOnly)
{
    if (!view->model())
        return;
    const QAbstractItemModel *model = view->model();
    for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
        if (header->isSectionHidden(c) || !holdsValues(view, view->rootIndex(), c))
            continue;
        const int needed = widestValue(view, c) + (c == 0 || !firstOnly ? extra : 0);
        if (needed > header->sectionSize(c))
            header->resizeSection(c, needed);
    }
}

} // namespace

void widenValueColumnsToContent(QTreeView *view)
{
    // The first column of a tree also holds the branch indentation.
    widenValues(view, view->header(), view->rootIsDecorated() ? view->indentation() : 0, true);
}

// A table draws its grid line inside the column, beside the cell.
void widenValueColumnsToContent(QTableView *view)
{
    widenValues(view, view->horizontalHeader(), view->showGrid() ? 1 : 0, false);
}

void widenColumnsToContent(QTreeView *view) { widen(view, view->header()); }

void widenColumnsToContent(QTableView *view) { widen(view, view->horizontalHeader()); }

void widenColumnToFit(QTreeView *view, int column, const QString &sample, bool withIcon)
{
    // An item's text is drawn inside the focus frame's margin on each side;
    // a picture before it takes its width and the same margins again.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int needed = view->fontMetrics().horizontalAdvance(sample) + 2 * margin + 2;
    if (withIcon) {
        const int icon = view->iconSize().isValid() ? view->iconSize().width()
                                                    : view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        needed += icon + 2 * margin;
    }
    if (column == 0 && view->rootIsDecorated())
        needed += view->indentation();
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

} // namespace platform
