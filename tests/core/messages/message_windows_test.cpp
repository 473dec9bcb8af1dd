/*
 * Tests the message windows: TfrmLevMsg for writing, TfrmSelectUser for picking recipients and
 * TfrmViewMsg for reading, plus the MessageDialogs calls that open them modally. ShellUser stands
 * for the signed-in account and is the sender of new messages and the receiver whose messages are
 * listed. Windows are driven through their handler methods, and results are read from their
 * widgets, from the boxes scripted in `dialogs` and from stshMessages. MessageViewerTest seeds
 * five messages and loads a viewer before each test. The last test has another copy delete listed
 * messages to check the refusal and the reload.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/messages/frm_lev_msg.h"
#include "core/messages/frm_select_user.h"
#include "core/messages/frm_view_msg.h"
#include "core/messages/message_dialogs.h"
#include "core/shell/frm_shell_main.h"
#include "core/widgets/node_drag_tree.h"
#include "support/data_module_fixture.h"
#include "support/going_on.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::DialogIcon;

namespace {

class MessageWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The account written as -1 is disabled, so the picker tests can check that it is never
        // offered.
        db().execute("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES ('zhang','财务','',0), "
                     "('li','财务','',-1), ('wang','HR','',0), ('an','财务','',0)");
        // Messages are sent as, and listed for, this account; TearDown clears it again.
        ShellUser = "zhang";
    }
    void TearDown() override { ShellUser.clear(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // Inserts one message directly, storing viewed as -1 and unread as 0 like the store does.
    void message(int id, const QString &sender, const QString &receiver, const QString &time, bool viewed,
                 const QString &memo = "text")
    {
        db().execute("INSERT INTO stshMessages (iID,sSender,sReceiver,sMemo,dTime,bIsViewed) "
                     "VALUES (:i,:s,:r,:m,:t,:v)",
                     {{"i", id}, {"s", sender}, {"r", receiver}, {"m", memo}, {"t", time}, {"v", viewed ? -1 : 0}});
    }
    // Reads one column of the top-level items only; group children are read with children().
    static QStringList column(QTreeWidget *list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    static QStringList children(QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
    // Returns the stored flag as text, "-1" or "0", as the tests compare it.
    QString viewed(int id)
    {
        return db().scalar("SELECT bIsViewed FROM stshMessages WHERE iID=:i", {{"i", id}}).toString();
    }
};

TEST_F(MessageWindowTest, SendingRefusesMissingRecipientsAndBlankText)
{
    // The same window is reused for every case, so each refusal must leave it open and usable.
    TfrmLevMsg w;
    struct Case {
        QString receiver;
        QString memo;
        QString message;
    };
    // "a" lacks its closing semicolon and so counts as no recipient; the last case has a recipient
    // but only blank text.
    for (const Case &c : {Case{"", "hello", "请选择收件人"}, Case{"a", "hello", "请选择收件人"},
                          Case{"li;", "  \n ", "请输入留言内容。"}}) {
        w.edtReceiver->setText(c.receiver);
        w.Memo1->setPlainText(c.memo);
        dialogs.answer(platform::Ok);
        w.btnSendClick();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stshMessages").toInt(), 0);
}

TEST_F(MessageWindowTest, SendingStoresTheMemoForEachRecipientAndCloses)
{
    TfrmLevMsg w;
    // The recipient field is read-only, so the test sets its text in code.
    EXPECT_TRUE(w.edtReceiver->isReadOnly());
    w.edtReceiver->setText("li;a;");
    w.Memo1->setPlainText(" first\nsecond\n");
    w.btnSendClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The sender is ShellUser, and the memo is stored with CR LF line ends.
    EXPECT_EQ(rowTexts(db(), "SELECT iID, sSender, sReceiver, sMemo, dTime, bIsViewed FROM stshMessages ORDER BY iID"),
              QStringList({"1|zhang|li| first\r\nsecond\r\n|2026-01-15 09:30:00|0",
                           "2|zhang|a| first\r\nsecond\r\n|2026-01-15 09:30:00|0"}));
}

TEST_F(MessageWindowTest, TheMemoTakesAtMost255Characters)
{
    TfrmLevMsg w;
    w.Memo1->setPlainText(QString(300, 'x'));
    // A 300-character text is cut to 255 characters.
    EXPECT_EQ(w.Memo1->toPlainText().size(), 255);
}

TEST_F(MessageWindowTest, ThePickerOffersEnabledAccountsAndLoadsGroupsOnExpanding)
{
    TfrmSelectUser w;
    ASSERT_EQ(w.tvUser->topLevelItemCount(), 4);
    // The all-users node comes first, then the groups, including the group of admin from the new
    // database.
    EXPECT_EQ(column(w.tvUser, 0), QStringList({"所有用户", "HR", "系统管理员", "财务"}));
    QTreeWidgetItem *all = w.tvUser->topLevelItem(0);
    EXPECT_TRUE(all->isExpanded());
    EXPECT_EQ(children(all), QStringList({"admin", "an", "wang", "zhang"}));
    QTreeWidgetItem *finance = w.tvUser->topLevelItem(3);
    // A group node holds one placeholder child until it is expanded, and only then is it filled
    // with that group's accounts.
    EXPECT_EQ(finance->childCount(), 1); // the placeholder
    finance->setExpanded(true);
    EXPECT_EQ(children(finance), QStringList({"an", "zhang"}));
    EXPECT_EQ(finance->child(0)->data(0, TDMhrms::ImageIndexRole).toInt(), TfrmSelectUser::AccountImage);
}

TEST_F(MessageWindowTest, ThePickerAddsAccountsOnceAndRemovesTheSelected)
{
    TfrmSelectUser w;
    w.SetUsers({"li", "x"});
    // Names passed to SetUsers are listed with an empty group column.
    EXPECT_EQ(column(w.lvUsers, 0), QStringList({"li", "x"}));
    EXPECT_EQ(column(w.lvUsers, 1), QStringList({"", ""}));
    EXPECT_FALSE(w.btnDel->isEnabled());

    QTreeWidgetItem *all = w.tvUser->topLevelItem(0);
    QTreeWidgetItem *finance = w.tvUser->topLevelItem(3);
    w.tvUser->setCurrentItem(finance);
    // A group node cannot be added: the button is disabled, and neither calling the handler nor
    // dropping the node changes the list.
    EXPECT_FALSE(w.btnAdd->isEnabled()); // a group node has (placeholder) children
    w.btnAddClick();
    w.lvUsersDragDrop(finance);
    EXPECT_EQ(w.lvUsers->topLevelItemCount(), 2);

    w.tvUser->setCurrentItem(all->child(3)); // zhang
    EXPECT_TRUE(w.btnAdd->isEnabled());
    // Adding the same account twice lists it once, and dropping it again from its group does not
    // repeat it.
    w.btnAddClick();
    w.btnAddClick();
    finance->setExpanded(true);
    w.lvUsersDragDrop(finance->child(0)); // an, from its group
    w.lvUsersDragDrop(finance->child(1)); // zhang again
    EXPECT_EQ(column(w.lvUsers, 0), QStringList({"li", "x", "zhang", "an"}));
    // The group column records the node an account was taken from: the all-users node or the group
    // itself.
    EXPECT_EQ(column(w.lvUsers, 1), QStringList({"", "", "所有用户", "财务"}));

    w.lvUsers->topLevelItem(0)->setSelected(true);
    w.lvUsers->topLevelItem(2)->setSelected(true);
    EXPECT_TRUE(w.btnDel->isEnabled());
    // The selected first and third entries are removed; the remaining ones keep their order.
    w.btnDelClick();
    EXPECT_EQ(w.Users(), QStringList({"x", "an"}));
    w.lvUsers->topLevelItem(0)->setSelected(true);
    // Dropping back onto the tree also removes the selected entry, and with nothing selected the
    // delete button is disabled again.
    w.tvUserDragDrop();
    EXPECT_EQ(w.Users(), QStringList({"an"}));
    EXPECT_FALSE(w.btnDel->isEnabled());
}

TEST_F(MessageWindowTest, ThePickerWritesTheRecipientTextOnlyOnOk)
{
    TfrmLevMsg w;
    w.edtReceiver->setText("li;x;");
    QStringList prefilled;
    // On Rejected the picker's cleared list must not reach the recipient field; the callback also
    // records what the picker was filled with.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &picker = static_cast<TfrmSelectUser &>(d);
        prefilled = picker.Users();
        picker.lvUsers->clear();
    });
    w.btnSelectUserClick();
    EXPECT_EQ(prefilled, QStringList({"li", "x"}));
    EXPECT_EQ(w.edtReceiver->text(), "li;x;");

    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &picker = static_cast<TfrmSelectUser &>(d);
        picker.tvUser->setCurrentItem(picker.tvUser->topLevelItem(0)->child(2)); // wang
        picker.btnAddClick();
    });
    w.btnSelectUserClick();
    EXPECT_EQ(dialogs.last().caption, "选择用户");
    // On Accepted the picked account is appended with its closing semicolon.
    EXPECT_EQ(w.edtReceiver->text(), "li;x;wang;");
}

class MessageViewerTest : public MessageWindowTest {
protected:
    void SetUp() override
    {
        MessageWindowTest::SetUp();
        // Seeds two unread and two read messages for the signed-in account and one for another
        // account; message 3 holds CR LF lines.
        message(1, "an", "zhang", "2026-01-10 08:00:00", false, "first");
        message(2, "wang", "zhang", "2026-01-12 08:00:00", true, "second");
        message(3, "Li", "zhang", "2026-01-11 08:00:00", false, "third\r\nline\r\n");
        message(4, "an", "li", "2026-01-13 08:00:00", false, "not mine");
        message(5, "admin", "zhang", "2026-01-09 08:00:00", true, "fifth");
        w = std::make_unique<TfrmViewMsg>();
        w->LoadMessages();
    }
    void TearDown() override
    {
        // The window is destroyed before the base TearDown clears ShellUser.
        w.reset();
        MessageWindowTest::TearDown();
    }
    QTreeWidgetItem *item(int i) { return w->lvMsg->topLevelItem(i); }
    std::unique_ptr<TfrmViewMsg> w;
};

TEST_F(MessageViewerTest, ListsTheUsersMessagesReadFirstWithBoldAndColours)
{
    // Read messages come first, newest first, then unread ones; the memo column joins a stored
    // multi-line text with spaces.
    EXPECT_EQ(column(w->lvMsg, 2), QStringList({"second", "fifth", "third line", "first"}));
    EXPECT_EQ(item(0)->text(1), QLocale::system().toString(QDateTime(QDate(2026, 1, 12), QTime(8, 0)),
                                                          QLocale::ShortFormat));
    for (int i = 0; i < 4; ++i) {
        const bool unread = i >= 2;
        // Unread rows are bold with image 0, read rows use image 1, and every second row has the
        // stripe colour.
        EXPECT_EQ(item(i)->font(0).bold(), unread) << i;
        EXPECT_EQ(item(i)->data(0, TDMhrms::ImageIndexRole).toInt(), unread ? 0 : 1) << i;
        EXPECT_EQ(item(i)->background(2).color() == QColor(0xE1, 0xF0, 0xFF), i % 2 == 1) << i;
    }
}

TEST_F(MessageViewerTest, SelectingMarksReadAtOnceAndDeselectingEmptiesTheBox)
{
    // Selecting marks the message read in the table at once and in the row too, and shows its text
    // with CR LF turned into line breaks.
    item(2)->setSelected(true);
    EXPECT_EQ(viewed(3), "-1");
    EXPECT_EQ(viewed(1), "0");
    EXPECT_EQ(w->Memo1->toPlainText(), "third\nline\n");
    EXPECT_FALSE(item(2)->font(0).bold());
    EXPECT_EQ(item(2)->data(0, TDMhrms::ImageIndexRole).toInt(), 1);
    item(2)->setSelected(false);
    EXPECT_EQ(w->Memo1->toPlainText(), "");

    // Select all marks every listed message read, and the box shows the last row's text; only the
    // other account's message stays unread.
    w->btnSelectAllClick();
    EXPECT_EQ(viewed(1), "-1");
    EXPECT_EQ(w->Memo1->toPlainText(), "first");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stshMessages WHERE bIsViewed=0").toInt(), 1); // li's
}

TEST_F(MessageViewerTest, InvertTogglesEverySelection)
{
    item(0)->setSelected(true);
    item(3)->setSelected(true);
    // Selected rows 0 and 3 become unselected and rows 1 and 2 selected; the newly selected unread
    // message is marked read and shown.
    w->btnInvertClick();
    QList<bool> selected;
    for (int i = 0; i < 4; ++i)
        selected << item(i)->isSelected();
    EXPECT_EQ(selected, QList<bool>({false, true, true, false}));
    EXPECT_EQ(viewed(3), "-1");
    EXPECT_EQ(w->Memo1->toPlainText(), "third\nline\n");
}

TEST_F(MessageViewerTest, DeletingAsksAndRemovesEverySelectedMessage)
{
    item(1)->setSelected(true);
    item(3)->setSelected(true);
    dialogs.answer(platform::No);
    w->btnDeleteClick();
    // The question lists each selected row's sender and time, joined by the separator shown.
    EXPECT_EQ(dialogs.last().text, "是否真要删除选中的留言？\n" + item(1)->text(0) + ' ' + item(1)->text(1) + "、"
                                       + item(3)->text(0) + ' ' + item(3)->text(1));
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    // Answering No deletes nothing.
    EXPECT_EQ(w->lvMsg->topLevelItemCount(), 4);

    dialogs.answer(platform::Yes);
    w->btnDeleteClick();
    EXPECT_EQ(column(w->lvMsg, 2), QStringList({"second", "third line"}));
    EXPECT_EQ(rowTexts(db(), "SELECT iID FROM stshMessages ORDER BY iID"), QStringList({"2", "3", "4"}));
    // After the deletion the remaining rows are striped again from the top.
    EXPECT_EQ(item(1)->background(0).color(), QColor(0xE1, 0xF0, 0xFF));
}

TEST_F(MessageViewerTest, AColumnClickSortsAscendingIgnoringCase)
{
    w->lvMsgColumnClick(0);
    EXPECT_EQ(column(w->lvMsg, 0), QStringList({"admin", "an", "Li", "wang"}));
    // Clicking the same column again keeps the ascending order; "Li" sorts between "an" and "wang"
    // because case is ignored.
    w->lvMsgColumnClick(0);
    EXPECT_EQ(column(w->lvMsg, 0), QStringList({"admin", "an", "Li", "wang"}));
    EXPECT_EQ(item(1)->background(0).color(), QColor(0xE1, 0xF0, 0xFF));
    // Sorting keeps each row's bold font and renews the stripes.
    EXPECT_TRUE(item(1)->font(0).bold()); // "an" is unread
    w->lvMsgColumnClick(2);
    EXPECT_EQ(column(w->lvMsg, 2), QStringList({"fifth", "first", "second", "third line"}));
}

} // namespace

namespace {

TEST_F(MessageWindowTest, AMessageTravelsFromTheWriterToTheReaderAndBack)
{
    // First admin writes to the account; the callback fills the writing window that writeMessage
    // opens.
    ShellUser = "admin";
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &w = static_cast<TfrmLevMsg &>(d);
        w.edtReceiver->setText("zhang;");
        w.Memo1->setPlainText("请来一下");
        w.btnSendClick();
    });
    MessageDialogs::writeMessage(nullptr);

    ShellUser = "zhang";
    // The reader's callback selects the message, which marks it read, and the next scripted modal
    // answers the writing window opened while reading.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &viewer = static_cast<TfrmViewMsg &>(d);
        viewer.LoadMessages();
        ASSERT_EQ(viewer.lvMsg->topLevelItemCount(), 1);
        QTreeWidgetItem *item = viewer.lvMsg->topLevelItem(0);
        EXPECT_EQ(item->text(0), "admin");
        EXPECT_TRUE(item->font(0).bold());
        item->setSelected(true);
        EXPECT_EQ(viewer.Memo1->toPlainText(), "请来一下\n");
    });
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &w = static_cast<TfrmLevMsg &>(d);
        w.edtReceiver->setText("admin;");
        w.Memo1->setPlainText("马上到");
        w.btnSendClick();
    });
    MessageDialogs::readMessages(nullptr);
    EXPECT_EQ(rowTexts(db(), "SELECT iID, sSender, sReceiver, bIsViewed FROM stshMessages ORDER BY iID"),
              QStringList({"1|admin|zhang|-1", "2|zhang|admin|0"}));

    // Even with the viewer rejected, the deletions made in it stay stored; only the reply to admin
    // remains.
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        auto &viewer = static_cast<TfrmViewMsg &>(d);
        viewer.LoadMessages();
        viewer.btnSelectAllClick();
        dialogs.answer(platform::Yes);
        viewer.btnDeleteClick();
        EXPECT_EQ(viewer.lvMsg->topLevelItemCount(), 0);
    });
    MessageDialogs::readMessages(nullptr);
    EXPECT_EQ(rowTexts(db(), "SELECT iID FROM stshMessages"), QStringList({"2"}));
}

} // namespace

namespace {

// Another copy deletes a listed message: selecting it, or deleting the marked
// messages, shows one box, stores nothing and reads the list again.
TEST_F(MessageViewerTest, AMarkOrDeleteOfAMessageDeletedElsewhereIsRefusedAndTheListReadAgain)
{
    // Message 3 is deleted elsewhere after the viewer listed it.
    runOn(env.location(), "DELETE FROM stshMessages WHERE iID=3");
    dialogs.answer(platform::Ok);
    item(2)->setSelected(true); // third, deleted elsewhere
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    // settle() runs before the list is checked; the list is then read again without message 3, and
    // message 1 is still unread.
    settle();
    EXPECT_EQ(column(w->lvMsg, 2), QStringList({"second", "fifth", "first"}));
    EXPECT_EQ(viewed(1), "0");

    runOn(env.location(), "DELETE FROM stshMessages WHERE iID=5");
    item(0)->setSelected(true);
    item(1)->setSelected(true); // fifth, deleted elsewhere
    // Yes answers the delete question and Ok the refusal box, so exactly two boxes are expected.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    const size_t seen = dialogs.seen().size();
    w->btnDeleteClick();
    EXPECT_EQ(dialogs.seen().size(), seen + 2);
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    // Message 2 survives although it still existed, so a delete that is refused deletes none of
    // the marked messages.
    EXPECT_EQ(rowTexts(db(), "SELECT iID FROM stshMessages ORDER BY iID"), QStringList({"1", "2", "4"}));
    EXPECT_EQ(column(w->lvMsg, 2), QStringList({"second", "first"}));
}

} // namespace
