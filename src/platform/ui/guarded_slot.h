#pragma once

#include "platform/ui/action_scope.h"
#include "platform/ui/application.h"
#include "platform/ui/going_away.h"

#include <QObject>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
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

// Whether a handler method of `object` may run: not once the object's class
// part is gone (its destructor has run, so the object now answers as one of
// its bases) nor while it, or the window it lies in, is being destroyed (see
// platform::goingAway). A window's destruction moves the focus and deletes
// its children, and the signals that sends must not reach its handlers.
template <typename Class, typename Object>
bool handlerMayRun(const Object *object)
{
    if constexpr (std::is_base_of_v<QObject, Class>)
        return object->metaObject()->inherits(&Class::staticMetaObject) && !platform::goingAway(object);
    else
        return true;
}

// A slot of `object` (the window, or a widget or helper in it) that runs
// `handler` guarded: connect(button, &QPushButton::clicked, this,
// GuardedSlot(this, [this] { ... })). It takes exactly the arguments the
// handler takes, so Qt passes it as many of the signal's arguments as the
// handler wants. Like a handler method it does not run over an object being
// destroyed (handlerMayRun): a lambda that reaches the window's members is
// as much a handler of the window as a method is. There is no form without
// an object: every handler a window connects is its object's.
template <typename Object, typename Handler>
    requires(!std::is_member_function_pointer_v<Handler>)
auto GuardedSlot(Object *object, Handler handler)
{
    static_assert(std::is_base_of_v<QObject, Object>, "a guarded handler belongs to a window or an object in it");
    return [object, handler = std::move(handler)](auto &&...args)
        requires std::invocable<const Handler &, decltype(args)...>
    {
        if (!handlerMayRun<std::remove_cv_t<Object>>(object))
            return;
        RunGuarded([&] { std::invoke(handler, std::forward<decltype(args)>(args)...); });
    };
}

// The same for a handler method: connect(button, &QPushButton::clicked, this,
// GuardedSlot(this, &TFrmX::BtnClick)). The check asks for the method's own
// class, so a method of a derived window does not run once that part is gone.
template <typename Object, typename Class, typename Result, typename... Args>
auto GuardedSlot(Object *object, Result (Class::*method)(Args...))
{
    return [object, method](Args... args) {
        if (!handlerMayRun<Class>(object))
            return;
        RunGuarded([&] { (object->*method)(std::forward<Args>(args)...); });
    };
}
