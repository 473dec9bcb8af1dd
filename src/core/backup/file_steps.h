#pragma once

#include "platform/db/database.h"

#include <QString>

// The steps by which the database tools touch files and the connection. The
// program uses the real ones; a test installs steps that fail where it wants
// to see what a failure leaves behind.
class DatabaseFileSteps {
public:
    virtual ~DatabaseFileSteps() = default;

    virtual bool makeFolder(const QString &path);
    // A new empty file of a name not used before, in the folder; empty when
    // the folder takes no new file.
    virtual QString makeTemporaryFile(const QString &folder, const QString &prefix);
    virtual bool remove(const QString &path);
    // Moves the file to the new name in one step, replacing a file there.
    virtual bool rename(const QString &from, const QString &to);
    // platform::copyDatabaseFile; throws platform::DbError.
    virtual void copyDatabase(const QString &source, const QString &target);
    // Opens the connection; throws platform::DbError.
    virtual void open(platform::Database &db, const platform::DatabaseLocation &location);
};

DatabaseFileSteps &databaseFileSteps();
// Installs steps (not owned); nullptr puts the real ones back.
void installDatabaseFileSteps(DatabaseFileSteps *steps);
