/*
 * Puts the given widgets in the Tab order, each one right after the widget before it.
 */
#include "platform/widgets/tab_chain.h"

#include <QWidget>

namespace platform {

void setTabChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace platform
