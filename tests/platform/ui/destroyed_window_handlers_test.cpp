// A window's destruction gives up the focus as its widgets go, one by one;
// the handlers that focus change reaches run guarded, and the guard's walk
// over the windows (the note of the choices shown) leaves the part being
// destroyed alone: its list of children holds the emptied places of the
// widgets already gone.
#include "platform/ui/application_signals.h"
#include "platform/ui/going_away.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// A window with a panel holding a list, a box that has the focus and, after
// them, a part that watches the application's focus.
struct WindowWithAPanel {
    WindowWithAPanel()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        panel = new QWidget(window.get());
        layout->addWidget(panel);
        auto *inner = new QVBoxLayout(panel);
        auto *list = new QListWidget(panel);
        list->addItems({QStringLiteral("一车间"), QStringLiteral("二车间")});
        list->setCurrentRow(0);
        inner->addWidget(list);
        box = new QLineEdit(panel);
        inner->addWidget(box);
        watcher = new QWidget(panel);
        inner->addWidget(watcher);
        window->show();
        window->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QWidget *panel = nullptr;
    QLineEdit *box = nullptr;
    QWidget *watcher = nullptr;
};

// A part of a window with a handler method, as a window's editor has.
class FocusWatcher : public QWidget {
public:
    FocusWatcher(QWidget *parent, int &changes) : QWidget(parent), m_changes(changes) {}
    void focusChanged(QWidget *, QWidget *) { ++m_changes; }

private:
    int &m_changes;
};

TEST(DestroyedWindowHandlers, AFocusChangeOfAPanelBeingDestroyedRunsItsGuardedHandlerOverNothingGone)
{
    WindowWithAPanel shown;
    ASSERT_EQ(QApplication::focusWidget(), shown.box);
    int focusChanges = 0;
    QObject::connect(qApp, &QApplication::focusChanged, shown.watcher, GuardedSlot(shown.window.get(), [&] { ++focusChanges; }));
    // The box goes first and gives up the focus while the panel deletes its
    // children; the guard of the handler then notes what every window shows.
    delete shown.panel;
    EXPECT_TRUE(shown.window->findChildren<QWidget *>().isEmpty());
    EXPECT_LE(focusChanges, 1);
}

// How a part of the panel is connected to the application's focus changes.
struct Connection {
    const char *name;
    void (*connect)(FocusWatcher *watcher, int *changes);
};

void PrintTo(const Connection &c, std::ostream *out) { *out << c.name; }

class ApplicationSignalOfAPartGoingAway : public ::testing::TestWithParam<Connection> {};

TEST_P(ApplicationSignalOfAPartGoingAway, RunsNoHandlerOnceItsPanelIsBeingDestroyed)
{
    WindowWithAPanel shown;
    int changes = 0;
    auto *watcher = new FocusWatcher(shown.panel, changes);
    GetParam().connect(watcher, &changes);
    shown.watcher->setFocus(Qt::OtherFocusReason);
    shown.box->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), shown.box);
    const int whileShown = changes;
    EXPECT_GT(whileShown, 0) << "焦点变化没有传到处理函数";
    delete shown.panel; // the box gives up the focus as it goes
    EXPECT_EQ(changes, whileShown) << "处理函数在面板销毁时运行了";
}

INSTANTIATE_TEST_SUITE_P(
    Connections, ApplicationSignalOfAPartGoingAway,
    ::testing::Values(
        Connection{"HandlerMethod",
                   [](FocusWatcher *watcher, int *) {
                       ConnectToApplication(watcher, &QApplication::focusChanged,
                                            GuardedSlot(watcher, &FocusWatcher::focusChanged));
                   }},
        Connection{"Lambda",
                   [](FocusWatcher *watcher, int *changes) {
                       ConnectToApplication(watcher, &QApplication::focusChanged,
                                            [changes](QWidget *, QWidget *) { ++*changes; });
                   }},
        // Connected straight, the guarded lambda's own check of its part
        // alone stands between.
        Connection{"GuardedLambda",
                   [](FocusWatcher *watcher, int *changes) {
                       QObject::connect(qApp, &QApplication::focusChanged, watcher,
                                        GuardedSlot(watcher, [changes](QWidget *, QWidget *) { ++*changes; }));
                   }}),
    [](const ::testing::TestParamInfo<Connection> &info) { return std::string(info.param.name); });

TEST(DestroyedWindowHandlers, APartIsGoingAwayFromTheStartOfItsWindowsDestructionTillItIsGone)
{
    WindowWithAPanel shown;
    EXPECT_FALSE(platform::goingAway(shown.watcher));
    EXPECT_FALSE(platform::goingAway(shown.window.get()));
    EXPECT_EQ(platform::livingWidgetsOf(shown.window.get()).size(), shown.window->findChildren<QWidget *>().size());
    bool goingAwayAsTheBoxWent = false;
    qsizetype livingAsTheBoxWent = -1;
    QObject::connect(shown.box, &QObject::destroyed, [&] {
        goingAwayAsTheBoxWent = platform::goingAway(shown.watcher);
        livingAsTheBoxWent = platform::livingWidgetsOf(shown.window.get()).size();
    });
    delete shown.panel;
    EXPECT_TRUE(goingAwayAsTheBoxWent);
    EXPECT_EQ(livingAsTheBoxWent, 0); // the panel is the window's only child
    EXPECT_FALSE(platform::goingAway(shown.window.get()));
}

} // namespace
