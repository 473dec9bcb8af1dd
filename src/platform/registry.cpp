/*
 * Reads and writes string settings through a fresh QSettings opened for each call, either on a
 * test INI file or under the fixed organisation and application names. Value names and sub-keys
 * are escaped so that a "/" or "\" in them is not taken as a group separator; a sub-key becomes
 * the one group that holds its names.
 */
#include "platform/registry.h"

#include <QSettings>
#include <memory>

namespace platform {

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> openSettings()
{
    // A non-empty override selects an INI file; an empty one selects the platform's native store.
    if (!overridePath().isEmpty())
        return std::make_unique<QSettings>(overridePath(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("plenvora"), QStringLiteral("Calvento"));
}

QString keyOf(const QString &name, const QString &subKey)
{
    const QString escaped = Registry::escapeName(name);
    // For example, the name "a/b" under sub-key "TypedURL" becomes the key "TypedURL/a%2Fb".
    return subKey.isEmpty() ? escaped : Registry::escapeName(subKey) + u'/' + escaped;
}
} // namespace

void Registry::useFile(const QString &iniPath) { overridePath() = iniPath; }
void Registry::useDefaultLocation() { overridePath().clear(); }

QString Registry::escapeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // "%" is escaped as well, so a name that already holds "%2F" as text survives a round
        // trip.
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString Registry::unescapeName(const QString &escaped)
{
    QString out = escaped;
    out.replace(QStringLiteral("%2F"), QStringLiteral("/"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("%5C"), QStringLiteral("\\"), Qt::CaseInsensitive);
    // "%25" is undone last. The name "%2F" is stored as "%252F"; undoing "%25" first would give
    // "%2F", which the next step would turn into "/".
    out.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return out;
}

QString Registry::value(const QString &name, const QString &subKey)
{
    // A key never written gives an invalid QVariant, whose text is empty.
    return openSettings()->value(keyOf(name, subKey)).toString();
}

void Registry::setValue(const QString &name, const QString &value, const QString &subKey)
{
    openSettings()->setValue(keyOf(name, subKey), value);
}

bool Registry::contains(const QString &name, const QString &subKey)
{
    return openSettings()->contains(keyOf(name, subKey));
}

void Registry::remove(const QString &name, const QString &subKey)
{
    openSettings()->remove(keyOf(name, subKey));
}

QStringList Registry::valueNames(const QString &subKey)
{
    auto settings = openSettings();
    settings->beginGroup(escapeName(subKey));
    QStringList names;
    // childKeys lists only the names directly in the group, not those in deeper groups.
    for (const QString &key : settings->childKeys())
        names << unescapeName(key);
    settings->endGroup();
    return names;
}

} // namespace platform
