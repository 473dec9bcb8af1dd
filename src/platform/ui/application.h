#pragma once

#include <QApplication>

namespace platform {

// The program's application object. A database failure that no rule caught
// reaches here: its engine text is shown in an error box and the action that
// raised it stops, while the program goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the text of a failure nobody handled.
void showUnhandledError(const QString &text);

} // namespace platform
