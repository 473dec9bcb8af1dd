/*
 * Composes a message to one or more users. The recipient field changes only through the user
 * picker, and the text is held to MaxLength as it is typed. Send first asks
 * MessageStore::checkSend for a refusal, then sends as ShellUser with the clock's time under a
 * busy cursor, and accepts. The picker starts with the recipients split from the field and writes
 * the joined list back only when it is accepted.
 */
#include "core/messages/frm_lev_msg.h"

#include "core/datamodule/dm_hrms.h"
#include "core/messages/frm_select_user.h"
#include "core/messages/message_store.h"
#include "core/shell/frm_shell_main.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/busy_cursor.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TfrmLevMsg::TfrmLevMsg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLevMsg"));
    setWindowTitle(QStringLiteral("留言"));

    edtReceiver = new QLineEdit(this);
    edtReceiver->setObjectName(QStringLiteral("edtReceiver"));
    // The field is read-only, so the picker is the only way to change the recipients.
    edtReceiver->setReadOnly(true);
    btnSelectUser = new QToolButton(this);
    btnSelectUser->setObjectName(QStringLiteral("btnSelectUser"));
    btnSelectUser->setText(QStringLiteral("..."));
    btnSelectUser->setToolTip(QStringLiteral("选择要发送消息的用户"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnSend = new QPushButton(QStringLiteral("发送"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用户："), this), 0, 0);
    auto *receiver = new QHBoxLayout;
    receiver->addWidget(edtReceiver, 1);
    receiver->addWidget(btnSelectUser);
    grid->addLayout(receiver, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("内容："), this), 1, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 280);

    connect(Memo1, &QPlainTextEdit::textChanged, this, GuardedSlot(this, &TfrmLevMsg::limitMemoLength));
    connect(btnSelectUser, &QToolButton::clicked, this, GuardedSlot(this, &TfrmLevMsg::btnSelectUserClick));
    connect(btnSend, &QPushButton::clicked, this, GuardedSlot(this, [this] { btnSendClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLevMsg::limitMemoLength()
{
    const QString text = Memo1->toPlainText();
    // Text at or under the limit is left alone. The length counts QString units.
    if (text.length() <= MaxLength)
        return;
    QTextCursor cursor = Memo1->textCursor();
    // The caret is kept but clamped to the limit. Pasting 10 characters at position 250 into 250
    // characters gives 260 characters with the caret at 260; the text is cut to 255 and the caret
    // set to 255.
    const int position = qMin(cursor.position(), MaxLength);
    // Signals are blocked so that setPlainText does not run this slot again through textChanged.
    const QSignalBlocker block(Memo1);
    Memo1->setPlainText(text.left(MaxLength));
    cursor = Memo1->textCursor();
    cursor.setPosition(position);
    Memo1->setTextCursor(cursor);
}

void TfrmLevMsg::btnSendClick()
{
    const QString caption = QStringLiteral("提示");
    switch (MessageStore::checkSend(edtReceiver->text(), Memo1->toPlainText())) {
    case MessageStore::SendRefusal::NoRecipient:
        platform::notice(caption, QStringLiteral("请选择收件人"), platform::DialogIcon::Warning);
        return;
    case MessageStore::SendRefusal::BlankText:
        platform::notice(caption, QStringLiteral("请输入留言内容。"), platform::DialogIcon::Warning);
        return;
    case MessageStore::SendRefusal::None:
        break;
    }
    {
        // The busy cursor is scoped to the send, so it ends before the dialog closes.
        platform::BusyCursor busy;
        MessageStore::send(DMhrms->ADOConnectionHrms, ShellUser, edtReceiver->text(), Memo1->toPlainText(),
                           platform::Clock::now());
    }
    accept();
}

void TfrmLevMsg::btnSelectUserClick()
{
    const auto picker = std::make_unique<TfrmSelectUser>(this);
    // The current recipients are loaded into the picker, so it edits the list rather than
    // replacing it. If the picker is cancelled, the field is unchanged.
    picker->SetUsers(MessageStore::splitRecipients(edtReceiver->text()));
    if (platform::dialogs().runModal(*picker) == QDialog::Accepted)
        edtReceiver->setText(MessageStore::joinRecipients(picker->Users()));
}
