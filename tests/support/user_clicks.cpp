/*
 * Acts on widgets as a user would, sending mouse and key events straight to them through
 * QCoreApplication::sendEvent, so the widgets' usual input handlers run. A click is a press and
 * then a release at one point; most helpers call settle() afterwards, so the effects of the input
 * have run before the test looks. takeEntry fires an action the way a user would reach it: its
 * shortcut when those keys reach only that action, else its toolbar button or menu line, else a
 * plain trigger.
 */
#include "support/user_clicks.h"

#include "support/going_on.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWindow>

// Qt's own entry for a key that may be a shortcut (what QTest uses).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace testing_support {

void pressAndRelease(QWidget *widget, const QPoint &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The release carries NoButton as the buttons still held down, as a real release does.
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

void clickAt(QAbstractItemView *view, const QModelIndex &index)
{
    // Scrolling first gives visualRect an on-screen rectangle, so the click lands on that row.
    view->scrollTo(index);
    pressAndRelease(view->viewport(), view->visualRect(index).center());
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    clickAt(tree, tree->indexFromItem(item));
}

QTreeWidgetItem *itemNamed(const QTreeWidget *tree, const QString &text)
{
    // Searches children too, in column 0; with duplicate texts the first match is taken, and
    // value(0) gives null when nothing matches.
    return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

bool clickItemNamed(QTreeWidget *tree, const QString &text)
{
    QTreeWidgetItem *item = itemNamed(tree, text);
    if (!item)
        return false;
    clickItem(tree, item);
    settle();
    return true;
}

void pressKey(QWidget *widget, Qt::Key key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    settle();
}

void typeText(QWidget *box, const QString &text)
{
    // Ctrl+A first selects the box's content, so the typed characters replace it. Each character
    // is then sent as Key_unknown with only its text.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &selectAll);
    for (const QChar character : text)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(box, &event);
        }
}

void sendKey(QWidget *widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    if (type == QEvent::KeyPress) {
        // A press is first offered as a ShortcutOverride, so a widget can claim keys that would
        // otherwise fire a shortcut.
        QKeyEvent offer(QEvent::ShortcutOverride, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(widget, &offer);
    }
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    QCoreApplication::sendEvent(widget, &event);
}

void holdKey(QWidget *widget, Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers)
{
    sendKey(widget, QEvent::KeyPress, key, modifiers);
    settle(); // the keyboard waits before it repeats
    for (int i = 0; i < repeats; ++i)
        sendKey(widget, QEvent::KeyPress, key, modifiers, true);
    sendKey(widget, QEvent::KeyRelease, key, modifiers);
    settle();
}

HeldDown holdDown(QTreeWidget *tree, int repeats, bool flagged, const std::function<qint64()> &statements)
{
    HeldDown hold;
    // statements is read before, after the first press, after the repeats (with no settle between
    // them) and after the release; flagged sets the autorepeat flag on the repeats.
    hold.before = statements();
    sendKey(tree, QEvent::KeyPress, Qt::Key_Down);
    settle();
    hold.pressed = tree->currentItem() ? tree->currentItem()->text(0) : QString();
    hold.atPress = statements();
    for (int i = 0; i < repeats; ++i)
        sendKey(tree, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, flagged);
    hold.stopped = tree->currentItem() ? tree->currentItem()->text(0) : QString();
    hold.afterRepeats = statements();
    sendKey(tree, QEvent::KeyRelease, Qt::Key_Down);
    settle();
    hold.atEnd = statements();
    return hold;
}

void pressShortcut(QWidget *window, const QKeySequence &keys)
{
    // Only the first key combination of the sequence is pressed. When the override entry returns
    // true, the press and release are not sent as well.
    const QKeyCombination combination = keys[0];
    window->activateWindow();
    QCoreApplication::processEvents();
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    if (qt_sendShortcutOverrideEvent(target, 0, combination.key(), combination.keyboardModifiers(), {}, false, 1))
        return;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(target, &event);
    }
}

namespace {

// Takes the entry by its toolbar button or its line of the menu; false when
// it is on neither.
bool clickEntry(QWidget *window, QAction *entry)
{
    const QList<QObject *> places = entry->associatedObjects();
    for (QObject *place : places)
        if (auto *button = qobject_cast<QToolButton *>(place);
            button && button->window() == window && button->isVisible() && button->defaultAction() == entry) {
            pressAndRelease(button, button->rect().center());
            return true;
        }
    for (QObject *place : places)
        if (auto *menu = qobject_cast<QMenu *>(place)) {
            // The menu is popped up so actionGeometry has a laid-out line; an invalid rectangle
            // means no line there, and the next menu is tried.
            menu->popup(window->mapToGlobal(QPoint(0, 0)));
            const QRect line = menu->actionGeometry(entry);
            if (!line.isValid()) {
                menu->hide();
                continue;
            }
            pressAndRelease(menu, line.center());
            menu->hide();
            return true;
        }
    return false;
}

// Whether the entry's keys reach it: it stands in the window (a toolbar, a
// widget's own entries, a menu of the menu bar or of a button), not only in
// a menu that pops up by itself (whose entries answer no keys).
bool keysReach(const QAction *entry)
{
    for (const QObject *place : entry->associatedObjects()) {
        const auto *menu = qobject_cast<const QMenu *>(place);
        // An entry on anything other than a menu answers keys; one in a menu answers them only if
        // the menu's own action does, following the chain upward.
        if (!menu || keysReach(menu->menuAction()))
            return true;
    }
    return false;
}

// Whether the entry's keys take it: they reach it and no other entry of the
// window answers the same keys.
bool keysTake(QWidget *window, const QAction *entry)
{
    if (entry->shortcut().isEmpty() || !keysReach(entry))
        return false;
    for (const QAction *other : window->findChildren<QAction *>())
        if (other != entry && other->isEnabled() && other->shortcuts().contains(entry->shortcut()) && keysReach(other))
            return false;
    return true;
}

} // namespace

void takeEntry(QWidget *window, QAction *entry)
{
    // The action may be deleted by its own effect, so QPointer guards every later use. The
    // triggered connection records a firing, so each further way is tried only while nothing has
    // fired and the entry is enabled.
    const QPointer<QAction> alive(entry);
    bool taken = false;
    const QMetaObject::Connection seen = QObject::connect(entry, &QAction::triggered, [&taken] { taken = true; });
    if (keysTake(window, entry))
        pressShortcut(window, entry->shortcut());
    if (!taken && alive && alive->isEnabled())
        clickEntry(window, alive);
    if (!taken && alive && alive->isEnabled())
        alive->trigger();
    QObject::disconnect(seen);
}

void closeByTitleBar(QWidget *window)
{
    // The close event goes to the native window, as a title-bar close does; a widget with no
    // native window is closed directly.
    if (QWindow *native = window->windowHandle()) {
        QCloseEvent close;
        QCoreApplication::sendEvent(native, &close);
    } else {
        window->close();
    }
    settle();
}

} // namespace testing_support
