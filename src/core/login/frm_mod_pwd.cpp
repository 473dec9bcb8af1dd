/*
 * Lets the logged-in user change their password. The dialog takes the old password and the new one
 * twice. OK checks that the two new entries match, checks the old password against the database,
 * and asks for confirmation before allowing an empty new password. ChangeCurrentUserPassword runs
 * the dialog modally and stores the new hash through LoginService::StorePassword only after
 * acceptance. StorePassword checks the old password again; a RecordChangedError there shows its
 * own notice, and the success message is skipped.
 */
#include "core/login/frm_mod_pwd.h"

#include "core/datamodule/dm_hrms.h"
#include "core/login/login_service.h"
#include "platform/db/row_version.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TfrmModPWD::TfrmModPWD(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModPWD"));
    setWindowTitle(QStringLiteral("修改登录密码"));
    // Builds the three password fields alike: each is named after its field and echoes as a
    // password.
    auto make = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edtPWD = make("edtPWD");
    Edit1 = make("Edit1");
    Edit2 = make("Edit2");
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);

    auto *hint = new QLabel(QStringLiteral("请在“新密码”栏中输入新的密码，然后在“确认新密码”中重新输入一次新的密码"), this);
    hint->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("原密码："), edtPWD);
    form->addRow(QStringLiteral("新密码："), Edit1);
    form->addRow(QStringLiteral("确认新密码："), Edit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(360, 200)));

    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TfrmModPWD::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
}

void TfrmModPWD::btnOKClick()
{
    const QString caption = QStringLiteral("提示");
    // The match is tested before any database access. Two empty entries match and go on to the
    // old-password check.
    if (Edit1->text() != Edit2->text()) {
        platform::notice(caption, QStringLiteral("两次输入的密码不同，请重新输入"), platform::DialogIcon::Warning);
        return;
    }
    switch (LoginService::CheckOldPassword(DMhrms->ADOConnectionHrms, CurrentUser, edtPWD->text())) {
    case LoginService::OldPassword::LookupFailed:
        platform::notice(caption, QStringLiteral("访问数据库出现错误"), platform::DialogIcon::Error);
        return;
    case LoginService::OldPassword::Wrong:
        platform::notice(caption, QStringLiteral("原密码错误"), platform::DialogIcon::Error);
        return;
    case LoginService::OldPassword::Correct:
        break;
    }
    // Only an empty new password triggers the question. Any answer other than Yes keeps the dialog
    // open.
    if (Edit1->text().isEmpty()
        && platform::ask(caption, QStringLiteral("您这样将取消登录密码，是否继续？"), platform::DialogIcon::Question,
                         platform::Yes | platform::No)
               != platform::Yes)
        return;
    accept();
}

void ChangeCurrentUserPassword(QWidget *owner)
{
    const auto dialog = std::make_unique<TfrmModPWD>(owner);
    // frmModPWD points at the dialog only while it lives; the QPointer clears itself when the
    // unique_ptr deletes the dialog.
    frmModPWD = dialog.get();
    const int result = platform::dialogs().runModal(*dialog);
    // Both texts are read while the dialog still exists, because the unique_ptr deletes it when
    // the function returns.
    const QString oldPassword = dialog->edtPWD->text();
    const QString newPassword = dialog->Edit1->text();
    if (result != QDialog::Accepted)
        return;
    // Only RecordChangedError is handled here; any other exception from StorePassword leaves this
    // function.
    try {
        LoginService::StorePassword(DMhrms->ADOConnectionHrms, CurrentUser, oldPassword, newPassword);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        return;
    }
    platform::notice(QStringLiteral("提示"), QStringLiteral("密码已经被成功修改，下次登录的时候请用新密码登录"),
                     platform::DialogIcon::Information);
}
