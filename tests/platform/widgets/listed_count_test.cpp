// The count beside a list follows its rows while the window stays, and
// writes nothing once the window is going: its lists are emptied as they go,
// and what shows the count may already be gone.
#include "platform/widgets/listed_count.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// A window that lists three rows and shows their count in a label; how it is
// laid out decides which of its parts goes first as it is destroyed.
struct CountingWindow {
    std::unique_ptr<QWidget> window;
    QTreeWidget *list = nullptr;
    QPointer<QLabel> count;
    QList<int> shown; // the rows each write showed

    void fill()
    {
        for (const char *name : {"张三", "李四", "王五"})
            new QTreeWidgetItem(list, {QString::fromUtf8(name)});
        auto *listed = new platform::ListedCount(
            list->model(),
            [this](const platform::ListedCount::Numbers &numbers) {
                shown << numbers.rows;
                if (count) // a write over a label already gone is the fault itself
                    count->setText(QStringLiteral("%1 人").arg(numbers.rows));
            },
            window.get());
        listed->read();
    }
};

struct Layout {
    const char *name;
    std::function<void(CountingWindow &)> build;
};

void PrintTo(const Layout &layout, std::ostream *out) { *out << layout.name; }

class ListedCountOfAWindowGoing : public ::testing::TestWithParam<Layout> {};

TEST_P(ListedCountOfAWindowGoing, FollowsADeleteButWritesNothingAsTheWindowIsDestroyed)
{
    CountingWindow w;
    GetParam().build(w);
    w.fill();
    w.window->show();
    ASSERT_EQ(w.shown, QList<int>{3});

    delete w.list->takeTopLevelItem(0);
    EXPECT_EQ(w.shown, (QList<int>{3, 2}));
    EXPECT_EQ(w.count->text(), QStringLiteral("2 人"));

    w.window.reset();
    EXPECT_EQ(w.shown, (QList<int>{3, 2})) << "窗口销毁时还写了人数";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ListedCountOfAWindowGoing,
    ::testing::Values(
        // The list goes first as the window deletes its children, the label
        // after it.
        Layout{"ListBeforeTheLabel",
               [](CountingWindow &w) {
                   w.window = std::make_unique<QWidget>();
                   auto *layout = new QVBoxLayout(w.window.get());
                   w.list = new QTreeWidget(w.window.get());
                   w.count = new QLabel(w.window.get());
                   layout->addWidget(w.list);
                   layout->addWidget(w.count);
               }},
        // The label goes first, the list after it.
        Layout{"LabelBeforeTheList",
               [](CountingWindow &w) {
                   w.window = std::make_unique<QWidget>();
                   auto *layout = new QVBoxLayout(w.window.get());
                   w.count = new QLabel(w.window.get());
                   w.list = new QTreeWidget(w.window.get());
                   layout->addWidget(w.count);
                   layout->addWidget(w.list);
               }},
        // A main window's status bar goes with its layout, after the main
        // window's own part and before Qt's part of its destruction shows:
        // only the class that made the count is gone by then.
        Layout{"ListInTheStatusBarOfAMainWindow",
               [](CountingWindow &w) {
                   auto *main = new QMainWindow;
                   w.window.reset(main);
                   main->setCentralWidget(new QWidget);
                   auto *status = new QStatusBar;
                   main->setStatusBar(status);
                   w.list = new QTreeWidget(status);
                   w.count = new QLabel(main->centralWidget());
                   status->addWidget(w.list);
               }}),
    [](const ::testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

} // namespace
