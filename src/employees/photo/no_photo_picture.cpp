/*
 * Paints the no-photo placeholder into a new 150×190 pixmap each time it is called, so no image
 * file is needed. It draws a bordered light background, then a head ellipse and a closed shoulders
 * path in one fill colour with no outline, and finally the caption in its own row.
 */
#include "employees/photo/no_photo_picture.h"

#include <QPainter>
#include <QPainterPath>

QPixmap noPhotoPicture()
{
    const QSize size(150, 190);
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xF2, 0xF2, 0xF2));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
    // A stroked rectangle covers its size plus the pen width, so the rect is shrunk by one pixel
    // each way to keep the 1-pixel border inside the pixmap.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));

    const QColor figure(0xBE, 0xC4, 0xCC);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figure);
    painter.drawEllipse(QPointF(75, 62), 27, 31);
    QPainterPath shoulders;
    shoulders.moveTo(22, 150);
    shoulders.cubicTo(24, 112, 48, 100, 75, 100);
    shoulders.cubicTo(102, 100, 126, 112, 128, 150);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);

    painter.setPen(QColor(0x80, 0x80, 0x80));
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    // The caption row runs from y 154 to 184 across the full width, just below the shoulders,
    // which end at y 150.
    painter.drawText(QRect(0, 154, size.width(), 30), Qt::AlignCenter, QStringLiteral("暂无照片"));
    return pixmap;
}
