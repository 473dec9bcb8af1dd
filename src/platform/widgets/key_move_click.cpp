#include "platform/widgets/key_move_click.h"

#include "platform/widgets/shown_choices.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>

namespace platform {

KeyMoveClick::KeyMoveClick(QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return;
    auto *view = qobject_cast<QAbstractItemView *>(receiver);
    // A combo box's or a completer's list chooses for its own widget.
    if (!view || qobject_cast<QHeaderView *>(view) || view->window()->windowType() == Qt::Popup
        || !view->selectionModel())
        return;
    m_view = view;
    m_before = view->currentIndex();
}

void KeyMoveClick::clickWhereMoved()
{
    if (!m_view || InputDelivery::gestureTurnedBack())
        return;
    const QModelIndex now = m_view->currentIndex();
    if (now.isValid() && now != m_before)
        Q_EMIT m_view->clicked(now);
}

} // namespace platform
