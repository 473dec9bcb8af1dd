#include "platform/widgets/key_move_click.h"

#include "platform/ui/going_away.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/shown_choices.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The read a key's move of a view's mark still owes: from the key that
// moved the mark off the row the window shows to the read of the row the
// keys stop on.
struct KeyRead {
    QPointer<QAbstractItemView> view;
    int key = 0; // none owed
    QPersistentModelIndex shown; // the row the mark stood on before the keys moved it
    quint64 move = 0;            // the latest key delivered to the view since
    bool held = false;           // its repeats, flagged as such, go on: the read waits for the release
    int loopLevel = 0;           // the event-loop level of its keys
};

KeyRead &owed()
{
    static KeyRead read;
    return read;
}

quint64 lastMove = 0;

// The view a key is being delivered to: a change of its current row made
// there is the key's, read with the key's click.
QAbstractItemView *keyed = nullptr;
int keyedLevel = 0; // the event-loop level it is delivered at

int currentLoopLevel()
{
    QThread *thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}

const QEvent::Type ReadEventType = QEvent::Type(QEvent::registerEventType());

// The posted read of a key's move: the first of its two posts, or the second.
class ReadEvent final : public QEvent {
public:
    ReadEvent(quint64 move, bool first) : QEvent(ReadEventType), move(move), first(first) {}
    const quint64 move;
    const bool first;
};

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

// A read a window connected to its view's current row (readOnCurrentRow),
// kept with the view.
class CurrentRowReader final : public QObject {
public:
    CurrentRowReader(QAbstractItemView *view, QObject *context,
                     std::function<void(const QModelIndex &, const QModelIndex &)> read)
        : QObject(view), context(context), read(std::move(read))
    {
    }
    const QPointer<QObject> context;
    const std::function<void(const QModelIndex &, const QModelIndex &)> read;
};

// The row the keys stopped on, read unless the window shows it already or
// the keys' gesture lost the server (its mark went back to the row shown).
void readOwed()
{
    const KeyRead read = std::exchange(owed(), {});
    // A read owed by a list whose window is being destroyed is dropped: the
    // focus its widgets give up as they go would otherwise run it over them.
    if (!read.view || goingAway(read.view) || InputDelivery::gestureTurnedBack())
        return;
    QPointer<QAbstractItemView> view = read.view;
    const QModelIndex now = view->currentIndex();
    if (!now.isValid() || rowOf(now) == rowOf(read.shown))
        return;
    if (markedAsClicked(view, now))
        Q_EMIT view->clicked(now);
    QList<QPointer<CurrentRowReader>> readers;
    if (view)
        for (QObject *child : view->children())
            if (auto *reader = dynamic_cast<CurrentRowReader *>(child))
                readers << reader;
    for (const QPointer<CurrentRowReader> &reader : readers) {
        if (!view || !reader || !reader->context || goingAway(reader->context) || InputDelivery::gestureTurnedBack())
            return;
        const QModelIndex current = view->currentIndex();
        RunGuarded([&] { reader->read(current, read.shown); });
    }
}

// Receives the posted reads of keys' moves.
class KeyReads final : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() != ReadEventType)
            return QObject::event(event);
        const auto *read = static_cast<const ReadEvent *>(event);
        const KeyRead &owing = owed();
        if (!owing.view || owing.held || owing.move != read->move)
            return true; // a newer key moved the mark, or is held
        if (read->first)
            QCoreApplication::postEvent(this, new ReadEvent(read->move, false));
        else
            readOwed();
        return true;
    }
};

void postRead(quint64 move)
{
    static QPointer<KeyReads> reads;
    if (!reads)
        reads = new KeyReads; // lives as long as the program
    QCoreApplication::postEvent(reads, new ReadEvent(move, true));
}

// Whether the event comes before the owed read: any input but the keys of
// the view that owes it (the key that moved the mark, its repeats, its
// release), the view losing the focus, its window going inactive. Events of
// other kinds, which other threads deliver too, never look at the read.
bool comesBeforeRead(const QObject *receiver, const QEvent *event)
{
    const KeyRead &read = owed();
    if (read.key == 0)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        return receiver->isWidgetType()
               && (!read.view || receiver != read.view || static_cast<const QKeyEvent *>(event)->key() != read.key);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return receiver->isWidgetType();
    case QEvent::Shortcut:
        return true;
    case QEvent::FocusOut:
        return !read.view || receiver == read.view;
    case QEvent::WindowDeactivate:
        return !read.view || receiver == read.view->window();
    default:
        return false;
    }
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

int KeyMoveClick::keyToRead() { return owed().key; }

bool KeyMoveClick::markMovedUnread(int loopLevel)
{
    return (keyed && keyedLevel == loopLevel) || (owed().key != 0 && owed().loopLevel == loopLevel);
}

bool KeyMoveClick::isKeyRead(const QEvent *event) { return event->type() == ReadEventType && owed().key != 0; }

KeyMoveClick::KeyMoveClick(QObject *receiver, const QEvent *event) : m_outerKeyed(keyed), m_outerKeyedLevel(keyedLevel)
{
    if (comesBeforeRead(receiver, event))
        readOwed();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return;
    QAbstractItemView *view = rowKeysView(receiver);
    if (!view)
        return;
    const auto *key = static_cast<const QKeyEvent *>(event);
    m_view = view;
    m_before = view->currentIndex();
    m_key = key->key();
    m_repeat = key->isAutoRepeat();
    m_release = event->type() == QEvent::KeyRelease;
    if (!m_release) {
        keyed = view;
        keyedLevel = currentLoopLevel();
    }
}

KeyMoveClick::~KeyMoveClick()
{
    keyed = m_outerKeyed;
    keyedLevel = m_outerKeyedLevel;
}

void KeyMoveClick::clickWhereMoved()
{
    keyed = m_outerKeyed;
    keyedLevel = m_outerKeyedLevel;
    if (!m_view)
        return;
    KeyRead &read = owed();
    if (read.view != m_view) {
        const QModelIndex now = m_view->currentIndex();
        if (m_release || !now.isValid() || rowOf(now) == rowOf(m_before))
            return; // the window shows the row marked
        read = {m_view, m_key, m_before};
        read.loopLevel = currentLoopLevel();
    }
    read.move = ++lastMove;
    read.held = m_repeat;
    if (!read.held)
        postRead(read.move);
}

namespace {

// A change of the view's current row: read at once unless a key made it
// (read as the key's click is), it changed only the column, or the view or
// its window is being destroyed (its rows go as it does).
void readChange(const QAbstractItemView *view, const CurrentRowReader *reader, const QModelIndex &current,
                const QModelIndex &previous)
{
    if (keyed != view && rowOf(current) != rowOf(previous) && !goingAway(view) && !goingAway(reader->context))
        RunGuarded([&] { reader->read(current, previous); });
}

} // namespace

void readOnCurrentRow(QAbstractItemView *view, QObject *context,
                      std::function<void(const QModelIndex &current, const QModelIndex &previous)> read)
{
    auto *reader = new CurrentRowReader(view, context, std::move(read));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, context,
                     [view, reader](const QModelIndex &current, const QModelIndex &previous) {
                         readChange(view, reader, current, previous);
                     });
}

void readOnCurrentItem(QTreeWidget *tree, QObject *context,
                       std::function<void(QTreeWidgetItem *current, QTreeWidgetItem *previous)> read)
{
    auto *reader = new CurrentRowReader(
        tree, context, [tree, read = std::move(read)](const QModelIndex &current, const QModelIndex &previous) {
            read(tree->itemFromIndex(current), tree->itemFromIndex(previous));
        });
    // The tree's own signal, which a window quiets with the tree's signals.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, context,
                     [tree, reader](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                         readChange(tree, reader, tree->indexFromItem(current), tree->indexFromItem(previous));
                     });
}

} // namespace platform
