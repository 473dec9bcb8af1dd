/*
 * Makes the program's icon through a QIconEngine that draws the square at a fixed set of sides,
 * only when first asked for. It keeps each drawn side in a per-engine cache. Every mode and state
 * gets the same picture.
 */
#include "core/shell/program_icon.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <iterator>

namespace {

constexpr int kSides[] = {16, 24, 32, 48, 64, 128};

QPixmap drawIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
    const qreal radius = side / 5.0;
    painter.drawRoundedRect(QRectF(0, 0, side, side), radius, radius);
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(side * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("薪"));
    painter.end();
    return pixmap;
}

// Draws each size when it is first asked for: setting the icon at start-up
// then costs nothing, and sizes nobody shows are never drawn.
class ProgramIconEngine final : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The nearest drawn size not smaller than asked, as QIcon picks among added pixmaps.
        const int asked = qMax(size.width(), size.height());
        // Falls back to the largest side. For example, 20×20 asks 20, and 24 is the first side at
        // or above it, while 200 matches none and gets 128.
        int side = kSides[std::size(kSides) - 1];
        for (const int s : kSides) {
            if (s >= asked) {
                side = s;
                break;
            }
        }
        auto it = m_drawn.constFind(side);
        if (it == m_drawn.constEnd())
            it = m_drawn.insert(side, drawIcon(side));
        // A request of exactly 24×24 returns the cached pixmap. 20×20 gets the 24 drawing scaled
        // down, and 200×200 gets 128 scaled up.
        return it->size() == size ? *it : it->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // For 20×20, QSize(24,24).boundedTo gives 20×20. Above 128, the asked size is returned
        // unchanged.
        const int asked = qMax(size.width(), size.height());
        for (const int s : kSides)
            if (s >= asked)
                return QSize(s, s).boundedTo(size);
        return size;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int s : kSides)
            sizes << QSize(s, s);
        return sizes;
    }

    // The copy carries the cache of sides already drawn.
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("calvento-program-icon"); }

private:
    QHash<int, QPixmap> m_drawn;
};

} // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }
