#include "platform/db/password_hash.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event_delivery.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "support/qt_warning_watch.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs with an application object (offscreen) that counts
// Qt's event deliveries as the program's does, so widgets and Qt SQL have
// what they need and actions end where they would in the program.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    platform::CountingApplication app(argc, argv);
    // Nothing a test does may start a browser or a spreadsheet program.
    platform::installUrlOpener([](const QUrl &) { return true; });
    platform::installWorkbookOpener([](const QString &) { return true; });
    testing_support::installQtWarningWatch();
    // Every fresh database hashes its admin password: with libsodium's least
    // limits that costs nothing, where the program's limits would cost most
    // of a short test (the program's own hash is tested through calvento-mkdb).
    platform::setPasswordHashCost(platform::PasswordHashCost::LeastForTests);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A CTest entry runs a few tests: it says "Skipped" (its SKIP_RETURN_CODE)
    // only when every one of them was skipped, as on the engine they are not for.
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return 77;
    return result;
}
