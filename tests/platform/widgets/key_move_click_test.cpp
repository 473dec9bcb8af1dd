// A key that moves a list's mark reads the row it moved to, as a click on it
// would, and a list that reads on its current row's change reads it too; a
// key held down reads where it stops and no row in between, whether or not
// the window system flags its repeats, so no reads go on after the key is
// released.
#include "platform/db/engine_failure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"
#include "support/going_on.h"
#include "support/scripted_dialogs.h"
#include "support/user_clicks.h"

#include <QAction>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::holdKey;
using testing_support::pressAndRelease;
using testing_support::pressKey;
using testing_support::pressShortcut;
using testing_support::ScriptedDialogs;
using testing_support::sendKey;
using testing_support::settle;

namespace {

// How the list of departments reads: for the row clicked, as the reports by
// department do, or for its current row's change, as the registers do.
enum class ClickReads { OnClick, OnCurrentRow };

const char *namedClickReads(ClickReads how) { return how == ClickReads::OnClick ? "reads on a click" : "reads on a current row's change"; }

// A window that reads for the department chosen: a list of 160 departments,
// a list of months read for the row clicked, and 卡片 (F5), which reads the
// department marked.
struct ReadingWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QTreeWidget *depts = new QTreeWidget(window.get());
    QTreeWidget *months = new QTreeWidget(window.get());
    QAction *card = new QAction(QStringLiteral("卡片"), window.get());
    bool serverGone = false;
    QStringList reads;

    explicit ReadingWindow(int startRow = 0, ClickReads how = ClickReads::OnClick)
    {
        auto *layout = new QVBoxLayout(window.get());
        for (QTreeWidget *list : {depts, months}) {
            list->setHeaderHidden(true);
            layout->addWidget(list);
        }
        for (int i = 1; i <= 160; ++i)
            new QTreeWidgetItem(depts, {QStringLiteral("部门%1").arg(i)});
        for (const char *month : {"01", "02", "03"})
            new QTreeWidgetItem(months, {QString::fromUtf8(month)});
        if (how == ClickReads::OnClick)
            QObject::connect(depts, &QTreeWidget::itemClicked, window.get(),
                             GuardedSlot(window.get(), [this](QTreeWidgetItem *row) { read(row->text(0)); }));
        else
            platform::readOnCurrentItem(depts, window.get(), [this](QTreeWidgetItem *row, QTreeWidgetItem *) {
                if (row)
                    read(row->text(0));
            });
        QObject::connect(months, &QTreeWidget::itemClicked, window.get(),
                         GuardedSlot(window.get(), [this](QTreeWidgetItem *row) { read(row->text(0)); }));
        card->setShortcut(QKeySequence(Qt::Key_F5));
        window->addAction(card);
        QObject::connect(card, &QAction::triggered, window.get(),
                         GuardedSlot(window.get(), [this] { read(QStringLiteral("卡片:") + depts->currentItem()->text(0)); }));
        window->resize(300, 500);
        window->show();
        window->activateWindow();
        depts->setCurrentItem(depts->topLevelItem(startRow));
        months->setCurrentItem(months->topLevelItem(0));
        depts->setFocus();
        QCoreApplication::processEvents();
        RunGuarded([] {}); // the window as shown is what its reads found
        reads.clear();
    }

    void read(const QString &row)
    {
        try {
            if (serverGone)
                throw platform::connectionLostError(QStringLiteral("SELECT * FROM sthrDept WHERE sDept = :d"));
            reads << row;
        } catch (const platform::DbError &) {
            platform::notice(QStringLiteral("提示"), QStringLiteral("访问数据库出现错误！"));
        }
    }
};

// The current row and the rows selected.
QString marked(const QTreeWidget *list)
{
    QStringList selected;
    for (const QTreeWidgetItem *item : list->selectedItems())
        selected << item->text(0);
    return (list->currentItem() ? list->currentItem()->text(0) : QString()) + u'/' + selected.join(u',');
}

std::string text(const QStringList &list) { return list.join(u' ').toStdString(); }

// How the keyboard's repeats of a key held down come: flagged as repeats or
// not (on a busy desktop the window system flags only some), as presses or
// as a release and a press each.
enum class Repeats { Flagged, FlaggedPairs, Unflagged, UnflaggedPairs };

bool flagged(Repeats repeats) { return repeats == Repeats::Flagged || repeats == Repeats::FlaggedPairs; }

void repeat(QWidget *list, Repeats repeats, int times)
{
    const bool asPairs = repeats == Repeats::FlaggedPairs || repeats == Repeats::UnflaggedPairs;
    for (int i = 0; i < times; ++i) {
        if (asPairs)
            sendKey(list, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, flagged(repeats));
        sendKey(list, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, flagged(repeats));
    }
}

// Down pressed, the keyboard's wait (the event loop runs), ten repeats
// delivered one after another as they queued up, the event loop, the
// release. The press reads; the repeats read nothing while they come; the
// row they stop on is read once: at the release for repeats flagged as
// such, else once the queued repeats are in.
TEST(KeyMoveClick, HeldKeysReadOnceWhereTheyStopWhateverTheirRepeatFlag)
{
    const struct {
        const char *name;
        int startRow;
        Repeats repeats;
        QStringList readAtPress, readAfterRepeats;
        QString markAfterRepeats;
        QStringList readAtRelease;
    } holds[] = {
        {"flagged", 0, Repeats::Flagged, {"部门2"}, {"部门2"}, "部门12/部门12", {"部门2", "部门12"}},
        {"flagged, as a release and a press", 0, Repeats::FlaggedPairs, {"部门2"}, {"部门2"}, "部门12/部门12",
         {"部门2", "部门12"}},
        {"not flagged", 0, Repeats::Unflagged, {"部门2"}, {"部门2", "部门12"}, "部门12/部门12", {"部门2", "部门12"}},
        {"not flagged, as a release and a press", 0, Repeats::UnflaggedPairs, {"部门2"}, {"部门2", "部门12"},
         "部门12/部门12", {"部门2", "部门12"}},
        {"flagged, stopped on the row its press read", 158, Repeats::Flagged, {"部门160"}, {"部门160"},
         "部门160/部门160", {"部门160"}},
        {"not flagged, stopped on the row its press read", 158, Repeats::Unflagged, {"部门160"}, {"部门160"},
         "部门160/部门160", {"部门160"}},
    };
    for (const ClickReads how : {ClickReads::OnClick, ClickReads::OnCurrentRow})
        for (const auto &hold : holds) {
            SCOPED_TRACE(std::string(namedClickReads(how)) + ", repeats " + hold.name);
            ReadingWindow w(hold.startRow, how);
            sendKey(w.depts, QEvent::KeyPress, Qt::Key_Down);
            EXPECT_EQ(text(w.reads), "");
            settle();
            EXPECT_EQ(text(w.reads), text(hold.readAtPress));
            repeat(w.depts, hold.repeats, 10);
            EXPECT_EQ(text(w.reads), text(hold.readAtPress));
            EXPECT_EQ(marked(w.depts).toStdString(), hold.markAfterRepeats.toStdString());
            settle();
            EXPECT_EQ(text(w.reads), text(hold.readAfterRepeats));
            sendKey(w.depts, QEvent::KeyRelease, Qt::Key_Down);
            settle();
            EXPECT_EQ(text(w.reads), text(hold.readAtRelease));
            EXPECT_EQ(marked(w.depts).toStdString(), hold.markAfterRepeats.toStdString());
        }
}

// Keys the window system queued behind a key are delivered before the key's
// read decides: the read is posted twice, and the event loop delivers the
// input queued at the first post (here, events posted after it) before the
// second. Only the row the queued keys stop on is read.
TEST(KeyMoveClick, AKeysReadWaitsForTheKeysQueuedBehindIt)
{
    for (const ClickReads how : {ClickReads::OnClick, ClickReads::OnCurrentRow})
        for (const bool asPairs : {false, true}) {
            SCOPED_TRACE(std::string(namedClickReads(how)) + (asPairs ? ", a release and a press each" : ", presses"));
            ReadingWindow w(0, how);
            sendKey(w.depts, QEvent::KeyPress, Qt::Key_Down);
            for (int i = 0; i < 5; ++i) {
                if (asPairs)
                    QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
                QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            }
            QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
            settle();
            EXPECT_EQ(text(w.reads), "部门7");
            EXPECT_EQ(marked(w.depts).toStdString(), "部门7/部门7");
        }
}

// A change of the current row that no key made (a click, the program's own)
// is read at once, once.
TEST(KeyMoveClick, ACurrentRowChangedOtherwiseThanByAKeyIsReadAtOnce)
{
    ReadingWindow w(0, ClickReads::OnCurrentRow);
    testing_support::clickItem(w.depts, w.depts->topLevelItem(4));
    EXPECT_EQ(text(w.reads), "部门5");
    w.depts->setCurrentItem(w.depts->topLevelItem(9));
    EXPECT_EQ(text(w.reads), "部门5 部门10");
    settle();
    EXPECT_EQ(text(w.reads), "部门5 部门10");
}

// Whatever input comes before the read of the row the repeats stopped on
// (before the release, for flagged repeats; before the event loop runs, for
// others) reads that row first, so what comes next finds the window showing
// it, and the release reads nothing more; a key that moves the mark back
// goes on with the keys, read where they stop.
TEST(KeyMoveClick, AHeldKeyIsReadWhereItStoppedBeforeWhateverEndsTheHold)
{
    const struct {
        const char *what;
        std::function<void(ReadingWindow &)> comes;
        QStringList reads;
    } cases[] = {
        {"a click on another list",
         [](ReadingWindow &w) {
             pressAndRelease(w.months->viewport(), w.months->visualItemRect(w.months->topLevelItem(2)).center());
         },
         {"部门2", "部门6", "03"}},
        {"a shortcut", [](ReadingWindow &w) { pressShortcut(w.window.get(), w.card->shortcut()); },
         {"部门2", "部门6", "卡片:部门6"}},
        {"another key", [](ReadingWindow &w) { pressKey(w.depts, Qt::Key_Return); }, {"部门2", "部门6"}},
        // The keys go on the other way: one gesture, read where it stops.
        {"the key back", [](ReadingWindow &w) { pressKey(w.depts, Qt::Key_Up); }, {"部门2", "部门5"}},
        {"the list losing the focus", [](ReadingWindow &w) { w.months->setFocus(); }, {"部门2", "部门6"}},
        {"its window going inactive",
         [](ReadingWindow &w) {
             QEvent inactive(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(w.window.get(), &inactive);
         },
         {"部门2", "部门6"}},
    };
    for (const ClickReads how : {ClickReads::OnClick, ClickReads::OnCurrentRow})
        for (const Repeats repeats : {Repeats::Flagged, Repeats::Unflagged})
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(namedClickReads(how)) + (flagged(repeats) ? ", flagged, " : ", not flagged, ") + c.what);
                ReadingWindow w(0, how);
                sendKey(w.depts, QEvent::KeyPress, Qt::Key_Down);
                settle();
                repeat(w.depts, repeats, 4);
                ASSERT_EQ(text(w.reads), "部门2");
                c.comes(w);
                EXPECT_EQ(text(w.reads), text(c.reads));
                sendKey(w.depts, QEvent::KeyRelease, Qt::Key_Down);
                settle();
                EXPECT_EQ(text(w.reads), text(c.reads));
            }
}

// Shift pressed behind a key on a list that selects several rows: the next
// arrow extends the selection from the row reached, so that row is read
// first, as a click on it; the extended selection is no click.
TEST(KeyMoveClick, ShiftOnAListReadsTheRowReachedBeforeTheSelectionGrows)
{
    ReadingWindow w(0, ClickReads::OnClick);
    w.depts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sendKey(w.depts, QEvent::KeyPress, Qt::Key_Down);
    sendKey(w.depts, QEvent::KeyRelease, Qt::Key_Down);
    QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
    QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier));
    QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier));
    QCoreApplication::postEvent(w.depts, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
    settle();
    EXPECT_EQ(marked(w.depts).toStdString(), "部门3/部门2,部门3");
    EXPECT_EQ(text(w.reads), "部门2");
}

// The read at the release finds the server gone: its box says so and the
// mark goes back to the row the window shows, not to one the key passed.
TEST(KeyMoveClick, AHeldKeyWhoseLastReadLosesTheServerLeavesTheMarkOnTheRowShown)
{
    for (const ClickReads how : {ClickReads::OnClick, ClickReads::OnCurrentRow})
        for (const Repeats repeats : {Repeats::Flagged, Repeats::Unflagged}) {
            SCOPED_TRACE(std::string(namedClickReads(how)) + (flagged(repeats) ? ", flagged" : ", not flagged"));
            ReadingWindow w(0, how);
            ScriptedDialogs dialogs;
            dialogs.answer(platform::Ok);
            sendKey(w.depts, QEvent::KeyPress, Qt::Key_Down);
            settle();
            w.serverGone = true;
            repeat(w.depts, repeats, 4);
            sendKey(w.depts, QEvent::KeyRelease, Qt::Key_Down);
            settle();
            EXPECT_EQ(dialogs.seen().size(), 1u);
            EXPECT_EQ(marked(w.depts).toStdString(), "部门2/部门2");
            EXPECT_EQ(text(w.reads), "部门2");

            w.serverGone = false;
            holdKey(w.depts, Qt::Key_Down, 2);
            EXPECT_EQ(text(w.reads), "部门2 部门3 部门5");
            EXPECT_EQ(marked(w.depts).toStdString(), "部门5/部门5");
            EXPECT_EQ(dialogs.seen().size(), 1u);
        }
}

// A view of five rows of three columns, reading the row clicked.
struct Grid {
    std::unique_ptr<QAbstractItemView> view;
    QStringList reads;

    Grid(bool table, QAbstractItemView::SelectionMode mode)
    {
        if (table) {
            auto *cells = new QTableWidget(5, 3);
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    cells->setItem(r, c, new QTableWidgetItem(QStringLiteral("员工%1").arg(r + 1)));
            view.reset(cells);
        } else {
            auto *list = new QTreeWidget;
            list->setColumnCount(3);
            for (int r = 0; r < 5; ++r)
                new QTreeWidgetItem(list, {QStringLiteral("员工%1").arg(r + 1), QStringLiteral("男"), QStringLiteral("在职")});
            view.reset(list);
        }
        view->setSelectionMode(mode);
        QObject::connect(view.get(), &QAbstractItemView::clicked, view.get(),
                         GuardedSlot(view.get(), [this](const QModelIndex &at) { reads << at.siblingAtColumn(0).data().toString(); }));
        view->show();
        view->setCurrentIndex(view->model()->index(1, 1));
        reads.clear();
    }

    // The current cell and the rows with a cell selected.
    QString mark() const
    {
        QStringList rows;
        for (const QModelIndex &cell : view->selectionModel()->selectedIndexes())
            if (!rows.contains(QString::number(cell.row())))
                rows << QString::number(cell.row());
        const QModelIndex at = view->currentIndex();
        return QStringLiteral("%1,%2/").arg(at.row()).arg(at.column()) + rows.join(u',');
    }
};

// A key reads only when it marks the row it moved to as a click would: not
// when it moves to another column of the row, nor when it extends the
// selection or moves the mark without selecting the row (Shift or Ctrl in a
// list that selects many rows), pressed or held.
TEST(KeyMoveClick, AKeyReadsOnlyWhenItMarksAnotherRowAsAClickWould)
{
    constexpr auto Many = QAbstractItemView::ExtendedSelection;
    constexpr auto One = QAbstractItemView::SingleSelection;
    const struct {
        const char *name;
        bool table;
        QAbstractItemView::SelectionMode mode;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *markPressed, *readPressed;
        const char *markHeld, *readHeld; // two repeats
    } cases[] = {
        {"Right in a table", true, Many, Qt::Key_Right, Qt::NoModifier, "1,2/1", "", "1,2/1", ""},
        {"Left in a table", true, Many, Qt::Key_Left, Qt::NoModifier, "1,0/1", "", "1,0/1", ""},
        {"Shift+Down in a list of many marks", false, Many, Qt::Key_Down, Qt::ShiftModifier, "2,1/1,2", "",
         "4,1/1,2,3,4", ""},
        {"Ctrl+Down in a list of many marks", false, Many, Qt::Key_Down, Qt::ControlModifier, "2,1/1", "", "4,1/1",
         ""},
        {"Shift+Up in a table of many marks", true, Many, Qt::Key_Up, Qt::ShiftModifier, "0,1/0,1", "", "0,1/0,1", ""},
        {"Down in a table", true, Many, Qt::Key_Down, Qt::NoModifier, "2,1/2", "员工3", "4,1/4", "员工3 员工5"},
        {"Down in a list of many marks", false, Many, Qt::Key_Down, Qt::NoModifier, "2,1/2", "员工3", "4,1/4",
         "员工3 员工5"},
        {"Shift+Down in a list of one mark", false, One, Qt::Key_Down, Qt::ShiftModifier, "2,1/2", "员工3", "4,1/4",
         "员工3 员工5"},
    };
    for (const auto &c : cases)
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (held ? ", held" : ", pressed"));
            Grid grid(c.table, c.mode);
            holdKey(grid.view.get(), c.key, held ? 2 : 0, c.modifiers);
            EXPECT_EQ(grid.mark().toStdString(), held ? c.markHeld : c.markPressed);
            EXPECT_EQ(grid.reads.join(u' ').toStdString(), held ? c.readHeld : c.readPressed);
        }
}

} // namespace
