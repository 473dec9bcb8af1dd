#pragma once

#include <QApplication>

namespace platform {

// How many of Qt's event deliveries are under way on this thread, nested as
// an event handler makes Qt deliver another (showing a window sends it its
// show event): an action is ended only where no delivery stands between its
// guard and the point of ending, so that no exception crosses Qt's frames.
int eventDeliveryDepth();

// The application object that counts them (the program's, through
// Application, and the tests'). A failure that no handler caught ends at the
// delivery that raised it: it is shown (a lost server as the action's one
// box) and the program goes on.
class CountingApplication : public QApplication {
public:
    CountingApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform
