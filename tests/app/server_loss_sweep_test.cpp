// Every window the program registers, and every modal window that a menu
// entry, a toolbar button or another button of it opens, used with the
// database server stopped under it: each step that finds the server gone
// shows one box naming it, opens no window and leaves what was shown; nothing
// is written; with the server back the window opens again without a box.
// A test for each few steps of each window, the steps found anew on each
// run (every_window_parts.h).
#include "every_window.h"
#include "every_window_parts.h"
#include "office_seed.h"
#include "registered_windows.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/shell/frm_shell_main.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/ui/desktop.h"
#include "support/lost_server.h"
#include "support/server_loss_opening.h"
#include "support/server_loss_sweep.h"

#include "core/shell/web_pane.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <iostream>

using namespace testing_support;
using namespace registered_windows;
using namespace office_seed;

namespace {

class ServerLossSweepFixture : public LostServerTest {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        seedSmallOffice(dm().ADOConnectionHrms);
        startAdminSession();
    }

    void TearDown() override
    {
        endAdminSession();
        LostServerTest::TearDown();
    }

    QWidget *open(const WindowToOpen &window) { return openWindow(window, shells); }

    // A registered window opened as the program opens it: by the
    // dispatcher's row for it (its mode, a record list's kind), else as the
    // windows that open it do, one instance.
    void openAsTheProgramDoes(const WindowToOpen &window)
    {
        for (const DispatchRow &row : DispatchTable())
            if (row.className == window.className && row.recordKind == window.recordKind) {
                dm().OpenModule(row.formName, QString());
                return;
            }
        ShowModuleWindow(window.className, window.className, ShowMode::Single, argumentsOf(window));
    }

    // The payroll window with the head office's month 2026-01 listed.
    TFrmSalaryManage *openPayrollOverAMonth()
    {
        auto *window = qobject_cast<TFrmSalaryManage *>(open({QStringLiteral("TFrmSalaryManage")}));
        if (!window)
            return nullptr;
        window->SpinEditYear->setValue(2026);
        const QList<QTreeWidgetItem *> head =
            window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        if (head.isEmpty())
            return nullptr;
        window->TViewMain->setCurrentItem(head.first());
        window->TViewMainClick(head.first());
        window->SBtnViewSalary->click();
        return window->LVSalaryTable->topLevelItemCount() > 0 ? window : nullptr;
    }

    // Every row of every table, as one text: what a step could have written.
    QString everythingStored()
    {
        platform::Database &db = dm().ADOConnectionHrms;
        QStringList parts;
        for (const QString &table : db.tableNames())
            parts << table + u'=' +
                         db.scalar(QStringLiteral("SELECT md5(COALESCE(string_agg(t::text, '|' ORDER BY t::text), ''))"
                                                  " FROM %1 t")
                                       .arg(table))
                             .toString();
        return parts.join(u';');
    }

    // Sweeps the window `open` gives (the server answering), the steps
    // named `only` when given, and checks what the sweep found; then the
    // window opens again without a box. Gives the number of steps that found
    // the server gone.
    int sweepWindow(const QString &caption, const std::function<QWidget *()> &open,
                    const std::optional<QStringList> &only = {})
    {
        platform::RecordingUrlOpener urls;
        QString stored;
        ServerLossSweep sweep(dm().ADOConnectionHrms, StepsLeftOut);
        QStringList writes;
        ServerLossSweep::Window window;
        // Opened by a user's action, as from the main window's tree.
        window.open = [&open] {
            QWidget *opened = nullptr;
            RunGuarded([&] { opened = open(); });
            return opened;
        };
        window.stopServer = [&] {
            stored = everythingStored();
            ASSERT_TRUE(server->stop());
        };
        window.startServer = [&] {
            ASSERT_TRUE(server->start());
            if (everythingStored() != stored)
                writes << QStringLiteral("服务器停止时有数据被写入");
        };
        const QStringList faults = sweep.sweep(caption, window, only);
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
        EXPECT_TRUE(writes.isEmpty()) << qPrintable(writes.join(QLatin1Char('\n')));

        // With the server back the same program opens the window again,
        // without a box about the server.
        const int serverBoxes = sweep.serverBoxesShown();
        QPointer<QWidget> again = open();
        EXPECT_TRUE(again);
        EXPECT_EQ(sweep.serverBoxesShown(), serverBoxes);
        std::cout << qPrintable(caption) << ": " << sweep.stepsTaken() << " steps, "
                  << sweep.stepsThatLostTheServer() << " found the server gone\n";
        return sweep.stepsThatLostTheServer();
    }

    std::vector<std::unique_ptr<TfrmShellMain>> shells;
};

const QString Steps = QStringLiteral("sweep_steps");

class ServerLossSweepTest : public ServerLossSweepFixture,
                            public ::testing::WithParamInterface<every_window_parts::Part> {};

TEST_P(ServerLossSweepTest, EveryStepThatFindsTheServerGoneShowsOneBoxAndLeavesTheWindowAsItWas)
{
    const WindowToOpen &target = GetParam().window;
    std::cout << qPrintable(target.className + QStringLiteral(" → ") + GetParam().fields.join(QStringLiteral(" | ")))
              << '\n';
    sweepWindow(target.className, [&] { return open(target); }, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ServerLossSweepTest, ::testing::ValuesIn(every_window_parts::partsOf(Steps)),
                         every_window_parts::testNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerLossSweepTest);

class ServerLossOpeningTest : public ServerLossSweepFixture, public ::testing::WithParamInterface<WindowToOpen> {};

TEST_P(ServerLossOpeningTest, AServerLostDuringTheFirstReadsLeavesNoWindowAndTheWindowOpensAgain)
{
    const WindowToOpen &target = GetParam();
    if (target.className == MainWindow)
        GTEST_SKIP() << "the main window's first reads are the login's";
    ServerLossOpening opening(dm().ADOConnectionHrms);
    ServerLossOpening::Opening how;
    how.open = [&] { openAsTheProgramDoes(target); };
    how.stopServer = [&] { ASSERT_TRUE(server->stop()); };
    how.startServer = [&] { ASSERT_TRUE(server->start()); };
    const QStringList faults = opening.check(target.className, how);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
    std::cout << qPrintable(target.className) << ": server lost at " << opening.lossesTried()
              << " statements of the opening\n";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ServerLossOpeningTest, ::testing::ValuesIn(everyWindow()), testNameOf);

// The steps of each window, found anew for the tests above.
class SweepPartsOfEachWindow : public ServerLossSweepFixture, public ::testing::WithParamInterface<WindowToOpen> {};

TEST_P(SweepPartsOfEachWindow, AreFoundForTheSweepTests)
{
    ServerLossSweep sweep(dm().ADOConnectionHrms, StepsLeftOut);
    ServerLossSweep::Window window;
    window.open = [&] {
        QWidget *opened = nullptr;
        RunGuarded([&] { opened = open(GetParam()); });
        return opened;
    };
    // A few steps a part, taken in turn in one window as a user goes on:
    // each part starts a throw-away server of its own.
    constexpr qsizetype StepsAPart = 12;
    QList<QStringList> steps;
    const QStringList names = sweep.stepNames(window);
    for (qsizetype at = 0; at < names.size(); at += StepsAPart)
        steps << names.mid(at, StepsAPart);
    every_window_parts::record(Steps, GetParam(), u's', steps);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, SweepPartsOfEachWindow, ::testing::ValuesIn(everyWindow()), testNameOf);

// The payroll window with a month listed, as a clerk works in it: its
// entries then read the month (import, entry, statistics, recomputing).
using ServerLossSweepOfAMonth = ServerLossSweepFixture;

TEST_F(ServerLossSweepOfAMonth, EveryStepOfThePayrollWindowOverAListedMonth)
{
    const int lost = sweepWindow(QStringLiteral("工资管理 2026-01"), [&] { return openPayrollOverAMonth(); });
    EXPECT_GT(lost, 40); // the month's entries read it
}

// 重新计算当前工资 with the server gone: the window's own headline, the lost
// server told under it, and the month's rows as they were.
TEST_F(ServerLossSweepOfAMonth, RecomputingTheMonthTellsTheLostServerUnderTheWindowsHeadline)
{
    TFrmSalaryManage *window = openPayrollOverAMonth();
    ASSERT_NE(window, nullptr);
    const int rows = window->LVSalaryTable->topLevelItemCount();
    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    window->N_Recount->trigger();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"访问数据库出现错误！"});
    EXPECT_EQ(window->LVSalaryTable->topLevelItemCount(), rows);
    ASSERT_TRUE(server->start());
}

// Opening a module notes it as the user's last, a write of the program's
// own: with the server gone the user, who only opened something, is told
// that a read failed, whichever way the module was asked for.
using OpeningAModule = ServerLossSweepFixture;

TEST_F(OpeningAModule, WithTheServerGoneIsToldAsAFailedReadWhicheverWayItWasAskedFor)
{
    auto *shell = static_cast<TfrmShellMain *>(open({MainWindow}));
    const QList<QTreeWidgetItem *> found =
        shell->TreeView1->findItems(QStringLiteral("人员调动管理"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    QTreeWidgetItem *node = found.first();
    const QString code = node->data(0, Qt::UserRole).toString();
    ASSERT_FALSE(code.isEmpty());
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"double click", [&] { Q_EMIT shell->TreeView1->itemDoubleClicked(node, 0); }},
        {"Enter",
         [&] {
             shell->TreeView1->setCurrentItem(node);
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(shell->TreeView1, &enter);
         }},
        {"home page link", [&] { RunGuarded([&] { shell->WebBrowser1->navigate(QStringLiteral("VAREX:") + code); }); }},
    };
    for (const auto &[way, take] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(server->stop());
        const size_t before = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        take();
        ASSERT_EQ(lostServerBoxesFrom(before).size(), 1);
        EXPECT_TRUE(dialogs.last().explanation.contains(QStringLiteral("数据没有读出")));
        EXPECT_FALSE(dialogs.last().explanation.contains(QStringLiteral("没有保存")));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("打开数据库出现错误！"));
        ASSERT_TRUE(server->start());
    }
}

} // namespace
