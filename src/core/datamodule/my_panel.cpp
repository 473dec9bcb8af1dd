/*
 * TMyPanel turns its paint and hover events into signals. While OnPaint runs, canvas() returns a
 * painter set up with the panel's font and background brush, and it returns null again afterwards.
 * Splitter handles leave their painting to DMhrms when it exists.
 */
#include "core/datamodule/my_panel.h"

#include "core/datamodule/dm_hrms.h"

#include <QPainter>

TMyPanel::TMyPanel(QWidget *parent) : QWidget(parent) {}

void TMyPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setBrush(palette().color(backgroundRole()));
    m_canvas = &painter;
    emit OnPaint(this);
    m_canvas = nullptr;
}

void TMyPanel::enterEvent(QEnterEvent *) { emit OnMouseEnter(this); }

void TMyPanel::leaveEvent(QEvent *) { emit OnMouseLeave(this); }

QSplitterHandle *TGripSplitter::createHandle() { return new TGripSplitterHandle(orientation(), this); }

void TGripSplitterHandle::paintEvent(QPaintEvent *)
{
    if (DMhrms)
        DMhrms->PaintSplitterGrip(this);
}
