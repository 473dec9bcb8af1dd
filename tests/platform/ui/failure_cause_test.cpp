// Every box that reports a failed database action names the failure's cause,
// whichever helper the window builds it with; a box about something else
// never names a failure an earlier action met and left unreported.
#include "platform/db/db_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "support/scripted_dialogs.h"

#include <functional>
#include <gtest/gtest.h>

using platform::DbError;
using platform::DialogIcon;
using platform::EngineFailure;
using testing_support::ScriptedDialogs;
using testing_support::SeenDialog;

namespace {

// A failure that leaves the action going (a lost server ends it: see
// server_loss_action_test.cpp).
const QString kFullText = QStringLiteral("database or disk is full");

// What a window's rule does with a failed statement: catches it and goes on
// to its own box.
void failedStatement(EngineFailure failure = EngineFailure::DiskFull, const QString &engineText = kFullText)
{
    // The error is thrown and swallowed at once, so nothing is in flight when the caller goes on
    // to show its box.
    try {
        throw DbError(engineText, QStringLiteral("UPDATE sthrDept SET sDept=:n"), failure, true);
    } catch (const DbError &) {
    }
}

// The box must carry explainFailure's text for the failure as its explanation, and the engine text
// as its detail.
void expectCause(const SeenDialog &box, EngineFailure failure, const QString &detail, const char *what)
{
    EXPECT_EQ(box.explanation, platform::explainFailure(failure)) << what;
    EXPECT_EQ(box.detail, detail) << what;
}

// Both explanation and detail must be empty, meaning that no cause was attached.
void expectNoCause(const SeenDialog &box, const char *what)
{
    EXPECT_TRUE(box.explanation.isEmpty()) << what << ": " << box.explanation.toStdString();
    EXPECT_TRUE(box.detail.isEmpty()) << what << ": " << box.detail.toStdString();
}

TEST(FailureCause, EveryHelperThatShowsABoxNamesTheCauseAndKeepsItsOwnTexts)
{
    struct Case {
        const char *what;
        std::function<void()> show;
        QString caption;
        QString text;
        DialogIcon icon;
    } cases[] = {
        {"notice", [] { platform::notice("错误", "保存数据库出现错误！", DialogIcon::Error); }, "错误",
         "保存数据库出现错误！", DialogIcon::Error},
        {"ask", [] { platform::ask("提示", "保存失败，是否重试？", DialogIcon::Question, platform::Yes | platform::No); },
         "提示", "保存失败，是否重试？", DialogIcon::Question},
        {"the service itself",
         [] { platform::dialogs().message({"错误", "打开数据库出现错误！", DialogIcon::None, platform::Ok}); }, "错误",
         "打开数据库出现错误！", DialogIcon::None},
        {"databaseErrorBox", [] { platform::databaseErrorBox("访问数据库出现错误！"); }, "错误", "访问数据库出现错误！",
         DialogIcon::None},
        {"tell", [] { platform::tell({"提示", "删除数据库出现错误！", platform::NoticeKind::Plain, false}); }, "提示",
         "删除数据库出现错误！", DialogIcon::None},
        {"succeeded",
         [] {
             // The Done is built from a Notice of kind Error, and succeeded shows that notice's
             // box.
             const platform::Done failed(platform::Notice{"错误", "保存数据库出现错误！", platform::NoticeKind::Error, false});
             platform::succeeded(failed);
         },
         "错误", "保存数据库出现错误！", DialogIcon::Error},
    };
    // Each case gets a fresh ScriptedDialogs with one answer scripted, and runs the failed
    // statement and the box inside one guarded handler.
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Ok);
        RunGuarded([&] {
            failedStatement();
            c.show();
        });
        // Exactly one box must appear, and it keeps the caption, text and icon it was given while
        // gaining the DiskFull cause.
        ASSERT_EQ(dialogs.seen().size(), 1u) << c.what;
        const SeenDialog &box = dialogs.last();
        EXPECT_EQ(box.caption, c.caption) << c.what;
        EXPECT_EQ(box.text, c.text) << c.what;
        EXPECT_EQ(box.icon, c.icon) << c.what;
        expectCause(box, EngineFailure::DiskFull, kFullText, c.what);
    }
}

TEST(FailureCause, EachCauseTheUserCanActOnIsNamedAndOtherFailuresAreNot)
{
    for (const EngineFailure failure : {EngineFailure::ConnectionLost, EngineFailure::DiskFull, EngineFailure::Busy,
                                        EngineFailure::ReadOnly, EngineFailure::Damaged, EngineFailure::Other}) {
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Ok);
        RunGuarded([&] {
            failedStatement(failure, QStringLiteral("engine words"));
            platform::notice("错误", "保存数据库出现错误！");
        });
        const SeenDialog &box = dialogs.last();
        EXPECT_EQ(box.text, QStringLiteral("保存数据库出现错误！"));
        // Other is the one kind that gets no explanation; every other kind gets its explanation
        // plus the engine words as detail.
        if (failure == EngineFailure::Other) {
            expectNoCause(box, "a failure without a cause the user can act on");
        } else {
            EXPECT_FALSE(box.explanation.isEmpty());
            expectCause(box, failure, QStringLiteral("engine words"), "a cause");
        }
    }
}

TEST(FailureCause, OnlyTheFirstBoxAfterTheFailureNamesIt)
{
    ScriptedDialogs dialogs;
    // Two answers are scripted, one for each box the handler shows.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([&] {
        failedStatement();
        platform::notice("错误", "保存数据库出现错误！");
        platform::notice("提示", "请输入名称");
    });
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectCause(dialogs.seen()[0], EngineFailure::DiskFull, kFullText, "the failure's box");
    // The cause is used up by the first box, so a second box in the same handler shows none.
    expectNoCause(dialogs.seen()[1], "a later box of the same action");
}

TEST(FailureCause, AFailureAnActionLeftUnreportedIsNamedByNoLaterBox)
{
    ScriptedDialogs dialogs;
    // A handler that meets a failure and tells nothing of it.
    RunGuarded([] { failedStatement(); });
    dialogs.answer(platform::Ok);
    RunGuarded([] { platform::notice("提示", "请输入名称"); });
    expectNoCause(dialogs.last(), "the next handler's notice");

    RunGuarded([] { failedStatement(); });
    dialogs.answer(platform::Ok);
    // A box shown outside any handler takes no cause left by the handler before it.
    platform::notice("提示", "请输入名称"); // outside any handler (a window's close)
    expectNoCause(dialogs.last(), "a box shown outside any handler");

    // A failure met outside any handler is not picked up by a handler that runs afterwards.
    failedStatement(); // outside any handler, and not reported there
    RunGuarded([] {});
    dialogs.answer(platform::Ok);
    platform::notice("提示", "请输入名称");
    expectNoCause(dialogs.last(), "a box after a handler ran");
}

TEST(FailureCause, AHandlerRunInsideAnotherNeitherNamesNorTakesItsFailure)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([] {
        failedStatement(EngineFailure::DiskFull, QStringLiteral("database or disk is full"));
        // A modal window opened meanwhile: its own handler validates.
        RunGuarded([] { platform::notice("提示", "请输入名称"); });
        platform::notice("错误", "保存数据库出现错误！");
    });
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectNoCause(dialogs.seen()[0], "the inner handler's notice");
    expectCause(dialogs.seen()[1], EngineFailure::DiskFull, QStringLiteral("database or disk is full"),
                "the outer handler's failure box");
}

TEST(FailureCause, ABoxWithAnExplanationOfItsOwnAndAnUnhandledErrorKeepTheirs)
{
    ScriptedDialogs dialogs;
    dialogs.answer(platform::Ok);
    RunGuarded([] {
        failedStatement();
        platform::MessageRequest own{"提示", "导出失败", DialogIcon::None, platform::Ok};
        // A request that brings its own explanation keeps it, and its detail stays empty.
        own.explanation = QStringLiteral("文件正被其他程序使用。");
        platform::dialogs().message(own);
    });
    EXPECT_EQ(dialogs.last().explanation, QStringLiteral("文件正被其他程序使用。"));
    EXPECT_TRUE(dialogs.last().detail.isEmpty());

    // A program error after a failure that was caught is not the failure's.
    dialogs.answer(platform::Ok);
    RunGuarded([] {
        failedStatement();
        throw std::runtime_error("bad index");
    });
    // RunGuarded catches the escaping runtime_error and shows its what() after a Chinese prefix,
    // with no database cause attached.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("程序运行出错：bad index"));
    expectNoCause(dialogs.last(), "an unhandled program error");
}

} // namespace
