#include "platform/widgets/listed_count.h"

#include "platform/ui/going_away.h"

#include <QAbstractItemModel>
#include <QMetaObject>

namespace platform {

ListedCount::ListedCount(const QList<const QAbstractItemModel *> &lists, Rows rows, Show show, QObject *parent)
    : QObject(parent), m_windowClass(parent ? parent->metaObject() : nullptr), m_rows(std::move(rows)),
      m_show(std::move(show))
{
    // Every way a model's rows change: a row taken out or added, the rows
    // read again or dropped.
    for (const QAbstractItemModel *list : lists) {
        connect(list, &QAbstractItemModel::rowsRemoved, this, &ListedCount::follow);
        connect(list, &QAbstractItemModel::rowsInserted, this, &ListedCount::follow);
        connect(list, &QAbstractItemModel::modelReset, this, &ListedCount::follow);
        connect(list, &QAbstractItemModel::layoutChanged, this, &ListedCount::follow);
    }
}

ListedCount::ListedCount(const QAbstractItemModel *list, Show show, QObject *parent)
    : ListedCount({list}, [list] { return list->rowCount(); }, std::move(show), parent)
{
}

void ListedCount::read(std::optional<int> counted, std::optional<int> first, int last)
{
    m_read = Numbers{counted, first, last, m_rows()};
    m_show(*m_read);
}

void ListedCount::read()
{
    const int rows = m_rows();
    read(rows, {}, rows);
}

// The window is as it made the count: its class (the one whose code shows
// the count) not yet gone, and neither it nor the count being destroyed. A
// window's destruction empties its lists as they go, after its own part is
// gone; that is not a change of its rows.
bool ListedCount::windowStays() const
{
    const QObject *window = parent();
    if (window && m_windowClass && !window->metaObject()->inherits(m_windowClass))
        return false;
    return !goingAway(this);
}

void ListedCount::follow()
{
    if (!m_read || !windowStays())
        return;
    // The rows that went since the read went from the count and the page alike.
    const int rows = m_rows();
    const int lost = m_read->rows - rows;
    Numbers now{m_read->counted, m_read->first, m_read->last - lost, rows};
    if (now.counted)
        *now.counted -= lost;
    m_show(now);
}

} // namespace platform
