#pragma once

#include "platform/db/database_builder.h"
#include "platform/db/database_location.h"
#include "support/qt_printers.h"

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// The folder of the schema and seed SQL (db/ of the source tree).
QString sqlFolder();

// A private world for one test: its own program folder holding a fresh
// database made from db/, its own settings file, the clock fixed at
// 2026-01-15 09:30:00. Everything goes back to normal when it ends.
//
// The database is the file "HRMS.mdb" in that folder, unless the variable
// CALVENTO_TEST_SERVER names a PostgreSQL server (a libpq connection string
// without a database): then each test gets its own copy of the template
// database CALVENTO_TEST_TEMPLATE (default "calvento_template", made by
// calvento-mkdb), named in the folder's "program.ini" and dropped at the end.
// The older schema variant exists for the file upgrade only and is always a file.
// A test that brings a server of its own (ServerOfItsOwn) makes nothing on
// the run's server: it names its database in "program.ini" itself.
class TestEnvironment {
public:
    enum class ServerDatabase { FromTheRunsTemplate, ServerOfItsOwn };
    explicit TestEnvironment(platform::SchemaVariant variant = platform::SchemaVariant::Current,
                             ServerDatabase server = ServerDatabase::FromTheRunsTemplate);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString folder() const { return m_dir.path(); }
    QString databasePath() const; // the file, also when the test runs on a server
    QString filePath(const QString &name) const;
    // Where this test's database is: the file or the server copy.
    platform::DatabaseLocation location() const;
    bool onServer() const { return !m_serverDatabase.isEmpty(); }

    // The server that CALVENTO_TEST_SERVER names (empty when none).
    static QString testServer();
    // A connection string for the named database on the test server.
    static QString serverConnection(const QString &database);

    // A database file of the given variant, copied from the one made once
    // for every process of this test program's build (test-databases/ of
    // the build, kept under a key of the SQL and of the program's build).
    static void copyFreshDatabase(const QString &target, platform::SchemaVariant variant);

private:
    QTemporaryDir m_dir;
    QString m_serverDatabase;
};

} // namespace testing_support
