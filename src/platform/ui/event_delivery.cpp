#include "platform/ui/event_delivery.h"

#include <QScopeGuard>

namespace platform {

namespace {
thread_local int deliveries = 0;
} // namespace

int eventDeliveryDepth() { return deliveries; }

CountingApplication::CountingApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool CountingApplication::notify(QObject *receiver, QEvent *event)
{
    ++deliveries;
    const auto delivered = qScopeGuard([] { --deliveries; });
    return QApplication::notify(receiver, event);
}

} // namespace platform
