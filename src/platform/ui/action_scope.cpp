#include "platform/ui/action_scope.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/event_delivery.h"
#include "platform/widgets/shown_choices.h"

#include <QThread>

namespace platform {

namespace {

thread_local ActionScope *current = nullptr;

int eventLoopLevel()
{
    QThread *thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}

} // namespace

ActionScope::ActionScope()
    : m_outer(current), m_loopLevel(eventLoopLevel()), m_deliveryDepth(eventDeliveryDepth()),
      m_part(m_outer && m_outer->m_loopLevel == m_loopLevel),
      m_lossScope(m_part && actionServerLoss() ? *actionServerLoss() : m_ownLoss)
{
    current = this;
    if (!m_part)
        noteChoicesBeforeAction(m_loopLevel);
}

ActionScope::~ActionScope()
{
    current = m_outer;
    if (m_part)
        return;
    // A save that landed in a modal window's own loop (a card's 保存, a
    // payout's 确认) is a save of the action that opened the window: where
    // that action then finds the server gone as it reads again, its box says
    // the change was saved.
    if (ServerLoss *opener = m_lossScope.outer(); opener && m_ownLoss.savedBefore && !opener->lost)
        opener->savedBefore = true;
    settleChoicesAfterAction(m_loopLevel, m_ownLoss.lost);
}

ActionScope *ActionScope::innermost() { return current; }

bool ActionScope::canEnd() const
{
    return m_running && m_loopLevel == eventLoopLevel() && m_deliveryDepth == eventDeliveryDepth()
           && std::uncaught_exceptions() == 0;
}

void ActionScope::finish()
{
    if (!m_part && actionLostServer())
        stopIfServerLost();
    m_running = false;
}

void ActionScope::failed(std::exception_ptr failure)
{
    m_running = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ActionEnded &) {
    } catch (const DbError &e) {
        showUnhandledError(e);
    } catch (const std::exception &e) {
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
}

bool actionLostServer()
{
    const ServerLoss *loss = actionServerLoss();
    return loss && loss->lost;
}

bool stopIfServerLost()
{
    ServerLoss *loss = actionServerLoss();
    if (!loss || !loss->lost)
        return false;
    if (!loss->told)
        notice(QStringLiteral("错误"), serverLossHeadline(loss->whileWriting), DialogIcon::Error);
    endActionIfAble();
    return true;
}

void endActionIfAble()
{
    if (const ActionScope *action = ActionScope::innermost(); action && action->canEnd())
        throw ActionEnded{};
}

} // namespace platform
