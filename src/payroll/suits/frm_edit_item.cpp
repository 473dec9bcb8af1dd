/*
 * Builds the item dialog and saves one salary item of a set through SuitStore. The hidden labels
 * carry the set and item numbers as text, and an item number of 0 means the item has no stored row
 * yet. OK inserts or updates the item. The formula button first stores a new item so the formula
 * editor gets a real number, then runs the editor modally and closes this dialog.
 */
#include "payroll/suits/frm_edit_item.h"

#include "core/codelists/code_list_service.h"
#include "core/datamodule/dm_hrms.h"
#include "payroll/suits/frm_edit_formula.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kSalaryItemNames = 201;
}

// The store gets the shared connection and a lambda that asks the data module for the next serial
// number of a given type whenever the store needs one.
TFrmEditItem::TFrmEditItem(QWidget *parent)
    : QDialog(parent), m_store(DMhrms->ADOConnectionHrms, [](int type) { return DMhrms->NextSerialNo(type); })
{
    setObjectName(QStringLiteral("FrmEditItem"));
    setWindowTitle(QStringLiteral("工资项目"));

    // suitNo() and itemNo() parse these labels' text, and text that is not a number parses to 0,
    // which is read as a new item.
    LabelSuitNo = new QLabel(QStringLiteral("0"), this);
    LabelSuitNo->setObjectName(QStringLiteral("LabelSuitNo"));
    LabelSuitNo->hide();
    LabelItemNo = new QLabel(QStringLiteral("0"), this);
    LabelItemNo->setObjectName(QStringLiteral("LabelItemNo"));
    LabelItemNo->hide();

    ComboBoxFormula = new QComboBox(this);
    ComboBoxFormula->setObjectName(QStringLiteral("ComboBoxFormula"));
    ComboBoxFormula->setEditable(true);
    EdtItemValue = new QLineEdit(QStringLiteral("0"), this);
    EdtItemValue->setObjectName(QStringLiteral("EdtItemValue"));
    EdtItemValue->installEventFilter(this);
    // The kind buttons stay hidden: new items are earnings, edited ones keep their kind.
    RBtnAdd = new QRadioButton(QStringLiteral("应发项"), this);
    RBtnAdd->setChecked(true);
    RBtnAdd->hide();
    RBtnDec = new QRadioButton(QStringLiteral("应扣项"), this);
    RBtnDec->hide();

    BBT_OK = new QPushButton(QStringLiteral("确定"), this);
    BBT_OK->setDefault(true);
    BBT_Cancel = new QPushButton(QStringLiteral("取消"), this);
    BtnFormula = new QPushButton(QStringLiteral("编辑公式"), this);
    connect(BBT_OK, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_OKClick(); }));
    connect(BBT_Cancel, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(BtnFormula, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnFormulaClick(); }));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("工资项目"), ComboBoxFormula);
    form->addRow(QStringLiteral("初始值"), EdtItemValue);
    auto *warning = new QLabel(QStringLiteral("特别提醒：如果此项目在计算公式中作为分母，\n初始值不能为零"), this);
    warning->setStyleSheet(QStringLiteral("color: red"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnFormula);
    buttons->addStretch();
    buttons->addWidget(BBT_OK);
    buttons->addWidget(BBT_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(warning);
    layout->addLayout(buttons);
}

int TFrmEditItem::suitNo() const { return LabelSuitNo->text().toInt(); }

int TFrmEditItem::itemNo() const { return LabelItemNo->text().toInt(); }

payroll::SalaryItemRow TFrmEditItem::itemAsRead() const
{
    // The number comes from the label because BtnFormulaClick may have just stored a new item
    // whose number Read does not hold.
    payroll::SalaryItemRow read = Read;
    read.itemNo = itemNo();
    return read;
}

void TFrmEditItem::FormShow()
{
    // clear() also wipes the editable text, so the typed or preset name is kept and put back after
    // the refill. If the code list fails to load, the list stays empty but the name survives.
    const QString typed = ComboBoxFormula->currentText();
    QList<CodeListEntry> entries;
    CodeListService names(*DMhrms);
    ComboBoxFormula->clear();
    if (platform::succeeded(names.Load(kSalaryItemNames, entries)))
        for (const CodeListEntry &entry : entries)
            ComboBoxFormula->addItem(entry.name);
    ComboBoxFormula->setEditText(typed);
}

bool TFrmEditItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtItemValue && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Backspace is let through without asking the checker.
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QString text = key->text();
        // Only single printable characters are checked. The key is swallowed (true) when
        // ValueBoxAcceptsKey refuses it for the current text, and every other key goes to the base
        // filter.
        if (text.size() == 1 && text[0].isPrint())
            return !payroll::ValueBoxAcceptsKey(EdtItemValue->text(), text[0]);
    }
    return QDialog::eventFilter(watched, event);
}

QString TFrmEditItem::checkedName()
{
    // Callers stop on an empty result, so this message and focus move are the only response to a
    // blank or all-space name.
    const QString name = ComboBoxFormula->currentText().trimmed();
    if (name.isEmpty()) {
        platform::dialogs().beep();
        platform::notice(payroll::SuitMessages::RemindCaption, payroll::SuitMessages::ItemNameEmpty);
        ComboBoxFormula->setFocus();
    }
    return name;
}

int TFrmEditItem::insertNewItem(const QString &name)
{
    if (!platform::succeeded(m_store.AcceptNewItem(suitNo(), name)))
        return 0;
    // Kind is 1 only when the earnings button is checked and the deductions button is not;
    // otherwise it is 0.
    const int kind = RBtnAdd->isChecked() && !RBtnDec->isChecked() ? 1 : 0;
    const auto added = m_store.AddItem(suitNo(), name, payroll::ItemValueFromText(EdtItemValue->text()), kind);
    return platform::succeeded(added) ? *added : 0;
}

void TFrmEditItem::BBT_OKClick()
{
    const QString name = checkedName();
    if (name.isEmpty())
        return;
    const int kind = RBtnAdd->isChecked() && !RBtnDec->isChecked() ? 1 : 0;
    // A number of 0 means a new item, so it is inserted. Whenever the save fails, the dialog stays
    // open with the input left for correction.
    if (itemNo() == 0) {
        if (insertNewItem(name) > 0)
            accept();
        return;
    }
    if (platform::succeeded(
            m_store.UpdateItem(suitNo(), itemAsRead(), name, payroll::ItemValueFromText(EdtItemValue->text()), kind)))
        accept();
}

void TFrmEditItem::BtnFormulaClick()
{
    const QString name = checkedName();
    if (name.isEmpty())
        return;
    // A new item is stored before the editor opens, because the editor loads by item number. The
    // label then carries that number.
    int number = itemNo();
    if (number == 0) {
        number = insertNewItem(name);
        if (number == 0)
            return;
        LabelItemNo->setText(QString::number(number));
    }
    TFrmEditFormula editor(this);
    editor.ItemNo = QString::number(number);
    editor.SuitNo = QString::number(suitNo());
    editor.LabelItem->setText(name);
    if (editor.LoadFormula())
        platform::dialogs().runModal(editor);
    // The dialog closes whether or not the editor could load the formula.
    accept();
}
