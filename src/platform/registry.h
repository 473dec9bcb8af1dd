#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The machine's string settings, kept by QSettings under organisation
// "plenvora", application "Calvento" (the old registry key path
// "Software\plenvora\Calvento"). Value names may hold "/" or "\" (addresses,
// user names): they are escaped so that QSettings does not read them as groups.
class Registry {
public:
    // Tests (and only tests) point the settings at an INI file of their own.
    static void useFile(const QString &iniPath);
    static void useDefaultLocation();

    // A value never written reads as empty text.
    static QString value(const QString &name, const QString &subKey = {});
    static void setValue(const QString &name, const QString &value, const QString &subKey = {});
    static bool contains(const QString &name, const QString &subKey = {});
    static void remove(const QString &name, const QString &subKey = {});
    // The value names directly under a sub-key (LogedUser, TypedURL), unescaped.
    static QStringList valueNames(const QString &subKey);

    static QString escapeName(const QString &name);
    static QString unescapeName(const QString &escaped);
};

} // namespace platform
