// A window closed and destroyed runs nothing over itself: its widgets give up
// the focus and go one by one as it is destroyed, and no handler of it, of
// an editor it opened, or of a read a key still owes runs over what is gone.
// On a file and on a server, for every window the program registers: closed
// while an editor it opened is still up over it, the focus in the editor (as
// an action that lost the server leaves it, and the user closes the window
// behind it), after the editor was closed, and while a key's read of a list
// is still to come; and 投保人管理 through the steps a user took on a server
// that stopped and started again.
#include "office_window_test.h"

#include "platform/ui/action_scope.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/checked_date_edit.h"
#include "support/going_on.h"
#include "support/server_loss_sweep.h"
#include "support/user_clicks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <utility>

using namespace testing_support;
using namespace registered_windows;

namespace {

// What a modal window becomes.
// The editor is left up as an action that found the server gone leaves it:
// hidden, not deleted, the action ended there.
int leftAsALostServerLeavesIt(QDialog &dialog)
{
    dialog.hide();
    platform::endActionIfAble();
    return QDialog::Rejected;
}

// The editor stays up over its window, the focus in it (in its first date
// box, whose leaving the editor watches, where it has one), and the action
// that opened it ends there, as one that found the server gone ends: the
// editor is still the window's, alive, as the user closes the window.
int leftUpWithTheFocusInIt(QDialog &dialog)
{
    dialog.setWindowModality(Qt::NonModal);
    dialog.activateWindow();
    QWidget *focus = dialog.focusWidget();
    if (const auto dates = dialog.findChildren<platform::CheckedDateEdit *>(); !dates.isEmpty())
        focus = dates.first()->dateEdit();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    platform::endActionIfAble();
    return QDialog::Rejected;
}

// The editor closed with Esc, as a user closes it unchanged.
int closedWithEscape(QDialog &dialog)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QCoreApplication::sendEvent(dialog.focusWidget() ? dialog.focusWidget() : &dialog, &key);
    }
    return QDialog::Rejected;
}

// Whether `part` lies in `window` (an editor is a window of its own, its
// window's child all the same).
bool belongsTo(const QObject *part, const QObject *window)
{
    for (const QObject *o = part; o && window; o = o->parent())
        if (o == window)
            return true;
    return false;
}

// Whether the object, or one it lies in, is being destroyed, as Qt shows it:
// taken out of its focus chain (a widget's first step of its destruction
// others see), or deleting its children (its list of them holds emptied
// places). The test's own reading, beside the guard's.
bool destroyingAsQtShows(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o->children().contains(nullptr))
            return true;
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->nextInFocusChain() == nullptr)
            return true;
    }
    return false;
}

// A handler of `part` on the application's focus changes, connected through
// the guard as a window's or an editor's own are: it counts each time it
// runs over `part` being destroyed, which the guard must never let it do.
void watchTheFocusAsItsHandlersDo(QWidget *part, int &ranOverItsGoing)
{
    QObject::connect(qApp, &QApplication::focusChanged, part, GuardedSlot(part, [part, &ranOverItsGoing] {
                         if (destroyingAsQtShows(part))
                             ++ranOverItsGoing;
                     }));
}

// The commands that open a record's editor, as their buttons and entries say.
const QStringList EditorCommands = {QStringLiteral("新增"), QStringLiteral("增加"), QStringLiteral("修改"),
                                    QStringLiteral("编辑"), QStringLiteral("添加")};

bool opensAnEditor(const QString &commandName)
{
    const QString label = labelOf(commandName);
    for (const QString &word : EditorCommands)
        if (label.contains(word))
            return true;
    return false;
}

// The lists of the window a user can key in: shown, with rows.
QList<QAbstractItemView *> keyedLists(QWidget *window)
{
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->window() == window && view->isVisible() && view->model() && view->model()->rowCount() > 1
            && view->focusPolicy() != Qt::NoFocus && view->selectionModel())
            lists << view;
    return lists;
}

// The first row of each list marked, as a user clicks it, for a command
// that edits the marked row.
void markFirstRows(QWidget *window)
{
    for (QAbstractItemView *view : keyedLists(window)) {
        if (!view)
            continue;
        clickAt(view, view->model()->index(0, 0));
        settle();
        if (!window->isVisible())
            return;
    }
}

class ClosesWithNothingRunningOverIt : public OfficeWindowTest {
protected:
    // The window closed by its title bar's ×, and destroyed (one the program
    // keeps to show again, as the end of the program destroys it). A handler
    // of the window, and of each editor of it still there, watches the focus
    // as they go: none runs over them being destroyed.
    void closeAndDestroy(QPointer<QWidget> window)
    {
        int ranOverItsGoing = 0;
        if (window) {
            watchTheFocusAsItsHandlersDo(window, ranOverItsGoing);
            for (const QPointer<QDialog> &editor : std::as_const(going.shown))
                if (editor && belongsTo(editor, window))
                    watchTheFocusAsItsHandlersDo(editor, ranOverItsGoing);
            closeByTitleBar(window);
        }
        settle();
        if (window)
            delete window.data();
        settle();
        EXPECT_EQ(ranOverItsGoing, 0) << qPrintable(caption()) << " 销毁时处理函数还在运行";
    }

    // Opens the window and takes its commands that open an editor, one
    // after another (the rows marked), till one runs a modal window that
    // `modal` handles; the window stays open. Its name, or empty when none
    // did.
    QString openAnEditor(QPointer<QWidget> &window, const std::function<int(QDialog &)> &modal)
    {
        going.modal = modal;
        for (const bool marked : {false, true}) {
            if (!window || !window->isVisible())
                window = openAsTheProgramDoes();
            if (!window)
                return {};
            if (marked)
                markFirstRows(window);
            for (const WindowCommand &command : commandsOf(window)) {
                if (!opensAnEditor(command.name) || !command.isEnabled())
                    continue;
                const qsizetype before = going.shown.size();
                command.press(window);
                settle();
                if (going.shown.size() > before)
                    return command.name;
                if (!window || !window->isVisible())
                    window = openAsTheProgramDoes();
                if (!window)
                    return {};
            }
        }
        return {};
    }

    GoingOnDialogs going{dialogs};
};

// Windows from which no command named 新增, 增加, 修改, 编辑 or 添加 runs a
// modal editor (they are editors themselves, edit in place, report, import
// or set options, or name their editor's command otherwise): for them the
// close while a key's read is still to come and the plain close are taken.
const QStringList WindowsWithoutAnEditor = {
    QStringLiteral("TFmAccount"), QStringLiteral("TFmBackup"), QStringLiteral("TFmBirhtDaySub"),
    QStringLiteral("TFmEmSat"), QStringLiteral("TFmHumDataInport"), QStringLiteral("TFmHumDataInportCur"),
    QStringLiteral("TFmHumanSet"), QStringLiteral("TFmHumanWork"), QStringLiteral("TFmInsDataInputSalary"),
    QStringLiteral("TFmInsDataManage"), QStringLiteral("TFmModAllEminfo"), QStringLiteral("TFmRedeploy"),
    QStringLiteral("TFmRewPun"), QStringLiteral("TFmSalaryChart"), QStringLiteral("TFmSalaryInput"),
    QStringLiteral("TFmSalaryPayOut"), QStringLiteral("TFmSalaryPrintSet"), QStringLiteral("TFmSalarySumEmYear"),
    QStringLiteral("TFmSatSalaryItem"), QStringLiteral("TFmStatDeptSalary"), QStringLiteral("TFmSuitAgent"),
    QStringLiteral("TFmSystemInit"), QStringLiteral("TFmgenerstatsear_12"), QStringLiteral("TFmgenerstatsear_13"),
    QStringLiteral("TFmlogicSalary"), QStringLiteral("TFmworkagemanage"), QStringLiteral("TFrmEditEmplyTrain"),
    QStringLiteral("TFrmEditEvaluate_f"), QStringLiteral("TFrmEditTimeSalary"),
    QStringLiteral("TFrmEditTimeSalaryType"), QStringLiteral("TFrmEditTrain"),
    QStringLiteral("TFrmInportCountSalary"), QStringLiteral("TFrmInportTimeSalary"), QStringLiteral("TFrmOAInfoSet"),
    QStringLiteral("TFrmPerTax"), QStringLiteral("TFrmSalaryDateFormat"), QStringLiteral("TFrmSalaryManage"),
    QStringLiteral("TFrmSelDateEmSalary"), QStringLiteral("TFrmSetSalary"), QStringLiteral("TFrmStatHuman"),
    QStringLiteral("TFrmSuit"), QStringLiteral("TfrmPower")};

TEST_P(ClosesWithNothingRunningOverIt, WithAnEditorLeftUpClosedOrAKeysReadToCome)
{
    if (GetParam().className == MainWindow)
        GTEST_SKIP() << "主窗口关闭即退出程序";

    // Closed with nothing under way.
    QPointer<QWidget> window = openAsTheProgramDoes();
    ASSERT_TRUE(window) << qPrintable(caption()) << " 没有打开";
    closeAndDestroy(window);
    ASSERT_FALSE(window) << qPrintable(caption());

    // Closed while a key's read of a list is still to come: Down pressed
    // and released, the window closed before the read posted runs.
    window = openAsTheProgramDoes();
    ASSERT_TRUE(window);
    const QList<QAbstractItemView *> lists = keyedLists(window);
    if (!lists.isEmpty()) {
        QAbstractItemView *list = lists.first();
        list->setFocus(Qt::OtherFocusReason);
        if (!list->currentIndex().isValid())
            list->setCurrentIndex(list->model()->index(0, 0));
        settle();
        if (window && window->isVisible()) {
            sendKey(list, QEvent::KeyPress, Qt::Key_Down);
            sendKey(list, QEvent::KeyRelease, Qt::Key_Down);
        }
    }
    closeAndDestroy(window);
    ASSERT_FALSE(window) << qPrintable(caption());

    // Closed while the editor a command opened is still there, the focus in
    // one of the window's lists; then after the editor was closed.
    const QString command = openAnEditor(window, leftAsALostServerLeavesIt);
    if (WindowsWithoutAnEditor.contains(nameOf(GetParam()))) {
        EXPECT_TRUE(command.isEmpty()) << qPrintable(caption()) << " 打开了编辑窗口: " << qPrintable(command);
    } else {
        EXPECT_FALSE(command.isEmpty()) << qPrintable(caption()) << " 没有打开编辑窗口的命令";
    }
    if (command.isEmpty()) {
        closeAndDestroy(window);
        return;
    }
    if (window && !keyedLists(window).isEmpty())
        keyedLists(window).first()->setFocus(Qt::OtherFocusReason);
    closeAndDestroy(window);
    ASSERT_FALSE(window) << qPrintable(caption());

    // Closed by its title bar while the editor is still up over it, the focus
    // in the editor: the editor goes with the window, its focus watch and
    // handlers still connected, and the focus leaves it as it goes.
    EXPECT_EQ(openAnEditor(window, leftUpWithTheFocusInIt), command) << qPrintable(caption());
    const QPointer<QDialog> editor = going.shown.isEmpty() ? nullptr : going.shown.last();
    if (editor) {
        EXPECT_TRUE(editor->isVisible()) << qPrintable(caption());
        EXPECT_TRUE(belongsTo(editor, window)) << qPrintable(caption()) << " 编辑窗口不属于它";
    }
    closeAndDestroy(window);
    ASSERT_FALSE(window) << qPrintable(caption());
    EXPECT_FALSE(editor) << qPrintable(caption()) << " 编辑窗口没有随窗口销毁";

    EXPECT_EQ(openAnEditor(window, closedWithEscape), command) << qPrintable(caption());
    closeAndDestroy(window);
    ASSERT_FALSE(window) << qPrintable(caption());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ClosesWithNothingRunningOverIt, ::testing::ValuesIn(everyWindow()),
                         testNameOf);

// 投保人管理, as the office's user went through it.
class InsuredPersonsClosed : public OfficeWindowFixture {
    const WindowToOpen &windowUnderTest() const override
    {
        static const WindowToOpen window{QStringLiteral("TFmInsManManage")};
        return window;
    }

protected:
    GoingOnDialogs going{dialogs};
};

// Down held on the tree from 一车间, with what comes between its press and
// its repeats, then `onRelease` as the key is released.
void holdDownFrom(QTreeWidget *tree, const std::function<void()> &duringTheHold,
                  const std::function<void()> &onRelease)
{
    ASSERT_TRUE(clickItemNamed(tree, QStringLiteral("一车间")));
    tree->setFocus(Qt::OtherFocusReason);
    sendKey(tree, QEvent::KeyPress, Qt::Key_Down);
    settle();
    if (duringTheHold)
        duringTheHold();
    for (int repeat = 0; repeat < 36; ++repeat) // 1.2 s of the keyboard's repeats
        sendKey(tree, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
    sendKey(tree, QEvent::KeyRelease, Qt::Key_Down);
    if (onRelease)
        onRelease();
    settle();
}

TEST_F(InsuredPersonsClosed, ClosedAfterAnEditorTheLostServerLeftAndHeldKeys)
{
    QPointer<QWidget> window = openAsTheProgramDoes();
    ASSERT_TRUE(window);
    auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("TV_Dept"));
    auto *edit = window->findChild<QAction *>(QStringLiteral("TBtn_EditInsMan"));
    ASSERT_TRUE(tree && edit);
    // On a file no server stops: the editor's action ends as a lost server
    // ends it, the editor left up.
    const bool onServer = server != nullptr;

    holdDownFrom(
        tree,
        [&] {
            if (onServer) {
                ASSERT_TRUE(server->stop());
            }
        },
        {});
    going.modal = leftAsALostServerLeavesIt;
    takeEntry(window, edit);
    settle();
    if (onServer) {
        ASSERT_TRUE(server->start());
    }

    going.modal = closedWithEscape;
    takeEntry(window, edit);
    settle();

    holdDownFrom(tree, {}, [&] { pressShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_W)); });
    ASSERT_TRUE(window);
    // The last keys released, the user edits the row they stopped on; the
    // editor stays up, the focus in its date box, and the window is closed
    // by its title bar behind it.
    going.modal = leftUpWithTheFocusInIt;
    QPointer<QDialog> editor;
    int ranOverItsGoing = 0;
    holdDownFrom(tree, {}, [&] {
        takeEntry(window, edit);
        settle();
        editor = going.shown.isEmpty() ? nullptr : going.shown.last();
        ASSERT_TRUE(editor && editor->isVisible()) << "编辑窗口在窗口关闭前就没有了";
        watchTheFocusAsItsHandlersDo(window, ranOverItsGoing);
        watchTheFocusAsItsHandlersDo(editor, ranOverItsGoing);
        closeByTitleBar(window);
    });
    settle();
    if (window)
        delete window.data();
    settle();
    EXPECT_FALSE(window);
    EXPECT_FALSE(editor);
    EXPECT_EQ(ranOverItsGoing, 0) << "销毁时处理函数还在运行";
    EXPECT_GE(going.shown.size(), 1);
}

} // namespace
