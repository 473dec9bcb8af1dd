#include "platform/db/database_location.h"

#include <QSettings>
#include <QStringList>

namespace platform {

DatabaseLocation DatabaseLocation::sqliteFile(const QString &path)
{
    DatabaseLocation location;
    location.file = path;
    return location;
}

DatabaseLocation DatabaseLocation::server(const QString &connection)
{
    DatabaseLocation location;
    location.engine = Engine::PostgreSQL;
    location.connection = connection;
    return location;
}

QString DatabaseLocation::describe() const { return isServer() ? connection : file; }

namespace {
// A libpq value in single quotes when it holds a space, a quote or a backslash.
QString connectionValue(const QString &value)
{
    if (!value.isEmpty() && !value.contains(u' ') && !value.contains(u'\'') && !value.contains(u'\\'))
        return value;
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}
} // namespace

DatabaseLocation readDatabaseLocation(const QString &iniPath, const QString &defaultFile)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    const QString driver = ini.value(QStringLiteral("Driver")).toString().trimmed().toLower();
    if (driver != QLatin1String("postgresql") && driver != QLatin1String("postgres")
        && driver != QLatin1String("qpsql"))
        return DatabaseLocation::sqliteFile(defaultFile);

    // QSettings splits an unquoted value at commas; join the pieces back.
    auto text = [&ini](const char *key) {
        const QVariant v = ini.value(QString::fromLatin1(key));
        return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString()).trimmed();
    };
    QStringList parts;
    if (const QString connection = text("Connection"); !connection.isEmpty())
        parts << connection;
    static const std::pair<const char *, const char *> kSingleKeys[] = {
        {"Service", "service"}, {"Host", "host"}, {"Port", "port"}, {"Database", "dbname"}, {"User", "user"}};
    for (const auto &[key, libpqKey] : kSingleKeys) {
        if (const QString value = text(key); !value.isEmpty())
            parts << QString::fromLatin1(libpqKey) + u'=' + connectionValue(value);
    }
    return DatabaseLocation::server(parts.join(u' '));
}

} // namespace platform
