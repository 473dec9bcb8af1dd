/*
 * Drives the account window against the fixture's database, whose tLogin already holds admin in
 * 系统管理员 beside the three accounts SetUp adds. The window reads tLogin into a root → group →
 * account tree, edits stay in the tree and its records until 保存 writes them, and 取消 or a reload
 * drops them. The scripted dialogs answer each box in the order the answers were queued and record
 * every box in seen(), so each check counts and reads those records. The later cases start a
 * second connection through runOn to play another copy of the program changing rows the window
 * already read.
 */
#include "core/core_windows.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/login/login_service.h"
#include "core/users/fm_account.h"
#include "core/widgets/node_drag_tree.h"
#include "platform/db/query.h"
#include "platform/ui/guarded_slot.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/going_on.h"
#include "support/refused_writes.h"
#include "support/scoped_core_windows.h"
#include "support/user_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::DialogIcon;

namespace {

// Each test gets a fresh window over the same seeded rows; dm(), dialogs, env and settle() come
// from DataModuleTest.
class AccountWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    // The rows go in before the window is built, because building it reads the tree: the first
    // test checks the tree without calling LoadUsers.
    void SetUp() override
    {
        openDatabase();
        addAccount("zhang", "财务", 0);
        // li is the one disabled account, so selecting it is what ticks the disable box.
        addAccount("li", "财务", 1);
        addAccount("wang", "HR", 0);
        // 财务 gets two rights rows and HR one; rightsGroups() collapses them with DISTINCT, so a
        // group shows there while any of its rows remains.
        for (const char *code : {"01", "0101"})
            db().execute("INSERT INTO tUserPower (uID,uRes) VALUES ('财务',:c)", {{"c", code}});
        db().execute("INSERT INTO tUserPower (uID,uRes) VALUES ('HR','02')");
        w = std::make_unique<TFmAccount>();
    }
    // The window is destroyed here while the fixture's database is still open.
    void TearDown() override { w.reset(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void addAccount(const QString &name, const QString &group, int disabled)
    {
        // Every seeded account has an empty stored password; only the name, group and disable flag
        // vary.
        db().execute("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES (:n,:g,'',:d)",
                     {{"n", name}, {"g", group}, {"d", disabled}});
    }
    // rowTexts joins a row's columns with "|", so li reads "li|财务|1"; ORDER BY keeps whole-list
    // comparisons stable.
    QStringList accounts() { return rowTexts(db(), "SELECT uID, uGroup, uDisable FROM tLogin ORDER BY uID"); }
    QStringList rightsGroups() { return rowTexts(db(), "SELECT DISTINCT uID FROM tUserPower ORDER BY uID"); }
    // "group/account" paths under the root, as the tree shows them.
    QStringList shape() const
    {
        // Only groups and their accounts are listed, not the root's own text; 财务 holding li and
        // zhang gives "财务", "财务/li", "财务/zhang".
        QStringList out;
        QTreeWidgetItem *root = w->UserTree->topLevelItem(0);
        for (int g = 0; g < root->childCount(); ++g) {
            out << root->child(g)->text(0);
            for (int a = 0; a < root->child(g)->childCount(); ++a)
                out << root->child(g)->text(0) + "/" + root->child(g)->child(a)->text(0);
        }
        return out;
    }
    QTreeWidgetItem *node(const QString &path) const
    {
        // An empty path splits into no parts and yields the root itself; each part takes the first
        // child with exactly that text, and a part not found gives nullptr.
        QTreeWidgetItem *at = w->UserTree->topLevelItem(0);
        for (const QString &part : path.split('/', Qt::SkipEmptyParts)) {
            QTreeWidgetItem *found = nullptr;
            for (int i = 0; i < at->childCount() && !found; ++i)
                if (at->child(i)->text(0) == part)
                    found = at->child(i);
            if (!found)
                return nullptr;
            at = found;
        }
        return at;
    }
    // select("") marks the root; a path that is not in the tree passes nullptr to setCurrentItem.
    void select(const QString &path) { w->UserTree->setCurrentItem(node(path)); }
    // Both buttons are checked together, so a state with only one of them enabled fails
    // saveEnabled and saveDisabled alike.
    bool saveEnabled() const { return w->SB_Save->isEnabled() && w->SB_Cancel->isEnabled(); }
    bool saveDisabled() const { return !w->SB_Save->isEnabled() && !w->SB_Cancel->isEnabled(); }

    void expectSeen(size_t index, const QString &caption, const QString &text, DialogIcon icon)
    {
        // A fatal assertion here leaves only this helper; the calling test carries on with its
        // next check.
        ASSERT_LT(index, dialogs.seen().size());
        const SeenDialog &d = dialogs.seen()[index];
        EXPECT_EQ(d.caption, caption);
        EXPECT_EQ(d.text, text);
        EXPECT_EQ(d.icon, icon);
    }

    std::unique_ptr<TFmAccount> w;
};

// The tree is built from the rows at construction: one root, groups under it, accounts under each
// group, and no edits pending.
TEST_F(AccountWindowTest, TheTreeShowsGroupsThenAccountsAndFlagsTheSystemAccount)
{
    QTreeWidgetItem *root = w->UserTree->topLevelItem(0);
    EXPECT_EQ(w->UserTree->topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), "系统登录帐户");
    EXPECT_EQ(w->UserTree->currentItem(), root);
    EXPECT_EQ(shape(), QStringList({"HR", "HR/wang", "系统管理员", "系统管理员/admin", "财务", "财务/li", "财务/zhang"}));
    EXPECT_EQ(root->data(0, TDMhrms::ImageIndexRole).toInt(), 22);
    EXPECT_EQ(node("财务")->data(0, TDMhrms::ImageIndexRole).toInt(), 4);
    EXPECT_EQ(node("财务/li")->data(0, TDMhrms::ImageIndexRole).toInt(), 2);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(node("财务")->isExpanded());

    const TUserRecord admin = TFmAccount::Record(node("系统管理员/admin"));
    EXPECT_TRUE(admin.IsSystem);
    EXPECT_EQ(admin.Group, "系统管理员");
    EXPECT_TRUE(TFmAccount::Record(node("系统管理员")).IsSystem);
    EXPECT_FALSE(TFmAccount::Record(node("财务")).IsSystem);
    const TUserRecord li = TFmAccount::Record(node("财务/li"));
    EXPECT_EQ(li.Name, "li");
    EXPECT_EQ(li.Group, "财务");
    EXPECT_TRUE(li.Disabled);
    EXPECT_FALSE(li.IsNew);
    // KnownNames starts with "**" and then gives each group followed by its accounts in tree
    // order; adding checks typed names against it.
    EXPECT_EQ(w->KnownNames, QStringList({"**", "HR", "wang", "系统管理员", "admin", "财务", "li", "zhang"}));
    EXPECT_TRUE(saveDisabled());
}

TEST_F(AccountWindowTest, SelectionSetsCaptionsAndEnabledControls)
{
    struct Case {
        QString path;
        QString add, del;
        bool renameDelete, disableBox, checked;
    };
    // The last case goes back to the root after the accounts, so captions and controls must return
    // to the root's state and not keep the last account's.
    const QList<Case> cases = {
        {"", "增加用户组", "删除用户", false, false, false},
        {"财务", "增加用户", "删除用户组", true, false, false},
        {"财务/li", "增加用户", "删除用户", true, true, true},
        {"财务/zhang", "增加用户", "删除用户", true, true, false},
        {"", "增加用户组", "删除用户", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        select(c.path);
        EXPECT_EQ(w->SB_Add->text(), c.add);
        EXPECT_EQ(w->SB_Delete->text(), c.del);
        EXPECT_EQ(w->SB_Rename->isEnabled(), c.renameDelete);
        EXPECT_EQ(w->SB_Delete->isEnabled(), c.renameDelete);
        EXPECT_EQ(w->CHB_Disable->isEnabled(), c.disableBox);
        EXPECT_EQ(w->CHB_Disable->isChecked(), c.checked);
        EXPECT_TRUE(saveDisabled());
    }
}

TEST_F(AccountWindowTest, AddingRefusesKnownAndEmptyNames)
{
    struct Case {
        QString path;
        QString typed;
        QString caption, prompt, message;
    };
    const QString groupPrompt = "请您输入新增用户组名：  ", accountPrompt = "请您输入新增用户名：  ";
    const QString exists = "您输入的名称已经存在，请重新命名后再试！", empty = "您输入了空的字符串，新增功能无法继续！";
    // Names are compared after trimming and without letter case, and groups and accounts share one
    // namespace: "ADMIN" clashes with admin, and "hr" typed under an account clashes with the
    // group HR.
    const QList<Case> cases = {
        {"", "ADMIN", "增加用户组", groupPrompt, exists},
        {"", " 财务 ", "增加用户组", groupPrompt, exists},
        {"", "**", "增加用户组", groupPrompt, exists},
        {"", "   ", "增加用户组", groupPrompt, empty},
        {"财务", "Zhang", "增加用户", accountPrompt, exists},
        {"财务/li", "hr", "增加用户", accountPrompt, exists},
        {"财务/li", "", "增加用户", accountPrompt, empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        select(c.path);
        const QStringList before = shape();
        const size_t seen = dialogs.seen().size();
        // Answers are used in order: the typed text goes to the input box, then Ok to the error
        // box that follows it.
        dialogs.answerInput(c.typed).answer(platform::Ok);
        w->SB_AddClick();
        // Each refused name shows exactly two boxes, the input and the error, and leaves the tree
        // as it was.
        ASSERT_EQ(dialogs.seen().size(), seen + 2);
        EXPECT_EQ(dialogs.seen()[seen].kind, SeenDialog::Input);
        expectSeen(seen, c.caption, c.prompt, DialogIcon::None);
        expectSeen(seen + 1, "错误!", c.message, DialogIcon::Error);
        EXPECT_EQ(dialogs.seen()[seen + 1].buttons, platform::Ok);
        EXPECT_EQ(shape(), before);
    }
    // Cancelling the input box adds nothing and says nothing.
    dialogs.answerInput(std::nullopt);
    w->SB_AddClick();
    // A cancelled input box records only itself, so the count grows by one over the two per case
    // above.
    EXPECT_EQ(dialogs.seen().size(), cases.size() * 2 + 1);
}

TEST_F(AccountWindowTest, AGroupAndAnAccountAddedAndSavedLogInWithAnEmptyPassword)
{
    // The typed name is trimmed before it becomes the group's text.
    dialogs.answerInput("  出纳 ");
    w->SB_AddClick();
    EXPECT_EQ(w->UserTree->currentItem(), node("出纳"));
    EXPECT_TRUE(saveDisabled()); // a group alone is nothing to store

    dialogs.answerInput("  小陈 ");
    w->SB_AddClick();
    EXPECT_EQ(w->UserTree->currentItem(), node("出纳/小陈"));
    const TUserRecord added = TFmAccount::Record(node("出纳/小陈"));
    EXPECT_TRUE(added.IsNew);
    // Name is the account's stored name, so it is empty for an account not yet written; Group is
    // filled in from the node it was added under.
    EXPECT_EQ(added.Name, "");
    EXPECT_EQ(added.Group, "出纳");
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(w->CHB_Disable->isEnabled());

    w->SB_SaveClick();
    EXPECT_TRUE(accounts().contains("小陈|出纳|0"));
    const QString stored = db().scalar("SELECT uPassword FROM tLogin WHERE uID='小陈'").toString();
    // The empty password is not stored as empty text, yet logging in with an empty password is
    // accepted.
    EXPECT_NE(stored, "");
    EXPECT_EQ(LoginService::CheckAndRecord(db(), "小陈", "").outcome, LoginService::Outcome::Accepted);
    // A save started by 保存 reads the tree again, which marks the root and clears IsNew.
    EXPECT_EQ(w->UserTree->currentItem(), w->UserTree->topLevelItem(0)); // reloaded
    EXPECT_FALSE(TFmAccount::Record(node("出纳/小陈")).IsNew);
    EXPECT_TRUE(saveDisabled());

    // Added and saved disabled.
    select("出纳");
    dialogs.answerInput("小李");
    w->SB_AddClick();
    // setChecked alone does not run the window's handler, so the handler is called by hand to mark
    // the account as changed.
    w->CHB_Disable->setChecked(true);
    w->CHB_DisableClick();
    w->SB_SaveClick();
    EXPECT_TRUE(accounts().contains("小李|出纳|1"));
    EXPECT_EQ(LoginService::CheckAndRecord(db(), "小李", "").outcome, LoginService::Outcome::Disabled);
}

// The new group lives only in the tree; 取消 reads tLogin again, where no row names it, so it
// disappears.
TEST_F(AccountWindowTest, AGroupWithoutAccountsIsGoneAfterAReload)
{
    dialogs.answerInput("空组");
    w->SB_AddClick();
    ASSERT_NE(node("空组"), nullptr);
    w->SB_CancelClick();
    EXPECT_EQ(node("空组"), nullptr);
}

TEST_F(AccountWindowTest, RenameDisableAndMoveAreSavedTogether)
{
    select("财务/zhang");
    dialogs.answerInput(" zhang3 ");
    w->SB_RenameClick();
    expectSeen(0, "修改名称", "请您输入新的名字： ", DialogIcon::None);
    EXPECT_EQ(node("财务/zhang3"), w->UserTree->currentItem());
    EXPECT_TRUE(saveEnabled());
    w->CHB_Disable->setChecked(true);
    w->CHB_DisableClick();

    dialogs.answer(platform::Yes);
    // Dropping onto wang counts as dropping onto HR; the box asks with No as its default, and Yes
    // moves the node in the tree only.
    EXPECT_TRUE(w->UserTreeDragDrop(node("财务/zhang3"), node("HR/wang"))); // an account stands for its group
    expectSeen(1, "请您确认！", "您确认要将用户【zhang3】移动到用户组【HR】吗？", DialogIcon::Question);
    EXPECT_EQ(dialogs.seen()[1].buttons, platform::Yes | platform::No);
    EXPECT_EQ(dialogs.seen()[1].defaultButton, platform::No);
    EXPECT_EQ(shape(), QStringList({"HR", "HR/wang", "HR/zhang3", "系统管理员", "系统管理员/admin", "财务", "财务/li"}));
    EXPECT_TRUE(w->CHB_Disable->isChecked()); // the move keeps the unsaved tick
    EXPECT_TRUE(saveEnabled());

    w->SB_SaveClick();
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0", "zhang3|HR|1"}));
}

TEST_F(AccountWindowTest, MovesAskFirstAndOnlyGoToAnotherGroup)
{
    struct Case {
        QString dragged, target;
        bool asks;
        platform::DialogButton answer;
        bool moves;
    };
    // Only the first case asks, and its No answer keeps the tree; drops onto the root, onto the
    // dragged account's own group or a member of it, of the system account, or of a group are
    // refused without a box.
    const QList<Case> cases = {
        {"财务/li", "HR", true, platform::No, false},
        {"财务/li", "", false, platform::NoButton, false},        // the root
        {"财务/li", "财务/zhang", false, platform::NoButton, false}, // its own group
        {"财务/li", "财务", false, platform::NoButton, false},
        {"系统管理员/admin", "HR", false, platform::NoButton, false},
        {"财务", "HR", false, platform::NoButton, false}, // groups are not moved
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.dragged + " -> " + c.target).toStdString());
        const QStringList before = shape();
        const size_t seen = dialogs.seen().size();
        if (c.asks)
            dialogs.answer(c.answer);
        select(c.dragged);
        EXPECT_EQ(w->UserTreeDragDrop(node(c.dragged), node(c.target)), c.moves);
        EXPECT_EQ(dialogs.seen().size(), seen + (c.asks ? 1 : 0));
        EXPECT_EQ(shape(), before);
        EXPECT_TRUE(saveDisabled());
    }
    // A drop target of nullptr stands for a drop outside every node and is refused.
    EXPECT_FALSE(w->UserTreeDragDrop(node("财务/li"), nullptr)); // outside every node
}

TEST_F(AccountWindowTest, TheSystemAccountIsNeitherRenamedNorDeletedNorIsItsGroup)
{
    // Renaming and deleting admin and deleting its group each show an error box and change
    // nothing; DeleteList stays empty.
    select("系统管理员/admin");
    dialogs.answer(platform::Ok);
    w->SB_RenameClick();
    expectSeen(0, "错误!", "您不能修改系统帐号名", DialogIcon::Error);
    dialogs.answer(platform::Ok);
    w->SB_DeleteClick();
    expectSeen(1, "错误!", "您不能删除系统帐号", DialogIcon::Error);
    select("系统管理员");
    dialogs.answer(platform::Ok);
    w->SB_DeleteClick();
    expectSeen(2, "错误!", "您不能删除系统帐号", DialogIcon::Error);
    EXPECT_NE(node("系统管理员/admin"), nullptr);
    EXPECT_TRUE(w->DeleteList.isEmpty());

    // Its group can be renamed, and its disable box ticked and saved.
    select("系统管理员/admin");
    w->CHB_Disable->setChecked(true);
    w->CHB_DisableClick();
    EXPECT_TRUE(saveEnabled());
    w->SB_SaveClick();
    EXPECT_TRUE(accounts().contains("admin|系统管理员|1"));
}

TEST_F(AccountWindowTest, DeletingAGroupTakesItsAccountsAndTheRightsOfGroupsLeftEmpty)
{
    // wang is moved away first: HR keeps no account and loses its rights too.
    select("HR/wang");
    dialogs.answer(platform::Yes);
    // The move is saved before any delete, so tUserPower still holds HR although HR has no account
    // left.
    w->UserTreeDragDrop(node("HR/wang"), node("财务"));
    w->SB_SaveClick();
    EXPECT_EQ(rightsGroups(), QStringList({"HR", "系统管理员", "财务"})); // no deletion yet, no clean-up

    select("财务");
    dialogs.answer(platform::Yes);
    w->SB_DeleteClick();
    // The question lists the group's accounts sorted, and Yes removes the group from the tree at
    // once, queuing each name in DeleteList for 保存.
    expectSeen(1, "警告！", "您确认要删除用户组【财务】及该组下所有用户吗？\nli、wang、zhang", DialogIcon::Question);
    EXPECT_EQ(dialogs.seen()[1].buttons, platform::Yes | platform::No);
    EXPECT_EQ(node("财务"), nullptr);
    EXPECT_EQ(w->DeleteList, QStringList({"li", "wang", "zhang"}));
    EXPECT_TRUE(saveEnabled());
    w->SB_SaveClick();
    // The save deletes the queued accounts and also the rights rows of HR and 财务, the groups now
    // left with no account.
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0"}));
    EXPECT_EQ(rightsGroups(), QStringList({"系统管理员"}));
}

TEST_F(AccountWindowTest, AnAccountRenamedThenDeletedIsDeletedUnderItsStoredName)
{
    // The rename to zhang9 changes only the tree; the delete question names zhang9, but DeleteList
    // keeps the stored name zhang, which is what the save deletes.
    select("财务/zhang");
    dialogs.answerInput("zhang9");
    w->SB_RenameClick();
    dialogs.answer(platform::Yes);
    w->SB_DeleteClick();
    expectSeen(1, "警告！", "您确认要删除用户【zhang9】吗？", DialogIcon::Question);
    // li is neither queued nor removed, so DeleteList still holds only zhang.
    dialogs.answer(platform::No); // an answer of No deletes nothing
    select("财务/li");
    w->SB_DeleteClick();
    EXPECT_EQ(w->DeleteList, QStringList({"zhang"}));
    w->SB_SaveClick();
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0"}));
}

TEST_F(AccountWindowTest, AGroupRenameCarriesItsAccountsAndRights)
{
    // A group's rename is written to both tables: each account's uGroup and the group's rights
    // rows in tUserPower.
    select("财务");
    dialogs.answerInput("会计");
    w->SB_RenameClick();
    EXPECT_TRUE(saveEnabled());
    w->SB_SaveClick();
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|会计|1", "wang|HR|0", "zhang|会计|0"}));
    EXPECT_EQ(rightsGroups(), QStringList({"HR", "会计", "系统管理员"}));
    EXPECT_EQ(shape(), QStringList({"HR", "HR/wang", "会计", "会计/li", "会计/zhang", "系统管理员", "系统管理员/admin"}));
}

TEST_F(AccountWindowTest, LeavingAChangedNodeAsksAndYesSavesWithoutAReload)
{
    // An unsaved new group shows whether the tree was reloaded.
    dialogs.answerInput("新组");
    w->SB_AddClick();
    select("财务/li");
    dialogs.answerInput("li2");
    w->SB_RenameClick();

    // Leaving li2 for zhang asks because li2 is changed; No writes nothing but keeps li2 in the
    // tree as edited.
    dialogs.answer(platform::No);
    select("财务/zhang");
    expectSeen(2, "请您确定！", "您刚才对帐号的改动还未保存，要先保存再进行其它操作吗？", DialogIcon::Question);
    EXPECT_EQ(dialogs.seen()[2].buttons, platform::Yes | platform::No);
    EXPECT_TRUE(accounts().contains("li|财务|1"));
    EXPECT_TRUE(saveDisabled()); // zhang itself is unchanged

    // Changes are tracked per node: back on li2 the save buttons come on again, and a move to an
    // unchanged node asks nothing.
    select("财务/li2"); // li2 is changed, zhang is not: no question
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(dialogs.seen().size(), 3u);
    dialogs.answer(platform::Yes);
    select("财务/zhang");
    EXPECT_TRUE(accounts().contains("li2|财务|1"));
    // This save, made on leaving a node, does not read the tree again, so the unsaved group 新组 is
    // still there.
    EXPECT_NE(node("新组"), nullptr);
    EXPECT_EQ(TFmAccount::Record(node("财务/li2")).Name, "li2");
    EXPECT_TRUE(saveDisabled());
    select("财务/li2"); // stored now: nothing more to ask
    EXPECT_EQ(dialogs.seen().size(), 4u);
}

TEST_F(AccountWindowTest, AFailingSaveWritesNothingAndKeepsTheEdits)
{
    // zhang is queued for deletion first, so the failed save shows that no part of the batch was
    // written.
    select("财务/zhang");
    dialogs.answer(platform::Yes);
    w->SB_DeleteClick();
    select("财务/li");
    dialogs.answerInput("WANG"); // taken by wang in another letter case
    w->SB_RenameClick();
    // WANG clashes with wang at the database, and the save throws DbError; tLogin keeps all four
    // accounts, and the tree, DeleteList and the save buttons keep the edits for another try.
    EXPECT_THROW(w->SB_SaveClick(), platform::DbError);
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0", "zhang|财务|0"}));
    EXPECT_NE(node("财务/WANG"), nullptr);
    EXPECT_EQ(w->DeleteList, QStringList({"zhang"}));
    EXPECT_TRUE(saveEnabled());
}

// Forwards to the script and, while a dialog is open, takes the activation
// from the window as a real dialog would.
class DialogsThatTakeFocus final : public platform::DialogService {
public:
    // Unlike the script it wraps, it sends the window a deactivation before each box and never
    // sends the activation back; the test sends that itself.
    DialogsThatTakeFocus(ScriptedDialogs &script, QWidget &window) : m_script(script), m_window(window) {}
    std::optional<QString> input(const platform::InputRequest &r) override
    {
        deactivate();
        return m_script.input(r);
    }
    QString chooseFile(const platform::FileRequest &r) override { return m_script.chooseFile(r); }

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &r) override
    {
        deactivate();
        return m_script.answerBox(r);
    }

private:
    void deactivate()
    {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(&m_window, &e);
    }
    ScriptedDialogs &m_script;
    QWidget &m_window;
};

TEST_F(AccountWindowTest, ActivationReloadsOnlyAfterAnotherWindow)
{
    // Sends activation straight to the window, as the window system does when the window comes
    // back to the front.
    auto activate = [this]() {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &e);
    };
    DialogsThatTakeFocus focusTaking(dialogs, *w);
    platform::installDialogService(&focusTaking);
    dialogs.answerInput("新组");
    // The input box deactivates the window while it is open, and the activation after it must not
    // read the tree again, or 新组 would be lost.
    w->SB_AddClick();
    activate(); // back from its own input box
    // The plain script is put back before focusTaking goes out of scope, so no dialog service
    // outlives this test.
    platform::installDialogService(&dialogs);
    EXPECT_NE(node("新组"), nullptr);

    // A deactivation from outside any box of the window's own counts as going to another window,
    // and the activation after it reads the tree again.
    QEvent away(QEvent::WindowDeactivate);
    QApplication::sendEvent(w.get(), &away);
    activate(); // back from another window
    EXPECT_EQ(node("新组"), nullptr);
}

// An account moved to another group and not saved yet: coming back from
// another window, which reads the accounts again, asks first as leaving the
// account does; 是 saves the move, 否 lets the reading drop it.
TEST_F(AccountWindowTest, ComingBackFromAnotherWindowAsksAboutAnUnsavedMove)
{
    struct Case {
        platform::DialogButton answer;
        QStringList stored;
        QStringList shown;
    };
    // No comes first: reading the tree drops the move, so the Yes case starts again from wang in
    // HR.
    const QList<Case> cases = {
        {platform::No,
         {"admin|系统管理员|0", "li|财务|1", "wang|HR|0", "zhang|财务|0"},
         {"HR", "HR/wang", "系统管理员", "系统管理员/admin", "财务", "财务/li", "财务/zhang"}},
        {platform::Yes,
         {"admin|系统管理员|0", "li|财务|1", "wang|财务|0", "zhang|财务|0"},
         {"系统管理员", "系统管理员/admin", "财务", "财务/li", "财务/wang", "财务/zhang"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer == platform::Yes ? "是" : "否");
        // The first Yes answers the move's own question; the one in c.answer goes to the question
        // asked on coming back.
        dialogs.answer(platform::Yes);
        ASSERT_TRUE(w->UserTreeDragDrop(node("HR/wang"), node("财务")));
        ASSERT_TRUE(saveEnabled());
        const size_t before = dialogs.seen().size();
        dialogs.answer(c.answer);
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(w.get(), &away);
        QEvent back(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &back);
        // Coming back asks exactly once, and with either answer the tree is read again and the
        // save buttons go off.
        ASSERT_EQ(dialogs.seen().size(), before + 1);
        expectSeen(before, "请您确定！", "您刚才对帐号的改动还未保存，要先保存再进行其它操作吗？", DialogIcon::Question);
        EXPECT_EQ(dialogs.seen()[before].buttons, platform::Yes | platform::No);
        EXPECT_EQ(accounts(), c.stored);
        EXPECT_EQ(shape(), c.shown);
        EXPECT_TRUE(saveDisabled());
    }
}

// Leaving an account whose save-first the database refuses: the window stays
// on that account, marked, with its unsaved tick, so that 保存 writes it and
// not the account clicked.
TEST_F(AccountWindowTest, ASaveFirstTheDatabaseRefusesLeavesTheWindowOnTheAccountItShows)
{
    // The window is shown so that clickItem and pressAndRelease reach real positions on screen.
    w->show();
    QTreeWidgetItem *zhang = node("财务/zhang");
    clickItem(w->UserTree, zhang);
    pressAndRelease(w->CHB_Disable, QPoint(8, w->CHB_Disable->height() / 2));
    ASSERT_TRUE(w->CHB_Disable->isChecked());
    // From here on, updates to tLogin are refused until allowWrites, so the save-first of zhang's
    // tick fails.
    refuseWrites(db(), "keep_accounts", "UPDATE", "tLogin");
    // Yes saves first before moving to wang, and Ok closes the error box the refused write brings.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    clickItem(w->UserTree, node("HR/wang"));
    // Lets events the clicks posted run before the results are read.
    settle();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].text, "您刚才对帐号的改动还未保存，要先保存再进行其它操作吗？");
    EXPECT_EQ(dialogs.seen()[1].icon, DialogIcon::Error);
    // After the failure the window stays on zhang, with zhang alone selected and the tick kept,
    // and reads nothing again.
    EXPECT_EQ(w->UserTree->currentItem(), zhang);
    EXPECT_EQ(w->UserTree->selectedItems(), QList<QTreeWidgetItem *>{zhang});
    EXPECT_TRUE(w->CHB_Disable->isChecked());
    EXPECT_TRUE(saveEnabled());

    allowWrites(db(), "keep_accounts", "tLogin");
    // With writes allowed again, 保存 writes zhang's tick and shows no further box.
    pressAndRelease(w->SB_Save, w->SB_Save->rect().center());
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0", "zhang|财务|1"}));
}

TEST_F(AccountWindowTest, TheDispatcherOpensOneMaximisedWindowThatEmptiesItsGlobalOnClose)
{
    // The core windows stay registered for this scope only, so OpenModule can find FmAccount.
    const testing_support::ScopedCoreWindows registered;
    dm().OpenModule("FmAccount", "1001");
    ASSERT_FALSE(FmAccount.isNull());
    QPointer<TFmAccount> first = FmAccount;
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(first->windowTitle(), "登录用户管理");
    // A second open reuses the window already open and does not build another.
    dm().OpenModule("FmAccount", "1001");
    EXPECT_EQ(FmAccount.data(), first.data());
    first->SB_ExitClick();
    // Exit deletes the window later; posted deletions must run before the global pointer and first
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmAccount.isNull());
    EXPECT_TRUE(first.isNull());
}

} // namespace

namespace {

// Another copy of the program (a connection of its own) moves, renames or
// deletes the account after this window read it: the save writes nothing.
TEST_F(AccountWindowTest, ASaveOverAnotherCopysChangeOfTheAccountIsRefused)
{
    // The other copy moves zhang, renames him with other letter case, or deletes him, each after
    // the window read him.
    for (const char *otherCopy : {"UPDATE tLogin SET uGroup='HR' WHERE uID='zhang'",
                                  "UPDATE tLogin SET uID='ZHANG' WHERE uID='zhang'",
                                  "DELETE FROM tLogin WHERE uID='zhang'"}) {
        SCOPED_TRACE(otherCopy);
        // Each pass reads the tree again, so the window's view of zhang matches the row as it
        // stood before the other copy's change.
        w->LoadUsers();
        select("财务/zhang");
        w->CHB_Disable->setChecked(true);
        w->CHB_DisableClick();
        testing_support::runOn(env.location(), QString::fromUtf8(otherCopy));
        const QStringList before = accounts();
        dialogs.answer(platform::Ok);
        // The refusal comes back as one box with the text below, answered with the queued Ok, and
        // tLogin keeps what it held before the save.
        RunGuarded([&] { w->SB_SaveClick(); });
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
        EXPECT_EQ(accounts(), before);
        // zhang is put back as seeded so that the next pass starts from the same row.
        db().execute("DELETE FROM tLogin WHERE uID='zhang'");
        db().execute("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES ('zhang','财务','',0)");
    }
}

} // namespace

namespace {

// Two copies on one database: copy A disables zhang while this window, read
// before, renames him. The rename is refused and zhang stays disabled; read
// again, the rename goes through and keeps him disabled.
TEST_F(AccountWindowTest, ARenameOverAnotherCopysDisableIsRefusedAndTheAccountStaysDisabled)
{
    w->LoadUsers();
    select("财务/zhang");
    // The disable happens after the window read zhang, so the rename's save rests on a row that no
    // longer matches.
    testing_support::runOn(env.location(), "UPDATE tLogin SET uDisable=1 WHERE uID='zhang'");
    dialogs.answerInput("zhang2");
    w->SB_RenameClick();
    ASSERT_TRUE(saveEnabled());
    dialogs.answer(platform::Ok);
    RunGuarded([&] { w->SB_SaveClick(); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0", "zhang|财务|1"}));

    // 取消 reads the tree again, so zhang now shows disabled, and the same rename then goes through
    // and keeps the flag.
    w->SB_CancelClick();
    select("财务/zhang");
    EXPECT_TRUE(w->CHB_Disable->isChecked());
    dialogs.answerInput("zhang2");
    w->SB_RenameClick();
    w->SB_SaveClick();
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0", "zhang2|财务|1"}));
}

// A save made on leaving a changed node reloads nothing: the rows it wrote
// stand as read for the next save, which goes through.
TEST_F(AccountWindowTest, ASaveOnLeavingANodeKeepsTheRowsItWroteAsRead)
{
    // Each save made on leaving a node counts the rows it wrote as read, so the later 保存 of zhang2
    // is not taken for another copy's change.
    w->LoadUsers();
    select("财务");
    dialogs.answerInput("会计");
    w->SB_RenameClick();
    dialogs.answer(platform::Yes);
    // Moving to a node in the renamed group asks first, and Yes writes the group's new name before
    // zhang is shown.
    select("会计/zhang"); // saves the group's rename first
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|会计|1", "wang|HR|0", "zhang|会计|0"}));
    dialogs.answerInput("zhang2");
    w->SB_RenameClick();
    dialogs.answer(platform::Yes);
    select("会计/li"); // saves zhang's rename
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|会计|1", "wang|HR|0", "zhang2|会计|0"}));
    select("会计/zhang2");
    w->CHB_Disable->setChecked(true);
    w->CHB_DisableClick();
    const size_t seen = dialogs.seen().size();
    RunGuarded([&] { w->SB_SaveClick(); });
    // No box at all: the save of the tick was not refused.
    EXPECT_EQ(dialogs.seen().size(), seen);
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|会计|1", "wang|HR|0", "zhang2|会计|1"}));
}

} // namespace

namespace {

// Another copy changes what the window's save rests on: the save is refused
// with one box, stores nothing, and the tree is read again without the edits.
TEST_F(AccountWindowTest, ASaveOverAnotherCopysChangeIsRefusedAndTheTreeReadAgain)
{
    struct Case {
        const char *what;
        std::function<void()> edit;
        const char *otherCopy;
        QStringList shownAfter;
    };
    // Each case queues one edit that the other copy's change makes stale: an account added into HR
    // after HR's rows are gone, a delete of zhang after he was disabled, and a delete of HR after
    // zhou joined it.
    const QList<Case> cases = {
        {"a new account into a group deleted",
         [this] {
             select("HR");
             dialogs.answerInput("zhao");
             w->SB_AddClick();
         },
         "DELETE FROM tLogin WHERE uGroup='HR'",
         {"系统管理员", "系统管理员/admin", "财务", "财务/li", "财务/zhang"}},
        {"a delete of an account disabled",
         [this] {
             select("财务/zhang");
             dialogs.answer(platform::Yes);
             w->SB_DeleteClick();
         },
         "UPDATE tLogin SET uDisable=1 WHERE uID='zhang'",
         {"HR", "HR/wang", "系统管理员", "系统管理员/admin", "财务", "财务/li", "财务/zhang"}},
        {"a delete of a group given another account",
         [this] {
             select("HR");
             dialogs.answer(platform::Yes);
             w->SB_DeleteClick();
         },
         "INSERT INTO tLogin (uID,uGroup,uDisable) VALUES ('zhou','HR',0)",
         {"HR", "HR/wang", "HR/zhou", "系统管理员", "系统管理员/admin", "财务", "财务/li", "财务/zhang"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every account but admin is removed and the seed rows added again, so the other copy's
        // change from the previous case does not carry over.
        db().execute("DELETE FROM tLogin WHERE uID<>'admin'");
        addAccount("zhang", "财务", 0);
        addAccount("li", "财务", 1);
        addAccount("wang", "HR", 0);
        w->LoadUsers();
        c.edit();
        ASSERT_TRUE(saveEnabled());
        runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList stored = accounts();
        const size_t seen = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        RunGuarded([&] { w->SB_SaveClick(); });
        ASSERT_EQ(dialogs.seen().size(), seen + 1);
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_EQ(accounts(), stored);
        // After the refusal the tree is read again, so it shows the other copy's change and none
        // of the window's edits, with the save buttons off.
        EXPECT_EQ(shape(), c.shownAfter);
        EXPECT_TRUE(saveDisabled());
    }
}

} // namespace

namespace {

// The save asked for on leaving an account, refused because another copy
// deleted the account meanwhile: one box, nothing stored, the tree read
// again with the root marked.
TEST_F(AccountWindowTest, ASaveOnLeavingAnAccountDeletedElsewhereIsRefusedAndTheTreeReadAgain)
{
    // Unlike a write the database refuses, a refusal because the row changed elsewhere reads the
    // tree again: zhang is gone, the root is marked, and the tick is lost.
    w->show();
    clickItem(w->UserTree, node("财务/zhang"));
    pressAndRelease(w->CHB_Disable, QPoint(8, w->CHB_Disable->height() / 2));
    ASSERT_TRUE(saveEnabled());
    runOn(env.location(), "DELETE FROM tLogin WHERE uID='zhang'");
    // Yes asks for the save first on leaving zhang, and Ok closes the refusal box that follows it.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    clickItem(w->UserTree, node("HR/wang"));
    settle();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].text, RecordChangedRefusal);
    EXPECT_EQ(accounts(), QStringList({"admin|系统管理员|0", "li|财务|1", "wang|HR|0"}));
    EXPECT_EQ(shape(), QStringList({"HR", "HR/wang", "系统管理员", "系统管理员/admin", "财务", "财务/li"}));
    EXPECT_EQ(w->UserTree->currentItem(), w->UserTree->topLevelItem(0));
    EXPECT_TRUE(saveDisabled());
}

} // namespace
