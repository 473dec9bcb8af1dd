/*
 * Creates a flat text tool button owned by the given widget, names it so it can be found, and
 * appends it to the bar.
 */
#include "statistics_import/widgets/text_tool_button.h"

#include <QToolBar>
#include <QToolButton>

QToolButton *addTextToolButton(QToolBar *bar, QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}
