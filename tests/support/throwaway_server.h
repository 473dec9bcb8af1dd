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
    ThrowawayServer();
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

    // Waits until the server has stopped, or answers again.
    bool stop();
    bool start();

private:
    bool writeAccessRules();
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_folder;
    QString m_binaries;
    bool m_asPostgres = false;
    bool m_running = false;
    QString m_skipReason;
};

// On a server run (CALVENTO_TEST_SERVER set), a throw-away server holding
// the empty database `database`; otherwise none, and `skipReason` says why
// the test is skipped.
std::unique_ptr<ThrowawayServer> throwawayServerWith(const QString &database, QString &skipReason);

} // namespace testing_support
