/*
 * Carries out the real file and connection steps behind DatabaseFileSteps and hands out whichever
 * set is in force. databaseFileSteps returns the installed object when one is set and otherwise a
 * single static real instance, so installing or clearing steps changes what every later call
 * receives.
 */
#include "core/backup/file_steps.h"

#include "platform/db/database_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>

bool DatabaseFileSteps::makeFolder(const QString &path) { return QDir().mkpath(path); }

QString DatabaseFileSteps::makeTemporaryFile(const QString &folder, const QString &prefix)
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique, for example
    // prefix "HrmsBackup" gives something like folder/HrmsBackupa1B2c3.tmp.
    QTemporaryFile file(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX.tmp")));
    // Without this the file would be deleted when `file` goes out of scope; the caller now owns it
    // and must rename or remove it.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString name = file.fileName();
    // The handle is closed before the name is returned, so the file can be copied onto and
    // renamed.
    file.close();
    return name;
}

bool DatabaseFileSteps::remove(const QString &path) { return QFile::remove(path); }

bool DatabaseFileSteps::rename(const QString &from, const QString &to)
{
    // QFile::rename refuses an existing target; the system call replaces it
    // without a moment in which neither file is there.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void DatabaseFileSteps::copyDatabase(const QString &source, const QString &target)
{
    platform::copyDatabaseFile(source, target);
}

void DatabaseFileSteps::open(platform::Database &db, const platform::DatabaseLocation &location)
{
    db.open(location);
}

namespace {
DatabaseFileSteps *&installed()
{
    static DatabaseFileSteps *steps = nullptr;
    return steps;
}
} // namespace

DatabaseFileSteps &databaseFileSteps()
{
    static DatabaseFileSteps real;
    // An installed object takes precedence; the real instance is used whenever none is installed.
    return installed() ? *installed() : real;
}

void installDatabaseFileSteps(DatabaseFileSteps *steps) { installed() = steps; }
