#pragma once

#include <QList>
#include <QUrl>
#include <functional>

namespace platform {

// Hands an address or a file to the system's default application (web
// addresses to the browser, help files and programs to their handler).
// False when nothing could open it.
bool openExternally(const QUrl &url);

// Opens it as openExternally does; when nothing could, tells the user which
// file (its full path, to copy) or address it was and that it can be opened
// by hand. False then.
bool openOrTell(const QUrl &url);
// That message, for a file or address the system did not open.
QString cannotOpenText(const QUrl &url);

// Replaces how addresses are opened and returns the opener it replaced; an
// empty function puts back the system's.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener installUrlOpener(UrlOpener opener);

// For the time of a test: records every address instead of opening it, and
// answers that it was opened, or, made with Fails, that nothing could open it.
class RecordingUrlOpener {
public:
    enum Answer { Opens, Fails };
    explicit RecordingUrlOpener(Answer answer = Opens);
    ~RecordingUrlOpener();
    RecordingUrlOpener(const RecordingUrlOpener &) = delete;
    RecordingUrlOpener &operator=(const RecordingUrlOpener &) = delete;
    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
    UrlOpener m_previous;
};

} // namespace platform
