#pragma once

#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QMetaObject>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

// The one way a window, or a part of one, connects to a signal of the
// application itself (focusChanged, say): `slot` (a GuardedSlot where it is
// a handler) runs with `receiver` as the connection's context, and never over
// a receiver being destroyed. Such a signal comes from anywhere, also from the destruction of
// the receiver's own window (its widgets give up the focus as they go), long
// after the receiver's class part is gone and before Qt breaks the
// connection itself; so the first time it finds the receiver going away
// (handlerMayRun), the connection is broken and nothing runs.
template <typename Receiver, typename Signal, typename Slot>
QMetaObject::Connection ConnectToApplication(Receiver *receiver, Signal signal, Slot slot)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        qApp, signal, receiver,
        [receiver, connection, slot = std::move(slot)](auto &&...args)
            requires std::invocable<const Slot &, decltype(args)...>
        {
            if (!handlerMayRun<Receiver>(receiver)) {
                QObject::disconnect(*connection);
                return;
            }
            std::invoke(slot, std::forward<decltype(args)>(args)...);
        });
    return *connection;
}
