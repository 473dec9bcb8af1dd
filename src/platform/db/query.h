#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace platform {

// A statement with its result, read row by row like a static cursor: the
// rows are fetched when the statement opens, so navigation, counting and
// client-side sorting never go back to the engine. NULL reads as 0 or as
// empty text through the typed readers.
class Query {
public:
    explicit Query(Database &db);
    virtual ~Query() = default;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Replacing the text closes the query and forgets the bound values.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }

    // Parameters are matched regardless of letter case. Booleans are bound as
    // -1/0, dates as "yyyy-mm-dd", date-times as "yyyy-mm-dd hh:mm:ss", a null
    // QString as an empty text; an empty QVariant binds NULL.
    Query &bind(const QString &name, const QVariant &value);

    virtual void open(); // runs the statement and keeps its rows
    int execute();  // runs a statement without rows; returns the rows affected
    // The same for callers that report a failure in their own words: false
    // (and the query closed) when the engine refused the statement.
    bool tryOpen();
    bool tryExecute();
    virtual void close();
    bool isActive() const { return m_active; }
    // Runs `prepare`, which gives the query another statement and its values,
    // and opens it. When that fails the query is as it was before, statement,
    // values, rows and position, and the failure goes on: a list read for a
    // new choice is replaced only once the read succeeded.
    virtual void openInstead(const std::function<void()> &prepare);

    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_pos + 1; } // 1-based, as the grids show it
    bool eof() const { return m_pos >= int(m_rows.size()); }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    // Moving goes through moveTo, which an editable record set watches.
    void first() { moveTo(0); }
    void next()
    {
        if (m_pos < int(m_rows.size()))
            moveTo(m_pos + 1);
    }
    void prior()
    {
        if (m_pos >= 0)
            moveTo(m_pos - 1);
    }
    void last() { moveTo(int(m_rows.size()) - 1); }
    virtual void moveTo(int index) { m_pos = index; }
    // Runs `read` on every row from the first on, the query standing on the
    // row; afterwards it stands past the last row.
    template <typename Read>
    void forEachRow(Read &&read)
    {
        for (first(); !eof(); next())
            read();
    }
    // Adds an empty row (all fields NULL) at the end and moves to it, for an
    // editor that fills in a new record; it is not written by itself.
    virtual void appendEmptyRow();
    virtual void setValue(const QString &field, const QVariant &value);

    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int index) const { return m_fields.value(index); }
    int fieldIndex(const QString &name) const; // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    QVariant value(int column) const;
    QVariant value(const QString &field) const; // throws DbError on an unknown field
    bool isNull(const QString &field) const { return value(field).isNull(); }
    QString asString(const QString &field) const;
    int asInt(const QString &field) const;
    qint64 asInt64(const QString &field) const;
    double asFloat(const QString &field) const;
    bool asBool(const QString &field) const;
    QByteArray asBytes(const QString &field) const;

    // Re-sorts the fetched rows on the client, keeping the current position at
    // the first row.
    virtual void sortBy(const QString &field, bool descending);

    const std::vector<QVariantList> &rows() const { return m_rows; }
    const QStringList &fields() const { return m_fields; }

    // The type Qt gives each field's column (QMetaType id; QString when unknown).
    int fieldType(int index) const { return m_fieldTypes.value(index, QMetaType::QString); }

    // A value as it is bound: booleans as -1/0, dates as text, a text
    // without NUL characters (a file would keep them, a server refuses them,
    // so neither gets them). A number that is not a finite double throws
    // NumberRangeError naming `name`, the parameter or field it is for.
    static QVariant toStorage(const QVariant &value, const QString &name = {});

protected:
    Database &database() const { return m_db; }
    int position() const { return m_pos; }
    std::vector<QVariantList> &mutableRows() { return m_rows; }
    const QVariantList &currentRow() const;

private:
    void run(bool keepRows);

    Database &m_db;
    QString m_sql;
    QHash<QString, QVariant> m_params; // lower-case name -> value
    QStringList m_fields;
    QList<int> m_fieldTypes;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
    bool m_active = false;
};

} // namespace platform
