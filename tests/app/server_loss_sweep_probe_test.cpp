// The lost-server sweep itself: a window with one of the faults it is there
// to find, planted on purpose, is reported for it.
#include "core/datamodule/dm_hrms.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "support/lost_server.h"
#include "support/server_loss_sweep.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <ostream>

using namespace testing_support;

namespace {

// A window with a list of two rows and one button, 动作, whose handler is
// the case's.
QWidget *probeWindow(const std::function<void(QWidget &window, QListWidget &list)> &action)
{
    // Closing the window deletes it later rather than hiding it, so the close loop at the end of
    // the test can drain it with the deferred deletes.
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("Probe"));
    window->setWindowTitle(QStringLiteral("试验窗口"));
    auto *list = new QListWidget(window);
    list->setObjectName(QStringLiteral("LV_Rows"));
    list->addItems({QStringLiteral("总部"), QStringLiteral("工厂")});
    auto *button = new QPushButton(QStringLiteral("动作"), window);
    button->setObjectName(QStringLiteral("BBtn_Act"));
    // The click goes through GuardedSlot with the window as context, so the planted action runs as
    // a guarded handler and receives the window and list the lambda captured.
    QObject::connect(button, &QPushButton::clicked, window,
                     GuardedSlot(window, [window, list, action] { action(*window, *list); }));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(list);
    layout->addWidget(button);
    window->show();
    return window;
}

// One planted fault: name gives the test's name and its printed form, action is what the button
// does, and reported must appear somewhere in the sweep's joined report.
struct PlantedFault {
    const char *name;
    std::function<void(QWidget &, QListWidget &, platform::Database &)> action;
    QString reported; // a word of the fault the sweep reports
};

// Lets googletest print a case by its name in failure messages.
void PrintTo(const PlantedFault &fault, std::ostream *out) { *out << fault.name; }

class ServerLossSweepProbe : public LostServerTest, public ::testing::WithParamInterface<PlantedFault> {};

TEST_P(ServerLossSweepProbe, APlantedFaultIsReported)
{
    platform::Database &db = dm().ADOConnectionHrms;
    ServerLossSweep sweep(db);
    ServerLossSweep::Window window;
    const PlantedFault &fault = GetParam();
    // Each call builds a fresh probe window; fault is bound by reference to GetParam(), which
    // lives for the whole test.
    window.open = [&] {
        return probeWindow([&](QWidget &w, QListWidget &list) { fault.action(w, list, db); });
    };
    // A failing ASSERT_TRUE here marks the test failed but returns only from this lambda, not from
    // the test body.
    window.stopServer = [&] { ASSERT_TRUE(server->stop()); };
    window.startServer = [&] { ASSERT_TRUE(server->start()); };
    const QStringList faults = sweep.sweep(QStringLiteral("试验窗口"), window);
    // Passes if any reported fault contains the expected words, since they are searched in all
    // faults joined by newlines; the full report is printed on failure.
    EXPECT_TRUE(faults.join(u'\n').contains(fault.reported)) << qPrintable(faults.join(u'\n'));
    // Closing sets each window up for deletion, and the deferred deletes sent next destroy them
    // now, so no window outlives this case into the next.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One scalar read of sthrDept; with the server stopped it fails, as platform::DbError in the case
// that catches it.
int readDepartments(platform::Database &db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sthrDept")).toInt(); }

INSTANTIATE_TEST_SUITE_P(
    Faults, ServerLossSweepProbe,
    ::testing::Values(
        PlantedFault{"ClearsBeforeReading",
                     [](QWidget &, QListWidget &list, platform::Database &db) {
                         // The rows are gone before the read can fail, so the shown content has
                         // already changed.
                         list.clear();
                         readDepartments(db);
                     },
                     QStringLiteral("窗口显示的内容变了")},
        PlantedFault{"SwallowsTheFailureAndOpensAWindow",
                     [](QWidget &, QListWidget &, platform::Database &db) {
                         // The failure is swallowed, so the action goes on and shows a new window.
                         try {
                             readDepartments(db);
                         } catch (const platform::DbError &) {
                         }
                         auto *opened = new QWidget;
                         opened->setAttribute(Qt::WA_DeleteOnClose);
                         opened->setWindowTitle(QStringLiteral("空窗口"));
                         opened->show();
                     },
                     QStringLiteral("留下了新打开的窗口 空窗口")},
        PlantedFault{"ReadsAgainInAHandlerOfItsOwnLater",
                     [](QWidget &window, QListWidget &, platform::Database &db) {
                         // The timer reads again after the action returns, through its own guard,
                         // so one step gives two failed reads and two boxes.
                         QTimer::singleShot(0, &window, GuardedSlot(&window, [&db] { readDepartments(db); }));
                         readDepartments(db);
                     },
                     QStringLiteral("服务器断开后 2 个提示框")},
        PlantedFault{"ShowsABoxOutsideTheGuard",
                     [](QWidget &window, QListWidget &, platform::Database &db) {
                         // The box comes from a plain timer lambda, not a guarded handler.
                         QTimer::singleShot(0, &window, [] {
                             platform::notice(QStringLiteral("提示"), QStringLiteral("部门没有读出"));
                         });
                         readDepartments(db);
                     },
                     QStringLiteral("提示框不是由受保护的处理程序显示的")},
        PlantedFault{"RetitlesBeforeReading",
                     [](QWidget &window, QListWidget &, platform::Database &db) {
                         window.setWindowTitle(QStringLiteral("工厂"));
                         readDepartments(db);
                     },
                     QStringLiteral("窗口显示的内容变了：窗口标题")},
        PlantedFault{"MarksAnotherRowOnceTheActionEnded",
                     [](QWidget &window, QListWidget &list, platform::Database &db) {
                         // The nested timers move the selection two event-loop turns later, after
                         // the action and its own handlers have ended.
                         QTimer::singleShot(0, &window, [&window, &list] {
                             QTimer::singleShot(0, &window, [&list] { list.setCurrentRow(1); });
                         });
                         readDepartments(db);
                     },
                     QStringLiteral("选择没有回到窗口显示的内容：LV_Rows")}),
    [](const ::testing::TestParamInfo<PlantedFault> &info) { return std::string(info.param.name); });

} // namespace
