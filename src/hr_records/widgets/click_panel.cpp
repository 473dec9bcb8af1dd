/*
 * Passes a mouse press on to QLabel, then emits pressed.
 */
#include "hr_records/widgets/click_panel.h"

#include <QMouseEvent>

void ClickPanel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit pressed();
}
