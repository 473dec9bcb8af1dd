#pragma once

#include "support/output_capture.h"
#include "support/rows_under_title.h"
#include "support/server_loss_sweep.h"
#include "support/stored_rows.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

class QAbstractItemView;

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
// - After each read, each delete in sight taken over the last row of the
//   list the read filled, then over its last two where the list takes
//   several (its question answered yes), in the window filled
//   afresh, then in the window as it opens (no row marked), and so after
//   each tick it offers: no list, print, export or count of the window still shows a
//   record it deleted (deletedRecordsShown), exactly the rows naming what it
//   deleted left the lists, every other row stays, each count and page range
//   that counted a list's rows counts them still (deleteApartFromLists), and
//   every output lies within its title still. The database is put back
//   after each.
// - After each read, each choice and each delete, every count and range
//   beside a list describes what the lists then show, whatever it said
//   before (a range the page shown, a total no fewer than its page, any
//   other count the rows listed), and a count or range that counted a
//   list's rows counts them still once they changed (countsApartFromRows).
// - The reads are found in each view the window offers and after each
//   button or menu entry a user ticks (a search panel it shows); after a
//   read, a command that shows the prints in another view (打印导出) and
//   each view are choices too: a view shows the rows with what they were
//   read for, or none.
// - A window that offers a print or export and never had rows in any of
//   them is a fault: the check would prove nothing there.
// - So is a read that lists no rows (none but a row of sums), unless it is
//   declared to list none by its nature: every delete after it would go
//   untried. A search is taken with a searched text as typed, then as a
//   pattern that finds it anywhere, till one lists rows; a text no form of
//   which lists rows is left out where another text of the search lists
//   rows, and a search none of whose texts list rows is a fault.
// - A row of sums adds up the rows listed above it after each read and
//   each delete (sumRowsApartFromRows).
// - After each delete, and after each other write in sight after a read
//   (checkWritesAfter: a new record, an edit, a generation, a payout, an
//   import, a stop, a recount, taken as a user going on), the list whose row
//   was marked lists what its own read lists from storage then, in the window
//   opened afresh with the same steps; a search is taken again after another
//   department was marked, and other text typed into its box, before the write.
//   With a server, each write and delete is taken once more with the server
//   stopping at the first read after it landed, and compared so too.
// - After each write that stored anything, another computer takes the same
//   write first, once the window listed its rows: the window's write over
//   the list it still shows stores nothing more, or what it stores over the
//   list read afresh (an amount or a state checked against the row shown
//   stores more).
class ListReadsCheck {
public:
    using Window = WindowUnderCheck;

    explicit ListReadsCheck(platform::Database &db, QStringList leftOut = {});

    // A read, and the steps (tabs, views, ticks, commands) that bring its
    // command into sight in the window as it opens.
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
    // The faults check() finds for this one read and the deletes after it,
    // the window opened afresh; a read whose command is not in sight there
    // is a fault too.
    QStringList checkOne(const QString &caption, const Window &window, const Read &read);

    // The faults of the writes in sight after this one read (checkWrites),
    // the window opened afresh for each.
    QStringList checkWritesAfter(const QString &caption, const Window &window, const Read &read);

    // Each read taken, a line each, with what each of its outputs was
    // titled and how many rows it had after it.
    const QStringList &readsTaken() const { return m_readsTaken; }

private:
    // The window opened for the read (a fault where it did not open or the
    // read is not in sight), then `checks` over it.
    QStringList checkAfterRead(const QString &caption, const Window &window, const Read &read,
                               const std::function<void(const Read &)> &checks);
    void begin(const QString &caption, const Window &window);
    // The reads in sight as the window opens, on each of its pages, in each
    // of its views and behind each tick; false when it did not open.
    bool findFirstReads();
    void end();
    void checkReadAndDeletes(const Read &read);
    // Takes the read and its choices; what the window printed and exported
    // right after the read (none when the read was not taken).
    std::optional<WindowCapture> checkRead(const Read &read);
    // Each delete in sight after the read; `afterTheRead` as checkRead found it.
    void checkDeletes(const Read &read, const WindowCapture &afterTheRead);
    // One delete, over a row the read filled (two where `twoRows` and the
    // list takes them), in the window opened with its rows taken or as it
    // opens, and the tick (if any) ticked first.
    // Whether it deleted anything.
    bool takeDelete(const Read &read, const QString &tick, bool rowsTaken, const QString &command,
                    const WindowCapture &afterTheRead, bool twoRows);
    // Each write in sight after the read (a command that adds, edits,
    // generates, pays, imports, stops or recounts; not a read, a delete or
    // an output), taken over the row the read filled as a user goes on
    // (its boxes answered yes, a window it runs accepted as shown): where it
    // stored anything, what the window then lists, counts and sums is what
    // the list's own read lists from storage now.
    void checkWrites(const Read &read);
    // `serverStopsAfter`: with a server, the read the write makes once it
    // landed finds the server stopped; what the window then shows is still
    // what is stored (the written rows with their values, the others kept).
    void takeWrite(const Read &read, const QString &command, bool serverStopsAfter);
    // The window opened afresh, the read taken as a user goes on and the row
    // it filled marked; false where any of it failed.
    bool openWithARowMarked(const Read &read);
    // Presses a write as a user going on (its boxes answered yes, a window
    // it runs saved as shown, what it opened closed after), the server
    // stopping after it landed where `serverStopsAfter` (`stopped` says
    // whether it did); the boxes it showed.
    QStringList pressAsAUserGoingOn(const UserStep &pressed, bool serverStopsAfter, bool &stopped);
    // Another computer takes the write first, once the window listed what
    // `asRead` holds (what it stores then is `writtenElsewhere`): the write
    // taken over the list the window still shows stores nothing, or what it
    // stores over the list read afresh (an amount or a state checked against
    // the row shown, not against what is stored, stores more).
    void takeWriteAfterAnotherComputer(const Read &read, const QString &command, const StoredRows &asRead,
                                       const StoredRows &writtenElsewhere);
    // The write taken over the row the read filled, the database made
    // `writtenElsewhere` (where given) after the read; what is stored then
    // (none when the write was not in sight). `record`: the record to mark
    // where the list shows it (none: the row the read filled), then the
    // record marked (its first two cells).
    std::optional<StoredRows> writeOver(const Read &read, const QString &command, const StoredRows *writtenElsewhere,
                                        QString &record);
    // Presses a write or a delete, the server stopping at the first read
    // after one of its writes landed where `stopping` (what the window then
    // shows is still what is stored: the written rows with their values, the
    // deleted ones gone, the others kept); whether it stopped.
    bool pressWithServerStoppingAfterAWrite(const UserStep &pressed, bool stopping);
    QStringList writeCommandsOf(QWidget *window) const;
    // A delete declared to delete nothing of what the office's reads list.
    bool deletesNothingByItsNature(const QString &command) const;
    // False when two rows were asked for and the list takes only one.
    bool markRowsFilledBy(const QMap<const QWidget *, QString> &before, bool twoRows);
    static QMap<const QWidget *, QString> listTexts(const QWidget *window);
    // Takes the read, and for a search goes on as a user does before a
    // write: the search taken again after another department was marked,
    // then other text typed into its box (so that a write reading again the
    // tree or the box, not what is listed, shows apart from storage). False
    // when the window closed.
    bool takeAsAUserGoesOn(const Read &read);
    // Other text typed into the search's own box, as a user types on.
    void typeOverSearchBoxOf(const Read &read);
    // Marks a department of the window's tree other than the one marked, as
    // a user clicks it; false when it shows no tree with another.
    bool markAnotherDepartment();
    // The rows of the window's list of that name, as ListsAndCounts reads them.
    QStringList rowsOfList(const QString &name) const;
    // The list's rows in the window opened afresh with the read (and tick)
    // taken: what the list's own read lists from storage now.
    std::optional<QStringList> rowsReadAfresh(const Read &read, const QString &tick, bool rowsTaken,
                                              const QString &list);
    static QStringList listApartFromStored(const QString &list, const QStringList &shown, const QStringList &stored);
    bool isLeftOut(const QString &name) const;
    // The commands taken as choices after the read: one that shows the
    // prints in another view, then each view (the read's own first).
    QStringList viewChoicesAfter(const Read &read, const WindowCapture &shown) const;
    std::optional<UserStep> choiceStep(const QString &name) const;
    // The window opened afresh (its rows taken as the checks take them, or
    // not), the read's way taken.
    bool openAt(const Read &read, bool rowsTaken = true);
    // Takes the read (its search typed first), with the server answering or
    // not; whether it found the server gone.
    bool take(const Read &read, bool serverStopped = false);
    // The read taken in the window opened afresh; a search with each form of
    // its text in turn till one lists rows (the read names the form taken).
    // False when the window did not open or closed.
    bool takeTillItLists(Read &read);
    // A read declared to list no rows by its nature (the check proves
    // nothing over it and says so in its table).
    bool listsNothingByItsNature(const Read &read) const;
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
    QPointer<QAbstractItemView> m_markedList; // the list whose rows the delete took
    bool m_serverStopsAfterTheWrite = false;  // the delete under way: the server stops at its read again
    QList<Read> m_reads;
    QStringList m_viewChoices; // of the read under way
    QSet<QString> m_readNames;
    QStringList m_faults;
    QSet<QString> m_faultsSeen;
    QStringList m_readsTaken;
    bool m_offersOutput = false;
    bool m_hadRows = false;
    bool m_logged = false; // CALVENTO_CAPTURE_LOG set: each step and capture is told on the error output
};

} // namespace testing_support
