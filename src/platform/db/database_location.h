#pragma once

#include <QString>

namespace platform {

// Where the program's database lives: an SQLite file on this computer, or a
// PostgreSQL server that several computers share.
struct DatabaseLocation {
    enum class Engine { SQLite, PostgreSQL };

    Engine engine = Engine::SQLite;
    QString file;       // the SQLite file
    QString connection; // libpq connection string ("host=... dbname=..." or "service=...")

    static DatabaseLocation sqliteFile(const QString &path);
    static DatabaseLocation server(const QString &connection);
    bool isServer() const { return engine == Engine::PostgreSQL; }
    // For messages: the file, or the connection string (it never holds a password).
    QString describe() const;
};

// The section [Database] of "program.ini": Driver=sqlite (the default, the
// file `defaultFile`) or Driver=postgresql with Connection= (a libpq
// connection string or "service=name") and/or the single keys Service, Host,
// Port, Database and User. A password is never read from this file: libpq
// takes it from the user's password or service file.
DatabaseLocation readDatabaseLocation(const QString &iniPath, const QString &defaultFile);

} // namespace platform
