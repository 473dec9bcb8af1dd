/*
 * These tests check the main shell window against a test database. Each test seeds two users in
 * one group, grants that group resource codes, and builds the window with OpenModule replaced by a
 * recorder, so each run module becomes a "form|node" string in `dispatched` instead of a window.
 * The tests cover building the rights tree, running resources by node, command box or page link,
 * the first show with its login dialog and registry settings, the menus, and opening the manual or
 * addresses through a recording URL opener. Boxes are answered ahead through the fixture's
 * `dialogs`, and the window is checked to mark only its own user offline when it ends.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/login/frm_login.h"
#include "core/passwords.h"
#include "core/shell/frm_shell_main.h"
#include "core/shell/granted_tree.h"
#include "core/shell/web_pane.h"
#include "platform/ui/desktop.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class ShellTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        // Both users get the hash of an empty password, which answerLoginAs types, and an online
        // flag of -1. ShellUser and ShellGroup are set as though clerk had already logged in.
        openDatabase();
        db().execute("INSERT INTO tLogin (uID, uGroup, uPassword, uDisable, ubOnline) VALUES ('clerk', '文员', :p, 0, -1)",
                     {{"p", Passwords::Hash("")}});
        db().execute("INSERT INTO tLogin (uID, uGroup, uPassword, uDisable, ubOnline) VALUES ('other', '文员', :p, 0, -1)",
                     {{"p", Passwords::Hash("")}});
        ShellUser = "clerk";
        ShellGroup = "文员";
    }
    void TearDown() override
    {
        // These are globals, so they are cleared to keep one test's login from leaking into the
        // next.
        ShellUser.clear();
        ShellGroup.clear();
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // Rights are granted to the group, not the user: uID holds the group name, and each code gets
    // one row.
    void grant(const QStringList &codes)
    {
        for (const QString &c : codes)
            db().execute("INSERT INTO tUserPower (uID, uRes) VALUES ('文员', :c)", {{"c", c}});
    }
    // The shell with a recording dispatcher, as its first show leaves it
    // before the login ends: with its panes.
    std::unique_ptr<TfrmShellMain> makeShell()
    {
        auto shell = makeShellBeforeItsFirstShow();
        shell->BuildPanes();
        return shell;
    }
    // Left without panes (TreeView1 is still null) so tests can watch when the first show builds
    // them.
    std::unique_ptr<TfrmShellMain> makeShellBeforeItsFirstShow()
    {
        auto shell = std::make_unique<TfrmShellMain>();
        shell->OpenModule = [this](const QString &form, const QString &node) { dispatched << form + "|" + node; };
        return shell;
    }
    // The modal answer is assumed to be the login dialog. The optional `before` runs first, then
    // the user is chosen, the empty password entered and OK pressed.
    void answerLoginAs(const QString &user, std::function<void(QDialog &)> before = {})
    {
        dialogs.answerModal(QDialog::Accepted, [user, before](QDialog &d) {
            if (before)
                before(d);
            auto &login = static_cast<TfrmLogin &>(d);
            login.cbUser->setCurrentText(user);
            login.edtPWD->setText("");
            login.btnOKClick();
        });
    }
    QStringList treeTexts(QTreeWidget *tree)
    {
        QStringList out;
        // std::function lets the lambda call itself. It walks depth first with two spaces per
        // level, e.g. "首页", "  人事管理", "    人员档案管理".
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            out << QString(depth * 2, ' ') + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return out;
    }
    // Every OpenModule call, in order, as "form|node".
    QStringList dispatched;
};

TEST_F(ShellTest, TheTreeShowsTheGrantedNodesUnderTheirParents)
{
    grant({"01", "0101", "0103x", "02", "0201", "0999", "0302"});
    auto shell = makeShell();
    shell->BuildResourceTree();
    // The codes come back sorted, and "0103x" is listed as "0103". "0999", granted but not a known
    // module, shows in the tree as its bare code.
    EXPECT_EQ(shell->GrantedCodes, QStringList({"01", "0101", "0103", "02", "0201", "0302", "0999"}));
    EXPECT_EQ(treeTexts(shell->TreeView1),
              QStringList({"首页", "  人事管理", "    人员档案管理", "    奖惩管理", "  工资管理", "    工资管理",
                           "  社保数据管理", "  0999"}));
}

TEST_F(ShellTest, AGroupWithoutRightsSeesOnlyTheRoot)
{
    auto shell = makeShell();
    shell->BuildResourceTree();
    EXPECT_EQ(treeTexts(shell->TreeView1), QStringList({"首页"}));
    EXPECT_TRUE(shell->GrantedCodes.isEmpty());
}

TEST_F(ShellTest, RunningAResourceChecksRightsRecordsItAndDispatches)
{
    grant({"01", "0101", "0103a", "0999"});
    auto shell = makeShell();
    shell->BuildResourceTree();

    // A granted code dispatches and is stored in tLogin.uMID as the user's last module. The
    // ungranted 0201 gets a warning box, while the ungranted 0107 is refused without any box.
    shell->RunResource("0101");
    EXPECT_EQ(dispatched, QStringList({"FrmHuman|0101"}));
    EXPECT_EQ(db().scalar("SELECT uMID FROM tLogin WHERE uID='clerk'").toString(), "0101");

    dialogs.answer(platform::Ok);
    shell->RunResource("0201");
    EXPECT_EQ(dialogs.last().text, "您没有权限执行这个模块");
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Warning);

    shell->RunResource("0107"); // the silent node
    EXPECT_EQ(dialogs.seen().size(), 1u);

    // 0999 is granted but names no module, so it gets the "does not exist" message and nothing is
    // dispatched.
    dialogs.answer(platform::Ok);
    shell->RunResource("0999");
    EXPECT_EQ(dialogs.last().text, "您选择的功能并不存在");
    // An empty text, not NULL: the forgotten module still compares and joins as text.
    EXPECT_EQ(db().scalar("SELECT '[' || uMID || ']' FROM tLogin WHERE uID='clerk'").toString(), "[]");
    EXPECT_EQ(dispatched.size(), 1);
}

TEST_F(ShellTest, EnterOnATreeNodeDoesWhatADoubleClickDoes)
{
    grant({"01", "0101"});
    auto shell = makeShell();
    shell->BuildResourceTree();
    QTreeWidgetItem *branch = shell->TreeView1->topLevelItem(0)->child(0);
    QTreeWidgetItem *leaf = branch->child(0);
    auto pressEnter = [&](QTreeWidgetItem *item, int key) {
        shell->TreeView1->setCurrentItem(item);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(shell->TreeView1, &press);
    };

    // Return on a branch only toggles it, while Enter on a leaf runs the leaf's module.
    const bool wasExpanded = branch->isExpanded();
    pressEnter(branch, Qt::Key_Return);
    EXPECT_NE(branch->isExpanded(), wasExpanded);
    EXPECT_TRUE(dispatched.isEmpty());
    pressEnter(leaf, Qt::Key_Enter);
    EXPECT_EQ(dispatched, QStringList({"FrmHuman|0101"}));
}

TEST_F(ShellTest, TheCommandBoxRunsCodesAndRemembersNewEntries)
{
    grant({"01", "0103a"});
    auto shell = makeShell();
    shell->BuildResourceTree();
    // The preset entries are counted so the growth of the list can be checked.
    const int presets = shell->cbCommand->count();

    // The grant "0103a" lets ">0103" run, yet a typed ">0103a" is refused, so the grant and the
    // typed code are not matched the same way.
    shell->cbCommand->setCurrentText(">0103");
    shell->RunCommandBox();
    EXPECT_EQ(dispatched, QStringList({"FmRewPunMg|0103"}));

    dialogs.answer(platform::Ok);
    shell->cbCommand->setCurrentText(">0103a");
    shell->RunCommandBox();
    EXPECT_EQ(dialogs.last().text, "您没有权限执行这个模块");

    shell->cbCommand->setCurrentText(">0107"); // not granted, and silent
    shell->RunCommandBox();
    EXPECT_EQ(dialogs.seen().size(), 1u);

    shell->cbCommand->setCurrentText(">0103"); // already listed: nothing added
    shell->RunCommandBox();
    // Three new entries were added (">0103", ">0103a", ">0107"); the second ">0103" was already
    // listed. The entries are also kept as value names under TypedURL.
    EXPECT_EQ(shell->cbCommand->count(), presets + 3);
    QStringList typed = platform::Registry::valueNames("TypedURL");
    typed.sort();
    EXPECT_EQ(typed, QStringList({">0103", ">0103a", ">0107"}));

    // Enter in the box runs a typed entry once.
    dispatched.clear();
    shell->cbCommand->setCurrentText(">0103");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(shell->cbCommand, &enter);
    EXPECT_EQ(dispatched, QStringList({"FmRewPunMg|0103"}));

    // The opener records what it is given while it lives. Text without ">" goes to the browser,
    // not to a module.
    platform::RecordingUrlOpener browser;
    shell->cbCommand->setCurrentText("https://example.org/hr");
    shell->RunCommandBox();
    ASSERT_EQ(browser.opened().size(), 1);
    EXPECT_EQ(browser.opened()[0].toString(), "https://example.org/hr");
}

TEST_F(ShellTest, ACommandRunsOnceWhenTheBoxLosesTheFocusToWhatItOpened)
{
    grant({"01", "0103"});
    auto shell = makeShell();
    shell->BuildResourceTree();
    // Pressing Enter and then losing the focus must run each entry once. The cases mix new and
    // listed entries and letter case.
    struct Case {
        const char *typed;
        bool granted;
    } cases[] = {
        {">0103", true},    // new to the list
        {">0103", true},    // listed by the first run
        {">0102", false},   // refused, new to the list
        {">0102", false},   // refused, listed
        {">0102X", false},  // another letter case of nothing listed
        {">0102x", false},  // listed in other letters
    };
    for (const Case &c : cases) {
        dispatched.clear();
        const size_t boxes = dialogs.seen().size();
        // A box is queued only for refused entries. Nothing is queued for granted ones, because a
        // granted run shows no box.
        if (!c.granted)
            dialogs.answer(platform::Ok);
        // Clearing the index makes the text count as typed, not as a chosen list item.
        shell->cbCommand->setCurrentIndex(-1);
        shell->cbCommand->setCurrentText(c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(shell->cbCommand, &enter);
        // The module's window or the refusal takes the focus from the box.
        emit shell->cbCommand->lineEdit()->editingFinished();
        EXPECT_EQ(dispatched.size(), c.granted ? 1 : 0) << c.typed;
        EXPECT_EQ(dialogs.seen().size(), boxes + (c.granted ? 0 : 1)) << c.typed;
    }
}

TEST_F(ShellTest, ResourceLinksOfPagesRunTheCodeWhateverTheirCase)
{
    grant({"01", "0101"});
    auto shell = makeShell();
    shell->BuildResourceTree();
    // The "varex:" scheme is matched in any letter case.
    shell->WebBrowser1->navigate("varex:0101");
    EXPECT_EQ(dispatched, QStringList({"FrmHuman|0101"}));
    dialogs.answer(platform::Ok);
    // "0101abcdefghij" is cut to ten characters, "0101abcdef". That is not a granted code, so it
    // is refused and nothing new is dispatched.
    shell->WebBrowser1->navigate("VAREX:0101abcdefghij"); // at most ten characters are taken
    EXPECT_EQ(dispatched.size(), 1);
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "您没有权限执行这个模块");
}

TEST_F(ShellTest, ClickingANodeShowsItsPageOnce)
{
    grant({"01", "0101"});
    // The page path uses a backslash and is relative to the program folder, yet it is found under
    // the test folder.
    db().execute("UPDATE tModule SET fURL='calventoweb\\emp.html' WHERE fID='0101'");
    QDir(env.folder()).mkpath("calventoweb");
    QFile page(env.filePath("calventoweb/emp.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>员工</p>");
    page.close();

    auto shell = makeShell();
    shell->BuildResourceTree();
    QTreeWidgetItem *node = shell->TreeView1->topLevelItem(0)->child(0)->child(0);
    shell->TreeView1Click(node);
    EXPECT_EQ(shell->WebBrowser1->currentPage(), env.filePath("calventoweb/emp.html"));
    EXPECT_TRUE(shell->WebBrowser1->toPlainText().contains("员工"));
    // The second click names the page already shown, so the pane is not reloaded and keeps the
    // changed text.
    shell->WebBrowser1->setHtml("changed");
    shell->TreeView1Click(node); // the same page again: nothing is loaded
    EXPECT_EQ(shell->WebBrowser1->toPlainText(), "changed");
}

TEST_F(ShellTest, FirstShowLogsInSetsPanelsAndOpensTheReminders)
{
    struct Case {
        const char *vshell1, *vsltask, *hrremauto;
        bool navShown, taskShown, reminders;
    } cases[] = {
        {nullptr, nullptr, nullptr, true, false, true},
        {"0", "1", "0", false, true, false},
        {"1", "0", "1", true, false, true},
    };
    // For each case the three registry values are set, or removed when null, before a fresh
    // window's first show. With all three absent, the navigation panel shows, the task panel hides
    // and the reminders module (FmHumanWork|0105) opens. An hrremauto of "0" stops the reminders.
    for (const Case &c : cases) {
        for (const auto &[name, value] : {std::pair{"vshell1", c.vshell1}, {"vsltask", c.vsltask}, {"hrremauto", c.hrremauto}})
            value ? platform::Registry::setValue(name, value) : platform::Registry::remove(name);
        dispatched.clear();
        auto shell = makeShellBeforeItsFirstShow();
        answerLoginAs("clerk");
        ASSERT_TRUE(shell->FormShow());
        EXPECT_EQ(ShellUser, "clerk");
        EXPECT_EQ(ShellGroup, "文员");
        EXPECT_EQ(shell->Lbl_Loginuser->text(), "用户：clerk");
        EXPECT_EQ(!shell->pnlNav->isHidden(), c.navShown);
        EXPECT_EQ(!shell->Panel2->isHidden(), c.taskShown);
        EXPECT_EQ(dispatched.contains("FmHumanWork|0105"), c.reminders) << (c.hrremauto ? c.hrremauto : "absent");
    }
}

TEST_F(ShellTest, TheWindowFillsItsPanesOnceTheLoginDialogHasPainted)
{
    grant({"01", "0101"});
    auto shell = makeShellBeforeItsFirstShow();
    EXPECT_EQ(shell->TreeView1, nullptr);
    bool panesBeforeThePaint = true, panesWhileTheLoginIsOpen = false;
    // The hook runs inside the login's modal loop. It records whether the panes existed before the
    // login painted and whether they appear while the login is still open.
    answerLoginAs("clerk", [&](QDialog &login) {
        panesBeforeThePaint = shell->TreeView1 != nullptr;
        login.show();
        // Its exposure, its paint and then the window's zero timer: a round of
        // the event loop each.
        for (int round = 0; round < 10 && !shell->TreeView1; ++round)
            QApplication::processEvents();
        panesWhileTheLoginIsOpen = shell->TreeView1 != nullptr && shell->cbCommand->count() > 0;
        login.hide();
    });
    ASSERT_TRUE(shell->FormShow());
    EXPECT_FALSE(panesBeforeThePaint);
    EXPECT_TRUE(panesWhileTheLoginIsOpen);
    EXPECT_EQ(treeTexts(shell->TreeView1), QStringList({"首页", "  人事管理", "    人员档案管理"}));
    // After the login, the pane shows start.html from the program folder.
    EXPECT_EQ(shell->WebBrowser1->currentPage(), QDir::cleanPath(platform::ProgramFolder::file("start.html")));
}

TEST_F(ShellTest, ACancelledLoginClosesTheWindow)
{
    auto shell = makeShell();
    shell->show();
    // A rejected login makes FormShow return false and hides the window without running anything.
    dialogs.answerModal(QDialog::Rejected);
    EXPECT_FALSE(shell->FormShow());
    EXPECT_FALSE(shell->isVisible());
    EXPECT_TRUE(dispatched.isEmpty());
}

TEST_F(ShellTest, MenusAskBeforeExitToggleAndCycleSkins)
{
    auto shell = makeShell();
    shell->show();
    // Answering No to the exit question keeps the window open.
    dialogs.answer(platform::No);
    shell->MN_ExitClick();
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(dialogs.last().text, "您真的要退出吗，请注意先【保存并定期备份数据】?确定");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);

    // The navigation panel starts shown, so the first toggle stores "0" and the second "1". The
    // task panel starts hidden, so its toggle stores "1".
    shell->ToggleNavPanel();
    EXPECT_EQ(platform::Registry::value("vshell1"), "0");
    shell->ToggleNavPanel();
    EXPECT_EQ(platform::Registry::value("vshell1"), "1");
    shell->ToggleTaskPanel();
    EXPECT_EQ(platform::Registry::value("vsltask"), "1");

    // From 9 the skin goes to 10, then wraps to -1, then 0.
    shell->SkinIndex = 9;
    shell->MN_SkinClick();
    EXPECT_EQ(platform::Registry::value("myskini"), "10");
    shell->MN_SkinClick();
    EXPECT_EQ(platform::Registry::value("myskini"), "-1");
    shell->MN_SkinClick();
    EXPECT_EQ(platform::Registry::value("myskini"), "0");

    // The test folder has no manual at this point, so Help reports the file as missing.
    dialogs.answer(platform::Ok);
    shell->MN_HelpClick();
    EXPECT_EQ(dialogs.last().text, "帮助文件丢失！");
    EXPECT_EQ(dialogs.last().caption, "错误！");

    dialogs.answer(platform::Yes);
    shell->MN_ExitClick();
    EXPECT_FALSE(shell->isVisible());
}

// The manual opens in the system's browser from 帮助 and from a page link;
// a program folder without it says so.
TEST_F(ShellTest, TheManualOpensInTheSystemsBrowserFromHelpAndFromPages)
{
    // Each case opens the manual by the menu or by a link followed from a page. It expects either
    // one URL handed to the system browser or the missing-file box.
    struct Case {
        const char *name;
        bool manualThere;
        std::function<void(TfrmShellMain &)> open;
        const char *page;         // opened in the browser; none: the message
        const char *place = "";   // the part after "#"
    };
    const std::vector<Case> cases = {
        {"help menu", true, [](TfrmShellMain &s) { s.MN_HelpClick(); }, "manual/index.html"},
        {"start page link", true,
         [this](TfrmShellMain &s) {
             s.WebBrowser1->navigate(env.filePath("start.html"));
             s.WebBrowser1->navigate("manual/index.html");
         },
         "manual/index.html"},
        {"pane help link", true,
         [this](TfrmShellMain &s) {
             s.WebBrowser1->navigate(env.filePath("calventoweb/help.html"));
             // The link is relative to calventoweb/help.html, so it resolves to
             // manual/salary-month.html with the fragment "bank".
             s.WebBrowser1->navigate("../manual/salary-month.html#bank");
         },
         "manual/salary-month.html", "bank"},
        {"help menu, no manual", false, [](TfrmShellMain &s) { s.MN_HelpClick(); }, nullptr},
        {"start page link, no manual", false,
         [this](TfrmShellMain &s) {
             s.WebBrowser1->navigate(env.filePath("start.html"));
             s.WebBrowser1->navigate("manual/index.html");
         },
         nullptr},
    };
    QDir(env.folder()).mkpath("calventoweb");
    for (const char *page : {"start.html", "calventoweb/help.html"}) {
        QFile file(env.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>首页</p>");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The manual folder is removed before each case and made again only for cases that need
        // it, so no case sees the previous one's files.
        QDir(env.filePath("manual")).removeRecursively();
        if (c.manualThere) {
            QDir(env.folder()).mkpath("manual");
            for (const char *page : {"manual/index.html", "manual/salary-month.html"}) {
                QFile file(env.filePath(page));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("<p>手册</p>");
            }
        }
        auto shell = makeShell();
        platform::RecordingUrlOpener browser;
        const size_t seen = dialogs.seen().size();
        if (!c.page)
            dialogs.answer(platform::Ok);
        c.open(*shell);
        if (c.page) {
            ASSERT_EQ(browser.opened().size(), 1);
            QUrl expected = QUrl::fromLocalFile(env.filePath(c.page));
            if (*c.place)
                expected.setFragment(c.place);
            EXPECT_EQ(browser.opened()[0], expected);
            EXPECT_EQ(dialogs.seen().size(), seen);
        } else {
            EXPECT_TRUE(browser.opened().isEmpty());
            ASSERT_EQ(dialogs.seen().size(), seen + 1);
            EXPECT_EQ(dialogs.last().text, "帮助文件丢失！");
            EXPECT_EQ(dialogs.last().caption, "错误！");
        }
        // The pane keeps the page it showed.
        EXPECT_FALSE(shell->WebBrowser1->currentPage().contains("manual"));
    }
}

// Without a program that opens them (no desktop launcher), the manual and a
// web address of the start page are named in a message, the full path to
// open by hand.
TEST_F(ShellTest, WhatTheSystemCannotOpenIsNamedWithItsFullPath)
{
    QDir(env.folder()).mkpath("manual");
    for (const char *page : {"start.html", "manual/index.html"}) {
        QFile file(env.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>页</p>");
    }
    const QString manual = QDir::toNativeSeparators(env.filePath("manual/index.html"));
    struct Case {
        const char *name;
        std::function<void(TfrmShellMain &)> open;
        QString named;
        const char *byHand;
    };
    const std::vector<Case> cases = {
        {"help menu", [](TfrmShellMain &s) { s.MN_HelpClick(); }, manual, "手动打开这个文件"},
        {"start page link to the manual",
         [this](TfrmShellMain &s) {
             s.WebBrowser1->navigate(env.filePath("start.html"));
             s.WebBrowser1->navigate("manual/index.html");
         },
         manual, "手动打开这个文件"},
        {"start page web address",
         [this](TfrmShellMain &s) {
             s.WebBrowser1->navigate(env.filePath("start.html"));
             s.WebBrowser1->navigate("https://example.org/hr");
         },
         "https://example.org/hr", "在浏览器中手动打开"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto shell = makeShell();
        // An opener that fails stands in for a system with no launcher. It is still called once,
        // and the shell must then name the path in a box.
        platform::RecordingUrlOpener noLauncher(platform::RecordingUrlOpener::Fails);
        const size_t seen = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        c.open(*shell);
        EXPECT_EQ(noLauncher.opened().size(), 1);
        ASSERT_EQ(dialogs.seen().size(), seen + 1);
        const QString text = dialogs.last().text;
        EXPECT_TRUE(text.startsWith("系统无法打开")) << text.toStdString();
        // The path, in native separators, or the address must be a whole line of the text so it
        // can be copied.
        EXPECT_TRUE(text.split(u'\n').contains(c.named)) << text.toStdString(); // a line of its own, to copy
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.byHand))) << text.toStdString();
        EXPECT_EQ(dialogs.last().caption, "提示");
    }
}

TEST_F(ShellTest, TheEndOfTheWindowMarksOnlyItsUserOffline)
{
    // Destroying the window sets clerk's ubOnline to 0 while "other" keeps -1.
    makeShell().reset();
    EXPECT_EQ(db().scalar("SELECT ubOnline FROM tLogin WHERE uID='clerk'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT ubOnline FROM tLogin WHERE uID='other'").toInt(), -1);
}

} // namespace
