#include "platform/widgets/key_move_click.h"

#include "platform/widgets/shown_choices.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// A key held down on a view, from its first repeat to the event that ends
// the hold.
struct Hold {
    QPointer<QAbstractItemView> view;
    int key = 0; // none held
    QPersistentModelIndex shown; // the row the mark stood on as the key began repeating
};

Hold &held()
{
    static Hold hold;
    return hold;
}

QModelIndex rowOf(const QModelIndex &index) { return index.siblingAtColumn(0); }

// Whether the key left the row marked as a click on it does: the row alone
// is selected, or nothing is where the view selects nothing.
bool markedAsClicked(const QAbstractItemView *view, const QModelIndex &current)
{
    if (view->selectionMode() == QAbstractItemView::NoSelection)
        return true;
    const QItemSelectionModel *selection = view->selectionModel();
    if (!selection->isSelected(current))
        return false;
    const QItemSelection ranges = selection->selection();
    return std::all_of(ranges.cbegin(), ranges.cend(), [&current](const QItemSelectionRange &range) {
        return range.parent() == current.parent() && range.top() == current.row() && range.bottom() == current.row();
    });
}

void clickIfMoved(QAbstractItemView *view, const QModelIndex &before)
{
    if (InputDelivery::gestureTurnedBack())
        return;
    const QModelIndex now = view->currentIndex();
    if (now.isValid() && rowOf(now) != rowOf(before) && markedAsClicked(view, now))
        Q_EMIT view->clicked(now);
}

// Whether the event ends the hold: any input but the held key's own repeats
// (on some systems each repeat is a release and a press), the view losing
// the focus, its window going inactive. Events of other kinds, which other
// threads deliver too, never look at the hold.
bool endsHold(const QObject *receiver, const QEvent *event)
{
    const auto holding = [] { return held().key != 0; };
    const Hold &hold = held();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease: {
        if (!holding() || !receiver->isWidgetType())
            return false; // a widget's key is on its way to it
        const auto *key = static_cast<const QKeyEvent *>(event);
        return !hold.view || key->key() != hold.key || !key->isAutoRepeat();
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return holding() && receiver->isWidgetType();
    case QEvent::Shortcut:
        return holding();
    case QEvent::FocusOut:
        return holding() && (!hold.view || receiver == hold.view);
    case QEvent::WindowDeactivate:
        return holding() && (!hold.view || receiver == hold.view->window());
    default:
        return false;
    }
}

void endHold()
{
    const Hold hold = std::exchange(held(), {});
    if (hold.view)
        clickIfMoved(hold.view, hold.shown);
}

} // namespace

QAbstractItemView *KeyMoveClick::rowKeysView(QObject *receiver)
{
    auto *view = qobject_cast<QAbstractItemView *>(receiver);
    if (!view || qobject_cast<QHeaderView *>(view) || view->window()->windowType() == Qt::Popup
        || !view->selectionModel())
        return nullptr;
    return view;
}

KeyMoveClick::KeyMoveClick(QObject *receiver, const QEvent *event)
{
    if (endsHold(receiver, event))
        endHold();
    if (event->type() != QEvent::KeyPress)
        return;
    QAbstractItemView *view = rowKeysView(receiver);
    if (!view)
        return;
    const auto *key = static_cast<const QKeyEvent *>(event);
    m_view = view;
    m_before = view->currentIndex();
    m_key = key->key();
    m_repeat = key->isAutoRepeat();
}

void KeyMoveClick::clickWhereMoved()
{
    if (!m_view)
        return;
    if (!m_repeat)
        clickIfMoved(m_view, m_before);
    else if (held().key == 0)
        held() = {m_view, m_key, m_before};
}

} // namespace platform
