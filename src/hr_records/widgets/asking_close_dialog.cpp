/*
 * Shared base of the record editors: it builds the 新增/保存/关闭 row with each click run through
 * GuardedSlot, checks required texts, asks whether to save before changes are left, and watches
 * date pickers losing focus through one application-wide focusChanged connection. The close
 * button, Esc (reject) and the close box all go to BitBtn_CloseClick, which closes only once
 * FormClose allows. It then sets m_closing, so the next pass through reject or closeEvent goes
 * straight to QDialog instead of asking again. FormShow runs once, on the first show.
 */
#include "hr_records/widgets/asking_close_dialog.h"

#include "platform/db/row_version.h"
#include "platform/ui/application_signals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/checked_date_edit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// A null widget, as when focus leaves the application, counts as outside.
bool inside(const QWidget *widget, const QWidget *container)
{
    return widget && (widget == container || container->isAncestorOf(widget));
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, a button that takes focus does not become the dialog's default, so
    // Enter in a box presses none of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

AskingCloseDialog::~AskingCloseDialog()
{
    // The controls go after this part of the window: their focus changes
    // must not reach it.
    disconnect(m_focusWatch);
}

QHBoxLayout *AskingCloseDialog::makeButtonRow()
{
    BitBtn_New = button(QStringLiteral("新增"), "BitBtn_New", this);
    BitBtn_Save = button(QStringLiteral("保存"), "BitBtn_Save", this);
    BitBtn_Close = button(QStringLiteral("关闭"), "BitBtn_Close", this);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : {BitBtn_New, BitBtn_Save, BitBtn_Close})
        row->addWidget(b);
    connect(BitBtn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtn_NewClick(); }));
    connect(BitBtn_Save, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtn_SaveClick(); }));
    connect(BitBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, &AskingCloseDialog::BitBtn_CloseClick));
    return row;
}

bool AskingCloseDialog::requiredFilled(std::initializer_list<RequiredText> texts)
{
    // Texts are checked in the order given and the first blank one stops the check, so only one
    // message is shown; "  " trims to empty and counts as missing.
    for (const RequiredText &required : texts) {
        if (required.text.trimmed().isEmpty()) {
            platform::notice(QStringLiteral("错误"), required.emptyMessage, platform::DialogIcon::Error);
            return false;
        }
    }
    return true;
}

bool AskingCloseDialog::askSaveOrDiscard(const std::function<bool()> &save, const std::function<void()> &discard)
{
    switch (platform::ask(QStringLiteral("确认"), QStringLiteral("是否保存修改的记录？"),
                          platform::DialogIcon::Question, platform::Yes | platform::No | platform::Cancel)) {
    case platform::Yes:
        // A refused or failed save keeps the row and what was typed.
        return save();
    case platform::No:
        discard();
        return true;
    // Cancel, or any answer other than Yes or No, keeps the window open and what was typed.
    default:
        return false;
    }
}

void AskingCloseDialog::tellSaved()
{
    platform::notice(QStringLiteral("信息"), QStringLiteral("保存成功！"), platform::DialogIcon::Information);
}

void AskingCloseDialog::noteRefusal(const platform::Done &saved)
{
    // Only a refusal whose notice is RecordChangedError's sets the flag; other failures leave it
    // alone, and nothing here clears it once set.
    if (!saved && saved.notice() == platform::RecordChangedError::notice())
        m_refused = true;
}

void AskingCloseDialog::watchLeaving(platform::CheckedDateEdit *picker, std::function<void()> handler)
{
    m_leaveWatches.append({picker, std::move(handler)});
    // The first watch makes the single application connection and later watches share it; the
    // handlers run in the order they were added.
    if (!m_focusWatch)
        m_focusWatch =
            ConnectToApplication(this, &QApplication::focusChanged, GuardedSlot(this, &AskingCloseDialog::focusChanged));
}

void AskingCloseDialog::focusChanged(QWidget *old, QWidget *now)
{
    for (const LeaveWatch &watch : m_leaveWatches)
        if (inside(old, watch.picker) && !inside(now, watch.picker))
            watch.handler();
}

void AskingCloseDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run once, even when the window is hidden and shown again.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void AskingCloseDialog::BitBtn_CloseClick()
{
    if (!FormClose())
        return;
    // From here on reject and closeEvent pass through to QDialog, so closing does not ask
    // FormClose a second time.
    m_closing = true;
    done(QDialog::Rejected);
}

void AskingCloseDialog::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    // Esc reaches reject, which asks through the close button's path instead of closing at once.
    RunGuarded([this] { BitBtn_CloseClick(); });
}

void AskingCloseDialog::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box is ignored here; the window only closes through done once FormClose allows it.
    event->ignore();
    RunGuarded([this] { BitBtn_CloseClick(); });
}
