#include "support/refused_writes.h"
#include "core/core_windows.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/rights/frm_power.h"
#include "core/rights/resource_code_tree.h"
#include "core/users/account_store.h"
#include "core/widgets/node_drag_tree.h"
#include "platform/db/query.h"
#include "platform/ui/guarded_slot.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/going_on.h"
#include "support/another_copy_at_work.h"
#include "support/user_clicks.h"
#include "support/scoped_core_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::DialogIcon;

namespace {

const QString kGrantQuestion = "将在“所有可用资源树”中选中的资源节点添加到当前用户组可用资源树里面吗？";
const QString kRevokeQuestion = "将在“用户组成员可用资源树”中选中的资源节点删除吗？";

class RightsWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        seed();
    }
    void seed()
    {
        for (const auto &[name, group] : {std::pair<QString, QString>{"zhang", "财务"}, {"wang", "O'Neil's"}})
            db().execute("INSERT INTO tLogin (uID,uGroup) VALUES (:n,:g)", {{"n", name}, {"g", group}});
        for (const char *code : {"02", "0201", "0202x"})
            db().execute("INSERT INTO tUserPower (uID,uRes) VALUES ('财务',:c)", {{"c", code}});
        db().execute("UPDATE tUserPower SET iNew=1,iEdit=0,iDelete=1 WHERE uID='财务' AND uRes='0201'");
    }
    void TearDown() override { w.reset(); }
    void open() { w = std::make_unique<TfrmPower>(); }
    void chooseGroup(const QString &group) { w->cbGroup->setCurrentIndex(w->cbGroup->findText(group)); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    QStringList rows(const QString &group)
    {
        platform::Query q(db());
        q.setSql("SELECT uRes FROM tUserPower WHERE uID=:g ORDER BY uRes");
        q.bind("g", group);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString("uRes");
        return out;
    }
    static void walk(QTreeWidgetItem *node, int depth, QStringList &out)
    {
        out << QString(depth * 2, ' ') + node->text(0);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1, out);
    }
    // The tree indented by depth, one node a line.
    static QStringList shape(QTreeWidget *tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0, out);
        return out;
    }
    // The code the list gives each node, in depth-first order.
    static QStringList codesByNode(QTreeWidget *tree, const QStringList &codes)
    {
        QStringList out;
        std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *n) {
            out << TDMhrms::TreeNodeCode(codes, n);
            for (int i = 0; i < n->childCount(); ++i)
                visit(n->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            visit(tree->topLevelItem(i));
        return out;
    }
    static QTreeWidgetItem *byText(QTreeWidget *tree, const QString &text, int skip = 0)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() > skip ? found[skip] : nullptr;
    }
    QTreeWidgetItem *groupNodeWithCode(const QString &code)
    {
        const int index = w->GroupCodes.indexOf(code);
        QTreeWidgetItem *found = nullptr;
        std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *n) {
            if (TDMhrms::TreeAbsoluteIndex(n) == index)
                found = n;
            for (int i = 0; i < n->childCount(); ++i)
                visit(n->child(i));
        };
        for (int i = 0; i < w->TV_Group->topLevelItemCount(); ++i)
            visit(w->TV_Group->topLevelItem(i));
        return found;
    }

    std::unique_ptr<TfrmPower> w;
};

TEST_F(RightsWindowTest, OpeningListsTheGroupsTheWholeTreeAndTheFirstGroupsGrants)
{
    open();
    QStringList groups;
    for (int i = 0; i < w->cbGroup->count(); ++i)
        groups << w->cbGroup->itemText(i);
    EXPECT_EQ(groups, QStringList({"O'Neil's", "系统管理员", "财务"}));
    EXPECT_EQ(w->CurrentGroupName(), "O'Neil's");
    EXPECT_EQ(shape(w->TV_Group), QStringList({"首页"}));
    EXPECT_EQ(w->GroupCodes, QStringList({""}));

    // Every resource node in code order under "首页", all of it open.
    ASSERT_EQ(w->TV_All->topLevelItemCount(), 1);
    QTreeWidgetItem *root = w->TV_All->topLevelItem(0);
    EXPECT_EQ(root->text(0), "首页");
    EXPECT_EQ(root->data(0, TDMhrms::ImageIndexRole).toInt(), 0);
    EXPECT_EQ(root->childCount(), 5);
    EXPECT_EQ(root->child(1)->text(0), "工资管理");
    EXPECT_EQ(root->child(1)->child(0)->text(0), "工资管理");
    EXPECT_EQ(root->child(1)->child(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 21);
    EXPECT_EQ(root->child(1)->child(0)->data(0, ResourceCodeTree::selectedImageRole()).toInt(), 27);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(0)->isExpanded());
    platform::Query q(db());
    q.setSql("SELECT fID FROM tModule WHERE fID<>'' ORDER BY fID");
    q.open();
    QStringList all = {""};
    for (q.first(); !q.eof(); q.next())
        all << q.asString("fID");
    EXPECT_EQ(w->AllCodes, all);
    EXPECT_EQ(codesByNode(w->TV_All, w->AllCodes), all);
}

TEST_F(RightsWindowTest, TheGroupTreeFollowsTheStoredCodes)
{
    // An odd code loses its flag character; 0301 has no parent row and hangs
    // under the root, not under 02, which holds its level slot.
    db().execute("INSERT INTO tUserPower (uID,uRes) VALUES ('财务','0301'),('财务','0203')");
    db().execute("UPDATE tUserPower SET uRes='0299' WHERE uRes='0203'"); // a code without a resource node
    open();
    chooseGroup("财务");
    EXPECT_EQ(shape(w->TV_Group), QStringList({"首页", "  工资管理", "    工资管理", "    工资账套维护", "    0299",
                                               "  投保人管理"}));
    EXPECT_EQ(w->GroupCodes, QStringList({"", "02", "0201", "0202", "0299", "0301"}));
    EXPECT_EQ(codesByNode(w->TV_Group, w->GroupCodes), w->GroupCodes);
    EXPECT_EQ(groupNodeWithCode("0202")->data(0, TDMhrms::ImageIndexRole).toInt(), 21);
}

TEST_F(RightsWindowTest, GrantingAsksOnTheButtonButNotOnADrop)
{
    open();
    chooseGroup("O'Neil's");
    w->TV_All->setCurrentItem(byText(w->TV_All, "社会保险"));
    dialogs.answer(platform::No);
    w->SB_AddClick();
    EXPECT_TRUE(rows("O'Neil's").isEmpty());
    dialogs.answer(platform::Yes);
    w->SB_AddClick();
    for (const SeenDialog &d : dialogs.seen()) {
        EXPECT_EQ(d.caption, "提示");
        EXPECT_EQ(d.text, kGrantQuestion + "\n用户组【O'Neil's】");
        EXPECT_EQ(d.icon, DialogIcon::Question);
        EXPECT_EQ(d.buttons, platform::Yes | platform::No);
    }
    EXPECT_EQ(rows("O'Neil's"), QStringList({"03", "0301", "0302"}));
    EXPECT_EQ(shape(w->TV_Group), QStringList({"首页", "  社会保险", "    投保人管理", "    社保数据管理"}));

    w->TreeDragDrop(w->TV_All, byText(w->TV_All, "证照管理")); // a deep node brings its parent
    EXPECT_EQ(rows("O'Neil's"), QStringList({"03", "0301", "0302", "04", "0401"}));
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(codesByNode(w->TV_Group, w->GroupCodes), w->GroupCodes);
}

TEST_F(RightsWindowTest, GrantingTheRootGrantsTheWholeTreeAndRevokingItTakesItAllAway)
{
    const QStringList everyNode = [this] {
        platform::Query q(db());
        q.setSql("SELECT fID FROM tModule WHERE fID<>'' ORDER BY fID");
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString("fID");
        return out;
    }();
    ASSERT_GT(everyNode.size(), 10);
    open();
    chooseGroup("财务");
    QTreeWidgetItem *root = w->TV_All->topLevelItem(0);
    ASSERT_EQ(root->text(0), "首页");
    w->TV_All->setCurrentItem(root);
    dialogs.answer(platform::Yes);
    w->SB_AddClick();
    EXPECT_EQ(rows("财务"), everyNode);
    // As any re-grant: the rows are written anew, so the flags start empty.
    EXPECT_EQ(db().scalar("SELECT COALESCE(iNew,0)+COALESCE(iDelete,0) FROM tUserPower "
                          "WHERE uID='财务' AND uRes='0201'").toInt(), 0);
    EXPECT_EQ(shape(w->TV_Group).size(), everyNode.size() + 1);
    EXPECT_EQ(codesByNode(w->TV_Group, w->GroupCodes), w->GroupCodes);

    chooseGroup("O'Neil's");
    w->TreeDragDrop(w->TV_All, root); // a drop asks nothing
    EXPECT_EQ(rows("O'Neil's"), everyNode);
    EXPECT_EQ(rows("财务"), everyNode);

    w->TV_Group->setCurrentItem(w->TV_Group->topLevelItem(0));
    dialogs.answer(platform::No);
    w->SB_DelClick();
    EXPECT_EQ(rows("O'Neil's"), everyNode);
    dialogs.answer(platform::Yes);
    w->SB_DelClick();
    EXPECT_TRUE(rows("O'Neil's").isEmpty());
    EXPECT_EQ(shape(w->TV_Group), QStringList({"首页"}));
    EXPECT_EQ(rows("财务"), everyNode);
    ASSERT_EQ(dialogs.seen().size(), 3u);
    EXPECT_EQ(dialogs.seen()[0].text, kGrantQuestion + "\n用户组【财务】");
    // The root and every node under it, a few by name and all by their count.
    EXPECT_EQ(dialogs.seen()[2].text, kRevokeQuestion + "\n用户组【O'Neil's】：首页、人事管理、人员档案管理等共"
                                          + QString::number(everyNode.size() + 1) + "项");
}

TEST_F(RightsWindowTest, RevokingAsksOnTheButtonAndOnADrop)
{
    open();
    chooseGroup("财务");
    w->TV_Group->setCurrentItem(groupNodeWithCode("0201"));
    dialogs.answer(platform::Yes);
    w->SB_DelClick();
    EXPECT_EQ(rows("财务"), QStringList({"02", "0202x"}));
    dialogs.answer(platform::No);
    w->TreeDragDrop(w->TV_Group, groupNodeWithCode("02"));
    EXPECT_EQ(rows("财务"), QStringList({"02", "0202x"}));
    dialogs.answer(platform::Yes);
    w->TreeDragDrop(w->TV_Group, w->TV_Group->topLevelItem(0)); // the root: everything
    EXPECT_TRUE(rows("财务").isEmpty());
    EXPECT_EQ(shape(w->TV_Group), QStringList({"首页"}));
    ASSERT_EQ(dialogs.seen().size(), 3u);
    const QStringList named = {"工资管理", "工资管理、工资账套维护", "首页、工资管理、工资账套维护"};
    for (size_t i = 0; i < dialogs.seen().size(); ++i) {
        const SeenDialog &d = dialogs.seen()[i];
        EXPECT_EQ(d.caption, "提示");
        EXPECT_EQ(d.text, kRevokeQuestion + "\n用户组【财务】：" + named[qsizetype(i)]);
        EXPECT_EQ(d.icon, DialogIcon::Question);
    }
}

// Revoking takes the rights of the group the tree shows, which its question
// names, also after the group box was turned to another group whose read
// failed (the box goes back to the group shown).
TEST_F(RightsWindowTest, RevokingTakesTheRightsOfTheGroupTheTreeShows)
{
    open();
    chooseGroup("财务");
    db().execute("INSERT INTO tUserPower (uID,uRes) VALUES ('O''Neil''s', '0201')");
    const QStringList theOthers = rows("O'Neil's");
    db().execute("ALTER TABLE tModule RENAME TO tModuleAway"); // the group's read fails
    dialogs.answer(platform::Ok);
    chooseGroup("O'Neil's");
    db().execute("ALTER TABLE tModuleAway RENAME TO tModule");
    ASSERT_EQ(w->cbGroup->currentText(), QStringLiteral("财务"));
    w->TV_Group->setCurrentItem(groupNodeWithCode("0201"));
    dialogs.answer(platform::Yes);
    w->SB_DelClick();
    EXPECT_EQ(dialogs.last().text, kRevokeQuestion + "\n用户组【财务】：工资管理");
    EXPECT_EQ(rows("财务"), QStringList({"02", "0202x"}));
    EXPECT_EQ(rows("O'Neil's"), theOthers);
}

// 待授权用户组 with 32 more groups, Down tapped 30 times on it, the taps
// after the first queued behind it as a quick hand queues them on a slow
// link: one group's rights are read after the last tap, the group the box
// shows; a key whose read is still owed when the window closes reads nothing.
TEST_F(RightsWindowTest, TappedKeysOnTheGroupBoxReadTheGroupTheyStopOn)
{
    for (int i = 1; i <= 32; ++i)
        db().execute("INSERT INTO tLogin (uID,uGroup) VALUES (:n,:g)",
                     {{"n", QStringLiteral("u%1").arg(i)}, {"g", QStringLiteral("组%1").arg(i, 2, 10, QChar(u'0'))}});
    open();
    w->show();
    w->cbGroup->setFocus();
    ASSERT_EQ(w->cbGroup->currentIndex(), 0);
    qint64 before = db().statementCount();
    w->cbGroup->setCurrentIndex(30);
    const qint64 oneGroup = db().statementCount() - before;
    ASSERT_GT(oneGroup, 0);
    w->cbGroup->setCurrentIndex(0);

    before = db().statementCount();
    testing_support::sendKey(w->cbGroup, QEvent::KeyPress, Qt::Key_Down);
    testing_support::sendKey(w->cbGroup, QEvent::KeyRelease, Qt::Key_Down);
    for (int i = 1; i < 30; ++i)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(w->cbGroup, new QKeyEvent(type, Qt::Key_Down, Qt::NoModifier));
    testing_support::settle();
    EXPECT_EQ(w->cbGroup->currentIndex(), 30);
    EXPECT_EQ(db().statementCount() - before, oneGroup);
    EXPECT_EQ(*w->ShownGroup, w->cbGroup->currentText());

    const QString shown = *w->ShownGroup;
    testing_support::sendKey(w->cbGroup, QEvent::KeyPress, Qt::Key_Down);
    w->close();
    testing_support::settle();
    EXPECT_EQ(*w->ShownGroup, shown);
}

// A group whose read the engine refused is not shown: the group box goes
// back to the group whose rights the tree lists, and a grant, by the button
// or by a drop, goes to that group, which the button's question names.
TEST_F(RightsWindowTest, AfterAGroupsFailedReadTheBoxAndTheGrantsStayWithTheGroupShown)
{
    open();
    chooseGroup("财务");
    const QStringList shown = shape(w->TV_Group);
    const QStringList theOthers = rows("O'Neil's");
    db().execute("ALTER TABLE tModule RENAME TO tModuleAway"); // the engine refuses the group's read
    dialogs.answer(platform::Ok);
    chooseGroup("O'Neil's");
    db().execute("ALTER TABLE tModuleAway RENAME TO tModule");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(w->cbGroup->currentText(), "财务");
    EXPECT_EQ(w->CurrentGroupName(), "财务");
    EXPECT_EQ(shape(w->TV_Group), shown);

    w->TV_All->setCurrentItem(byText(w->TV_All, "社会保险"));
    dialogs.answer(platform::Yes);
    w->SB_AddClick();
    EXPECT_EQ(dialogs.last().text, kGrantQuestion + "\n用户组【财务】");
    w->TreeDragDrop(w->TV_All, byText(w->TV_All, "证照管理"));
    EXPECT_EQ(rows("财务"), QStringList({"02", "0201", "0202x", "03", "0301", "0302", "04", "0401"}));
    EXPECT_EQ(rows("O'Neil's"), theOthers);
    EXPECT_EQ(w->cbGroup->currentText(), "财务");
}

// A grant reads back the rights of the group it went to, the one the tree
// shows, even with the group box standing on another group whose rights were
// never read.
TEST_F(RightsWindowTest, AGrantShowsTheRightsOfTheGroupItWentTo)
{
    open();
    chooseGroup("财务");
    const QStringList theOthers = rows("O'Neil's");
    {
        const QSignalBlocker unread(w->cbGroup);
        chooseGroup("O'Neil's");
    }
    w->TV_All->setCurrentItem(byText(w->TV_All, "社会保险"));
    dialogs.answer(platform::Yes);
    w->SB_AddClick();
    EXPECT_EQ(dialogs.last().text, kGrantQuestion + "\n用户组【财务】");
    const QStringList granted{"02", "0201", "0202x", "03", "0301", "0302"};
    ASSERT_EQ(rows("财务"), granted);
    EXPECT_EQ(rows("O'Neil's"), theOthers);
    TfrmPower fresh;
    fresh.cbGroup->setCurrentIndex(fresh.cbGroup->findText("财务"));
    EXPECT_EQ(shape(w->TV_Group), shape(fresh.TV_Group)) << "the tree shows 财务's rights";
    w->TV_Group->setCurrentItem(groupNodeWithCode("0201"));
    EXPECT_TRUE(w->CB_CanAdd->isChecked()) << "the flags are 财务's";
    EXPECT_TRUE(w->CB_CanDel->isChecked());
}

TEST_F(RightsWindowTest, TheOperationPanelShowsForItsFiveResourcesAndSavesTheFlags)
{
    db().execute("INSERT INTO tUserPower (uID,uRes) SELECT '财务', fID FROM tModule WHERE fID LIKE '01%'");
    open();
    chooseGroup("财务");
    struct Case {
        QString code;
        bool shown;
    };
    for (const Case &c : QList<Case>{{"", false}, {"01", false}, {"0101", true}, {"0102", false}, {"0103", true},
                                     {"0104", true}, {"0105", true}, {"02", false}, {"0201", true}}) {
        SCOPED_TRACE(c.code.toStdString());
        w->TV_Group->setCurrentItem(groupNodeWithCode(c.code));
        EXPECT_EQ(!w->Pnl_perControl->isHidden(), c.shown);
    }
    // 0201 loaded its row; 0101 has empty flags; a code without a row keeps the boxes.
    auto boxes = [this]() {
        return QString("%1%2%3").arg(w->CB_CanAdd->isChecked()).arg(w->CB_CanMod->isChecked()).arg(w->CB_CanDel->isChecked());
    };
    EXPECT_EQ(boxes(), "101");
    w->TV_Group->setCurrentItem(groupNodeWithCode("0101"));
    EXPECT_EQ(boxes(), "000");
    w->CB_CanMod->setChecked(true);
    dialogs.answer(platform::Ok);
    w->SBtn_ModalContrlOKClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_EQ(db().scalar("SELECT '' || iNew || iEdit || iDelete FROM tUserPower WHERE uID='财务' AND uRes='0101'").toString(),
              "010");
    db().execute("DELETE FROM tUserPower WHERE uID='财务' AND uRes='0103'");
    w->TV_Group->setCurrentItem(groupNodeWithCode("0103"));
    EXPECT_EQ(boxes(), "010");
}

TEST_F(RightsWindowTest, DatabaseFailuresOfTheFlagsSayAccessError)
{
    open();
    chooseGroup("财务");
    w->TV_Group->setCurrentItem(groupNodeWithCode("0201"));
    testing_support::refuseWrites(db(), "keep_flags", "UPDATE", "tUserPower");
    w->CB_CanMod->setChecked(true);
    dialogs.answer(platform::Ok);
    w->SBtn_ModalContrlOKClick();
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "访问数据库出错");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
    EXPECT_EQ(db().scalar("SELECT iEdit FROM tUserPower WHERE uID='财务' AND uRes='0201'").toInt(), 0);

    w->TV_Group->setCurrentItem(groupNodeWithCode("02"));
    db().execute("ALTER TABLE tUserPower RENAME TO tUserPowerGone");
    dialogs.answer(platform::Ok);
    w->TV_Group->setCurrentItem(groupNodeWithCode("0201"));
    EXPECT_EQ(dialogs.last().text, "访问数据库出错");
    EXPECT_EQ(dialogs.seen().size(), 2u);
}

TEST_F(RightsWindowTest, AFailingGrantLeavesTheGroupTreeAsItWas)
{
    open();
    chooseGroup("财务");
    const QStringList before = shape(w->TV_Group);
    testing_support::refuseWrites(db(), "no_new_rights", "INSERT", "tUserPower");
    EXPECT_THROW(w->GrantNode(byText(w->TV_All, "工资管理")), platform::DbError);
    EXPECT_EQ(rows("财务"), QStringList({"02", "0201", "0202x"}));
    EXPECT_EQ(shape(w->TV_Group), before);
}

TEST_F(RightsWindowTest, WithoutAccountsThereIsNoGroupAndNoGroupTree)
{
    db().execute("DELETE FROM tLogin");
    open();
    EXPECT_EQ(w->cbGroup->count(), 0);
    EXPECT_EQ(w->TV_Group->topLevelItemCount(), 0);
    EXPECT_TRUE(w->GroupCodes.isEmpty());
    w->GrantNode(w->TV_All->topLevelItem(0)); // nobody to grant to
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tUserPower WHERE uID=''").toInt(), 0);
}

TEST_F(RightsWindowTest, NodeRightsOpensOneWindowWhateverItsFormName)
{
    const testing_support::ScopedCoreWindows registered;
    dm().OpenModule("frmPower", "1002");
    ASSERT_FALSE(frmPower.isNull());
    QPointer<TfrmPower> first = frmPower;
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "用户组权限设定");
    dm().OpenModule("", "1002");
    EXPECT_EQ(frmPower.data(), first.data());
    first->SB_CloseClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmPower.isNull());
}

} // namespace

namespace {

// Another copy of the program deletes the group shown, or changes its rights,
// after the window read them: the window's grant, revoke or flags are refused
// with one box, store nothing, and the groups and the group's rights are read
// again (a group gone is no longer offered, and no other group takes its
// place).
TEST_F(RightsWindowTest, AWriteOverAnotherCopysChangeIsRefusedAndTheGroupsAreReadAgain)
{
    const QStringList groupGone{"DELETE FROM tLogin WHERE uGroup='财务'", "DELETE FROM tUserPower WHERE uID='财务'"};
    struct Case {
        const char *what;
        QStringList otherCopy;
        std::function<void()> mark; // the node marked (and its flags read) before the other copy's change
        std::function<void()> write;
        int boxes; // the question, if any, and the refusal
        QStringList groupsAfter;
        QString shownAfter;
    };
    const QList<Case> cases = {
        {"grant to a group deleted", groupGone, [this] { w->TV_All->setCurrentItem(byText(w->TV_All, "社会保险")); },
         [this] {
             dialogs.answer(platform::Yes).answer(platform::Ok);
             w->SB_AddClick();
         },
         2, {"O'Neil's", "系统管理员"}, ""},
        {"revoke of a node granted more below it elsewhere",
         {"INSERT INTO tUserPower (uID,uRes) VALUES ('财务','0203')"},
         [this] { w->TV_Group->setCurrentItem(groupNodeWithCode("02")); },
         [this] {
             dialogs.answer(platform::Yes).answer(platform::Ok);
             w->SB_DelClick();
         },
         2, {"O'Neil's", "系统管理员", "财务"}, "财务"},
        {"flags changed elsewhere", {"UPDATE tUserPower SET iEdit=1 WHERE uID='财务' AND uRes='0201'"},
         [this] { w->TV_Group->setCurrentItem(groupNodeWithCode("0201")); },
         [this] {
             w->CB_CanDel->setChecked(false);
             dialogs.answer(platform::Ok);
             w->SBtn_ModalContrlOKClick();
         },
         1, {"O'Neil's", "系统管理员", "财务"}, "财务"},
        {"flags of a group deleted", groupGone, [this] { w->TV_Group->setCurrentItem(groupNodeWithCode("0201")); },
         [this] {
             dialogs.answer(platform::Ok);
             w->SBtn_ModalContrlOKClick();
         },
         1, {"O'Neil's", "系统管理员"}, ""},
    };
    const auto restore = [this] {
        db().execute("DELETE FROM tLogin WHERE uID IN ('zhang','wang')");
        db().execute("DELETE FROM tUserPower WHERE uID='财务'");
        seed();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        open();
        chooseGroup("财务");
        c.mark();
        // What the write would change stays as the other copy left it.
        for (const QString &statement : c.otherCopy)
            runOn(env.location(), statement);
        const QStringList rights = rowTexts(db(), "SELECT * FROM tUserPower ORDER BY uID,uRes");
        const size_t seen = dialogs.seen().size();
        RunGuarded(c.write);
        EXPECT_EQ(dialogs.seen().size(), seen + size_t(c.boxes));
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_EQ(rowTexts(db(), "SELECT * FROM tUserPower ORDER BY uID,uRes"), rights);
        QStringList groups;
        for (int i = 0; i < w->cbGroup->count(); ++i)
            groups << w->cbGroup->itemText(i);
        EXPECT_EQ(groups, c.groupsAfter);
        EXPECT_EQ(w->CurrentGroupName(), c.shownAfter);
        TfrmPower fresh;
        fresh.cbGroup->setCurrentIndex(fresh.cbGroup->findText(c.shownAfter));
        if (c.shownAfter.isEmpty())
            EXPECT_EQ(w->TV_Group->topLevelItemCount(), 0);
        else
            EXPECT_EQ(shape(w->TV_Group), shape(fresh.TV_Group)) << "the group's rights as stored";
    }
}

} // namespace

namespace {

// Another copy deletes the group's only account (and with it the group's
// rights) while the window's grant stands between its check of the group
// and its insert: the delete waits for the grant to end and then takes the
// rights just granted too, so that no rights are left without an account.
TEST_F(RightsWindowTest, AnotherCopysDeleteOfTheGroupWaitsForAGrantUnderWay)
{
    open();
    chooseGroup("财务");
    QString otherFailure;
    AnotherCopyAtWork other(env.location(), [&](platform::Database &own) {
        AccountStore::SaveRequest deleteZhang;
        deleteZhang.deletions = {"zhang"};
        try {
            AccountStore::Save(own, deleteZhang);
        } catch (const platform::DbError &e) {
            otherFailure = e.engineText();
        }
    });
    bool otherWaited = false, let = false;
    db().setBeforeStatement([&](const QString &statement) {
        if (!let && statement.contains("INSERT INTO tUserPower")) {
            let = true;
            otherWaited = other.goAndSeeItWait();
        }
    });
    RunGuarded([&] { w->GrantNode(byText(w->TV_All, "社会保险")); });
    db().setBeforeStatement({});
    other.finish();
    EXPECT_TRUE(otherWaited) << "the other copy's delete did not wait for the grant";
    EXPECT_EQ(otherFailure, QString());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tLogin WHERE uGroup='财务'").toInt(), 0);
    EXPECT_EQ(rows("财务"), QStringList());
}

} // namespace
