// A user's action that finds the database server gone: one box says so,
// however many of its reads failed and whatever the window would have said
// next, and the action ends there; no window opens after it.
#include "platform/db/engine_failure.h"
#include "platform/db/row_version.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/window_front.h"
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using platform::DialogIcon;
using testing_support::ScriptedDialogs;
using testing_support::SeenDialog;

namespace {

const QString ReadFailed = QStringLiteral("打开数据库出现错误！");
const QString SaveFailed = QStringLiteral("保存数据库出现错误！");

// A statement that found the server gone, caught by the window's rule.
bool readFails()
{
    try {
        throw platform::connectionLostError(QStringLiteral("SELECT * FROM sthrDept"));
    } catch (const platform::DbError &) {
        return false;
    }
}

bool saveFails()
{
    try {
        throw platform::connectionLostError(QStringLiteral("UPDATE sthrDept SET sDept = :n"));
    } catch (const platform::DbError &) {
        return false;
    }
}

void expectServerBox(const SeenDialog &box, const QString &text, bool saving)
{
    EXPECT_EQ(box.caption, QStringLiteral("错误"));
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, DialogIcon::Error);
    EXPECT_EQ(box.buttons, platform::Ok);
    EXPECT_EQ(box.explanation, platform::explainFailure(platform::EngineFailure::ConnectionLost, saving));
    EXPECT_FALSE(box.detail.isEmpty());
}

TEST(ServerLossAction, ManyFailedReadsShowOneBoxAndTheActionEndsWithIt)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    int goneOn = 0;
    RunGuarded([&] {
        for (int read = 0; read < 20; ++read) {
            if (!readFails())
                platform::notice(QStringLiteral("提示"), QStringLiteral("访问数据库出现错误！"));
            ++goneOn;
        }
    });
    ASSERT_EQ(dialogs.seen().size(), 1u);
    expectServerBox(dialogs.last(), QStringLiteral("访问数据库出现错误！"), false);
    EXPECT_EQ(goneOn, 0);
}

TEST(ServerLossAction, NoConclusionIsDrawnFromWhatCouldNotBeRead)
{
    struct Case {
        const char *what;
        std::function<void()> conclude;
    } cases[] = {
        {"a notice",
         [] { platform::notice(QStringLiteral("提示"), QStringLiteral("此工资套帐没有指定【个人所得税】请先到[套帐维护]中设置！")); }},
        {"a question",
         [] {
             platform::ask(QStringLiteral("提示"), QStringLiteral("您没有被授予新增人员的权限！是否继续？"),
                           DialogIcon::Question, platform::Yes | platform::No);
         }},
        {"a refusal told by a service",
         [] { platform::tell({QStringLiteral("提示"), QStringLiteral("您还没有新建任何【部门】"), platform::NoticeKind::Plain}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Ok);
        bool after = false;
        RunGuarded([&] {
            readFails(); // and nothing said of it
            c.conclude();
            after = true;
        });
        ASSERT_EQ(dialogs.seen().size(), 1u);
        expectServerBox(dialogs.last(), ReadFailed, false);
        EXPECT_FALSE(after);
    }
}

TEST(ServerLossAction, AFailureNothingToldIsToldWhenTheActionEndsAndASaveSaysItWasNotSaved)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([] { readFails(); });
    ASSERT_EQ(dialogs.seen().size(), 1u);
    expectServerBox(dialogs.last(), ReadFailed, false);
    EXPECT_FALSE(dialogs.last().explanation.contains(QStringLiteral("没有保存")));

    RunGuarded([] {
        readFails();
        saveFails();
    });
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectServerBox(dialogs.last(), SaveFailed, true);
    EXPECT_TRUE(dialogs.last().explanation.contains(QStringLiteral("没有保存")));

    // An action after it reaches the server anew.
    dialogs.answer(platform::Ok);
    RunGuarded([] { platform::notice(QStringLiteral("提示"), QStringLiteral("信息已经保存！")); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("信息已经保存！"));
    EXPECT_TRUE(dialogs.last().explanation.isEmpty());
}

// A save's check reads first; a window that tells its failure in a read's
// words (its rule for the check alone) is headed as the failed save it is.
TEST(ServerLossAction, ASavesCheckToldInAReadsWordsIsHeadedAsAFailedSave)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([] {
        const platform::LossCountedAs saving(platform::CountedAs::Save);
        if (!readFails())
            platform::databaseErrorBox(ReadFailed);
    });
    ASSERT_EQ(dialogs.seen().size(), 1u);
    expectServerBox(dialogs.last(), SaveFailed, true);

    // The same words for a read stay a read's.
    RunGuarded([] {
        if (!readFails())
            platform::databaseErrorBox(ReadFailed);
    });
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectServerBox(dialogs.last(), ReadFailed, false);
}

TEST(ServerLossAction, EveryBoxThatTellsOfTheLostServerLooksTheSame)
{
    struct Case {
        std::function<void()> box;
        bool saving; // the window says its save failed, though a read did
    } cases[] = {
        {[] { platform::notice(QStringLiteral("提示"), ReadFailed); }, false},
        {[] { platform::notice(QStringLiteral("错误"), SaveFailed, DialogIcon::Error); }, true},
        {[] { platform::notice(QStringLiteral("提示:保存失败"), QStringLiteral("读取数据出错！")); }, true},
        {[] { platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！")); }, false},
        {[] { throw platform::connectionLostError(QStringLiteral("SELECT 1")); }, false},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Ok);
        RunGuarded([&] {
            readFails();
            c.box();
        });
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
        EXPECT_EQ(dialogs.last().explanation,
                  platform::explainFailure(platform::EngineFailure::ConnectionLost, c.saving));
    }
}

TEST(ServerLossAction, TheActionsPartsShareItsOneBoxAndAWindowsOwnLoopHasItsOwn)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    // A part: a handler the action runs itself (a window's first reads as the
    // action shows it).
    RunGuarded([] {
        RunGuarded([] {
            if (!readFails())
                platform::databaseErrorBox(ReadFailed);
        });
        platform::notice(QStringLiteral("提示"), QStringLiteral("没有找到符合条件的记录！"));
    });
    EXPECT_EQ(dialogs.texts(), QStringList{ReadFailed});

    // A modal window's own handler runs in the window's loop: an action of its
    // own, which leaves the action that opened the window as it was.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] {
            RunGuarded([] {
                if (!saveFails())
                    platform::databaseErrorBox(SaveFailed);
            });
            loop.quit();
        });
        loop.exec();
        platform::notice(QStringLiteral("提示"), QStringLiteral("窗口已关闭"));
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{ReadFailed, SaveFailed, QStringLiteral("窗口已关闭")}));
    EXPECT_TRUE(dialogs.last().explanation.isEmpty());
}

// A save that lands in a modal window's loop, and the action that opened
// the window then finds the server gone as it reads again: its box says the
// change was saved. A save that never landed there says nothing of the kind.
TEST(ServerLossAction, ASaveLandedInAModalWindowsLoopIsToldByTheActionThatOpenedIt)
{
    for (const bool landed : {true, false}) {
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Ok);
        RunGuarded([landed] {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&loop, landed] {
                RunGuarded([landed] {
                    if (landed)
                        platform::noteWriteLanded();
                });
                loop.quit();
            });
            loop.exec();
            if (!readFails())
                platform::databaseErrorBox(ReadFailed);
        });
        ASSERT_EQ(dialogs.texts(), QStringList{ReadFailed}) << landed;
        EXPECT_EQ(dialogs.last().explanation,
                  landed ? platform::savedThenServerLost()
                         : platform::explainFailure(platform::EngineFailure::ConnectionLost, false))
            << landed;
    }
}

// A window that reads what it shows as it is shown, as the windows do, its
// reads guarded or not.
class ReadingWindow : public QDialog {
public:
    explicit ReadingWindow(bool readsFail, bool guarded = true) : m_readsFail(readsFail), m_guarded(guarded) {}
    bool read = false;
    bool concluded = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        const auto firstReads = [this] {
            if (m_readsFail && !readFails())
                platform::databaseErrorBox(ReadFailed);
            read = !m_readsFail;
            concluded = true; // went on past its box
            platform::notice(QStringLiteral("提示"), QStringLiteral("您还没有新建任何【部门】"));
        };
        if (m_guarded)
            RunGuarded(firstReads);
        else
            firstReads();
    }

private:
    bool m_readsFail;
    bool m_guarded;
};

TEST(ServerLossAction, AWindowIsNotOpenedAfterAFailedRead)
{
    ScriptedDialogs dialogs;
    dialogs.showModalWindows();
    struct Case {
        const char *what;
        std::function<void(QDialog &)> open;
        bool readBefore; // the action read (and failed) before it opened the window
        bool readsFail;  // the window's own first reads fail
        bool guarded;    // its first reads are a guarded handler
    } cases[] = {
        {"modal, after the action's read", [](QDialog &d) { platform::dialogs().runModal(d); }, true, false, true},
        {"modal, its own first reads", [](QDialog &d) { platform::dialogs().runModal(d); }, false, true, true},
        {"modal, its own unguarded first reads", [](QDialog &d) { platform::dialogs().runModal(d); }, false, true,
         false},
        {"in front, after the action's read", [](QDialog &d) { platform::showInFront(&d); }, true, false, true},
        {"in front, its own first reads", [](QDialog &d) { platform::showInFront(&d); }, false, true, true},
        {"in front, its own unguarded first reads", [](QDialog &d) { platform::showInFront(&d); }, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        ReadingWindow window(c.readsFail, c.guarded);
        RunGuarded([&] {
            if (c.readBefore)
                readFails();
            c.open(window);
        });
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(dialogs.seen().size(), before + 1);
        EXPECT_EQ(dialogs.last().kind, SeenDialog::Message);
        EXPECT_EQ(dialogs.last().text, ReadFailed);
        EXPECT_FALSE(window.read);
        // A guarded first read ends with its box; an unguarded one goes on,
        // saying nothing more, and the window is withdrawn after it.
        EXPECT_EQ(window.concluded, c.readsFail && !c.guarded);
    }
    // With its reads done, the window runs.
    dialogs.answer(platform::Ok).answerModal(QDialog::Accepted);
    ReadingWindow window(false);
    RunGuarded([&] { platform::dialogs().runModal(window); });
    EXPECT_TRUE(window.read);
    EXPECT_EQ(dialogs.last().kind, SeenDialog::Modal);
}

TEST(ServerLossAction, ARowChangedByAnotherCopyIsToldAlikeEverywhere)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([] { throw platform::RecordChangedError(); });
    RunGuarded([] { platform::tell(platform::RecordChangedError::notice()); });
    ASSERT_EQ(dialogs.seen().size(), 2u);
    for (const SeenDialog &box : dialogs.seen()) {
        EXPECT_EQ(box.caption, QStringLiteral("提示"));
        EXPECT_EQ(box.text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
        EXPECT_EQ(box.icon, DialogIcon::Warning);
    }
}

// The boxes as Qt shows them: wide enough for their caption in the title bar.
TEST(ServerLossAction, EveryBoxIsWideEnoughForItsWholeCaption)
{
    platform::installDialogService(nullptr);
    struct Case {
        QString caption, text;
    } cases[] = {
        {QStringLiteral("提示:保存失败"), QStringLiteral("请录入部门编号")},
        {QStringLiteral("提示"), QStringLiteral("信息已经保存！")},
        {QStringLiteral("错误"), ReadFailed},
    };
    for (const Case &c : cases) {
        int shownWidth = 0;
        QFont font;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shownWidth = box->width();
                font = box->font();
                box->accept();
            }
        });
        platform::notice(c.caption, c.text);
        QFont bold = font;
        bold.setBold(true);
        // The caption, the window's icon and three title bar buttons.
        EXPECT_GE(shownWidth, QFontMetrics(bold).horizontalAdvance(c.caption) + 4 * 32) << c.caption.toStdString();
    }
}

} // namespace
