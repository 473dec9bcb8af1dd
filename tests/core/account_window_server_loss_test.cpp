// The account window while its server stops: every action shows one box,
// the tree stays as it was, and the window can be left.
#include "core/datamodule/dm_hrms.h"
#include "core/users/fm_account.h"
#include "core/widgets/node_drag_tree.h"
#include "support/boxes_in_their_loop.h"
#include "support/lost_server.h"
#include "support/scoped_core_windows.h"
#include "support/user_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

using namespace testing_support;

namespace {

// Forwards to the script. A box takes the activation from the window while it
// is open and gives it back when it closes, which reaches the window after
// the action that showed the box, as the window system's events do, or
// before the action's next box takes it again.
class BoxesThatTakeTheFocus final : public platform::DialogService {
public:
    BoxesThatTakeTheFocus(ScriptedDialogs &script, QWidget &window) : m_script(script), m_window(window) {}
    std::optional<QString> input(const platform::InputRequest &r) override
    {
        deactivate();
        const std::optional<QString> answer = m_script.input(r);
        giveBack();
        return answer;
    }
    QString chooseFile(const platform::FileRequest &r) override { return m_script.chooseFile(r); }

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &r) override
    {
        deactivate();
        const platform::DialogButton answer = m_script.answerBox(r);
        giveBack();
        return answer;
    }

private:
    void deactivate()
    {
        QCoreApplication::sendPostedEvents(&m_window, QEvent::WindowActivate);
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(&m_window, &e);
    }
    void giveBack() { QCoreApplication::postEvent(&m_window, new QEvent(QEvent::WindowActivate)); }

    ScriptedDialogs &m_script;
    QWidget &m_window;
};

class AccountWindowServerLoss : public LostServerTest {
protected:
    void TearDown() override { platform::installDialogService(&dialogs); }

    // The events the window is sent once its action is over, a few rounds
    // of them: each box given back must not bring another.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, 0);
    }
    QStringList shape() const
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(FmAccount->UserTree); *it; ++it)
            out << (*it)->text(0);
        return out;
    }
    QTreeWidgetItem *account(const QString &name) const
    {
        const auto found = FmAccount->UserTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    // The boxes from `first` on: their texts, each naming the lost server.
    QStringList boxesFrom(size_t first) const
    {
        QStringList texts;
        for (size_t i = first; i < dialogs.seen().size(); ++i) {
            const SeenDialog &box = dialogs.seen()[i];
            EXPECT_TRUE((box.text + box.explanation).contains(QStringLiteral("与数据库服务器的连接已断开")))
                << box.text.toStdString();
            texts << box.text;
        }
        return texts;
    }
};

TEST_F(AccountWindowServerLoss, EachActionShowsOneBoxAndTheWindowCloses)
{
    dm().ADOConnectionHrms.execute(
        QStringLiteral("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES ('zhang','财务','',0)"));
    const ScopedCoreWindows registered;
    dm().OpenModule(QStringLiteral("FmAccount"), QStringLiteral("1001"));
    ASSERT_FALSE(FmAccount.isNull());
    BoxesThatTakeTheFocus boxes(dialogs, *FmAccount);
    platform::installDialogService(&boxes);
    const QStringList shown = shape();
    ASSERT_EQ(shown, (QStringList{"系统登录帐户", "系统管理员", "admin", "财务", "zhang"}));

    // An unsaved tick that the failed actions keep.
    FmAccount->UserTree->setCurrentItem(account(QStringLiteral("zhang")));
    FmAccount->CHB_Disable->click();
    ASSERT_TRUE(FmAccount->SB_Save->isEnabled());
    ASSERT_TRUE(server->stop());

    const auto leaveAndComeBack = [] {
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(FmAccount.data(), &away);
        QEvent back(QEvent::WindowActivate);
        QApplication::sendEvent(FmAccount.data(), &back);
    };
    struct Case {
        const char *action;
        std::function<void()> run;
        // Coming back asks first about the unsaved tick, answered so.
        platform::DialogButton saveFirst = platform::NoButton;
    };
    const QList<Case> cases = {
        {"保存", [] { FmAccount->SB_Save->click(); }},
        {"leaving the window and coming back, saving first", leaveAndComeBack, platform::Yes},
        {"leaving the window and coming back, not saving", leaveAndComeBack, platform::No},
        {"取消", [] { FmAccount->SB_Cancel->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        size_t before = dialogs.seen().size();
        if (c.saveFirst != platform::NoButton)
            dialogs.answer(c.saveFirst);
        dialogs.answer(platform::Ok);
        c.run();
        settle();
        if (c.saveFirst != platform::NoButton) {
            ASSERT_GT(dialogs.seen().size(), before);
            EXPECT_EQ(dialogs.seen()[before].text, QStringLiteral("您刚才对帐号的改动还未保存，要先保存再进行其它操作吗？"));
            ++before;
        }
        EXPECT_EQ(boxesFrom(before).size(), 1);
        EXPECT_EQ(shape(), shown);
        EXPECT_EQ(FmAccount->UserTree->currentItem(), account(QStringLiteral("zhang")));
        EXPECT_TRUE(FmAccount->CHB_Disable->isChecked());
    }

    const size_t before = dialogs.seen().size();
    FmAccount->SB_Exit->click();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmAccount.isNull());
    EXPECT_EQ(dialogs.seen().size(), before);
}

// Going from an account with an unsaved tick to another, the user has it
// saved first, and that save finds the server gone. The question and the
// box of the failure each run a loop of their own, where the user's click
// answers them; the window stays on the account it shows, marked, with its
// tick, and once the server is back 保存 writes that account alone.
TEST_F(AccountWindowServerLoss, AFailedSaveOnLeavingAnAccountLeavesTheWindowOnIt)
{
    for (const char *clerk : {"clerk1", "clerk3"})
        dm().ADOConnectionHrms.execute(
            QStringLiteral("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES (:n,'财务组','',0)"),
            {{QStringLiteral("n"), QString::fromLatin1(clerk)}});
    const ScopedCoreWindows registered;
    dm().OpenModule(QStringLiteral("FmAccount"), QStringLiteral("1001"));
    ASSERT_FALSE(FmAccount.isNull());
    settle();
    BoxesAnsweredInTheirLoop boxes(dialogs);
    QTreeWidgetItem *clerk1 = account(QStringLiteral("clerk1"));
    clickItem(FmAccount->UserTree, clerk1);
    pressAndRelease(FmAccount->CHB_Disable, QPoint(8, FmAccount->CHB_Disable->height() / 2));
    ASSERT_TRUE(FmAccount->CHB_Disable->isChecked());
    ASSERT_TRUE(server->stop());

    dialogs.answer(platform::Yes).answer(platform::Ok);
    clickItem(FmAccount->UserTree, account(QStringLiteral("clerk3")));
    settle();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].text, QStringLiteral("您刚才对帐号的改动还未保存，要先保存再进行其它操作吗？"));
    EXPECT_EQ(lostServerBoxesFrom(1), QStringList{QStringLiteral("保存数据库出现错误！")});
    EXPECT_EQ(FmAccount->UserTree->currentItem(), clerk1);
    EXPECT_EQ(FmAccount->UserTree->selectedItems(), QList<QTreeWidgetItem *>{clerk1});
    EXPECT_TRUE(FmAccount->CHB_Disable->isChecked());
    EXPECT_TRUE(FmAccount->SB_Save->isEnabled());

    ASSERT_TRUE(server->start());
    pressAndRelease(FmAccount->SB_Save, FmAccount->SB_Save->rect().center());
    settle();
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(rowTexts(dm().ADOConnectionHrms,
                       QStringLiteral("SELECT uID, uDisable FROM tLogin WHERE uGroup='财务组' ORDER BY uID")),
              (QStringList{"clerk1|1", "clerk3|0"}));
    FmAccount->SB_Exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AccountWindowServerLoss, OpeningOnAStoppedServerShowsOneBox)
{
    ASSERT_TRUE(server->stop());
    const ScopedCoreWindows registered;
    dialogs.answer(platform::Ok);
    dm().OpenModule(QStringLiteral("FmAccount"), QStringLiteral("1001"));
    ASSERT_FALSE(FmAccount.isNull());
    QEvent shown(QEvent::WindowActivate);
    QApplication::sendEvent(FmAccount.data(), &shown);
    settle();
    EXPECT_EQ(boxesFrom(0).size(), 1);
    FmAccount->SB_Exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmAccount.isNull());
}

} // namespace
