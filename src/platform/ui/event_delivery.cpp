#include "platform/ui/event_delivery.h"

#include "platform/ui/action_scope.h"
#include "platform/ui/application.h"
#include "platform/widgets/key_move_click.h"
#include "platform/widgets/shown_choices.h"

#include <QScopeGuard>
#include <optional>

namespace platform {

namespace {
thread_local int deliveries = 0;
} // namespace

int eventDeliveryDepth() { return deliveries; }

CountingApplication::CountingApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool CountingApplication::notify(QObject *receiver, QEvent *event)
{
    // The failure is shown while the delivery still counts: its box cannot
    // end the action from here, so nothing unwinds through the Qt frames
    // that sent the event (a window's show would be left half done).
    ++deliveries;
    const auto delivered = qScopeGuard([] { --deliveries; });
    std::optional<InputDelivery> input;
    try {
        // A key held on a list that this event ends is read where it stopped
        // before the event begins a gesture of its own.
        KeyMoveClick keyMove(receiver, event);
        input.emplace(receiver, event);
        const bool accepted = QApplication::notify(receiver, event);
        keyMove.clickWhereMoved();
        return accepted;
    } catch (const ActionEnded &) {
    } catch (const DbError &e) {
        showUnhandledError(e);
    } catch (const std::exception &e) {
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace platform
