/*
 * Times the login and start-up of the program for a benchmark when an environment variable asks
 * for it. An event filter on the application watches every event for the first paint of the object
 * named frmLogin, prints a timestamp, and on the next turn of the event loop either cancels the
 * dialog or fills it in and presses OK. A self-reposting timer then waits until no nested event
 * loop is running, prints the last timestamp and closes every window.
 */
#include "startup_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

void report(const char *milestone)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The flush makes each line reach a reader on a pipe at once instead of waiting in the stdout
    // buffer.
    std::printf("%s %lld\n", milestone,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

// Back in the program's own event loop (the login dialog's has ended and the
// main window's login work with it): the main window is ready.
void reportWhenMainWindowReady()
{
    // A loop level above 1 means a nested loop such as the modal dialog's is still running, so the
    // check is queued again until control is back in the application's own loop.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(0, qApp, reportWhenMainWindowReady);
        return;
    }
    report("main-ready");
    QApplication::closeAllWindows();
}

class StartupProbe final : public QObject {
public:
    // The application is the parent, so it owns the probe; the filter sees events for every object
    // in the program.
    StartupProbe(QApplication &app, bool logIn) : QObject(&app), m_logIn(logIn) { app.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("frmLogin")) {
            m_seen = true;
            report("login-shown");
            auto *dialog = static_cast<QDialog *>(watched);
            // Answering on a later loop turn, with the dialog as the timer's context, lets the
            // paint finish first and drops the call if the dialog is gone by then.
            QTimer::singleShot(0, dialog, [this, dialog] { answer(dialog); });
        }
        // Returning false lets every event reach its target unchanged.
        return false;
    }

private:
    void answer(QDialog *dialog)
    {
        if (!m_logIn) {
            dialog->reject();
            return;
        }
        if (auto *user = dialog->findChild<QComboBox *>(QStringLiteral("cbUser")))
            user->setCurrentText(QStringLiteral("admin"));
        // As a user would: the name, then the (empty) password box.
        if (auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("edtPWD"))) {
            password->clear();
            password->setFocus();
        }
        report("login-pressed");
        // Queued before the click, so it is waiting in the queue once the dialog's loop hands back
        // control.
        QTimer::singleShot(0, qApp, reportWhenMainWindowReady);
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOK")))
            ok->click();
    }

    bool m_logIn;
    // Ensures that only the first paint of the login dialog reports and schedules an answer.
    bool m_seen = false;
};

} // namespace

void installStartupProbe(QApplication &app)
{
    if (!qEnvironmentVariableIsSet("CALVENTO_STARTUP_PROBE"))
        return;
    new StartupProbe(app, qEnvironmentVariable("CALVENTO_STARTUP_PROBE") == QLatin1String("login"));
}
