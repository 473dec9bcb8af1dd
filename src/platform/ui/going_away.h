#pragma once

#include <QList>

class QObject;
class QWidget;

namespace platform {

// Whether the object, or a widget or object it lies in, is being destroyed.
// A window's destruction runs on after its own class's part is gone: Qt's
// part of it moves the focus away (the application's focusChanged, a focus
// event) and deletes its children one by one, each of which may move the
// focus again. Whatever runs then (a handler of an application-wide signal,
// a read a key still owes, a walk over the windows) must leave that window
// and everything in it alone: its class's members are gone, and the list of
// its children holds the emptied places of those already deleted.
//
// Qt tells this only through what a destruction has already done, which
// ordinary widgets never show: a widget taken out of its focus chain (its
// next one is none; the first step of a widget's destruction that others can
// see), an object whose list of children holds an emptied place (it is
// deleting them).
bool goingAway(const QObject *object);

// The widgets inside the window, at any depth, as findChildren lists them,
// but none of a part that is going away: a walk over a window being
// destroyed finds nothing (findChildren would step into an emptied place).
QList<QWidget *> livingWidgetsOf(QWidget *window);

} // namespace platform
