/*
 * Adds an Esc shortcut under the window that closes it while the focus is anywhere inside it.
 */
#include "platform/widgets/escape_closes.h"

#include <QShortcut>
#include <QWidget>

namespace platform {

void closeOnEscape(QWidget *window)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setObjectName(QStringLiteral("EscapeCloses"));
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace platform
