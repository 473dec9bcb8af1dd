/*
 * Opens a URL through an installable hook, falling back to the desktop's own handler when none is
 * set. RecordingUrlOpener installs a hook that records each URL and reports success for as long as
 * it lives.
 */
#include "platform/desktop.h"

#include <QDesktopServices>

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

void installUrlOpener(UrlOpener opener) { installed() = std::move(opener); }

RecordingUrlOpener::RecordingUrlOpener()
{
    installUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
}

// Clears the hook, so later calls reach the desktop again.
RecordingUrlOpener::~RecordingUrlOpener() { installUrlOpener({}); }

} // namespace platform
