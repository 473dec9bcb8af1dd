// Every window the program registers, checked print by print on a server
// that is stopped under it (ShownOutputCheck): what each of its print,
// export and file-save commands would produce (the boxes and names it
// shows, the titles and rows it prints, exports or saves) and which of its
// commands are offered stay as they were when a choice finds the server
// gone; a choice that reads nothing moves no title without its rows; an
// arrow key that moves a mark does what a click on the row moved to does.
#include "every_window.h"
#include "office_window_test.h"

#include "support/shown_output_check.h"

#include <QElapsedTimer>
#include <iostream>

using namespace testing_support;
using namespace registered_windows;

namespace {

class WhatAWindowProduces : public OfficeWindowTest {};

TEST_P(WhatAWindowProduces, EveryPrintExportAndSaveFollowsWhatTheWindowShows)
{
    if (!server)
        GTEST_SKIP() << "the server is stopped under the window: a server run only";
    QElapsedTimer clock;
    clock.start();
    ShownOutputCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    ShownOutputCheck::Window window;
    window.open = [&] { return openAsTheProgramDoes(); };
    window.stopServer = [&] { ASSERT_TRUE(server->stop()); };
    window.startServer = [&] { ASSERT_TRUE(server->start()); };
    const QStringList faults = check.check(caption(), window);
    std::cout << qPrintable(caption()) << ": " << check.commandsCaptured() << " commands captured, "
              << check.stepsTaken() << " steps, " << faults.size() << " faults, " << clock.elapsed() / 1000.0
              << " s\n";
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WhatAWindowProduces, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
