#include "platform/ui/desktop.h"

#include <QDesktopServices>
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
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener installUrlOpener(UrlOpener opener) { return std::exchange(installed(), std::move(opener)); }

RecordingUrlOpener::RecordingUrlOpener()
{
    m_previous = installUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
}

RecordingUrlOpener::~RecordingUrlOpener() { installUrlOpener(m_previous); }

} // namespace platform
