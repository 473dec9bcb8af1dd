/*
 * Puts a box and its button in one parentless row, 2 pixels apart, where only the box stretches.
 */
#include "platform/widgets/box_with_button.h"

#include <QHBoxLayout>
#include <QWidget>

namespace platform {

QHBoxLayout *boxWithButton(QWidget *box, QWidget *button)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
}

} // namespace platform
