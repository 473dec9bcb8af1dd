#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// What a window lists and what it counts of it, as a user reads them: the
// rows of each list (not a tree of departments, not a combo box's list, not
// a row of sums), and
// each count and page range its labels and status bar show ("3 人",
// "第 1-3 人", "第0-3条", "共4条", "投保人记录数：3", "2 条记录").
struct ListsAndCounts {
    struct Count {
        QPointer<const QWidget> control;
        QString name;     // the control's name
        int at = 0;       // its place among the counts of the control's text
        QString text;     // the control's whole text
        bool range = false;
        int first = 0;    // of a range
        int value = 0;    // the count, or a range's last row
        QString caption;  // what the control says before the count, or the panel before it ("全体员工人数")
    };
    struct List {
        QString name;
        QStringList rows; // each row's cells joined by '|'
    };
    QString window; // its title
    bool pages = false; // it shows a command turning a list's pages (上页, 下页)
    QList<Count> counts;
    QMap<const QWidget *, List> lists;
    QMap<const QWidget *, List> onOtherTabs; // the lists of tabs not chosen (a count beside may count one)

    static ListsAndCounts of(const QWidget *window);
};

// The counts and ranges `after` a step (a read, a view chosen, a delete)
// that do not describe the lists the window then shows, whatever they said
// `before` (countsApartFromLists), and those that went with a list's rows
// `before` (a count of its rows, a range as many rows long) and no longer go
// with them `after`, though those rows changed: a count left as before a
// delete, one that still counts rows the list no longer holds. A line each.
QStringList countsApartFromRows(const ListsAndCounts &before, const ListsAndCounts &after);

// The counts and ranges of `state` that describe none of the lists it shows,
// a line each: a range ("第38-76条", "第 1-3 人") is as long as the page a
// list shows, in a window that turns pages (a view that lists every row in
// no pages shows none); a count beside it is the total of every page ("80条"),
// no fewer than the range's last row; any other count counts the rows of a
// list (a row of sums is none), shown or on a tab not chosen (a detail
// list behind a chart's tab). A count in a window that shows no list
// counts something else, and the counts a window declares apart (below)
// are left out.
QStringList countsApartFromLists(const ListsAndCounts &state);

// What a delete did to a total of every page beside a range (`before` and
// `after` it): where the list of the range only lost rows, the total lost as
// many. A line each.
QStringList totalsApartFromDelete(const ListsAndCounts &before, const ListsAndCounts &after);

// The rows each list held `before` that it no longer holds `after` (a row
// told apart from others by its texts, not its figures: a row numbered anew
// or a count in it changed is the same row), with the list's name.
QList<std::pair<QString, QString>> rowsGone(const ListsAndCounts &before, const ListsAndCounts &after);

} // namespace testing_support
