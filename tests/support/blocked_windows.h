#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSet>

namespace testing_support {

// Records the windows a modal window blocks, as the window system tells
// them (the native window and its widget alike): a blocked window takes no
// click or key until the modal window closes.
class BlockedWindows : public QObject {
public:
    BlockedWindows() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            m_blocked.insert(watched);
        else if (event->type() == QEvent::WindowUnblocked)
            m_blocked.remove(watched);
        return false;
    }
    bool contains(const QObject *o) const { return m_blocked.contains(const_cast<QObject *>(o)); }

private:
    QSet<QObject *> m_blocked;
};

} // namespace testing_support
