#pragma once

#include <QList>
#include <QUrl>
#include <functional>

namespace platform {

// Hands an address or a file to the system's default application (web
// addresses to the browser, help files and programs to their handler).
// False when nothing could open it.
bool openExternally(const QUrl &url);

// Replaces how addresses are opened and returns the opener it replaced; an
// empty function puts back the system's.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener installUrlOpener(UrlOpener opener);

// For the time of a test: records every address instead of opening it.
class RecordingUrlOpener {
public:
    RecordingUrlOpener();
    ~RecordingUrlOpener();
    RecordingUrlOpener(const RecordingUrlOpener &) = delete;
    RecordingUrlOpener &operator=(const RecordingUrlOpener &) = delete;
    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
    UrlOpener m_previous;
};

} // namespace platform
