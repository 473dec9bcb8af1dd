#pragma once

#include "platform/db/db_error.h"
#include "platform/ui/event_delivery.h"

namespace platform {

// The program's application object. A database failure that no rule caught
// is shown in an error box where its event was delivered (see
// CountingApplication) and the program goes on. While a statement waits for a
// lock another copy of the program holds, the busy cursor shows; a new
// window is placed over the one it belongs to.
class Application : public CountingApplication {
public:
    Application(int &argc, char **argv);
    ~Application() override;
};

// While a statement waits for a lock another copy of the program holds, the
// busy cursor shows (the application object turns this on).
void showBusyCursorDuringLockWaits();

// Shows the text of a failure nobody handled, under the caption "错误" as
// every error box.
void showUnhandledError(const QString &text);
// Shows a database failure nobody handled: the cause in the user's words
// when it is one the user can act on, with the engine's text as detail;
// otherwise the engine's text.
void showUnhandledError(const DbError &error);

} // namespace platform
