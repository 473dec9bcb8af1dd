/*
 * Checks the shell's common-task panel: the user's tasks read from stshTask, the entry for an
 * unread message, running a task by double click, adding a task by dragging a tree node or
 * choosing a file, and removing a task through the context menu or by dragging it back onto the
 * tree. SetUp runs before each test. It opens the database, grants the 文员 group five resource
 * codes, logs in as clerk and builds a shell whose OpenModule only records "form|node" strings.
 * Tests seed rows with task(), queue dialog answers, call the shell's handlers, then compare the
 * list, the stored rows and the dialogs seen. The last two tests change rows from another copy of
 * the database and expect the write to be refused.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/messages/frm_lev_msg.h"
#include "core/messages/frm_view_msg.h"
#include "core/passwords.h"
#include "core/shell/frm_shell_main.h"
#include "core/tasks/common_task_store.h"
#include "platform/db/query.h"
#include "platform/ui/desktop.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::DialogIcon;

namespace {

class CommonTasksTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        db().execute("INSERT INTO tLogin (uID, uGroup, uPassword, uDisable) VALUES ('clerk', '文员', :p, 0)",
                     {{"p", Passwords::Hash("")}});
        // These grants make 01 a node with children and 0103 a leaf in the tree, which the drag
        // test depends on.
        for (const char *code : {"01", "0101", "0103", "02", "0201"})
            db().execute("INSERT INTO tUserPower (uID, uRes) VALUES ('文员', :c)", {{"c", code}});
        // The session globals are set before the shell is built; TearDown clears them so no later
        // test inherits this login.
        ShellUser = "clerk";
        ShellGroup = "文员";
        shell = std::make_unique<TfrmShellMain>();
        shell->BuildPanes();
        // Replaced before the tree is built, so a double-clicked node task ends up in dispatched
        // (for example "FrmHuman|0101") and opens no form.
        shell->OpenModule = [this](const QString &form, const QString &node) { dispatched << form + "|" + node; };
        shell->BuildResourceTree();
    }
    void TearDown() override
    {
        // The shell is destroyed while ShellUser and ShellGroup still hold this test's login.
        shell.reset();
        ShellUser.clear();
        ShellGroup.clear();
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // Fills every column with fixed values: iIcon 3, bIsFixed -1, sparam2 'x', iParam1 7, iParam2
    // 8. `order` becomes iTaskNo, which decides the order in the list, and the first test reads
    // these values back from the item's data.
    void task(const QString &user, const QString &node, int mode, const QString &caption, const QString &param1 = {},
              int order = 0)
    {
        db().execute("INSERT INTO stshTask (sUID,sNode,iRunMode,sCaption,iIcon,bIsFixed,sParam1,sparam2,iParam1,"
                     "iParam2,iTaskNo) VALUES (:u,:n,:m,:c,3,-1,:p,'x',7,8,:o)",
                     {{"u", user}, {"n", node}, {"m", mode}, {"c", caption}, {"p", param1}, {"o", order}});
    }
    // A single message to clerk with bIsViewed 0, which is what makes LoadTaskList add the 有您的留言
    // entry.
    void unreadMessage()
    {
        db().execute("INSERT INTO stshMessages (iID,sSender,sReceiver,sMemo,dTime,bIsViewed) "
                     "VALUES (1,'admin','clerk','hi','2026-01-14 10:00:00',0)");
    }
    QStringList captions()
    {
        QStringList out;
        for (int i = 0; i < shell->lvTask->count(); ++i)
            out << shell->lvTask->item(i)->text();
        return out;
    }
    QListWidgetItem *entry(const QString &caption)
    {
        // Returns nullptr when no item has exactly this caption, and the handlers then receive
        // that null.
        const auto found = shell->lvTask->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    QTreeWidgetItem *treeNode(const QString &code)
    {
        // Walks every tree item and matches the code held in column 0's UserRole; returns nullptr
        // for a code the tree doesn't show.
        for (QTreeWidgetItemIterator it(shell->TreeView1); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == code)
                return *it;
        return nullptr;
    }
    // Gives "node|runmode" for each of clerk's rows in iTaskNo order, which is how the tests
    // compare the table's contents.
    QStringList stored() { return rowTexts(db(), "SELECT sNode, iRunMode FROM stshTask WHERE sUID='clerk' ORDER BY iTaskNo"); }

    std::unique_ptr<TfrmShellMain> shell;
    QStringList dispatched;
};

TEST_F(CommonTasksTest, TheListShowsTheUsersTasksInTheOrderAddedWithTheirValues)
{
    // Only clerk's rows are listed, ordered by iTaskNo and not by insertion, so a.txt (order 1)
    // comes before 工资管理 (order 2).
    task("clerk", "0201", 2, "工资管理", {}, 2);
    task("other", "0101", 2, "人员档案管理", {}, 1);
    task("clerk", "123", 1, "a.txt", "/tmp/a.txt", 1);
    shell->LoadTaskList();
    EXPECT_EQ(captions(), QStringList({"a.txt", "工资管理"}));
    // The item's UserRole list holds sNode, iRunMode, sParam1, sparam2, iParam1 and iParam2 in
    // that order.
    EXPECT_EQ(shell->lvTask->item(0)->data(Qt::UserRole).toList(),
              QVariantList({"123", 1, "/tmp/a.txt", "x", 7, 8}));
    EXPECT_EQ(shell->lvTask->item(1)->data(TDMhrms::ImageIndexRole).toInt(), 3);
}

TEST_F(CommonTasksTest, UnreadMessagesAddTheMessageEntryAndShowThePanel)
{
    // With no tasks and no message the panel stays hidden.
    shell->LoadTaskList();
    EXPECT_TRUE(captions().isEmpty());
    EXPECT_TRUE(shell->Panel2->isHidden());

    unreadMessage();
    shell->LoadTaskList();
    EXPECT_EQ(captions(), QStringList({"有您的留言"}));
    // The message entry carries "*4" as its node and icon 6 instead of a stored row's values.
    EXPECT_EQ(shell->lvTask->item(0)->data(Qt::UserRole).toList().value(0).toString(), "*4");
    EXPECT_EQ(shell->lvTask->item(0)->data(TDMhrms::ImageIndexRole).toInt(), 6);
    EXPECT_FALSE(shell->Panel2->isHidden());
    EXPECT_TRUE(shell->MN_TaskPanel->isChecked());
}

TEST_F(CommonTasksTest, TheMessageEntryOpensTheViewerAndGoesUntilTheNextRefresh)
{
    unreadMessage();
    shell->LoadTaskList();
    dialogs.answerModal(QDialog::Rejected);
    // After the viewer closes, the entry leaves the list. The message is still unread, so the next
    // LoadTaskList adds it again.
    shell->lvTaskDblClick(entry("有您的留言"));
    EXPECT_EQ(dialogs.last().caption, "内部留言管理");
    EXPECT_TRUE(captions().isEmpty());
    shell->LoadTaskList();
    EXPECT_EQ(captions(), QStringList({"有您的留言"}));
}

TEST_F(CommonTasksTest, ADoubleClickRunsNodesAndOpensExistingFiles)
{
    const QString file = env.filePath("notes.txt");
    QFile(file).open(QIODevice::WriteOnly);
    task("clerk", "0101", 2, "人员档案管理", {}, 1);
    task("clerk", "5", 1, "notes.txt", file, 2);
    task("clerk", "6", 1, "gone.txt", env.filePath("gone.txt"), 3);
    shell->LoadTaskList();
    platform::RecordingUrlOpener opener;

    // Run mode 2 goes to OpenModule with the node's form; run mode 1 opens the file in sParam1.
    shell->lvTaskDblClick(entry("人员档案管理"));
    EXPECT_EQ(dispatched, QStringList({"FrmHuman|0101"}));

    shell->lvTaskDblClick(entry("notes.txt"));
    EXPECT_EQ(opener.opened(), QList<QUrl>({QUrl::fromLocalFile(file)}));

    dialogs.answer(platform::Ok);
    // A missing file shows an error box and opens nothing, so the opener still holds a single URL.
    shell->lvTaskDblClick(entry("gone.txt"));
    EXPECT_EQ(dialogs.last().text, "找不到文件：" + env.filePath("gone.txt"));
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
    EXPECT_EQ(opener.opened().size(), 1);

    // Nothing on this computer opens it: the user is told which file it is.
    platform::RecordingUrlOpener noLauncher(platform::RecordingUrlOpener::Fails);
    // This opener records the URL but reports failure, and the shell's box names the file by its
    // native path.
    dialogs.answer(platform::Ok);
    shell->lvTaskDblClick(entry("notes.txt"));
    EXPECT_EQ(noLauncher.opened(), QList<QUrl>({QUrl::fromLocalFile(file)}));
    EXPECT_EQ(dialogs.last().text, platform::cannotOpenText(QUrl::fromLocalFile(file)));
    EXPECT_TRUE(dialogs.last().text.contains(QDir::toNativeSeparators(file)));
}

TEST_F(CommonTasksTest, DraggingANodeAsksThenAddsItOnce)
{
    dialogs.answer(platform::Ok);
    // 01 has children, so the drop shows only the warning and asks no question, as the count of
    // one dialog proves.
    shell->lvTaskDragDrop(treeNode("01"));
    EXPECT_EQ(dialogs.last().text, "要将模块添加到常用任务中，所选择的节点不能包含子节点。");
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.seen().size(), 1u);

    dialogs.answer(platform::No);
    shell->lvTaskDragDrop(treeNode("0103"));
    EXPECT_EQ(dialogs.last().text, "是否要将选中的模块添加到常用模块中？");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
    EXPECT_TRUE(stored().isEmpty());

    // Every drop asks, so two answers are queued. The second drop finds 0103 already stored and
    // adds no row.
    dialogs.answer(platform::Yes).answer(platform::Yes);
    shell->lvTaskDragDrop(treeNode("0103"));
    shell->lvTaskDragDrop(treeNode("0103"));
    EXPECT_EQ(stored(), QStringList({"0103|2"}));
    EXPECT_EQ(rowTexts(db(), "SELECT sCaption, iIcon, bIsFixed FROM stshTask"),
              QStringList({"奖惩管理|" + treeNode("0103")->data(0, TDMhrms::ImageIndexRole).toString() + "|-1"}));
    platform::Query unset(db());
    // sParam1 and iParam1 must stay NULL rather than hold an empty text or zero.
    unset.setSql("SELECT sParam1 IS NULL AS NoText, iParam1 IS NULL AS NoNumber FROM stshTask");
    unset.open();
    EXPECT_EQ(unset.asInt("NoText"), 1);
    EXPECT_EQ(unset.asInt("NoNumber"), 1);
    EXPECT_EQ(captions(), QStringList({"奖惩管理"}));
    // No override cursor may be left after the drops.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CommonTasksTest, AddingAFileStoresARunModeOneTask)
{
    // An empty file answer means the choice was cancelled, so nothing is stored.
    dialogs.answerFile(QString());
    shell->MN_AddTaskClick();
    EXPECT_TRUE(stored().isEmpty());

    dialogs.answerFile("/home/u/docs/report.doc");
    shell->MN_AddTaskClick();
    const QStringList rows =
        rowTexts(db(), "SELECT iRunMode, sCaption, iIcon, sParam1, bIsFixed FROM stshTask WHERE sUID='clerk'");
    EXPECT_EQ(rows, QStringList({"1|report.doc|1|/home/u/docs/report.doc|-1"}));
    bool numeric = false;
    // The node of a file task is a number stored as text, which the test expects in the range 0 to
    // 99999.
    const int node = db().scalar("SELECT sNode FROM stshTask").toString().toInt(&numeric);
    EXPECT_TRUE(numeric);
    EXPECT_GE(node, 0);
    EXPECT_LE(node, 99999);
    EXPECT_EQ(captions(), QStringList({"report.doc"}));
}

TEST_F(CommonTasksTest, AFileTaskNeverTakesANodeTheUserAlreadyHas)
{
    task("clerk", "1002", 2, "组权限", {}, 1);
    task("clerk", "7", 1, "a.txt", "/a.txt", 2);
    task("other", "8", 1, "b.txt", "/b.txt", 1);
    // Draws are taken in order. 1002 and 7 are already clerk's nodes and are drawn again; 8
    // belongs only to "other", so it is taken and appended after clerk's rows.
    QList<int> draws{1002, 7, 8};
    const QString node = CommonTaskStore::addFileTask(db(), "clerk", "/c.txt", [&] { return draws.takeFirst(); });
    EXPECT_EQ(node, "8");
    EXPECT_EQ(stored(), QStringList({"1002|2", "7|1", "8|1"}));
}

TEST_F(CommonTasksTest, TheContextMenuRemovesEveryRunModeOfTheNode)
{
    task("clerk", "0101", 2, "人员档案管理", {}, 1);
    task("clerk", "0101", 1, "odd.txt", "/odd.txt", 2);
    task("clerk", "42", 1, "file.txt", "/file.txt", 3);
    unreadMessage();
    shell->LoadTaskList();

    shell->lvTask->setCurrentItem(entry("file.txt"));
    dialogs.answer(platform::No);
    shell->MN_DeleteTaskClick();
    // The question names each removed caption in 【】.
    EXPECT_EQ(dialogs.last().text, "是否要将选中的常用任务删除？\n【file.txt】");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
    EXPECT_EQ(stored().size(), 3);

    dialogs.answer(platform::Yes);
    shell->MN_DeleteTaskClick();
    // Only node 42 went; both 0101 rows remain.
    EXPECT_EQ(stored(), QStringList({"0101|2", "0101|1"}));

    shell->lvTask->setCurrentItem(entry("人员档案管理"));
    dialogs.answer(platform::Yes);
    shell->MN_DeleteTaskClick();
    // Removing by node takes every run mode sharing it, and the captions are joined with 、.
    EXPECT_EQ(dialogs.last().text, "是否要将选中的常用任务删除？\n【人员档案管理】、【odd.txt】"); // every run mode goes
    EXPECT_TRUE(stored().isEmpty());

    // The message entry has no row; it comes back with the refresh.
    shell->lvTask->setCurrentItem(entry("有您的留言"));
    dialogs.answer(platform::Yes);
    shell->MN_DeleteTaskClick();
    // The message entry has no stored row, and the refresh after the delete lists it again.
    EXPECT_EQ(captions(), QStringList({"有您的留言"}));
}

TEST_F(CommonTasksTest, DraggingATaskOntoTheTreeRemovesOnlyItsNodeTask)
{
    task("clerk", "0101", 2, "人员档案管理", {}, 1);
    task("clerk", "0101", 1, "odd.txt", "/odd.txt", 2);
    task("clerk", "42", 1, "file.txt", "/file.txt", 3);
    shell->LoadTaskList();

    dialogs.answer(platform::No);
    shell->TreeView1DragDrop(entry("人员档案管理"));
    // The tree drop asks about the dropped caption alone.
    EXPECT_EQ(dialogs.last().text, "是否要将选中的常用任务删除？\n【人员档案管理】"); // the node's task alone
    EXPECT_EQ(stored().size(), 3);

    dialogs.answer(platform::Yes).answer(platform::Yes);
    shell->TreeView1DragDrop(entry("人员档案管理"));
    shell->TreeView1DragDrop(entry("file.txt"));
    // Only 0101's run-mode-2 row is removed. Dropping file.txt removes nothing, so 42|1 and 0101|1
    // remain.
    EXPECT_EQ(stored(), QStringList({"0101|1", "42|1"}));
}

TEST_F(CommonTasksTest, DragTextsAndTheAddButtonsMenu)
{
    shell->TreeView1StartDrag();
    EXPECT_EQ(shell->StatusPanel1->text(),
              "您可以将这个功能拖放到“常用事务栏”中，以后可以快速的启动这个功能。");
    shell->lvTaskStartDrag();
    EXPECT_EQ(shell->StatusPanel1->text(), "您可以将这个功能拖放到“可用资源”中，以便删除它。");

    EXPECT_TRUE(shell->btnAddItem->isEnabled());
    shell->btnAddItem->click();
    EXPECT_TRUE(shell->PopupMenuTask->isVisible());
    EXPECT_EQ(shell->PopupMenuTask->actions().size(), 2);
    shell->PopupMenuTask->close();
}

TEST_F(CommonTasksTest, TheMessageButtonsOpenTheDialogsAndAReplyFollowsTheViewer)
{
    ASSERT_TRUE(shell->btnViewMsg->isEnabled());
    ASSERT_TRUE(shell->btnWriteMsg->isEnabled());
    dialogs.answerModal(QDialog::Rejected);
    shell->btnWriteMsg->click();
    EXPECT_EQ(dialogs.last().caption, "留言");

    dialogs.answerModal(QDialog::Rejected);
    shell->btnViewMsg->click();
    EXPECT_EQ(dialogs.last().caption, "内部留言管理");
    EXPECT_EQ(dialogs.seen().size(), 2u);

    // The viewer is accepted, which leads to a write dialog; that dialog is rejected after a check
    // of its receiver.
    dialogs.answerModal(QDialog::Accepted).answerModal(QDialog::Rejected, [](QDialog &d) {
        EXPECT_EQ(static_cast<TfrmLevMsg &>(d).edtReceiver->text(), ""); // a reply has no recipient yet
    });
    shell->btnViewMsg->click();
    ASSERT_EQ(dialogs.seen().size(), 4u);
    EXPECT_EQ(dialogs.seen()[2].caption, "内部留言管理");
    EXPECT_EQ(dialogs.seen()[3].caption, "留言");
}

} // namespace

namespace {

// Another copy (the same user elsewhere) changes the tasks after the panel
// read them: a removal that no longer takes what the panel lists is refused
// and removes nothing.
TEST_F(CommonTasksTest, ARemovalOverAnotherCopysChangeIsRefused)
{
    // Runs a write and returns the engine text of a RecordChangedError, or an empty string if the
    // write succeeded.
    const auto refusal = [](const std::function<void()> &write) {
        return [write] {
            try {
                write();
            } catch (const platform::RecordChangedError &e) {
                return e.engineText();
            }
            return QString();
        };
    };
    const auto removeBoth = [&] { return refusal([this] { CommonTaskStore::removeTask(db(), "clerk", "0101", 2); }); };
    const auto removeNode = [&] {
        return refusal([this] { CommonTaskStore::removeNodeTask(db(), "clerk", "0101", 1); });
    };
    // Each case names the table, the statement the other copy runs, and the removal that must then
    // be refused.
    const std::vector<AnotherCopyCase> cases{
        {"every run mode, one removed", "stshTask", "DELETE FROM stshTask WHERE sNode='0101' AND iRunMode=1",
         removeBoth},
        {"every run mode, one added", "stshTask",
         "INSERT INTO stshTask (sUID,sNode,iRunMode,sCaption,iIcon,bIsFixed,iTaskNo) "
         "VALUES ('clerk','0101',3,'x',1,-1,9)",
         removeBoth},
        {"the node's task, removed", "stshTask", "DELETE FROM stshTask WHERE sNode='0101' AND iRunMode=2", removeNode},
    };
    // The last argument puts back the two 0101 rows that both removals expect to find.
    expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] {
        db().execute("DELETE FROM stshTask");
        task("clerk", "0101", 2, "人员档案管理", {}, 1);
        task("clerk", "0101", 1, "odd.txt", "/odd.txt", 2);
    });
}

// Through the panel: a task removed elsewhere, and a node added elsewhere
// that the panel does not show yet, give one box each and the panel read
// again.
TEST_F(CommonTasksTest, ThePanelReadsAgainAfterAChangeElsewhere)
{
    task("clerk", "42", 1, "file.txt", "/file.txt", 1);
    shell->LoadTaskList();
    // Another copy removes the row the panel still lists.
    runOn(env.location(), "DELETE FROM stshTask WHERE sNode='42'");
    shell->lvTask->setCurrentItem(entry("file.txt"));
    // Yes answers the delete question and Ok answers the refusal box; the list is then read again
    // and comes back empty.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    shell->MN_DeleteTaskClick();
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    EXPECT_TRUE(captions().isEmpty());

    runOn(env.location(), "INSERT INTO stshTask (sUID,sNode,iRunMode,sCaption,iIcon,bIsFixed,iTaskNo) "
                          "VALUES ('clerk','0103',2,'奖惩管理',1,-1,1)");
    dialogs.answer(platform::Yes).answer(platform::Ok);
    // Another copy has already stored 0103, so this add is refused, and the reread list then shows
    // the row.
    shell->lvTaskDragDrop(treeNode("0103"));
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    EXPECT_EQ(stored(), QStringList({"0103|2"}));
    EXPECT_EQ(captions(), QStringList({"奖惩管理"}));
    const size_t seen = dialogs.seen().size();
    dialogs.answer(platform::Yes);
    shell->lvTaskDragDrop(treeNode("0103")); // listed now: nothing to add, nothing to say
    // Exactly one dialog, the question; no refusal and no second row follow.
    EXPECT_EQ(dialogs.seen().size(), seen + 1);
}

} // namespace
