#include "platform/db/database_location.h"

#include "platform/db/server_connection.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <algorithm>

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
// A libpq keyword "password=", or a URI with "user:password@" or a
// "password=" parameter.
bool holdsPassword(const QString &connection)
{
    static const QRegularExpression keyword(QStringLiteral("(^|[\\s;?&])password\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uriUserInfo(QStringLiteral("^\\s*postgres(ql)?://[^/@?]*:[^/@?]*@"),
                                                QRegularExpression::CaseInsensitiveOption);
    return keyword.match(connection).hasMatch() || uriUserInfo.match(connection).hasMatch();
}

bool hasKeyIgnoringCase(const QSettings &ini, const QString &key)
{
    const QStringList keys = ini.childKeys();
    return std::any_of(keys.begin(), keys.end(),
                       [&key](const QString &k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
}
} // namespace

PasswordInSettings::PasswordInSettings() : std::runtime_error(text().toStdString()) {}

QString PasswordInSettings::text()
{
    return QStringLiteral("program.ini 中写有数据库密码，程序不会使用它：本机的每个用户都能读取这个文件。"
                          "请从 program.ini 删除密码，改写在本人的 ~/.pgpass 文件中（权限 600），然后重新启动程序。");
}

// The connection text may take either of libpq's forms ("key=value ..." or a
// "postgresql://" address); the single keys follow it in the syntax of its
// form, and so take precedence over it.
DatabaseLocation readDatabaseLocation(const QString &iniPath, const QString &defaultFile)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    // QSettings splits an unquoted value at commas; join the pieces back.
    auto text = [&ini](const char *key) {
        const QVariant v = ini.value(QString::fromLatin1(key));
        return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString()).trimmed();
    };
    // Refused whichever engine is chosen: the file is there for all to read.
    const QString connection = text("Connection");
    if (hasKeyIgnoringCase(ini, QStringLiteral("Password")) || holdsPassword(connection))
        throw PasswordInSettings();
    const QString driver = ini.value(QStringLiteral("Driver")).toString().trimmed().toLower();
    if (driver != QLatin1String("postgresql") && driver != QLatin1String("postgres")
        && driver != QLatin1String("qpsql"))
        return DatabaseLocation::sqliteFile(defaultFile);

    // Read as libpq reads it, which finds a password however an address spells it.
    if (serverConnectionHoldsPassword(connection))
        throw PasswordInSettings();

    // The single keys come after the text and so take precedence over it,
    // in the syntax of the text's form.
    const bool address = isServerAddress(connection);
    QString combined = connection;
    static const std::pair<const char *, const char *> kSingleKeys[] = {
        {"Service", "service"}, {"Host", "host"}, {"Port", "port"}, {"Database", "dbname"}, {"User", "user"}};
    for (const auto &[key, libpqKey] : kSingleKeys) {
        const QString value = text(key);
        if (value.isEmpty())
            continue;
        if (address)
            combined += (combined.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(libpqKey) + u'='
                + QString::fromLatin1(QUrl::toPercentEncoding(value));
        else
            combined += (combined.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromLatin1(libpqKey) + u'='
                + connectionValue(value);
    }
    return DatabaseLocation::server(combined);
}

} // namespace platform
