#pragma once

#include <QString>

namespace platform {

// The program's own folder: the database, templates, pages, "DBBackup" and
// photos live there. Tests point it at a temporary folder.
class ProgramFolder {
public:
    static QString path();                            // without a trailing separator
    static QString file(const QString &relativePath); // path() + "/" + relativePath
    static void setPath(const QString &folder);
    static void useApplicationFolder();
};

} // namespace platform
