#pragma once

#include "support/output_capture.h"
#include "support/rows_under_title.h"
#include "support/server_loss_sweep.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace testing_support {

// Whether what a window prints, exports and saves is what it lists, list
// by list, filled by each of the window's reads: every command that reads
// (查看, 察看, 统计, 刷新, 汇总; 查询 and 查找 once for each of the searched
// texts, which match rows), found on every page of the window and on the
// panels a read shows, each taken in the window opened afresh.
//
// - After each read, every print and export (OutputCapture) lies within what
//   its title names (rowsOutsideTheirTitle): its departments, status and
//   period.
// - Then each choice the window offers is made in turn (a row of each list
//   and tree, a combo box's next choice, a date or number stepped, a tick, a
//   panel), and the read taken again after each: a choice that reads
//   nothing moves no title without its rows, nor the rows printed while the
//   lists shown stay; a choice that reads is a read like the others.
// - With a server that can be stopped: once a choice that reads nothing has
//   been made, the read is taken with the server stopped; a read that found
//   the server gone changes nothing at all: not the rows, captions, titles
//   and texts the window shows, not what it prints and exports.
// - A window that offers a print or export and never had rows in any of
//   them is a fault: the check would prove nothing there.
class ListReadsCheck {
public:
    using Window = WindowUnderCheck;

    explicit ListReadsCheck(platform::Database &db, QStringList leftOut = {});

    // A read, and the steps (tabs, views, commands) that bring its command
    // into sight in the window as it opens.
    struct Read {
        QStringList way;
        QString name;
        QString search = {}; // what a search looks for

        // Where the read is taken: "页 ⇒ 命令「查找的文字」".
        QString describe() const;
        // As text fields, and back: so that a test can name a read and take it alone.
        QStringList fields() const;
        static Read fromFields(const QStringList &fields);
        bool operator==(const Read &) const = default;
    };

    // The faults found in the window, one line each, starting with `caption`.
    QStringList check(const QString &caption, const Window &window);

    // The reads check() takes, in its order, found as it finds them (a read
    // that brings others into sight is taken for them, without its choices);
    // `faults` gets the fault of a window that offers a print or an export
    // none of whose reads filled it with rows.
    QList<Read> readsOf(const QString &caption, const Window &window, QStringList &faults);
    // The faults check() finds for this one read, the window opened afresh;
    // a read whose command is not in sight there is a fault too.
    QStringList checkOne(const QString &caption, const Window &window, const Read &read);

    // Each read taken, a line each, with what each of its outputs was
    // titled and how many rows it had after it.
    const QStringList &readsTaken() const { return m_readsTaken; }

private:
    void begin(const QString &caption, const Window &window);
    // The reads in sight as the window opens, on each of its pages and in
    // each of its views; false when it did not open.
    bool findFirstReads();
    void end();
    void checkRead(const Read &read);
    bool openAt(const Read &read);
    // Takes the read (its search typed first), with the server answering or
    // not; whether it found the server gone.
    bool take(const Read &read, bool serverStopped = false);
    // The search of a read typed into the bar beside its button.
    void typeSearchOf(const Read &read);
    void findReads(const QStringList &way);
    std::optional<WindowCommand> command(const QString &name) const;
    std::optional<UserStep> step(const QString &name) const;
    WindowCapture captured(const QString &when);
    void fault(const QString &where, const QStringList &lines);

    platform::Database &m_db;
    QStringList m_leftOut;
    OutputCapture m_capture;
    OfficeDepartments m_office;
    const Window *m_target = nullptr;
    QString m_caption;
    QPointer<QWidget> m_window;
    QList<Read> m_reads;
    QSet<QString> m_readNames;
    QStringList m_faults;
    QSet<QString> m_faultsSeen;
    QStringList m_readsTaken;
    bool m_offersOutput = false;
    bool m_hadRows = false;
    bool m_logged = false; // CALVENTO_CAPTURE_LOG set: each step and capture is told on the error output
};

} // namespace testing_support
