#pragma once

#include "platform/ui/action_scope.h"
#include "platform/ui/application.h"

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

// The one error boundary of the windows: every handler a window connects runs
// through it, so no exception unwinds through Qt's signal machinery (which Qt
// does not support). A failure nobody caught is shown like any unhandled one,
// with the engine's text, and the action stops; the window stays usable. An
// action that found the database server gone shows one box for it, however
// many of its reads failed, and ends there (see ActionScope).
template <typename Handler>
void RunGuarded(Handler &&handler)
{
    platform::ActionScope action;
    try {
        std::forward<Handler>(handler)();
        action.finish();
    } catch (...) {
        action.failed(std::current_exception());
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
