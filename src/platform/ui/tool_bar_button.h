#pragma once

#include <QString>

class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace platform {

// A tool button that shows its text, added at the end of the bar. With a
// menu, the button opens it at once.
QToolButton *addToolBarButton(QToolBar *bar, const QString &name, const QString &text, QMenu *menu = nullptr);

// A tool button that shows its text, owned by the window that places it.
QToolButton *makeToolButton(QWidget *owner, const QString &name, const QString &text);

} // namespace platform
