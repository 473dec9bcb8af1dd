#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class QAbstractItemView;
class QObject;
class QPersistentModelIndex;
class QWidget;

namespace testing_support {

// What one control of a window shows a user: the rows of a list or tree, the
// captions of its header, the text of a box or label, the choice of a combo
// box, a tick, a tab.
struct ShownControl {
    QPointer<const QWidget> control;
    QString name;
    QString text;
    bool typed = false; // a box the user types into
};

// A control's name: its object name, else its class.
QString controlName(const QObject *control);

// Whether the control is part of a spin box or a combo box of the window
// (its line edit, its list), which says what it shows itself.
bool insideCompound(const QWidget *control, const QWidget *window);

// What a window shows, control by control (the controls a user can see, in
// the order they were made).
QList<ShownControl> shownContent(const QWidget *window);

// Where each selector of a window stands, as a user sees it marked: the
// current and the selected rows of a list or tree, the choice of a combo box,
// the value of a spin box, the tab shown. One entry a selector.
QList<ShownControl> shownChoices(const QWidget *window);

// A tree whose rows hold rows (departments): it chooses what the window
// lists, and its mark must not stand apart from what is listed.
bool isNavigationTree(const QWidget *control);

// Whether the widget is a window a user sees as one (not a menu, a popup or a tip).
bool isShownWindow(const QWidget *widget);
// The windows shown now, but menus, popups and tips.
QSet<QWidget *> shownWindows();
// The windows shown now that were not shown `before` are closed (what a step
// opened), and what their closing posted has run.
void closeWindowsOpenedSince(const QSet<QWidget *> &before);

// The rows of a list or tree as a user sees them down the view: a tree's
// open branches with their rows.
QList<QPersistentModelIndex> shownRows(const QAbstractItemView *view);

} // namespace testing_support
