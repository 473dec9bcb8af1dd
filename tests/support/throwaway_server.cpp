/*
 * Builds and runs a private PostgreSQL cluster for one test. The constructor finds the newest
 * installed server programs, copies a prepared cluster or runs initdb, writes the access rules and
 * starts pg_ctl; it sets m_skipReason at the first step that fails, and nothing after that step
 * runs. Every outside program goes through run(), which switches to the postgres user when the
 * tests run as root. stop() and start() either run pg_ctl or, for AsItsClientsSeeIt, rename the
 * socket away and cut the client sessions, while m_started keeps following the real process so the
 * destructor can still stop it.
 */
#include "support/throwaway_server.h"

#include "support/filled_server_database.h"
#include "support/test_environment.h"

#include "platform/db/database.h"
#include "platform/db/database_builder.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <unistd.h>

namespace testing_support {

namespace {
// One port for every throwaway server: it only names the socket file inside the private folder,
// and TCP is switched off, so servers in different folders do not meet.
const int kPort = 5439;

// The newest installed server's programs, or empty.
QString serverBinaries()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric collation puts 9 before 16, where plain text order would put 16 first, so walking
    // from the end finds the highest version.
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}
} // namespace

ThrowawayServer::ThrowawayServer(Stops stops)
    : m_folder(QDir::tempPath() + QStringLiteral("/calvento-pgown-XXXXXX")), m_stops(stops)
{
    m_binaries = serverBinaries();
    if (m_binaries.isEmpty()) {
        m_skipReason = QStringLiteral("no PostgreSQL server programs are installed");
        return;
    }
    if (!m_folder.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder");
        return;
    }
    // The folder is opened to the group and to others for reading and entering, so the test
    // process can still reach the socket after the folder is handed to the postgres user.
    QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The server refuses to run as root.
    m_asPostgres = geteuid() == 0;
    // chown itself stays under root in run(), since only root may change an owner; a failing chown
    // is taken to mean the postgres user is missing.
    if (m_asPostgres && !run(QStringLiteral("chown"), {QStringLiteral("postgres"), m_folder.path()})) {
        m_skipReason = QStringLiteral("the postgres system user is missing");
        return;
    }
    // A copy of the cluster the server run made once (CALVENTO_TEST_CLUSTER,
    // made by scripts/test_server.sh with the same initdb as below) costs a
    // fraction of an initdb; without one, the cluster is made here.
    const QString data = m_folder.filePath(QStringLiteral("data"));
    const QString made = QString::fromLocal8Bit(qgetenv("CALVENTO_TEST_CLUSTER"));
    // A prepared cluster is used only when the variable names a folder holding PG_VERSION;
    // otherwise initdb makes one with the superuser calvento that connection() logs in as.
    if (!made.isEmpty() && QFile::exists(made + QStringLiteral("/PG_VERSION"))) {
        if (!run(QStringLiteral("cp"), {QStringLiteral("-a"), made, data})) {
            m_skipReason = QStringLiteral("the initialised cluster %1 could not be copied").arg(made);
            return;
        }
    } else if (!run(m_binaries + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("calvento"), QStringLiteral("-A"),
                     QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                     QStringLiteral("--wal-segsize=1")})) {
        m_skipReason = QStringLiteral("initdb failed");
        return;
    }
    if (!writeAccessRules()) {
        m_skipReason = QStringLiteral("pg_hba.conf could not be written");
        return;
    }
    if (!startProcess())
        m_skipReason = QStringLiteral("the server did not start");
}

ThrowawayServer::~ThrowawayServer()
{
    if (m_started)
        stopProcess(QStringLiteral("immediate"));
}

bool ThrowawayServer::writeAccessRules()
{
    // This overwrites the rules initdb wrote. The first matching line wins, so the password role's
    // line must come before the catch-all trust line, or that role would get in without a
    // password. Only local lines are written, so no TCP login is accepted.
    QFile rules(m_folder.filePath(QStringLiteral("data/pg_hba.conf")));
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = "local all " + passwordRole().toLatin1() + " scram-sha-256\nlocal all all trust\n";
    return rules.write(text) == text.size();
}

int ThrowawayServer::port() { return kPort; }

QString ThrowawayServer::connection(const QString &database) const
{
    // A host that is an absolute folder path makes libpq look there for the socket file of the
    // given port.
    return QStringLiteral("host=%1 port=%2 user=calvento dbname=%3").arg(m_folder.path()).arg(kPort).arg(database);
}

void ThrowawayServer::createDatabase(const QString &name)
{
    platform::Database maintenance;
    maintenance.open(platform::DatabaseLocation::server(connection()));
    // The name goes into the SQL unquoted. template0 is needed because a new database whose
    // collation differs from its template's may only be made from template0.
    maintenance.executeScript(
        QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(name));
}

void createFilledDatabase(ThrowawayServer &server, const QString &name)
{
    platform::Database maintenance;
    maintenance.open(platform::DatabaseLocation::server(server.connection()));
    // What a test before on the same server left.
    dropTestDatabase(maintenance, name);
    const QString made = serverTemplate();
    if (maintenance.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = :Name"),
                           {{QStringLiteral("Name"), made}})
            .toInt()
        == 1) {
        maintenance.executeScript(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, made));
        return;
    }
    // Without the run's template on this server, an empty database is made and filled from the SQL
    // folder through its own connection string.
    maintenance.close();
    server.createDatabase(name);
    platform::buildServerDatabase(sqlFolder(), server.connection(name));
}

void ThrowawayServer::addPasswordRole(const QString &password)
{
    platform::Database maintenance;
    maintenance.open(platform::DatabaseLocation::server(connection()));
    maintenance.executeScript(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(passwordRole(), password));
}

bool ThrowawayServer::stop()
{
    if (m_stops == Stops::AsItsClientsSeeIt) {
        // Here the process keeps running: m_running follows whether the socket is away and the
        // sessions were cut, while m_started stays true.
        m_running = !takeAway();
        return !m_running;
    }
    return stopProcess(QStringLiteral("fast"));
}

bool ThrowawayServer::stopProcess(const QString &mode)
{
    m_started = !run(m_binaries + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-m"), mode,
                      QStringLiteral("-w"), QStringLiteral("-s"), QStringLiteral("stop")});
    m_running = m_started;
    return !m_started;
}

bool ThrowawayServer::start()
{
    if (m_stops == Stops::AsItsClientsSeeIt) {
        m_running = putBack();
        return m_running;
    }
    return startProcess();
}

bool ThrowawayServer::startProcess()
{
    // The socket goes into the private folder and TCP is off, so only a client given this folder
    // reaches the server; fsync=off skips disk flushes.
    m_started = run(m_binaries + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                     m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-s"),
                     QStringLiteral("start"), QStringLiteral("-o"),
                     QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(m_folder.path()).arg(kPort)});
    m_running = m_started;
    return m_running;
}

QString ThrowawayServer::socketPath() const { return m_folder.filePath(QStringLiteral(".s.PGSQL.%1").arg(kPort)); }

bool ThrowawayServer::takeAway()
{
    // With no socket in place there is nothing to take away, and the call counts as done.
    if (!QFile::exists(socketPath()))
        return true;
    platform::Database maintenance;
    // The connection must be made before the rename; once the socket is away, no new connection
    // can reach the server.
    maintenance.open(platform::DatabaseLocation::server(connection()));
    // The socket first, so that no connection is made once the cut begins;
    // then each connection is cut with SIGTERM, as a fast stop cuts it, and
    // waited for (up to 10 s) till it is gone.
    if (!QFile::rename(socketPath(), socketPath() + QStringLiteral(".away")))
        return false;
    // (CASE keeps the cut off this connection: the engine may test a
    // WHERE's conditions in any order.)
    const int cut = maintenance
                        .scalar(QStringLiteral(
                            "SELECT count(*) FROM pg_stat_activity WHERE NOT CASE "
                            "WHEN pid <> pg_backend_pid() AND backend_type = 'client backend' "
                            "THEN pg_terminate_backend(pid, 10000) ELSE true END"))
                        .toInt();
    maintenance.close();
    // The count covers rows where the CASE gave false: pg_terminate_backend returns false for a
    // session that did not end within 10000 ms, while this connection and processes that are not
    // client backends give true. So 0 means every other client session has ended.
    return cut == 0;
}

bool ThrowawayServer::putBack()
{
    const QString away = socketPath() + QStringLiteral(".away");
    // No .away file means the socket was never taken away, which counts as success.
    return !QFile::exists(away) || QFile::rename(away, socketPath());
}

bool ThrowawayServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asPostgres && program != QLatin1String("chown"))
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                             QStringLiteral("--"), program}
                                                     + arguments);
    else
        process.start(program, arguments);
    // A program still running after 120 s is killed and counts as failed; the second wait collects
    // the killed process.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::unique_ptr<ThrowawayServer> throwawayServerWith(const QString &database, QString &skipReason,
                                                     ThrowawayServer::Stops stops)
{
    // Without a test server no throwaway server is made, even when PostgreSQL programs are
    // installed.
    if (TestEnvironment::testServer().isEmpty()) {
        skipReason = QStringLiteral("a server test (CALVENTO_TEST_SERVER)");
        return nullptr;
    }
    auto server = std::make_unique<ThrowawayServer>(stops);
    if (!server->available()) {
        skipReason = server->skipReason();
        return nullptr;
    }
    if (!database.isEmpty())
        server->createDatabase(database);
    return server;
}

} // namespace testing_support
