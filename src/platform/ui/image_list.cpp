#include "platform/ui/image_list.h"

#include <QPainter>
#include <QPixmap>

namespace platform {

void ImageList::fillIfPending() const
{
    if (!m_pendingFill)
        return;
    const auto fill = std::move(m_pendingFill);
    m_pendingFill = nullptr;
    // The list is filled as it would have been when the fill was given: its
    // pictures are part of its state, not of the asking.
    fill(const_cast<ImageList &>(*this));
}

bool ImageList::loadStrip(const QString &path)
{
    fillIfPending();
    QPixmap strip;
    if (!strip.load(path) || strip.height() <= 0)
        return false;
    const int side = strip.height();
    for (int i = 0; i * side < strip.width(); ++i)
        m_icons.insert(i, QIcon(strip.copy(i * side, 0, side, side)));
    return true;
}

QIcon ImageList::icon(int index) const
{
    if (index < 0)
        return {};
    fillIfPending();
    auto it = m_icons.constFind(index);
    if (it != m_icons.constEnd())
        return it.value();
    QPixmap pixmap(m_size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor colour = QColor::fromHsv((index * 47) % 360, 140, 200);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    painter.drawRoundedRect(QRectF(1.5, 1.5, m_size.width() - 3, m_size.height() - 3), 3, 3);
    painter.end();
    return m_icons.insert(index, QIcon(pixmap)).value();
}

} // namespace platform
