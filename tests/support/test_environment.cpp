#include "support/test_environment.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/program_folder.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <map>

namespace testing_support {

using platform::SchemaVariant;

QString sqlFolder()
{
    const QByteArray fromEnv = qgetenv("CALVENTO_DB_SQL_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(CALVENTO_DB_SQL_DIR) : QString::fromLocal8Bit(fromEnv);
}

namespace {

QTemporaryDir &templateDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString templateDatabase()
{
    const QByteArray fromEnv = qgetenv("CALVENTO_TEST_TEMPLATE");
    return fromEnv.isEmpty() ? QStringLiteral("calvento_template") : QString::fromLocal8Bit(fromEnv);
}

// Creating and dropping databases runs on the server's maintenance database.
void onMaintenanceDatabase(const QString &sql)
{
    platform::Database db;
    db.open(platform::DatabaseLocation::server(TestEnvironment::serverConnection(QStringLiteral("postgres"))));
    db.executeScript(sql);
    db.close();
}

QString newServerDatabaseName()
{
    static int made = 0;
    return QStringLiteral("calvento_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
}
} // namespace

QString TestEnvironment::testServer() { return QString::fromLocal8Bit(qgetenv("CALVENTO_TEST_SERVER")).trimmed(); }

QString TestEnvironment::serverConnection(const QString &database)
{
    return testServer() + QStringLiteral(" dbname=") + database;
}

void TestEnvironment::copyFreshDatabase(const QString &target, SchemaVariant variant)
{
    static std::map<SchemaVariant, QString> made;
    auto it = made.find(variant);
    if (it == made.end()) {
        const QString path = QDir(templateDir().path())
                                 .filePath(variant == SchemaVariant::Current ? QStringLiteral("current.mdb")
                                                                             : QStringLiteral("v80.mdb"));
        platform::buildDatabase(sqlFolder(), path, variant);
        it = made.emplace(variant, path).first;
    }
    QFile::remove(target);
    QFile::copy(it->second, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

TestEnvironment::TestEnvironment(SchemaVariant variant)
{
    if (!testServer().isEmpty() && variant == SchemaVariant::Current) {
        m_serverDatabase = newServerDatabaseName();
        onMaintenanceDatabase(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(m_serverDatabase, templateDatabase()));
        QSettings ini(filePath(QStringLiteral("program.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/Driver"), QStringLiteral("postgresql"));
        ini.setValue(QStringLiteral("Database/Connection"), serverConnection(m_serverDatabase));
    } else {
        copyFreshDatabase(databasePath(), variant);
    }
    platform::ProgramFolder::setPath(m_dir.path());
    platform::Registry::useFile(filePath(QStringLiteral("registry.ini")));
    platform::Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(9, 30, 0)));
}

TestEnvironment::~TestEnvironment()
{
    platform::ProgramFolder::useApplicationFolder();
    platform::Registry::useDefaultLocation();
    platform::Clock::useSystemTime();
    if (onServer()) {
        try {
            onMaintenanceDatabase(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const platform::DbError &) {
            // A database left behind goes with the throw-away server.
        }
    }
}

QString TestEnvironment::databasePath() const { return filePath(QStringLiteral("HRMS.mdb")); }

QString TestEnvironment::filePath(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

platform::DatabaseLocation TestEnvironment::location() const
{
    return onServer() ? platform::DatabaseLocation::server(serverConnection(m_serverDatabase))
                      : platform::DatabaseLocation::sqliteFile(databasePath());
}

} // namespace testing_support
