/*
 * Adds editing to Query's in-memory rows: a record set moves between Inactive, Browse, Edit and
 * Insert, changes cells in memory, and writes one row at a time back to the single table set by
 * setUpdateTable. Every move goes through moveTo, which first posts a pending edit; post() runs
 * the before-post hooks and then writes an INSERT or an UPDATE. Updates and deletes run in a
 * Transaction, check through RowVersion that the row is still as it was read, and must affect
 * exactly one row. Observers hear of each reset, move, inserted, changed and removed row, and
 * hooks run before and after opening and after scrolling.
 */
#include "platform/db/record_set.h"

#include "platform/text/number_format.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Bool counts as an integer, so text typed into a boolean column is parsed as a whole number by
// storedValue.
bool isIntegerType(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
           || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::Bool;
}

bool isNumberType(int type)
{
    return isIntegerType(type) || type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

RecordSet::RecordSet(Database &db) : Query(db) {}

void RecordSet::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    m_table = table;
    m_keyFields = keyFields;
    m_tableColumns.clear();
}

int RecordSet::addBeforePost(PostHook hook) { return addHook(m_beforePost, std::move(hook)); }

// The id is erased from every map; erasing an id a map lacks does nothing, so any hook or observer
// can be removed this way.
void RecordSet::removeHook(int id)
{
    m_beforeOpen.erase(id);
    m_afterOpen.erase(id);
    m_afterScroll.erase(id);
    m_beforePost.erase(id);
    m_observers.erase(id);
}

void RecordSet::runHooks(const std::map<int, Hook> &hooks)
{
    // The copy also means a hook added during the run waits for the next one, while a hook removed
    // during it still runs this time.
    const std::map<int, Hook> copy = hooks; // a hook may detach itself
    for (const auto &[id, hook] : copy)
        hook(*this);
}

void RecordSet::notify(RecordSetChange::Kind kind, int row)
{
    // Copied for the same reason as in runHooks.
    const std::map<int, Observer> copy = m_observers;
    for (const auto &[id, observer] : copy)
        observer(RecordSetChange{kind, row});
}

void RecordSet::scrolled()
{
    // After-scroll hooks need a row to read, so they run only on one; observers are told even past
    // the end, with -1 as the row.
    const bool onRow = position() >= 0 && position() < recordCount();
    if (onRow)
        runHooks(m_afterScroll);
    notify(RecordSetChange::CurrentChanged, onRow ? position() : -1);
}

void RecordSet::checkActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("记录集已关闭，不能执行此操作。"), sql());
}

void RecordSet::postIfEditing()
{
    if (isEditing() && !post())
        throw DbError(QStringLiteral("待保存的记录没有提交。"), sql());
}

void RecordSet::open()
{
    runHooks(m_beforeOpen);
    // Reset before the run, so a failed open leaves a set that reports Inactive with no edit
    // pending.
    m_state = State::Inactive;
    m_modified = false;
    m_original.clear();
    m_editMasks.clear();
    m_displayFormats.clear();
    m_displayPrecisions.clear();
    try {
        Query::open();
    } catch (...) {
        // run() has already cleared the rows before failing, so observers are told to drop what
        // they show.
        notify(RecordSetChange::Reset, -1);
        throw;
    }
    m_state = State::Browse;
    // Loaded only after the rows are in; a missing update table throws here with the state already
    // Browse.
    loadTableColumns();
    runHooks(m_afterOpen);
    notify(RecordSetChange::Reset, -1);
    // Query sets the position to 0 without moveTo(), so the move to the first row is reported
    // here, after the reset.
    if (!isEmpty())
        scrolled();
}

void RecordSet::openInstead(const std::function<void()> &prepare)
{
    // Query::openInstead calls this class's open(), which clears the edit state, masks and formats
    // before it can fail, so they are saved here and restored alongside the rows Query restores.
    const State state = m_state;
    const bool modified = m_modified;
    const QVariantList original = m_original;
    const QHash<QString, QString> editMasks = m_editMasks;
    const QHash<QString, QString> displayFormats = m_displayFormats;
    const QHash<QString, int> displayPrecisions = m_displayPrecisions;
    try {
        Query::openInstead(prepare);
    } catch (...) {
        m_state = state;
        m_modified = modified;
        m_original = original;
        m_editMasks = editMasks;
        m_displayFormats = displayFormats;
        m_displayPrecisions = displayPrecisions;
        // The failed open already reported a reset with no rows; observers hear again so they show
        // the restored rows and position.
        notify(RecordSetChange::Reset, -1);
        if (isActive() && !isEmpty())
            notify(RecordSetChange::CurrentChanged, position() < recordCount() ? position() : -1);
        throw;
    }
}

void RecordSet::close()
{
    const bool wasActive = isActive();
    Query::close();
    m_state = State::Inactive;
    m_modified = false;
    m_original.clear();
    m_editMasks.clear();
    m_displayFormats.clear();
    m_displayPrecisions.clear();
    // Closing a closed set says nothing, so observers are not reset twice.
    if (wasActive)
        notify(RecordSetChange::Reset, -1);
}

void RecordSet::moveTo(int index)
{
    // postIfEditing throws when a before-post hook refuses, and the position then stays as it was.
    postIfEditing(); // moving, even to the same row, ends an edit as the grids expect
    if (index == position())
        return;
    Query::moveTo(index);
    scrolled();
}

void RecordSet::setValue(const QString &field, const QVariant &value)
{
    checkActive();
    // Checked before edit() so an unknown field does not leave an edit begun; from Browse the
    // first change saves the original row, and on an empty set edit() appends a row first.
    if (fieldIndex(field) < 0)
        throw DbError(QStringLiteral("找不到字段“%1”。").arg(field), sql());
    if (m_state == State::Browse)
        edit();
    Query::setValue(field, value);
    m_modified = true;
    notify(RecordSetChange::RowChanged, position());
}

void RecordSet::sortBy(const QString &field, bool descending)
{
    // Posted first because the sort ends at the first row, where a pending edit or insert would
    // stand on another record.
    postIfEditing();
    Query::sortBy(field, descending);
    notify(RecordSetChange::Reset, -1);
    scrolled();
}

void RecordSet::append()
{
    checkActive();
    postIfEditing();
    // Kept so cancel() can return to the row that was current before the new one.
    m_rowBeforeInsert = position();
    // The empty row is entered without moveTo(), so no post is attempted for it; it is reported as
    // inserted and then as current.
    Query::appendEmptyRow();
    m_state = State::Insert;
    m_modified = false;
    m_original.clear();
    notify(RecordSetChange::RowInserted, position());
    scrolled();
}

void RecordSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (isEmpty()) {
        append();
        return;
    }
    // The row before its first change; cancel() puts it back, and an update uses it to find and
    // check the row in the table.
    m_original = currentRow();
    m_state = State::Edit;
    m_modified = false;
}

bool RecordSet::post()
{
    if (!isEditing())
        return true;
    // Hooks run in ascending id order over a copy; the first that returns false stops the post and
    // leaves the edit pending.
    const std::map<int, PostHook> hooks = m_beforePost;
    for (const auto &[id, hook] : hooks)
        if (!hook(*this))
            return false;
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("记录集没有可以写入的表。"), sql());
    loadTableColumns();
    if (m_state == State::Insert)
        writeInsert();
    else
        writeUpdate();
    // When writeUpdate finds no changed column it writes nothing, and the edit still ends here.
    m_state = State::Browse;
    m_modified = false;
    m_original.clear();
    notify(RecordSetChange::RowChanged, position());
    return true;
}

void RecordSet::cancel()
{
    if (m_state == State::Edit) {
        // Restored from the copy edit() took, undoing every change since.
        mutableRows()[size_t(position())] = m_original;
        m_original.clear();
        m_state = State::Browse;
        m_modified = false;
        notify(RecordSetChange::RowChanged, position());
    } else if (m_state == State::Insert) {
        const int removed = position();
        mutableRows().erase(mutableRows().begin() + removed);
        m_state = State::Browse;
        m_modified = false;
        // Example: at row 1 of three rows, append adds row 3 and moves to it; cancel removes it
        // and moves to clamp(1, 0, 2) = 1. Query::moveTo is used since nothing is left to post,
        // and the move is reported once after the removal.
        Query::moveTo(std::clamp(m_rowBeforeInsert, 0, std::max(recordCount() - 1, 0)));
        notify(RecordSetChange::RowRemoved, removed);
        scrolled();
    }
}

void RecordSet::deleteRecord()
{
    checkActive();
    // A row being inserted was never written, so deleting it only drops it from memory.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is undone first so the WHERE clause and the check use the values as read, not
    // as typed.
    cancel();
    if (position() < 0 || position() >= recordCount())
        throw DbError(QStringLiteral("记录集是空的，没有可以删除的记录。"), sql());
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("记录集没有可以写入的表。"), sql());
    loadTableColumns();
    QVariantMap params;
    const QString where = whereClause(currentRow(), params);
    {
        Transaction transaction(database());
        // The row must still be as shown: every column of the table it holds.
        QList<int> shown;
        // Every non-key table column goes into the check, so a row someone changed after it was
        // read is not deleted.
        for (int field = 0; field < fieldCount(); ++field)
            if (isTableColumn(field) && !isKeyField(field))
                shown << field;
        versionAsRead(currentRow(), shown).check(database());
        // Zero or several rows gone throws RecordChangedError before commit is reached, and the
        // row stays in memory.
        if (database().execute(QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE ") + where, params)
            != 1)
            throw RecordChangedError();
        transaction.commit();
    }
    const int removed = position();
    mutableRows().erase(mutableRows().begin() + removed);
    // The same index now holds the next row; deleting the last of three (index 2) moves to min(2,
    // 1) = 1.
    Query::moveTo(std::min(removed, std::max(recordCount() - 1, 0)));
    notify(RecordSetChange::RowRemoved, removed);
    scrolled();
}

void RecordSet::requery()
{
    checkActive();
    postIfEditing();
    // Key and index are taken before reopening so the same record can be found among the new rows.
    const QVariantList key = currentKey();
    const int at = position();
    // A no-op prepare reruns the same statement and values; if that fails the old rows and
    // position stay.
    openInstead([] {});
    if (!key.isEmpty() && locate(m_keyFields, key))
        return;
    // Without the key the old index is clamped: at index 7 of a set that shrank to 4 rows it lands
    // on 3.
    if (!isEmpty())
        moveTo(std::clamp(at, 0, recordCount() - 1));
}

int RecordSet::rowHolding(const QStringList &fields, const QVariantList &values) const
{
    QList<int> indexes;
    // Names are resolved before any row is scanned, so an unknown field throws even on an empty
    // set. Rows are checked in order and the first match wins; a value missing from values
    // compares as NULL.
    for (const QString &field : fields) {
        indexes.append(fieldIndex(field));
        if (indexes.last() < 0)
            throw DbError(QStringLiteral("找不到字段“%1”。").arg(field), sql());
    }
    for (int r = 0; r < recordCount(); ++r) {
        const QVariantList &row = rows()[size_t(r)];
        bool match = true;
        for (int i = 0; i < indexes.size() && match; ++i)
            match = sameStoredValue(row.at(indexes.at(i)), values.value(i));
        if (match)
            return r;
    }
    return -1;
}

int RecordSet::rowOfKey(const QVariantList &key) const
{
    // One value is needed per key field; the lookup is a linear scan.
    if (m_keyFields.isEmpty() || key.size() != m_keyFields.size())
        throw DbError(QStringLiteral("记录集没有与之相符的关键字段。"), sql());
    return rowHolding(m_keyFields, key);
}

bool RecordSet::takeOutRow(const QVariantList &key)
{
    checkActive();
    // Only the row in memory goes; the database is not touched.
    const int removed = rowOfKey(key);
    if (removed < 0)
        return false;
    const int at = position();
    mutableRows().erase(mutableRows().begin() + removed);
    notify(RecordSetChange::RowRemoved, removed);
    // Nothing is reported when an earlier row goes, since the current record stays; removing the
    // current row lands on the next one, or the new last, and is reported as a move; a later row
    // needs no move.
    if (removed < at) {
        Query::moveTo(at - 1); // the same row, one place up
    } else if (removed == at) {
        Query::moveTo(std::min(removed, std::max(recordCount() - 1, 0)));
        scrolled();
    }
    return true;
}

void RecordSet::putInRow(const QVariantList &key, const QVariantMap &values)
{
    checkActive();
    QList<int> fields;
    // Every name is checked before any row changes, so a bad name leaves the rows as they were.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        fields.append(fieldIndex(it.key()));
        if (fields.last() < 0)
            throw DbError(QStringLiteral("找不到字段“%1”。").arg(it.key()), sql());
    }
    int row = rowOfKey(key);
    const bool added = row < 0;
    // With no row of that key one is added at the end, NULL except for the key fields, and the
    // position does not move. Values are stored as given, without the conversion setValue applies.
    if (added) {
        QVariantList empty(fieldCount());
        for (int i = 0; i < m_keyFields.size(); ++i)
            empty[fieldIndex(m_keyFields.at(i))] = key.at(i);
        mutableRows().push_back(empty);
        row = recordCount() - 1;
    }
    QVariantList &stored = mutableRows()[size_t(row)];
    int i = 0;
    // QVariantMap iterates in key order both times, so fields.at(i) belongs to the i-th value.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        stored[fields.at(i++)] = it.value();
    notify(added ? RecordSetChange::RowInserted : RecordSetChange::RowChanged, row);
}

bool RecordSet::locate(const QStringList &fields, const QVariantList &values)
{
    checkActive();
    const int row = rowHolding(fields, values);
    if (row < 0)
        return false;
    // Goes through moveTo, so a pending edit is posted first and may throw.
    moveTo(row);
    return true;
}

QVariantList RecordSet::currentKey() const
{
    if (m_keyFields.isEmpty() || !isActive() || position() < 0 || position() >= recordCount())
        return {};
    // During an edit the key comes from the row as read, so a key field being changed still names
    // the stored record; in an insert it is the new row's key.
    const QVariantList &row = m_state == State::Edit ? m_original : currentRow();
    QVariantList key;
    for (const QString &field : m_keyFields) {
        const int index = fieldIndex(field);
        key.append(index >= 0 ? row.value(index) : QVariant());
    }
    return key;
}

void RecordSet::setEditMask(const QString &field, const QString &mask) { m_editMasks.insert(field.toLower(), mask); }

QString RecordSet::editMask(const QString &field) const { return m_editMasks.value(field.toLower()); }

void RecordSet::setDisplayFormat(const QString &field, const QString &format)
{
    m_displayFormats.insert(field.toLower(), format);
}

QString RecordSet::displayFormat(const QString &field) const { return m_displayFormats.value(field.toLower()); }

void RecordSet::setDisplayPrecision(const QString &field, int digits)
{
    m_displayPrecisions.insert(field.toLower(), digits);
}

int RecordSet::displayPrecision(const QString &field) const
{
    // A field without a set precision reports 15.
    return m_displayPrecisions.value(field.toLower(), 15);
}

void RecordSet::loadTableColumns()
{
    // Read once per table and kept in lower case until setUpdateTable names another; an empty list
    // is taken as a missing table.
    if (m_table.isEmpty() || !m_tableColumns.isEmpty())
        return;
    for (const QString &column : database().columnNames(m_table))
        m_tableColumns.append(column.toLower());
    if (m_tableColumns.isEmpty())
        throw DbError(QStringLiteral("表“%1”不存在。").arg(m_table), sql());
}

bool RecordSet::isTableColumn(int field) const
{
    // A name read twice (a joined column of the same name) is written from its first field.
    return m_tableColumns.contains(fieldName(field).toLower()) && fieldIndex(fieldName(field)) == field;
}

bool RecordSet::isKeyField(int field) const { return m_keyFields.contains(fieldName(field), Qt::CaseInsensitive); }

QVariant RecordSet::storedValue(int field, const QVariant &value) const
{
    if (value.isNull())
        return {};
    const int type = fieldType(field);
    // Text for a numeric column is parsed: blank text stores NULL, an integer column also takes a
    // whole-valued decimal ("12.0" gives 12, "12.5" throws), and a floating column takes what
    // strToStoredFloat accepts; anything else throws naming value and field.
    if (value.typeId() == QMetaType::QString && isNumberType(type)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        bool ok = false;
        if (isIntegerType(type)) {
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                return whole;
            const double number = text.toDouble(&ok);
            if (ok && std::isfinite(number) && number == std::floor(number))
                return qlonglong(number);
        } else if (const std::optional<double> number = strToStoredFloat(text, fieldName(field))) {
            return *number;
        }
        throw DbError(QStringLiteral("“%1”不是数值字段%2的有效值。")
                          .arg(value.toString(), fieldName(field)),
                      sql());
    }
    // A non-text value for a text column is converted first and then made text, so true becomes
    // "-1" and a date "yyyy-MM-dd"; byte arrays keep their type.
    if (type == QMetaType::QString && value.typeId() != QMetaType::QString
        && value.typeId() != QMetaType::QByteArray && value.canConvert<QString>())
        return toStorage(value, fieldName(field)).toString();
    return toStorage(value, fieldName(field));
}

QString RecordSet::whereClause(const QVariantList &original, QVariantMap &params) const
{
    QStringList terms;
    const auto term = [&](int field) {
        const QString name = fieldName(field);
        // NULL is matched with IS NULL, since "= NULL" matches no row; other values become
        // parameters "o" plus the field index, such as ":o2", apart from the "n" and "v" names of
        // writes that share the map.
        if (original.value(field).isNull()) {
            terms.append(name + QStringLiteral(" IS NULL"));
        } else {
            const QString param = QStringLiteral("o") + QString::number(field);
            terms.append(name + QStringLiteral(" = :") + param);
            params.insert(param, original.value(field));
        }
    };
    // Key fields alone identify the row when set; without them every table column of the row must
    // match.
    if (!m_keyFields.isEmpty()) {
        for (const QString &key : m_keyFields) {
            const int field = fieldIndex(key);
            if (field < 0)
                throw DbError(QStringLiteral("记录集中没有关键字段“%1”。").arg(key), sql());
            term(field);
        }
    } else {
        for (int field = 0; field < fieldCount(); ++field)
            if (isTableColumn(field))
                term(field);
    }
    return terms.join(QStringLiteral(" AND "));
}

// The row as read for the check before a write: its key (without one, every
// column of the table) and the given fields, compared exactly.
RowVersion RecordSet::versionAsRead(const QVariantList &original, const QList<int> &fields) const
{
    QVariantMap key, values;
    if (!m_keyFields.isEmpty()) {
        for (const QString &name : m_keyFields)
            key.insert(name, original.value(fieldIndex(name)));
    } else {
        for (int field = 0; field < fieldCount(); ++field)
            if (isTableColumn(field))
                key.insert(fieldName(field), original.value(field));
    }
    for (int field : fields)
        values.insert(fieldName(field), original.value(field));
    return RowVersion(m_table, key, values);
}

void RecordSet::writeInsert()
{
    QVariantList &row = mutableRows()[size_t(position())];
    const QVariantList before = row;
    try {
        Transaction transaction(database());
        // Only a single key field still NULL is filled, inside the try so a failure undoes it with
        // the rest.
        if (m_keySource && m_keyFields.size() == 1) {
            const int key = fieldIndex(m_keyFields.first());
            if (key >= 0 && row.at(key).isNull())
                row[key] = toStorage(m_keySource());
        }
        QVariantList stored = row;
        QStringList columns, values;
        QVariantMap params;
        for (int field = 0; field < fieldCount(); ++field) {
            if (!isTableColumn(field))
                continue;
            stored[field] = storedValue(field, row.at(field));
            // NULL columns are left out of the INSERT so the table's default applies; with none
            // left the row goes in as DEFAULT VALUES.
            if (stored.at(field).isNull())
                continue;
            const QString param = QStringLiteral("v") + QString::number(field);
            columns.append(fieldName(field));
            values.append(QStringLiteral(":") + param);
            params.insert(param, stored.at(field));
        }
        QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" DEFAULT VALUES");
        if (!columns.isEmpty())
            sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
        database().execute(sql, params);
        transaction.commit();
        // The row takes the converted values only after the commit; on any failure the catch
        // restores it as typed.
        row = stored;
    } catch (...) {
        row = before;
        throw;
    }
}

bool RecordSet::writeUpdate()
{
    QVariantList &row = mutableRows()[size_t(position())];
    QVariantList stored = row;
    QStringList assignments;
    QVariantMap params;
    for (int field = 0; field < fieldCount(); ++field) {
        if (!isTableColumn(field))
            continue;
        stored[field] = storedValue(field, row.at(field));
        // Only columns whose stored form differs from the original are assigned, NULL written
        // literally; when none differ no statement runs and the row keeps its values as typed.
        if (sameStoredValue(stored.at(field), m_original.value(field)))
            continue;
        if (stored.at(field).isNull()) {
            assignments.append(fieldName(field) + QStringLiteral(" = NULL"));
        } else {
            const QString param = QStringLiteral("n") + QString::number(field);
            assignments.append(fieldName(field) + QStringLiteral(" = :") + param);
            params.insert(param, stored.at(field));
        }
    }
    if (assignments.isEmpty())
        return false;
    // The row must still be as read: its key, and the columns being changed.
    QList<int> changed;
    // Key fields are left out here since versionAsRead adds the key by itself.
    for (int field = 0; field < fieldCount(); ++field)
        if (isTableColumn(field) && !isKeyField(field) && !sameStoredValue(stored.at(field), m_original.value(field)))
            changed << field;
    const QString where = whereClause(m_original, params);
    Transaction transaction(database());
    versionAsRead(m_original, changed).check(database());
    const int affected = database().execute(QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ")
                                                + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                                                + where,
                                            params);
    // Any count but one means the record changed or vanished since it was read; commit is then
    // skipped, and post() throws with the edit still pending.
    if (affected != 1)
        throw RecordChangedError();
    transaction.commit();
    row = stored;
    return true;
}

} // namespace platform
