#include "platform/ui/going_away.h"

#include <QWidget>

namespace platform {

namespace {

// The object's own part of a destruction, not its parents'.
bool destroying(const QObject *object)
{
    if (object->children().contains(nullptr))
        return true;
    if (!object->isWidgetType())
        return false;
    // A living widget's focus chain holds at least itself.
    return static_cast<const QWidget *>(object)->nextInFocusChain() == nullptr;
}

void collect(const QObject *parent, QList<QWidget *> &widgets)
{
    for (QObject *child : parent->children()) {
        if (!child || destroying(child))
            continue;
        if (child->isWidgetType())
            widgets << static_cast<QWidget *>(child);
        collect(child, widgets);
    }
}

} // namespace

bool goingAway(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent())
        if (destroying(o))
            return true;
    return false;
}

QList<QWidget *> livingWidgetsOf(QWidget *window)
{
    QList<QWidget *> widgets;
    if (window && !goingAway(window))
        collect(window, widgets);
    return widgets;
}

} // namespace platform
