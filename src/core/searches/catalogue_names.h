#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

namespace searches {

// Names taken from catalogue rows go into the statement text, so they are
// accepted only when the connection reports them as a table or a column of
// the schema (platform::schemaTableName and schemaColumnName). The answer is
// the trimmed name, or empty when it is refused.
QString schemaTableName(platform::Database &db, const QString &table);
QString schemaColumnName(platform::Database &db, const QString &table, const QString &column);

// A column named by its prefix as a number (i, f, b): LIKE compares its text.
bool isNumberColumnName(const QString &column);
// The operand of a LIKE on the column, portable to engines that do not turn
// a number into text by themselves.
QString likeOperand(const QString &column);

} // namespace searches
