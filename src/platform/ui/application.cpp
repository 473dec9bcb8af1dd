#include "platform/ui/application.h"

#include "platform/db/db_error.h"
#include "platform/db/lock_wait.h"
#include "platform/db/row_version.h"
#include "platform/text/chinese_text.h"
#include "platform/told_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_placement.h"

#include <QTimer>
#include <exception>
#include <optional>

namespace platform {

void showBusyCursorDuringLockWaits()
{
    // The cursor goes back once the program is idle again, that is after
    // the action that waited has ended (or when it shows a box).
    setLockWaitListener([] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, qApp, [] { QApplication::restoreOverrideCursor(); });
    });
}

Application::Application(int &argc, char **argv) : CountingApplication(argc, argv)
{
    new WindowPlacement(this);
    showBusyCursorDuringLockWaits();
}

Application::~Application() { setLockWaitListener({}); }

namespace {
// Every error box says "错误", as the windows' own do; the program's name is
// no caption a user reads as a failure.
QString errorCaption() { return QStringLiteral("错误"); }

// The failure being handled, when it brings its own message and that is the
// text to show.
std::optional<ToldError> toldErrorInFlight(const QString &text)
{
    if (!std::current_exception())
        return std::nullopt;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const ToldError &e) {
        if (e.message() == text)
            return e;
    } catch (...) {
    }
    return std::nullopt;
}
} // namespace

// A failure's own text may be an engine's or a library's English: it
// follows a Chinese sentence then. A failure that brings its own message
// shows it, its technical text as detail.
void showUnhandledError(const QString &text)
{
    // Not a database failure: a failure met before it is not its cause.
    forgetRecentFailure();
    if (const std::optional<ToldError> told = toldErrorInFlight(text)) {
        MessageRequest request{errorCaption(), told->message(), DialogIcon::Error, Ok, NoButton};
        request.detail = told->detail();
        dialogs().message(request);
        return;
    }
    notice(errorCaption(), containsChinese(text) ? text : QStringLiteral("程序运行出错：") + text,
           DialogIcon::Error);
}

void showUnhandledError(const DbError &error)
{
    forgetRecentFailure();
    if (dynamic_cast<const RecordChangedError *>(&error)) {
        tell(RecordChangedError::notice());
        return;
    }
    if (error.failure() == EngineFailure::ConnectionLost) {
        dialogs().message(serverLossBox({errorCaption(), serverLossHeadline(error.whileWriting())},
                                        error.whileWriting(), error.detail()));
        return;
    }
    const QString explanation = explainFailure(error.failure());
    if (explanation.isEmpty()) {
        showUnhandledError(error.engineText());
        return;
    }
    MessageRequest request{errorCaption(), explanation, DialogIcon::Error, Ok, NoButton};
    request.detail = error.detail();
    dialogs().message(request);
}

} // namespace platform
