/*
 * Makes named freedesktop icons available. useIconTheme first adds the system's icon folders to
 * Qt's search paths, then keeps the theme in use if it is installed and not hicolor, else selects
 * the first installed of breeze and Adwaita. themeIcon then reads from whichever theme is set,
 * optionally repainting each size in one colour.
 */
#include "platform/ui/icon_theme.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace platform {

namespace {

// A theme counts as installed when some search path holds its index.theme file.
bool themeInstalled(const QString &theme)
{
    const QStringList paths = QIcon::themeSearchPaths();
    for (const QString &path : paths)
        if (QFile::exists(QDir(path).filePath(theme + QStringLiteral("/index.theme"))))
            return true;
    return false;
}

QPixmap tinted(const QPixmap &source, const QColor &tint)
{
    QPixmap out = source;
    QPainter painter(&out);
    // SourceIn keeps the picture's alpha and takes the fill's colour, so the outline keeps its
    // shape in one flat colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), tint);
    return out;
}

// Without a desktop's platform theme (a bare X server, the offscreen
// platform) Qt looks only into its resources: add the system's icon folders.
void addSystemIconFolders()
{
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : dataFolders) {
        const QString icons = QDir(folder).filePath(QStringLiteral("icons"));
        // A folder is added only once and only if it exists, so repeated calls change nothing.
        if (!paths.contains(icons) && QDir(icons).exists())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
}

} // namespace

bool useIconTheme()
{
    addSystemIconFolders();
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor") && themeInstalled(current))
        return true;
    for (const QString &theme : {QStringLiteral("breeze"), QStringLiteral("Adwaita")}) {
        if (themeInstalled(theme)) {
            QIcon::setThemeName(theme);
            return true;
        }
    }
    return false;
}

QIcon themeIcon(const QString &name, const QColor &tint)
{
    if (!QIcon::hasThemeIcon(name))
        return {};
    const QIcon icon = QIcon::fromTheme(name);
    if (!tint.isValid())
        return icon;
    QIcon out;
    // Three sizes are drawn, and Qt picks the nearest one for the size a view asks.
    for (const int side : {16, 22, 32})
        out.addPixmap(tinted(icon.pixmap(side, side), tint));
    return out;
}

} // namespace platform
