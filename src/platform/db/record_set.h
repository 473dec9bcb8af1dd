#pragma once

#include "platform/db/query.h"
#include "platform/db/row_version.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <utility>

namespace platform {

// What happened to an editable record set, for the grids that show it.
struct RecordSetChange {
    enum Kind {
        Reset,         // opened, closed or read again: everything may differ
        RowChanged,    // the values of `row` changed
        RowInserted,   // `row` was added
        RowRemoved,    // `row` is gone
        CurrentChanged // the current row is now `row` (0-based, -1 for none)
    };
    Kind kind = Reset;
    int row = -1;
};

// An editable record set over a statement, as the record windows edit their
// data through it: a current row, the states browse, insert and edit, and a
// post that writes the row back to its one table.
//
// The table and its key are set once (setUpdateTable) and stay when the
// statement changes. A post writes only the table's own columns (a record set
// over a join writes its table alone), in one statement with bound values:
// an insert writes the columns that hold a value; an update writes the
// columns whose value changed, by the key and the original values of those
// columns, and is refused with RecordChangedError when that matches no row
// (another copy changed or deleted it). An unchanged row sends nothing.
// A failed post leaves the state and the typed values as they were.
//
// Values typed as text for a number column are converted at the post (an
// empty text is NULL); a text that is no number fails the post, on both
// engines alike. Field masks and display formats are kept per open: an
// after-open hook sets them, as the record windows expect.
class RecordSet : public Query {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Hook = std::function<void(RecordSet &)>;
    // Returns false to refuse the post (nothing is written, the state stays).
    using PostHook = std::function<bool(RecordSet &)>;
    using Observer = std::function<void(const RecordSetChange &)>;

    explicit RecordSet(Database &db);

    // The table a post writes and its key columns (none: every column of the
    // row identifies it, as for a table without a key).
    void setUpdateTable(const QString &table, const QStringList &keyFields = {});
    QString updateTable() const { return m_table; }
    QStringList keyFields() const { return m_keyFields; }
    // Gives the key of a new row whose key is empty when it is posted; called
    // inside the post's transaction, so a failed insert takes nothing of it.
    void setKeySource(std::function<QVariant()> source) { m_keySource = std::move(source); }

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // A value was set since the row entered the edit or insert state.
    bool isModified() const { return m_modified; }

    void open() override;
    void close() override;
    // A failed read leaves the state and the field attributes of the open
    // before as well, and the grids are told of the rows they show again.
    void openInstead(const std::function<void()> &prepare) override;
    void moveTo(int index) override;
    // On an editable record set an empty row added by an editor is an insert.
    void appendEmptyRow() override { append(); }
    // Sets a field of the current row; a browsed row enters the edit state
    // (an empty record set a new row).
    void setValue(const QString &field, const QVariant &value) override;
    void sortBy(const QString &field, bool descending) override;

    // Posts a pending row first, then adds an empty row at the end (insert state).
    void append();
    // Puts the current row into the edit state (an empty record set: append).
    void edit();
    // Writes the pending row; false when a before-post hook refused it. A
    // browsed row has nothing to post (true).
    bool post();
    // Drops the pending changes (a new row goes away).
    void cancel();
    // Deletes the current row from its table (a new row is only dropped).
    // Asks nothing: the windows ask first.
    void deleteRecord();
    // Runs the statement again and returns to the row with the same key (or
    // the same position when it is gone). A pending row is posted first. A
    // read that fails leaves the rows, the row and the state as they were
    // (as openInstead), and the failure goes on.
    void requery();
    // requery(), and where it fails `written()` first: the window puts into
    // the rows kept what its write stored (takeOutRow, putInRow). A window
    // whose read again is its own (openInstead) does the same around it.
    template <typename Written>
    void requeryOr(Written &&written)
    {
        try {
            requery();
        } catch (...) {
            std::invoke(std::forward<Written>(written));
            throw;
        }
    }
    // What a write stored, into rows the set could not read again, the grids
    // told of each change; on a browsed set. The row whose key (the key
    // fields' values) is `key` taken out (a write deleted it); false when
    // none holds it. The set stays on its row, or the next after one taken
    // out (the one before, after the last).
    bool takeOutRow(const QVariantList &key);
    // The fields of the row whose key is `key` given the values a write
    // stored (a write changed it), or, where no row holds it, a new row at
    // the end with its key and those values (a write added it).
    void putInRow(const QVariantList &key, const QVariantMap &values);
    // Moves to the first row whose fields hold the values; false (not moved) when none.
    bool locate(const QStringList &fields, const QVariantList &values);
    // The key values of the current row as read (empty without a row).
    QVariantList currentKey() const;

    // Hooks windows attach while they exist; the id detaches them.
    int addBeforeOpen(Hook hook) { return addHook(m_beforeOpen, std::move(hook)); }
    int addAfterOpen(Hook hook) { return addHook(m_afterOpen, std::move(hook)); }
    int addAfterScroll(Hook hook) { return addHook(m_afterScroll, std::move(hook)); }
    int addBeforePost(PostHook hook);
    int addObserver(Observer observer) { return addHook(m_observers, std::move(observer)); }
    void removeHook(int id);

    // Field attributes of this open (cleared when the statement runs again).
    void setEditMask(const QString &field, const QString &mask);
    QString editMask(const QString &field) const;
    void setDisplayFormat(const QString &field, const QString &format);
    QString displayFormat(const QString &field) const;
    // Significant digits a number without display format shows (15 unless set).
    void setDisplayPrecision(const QString &field, int digits);
    int displayPrecision(const QString &field) const;

private:
    template <typename F>
    int addHook(std::map<int, F> &hooks, F hook)
    {
        hooks.emplace(++m_lastHookId, std::move(hook));
        return m_lastHookId;
    }
    void runHooks(const std::map<int, Hook> &hooks);
    void notify(RecordSetChange::Kind kind, int row);
    void scrolled();
    void checkActive() const;
    void postIfEditing();
    void loadTableColumns();
    bool isTableColumn(int field) const;
    bool isKeyField(int field) const;
    QVariant storedValue(int field, const QVariant &value) const;
    // The first row whose fields hold the values; -1 when none.
    int rowHolding(const QStringList &fields, const QVariantList &values) const;
    int rowOfKey(const QVariantList &key) const;
    QString whereClause(const QVariantList &original, QVariantMap &params) const;
    RowVersion versionAsRead(const QVariantList &original, const QList<int> &fields) const;
    void writeInsert();
    bool writeUpdate();

    QString m_table;
    QStringList m_keyFields;
    QStringList m_tableColumns; // lower case, read once
    std::function<QVariant()> m_keySource;

    State m_state = State::Inactive;
    bool m_modified = false;
    QVariantList m_original; // the row before the edit
    int m_rowBeforeInsert = -1;

    QHash<QString, QString> m_editMasks;      // lower-case field -> mask
    QHash<QString, QString> m_displayFormats; // lower-case field -> format
    QHash<QString, int> m_displayPrecisions;  // lower-case field -> significant digits

    int m_lastHookId = 0;
    std::map<int, Hook> m_beforeOpen, m_afterOpen, m_afterScroll;
    std::map<int, PostHook> m_beforePost;
    std::map<int, Observer> m_observers;
};

} // namespace platform
