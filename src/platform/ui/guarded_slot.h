#pragma once

#include "platform/db/db_error.h"
#include "platform/ui/application.h"

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

// The one error boundary of the windows: every handler a window connects runs
// through it, so no exception unwinds through Qt's signal machinery (which Qt
// does not support). A failure nobody caught is shown like any unhandled one,
// with the engine's text, and the action stops; the window stays usable.
template <typename Handler>
void RunGuarded(Handler &&handler)
{
    // A failure an earlier action met and nobody reported is not this one's,
    // nor is one this action leaves unreported anybody else's.
    const platform::RecentFailureScope ownFailures;
    try {
        std::forward<Handler>(handler)();
    } catch (const platform::DbError &e) {
        platform::showUnhandledError(e);
    } catch (const std::exception &e) {
        platform::showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
}

// A slot that runs `handler` guarded. It takes exactly the arguments the
// handler takes, so Qt passes it as many of the signal's arguments as the
// handler wants.
template <typename Handler>
auto GuardedSlot(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args)
        requires std::invocable<const Handler &, decltype(args)...>
    {
        RunGuarded([&] { std::invoke(handler, std::forward<decltype(args)>(args)...); });
    };
}

// The same for a handler method of a window: connect(button,
// &QPushButton::clicked, this, GuardedSlot(this, &TFrmX::BtnClick)).
template <typename Object, typename Class, typename Result, typename... Args>
auto GuardedSlot(Object *object, Result (Class::*method)(Args...))
{
    return [object, method](Args... args) { RunGuarded([&] { (object->*method)(std::forward<Args>(args)...); }); };
}
