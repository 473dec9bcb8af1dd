/*
 * Sorts a payout list's top-level rows in place when a header section is clicked: the rows are
 * taken out, stable-sorted and put back. compare reads the configured amount columns as numbers
 * and hands every other column to the data module's list comparison. ColumnClick flips the
 * direction, keeps the current item and the selection with the list's signals blocked, and marks
 * the sorted column's header with the arrow icon of that direction.
 */
#include "wages_reports/payout/widgets/payout_list_sort.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/text/number_format.h"
#include "platform/ui/guarded_slot.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

namespace {

constexpr int kAscendingImage = 0;
constexpr int kDescendingImage = 1;

// A text that does not convert counts as 0, so a blank or unreadable amount sorts among the zeros.
long double amountOf(const QString &text) { return platform::strToFloat(text).value_or(0); }

} // namespace

// Parented to the list, so the sorter is destroyed with it; the clickable sections route each
// click through the guarded slot to ColumnClick.
PayoutListSort::PayoutListSort(QTreeWidget *list, QList<int> amountColumns)
    : QObject(list), m_list(list), m_amountColumns(std::move(amountColumns))
{
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, &PayoutListSort::ColumnClick));
}

int PayoutListSort::compare(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const
{
    // Column 0 always goes to ListCompare, even when it is listed among the amount columns. In an
    // amount column "10" sorts after "9" because 10 > 9, where a character comparison would put
    // "10" first.
    if (m_column > 0 && m_amountColumns.contains(m_column)) {
        const long double x = amountOf(a->text(m_column));
        const long double y = amountOf(b->text(m_column));
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return TDMhrms::ListCompare(m_column, true, a, b);
}

void PayoutListSort::ColumnClick(int column)
{
    // The direction flips on every click, including a click on another column, so switching
    // columns sorts opposite to the previous sort.
    m_ascending = !m_ascending;
    m_column = column;
    {
        // The rows only move: the selection stays, and nobody is told of it.
        const QSignalBlocker quiet(m_list);
        QTreeWidgetItem *current = m_list->currentItem();
        const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
        QList<QTreeWidgetItem *> items = m_list->invisibleRootItem()->takeChildren();
        // Descending swaps the arguments instead of negating the result, so equal rows compare
        // false both ways and stable_sort keeps their order.
        std::stable_sort(items.begin(), items.end(), [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return m_ascending ? compare(a, b) < 0 : compare(b, a) < 0;
        });
        m_list->invisibleRootItem()->addChildren(items);
        // NoUpdate restores the current item without touching the selection; the selected items
        // are then marked again one by one.
        if (current)
            m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem *item : selected)
            item->setSelected(true);
    }
    // Outside the blocker: only the clicked column gets an arrow, and every other column's icon is
    // cleared.
    QTreeWidgetItem *header = m_list->headerItem();
    for (int c = 0; c < m_list->columnCount(); ++c)
        header->setIcon(c, c == column ? DMhrms->ilCommon.icon(m_ascending ? kAscendingImage : kDescendingImage)
                                       : QIcon());
}
