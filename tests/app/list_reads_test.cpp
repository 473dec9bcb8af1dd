// Every window the program registers, filled by each of its reads: what it
// prints and exports after each read lies within what the title names, a
// choice that reads nothing moves nothing printed (a view chosen anew too),
// a delete after a read leaves no deleted record listed, printed, exported
// or counted, and on a server stopped under the window a read that failed
// changes nothing (ListReadsCheck).
#include "every_window.h"
#include "office_window_test.h"

#include "support/list_reads_check.h"

#include <QElapsedTimer>
#include <iostream>

using namespace testing_support;
using namespace registered_windows;

namespace {

class ListsFilledByEachRead : public OfficeWindowTest {};

TEST_P(ListsFilledByEachRead, PrintWhatTheReadListedAndKeepItWhenAReadFails)
{
    QElapsedTimer clock;
    clock.start();
    ListReadsCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    ListReadsCheck::Window window;
    window.open = [&] { return openAsTheProgramDoes(); };
    if (server) {
        window.stopServer = [&] { ASSERT_TRUE(server->stop()); };
        window.startServer = [&] { ASSERT_TRUE(server->start()); };
    }
    const QStringList faults = check.check(caption(), window);
    for (const QString &line : check.readsTaken())
        std::cout << qPrintable(line) << '\n';
    std::cout << qPrintable(caption()) << ": " << faults.size() << " faults, " << clock.elapsed() / 1000.0 << " s\n";
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ListsFilledByEachRead, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
