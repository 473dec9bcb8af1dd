#include "platform/db/sql_names.h"

#include "platform/db/database.h"

namespace platform {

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

QString listed(const QString &wanted, const QStringList &names)
{
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return wanted;
    }
    return {};
}

} // namespace

QString schemaTableName(Database &db, const QString &table)
{
    const QString wanted = table.trimmed();
    if (!isPlainIdentifier(wanted))
        return {};
    return listed(wanted, db.tableNames());
}

QString schemaColumnName(Database &db, const QString &table, const QString &column)
{
    return SchemaTable(db, table).column(column);
}

SchemaTable::SchemaTable(Database &db, const QString &table) : m_table(schemaTableName(db, table))
{
    if (!m_table.isEmpty())
        m_columns = db.columnNames(m_table);
}

QString SchemaTable::column(const QString &column) const
{
    const QString wanted = column.trimmed();
    if (m_table.isEmpty() || !isPlainIdentifier(wanted))
        return {};
    return listed(wanted, m_columns);
}

QString SchemaTable::qualifiedColumn(const QString &column) const
{
    const QString wanted = column.trimmed();
    const qsizetype dot = wanted.indexOf(u'.');
    if (dot < 0)
        return this->column(wanted);
    if (!isPlainIdentifier(wanted.left(dot)) || this->column(wanted.mid(dot + 1)).isEmpty())
        return {};
    return wanted;
}

QString fixedChoice(const QString &text, const QStringList &allowed)
{
    return allowed.contains(text) ? text : QString();
}

} // namespace platform
