#pragma once

#include "core/modules/module_registry.h"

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

// A window as the program opens it: its class, and the kind of records for
// a record list (one window per kind, as the dispatcher opens them); a
// window that no dispatcher row opens, with what a window that opens it
// gives it (`argument` = `value`, the kind of a wage statistic).
struct WindowToOpen {
    QString className;
    int recordKind = 0;
    QString argument = {};
    int value = 0;
};

// The window's name in the tests: its class, and its kind of records or
// the value it is opened with.
QString nameOf(const WindowToOpen &window);
// What the window is opened with: its kind of records, its argument.
ModuleArgs argumentsOf(const WindowToOpen &window);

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

// The window as the program opens it: by the dispatcher's row for it, else
// as the windows that open it do (one instance; a window the program runs
// modally is shown as a window of its own), as large as on an office's
// screen; nullptr when it did not open.
QWidget *openAsTheProgramDoes(const WindowToOpen &window, std::vector<std::unique_ptr<TfrmShellMain>> &kept);

} // namespace registered_windows
