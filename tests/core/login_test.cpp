/*
 * Tests the login dialog, the password-change dialog and LoginService against a fixture database
 * that holds two accounts in one group, with the machine name and address fixed. Each test builds
 * TfrmLogin or TfrmModPWD and drives its widgets and handler methods directly. It then checks the
 * boxes scripted through `dialogs`, the rows of tLogin and the registry values. Windows opened
 * modally by dm().Login() or ChangeCurrentUserPassword are driven by callbacks registered with
 * dialogs.answerModal before the call. The last tests run a statement as another copy at a chosen
 * moment and check that a login or password change over that change records nothing.
 */
#include "support/refused_writes.h"
#include "core/datamodule/dm_hrms.h"
#include "core/login/frm_login.h"
#include "core/login/frm_mod_pwd.h"
#include "core/login/login_service.h"
#include "core/machine_info.h"
#include "core/passwords.h"
#include "platform/registry.h"
#include "platform/ui/window_placement.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::DialogIcon;

namespace {

// Joins gtest's fixture with DataModuleTest, whose members dm(), dialogs and env the tests use
// unqualified.
class LoginTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        // The database is opened first because the accounts added below are written into it.
        openDatabase();
        // Fixing the name and address lets the login record's uComputer and uIP columns be
        // compared exactly.
        MachineInfo::setFixed("HR-PC-01", "192.168.1.20");
        // Cleared so that tests asserting CurrentUser stays empty after refusals start from an
        // empty value.
        CurrentUser.clear();
        // One enabled account with a mixed-case password and one account disabled with 1, both in
        // the same group, so the disabled case and the case-sensitivity case have rows to act on.
        addAccount("zhang", "经理组", "Pa55", 0);
        addAccount("wang", "经理组", "w", 1);
    }
    // Restores the system lookup so later tests, such as the machine-info tests, see the real
    // interfaces.
    void TearDown() override { MachineInfo::useSystem(); }

    // Stores Passwords::Hash of the password rather than the text itself, which is the form the
    // login compares against; disabled is written as given, 0 meaning enabled.
    void addAccount(const QString &id, const QString &group, const QString &password, int disabled)
    {
        db().execute("INSERT INTO tLogin (uID, uGroup, uPassword, uDisable) VALUES (:id, :g, :p, :d)",
                     {{"id", id}, {"g", group}, {"p", Passwords::Hash(password)}, {"d", disabled}});
    }
    // Every statement in these tests goes through the data module's own connection, so the dialogs
    // and the checks see the same rows.
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Types into the dialog as a user would and presses OK.
    void typeAndPress(TfrmLogin &d, const QString &user, const QString &password)
    {
        d.cbUser->setCurrentText(user);
        d.edtPWD->setText(password);
        // The handler is called directly, so its refusal box and result are in place when it
        // returns.
        d.btnOKClick();
    }
};

// The first dialog is built in its own block and destroyed before the registry is written, so the
// second dialog is the one that reads the stored settings when it is constructed.
TEST_F(LoginTest, TheDialogIsPreparedFromTheSettings)
{
    {
        TfrmLogin fresh;
        EXPECT_EQ(fresh.windowTitle(), "禾木桥系统登陆");
        EXPECT_EQ(fresh.cbUser->currentText(), "");
        ASSERT_EQ(fresh.cbUser->count(), 1);
        EXPECT_EQ(fresh.cbUser->itemText(0), "admin");
        EXPECT_FALSE(fresh.ChB_NonSkyin->isChecked());
        EXPECT_FALSE(fresh.ChB_remindName->isHidden());
        EXPECT_EQ(fresh.btnOK->text(), "登录");
        EXPECT_TRUE(fresh.btnOK->isDefault());
        EXPECT_EQ(fresh.btnCancel->text(), "放弃");
    }
    // LastUser selects the name, and the value names under LogedUser become the combo's items; the
    // slash in one name checks that such a name is listed as stored.
    platform::Registry::setValue("LastUser", "zhang");
    platform::Registry::setValue("zhang", "zhang", "LogedUser");
    platform::Registry::setValue("li/si", "li/si", "LogedUser");
    platform::Registry::setValue("myskini", "-1");
    platform::Registry::setValue("sremdloginf", "1");
    TfrmLogin known;
    // Showing and processing events is needed before the focus can be checked below.
    known.show();
    QApplication::processEvents();
    EXPECT_EQ(known.cbUser->currentText(), "zhang");
    QStringList listed;
    for (int i = 0; i < known.cbUser->count(); ++i)
        listed << known.cbUser->itemText(i);
    // Sorted because only which names are listed is asserted, not their order.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"li/si", "zhang"}));
    EXPECT_TRUE(known.ChB_NonSkyin->isChecked());
    EXPECT_TRUE(known.ChB_remindName->isChecked());
    // Once the name is remembered, the remember box stays checked but is hidden.
    EXPECT_TRUE(known.ChB_remindName->isHidden());
    // With a known name already filled in, focus starts in the password field.
    EXPECT_TRUE(known.edtPWD->hasFocus());
}

TEST_F(LoginTest, TheDialogOpensCentredOnTheScreenEvenOverAMainWindow)
{
    const platform::WindowPlacement placement;
    QMainWindow main;
    // A small main window at the origin has a centre far from the screen's, so a dialog centred
    // over its parent would fail the check below.
    main.setGeometry(0, 0, 320, 240);
    main.show();
    TfrmLogin dialog;
    dialog.show();
    QCoreApplication::processEvents();
    const QPoint screenCentre = dialog.screen()->availableGeometry().center();
    const QPoint centre = dialog.frameGeometry().center();
    // One pixel of tolerance allows for halving an odd width or height when centring.
    EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 1);
    EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 1);
    dialog.close();
}

// The click handlers are called explicitly after each setChecked, so the test controls exactly
// when each setting is written.
TEST_F(LoginTest, CheckingABoxWritesItsSettingAndUncheckingWritesNothing)
{
    TfrmLogin d;
    d.ChB_NonSkyin->setChecked(true);
    d.ChB_NonSkyinClick();
    d.ChB_remindName->setChecked(true);
    d.ChB_remindNameClick();
    EXPECT_EQ(platform::Registry::value("myskini"), "-1");
    EXPECT_EQ(platform::Registry::value("sremdloginf"), "1");
    // A different value is written so that an unchecking that wrote anything would be visible
    // below.
    platform::Registry::setValue("myskini", "3");
    d.ChB_NonSkyin->setChecked(false);
    d.ChB_NonSkyinClick();
    EXPECT_EQ(platform::Registry::value("myskini"), "3");
}

TEST_F(LoginTest, EveryRefusalShowsItsMessageAndLeavesTheButtonsUsable)
{
    // Each case names itself for the failure output, supplies what is typed, an optional arrange
    // step run before the dialog is built, and the expected box text and icon.
    struct Case {
        const char *what;
        QString user, password;
        std::function<void()> arrange;
        QString text;
        DialogIcon icon;
    };
    // Arrange steps are not undone between cases: the clear-text row stays and the table rename
    // breaks every later select, so the failing-select case has to stay last.
    const QList<Case> cases = {
        {"empty name", "", "x", {}, "请输入用户名", DialogIcon::Warning},
        {"wrong pair", "zhang", "nope", {}, "用户名或密码错误", DialogIcon::Error},
        {"password differing in case", "zhang", "pa55", {}, "用户名或密码错误", DialogIcon::Error},
        {"unknown user", "nobody", "Pa55", {}, "用户名或密码错误", DialogIcon::Error},
        {"disabled account", "wang", "w", {}, "此用户被禁止使用，如果要使用,请用admin登陆用户管理授权", DialogIcon::Error},
        {"clear text stored", "clear", "clear",
         [this] { db().execute("INSERT INTO tLogin (uID, uGroup, uPassword) VALUES ('clear', 'g', 'clear')"); },
         "用户名或密码错误", DialogIcon::Error},
        {"failing select", "zhang", "Pa55", [this] { db().execute("ALTER TABLE tLogin RENAME TO tLoginGone"); },
         "登陆出现异常，退出", DialogIcon::Error},
    };
    for (const Case &c : cases) {
        if (c.arrange)
            c.arrange();
        TfrmLogin d;
        // One Ok answer is queued for each press so that the refusal box is answered without
        // blocking.
        dialogs.answer(platform::Ok);
        typeAndPress(d, c.user, c.password);
        EXPECT_EQ(dialogs.last().text, c.text) << c.what;
        EXPECT_EQ(dialogs.last().caption, "提示") << c.what;
        EXPECT_EQ(dialogs.last().icon, c.icon) << c.what;
        // A result of 0 means the dialog was neither accepted nor rejected, so it stays open for
        // another try.
        EXPECT_EQ(d.result(), 0) << c.what;
        EXPECT_TRUE(d.btnOK->isEnabled() && d.btnCancel->isEnabled()) << c.what;
    }
    // No refusal may set the signed-in user.
    EXPECT_EQ(CurrentUser, "");
}

TEST_F(LoginTest, AFailedLoginRecordRefusesTheLogin)
{
    // Makes every UPDATE of tLogin fail, so the password check passes but recording the login does
    // not.
    testing_support::refuseWrites(db(), "no_login", "UPDATE", "tLogin");
    TfrmLogin d;
    dialogs.answer(platform::Ok);
    typeAndPress(d, "zhang", "Pa55");
    EXPECT_EQ(dialogs.last().text, "错误号：登陆002");
    EXPECT_TRUE(d.btnOK->isEnabled());
    // The service called directly, with the same refusal in place, does not report the login as
    // accepted either.
    EXPECT_FALSE(LoginService::CheckAndRecord(db(), "zhang", "Pa55").outcome == LoginService::Outcome::Accepted);
}

TEST_F(LoginTest, EnterAfterTheNameMovesToThePasswordThenChecksTheEmptyPassword)
{
    TfrmLogin d;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    d.cbUser->setCurrentText("admin");
    d.cbUser->setFocus();
    QApplication::processEvents();
    // Either the combo or its line edit may hold focus, depending on how Qt routes focus in an
    // editable combo.
    ASSERT_TRUE(d.cbUser->hasFocus() || d.cbUser->lineEdit()->hasFocus());
    // The first press with focus in the name field shows no box and only moves focus to the
    // password.
    d.btnOKClick();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_TRUE(d.edtPWD->hasFocus());
    d.btnOKClick(); // admin has an empty password in a new database
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The registry already remembers the lowercase name, and the login is typed in upper case.
TEST_F(LoginTest, ASuccessfulLoginRecordsTheMachineAndRemembersTheName)
{
    platform::Registry::setValue("zhang", "zhang", "LogedUser");
    dialogs.answerModal(QDialog::Accepted, [](QDialog &dialog) {
        auto &d = static_cast<TfrmLogin &>(dialog);
        d.cbUser->setCurrentText("ZHANG");
        d.edtPWD->setText("Pa55");
        // CheckLogin is asserted on its own before the press, so a refusal shows up here rather
        // than as a failed Login() below.
        ASSERT_TRUE(d.CheckLogin());
        d.btnOKClick();
    });
    ASSERT_TRUE(dm().Login());
    // The account is found despite the different letter case, but CurrentUser keeps the name as
    // typed.
    EXPECT_EQ(CurrentUser, "ZHANG");
    EXPECT_EQ(CurrentGroup, "经理组");
    platform::Query q(db());
    q.setSql("SELECT * FROM tLogin WHERE uID='zhang'");
    q.open();
    // The login record is read back: date, computer name and address from the fixed machine info,
    // and the online flag set to -1.
    EXPECT_EQ(q.asString("uDate"), "2026-01-15 09:30:00");
    EXPECT_EQ(q.asString("uComputer"), "HR-PC-01");
    EXPECT_EQ(q.asString("uIP"), "192.168.1.20");
    EXPECT_EQ(q.asInt("ubOnline"), -1);
    EXPECT_EQ(platform::Registry::value("LastUser"), "ZHANG");
    QStringList remembered = platform::Registry::valueNames("LogedUser");
    remembered.sort();
    EXPECT_EQ(remembered, QStringList({"ZHANG", "zhang"})); // membership counts letter case
    // The user's option rows exist before any window reads them.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stIni WHERE sUserId='zhang'").toInt(), 9);
    EXPECT_TRUE(dm().GetIniFlag("zhang", "sNewSEmS"));
}

// A rejected dialog makes Login() return false and leaves both globals as they were.
TEST_F(LoginTest, CancellingChangesNothing)
{
    CurrentUser = "before";
    CurrentGroup = "g";
    dialogs.answerModal(QDialog::Rejected);
    EXPECT_FALSE(dm().Login());
    EXPECT_EQ(CurrentUser, "before");
    EXPECT_EQ(CurrentGroup, "g");
}

TEST_F(LoginTest, PasswordChangeRefusalsAndTheEmptyPasswordQuestion)
{
    CurrentUser = "zhang";
    struct Case {
        const char *what;
        QString old, first, second;
        QString text;
        DialogIcon icon;
    };
    // The order of checks shows here: differing new passwords are refused even with the correct
    // old one, and an old password differing only in letter case is refused as wrong.
    const QList<Case> cases = {
        {"new passwords differ", "Pa55", "a", "b", "两次输入的密码不同，请重新输入", DialogIcon::Warning},
        {"wrong old password", "pa55", "a", "a", "原密码错误", DialogIcon::Error},
    };
    for (const Case &c : cases) {
        TfrmModPWD d;
        d.edtPWD->setText(c.old);
        d.Edit1->setText(c.first);
        d.Edit2->setText(c.second);
        dialogs.answer(platform::Ok);
        d.btnOKClick();
        EXPECT_EQ(dialogs.last().text, c.text) << c.what;
        EXPECT_EQ(dialogs.last().icon, c.icon) << c.what;
        EXPECT_EQ(d.result(), 0) << c.what;
    }
    // With the correct old password and both new fields empty, the dialog asks whether to remove
    // the password; No keeps it open and Yes accepts.
    TfrmModPWD d;
    d.edtPWD->setText("Pa55");
    dialogs.answer(platform::No);
    d.btnOKClick();
    EXPECT_EQ(dialogs.last().text, "您这样将取消登录密码，是否继续？");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(d.result(), 0);
    dialogs.answer(platform::Yes);
    d.btnOKClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(LoginTest, AChangedPasswordIsStoredAsAHashAndLogsIn)
{
    CurrentUser = "zhang";
    // The modal callback fills the change dialog, and the Ok answer is kept for the success box
    // that follows it.
    dialogs
        .answerModal(QDialog::Accepted,
                     [](QDialog &dialog) {
                         auto &d = static_cast<TfrmModPWD &>(dialog);
                         d.edtPWD->setText("Pa55");
                         d.Edit1->setText("新密码9");
                         d.Edit2->setText("新密码9");
                         d.btnOKClick();
                     })
        .answer(platform::Ok);
    ChangeCurrentUserPassword(nullptr);
    EXPECT_EQ(dialogs.last().text, "密码已经被成功修改，下次登录的时候请用新密码登录");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    // No row may contain the new password as text, so only its hash is stored.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tLogin WHERE uPassword LIKE '%新密码9%'").toInt(), 0);
    EXPECT_EQ(LoginService::CheckAndRecord(db(), "zhang", "新密码9").outcome, LoginService::Outcome::Accepted);
    // The old password no longer logs in.
    EXPECT_EQ(LoginService::CheckAndRecord(db(), "zhang", "Pa55").outcome, LoginService::Outcome::WrongPair);

    // An emptied password logs in only with an empty one.
    LoginService::StorePassword(db(), "zhang", "新密码9", "");
    EXPECT_EQ(LoginService::CheckAndRecord(db(), "zhang", "").outcome, LoginService::Outcome::Accepted);
    // A single space is refused, so the typed password is not trimmed before comparing.
    EXPECT_EQ(LoginService::CheckAndRecord(db(), "zhang", " ").outcome, LoginService::Outcome::WrongPair);
}

} // namespace

namespace {

// Another copy changes the password after the dialog checked the old one, or
// deletes the account: the change is refused with one box and stores
// nothing; the success box does not follow.
TEST_F(LoginTest, APasswordChangeOverAnotherCopysChangeIsRefused)
{
    // The change is made for CurrentUser, so it must name the account recreated at the start of
    // each case.
    CurrentUser = "zhang";
    struct Case {
        const char *what;
        QString otherCopy;
        QVariantMap params;
    };
    const QList<Case> cases = {
        {"password changed", "UPDATE tLogin SET uPassword=:p WHERE uID='zhang'", {{"p", Passwords::Hash("别处改的")}}},
        {"account deleted", "DELETE FROM tLogin WHERE uID='zhang'", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The account is recreated for every case because the second case has to start from a row
        // the first case changed.
        db().execute("DELETE FROM tLogin WHERE uID='zhang'");
        addAccount("zhang", "经理组", "Pa55", 0);
        QStringList before; // as the other copy left it
        dialogs
            .answerModal(QDialog::Accepted,
                         [&](QDialog &dialog) {
                             auto &d = static_cast<TfrmModPWD &>(dialog);
                             d.edtPWD->setText("Pa55");
                             d.Edit1->setText("新密码9");
                             d.Edit2->setText("新密码9");
                             // The other copy's statement runs after btnOKClick has accepted the
                             // old password, and the rows are captured right after it, before the
                             // dialog's change is stored.
                             d.btnOKClick();
                             runOn(env.location(), c.otherCopy, c.params);
                             before = rowTexts(db(), "SELECT * FROM tLogin ORDER BY uID");
                         })
            .answer(platform::Ok);
        ChangeCurrentUserPassword(nullptr);
        EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
        // The rows must stay exactly as the other copy left them, and the last box must be the
        // refusal, not the success message.
        EXPECT_EQ(rowTexts(db(), "SELECT * FROM tLogin ORDER BY uID"), before);
    }
}

} // namespace

namespace {

// Another copy disables the account, or changes its password, between the
// login's look at it and the record of the login: nothing is recorded for
// the account as it was, and the login answers for it as it is now.
TEST_F(LoginTest, ALoginChangedElsewhereBeforeItsRecordAnswersForTheAccountAsStored)
{
    // Each case holds the other copy's statement, its parameters and the outcome expected once the
    // login sees the changed row.
    struct Case {
        const char *otherCopy;
        QVariantMap params;
        LoginService::Outcome outcome;
    };
    const QList<Case> cases = {
        {"UPDATE tLogin SET uDisable=1 WHERE uID='zhang'", {}, LoginService::Outcome::Disabled},
        {"UPDATE tLogin SET uPassword=:p WHERE uID='zhang'", {{"p", Passwords::Hash("别处改的")}},
         LoginService::Outcome::WrongPair},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.otherCopy);
        db().execute("DELETE FROM tLogin WHERE uID='zhang'");
        addAccount("zhang", "经理组", "Pa55", 0);
        bool changed = false;
        // The hook fires before each statement; on the first BEGIN it runs the other copy's
        // statement once, between the service's read of the account and its recording transaction.
        db().setBeforeStatement([&](const QString &statement) {
            if (!changed && statement.startsWith("BEGIN")) {
                changed = true;
                runOn(env.location(), c.otherCopy, c.params);
            }
        });
        const LoginService::CheckResult result = LoginService::CheckAndRecord(db(), "zhang", "Pa55");
        // The hook is cleared before the checks so that their own statements are not intercepted.
        db().setBeforeStatement({});
        EXPECT_TRUE(changed);
        EXPECT_EQ(result.outcome, c.outcome);
        // An empty uComputer means no login was recorded for the account.
        EXPECT_EQ(db().scalar("SELECT uComputer FROM tLogin WHERE uID='zhang'").toString(), QString());
    }
}

} // namespace
