#include "platform/db/server_connection.h"

#include "platform/db/db_error.h"
#include "platform/db/server_client_library.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace platform {

namespace {

const ServerClientCalls &clientLibrary()
{
    const ServerClientCalls *pq = serverClientLibrary();
    if (!pq)
        throw DbError(QStringLiteral("无法加载数据库服务器的客户端库（libpq）。"));
    return *pq;
}

// Every setting the text gives, in libpq's order of keywords; nullopt and
// libpq's reason when it cannot read the text.
std::optional<std::vector<ServerSetting>> givenSettings(const ServerClientCalls &pq, const QString &connection,
                                                        QString &reason)
{
    QString text = connection.trimmed();
    // The driver has always taken ";" for a separator of the pairs; an
    // address keeps its characters.
    if (!isServerAddress(text))
        text.replace(u';', u' ');
    char *error = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(pq.PQconninfoFree)> options(
        pq.PQconninfoParse(text.toUtf8().constData(), &error), pq.PQconninfoFree);
    if (!options) {
        reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        if (error)
            pq.PQfreemem(error);
        return std::nullopt;
    }
    std::vector<ServerSetting> settings;
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (option->val)
            settings.emplace_back(option->keyword, option->val);
    }
    return settings;
}

bool gives(const std::vector<ServerSetting> &settings, const char *keyword)
{
    for (const ServerSetting &setting : settings) {
        if (setting.first == keyword)
            return true;
    }
    return false;
}

// A value in single quotes, its quotes and backslashes escaped.
QString quotedValue(const QByteArray &value)
{
    QString text = QString::fromUtf8(value);
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + text + u'\'';
}

} // namespace

bool isServerAddress(const QString &connection)
{
    const QString text = connection.trimmed();
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
}

std::vector<ServerSetting> serverConnectionSettings(const QString &connection)
{
    QString reason;
    std::optional<std::vector<ServerSetting>> given = givenSettings(clientLibrary(), connection, reason);
    if (!given)
        throw DbError(reason);
    std::vector<ServerSetting> settings = std::move(*given);
    // A server that does not answer is given up after this wait, like one
    // that refuses at once.
    if (!gives(settings, "connect_timeout"))
        settings.emplace_back("connect_timeout", "10");
    if (!gives(settings, "application_name"))
        settings.emplace_back("application_name", "calvento");
    return settings;
}

QString serverConnectOptions(const QString &connection)
{
    QStringList pairs;
    for (const auto &[keyword, value] : serverConnectionSettings(connection))
        pairs << QString::fromLatin1(keyword) + u'=' + quotedValue(value);
    return pairs.join(u' ');
}

bool serverConnectionHoldsPassword(const QString &connection)
{
    const ServerClientCalls *pq = serverClientLibrary();
    QString reason;
    const std::optional<std::vector<ServerSetting>> given = pq ? givenSettings(*pq, connection, reason) : std::nullopt;
    return given && gives(*given, "password");
}

} // namespace platform
