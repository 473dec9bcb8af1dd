#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

class Database;
class PreparedStatement;
class Query;

// A statement composed at run time: SQL text with ":Name" placeholders and
// the values that go with them. Windows hand it on whole, so that typed
// values always reach the engine as bound parameters, never as SQL text.
class SqlStatement {
public:
    SqlStatement() = default;
    explicit SqlStatement(const QString &text, const QVariantMap &values = {}) : m_text(text), m_values(values) {}

    const QString &text() const { return m_text; }
    const QVariantMap &values() const { return m_values; }
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }

    SqlStatement &append(const QString &text)
    {
        m_text += text;
        return *this;
    }
    // Names are matched regardless of letter case, as the layer matches them.
    SqlStatement &bind(const QString &name, const QVariant &value);
    SqlStatement trimmed() const { return SqlStatement(m_text.trimmed(), m_values); }

    // Puts the text into the query and binds every value, in one call.
    void applyTo(Query &query) const;
    void bindTo(PreparedStatement &statement) const;
    // Prepares the text without running it; throws DbError when the engine
    // refuses the text or a placeholder has no value.
    void prove(Database &db) const;

    // The text with each placeholder replaced by its value written as an SQL
    // literal (texts quoted, quotes doubled; NULL for a missing value), for
    // display and comparison only, never for running.
    QString rendered() const;

    bool operator==(const SqlStatement &) const = default;

private:
    QString m_text;
    QVariantMap m_values; // lower-case name -> value
};

// One value as an SQL literal.
QString sqlLiteral(const QVariant &value);

} // namespace platform
