#include "platform/db/server_connect_cause.h"

#include "platform/db/db_error.h"
#include "platform/db/server_client_library.h"
#include "platform/db/server_connection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <sys/stat.h>

namespace platform {

namespace {

QString settingsUnreadable()
{
    return QStringLiteral("数据库服务器的连接设置写得不对，无法使用。请对照帮助中“多台电脑共用一个服务器”一章检查。");
}

struct Attempt {
    bool settingsRefused = false; // libpq refused a value before trying
    bool connected = false;
    bool answered = false; // the server sent a reason of its own
    QString sqlState;
    bool needsPassword = false;
    QString server; // host:port
    QString database;
    QString user;
    QString passwordFile; // the one libpq looked in
};

int waitSeconds(const std::vector<ServerSetting> &settings)
{
    for (const auto &[keyword, value] : settings) {
        if (keyword == "connect_timeout")
            return qMax(2, value.toInt()); // libpq waits two seconds at least
    }
    return 10;
}

// Drives the connection through libpq's steps; false when the server has
// not answered within the wait.
bool completeConnection(const ServerClientCalls &pq, PGconn *connection, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        pollfd waitFor{pq.PQsocket(connection), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (waitFor.fd < 0)
            return true;
        const int ready = ::poll(&waitFor, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready == 0)
            return false;
        if (ready < 0 && errno != EINTR)
            return true;
        state = pq.PQconnectPoll(connection);
    }
    return true;
}

// The server's code for its last refusal: asked to give only the code, libpq
// writes "SEVERITY:  CODE" where it would write the server's sentence.
QString lastSqlState(const QString &message)
{
    static const QRegularExpression code(QStringLiteral(":  ([0-9A-Z]{5})$"), QRegularExpression::MultilineOption);
    QString state;
    for (auto it = code.globalMatch(message); it.hasNext();)
        state = it.next().captured(1);
    return state;
}

// The password file libpq reads for this connection (the "passfile"
// setting, PGPASSFILE or ~/.pgpass), as it decided when the connection
// started.
QString passwordFileOf(const ServerClientCalls &pq, PGconn *connection)
{
    const std::unique_ptr<PQconninfoOption, decltype(pq.PQconninfoFree)> options(pq.PQconninfo(connection),
                                                                                 pq.PQconninfoFree);
    for (const PQconninfoOption *option = options.get(); option && option->keyword; ++option) {
        if (qstrcmp(option->keyword, "passfile") == 0)
            return QFile::decodeName(option->val ? option->val : "");
    }
    return {};
}

// libpq does not use a password file that the group or others may read,
// write or enter (it asks for mode 600 or less).
bool othersMayUse(const QString &passwordFile)
{
    struct stat status {};
    if (passwordFile.isEmpty() || ::stat(QFile::encodeName(passwordFile).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode) && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

// The password file as the user knows it: ~/.pgpass for the one in the home
// folder.
QString shownPasswordFile(const QString &passwordFile)
{
    const QString home = QDir::homePath() + QStringLiteral("/.pgpass");
    if (passwordFile.isEmpty() || passwordFile == home)
        return QStringLiteral("~/.pgpass");
    return QDir::toNativeSeparators(passwordFile);
}

Attempt attempt(const ServerClientCalls &pq, const std::vector<ServerSetting> &settings)
{
    std::vector<const char *> keywords, values;
    for (const auto &[keyword, value] : settings) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    const std::unique_ptr<PGconn, decltype(pq.PQfinish)> connection(
        pq.PQconnectStartParams(keywords.data(), values.data(), 0), pq.PQfinish);
    Attempt result;
    if (!connection) {
        result.settingsRefused = true;
        return result;
    }
    pq.PQsetErrorVerbosity(connection.get(), PQERRORS_SQLSTATE);
    // A socket that is not there fails at once, before any step.
    const bool finished = pq.PQstatus(connection.get()) == CONNECTION_BAD
        || completeConnection(pq, connection.get(), waitSeconds(settings));
    result.connected = finished && pq.PQstatus(connection.get()) == CONNECTION_OK;
    result.sqlState = lastSqlState(QString::fromUtf8(pq.PQerrorMessage(connection.get())));
    result.answered = !result.sqlState.isEmpty();
    result.needsPassword = pq.PQconnectionNeedsPassword(connection.get()) == 1;
    result.server = serverAddressOf(pq, connection.get());
    result.database = QString::fromUtf8(pq.PQdb(connection.get()));
    result.user = QString::fromUtf8(pq.PQuser(connection.get()));
    result.passwordFile = passwordFileOf(pq, connection.get());
    // Settings libpq refuses leave it no server to try.
    result.settingsRefused = !result.connected && QString::fromUtf8(pq.PQhost(connection.get())).isEmpty();
    return result;
}

QString causeOf(const Attempt &a)
{
    if (a.connected)
        return {};
    if (a.settingsRefused)
        return settingsUnreadable();
    if (a.needsPassword && othersMayUse(a.passwordFile))
        return QStringLiteral("数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但密码文件 %4 的权限允许其他用户"
                              "读取，数据库客户端（libpq）为安全起见不使用这样的文件。请执行 chmod 600 %4，"
                              "然后再试。")
            .arg(a.server, a.user, a.database, shownPasswordFile(a.passwordFile));
    if (a.needsPassword)
        return QStringLiteral("数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但没有在 %4 中找到这个连接的密码。"
                              "%4 中的一行要服务器、端口、数据库和用户四项都与连接设置相符才会被使用：请检查连接"
                              "设置中的数据库名称和用户，或者在本人的 %4 中写入这个连接的一行"
                              "“服务器:端口:数据库:用户:密码”（文件权限 600）。")
            .arg(a.server, a.user, a.database, shownPasswordFile(a.passwordFile));
    if (!a.answered)
        return QStringLiteral("无法连接到数据库服务器 %1：服务器没有运行，或者网络不通。"
                              "请确认服务器已经启动，并且这台电脑能够访问它。")
            .arg(a.server);
    if (a.sqlState == QLatin1String("28P01"))
        return QStringLiteral("数据库服务器 %1 拒绝了用户“%2”的密码。请检查本人 ~/.pgpass 文件中这个连接的密码。")
            .arg(a.server, a.user);
    if (a.sqlState == QLatin1String("3D000"))
        return QStringLiteral("数据库服务器 %1 上没有数据库“%2”。请检查连接设置中的数据库名称，"
                              "或者先在服务器上建立这个数据库。")
            .arg(a.server, a.database);
    if (a.sqlState == QLatin1String("28000"))
        return QStringLiteral("数据库服务器 %1 不允许用户“%2”登录数据库“%3”：用户不存在，"
                              "或者服务器的 pg_hba.conf 中没有允许这台电脑的条目。")
            .arg(a.server, a.user, a.database);
    if (a.sqlState == QLatin1String("57P03"))
        return QStringLiteral("数据库服务器 %1 正在启动或关闭，请稍后再试。").arg(a.server);
    if (a.sqlState == QLatin1String("53300"))
        return QStringLiteral("数据库服务器 %1 的连接数已满，请稍后再试。").arg(a.server);
    return QStringLiteral("数据库服务器 %1 拒绝了连接。").arg(a.server);
}

} // namespace

QString serverConnectCause(const QString &connection)
{
    const ServerClientCalls *pq = serverClientLibrary();
    if (!pq)
        return QStringLiteral("无法加载数据库服务器的客户端库（libpq）。");
    std::vector<ServerSetting> settings;
    try {
        settings = serverConnectionSettings(connection);
    } catch (const DbError &) {
        return settingsUnreadable();
    }
    return causeOf(attempt(*pq, settings));
}

} // namespace platform
