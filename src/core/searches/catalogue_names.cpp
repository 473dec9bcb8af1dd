#include "core/searches/catalogue_names.h"

#include "platform/db/database.h"


namespace searches {

namespace {
bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    }
    return true;
}
} // namespace

QString schemaTableName(platform::Database &db, const QString &table)
{
    const QString wanted = table.trimmed();
    if (!isPlainIdentifier(wanted))
        return {};
    const QStringList tables = db.tableNames();
    for (const QString &name : tables) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return wanted;
    }
    return {};
}

QString schemaColumnName(platform::Database &db, const QString &table, const QString &column)
{
    const QString wanted = column.trimmed();
    const QString tableName = schemaTableName(db, table);
    if (tableName.isEmpty() || !isPlainIdentifier(wanted))
        return {};
    const QStringList columns = db.columnNames(tableName);
    for (const QString &name : columns) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return wanted;
    }
    return {};
}

bool isNumberColumnName(const QString &column)
{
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
