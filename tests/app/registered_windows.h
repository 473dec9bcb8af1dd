#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QWidget;
class TfrmShellMain;

// A window as the dispatcher opens it: its class, and the kind of records
// for a record list (one window per kind).
struct WindowToOpen {
    QString className;
    int recordKind = 0;
};

std::ostream &operator<<(std::ostream &out, const WindowToOpen &w);

inline const QString MainWindowClass = QStringLiteral("TfrmShellMain");

// The registered windows and the main window, as registered when the tests
// are listed (and taken back, so that no other test finds them registered).
std::vector<WindowToOpen> everyWindow();

// A test's name for the window: its class, and the kind of records.
std::string windowTestName(const ::testing::TestParamInfo<WindowToOpen> &info);

// Opens registered windows as a user's action does, and the main window as
// the login leaves it.
class WindowOpener {
public:
    WindowOpener();
    ~WindowOpener();
    QWidget *open(const WindowToOpen &window);

private:
    // A main window closed is kept till the end: a main window going away
    // ends the program's event loops, the modal windows' too.
    std::vector<std::unique_ptr<TfrmShellMain>> m_shells;
};
