/*
 * Opens addresses and files through one replaceable opener held in a function-local static,
 * falling back to the system when it is empty. RecordingUrlOpener swaps in a recorder for its
 * lifetime and puts back what it replaced.
 */
#include "platform/ui/desktop.h"

#include "platform/ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <utility>

namespace platform {

namespace {
UrlOpener &installed()
{
    static UrlOpener opener;
    return opener;
}
} // namespace

bool openExternally(const QUrl &url)
{
    // An empty function tests false, so the system opens it.
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

QString cannotOpenText(const QUrl &url)
{
    if (url.isLocalFile())
        return QStringLiteral("系统无法打开文件：\n") + QDir::toNativeSeparators(url.toLocalFile())
               + QStringLiteral("\n您可以复制上面的完整路径，手动打开这个文件。");
    return QStringLiteral("系统无法打开网址：\n") + url.toString()
           + QStringLiteral("\n您可以复制上面的网址，在浏览器中手动打开。");
}

bool openOrTell(const QUrl &url)
{
    if (openExternally(url))
        return true;
    notice(QStringLiteral("提示"), cannotOpenText(url), DialogIcon::Warning);
    return false;
}

UrlOpener installUrlOpener(UrlOpener opener) { return std::exchange(installed(), std::move(opener)); }

RecordingUrlOpener::RecordingUrlOpener(Answer answer)
{
    // The recorder captures this; the destructor restores the opener it replaced, so recorders
    // nest only when destroyed in reverse order of creation.
    m_previous = installUrlOpener([this, answer](const QUrl &url) {
        m_opened.append(url);
        return answer == Opens;
    });
}

RecordingUrlOpener::~RecordingUrlOpener() { installUrlOpener(m_previous); }

} // namespace platform
