// Every window the program registers, filled by each of its reads: what it
// prints and exports after each read lies within what the title names, a
// choice that reads nothing moves nothing printed (a view chosen anew too),
// a delete after a read leaves no deleted record listed, printed, exported
// or counted, and on a server stopped under the window a read that failed
// changes nothing (ListReadsCheck).
// A test for each read of each window, the reads found anew on each run
// (every_window_parts.h).
#include "every_window.h"
#include "every_window_parts.h"
#include "office_window_test.h"

#include "support/list_reads_check.h"

#include <QElapsedTimer>
#include <iostream>

using namespace testing_support;
using namespace registered_windows;

namespace {

const QString Check = QStringLiteral("list_reads");

// Takes `checks` over the part's read of the window, the server stopped and
// started by them where there is one, telling what was taken.
class ListReadsPartTest : public OfficeWindowPartTest {
protected:
    using Checks = QStringList (ListReadsCheck::*)(const QString &, const ListReadsCheck::Window &,
                                                   const ListReadsCheck::Read &);
    void takeChecks(Checks checks)
    {
        QElapsedTimer clock;
        clock.start();
        const ListReadsCheck::Read read = ListReadsCheck::Read::fromFields(GetParam().fields);
        std::cout << qPrintable(caption() + QStringLiteral(" ← ") + read.describe()) << '\n';
        ListReadsCheck check(dm().ADOConnectionHrms, StepsLeftOut);
        ListReadsCheck::Window window;
        window.open = [&] { return openAsTheProgramDoes(); };
        if (server) {
            window.stopServer = [&] { ASSERT_TRUE(server->stop()); };
            window.startServer = [&] { ASSERT_TRUE(server->start()); };
        }
        const QStringList faults = (check.*checks)(caption(), window, read);
        for (const QString &line : check.readsTaken())
            std::cout << qPrintable(line) << '\n';
        std::cout << qPrintable(caption()) << ": " << faults.size() << " faults, " << clock.elapsed() / 1000.0
                  << " s\n";
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    }
};

class ListsFilledByEachRead : public ListReadsPartTest {};

TEST_P(ListsFilledByEachRead, PrintWhatTheReadListedAndKeepItWhenAReadFails)
{
    takeChecks(&ListReadsCheck::checkOne);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ListsFilledByEachRead, ::testing::ValuesIn(every_window_parts::partsOf(Check)),
                         every_window_parts::testNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ListsFilledByEachRead);

// After each write in sight after each read (not a delete: the test above
// takes those), what the window lists, counts and sums is what its list's
// own read lists from storage then.
class ListsAfterEachWrite : public ListReadsPartTest {};

TEST_P(ListsAfterEachWrite, ListWhatIsStoredAfterTheWrite) { takeChecks(&ListReadsCheck::checkWritesAfter); }

INSTANTIATE_TEST_SUITE_P(EveryWindow, ListsAfterEachWrite, ::testing::ValuesIn(every_window_parts::partsOf(Check)),
                         every_window_parts::testNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ListsAfterEachWrite);

// The reads of each window, found anew for the tests above; and a window
// that prints or exports fills what it prints by one of them.
class ReadPartsOfEachWindow : public OfficeWindowTest {};

TEST_P(ReadPartsOfEachWindow, AreFoundForItsReadTestsAndOneFillsWhatItPrints)
{
    ListReadsCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    ListReadsCheck::Window window;
    window.open = [&] { return openAsTheProgramDoes(); };
    QStringList faults;
    QList<QStringList> found;
    for (const ListReadsCheck::Read &read : check.readsOf(caption(), window, faults))
        found << read.fields();
    every_window_parts::record(Check, GetParam(), u'r', found);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ReadPartsOfEachWindow, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
