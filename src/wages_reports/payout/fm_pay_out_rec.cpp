/*
 * A modal dialog that records one wage payout for one employee over a settlement period.
 * OpenPayOutRec creates it, calls Preset and runs it. After it closes, the results are read from
 * the public fields PayoutSaved, Written and StoredPayable. OK checks the typed amount against the
 * unpaid text shown. It then hands the record and that same text to payout::payOut, which decides
 * whether the row is written. The dialog accepts when the row is saved and rejects otherwise. When
 * it rejects, StoredPayable tells the caller what rest was found instead.
 */
#include "wages_reports/payout/fm_pay_out_rec.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/tab_chain.h"
#include "wages_reports/payout/payout_record.h"
#include "wages_reports/piecework/widgets/wage_key_filter.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// A shown value of the employee panel: sunken, so that it reads as data.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    // A sunken panel at least 130 wide, filled only by Preset; the user cannot edit it.
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(130);
    return label;
}

// True only for a key press of either Return or keypad Enter; every other event, including key
// releases, is false.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Builds the employee panel, the entry grid and the buttons. It also sets the Tab order and the
// Enter handling, then selects self-collection last. That last step runs RadioButton1Click once,
// with LB_Employee still empty; Preset later puts the name into the receiver box.
TFmPayOutRec::TFmPayOutRec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmPayOutRec"));
    setWindowTitle(QStringLiteral("工资发放记录"));

    auto *employee = new QFrame(this);
    employee->setFrameShape(QFrame::StyledPanel);
    auto *shown = new QGridLayout(employee);
    LB_EmplyNo = valueLabel(employee, "LB_EmplyNo");
    LB_Employee = valueLabel(employee, "LB_Employee");
    LB_Total = valueLabel(employee, "LB_Total");
    LB_Date = valueLabel(employee, "LB_Date");
    shown->addWidget(new QLabel(QStringLiteral("员工编号："), employee), 0, 0);
    shown->addWidget(LB_EmplyNo, 0, 1);
    shown->addWidget(new QLabel(QStringLiteral("员工姓名："), employee), 0, 2);
    shown->addWidget(LB_Employee, 0, 3);
    shown->addWidget(new QLabel(QStringLiteral("未发工资："), employee), 1, 0);
    shown->addWidget(LB_Total, 1, 1);
    shown->addWidget(new QLabel(QStringLiteral("结算年月"), employee), 1, 2);
    shown->addWidget(LB_Date, 1, 3);

    auto *entry = new QGridLayout;
    Ed_Money = new QLineEdit(this);
    Ed_Money->setObjectName(QStringLiteral("Ed_Money"));
    Ed_Money->setAlignment(Qt::AlignRight);
    // The allowed characters include the minus sign, so the negative correction amount that Preset
    // can propose stays editable.
    WageKeyFilter::install(Ed_Money, piecework::WageKeyRule{QStringLiteral("0123456789.-"), QString(), true});
    RadioButton1 = new QRadioButton(QStringLiteral("本人领取"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("他人代领"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Ed_Receiver = new QLineEdit(this);
    Ed_Receiver->setObjectName(QStringLiteral("Ed_Receiver"));
    Ed_Payer = new QLineEdit(this);
    Ed_Payer->setObjectName(QStringLiteral("Ed_Payer"));
    BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("..."));
    RE_Remark = new QPlainTextEdit(this);
    RE_Remark->setObjectName(QStringLiteral("RE_Remark"));
    RE_Remark->setTabChangesFocus(true);
    RE_Remark->setFixedHeight(64);
    auto *receiveKind = new QHBoxLayout;
    receiveKind->addWidget(RadioButton1);
    receiveKind->addWidget(RadioButton2);
    receiveKind->addStretch();
    auto *payerRow = new QHBoxLayout;
    payerRow->addWidget(Ed_Payer, 1);
    payerRow->addWidget(BitBtn1);
    entry->addWidget(new QLabel(QStringLiteral("实领金额："), this), 0, 0);
    entry->addWidget(Ed_Money, 0, 1);
    entry->addLayout(receiveKind, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("领 取 人："), this), 2, 0);
    entry->addWidget(Ed_Receiver, 2, 1);
    entry->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 3, 0);
    entry->addLayout(payerRow, 3, 1);
    entry->addWidget(new QLabel(QStringLiteral("备注说明："), this), 4, 0, Qt::AlignTop);
    entry->addWidget(RE_Remark, 4, 1);

    BBT_OK = new QPushButton(QStringLiteral("确    认"), this);
    BBT_OK->setObjectName(QStringLiteral("BBT_OK"));
    BBT_Exit = new QPushButton(QStringLiteral("退    出"), this);
    BBT_Exit->setObjectName(QStringLiteral("BBT_Exit"));
    // Enter moves between the boxes; it never presses a button by itself.
    for (QPushButton *button : {BBT_OK, BBT_Exit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBT_OK);
    buttons->addWidget(BBT_Exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(employee);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    setFixedWidth(480);

    // BitBtn1 is placed last in the Tab chain, after the exit button, so Tab from the payer box
    // goes to the remark rather than the picker.
    platform::setTabChain({Ed_Money, RadioButton1, RadioButton2, Ed_Receiver, Ed_Payer, RE_Remark, BBT_OK, BBT_Exit,
                           BitBtn1});
    // RE_Remark is left out of the Enter filter, so Enter still reaches the remark box itself.
    for (QWidget *w : {static_cast<QWidget *>(Ed_Money), static_cast<QWidget *>(RadioButton1),
                       static_cast<QWidget *>(RadioButton2), static_cast<QWidget *>(Ed_Receiver),
                       static_cast<QWidget *>(Ed_Payer)})
        w->installEventFilter(this);

    // Only the switch-on half of toggled is handled; each button's own handler sets the receiver
    // box, so the one being switched off does nothing.
    connect(RadioButton1, &QRadioButton::toggled, this, GuardedSlot(this, [this](bool on) {
                if (on)
                    RadioButton1Click();
            }));
    connect(RadioButton2, &QRadioButton::toggled, this, GuardedSlot(this, [this](bool on) {
                if (on)
                    RadioButton2Click();
            }));
    connect(BitBtn1, &QToolButton::clicked, this, GuardedSlot(this, [this] { BitBtn1Click(); }));
    connect(BBT_OK, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_OKClick(); }));
    connect(BBT_Exit, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_ExitClick(); }));
    // This goes through toggled and runs RadioButton1Click, which leaves the receiver box disabled
    // for self-collection from the start.
    RadioButton1->setChecked(true);
}

// Must run before the dialog is shown. It stores the employee id, the period and the operator for
// BBT_OKClick, and fills every shown value. It also proposes the amount from the unpaid text,
// negative when the preset says so. LB_Total keeps that text as the offered rest that OK compares
// against.
void TFmPayOutRec::Preset(const PayOutPreset &preset)
{
    EmplyID = preset.emplyId;
    BeginDt = preset.beginDt;
    EndDt = preset.endDt;
    OperatorName = preset.currentUser;
    LB_EmplyNo->setText(preset.emplyNo);
    LB_Employee->setText(preset.name);
    LB_Date->setText(preset.beginDt + QStringLiteral("-->") + preset.endDt);
    LB_Total->setText(preset.unpaidText);
    Ed_Receiver->setText(preset.name);
    Ed_Payer->setText(preset.currentUser);
    MoneyTag = preset.negative ? -1 : 0;
    Ed_Money->setText(payout::presetAmount(preset.unpaidText, MoneyTag == -1));
}

// Enter on a watched box moves focus and is consumed, so it never reaches a button. From the
// self-collection button it skips the receiver box, which is disabled in that mode. From the proxy
// button it goes straight to the receiver box.
bool TFmPayOutRec::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == RadioButton1)
        Ed_Payer->setFocus();
    else if (watched == RadioButton2)
        Ed_Receiver->setFocus();
    else
        focusNextChild();
    return true;
}

// Self-collection: the receiver is forced back to the employee's name and locked, overwriting
// whatever was typed under proxy collection.
void TFmPayOutRec::RadioButton1Click()
{
    Ed_Receiver->setEnabled(false);
    Ed_Receiver->setText(LB_Employee->text());
}

// Proxy collection only unlocks the box; the employee's name stays in it until the user types
// another receiver.
void TFmPayOutRec::RadioButton2Click() { Ed_Receiver->setEnabled(true); }

// The payer is replaced only when the picker is accepted; cancelling keeps the current text.
void TFmPayOutRec::BitBtn1Click()
{
    TFmEmpSelect picker(this);
    picker.AddAllNode = 1;
    if (platform::dialogs().runModal(picker) == QDialog::Accepted)
        Ed_Payer->setText(picker.EmplyName);
}

// If the amount fails checkAmount, focus returns to the amount box and nothing else happens.
// Otherwise the record is built and handed to payOut together with the offered unpaid text.
void TFmPayOutRec::BBT_OKClick()
{
    const platform::Outcome<double> amount = payout::checkAmount(Ed_Money->text(), LB_Total->text());
    if (!platform::succeeded(amount)) {
        Ed_Money->setFocus();
        return;
    }
    payout::PayoutRecord record;
    record.emplyId = EmplyID;
    record.employee = LB_Employee->text();
    record.beginDt = BeginDt;
    record.endDt = EndDt;
    record.receiver = Ed_Receiver->text();
    // Proxy is derived from the first button alone: any state other than self-collection counts as
    // proxy.
    record.byProxy = !RadioButton1->isChecked();
    record.total = *amount;
    record.remark = RE_Remark->toPlainText();
    record.payer = Ed_Payer->text();
    record.operatorName = OperatorName;
    payout::PayoutWrite write;
    {
        // The busy cursor covers only the database write and is restored before the dialog closes.
        platform::BusyCursor busy;
        write = payout::payOut(DMhrms->ADOConnectionHrms, record, LB_Total->text());
    }
    if (!write.saved) {
        // The window says so with the stored rest and lists it.
        StoredPayable = write.stored;
        // PayoutSaved stays false, so OpenPayOutRec reports no written payout and only the stored
        // amounts.
        reject();
        return;
    }
    // The three results are set before accept(), because OpenPayOutRec reads them after the modal
    // run returns.
    PayoutSaved = true;
    Written = write.written;
    StoredPayable = write.stored;
    accept();
}

void TFmPayOutRec::BBT_ExitClick() { reject(); }

// The dialog has no parent and is owned by the unique_ptr, so it is destroyed when this returns.
// The global QPointer then becomes null. `written` is filled only after a saved payout, while
// `stored` is copied in every case and may itself be empty.
PayOutDone OpenPayOutRec(const PayOutPreset &preset)
{
    const auto dialog = std::make_unique<TFmPayOutRec>();
    FmPayOutRec = dialog.get();
    dialog->Preset(preset);
    platform::dialogs().runModal(*dialog);
    PayOutDone done;
    // Exit, closing the window or a rejected write all leave PayoutSaved false, so `written` stays
    // empty.
    if (dialog->PayoutSaved)
        done.written = dialog->Written;
    done.stored = dialog->StoredPayable;
    return done;
}
