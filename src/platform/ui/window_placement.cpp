/*
 * Sizes and centres each top-level window or dialog once, at its first show. An application-wide
 * event filter catches the show and marks the window with a property. place() then bounds the size
 * by its hint, the screen's free area and the window's own limits, and centres it on its anchor or
 * the screen, clamped inside the free area.
 */
#include "platform/ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// A placed window keeps this property, so hiding and showing it again does not move it.
const char *const kPlacedProperty = "calventoPlaced";

bool isPlacedWindow(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    // Pop-ups, tool tips and other window types are never placed.
    return type == Qt::Window || type == Qt::Dialog;
}

// The window a new window belongs to: its parent's, else the main window.
QWidget *anchorOf(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        if (parent->window()->isVisible())
            return parent->window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *candidate : windows)
        if (candidate != window && candidate->isVisible() && qobject_cast<QMainWindow *>(candidate))
            return candidate;
    return nullptr;
}

} // namespace

WindowPlacement::WindowPlacement(QObject *parent) : QObject(parent)
{
    // Without an application object nothing is filtered.
    if (qApp)
        qApp->installEventFilter(this);
}

WindowPlacement::~WindowPlacement()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (isPlacedWindow(widget) && !widget->property(kPlacedProperty).toBool()) {
            widget->setProperty(kPlacedProperty, true);
            place(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::place(QWidget *window)
{
    // The window system lays out maximised and full-screen windows.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QWidget *anchor = anchorOf(window);
    QScreen *screen = anchor ? anchor->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The frame of a window manager adds a little on every side.
    const QSize room = free.size() - QSize(16, 40);
    // Example: a 300x200 window with a 400x150 hint in 1904x1040 of room becomes 400x200; its
    // minimum and maximum sizes are applied last and win.
    QSize size = window->size().expandedTo(window->sizeHint()).boundedTo(room);
    size = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    if (size != window->size())
        window->resize(size);

    const QRect over = anchor ? anchor->frameGeometry() : free;
    QRect target(QPoint(0, 0), size);
    target.moveCenter(over.center());
    // The max keeps clamp's upper bound at or above its lower one: a 2000-wide window on a free
    // area from 0 to 1919 gets bound max(0, -81) = 0, so it sits at the left edge.
    target.moveLeft(std::clamp(target.left(), free.left(), std::max(free.left(), free.right() - size.width())));
    // A further 24 pixels stay free below the window.
    target.moveTop(std::clamp(target.top(), free.top(), std::max(free.top(), free.bottom() - size.height() - 24)));
    window->move(target.topLeft());
}

} // namespace platform
