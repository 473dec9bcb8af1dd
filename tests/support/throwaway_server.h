#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

// A PostgreSQL server of one test's own, that the test may stop and start
// again: a cluster in a temporary folder, reached only through a socket in
// that folder, run as the postgres system user when the tests run as root.
// Every login is trusted but that of the role passwordRole(), which must give
// its password (made by addPasswordRole). Removed at the end. When the server programs are missing or the cluster
// cannot be made, available() is false and skipReason() says why.
class ThrowawayServer {
public:
    // How stop() takes the server away. A real stop shuts the server down
    // and start() starts it anew (about a second each). As its clients see a
    // stop: the server's socket is taken away, so that a new connection
    // finds no server there, and every connection is cut with the signal a
    // fast stop sends each of them; start() puts the socket back. A client
    // meets the same failures either way (ServerConnectionLoss holds that),
    // and the second costs next to nothing.
    enum class Stops { Really, AsItsClientsSeeIt };

    explicit ThrowawayServer(Stops stops = Stops::Really);
    ~ThrowawayServer();
    ThrowawayServer(const ThrowawayServer &) = delete;
    ThrowawayServer &operator=(const ThrowawayServer &) = delete;

    bool available() const { return m_skipReason.isEmpty(); }
    QString skipReason() const { return m_skipReason; }

    // A libpq connection string for the named database of this server.
    QString connection(const QString &database = QStringLiteral("postgres")) const;
    // Where the server listens: the folder of its socket, and its port.
    QString socketFolder() const { return m_folder.path(); }
    static int port();
    // Makes empty databases as the program needs them (UTF8, "C" collation).
    void createDatabase(const QString &name);

    static QString passwordRole() { return QStringLiteral("calvento_pw"); }
    void addPasswordRole(const QString &password);

    // Waits until the server has stopped, or answers again (as `Stops` says).
    bool stop();
    bool start();
    bool running() const { return m_running; }

private:
    bool writeAccessRules();
    bool startProcess();
    // pg_ctl's stop in the given mode ("fast", "immediate").
    bool stopProcess(const QString &mode);
    QString socketPath() const;
    bool takeAway();
    bool putBack();
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_folder;
    QString m_binaries;
    Stops m_stops;
    bool m_asPostgres = false;
    bool m_running = false;
    bool m_started = false; // the server process runs (also while taken away)
    QString m_skipReason;
};

// On a server run (CALVENTO_TEST_SERVER set), a throw-away server holding
// the empty database `database`; otherwise none, and `skipReason` says why
// the test is skipped.
std::unique_ptr<ThrowawayServer> throwawayServerWith(const QString &database, QString &skipReason,
                                                     ThrowawayServer::Stops stops = ThrowawayServer::Stops::Really);

} // namespace testing_support
