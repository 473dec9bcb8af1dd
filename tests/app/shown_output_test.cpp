// Every window the program registers, checked print by print on a server
// that is stopped under it (ShownOutputCheck): what each of its print,
// export and file-save commands would produce (the boxes and names it
// shows, the titles and rows it prints, exports or saves) and which of its
// commands are offered stay as they were when a choice finds the server
// gone; a choice that reads nothing moves no title without its rows; an
// arrow key that moves a mark does what a click on the row moved to does.
#include "every_window.h"
#include "office_seed.h"
#include "registered_windows.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/shell/frm_shell_main.h"
#include "platform/ui/guarded_slot.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/shown_output_check.h"
#include "support/window_content.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <iostream>

using namespace testing_support;
using namespace registered_windows;

namespace {

class WhatAWindowProduces : public LostServerTest, public ::testing::WithParamInterface<WindowToOpen> {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        office_seed::seedOfficeWithChoices(dm().ADOConnectionHrms);
        // The report templates beside the program, as the build puts them.
        for (const QString &name : {QStringLiteral("Hrms.frf"), QStringLiteral("Hrms2.frf")})
            ASSERT_TRUE(QFile::copy(QDir(sqlFolder() + QStringLiteral("/../templates")).absoluteFilePath(name),
                                    env.filePath(name)));
        startAdminSession();
    }

    void TearDown() override
    {
        endAdminSession();
        LostServerTest::TearDown();
    }

    // The window as the program opens it (by the dispatcher's row for it,
    // else as the windows that open it do, one instance), as large as on an
    // office's screen; nullptr when it did not open.
    QWidget *openAsTheProgramDoes(const WindowToOpen &window)
    {
        QWidget *opened = nullptr;
        if (window.className == MainWindow) {
            opened = openMainWindow(shells);
        } else {
            const QSet<QWidget *> before = shownWindows();
            RunGuarded([&] {
                for (const DispatchRow &row : DispatchTable())
                    if (row.className == window.className && row.recordKind == window.recordKind) {
                        dm().OpenModule(row.formName, QString());
                        return;
                    }
                ShowModuleWindow(window.className, window.className, ShowMode::Single);
            });
            for (QWidget *w : shownWindows() - before)
                if (QString::fromLatin1(w->metaObject()->className()) == window.className)
                    opened = w;
            // A window the program runs modally is checked shown as a window
            // of its own (the check closes modal windows unused).
            if (!opened) {
                ModuleArgs args;
                if (window.recordKind > 0)
                    args.insert(QStringLiteral("RecKind"), window.recordKind);
                RunGuarded([&] { opened = ShowModuleWindow(window.className, window.className, ShowMode::Single, args); });
            }
        }
        if (opened)
            opened->resize(opened->size().expandedTo(QSize(1366, 768)));
        settle();
        return opened;
    }

    std::vector<std::unique_ptr<TfrmShellMain>> shells;
};

TEST_P(WhatAWindowProduces, EveryPrintExportAndSaveFollowsWhatTheWindowShows)
{
    const WindowToOpen &target = GetParam();
    const QString caption =
        target.className + (target.recordKind > 0 ? u'_' + QString::number(target.recordKind) : QString());
    QElapsedTimer clock;
    clock.start();
    ShownOutputCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    ShownOutputCheck::Window window;
    window.open = [&] { return openAsTheProgramDoes(target); };
    window.stopServer = [&] { ASSERT_TRUE(server->stop()); };
    window.startServer = [&] { ASSERT_TRUE(server->start()); };
    const QStringList faults = check.check(caption, window);
    std::cout << qPrintable(caption) << ": " << check.commandsCaptured() << " commands captured, "
              << check.stepsTaken() << " steps, " << faults.size() << " faults, " << clock.elapsed() / 1000.0
              << " s\n";
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WhatAWindowProduces, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
