#pragma once

#include <QString>

class QToolBar;
class QToolButton;
class QWidget;

// A flat tool button that shows only its text, added at the end of the bar
// and owned by `owner` (the window that keeps a pointer to it).
QToolButton *addTextToolButton(QToolBar *bar, QWidget *owner, const QString &name, const QString &text);
