#pragma once

#include "support/server_loss_sweep.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace testing_support {

// A click of a user that marks what a command will take: on a tab, on a row
// of a list or tree, a choice of a combo box taken with the arrow keys, or a
// press on a panel that chooses what is listed.
struct MarkClick {
    QString control; // the control's name, with its place among controls of that name
    int tab = -1;
    QList<int> row;  // the row's place under each parent, from the top
    QString text;
    int choice = -1;
    QString panel;   // the panel's step

    bool operator==(const MarkClick &) const = default;
};
// Clicks in turn, which a window made again takes the same way.
using UserMark = QList<MarkClick>;

// The window's steps, each named once: a name offered twice (the entries of
// two popup menus) gets its place ("删除 #2").
QList<UserStep> namedSteps(QWidget *window, const QStringList &leftOut);
std::optional<UserStep> stepNamed(QWidget *window, const QString &name, const QStringList &leftOut);

// The marks a user makes in the window `fresh` gives (made anew, or as it
// stands): none; each row of a short list or tree as the window opens or a
// tab shows it (of a long one the first and last, and in a tree the first
// and last at the deepest level), after a choice of a combo box that lists
// other rows or a panel its first and last; each followed by the first and
// the last row of a list that click filled.
QList<UserMark> marksOf(const std::function<QWidget *()> &fresh);
// Makes the mark in the window; false when a control or row is not there.
bool applyMark(QWidget *window, const UserMark &mark);
// " 点击 控件「行」 → 控件「行」", for a test's messages.
QString describeMark(const UserMark &mark);
// The mark as one line of text, and back: a test names a mark it takes alone.
QString markAsText(const UserMark &mark);
UserMark markFromText(const QString &text);
// Whether every row the mark clicks is a first row.
bool marksFirstRowsOnly(const UserMark &mark);
// What the window shows marked: every column of each selected row of its
// lists and trees.
QString markedText(QWidget *window);

} // namespace testing_support
