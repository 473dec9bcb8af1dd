#pragma once

#include "support/output_capture.h"
#include "support/server_loss_sweep.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace testing_support {

// Whether what a window prints, exports and saves is what it shows, choice
// by choice. What each of its print, export and file-save commands would
// produce and which of its commands are offered (OutputCapture) is captured
// before and after each choice a user makes in it:
//
// - Each choice (a row of each list and tree: the first, the last and one
//   between; a tab, a combo box's next choice, a spin box or date box
//   stepped, a tick, a panel), from the window as it opens, is taken with
//   the database server stopped. A choice that found the server gone leaves
//   every capture as it was; the choice is then taken again with the server
//   answering, and the window brought up to date, for the next. A choice
//   that read nothing moves no title, file name or question without the
//   rows under it, and a department chosen in a tree without a read moves
//   no printed row while the window lists what it listed.
// - With the server answering, in the window opened afresh and its rows
//   chosen as before (the one between the first and the last last): in
//   each list that reads when a row is clicked, and each department tree,
//   the first row clicked and the mark moved down by the arrow key: what the
//   window shows and produces then is what a click on the row moved to
//   gives, and a move that read nothing moves no title without its rows (in
//   a tree, no rows either).
// - A date typed or a number stepped without a read moves no title without
//   its rows.
//
// A choice the window leaves empty as it opens (a month) is made first.
// "Brought up to date" is what a user does before printing: the window's
// 刷新, 汇总, 查看工资 or 统计 pressed.
class ShownOutputCheck {
public:
    using Window = WindowUnderCheck;

    explicit ShownOutputCheck(platform::Database &db, QStringList leftOut = {});

    // The faults found in the window, one line each, starting with `caption`.
    QStringList check(const QString &caption, const Window &window);

    // Commands the window's first capture produced something with, and the
    // steps taken.
    int commandsCaptured() const { return m_commands; }
    int stepsTaken() const { return m_steps; }

private:
    void choicesWithTheServerStopped();
    void arrowKeys();
    void typedDatesAndNumbers();
    // The window opened again, a choice it leaves empty made and, when
    // `rowsTaken`, its rows chosen; false when it did not open.
    bool openAfresh(bool rowsTaken);
    bool takeWithTheServerStopped(const UserStep &step);
    void bringUpToDate();
    QList<UserStep> selectorSteps() const;
    std::optional<UserStep> find(const QString &name) const;
    void fault(const QString &where, const QStringList &lines);
    void log(const QString &when, const WindowCapture &captured) const;

    platform::Database &m_db;
    QStringList m_leftOut;
    OutputCapture m_capture;
    const Window *m_target = nullptr;
    QString m_caption;
    QPointer<QWidget> m_window;
    QStringList m_faults;
    int m_commands = 0;
    int m_steps = 0;
    bool m_logged = false; // CALVENTO_CAPTURE_LOG set: each step and capture is told on the error output
};

} // namespace testing_support
