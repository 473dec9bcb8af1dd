#include "platform/ui/window_front.h"

#include "platform/ui/action_scope.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

const char *const kFollowerName = "calventoFrontFollower";
constexpr int kLongestChain = 8;

using Openers = QList<QPointer<QWidget>>;

QWidget *firstLiving(const Openers &openers)
{
    for (const QPointer<QWidget> &o : openers)
        if (o && o->isVisible())
            return o.data();
    return nullptr;
}

// Watches a window shown in front of its opener: hands the focus back when
// it closes and, kept above its opener, moves above the next window when the
// opener closes first.
class FrontFollower : public QObject {
public:
    FrontFollower(QWidget *window, Openers openers, bool above)
        : QObject(window), m_window(window), m_openers(std::move(openers)), m_above(above)
    {
        setObjectName(QLatin1String(kFollowerName));
        window->installEventFilter(this);
        for (const QPointer<QWidget> &o : m_openers)
            connect(o.data(), &QObject::destroyed, this, [this] {
                // Once the opener is gone for good.
                QTimer::singleShot(0, this, [this] { keepAboveOpener(); });
            });
    }

    const Openers &openers() const { return m_openers; }

    void keepAboveOpener()
    {
        if (!m_above)
            return;
        // The window system keeps only a dialog above the window it belongs to.
        if (m_window->windowType() != Qt::Dialog) {
            const bool shown = m_window->isVisible();
            m_window->setWindowFlags((m_window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog
                                     | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
            if (shown)
                m_window->show(); // new flags hide a window
        }
        if (m_window->parentWidget())
            return; // a child window belongs to its parent's
        QWidget *opener = firstLiving(m_openers);
        if (!opener)
            return;
        m_window->winId(); // the native window the relation is set on
        opener->winId();
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle->transientParent() == opener->windowHandle())
            return;
        handle->setTransientParent(opener->windowHandle());
        if (m_window->isVisible()) {
            // The window system learns of it when the window is shown.
            m_window->hide();
            m_window->show();
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) {
            const QWidget *active = QApplication::activeWindow();
            if (!active || active == m_window)
                giveBackFocusLater();
        }
        return false;
    }

private:
    // Only when the window is still hidden once the closing is done (a window
    // that changes its flags is hidden and shown again).
    void giveBackFocusLater()
    {
        QTimer::singleShot(0, qApp, [window = QPointer<QWidget>(m_window), openers = m_openers] {
            if (window && window->isVisible())
                return;
            if (QWidget *opener = firstLiving(openers)) {
                opener->raise();
                opener->activateWindow();
            }
        });
    }

    QWidget *m_window;
    Openers m_openers;
    bool m_above;
};

FrontFollower *followerOf(QWidget *window)
{
    return static_cast<FrontFollower *>(
        window->findChild<QObject *>(QLatin1String(kFollowerName), Qt::FindDirectChildrenOnly));
}

// The window a window opened from `from` goes back to when `from` closes.
QWidget *openerOf(QWidget *from)
{
    if (const FrontFollower *follower = followerOf(from))
        if (QWidget *opener = firstLiving(follower->openers()))
            return opener;
    if (QWidget *parent = from->parentWidget())
        return parent->window();
    return nullptr;
}

Openers chainFrom(QWidget *from)
{
    Openers chain;
    for (QWidget *w = from; w && chain.size() < kLongestChain && !chain.contains(w); w = openerOf(w))
        chain.append(w);
    return chain;
}

QWidget *openerWindow(QWidget *window, QWidget *opener)
{
    QWidget *from = opener ? opener->window() : nullptr;
    if (!from || !from->isVisible()) {
        from = QApplication::activeModalWidget();
        if (!from || from == window)
            from = QApplication::activeWindow();
    }
    return from == window ? nullptr : from;
}

} // namespace

void showInFront(QWidget *window, QWidget *opener, FrontStacking stacking)
{
    // A window whose first reads found the server gone is not shown (one
    // shown before stays); the action's box says so and the action ends.
    const bool shownBefore = window->isVisible();
    const auto withdrawIfServerLost = [window, shownBefore] {
        if (!actionLostServer())
            return false;
        if (!shownBefore) {
            window->hide();
            if (window->testAttribute(Qt::WA_DeleteOnClose))
                window->deleteLater();
        }
        stopIfServerLost();
        return true;
    };
    if (withdrawIfServerLost())
        return;
    if (QWidget *from = openerWindow(window, opener)) {
        delete followerOf(window);
        const bool above = stacking == FrontStacking::AboveOpener || from->isModal()
                           || from == QApplication::activeModalWidget();
        auto *follower = new FrontFollower(window, chainFrom(from), above);
        follower->keepAboveOpener();
    }
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show(); // its first reads, done as it is shown
    if (withdrawIfServerLost())
        return;
    window->raise();
    window->activateWindow();
}

} // namespace platform
