#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class Database;

// Names and symbols that go into a statement's text rather than being bound:
// every table, column or operator that a caller hands over is checked here
// before it reaches the text. A name is accepted only when it is a plain
// identifier that the connection reports as a table (or a column of that
// table) of the schema; the answer is the trimmed name, or empty when it is
// refused. Names are written unquoted: both engines fold plain names alike.
QString schemaTableName(Database &db, const QString &table);
QString schemaColumnName(Database &db, const QString &table, const QString &column);

// One table's names read from the schema once, for a statement that names
// the table and several of its columns.
class SchemaTable {
public:
    SchemaTable() = default; // refuses every name
    SchemaTable(Database &db, const QString &table);
    // A table as a FROM clause may name it: "table" or "table alias", the
    // alias one plain word that neither engine reads as a keyword. Anything
    // more (a second table, a join, a subquery, "AS") is refused.
    static SchemaTable withAlias(Database &db, const QString &tableAndAlias);
    QString table() const { return m_table; } // empty when refused
    QString alias() const { return m_alias; } // empty when none was given
    // The table as the statement's FROM names it: "table alias", or the
    // table alone; empty when refused.
    QString fromClause() const;
    QString column(const QString &column) const;
    // A column of the table, or one written after a plain alias ("a.sName").
    QString qualifiedColumn(const QString &column) const;

private:
    QString m_table;
    QString m_alias;
    QStringList m_columns;
};

// The text when it is one of the allowed entries (an operator chosen from a
// fixed list), else empty.
QString fixedChoice(const QString &text, const QStringList &allowed);

} // namespace platform
