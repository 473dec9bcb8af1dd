#include "platform/widgets/key_move_click.h"

#include "platform/ui/going_away.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/shown_choices.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The read a key's move of a view's mark (or of a box's choice) still owes:
// from the key that moved the mark off the row the window shows to the read
// of the row the keys stop on.
struct KeyRead {
    QPointer<QWidget> widget;
    int key = 0; // none owed
    QPersistentModelIndex shown; // the row the mark stood on before the keys moved it
    QVariant shownChoice;        // a box's choice before the keys changed it
    bool windowShown = false;    // its window was shown when the keys began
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

// The view (or box) a key is being delivered to: a change of its current
// row made there is the key's, read with the key's click.
QWidget *keyed = nullptr;
QPersistentModelIndex keyedFrom; // the view's current row as the key came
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

// A read a window connected to a view's selection or a box's choice
// (readOnSelection, readOnChoice), kept with the widget.
class ChoiceReader final : public QObject {
public:
    ChoiceReader(QWidget *widget, QObject *context, std::function<void()> read)
        : QObject(widget), context(context), read(std::move(read))
    {
        // A pane that lives shorter than the widget (a window's memo beside
        // its list) takes its read with it.
        connect(context, &QObject::destroyed, this, &QObject::deleteLater);
    }
    const QPointer<QObject> context;
    const std::function<void()> read;
};

template <typename Reader>
QList<QPointer<Reader>> readersOf(const QWidget *widget)
{
    QList<QPointer<Reader>> readers;
    for (QObject *child : widget->children())
        if (auto *reader = dynamic_cast<Reader *>(child))
            readers << reader;
    return readers;
}

bool hasChoiceReader(const QWidget *widget)
{
    const QObjectList &children = widget->children();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QObject *child) { return dynamic_cast<const ChoiceReader *>(child); });
}

// A combo box's item, a spin box's value or a tab widget's page.
QVariant choiceOf(const QWidget *box)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentIndex();
    if (const auto *spin = qobject_cast<const QSpinBox *>(box))
        return spin->value();
    if (const auto *tabs = qobject_cast<const QTabWidget *>(box))
        return tabs->currentIndex();
    return {};
}

// Whether the key delivered to `receiver` is one with which a tab widget
// turns its pages (QTabWidget::keyPressEvent): Ctrl+Tab and Ctrl+Shift+Tab
// from any widget on them, Ctrl+PgDown and Ctrl+PgUp from one that has no
// use of its own for them (a list, a combo box and a spin box page through
// their own rows, items or values with them).
bool turnsPages(const QObject *receiver, const QEvent *event)
{
    if (!event || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
                   && event->type() != QEvent::ShortcutOverride))
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const QObject *own = qobject_cast<const QLineEdit *>(receiver) ? receiver->parent() : receiver;
        return !qobject_cast<const QAbstractItemView *>(receiver) && !qobject_cast<const QComboBox *>(own)
               && !qobject_cast<const QAbstractSpinBox *>(own);
    }
    default:
        return false;
    }
}

// The box a key delivered to `receiver` changes, where a window reads for
// it: a combo box or spin box (or its text line), a tab widget by its bar,
// or by the keys that turn its pages the tab widget the receiver stands on
// (the nearest, which takes them first).
QWidget *readBox(QObject *receiver, const QEvent *key)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return nullptr;
    if (turnsPages(receiver, key)) {
        for (QWidget *on = widget; on && !on->isWindow(); on = on->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(on))
                return hasChoiceReader(tabs) ? tabs : nullptr;
    }
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTabBar *>(widget)) // an editable box's text, a tab bar
        widget = widget->parentWidget();
    if (!widget
        || (!qobject_cast<QComboBox *>(widget) && !qobject_cast<QSpinBox *>(widget)
            && !qobject_cast<QTabWidget *>(widget)))
        return nullptr;
    return hasChoiceReader(widget) ? widget : nullptr;
}

// The choice readers of the widget, each guarded, while the widget stays
// and no read of the gesture lost the server.
void readChoice(const QPointer<QWidget> &widget)
{
    const QList<QPointer<ChoiceReader>> readers = readersOf<ChoiceReader>(widget);
    for (const QPointer<ChoiceReader> &reader : readers) {
        if (!widget || InputDelivery::gestureTurnedBack())
            return;
        if (reader && reader->context && !goingAway(reader->context))
            RunGuarded([&] { reader->read(); });
    }
}

// The row the keys stopped on, read unless the window shows it already or
// the keys' gesture lost the server (its mark went back to the row shown).
// Nor once the window it was owed to closed.
void readOwed()
{
    const KeyRead read = std::exchange(owed(), {});
    // A read owed by a widget whose window is being destroyed is dropped: the
    // focus its widgets give up as they go would otherwise run it over them.
    if (!read.widget || goingAway(read.widget) || InputDelivery::gestureTurnedBack())
        return;
    if (read.windowShown && !read.widget->window()->isVisible())
        return;
    auto *asView = qobject_cast<QAbstractItemView *>(read.widget.data());
    if (!asView) {
        if (choiceOf(read.widget) != read.shownChoice)
            readChoice(read.widget);
        return;
    }
    QPointer<QAbstractItemView> view = asView;
    const QModelIndex now = view->currentIndex();
    if (!now.isValid() || rowOf(now) == rowOf(read.shown))
        return;
    if (markedAsClicked(view, now))
        Q_EMIT view->clicked(now);
    const QList<QPointer<CurrentRowReader>> readers = view ? readersOf<CurrentRowReader>(view) : QList<QPointer<CurrentRowReader>>();
    for (const QPointer<CurrentRowReader> &reader : readers) {
        if (!view || !reader || !reader->context || goingAway(reader->context) || InputDelivery::gestureTurnedBack())
            return;
        const QModelIndex current = view->currentIndex();
        RunGuarded([&] { reader->read(current, read.shown); });
    }
    if (view)
        readChoice(read.widget);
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
        if (!owing.widget || owing.held || owing.move != read->move)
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

// A modifier pressed or released alone: it acts on nothing by itself, and a
// hand tapping Ctrl+Tab lets go of Ctrl between the taps. On a list it
// changes what the next arrow does to the selection (Shift extends it, Ctrl
// moves the mark alone), so there the row reached is read first.
bool isModifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// A key that moves a mark or a choice (an arrow, a page, the first or the
// last, a tab widget's page with Ctrl), the other way too.
bool isMovingKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// A key that only moves the mark or the choice of the widget it is
// delivered to, acting on nothing there: its read is the one owed, where
// the keys stop.
bool onlyMoves(const QObject *receiver, const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return turnsPages(receiver, key);
    return isMovingKey(key->key());
}

// Whether the event comes before the owed read: any input but the keys of
// the view that owes it (the keys that move its mark, their repeats and
// releases), the release of a key that moves a mark and a modifier alone
// but on a list; the view losing the focus, its window going inactive. Events of other
// kinds, which other threads deliver too, never look at the read.
bool comesBeforeRead(const QObject *receiver, const QEvent *event)
{
    const KeyRead &read = owed();
    if (read.key == 0)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease: {
        if (!receiver->isWidgetType())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (isModifierAlone(key->key()) && !qobject_cast<const QAbstractItemView *>(read.widget.data()))
            return false;
        // The release of a key that moved the mark acts on nothing, wherever
        // the focus went meanwhile (a page turned hides the widget it was
        // pressed on) and whether or not Ctrl was let go first.
        if (event->type() == QEvent::KeyRelease && (key->key() == read.key || isMovingKey(key->key())))
            return false;
        return !read.widget || KeyMoveClick::keyedChoice(const_cast<QObject *>(receiver), event) != read.widget
               || (key->key() != read.key && !onlyMoves(receiver, key));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return receiver->isWidgetType();
    case QEvent::Shortcut:
        return true;
    case QEvent::FocusOut:
        return !read.widget || KeyMoveClick::keyedChoice(const_cast<QObject *>(receiver)) == read.widget;
    case QEvent::WindowDeactivate:
        return !read.widget || receiver == read.widget->window();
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

QWidget *KeyMoveClick::keyedChoice(QObject *receiver, const QEvent *key)
{
    // The keys that turn a tab widget's pages, even on a list of a page:
    // the list leaves them to the tab widget.
    if (turnsPages(receiver, key))
        if (QWidget *tabs = readBox(receiver, key))
            return tabs;
    if (QAbstractItemView *view = rowKeysView(receiver))
        return view;
    return readBox(receiver, key);
}

int KeyMoveClick::keyToRead() { return owed().key; }

bool KeyMoveClick::markMovedUnread(int loopLevel)
{
    return (keyed && keyedLevel == loopLevel) || (owed().key != 0 && owed().loopLevel == loopLevel);
}

bool KeyMoveClick::isKeyRead(const QEvent *event) { return event->type() == ReadEventType && owed().key != 0; }

KeyMoveClick::KeyMoveClick(QObject *receiver, const QEvent *event)
    : m_outerKeyed(keyed), m_outerKeyedFrom(keyedFrom), m_outerKeyedLevel(keyedLevel)
{
    if (comesBeforeRead(receiver, event))
        readOwed();
    if (event->type() == QEvent::Close && owed().widget && receiver == owed().widget->window())
        m_close = event;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return;
    QWidget *widget = keyedChoice(receiver, event);
    if (!widget)
        return;
    const auto *key = static_cast<const QKeyEvent *>(event);
    m_keyed = widget;
    m_view = qobject_cast<QAbstractItemView *>(widget);
    if (m_view)
        m_before = m_view->currentIndex();
    else
        m_beforeChoice = choiceOf(widget);
    m_key = key->key();
    m_repeat = key->isAutoRepeat();
    m_release = event->type() == QEvent::KeyRelease;
    if (!m_release) {
        keyed = widget;
        keyedFrom = m_before;
        keyedLevel = currentLoopLevel();
    }
}

KeyMoveClick::~KeyMoveClick()
{
    keyed = m_outerKeyed;
    keyedFrom = m_outerKeyedFrom;
    keyedLevel = m_outerKeyedLevel;
}

void KeyMoveClick::clickWhereMoved()
{
    keyed = m_outerKeyed;
    keyedFrom = m_outerKeyedFrom;
    keyedLevel = m_outerKeyedLevel;
    // The window closes (its close was not refused): nobody looks at the
    // read any more, and the focus it gives up as it hides reads nothing.
    if (m_close && m_close->isAccepted()) {
        owed() = {};
        return;
    }
    if (!m_keyed)
        return;
    KeyRead &read = owed();
    if (read.widget != m_keyed) {
        // A box's key held down owes its read even before the choice moved:
        // a spin box steps on its own timer while an arrow is held.
        bool moved = false;
        if (m_view) {
            const QModelIndex now = m_view->currentIndex();
            moved = now.isValid() && rowOf(now) != rowOf(m_before);
        } else {
            moved = m_repeat || choiceOf(m_keyed) != m_beforeChoice;
        }
        if (m_release || !moved)
            return; // the window shows the row marked
        read = {m_keyed, m_key, m_before, m_beforeChoice, m_keyed->window()->isVisible()};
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

// A change of a box's choice: read at once unless a key made it, or the
// box already owes a read for its keys (a spin box stepping on its own
// timer while an arrow is held), which reads the choice they stop on.
void readBoxChange(const QWidget *box, const ChoiceReader *reader)
{
    if (keyed != box && owed().widget.data() != box && !goingAway(box) && !goingAway(reader->context))
        RunGuarded([&] { reader->read(); });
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

void readOnSelection(QAbstractItemView *view, QObject *context, std::function<void()> read)
{
    auto *reader = new ChoiceReader(view, context, std::move(read));
    // The current row moves before the selection follows it: a key that
    // moved the mark is read where the keys stop; one that only selected or
    // unselected the row it stands on, at once.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, context, [view, reader] {
        if (view->signalsBlocked())
            return; // quieted with the view's own signals, as its selection signal would be
        if (goingAway(view) || goingAway(reader->context))
            return; // its rows go as its window does
        if (keyed != view || rowOf(view->currentIndex()) == rowOf(keyedFrom))
            RunGuarded([&] { reader->read(); });
    });
}

void readOnChoice(QComboBox *box, QObject *context, std::function<void()> read)
{
    auto *reader = new ChoiceReader(box, context, std::move(read));
    QObject::connect(box, &QComboBox::currentIndexChanged, context, [box, reader] { readBoxChange(box, reader); });
}

void readOnChoice(QSpinBox *box, QObject *context, std::function<void()> read)
{
    auto *reader = new ChoiceReader(box, context, std::move(read));
    QObject::connect(box, &QSpinBox::valueChanged, context, [box, reader] { readBoxChange(box, reader); });
}

void readOnChoice(QTabWidget *tabs, QObject *context, std::function<void()> read)
{
    auto *reader = new ChoiceReader(tabs, context, std::move(read));
    QObject::connect(tabs, &QTabWidget::currentChanged, context, [tabs, reader] { readBoxChange(tabs, reader); });
}

void readOnActivated(QComboBox *box, QObject *context, std::function<void()> read)
{
    auto *reader = new ChoiceReader(box, context, std::move(read));
    QObject::connect(box, &QComboBox::activated, context, [box, reader] { readBoxChange(box, reader); });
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
