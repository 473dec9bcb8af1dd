/*
 * Forwards the table and column name checks to the platform layer, and decides from a column's
 * prefix whether a LIKE on it needs a cast to text.
 */
#include "core/searches/catalogue_names.h"

#include "platform/db/sql_names.h"


namespace searches {

QString schemaTableName(platform::Database &db, const QString &table)
{
    return platform::schemaTableName(db, table);
}

QString schemaColumnName(platform::Database &db, const QString &table, const QString &column)
{
    return platform::schemaColumnName(db, table, column);
}

bool isNumberColumnName(const QString &column)
{
    // For example "iCount" and "fSalary" count as numbers, while "id" (lower second letter) and
    // "sName" do not.
    if (column.size() < 2 || !column.at(1).isUpper())
        return false;
    const QChar first = column.at(0);
    return first == u'i' || first == u'f' || first == u'b';
}

QString likeOperand(const QString &column)
{
    return isNumberColumnName(column) ? QStringLiteral("CAST(%1 AS TEXT)").arg(column) : column;
}

} // namespace searches
