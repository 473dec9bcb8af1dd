/*
 * Resolves paths against the program folder. A stored override, set by setPath, replaces the
 * application's folder until useApplicationFolder clears it.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder::path()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

QString ProgramFolder::file(const QString &relativePath)
{
    QString rel = relativePath;
    // Backslashes become forward slashes, so "a\b.txt" joins as "a/b.txt" on every platform.
    rel.replace(u'\\', u'/');
    return QDir(path()).filePath(rel);
}

// cleanPath drops a trailing separator, which keeps path() free of one.
void ProgramFolder::setPath(const QString &folder) { overrideFolder() = QDir::cleanPath(folder); }
void ProgramFolder::useApplicationFolder() { overrideFolder().clear(); }

} // namespace platform
