#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSize>

namespace platform {

// A strip of small images addressed by number, shared by trees and lists
// (they store the number, the view asks for the picture). Without an image
// file every number gets a plain, distinguishable square.
class ImageList {
public:
    explicit ImageList(QSize size = QSize(16, 16)) : m_size(size) {}

    // Cuts a horizontal strip (square images) into numbered images.
    bool loadStrip(const QString &path);
    void set(int index, const QIcon &icon) { m_icons.insert(index, icon); }
    QIcon icon(int index) const;
    QSize size() const { return m_size; }

private:
    QSize m_size;
    mutable QHash<int, QIcon> m_icons;
};

} // namespace platform
