#pragma once

#include "platform/application.h"
#include "platform/db/db_error.h"

#include <utility>

// Runs a handler called from a signal: a database failure it lets through is
// shown like any unhandled one, instead of unwinding through Qt's signal
// machinery.
template <typename Handler>
void RunGuarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const platform::DbError &e) {
        platform::showUnhandledError(e.engineText());
    }
}

// The same as a slot without arguments.
template <typename Handler>
auto GuardedSlot(Handler handler)
{
    return [handler = std::move(handler)]() { RunGuarded(handler); };
}
