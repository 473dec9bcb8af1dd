#pragma once

#include <QEvent>
#include <QString>
#include <Qt>
#include <functional>

class QAbstractItemView;
class QAction;
class QKeySequence;
class QModelIndex;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace testing_support {

// As a user's hand does it: a press and a release of the left button at a
// point of the widget, each delivered as the window system delivers it
// (through the application object).
void pressAndRelease(QWidget *widget, const QPoint &at);
// A click on a row of a list or tree: the row scrolled into view, then
// pressed and released at its centre on the view's viewport (the view must
// be shown).
void clickAt(QAbstractItemView *view, const QModelIndex &index);
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item);
// The first row of the tree, at any depth, whose first column reads `text`.
QTreeWidgetItem *itemNamed(const QTreeWidget *tree, const QString &text);
// A click on that row, then what the click posted (its boxes answered by
// the dialog double); false when there is no such row.
bool clickItemNamed(QTreeWidget *tree, const QString &text);
// A key pressed and released on the widget, without modifiers, then what
// the key posted (a list's read of the row the key moved to).
void pressKey(QWidget *widget, Qt::Key key);
// Text typed into a box as a keyboard types it, over what it held (all of
// it selected first).
void typeText(QWidget *box, const QString &text);
// One key event as the keyboard sends it to the focus widget: a press
// (offered as a shortcut override first, as Qt does) or a release; `repeat`
// for those the keyboard repeats while the key is held down.
void sendKey(QWidget *widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool repeat = false);
// A key held down on the widget: its press and what it posted (the
// keyboard waits before it repeats), `repeats` presses the keyboard repeats,
// flagged as repeats, and its release, then what the release posted.
void holdKey(QWidget *widget, Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Down held on a tree from its current row, as a busy desktop delivers it:
// the press and what it posts (the keyboard waits before it repeats),
// `repeats` repeats, flagged as repeats or not (the window system flags only
// some), delivered one after another as they queued up, then the release and
// what the event loop runs after it. The rows the press and the repeats
// reached, and `statements` counted before, after the press's read, after the
// repeats' delivery and at the end.
struct HeldDown {
    QString pressed, stopped;
    qint64 before = 0, atPress = 0, afterRepeats = 0, atEnd = 0;
};
HeldDown holdDown(QTreeWidget *tree, int repeats, bool flagged, const std::function<qint64()> &statements);
// A key combination (Ctrl+K, F5) pressed in the window as a user's keyboard
// does it: the window's shortcuts see it first, then the focus widget.
void pressShortcut(QWidget *window, const QKeySequence &keys);
// A menu entry or toolbar button of the window taken as a user takes it: by
// its shortcut where it has one, else a press and release on its toolbar
// button or on its line of the menu shown; an entry no user can reach is
// triggered.
void takeEntry(QWidget *window, QAction *entry);
// The window closed as its title bar's × closes it: the window system's
// close sent to its native window (which asks the window and hides it as a
// spontaneous close), not the window's own 退出; then what it posted has run.
void closeByTitleBar(QWidget *window);

} // namespace testing_support
