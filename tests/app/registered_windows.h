#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QWidget;
class TfrmShellMain;

// The windows the program registers, as the tests that go through every
// one of them name and open them.
namespace registered_windows {

// Steps that end the program or leave the computer: not taken.
inline const QStringList StepsLeftOut = {QStringLiteral("退出系统"), QStringLiteral("重新登录"), QStringLiteral("注销")};

// The admin's session at the main window with every window registered, as
// a test that goes through every window starts; and its end: every window
// closed and deleted, none registered, nobody at the main window.
void startAdminSession();
void endAdminSession();

// The main window's class: not registered, but a window of its own.
inline const QString MainWindow = QStringLiteral("TfrmShellMain");

// A window as the dispatcher opens it: its class, and the kind of records
// for a record list (one window per kind).
struct WindowToOpen {
    QString className;
    int recordKind = 0;
};

std::ostream &operator<<(std::ostream &out, const WindowToOpen &w);

// The registered windows and the main window, as registered when the tests
// are listed (and taken back, so that no other test finds them registered).
std::vector<WindowToOpen> everyWindow();

// A test's name for the window: its class, and its kind of records.
std::string testNameOf(const ::testing::TestParamInfo<WindowToOpen> &info);

// The main window as the login leaves it (the login itself is the start's,
// not a step of the window), kept in `kept`: one closed is kept till the end
// of the test, since a main window going away ends the program's event
// loops, the modal windows' too.
QWidget *openMainWindow(std::vector<std::unique_ptr<TfrmShellMain>> &kept);

// The window shown as a single instance, a record list for its kind, the
// main window as openMainWindow opens it; nullptr when it did not open.
QWidget *openWindow(const WindowToOpen &window, std::vector<std::unique_ptr<TfrmShellMain>> &kept);

} // namespace registered_windows
