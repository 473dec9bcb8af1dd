#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// Qt's own entry for a key that may be a shortcut (what QTest uses).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace testing_support {

// Presses a key in the window as a user would: the shortcuts of the active
// window see it first, then the widget that has the focus.
inline void pressKey(QWidget *window, Qt::Key key, const QString &text = {})
{
    window->activateWindow();
    QCoreApplication::processEvents();
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    if (qt_sendShortcutOverrideEvent(target, 0, key, Qt::NoModifier, text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

inline void pressEscape(QWidget *window) { pressKey(window, Qt::Key_Escape, QString(QChar(27))); }

} // namespace testing_support
