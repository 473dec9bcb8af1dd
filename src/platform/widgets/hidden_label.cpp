/*
 * Creates a named label under the parent and hides it at once, leaving it only its text.
 */
#include "platform/widgets/hidden_label.h"

#include <QLabel>

namespace platform {

QLabel *hiddenLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace platform
