#pragma once

#include <QString>
#include <stdexcept>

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

// A database password written in "program.ini", which every user of the
// computer can read: the program refuses to start with it. The text says
// where the password belongs and holds nothing of it.
class PasswordInSettings : public std::runtime_error {
public:
    PasswordInSettings();
    static QString text();
};

// The section [Database] of "program.ini": Driver=sqlite (the default, the
// file `defaultFile`) or Driver=postgresql with Connection= (a libpq
// connection string or "service=name") and/or the single keys Service, Host,
// Port, Database and User. A password is never read from this file: libpq
// takes it from the user's password or service file. A Password key, or a
// password in the connection text (keyword or URI), throws
// PasswordInSettings.
DatabaseLocation readDatabaseLocation(const QString &iniPath, const QString &defaultFile);

} // namespace platform
