#include "platform/ui/application.h"

#include "platform/db/db_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_placement.h"

namespace platform {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    new WindowPlacement(this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        showUnhandledError(e.engineText());
    } catch (const std::exception &e) {
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void showUnhandledError(const QString &text)
{
    notice(QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Calvento")
                                                            : QApplication::applicationDisplayName(),
           text, DialogIcon::Error);
}

} // namespace platform
