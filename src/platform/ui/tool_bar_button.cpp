/*
 * Creates named tool buttons that show their text. addToolBarButton parents one to the bar,
 * attaches the menu when given, and appends the button at the bar's end.
 */
#include "platform/ui/tool_bar_button.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace platform {

QToolButton *makeToolButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

QToolButton *addToolBarButton(QToolBar *bar, const QString &name, const QString &text, QMenu *menu)
{
    QToolButton *button = makeToolButton(bar, name, text);
    if (menu) {
        button->setMenu(menu);
        // With InstantPopup, any press opens the menu.
        button->setPopupMode(QToolButton::InstantPopup);
    }
    bar->addWidget(button);
    return button;
}

} // namespace platform
