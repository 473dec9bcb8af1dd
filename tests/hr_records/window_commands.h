#pragma once

#include "platform/report/report_preview.h"
#include "support/going_on.h"

#include <QAction>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <ostream>

// What a window's commands would do, read the way a user meets them.
namespace window_commands {

// Whether each button and menu entry the window names can be taken (not the
// scroll arrows of a tab bar, nor Qt's own buttons, which follow the layout).
inline QMap<QString, bool> enabledStates(const QWidget *window)
{
    QMap<QString, bool> out;
    for (const QToolButton *b : window->findChildren<QToolButton *>())
        if (!b->objectName().isEmpty() && !b->objectName().startsWith(QStringLiteral("qt_"))
            && !qobject_cast<const QTabBar *>(b->parentWidget()))
            out.insert(b->objectName(), b->isEnabled());
    for (const QAction *a : window->findChildren<QAction *>())
        if (!a->objectName().isEmpty())
            out.insert(a->objectName(), a->isEnabled());
    return out;
}

// The states as lines "name: on/off", for a test's failure message.
inline QStringList describe(const QMap<QString, bool> &states)
{
    QStringList out;
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        out << it.key() + (it.value() ? QStringLiteral(": on") : QStringLiteral(": off"));
    return out;
}

// The report that `press` previews from the window: its title and every text
// of its first page; the preview is closed again.
inline QStringList previewed(QWidget *window, const std::function<void()> &press)
{
    press();
    auto *preview = window->findChild<platform::ReportPreviewWindow *>();
    if (!preview)
        return {QStringLiteral("<nothing previewed>")};
    QStringList out{preview->report().title};
    if (!preview->report().pages.empty())
        out << preview->report().pages.front().texts();
    preview->close();
    testing_support::settle();
    return out;
}

} // namespace window_commands
