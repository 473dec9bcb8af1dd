// A choice whose read finds the server gone: once the box is answered and
// the user's press or key is done, the selector stands again on the choice
// the window shows, marked and highlighted; with the server back the same
// gesture moves it.
#include "platform/db/engine_failure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "support/boxes_in_their_loop.h"
#include "support/scripted_dialogs.h"
#include "support/user_clicks.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using testing_support::BoxesAnsweredInTheirLoop;
using testing_support::pressAndRelease;
using testing_support::pressKey;
using testing_support::pressShortcut;
using testing_support::ScriptedDialogs;

namespace {

// A window whose every selector reads for its choice: a department tree
// read as its current row changes, a list of months read when a row is
// clicked, a combo box, a spin box and tabs.
struct ChoiceReadingWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QTreeWidget *tree = new QTreeWidget(window.get());
    QTreeWidget *months = new QTreeWidget(window.get());
    QComboBox *combo = new QComboBox(window.get());
    QSpinBox *year = new QSpinBox(window.get());
    QTabWidget *tabs = new QTabWidget(window.get());
    QCheckBox *leftToo = new QCheckBox(QStringLiteral("含离职人员"), window.get());
    bool serverGone = false;
    QStringList reads;
    std::function<void()> beforeReading; // what the window does first (asks, say)

    ChoiceReadingWindow()
    {
        auto *layout = new QVBoxLayout(window.get());
        for (QTreeWidget *list : {tree, months}) {
            list->setHeaderHidden(true);
            layout->addWidget(list);
        }
        for (const char *dept : {"销售部", "生产部", "财务部"})
            new QTreeWidgetItem(tree, {QString::fromUtf8(dept)});
        for (const char *month : {"01", "02", "03"})
            new QTreeWidgetItem(months, {QString::fromUtf8(month)});
        combo->addItems({QStringLiteral("工资"), QStringLiteral("奖金"), QStringLiteral("补贴")});
        year->setRange(2000, 2100);
        year->setValue(2026);
        for (const char *page : {"列表", "图表", "汇总"})
            tabs->addTab(new QWidget, QString::fromUtf8(page));
        for (QWidget *w : std::initializer_list<QWidget *>{combo, year, tabs})
            layout->addWidget(w);
        QObject::connect(tree, &QTreeWidget::currentItemChanged, window.get(),
                         GuardedSlot(window.get(), [this](QTreeWidgetItem *node) { read(node ? node->text(0) : QString()); }));
        QObject::connect(months, &QTreeWidget::itemClicked, window.get(),
                         GuardedSlot(window.get(), [this](QTreeWidgetItem *row) { read(row->text(0)); }));
        QObject::connect(combo, &QComboBox::activated, window.get(), GuardedSlot(window.get(), [this] { read(combo->currentText()); }));
        QObject::connect(year, &QSpinBox::valueChanged, window.get(),
                         GuardedSlot(window.get(), [this](int value) { read(QString::number(value)); }));
        QObject::connect(tabs, &QTabWidget::currentChanged, window.get(),
                         GuardedSlot(window.get(), [this](int page) { read(tabs->tabText(page)); }));
        layout->addWidget(leftToo);
        QObject::connect(leftToo, &QCheckBox::toggled, window.get(),
                         GuardedSlot(window.get(), [this](bool on) { read(on ? QStringLiteral("含离职") : QStringLiteral("不含离职")); }));
        window->resize(400, 600);
        window->show();
        tree->setCurrentItem(tree->topLevelItem(0));
        months->setCurrentItem(months->topLevelItem(0));
        RunGuarded([] {}); // the window as shown is what its reads found
        reads.clear();
    }

    // The window's rule: a failed read says so in a box of its own.
    void read(const QString &choice)
    {
        if (beforeReading)
            beforeReading();
        try {
            if (serverGone)
                throw platform::connectionLostError(QStringLiteral("SELECT * FROM sthrDept WHERE sDept = :d"));
            reads << choice;
        } catch (const platform::DbError &) {
            platform::notice(QStringLiteral("提示"), QStringLiteral("访问数据库出现错误！"));
        }
    }
};

// The current row, the rows the view's selection holds and those whose own
// items say they are selected (a tree widget keeps that in its items).
QString markedItemText(const QTreeWidget *tree)
{
    QStringList selected;
    for (const QTreeWidgetItem *item : tree->selectedItems())
        selected << item->text(0);
    QStringList flagged;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isSelected())
            flagged << tree->topLevelItem(i)->text(0);
    const QString mark = (tree->currentItem() ? tree->currentItem()->text(0) : QString()) + u'/' + selected.join(u',');
    return flagged == selected ? mark : mark + QStringLiteral(" items:") + flagged.join(u',');
}

struct Gesture {
    const char *name;
    std::function<void(ChoiceReadingWindow &)> make;
    std::function<QString(const ChoiceReadingWindow &)> mark;
    QString before;
    QString after;
};

void PrintTo(const Gesture &gesture, std::ostream *out) { *out << gesture.name; }

class ShownChoicesTest : public ::testing::TestWithParam<Gesture> {};

TEST_P(ShownChoicesTest, AChoiceWhoseReadLostTheServerGoesBackOnceTheGestureIsDone)
{
    const Gesture &gesture = GetParam();
    ChoiceReadingWindow w;
    ASSERT_EQ(gesture.mark(w).toStdString(), gesture.before.toStdString());

    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    w.serverGone = true;
    gesture.make(w);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(gesture.mark(w).toStdString(), gesture.before.toStdString());
    EXPECT_TRUE(w.reads.isEmpty());

    w.serverGone = false;
    gesture.make(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(gesture.mark(w).toStdString(), gesture.after.toStdString());
    EXPECT_EQ(w.reads.value(0).toStdString(), gesture.after.section(u'/', 0, 0).toStdString());
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

QPoint rowCentre(const QTreeWidget *tree, int row)
{
    return tree->visualItemRect(tree->topLevelItem(row)).center();
}

INSTANTIATE_TEST_SUITE_P(
    EverySelector, ShownChoicesTest,
    ::testing::Values(
        Gesture{"TreeRowPressed",
                [](ChoiceReadingWindow &w) { pressAndRelease(w.tree->viewport(), rowCentre(w.tree, 2)); },
                [](const ChoiceReadingWindow &w) { return markedItemText(w.tree); }, QStringLiteral("销售部/销售部"),
                QStringLiteral("财务部/财务部")},
        Gesture{"TreeRowByKey", [](ChoiceReadingWindow &w) { pressKey(w.tree, Qt::Key_Down); },
                [](const ChoiceReadingWindow &w) { return markedItemText(w.tree); }, QStringLiteral("销售部/销售部"),
                QStringLiteral("生产部/生产部")},
        Gesture{"ListRowClicked",
                [](ChoiceReadingWindow &w) { pressAndRelease(w.months->viewport(), rowCentre(w.months, 1)); },
                [](const ChoiceReadingWindow &w) { return markedItemText(w.months); }, QStringLiteral("01/01"),
                QStringLiteral("02/02")},
        Gesture{"ListRowByKey", [](ChoiceReadingWindow &w) { pressKey(w.months, Qt::Key_Down); },
                [](const ChoiceReadingWindow &w) { return markedItemText(w.months); }, QStringLiteral("01/01"),
                QStringLiteral("02/02")},
        Gesture{"ComboBoxByKey", [](ChoiceReadingWindow &w) { pressKey(w.combo, Qt::Key_Down); },
                [](const ChoiceReadingWindow &w) { return w.combo->currentText(); }, QStringLiteral("工资"),
                QStringLiteral("奖金")},
        Gesture{"SpinBoxByKey", [](ChoiceReadingWindow &w) { pressKey(w.year, Qt::Key_Up); },
                [](const ChoiceReadingWindow &w) { return QString::number(w.year->value()); }, QStringLiteral("2026"),
                QStringLiteral("2027")},
        Gesture{"TickPressed",
                [](ChoiceReadingWindow &w) { pressAndRelease(w.leftToo, QPoint(8, w.leftToo->height() / 2)); },
                [](const ChoiceReadingWindow &w) { return w.leftToo->isChecked() ? QStringLiteral("含离职") : QStringLiteral("不含离职"); },
                QStringLiteral("不含离职"), QStringLiteral("含离职")},
        Gesture{"TabPressed",
                [](ChoiceReadingWindow &w) { pressAndRelease(w.tabs->tabBar(), w.tabs->tabBar()->tabRect(1).center()); },
                [](const ChoiceReadingWindow &w) { return w.tabs->tabText(w.tabs->currentIndex()); },
                QStringLiteral("列表"), QStringLiteral("图表")}),
    [](const ::testing::TestParamInfo<Gesture> &info) { return std::string(info.param.name); });

// A choice made by the window itself in an action that read well is the one
// a later failed read goes back to.
TEST(ShownChoices, AChoiceTheWindowMadeInAnActionThatReadWellIsTheOneKept)
{
    ChoiceReadingWindow w;
    RunGuarded([&] {
        const QSignalBlocker quiet(w.year);
        w.year->setValue(2030);
    });
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    w.serverGone = true;
    pressKey(w.year, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.year->value(), 2030);
}


// Another window's choice that the user made and nothing read yet (a year a
// later click reads) is the user's, not the failed action's: it stays.
TEST(ShownChoices, AnotherWindowsUnreadChoiceStaysWhenAnActionElsewhereLosesTheServer)
{
    ChoiceReadingWindow w;
    QWidget other;
    auto *year = new QSpinBox(&other);
    year->setRange(2000, 2100);
    year->setValue(2026);
    other.show();
    pressKey(year, Qt::Key_Down); // reads nothing
    ASSERT_EQ(year->value(), 2025);

    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    w.serverGone = true;
    pressAndRelease(w.tree->viewport(), w.tree->visualItemRect(w.tree->topLevelItem(1)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(markedItemText(w.tree).toStdString(), "销售部/销售部");
    EXPECT_EQ(year->value(), 2025);
}

// A shortcut reaches its action without a key press of its own: the row the
// user clicked before it (a click that reads nothing) is what its failed
// action leaves marked, and what it acts on once the server is back.
TEST(ShownChoices, AShortcutsFailedActionLeavesTheRowClicked)
{
    QWidget window;
    auto *list = new QTreeWidget(&window);
    list->setHeaderHidden(true);
    for (const char *name : {"张三", "李四", "王五"})
        new QTreeWidgetItem(list, {QString::fromUtf8(name)});
    list->setCurrentItem(list->topLevelItem(0));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    bool serverGone = true;
    QStringList opened;
    auto *card = new QAction(QStringLiteral("卡片"), &window);
    card->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window.addAction(card);
    QObject::connect(card, &QAction::triggered, &window, GuardedSlot(&window, [&] {
                         try {
                             if (serverGone)
                                 throw platform::connectionLostError(QStringLiteral("SELECT * FROM sthrEmployee"));
                             opened << list->currentItem()->text(0);
                         } catch (const platform::DbError &) {
                             platform::notice(QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"));
                         }
                     }));
    window.show();
    window.activateWindow();
    list->setFocus();

    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    pressAndRelease(list->viewport(), list->visualItemRect(list->topLevelItem(2)).center());
    pressShortcut(&window, card->shortcut());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(markedItemText(list).toStdString(), "王五/王五");

    serverGone = false;
    pressShortcut(&window, card->shortcut());
    EXPECT_EQ(opened, QStringList{QStringLiteral("王五")});
}

// A handler that asks first runs its box in a loop of its own, where the
// user's click answers it: a gesture of that loop, which notes the choices
// there (the tree already on the row pressed). The handler's read then loses
// the server, and the choices of the press that opened the box go back, not
// those the click in the box found; so do those of a key.
TEST(ShownChoices, AClickInsideABoxLeavesTheNoteOfTheGestureThatOpenedIt)
{
    struct Case {
        const char *gesture;
        std::function<void(ChoiceReadingWindow &)> make;
        std::function<QString(const ChoiceReadingWindow &)> mark;
        QString before;
    };
    const QList<Case> cases = {
        {"row pressed", [](ChoiceReadingWindow &w) { pressAndRelease(w.tree->viewport(), rowCentre(w.tree, 2)); },
         [](const ChoiceReadingWindow &w) { return markedItemText(w.tree); }, QStringLiteral("销售部/销售部")},
        {"year by key", [](ChoiceReadingWindow &w) { pressKey(w.year, Qt::Key_Up); },
         [](const ChoiceReadingWindow &w) { return QString::number(w.year->value()); }, QStringLiteral("2026")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        ChoiceReadingWindow w;
        w.beforeReading = [] {
            platform::ask(QStringLiteral("请您确定！"), QStringLiteral("您刚才的改动还未保存，要先保存再进行其它操作吗？"),
                          platform::DialogIcon::Question, platform::Yes | platform::No);
        };
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Yes).answer(platform::Ok);
        BoxesAnsweredInTheirLoop boxes(dialogs);
        w.serverGone = true;
        c.make(w);
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs.seen().size(), 2u);
        const int outer = QThread::currentThread()->loopLevel();
        EXPECT_EQ(boxes.clickedAtLevels, (QList<int>{outer + 1, outer + 1}));
        EXPECT_EQ(c.mark(w).toStdString(), c.before.toStdString());
        EXPECT_TRUE(w.reads.isEmpty());
    }
}

// A modal window's own action, with no gesture of its loop before it (a
// timer's, say), puts back only what it changed itself when it loses the
// server: what the action that opened the window chose stays.
TEST(ShownChoices, AnActionOfAModalLoopPutsBackOnlyWhatItChanged)
{
    ChoiceReadingWindow w;
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    RunGuarded([&] {
        w.tree->setCurrentItem(w.tree->topLevelItem(1)); // read well
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            RunGuarded([&] {
                w.serverGone = true;
                w.year->setValue(2030);
            });
            loop.quit();
        });
        loop.exec();
    });
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(markedItemText(w.tree).toStdString(), "生产部/生产部");
    EXPECT_EQ(w.year->value(), 2026);
}

// A press runs more than one handler: the one that read for the row lost
// the server, a later one (that only enables commands) read well. The row
// pressed is not what the window shows, and the mark goes back whole.
TEST(ShownChoices, ASecondHandlerOfThePressThatReadWellCannotKeepTheRowWhoseReadFailed)
{
    ChoiceReadingWindow w;
    w.tree->setSelectionMode(QAbstractItemView::SingleSelection);
    int enabled = 0;
    QObject::connect(w.tree, &QTreeWidget::itemSelectionChanged, w.window.get(), GuardedSlot(w.window.get(), [&] { ++enabled; }));
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    w.serverGone = true;
    pressAndRelease(w.tree->viewport(), rowCentre(w.tree, 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    ASSERT_GT(enabled, 0); // the second handler ran and read well
    EXPECT_EQ(markedItemText(w.tree).toStdString(), "销售部/销售部");
}

// The box that tells of the lost server stands over the choice the window
// shows: the mark is back before the box is shown, not only once it is
// answered.
class MarkWhenTheBoxShows final : public platform::DialogService {
public:
    explicit MarkWhenTheBoxShows(std::function<QString()> mark) : m_mark(std::move(mark))
    {
        platform::installDialogService(this);
    }
    ~MarkWhenTheBoxShows() override { platform::installDialogService(nullptr); }
    std::optional<QString> input(const platform::InputRequest &) override { return std::nullopt; }
    QString chooseFile(const platform::FileRequest &) override { return {}; }
    QStringList marks;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &) override
    {
        marks << m_mark();
        return platform::Ok;
    }

private:
    std::function<QString()> m_mark;
};

TEST(ShownChoices, TheBoxOfTheLostServerStandsOverTheChoiceShown)
{
    ChoiceReadingWindow w;
    MarkWhenTheBoxShows boxes([&] { return markedItemText(w.tree) + u' ' + QString::number(w.year->value()); });
    w.serverGone = true;
    pressAndRelease(w.tree->viewport(), rowCentre(w.tree, 1));
    pressKey(w.year, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.marks, (QStringList{QStringLiteral("销售部/销售部 2026"), QStringLiteral("销售部/销售部 2026")}));
}

// A failed action that read its rows anew before it lost the server keeps
// them and the mark it gave them, also where nothing was marked before; a
// combo box filled anew goes back to the same item, wherever it now stands.
TEST(ShownChoices, RowsAndItemsReadAnewKeepTheirMarkOrGoBackToTheSameItem)
{
    QWidget window;
    auto *list = new QTreeWidget(&window);
    list->setHeaderHidden(true);
    auto *kinds = new QComboBox(&window);
    kinds->addItems({QStringLiteral("奖励"), QStringLiteral("处罚"), QStringLiteral("考评")});
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(kinds);
    auto *refresh = new QAction(QStringLiteral("刷新"), &window);
    QObject::connect(refresh, &QAction::triggered, &window, GuardedSlot(&window, [&] {
                         list->clear();
                         for (const char *name : {"张三", "李四"})
                             new QTreeWidgetItem(list, {QString::fromUtf8(name)});
                         list->setCurrentItem(list->topLevelItem(1));
                         const QString kind = kinds->currentText();
                         kinds->clear();
                         kinds->addItems({QStringLiteral("考评"), QStringLiteral("奖励"), QStringLiteral("处罚")});
                         kinds->setCurrentIndex(0);
                         try {
                             throw platform::connectionLostError(QStringLiteral("SELECT COUNT(*) FROM sthrEmployee"));
                         } catch (const platform::DbError &) {
                             platform::notice(QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"));
                         }
                     }));
    window.addAction(refresh);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    window.show();
    window.activateWindow();
    kinds->setCurrentIndex(1); // 处罚

    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    pressShortcut(&window, refresh->shortcut());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(markedItemText(list).toStdString(), "李四/李四");
    EXPECT_EQ(kinds->currentText().toStdString(), "处罚");
}

} // namespace
