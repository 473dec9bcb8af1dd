#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace platform {

// The causes of an engine failure that a user can do something about; every
// other failure is Other.
enum class EngineFailure {
    Other,
    DiskFull, // no room left to write
    Busy,     // another connection held a lock for longer than the wait
    ReadOnly, // the file or the database refuses writes
    Damaged,  // the file is not (or no longer) a sound database
    ConnectionLost, // the database server cannot be reached (any more)
};

// A database failure carrying the engine's own text, so that the top-level
// handler (or a window's rule) can show it, and what caused it where the
// engine said so. The text is always in the user's words: an engine's own
// text (which is English) follows the Chinese sentence DatabaseFailed.
class DbError : public std::runtime_error {
public:
    static inline const QString DatabaseFailed = QStringLiteral("数据库操作失败：");

    // `whileWriting`: the failed statement was a write, or ran inside a
    // transaction (a save), rather than a read.
    explicit DbError(const QString &engineText, const QString &statement = {},
                     EngineFailure failure = EngineFailure::Other, bool whileWriting = false);

    // The text to show: a Chinese sentence, with the engine's text after it.
    QString engineText() const { return m_text; }
    // The text as the engine or the layer gave it, for a box's detail.
    QString detail() const { return m_detail; }
    QString statement() const { return m_statement; }
    EngineFailure failure() const { return m_failure; }
    bool whileWriting() const { return m_whileWriting; }

private:
    QString m_text;
    QString m_detail;
    QString m_statement;
    EngineFailure m_failure;
    bool m_whileWriting;
};

// The failure a window is about to report. Most rules catch a DbError and
// show only their own text; the box that shows it asks here what the engine
// said. Every new DbError replaces it, a statement that goes through clears
// it, and taking it clears it too, so a report never names an older failure.
struct RecentFailure {
    EngineFailure failure = EngineFailure::Other;
    QString engineText;
    bool whileWriting = false;
};
std::optional<RecentFailure> takeRecentFailure();
void forgetRecentFailure();

// One action's own failures (a window's handler): it starts with none, a
// failure it met and did not report is gone when it ends, and an action run
// inside it (a handler of a modal window it opened) neither names the outer
// one's failure nor takes it away. After the outermost action nothing is left.
class RecentFailureScope {
public:
    RecentFailureScope();
    ~RecentFailureScope();
    RecentFailureScope(const RecentFailureScope &) = delete;
    RecentFailureScope &operator=(const RecentFailureScope &) = delete;

private:
    std::optional<RecentFailure> m_outer;
};

// What the user's action under way knows of the database server: once one
// of its statements found the server gone, every later statement of the
// action fails at once (no new wait for a server that does not answer), and
// the action's one box about it is told only once.
struct ServerLoss {
    bool lost = false;
    bool whileWriting = false; // a failed statement was part of a save
    bool told = false;         // a box has said so
    bool savedBefore = false;  // a write of the action had landed before
    QString engineText;
};

// A write of the action under way has landed (committed, or written
// outside a transaction): a server lost after it leaves the save in place,
// and only what the action reads next is missing. A write that is no save
// of the user's (see LossCountedAs) does not count.
void noteWriteLanded();

// While a LossCountedAs lives, what a statement that finds the server gone
// counts as, whatever the statement is, and whether a write that lands is a
// save of the user's:
// - Save: the reads a save makes before it writes (its checks) are part of
//   the save, so nothing was saved; its writes are the user's save.
// - PartOfASave: a write the program makes for a save (the number a new row
//   takes): where it fails, the save failed; where it lands, it is no save
//   of the user's until the save itself lands (a card may take its number
//   as it opens, and be closed unsaved).
// - Read: a note the program keeps for itself (the module last opened):
//   where it fails, nothing was read; where it lands, it is no save of the
//   user's, who only opened something.
enum class CountedAs { Save, PartOfASave, Read };

class LossCountedAs {
public:
    explicit LossCountedAs(CountedAs countedAs);
    ~LossCountedAs();
    LossCountedAs(const LossCountedAs &) = delete;
    LossCountedAs &operator=(const LossCountedAs &) = delete;

private:
    std::optional<CountedAs> m_outer;
};

// Whether a save has declared itself (LossCountedAs Save) under way.
bool lossCountedAsSave();
// Whether a write landing now is a save of the user's: unless a
// LossCountedAs says otherwise.
bool writeIsTheUsers();

// The record of the action under way; nullptr outside any action.
ServerLoss *actionServerLoss();

// Makes `record` the action's record for as long as it lives (the previous
// one comes back after). An action's parts (handlers run by the action
// itself, as a window's first reads while it is shown) share its record.
class ServerLossScope {
public:
    explicit ServerLossScope(ServerLoss &record);
    ~ServerLossScope();
    ServerLossScope(const ServerLossScope &) = delete;
    ServerLossScope &operator=(const ServerLossScope &) = delete;

    // The record this one stands in for while it lives (nullptr: none).
    ServerLoss *outer() const { return m_outer; }

private:
    ServerLoss *m_outer;
};

} // namespace platform
