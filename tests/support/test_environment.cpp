#include "support/test_environment.h"

#include "support/filled_server_database.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/program_folder.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QThread>
#include <map>
#include <stdexcept>

namespace testing_support {

using platform::SchemaVariant;

QString sqlFolder()
{
    const QByteArray fromEnv = qgetenv("CALVENTO_DB_SQL_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(CALVENTO_DB_SQL_DIR) : QString::fromLocal8Bit(fromEnv);
}

namespace {

// The test program's fresh databases (a file of each schema variant), made
// once for every process of every run in test-databases/ of the build, in
// a folder named by what they are made from: the SQL files' contents and
// this test program's build (whose database builder and hash limits make
// them), so a change to either makes new ones.
QString templateKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator files(sqlFolder(), QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (files.hasNext())
        names << files.next();
    names.sort();
    for (const QString &name : names) {
        QFile file(name);
        hash.addData(QDir(sqlFolder()).relativeFilePath(name).toUtf8());
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    const QFileInfo program(QCoreApplication::applicationFilePath());
    hash.addData(QByteArray::number(program.size()) + ' '
                 + QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString templateFolder()
{
    static const QString folder = [] {
        const QString shared = QStringLiteral(CALVENTO_TEST_DATABASES);
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString mine = program + u'-' + templateKey();
        QDir parent(shared);
        parent.mkpath(mine);
        // What an earlier build of this program left is no longer used.
        for (const QString &old : parent.entryList({program + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            if (old != mine)
                QDir(parent.filePath(old)).removeRecursively();
        return parent.filePath(mine);
    }();
    return folder;
}

// The variant's file, made by the first process that needs it while the
// others wait: the builder moves a complete file into place, so a file
// found there is whole.
QString templateFile(SchemaVariant variant)
{
    const QString path = QDir(templateFolder())
                             .filePath(variant == SchemaVariant::Current ? QStringLiteral("current.mdb")
                                                                         : QStringLiteral("v80.mdb"));
    if (QFile::exists(path))
        return path;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // a holder that died leaves a lock its id shows stale
    if (!lock.lock())
        throw std::runtime_error("the lock of the test databases' folder could not be taken");
    if (!QFile::exists(path))
        platform::buildDatabase(sqlFolder(), path, variant);
    return path;
}

// Creating and dropping databases runs on the server's maintenance
// database, over one connection a process: each test opened two before,
// and a connection costs the server a new backend and the layer a read of
// the catalogue. A connection the server cut is opened again by the layer.
platform::Database &maintenanceDatabase()
{
    // Never destroyed: the connection ends with the process (a static
    // object would close it after the application object is gone).
    static platform::Database *const maintenance = [] {
        auto *db = new platform::Database;
        db->open(platform::DatabaseLocation::server(TestEnvironment::serverConnection(QStringLiteral("postgres"))));
        return db;
    }();
    return *maintenance;
}

QString newServerDatabaseName()
{
    static int made = 0;
    return QStringLiteral("calvento_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
}
} // namespace

void dropTestDatabase(platform::Database &maintenance, const QString &name)
{
    const QDeadlineTimer limit(1000);
    while (maintenance
               .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = :Name"),
                       {{QStringLiteral("Name"), name}})
                   .toInt()
               > 0
           && !limit.hasExpired())
        QThread::msleep(1);
    maintenance.executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

QString serverTemplate()
{
    const QByteArray fromEnv = qgetenv("CALVENTO_TEST_TEMPLATE");
    return fromEnv.isEmpty() ? QStringLiteral("calvento_template") : QString::fromLocal8Bit(fromEnv);
}

QString TestEnvironment::testServer() { return QString::fromLocal8Bit(qgetenv("CALVENTO_TEST_SERVER")).trimmed(); }

QString TestEnvironment::serverConnection(const QString &database)
{
    return testServer() + QStringLiteral(" dbname=") + database;
}

void TestEnvironment::copyFreshDatabase(const QString &target, SchemaVariant variant)
{
    static std::map<SchemaVariant, QString> made;
    auto it = made.find(variant);
    if (it == made.end())
        it = made.emplace(variant, templateFile(variant)).first;
    QFile::remove(target);
    QFile::copy(it->second, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

TestEnvironment::TestEnvironment(SchemaVariant variant, ServerDatabase server)
{
    if (!testServer().isEmpty() && variant == SchemaVariant::Current && server == ServerDatabase::FromTheRunsTemplate) {
        m_serverDatabase = newServerDatabaseName();
        maintenanceDatabase().executeScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(m_serverDatabase, serverTemplate()));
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
            dropTestDatabase(maintenanceDatabase(), m_serverDatabase);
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
