#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSize>
#include <functional>

namespace platform {

// A strip of small images addressed by number, shared by trees and lists
// (they store the number, the view asks for the picture). Without an image
// file every number gets a plain, distinguishable square.
class ImageList {
public:
    explicit ImageList(QSize size = QSize(16, 16)) : m_size(size) {}

    // Cuts a horizontal strip (square images) into numbered images.
    bool loadStrip(const QString &path);
    void set(int index, const QIcon &icon)
    {
        fillIfPending();
        m_icons.insert(index, icon);
    }
    QIcon icon(int index) const;
    // Runs `fill` on this list just before its first use (an icon asked for,
    // set or loaded), as if it had run now: finding and drawing a theme's
    // pictures takes a while that a window not using them should not wait.
    void fillOnFirstUse(std::function<void(ImageList &)> fill) { m_pendingFill = std::move(fill); }
    QSize size() const { return m_size; }

private:
    void fillIfPending() const;

    QSize m_size;
    mutable QHash<int, QIcon> m_icons;
    mutable std::function<void(ImageList &)> m_pendingFill;
};

} // namespace platform
