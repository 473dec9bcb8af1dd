/*
 * The card entry window shows one right-aligned box per item of the month for one employee and
 * saves them through the formula engine. FormShow opens it in a fixed order: item names first,
 * since ItemCount sizes the boxes; then the boxes; then the employee's values; then the month's
 * employees that previous and next step through. The employee's row version is kept by
 * LoadEmployeeValues and handed to saveCardRow. A save refused over another copy's change reads
 * everything again, and a row that is gone closes the card through a queued reject.
 */
#include "payroll/entry/frm_salary_input.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/ui/guarded_slot.h"
#include "payroll/entry/amount_validator.h"
#include "payroll/salary_list_globals.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialogs.h"
#include "platform/text/number_format.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Boxes never get narrower than this, even when the font makes the widest amount shorter.
constexpr int kNarrowestBox = 62;
constexpr int kBoxHeight = 21;
constexpr int kLabelOffset = 80;
// Columns are kNarrowestColumnStep apart unless wide boxes need more. A 100-wide box gives
// 80+100+4=184, so the step stays 184. A 120-wide box gives a step of 204.
constexpr int kFirstColumnLeft = 92;
constexpr int kNarrowestColumnStep = 184;
constexpr int kColumnGap = 4;
// A month's amount with nine digits before the point: the widest value a box
// must show whole.
constexpr long double kWidestAmount = -999999999.99L;

// LoadItemNames passes false, so only failures while reading values or employees beep before the
// box.
void accessError(bool withBeep)
{
    if (withBeep)
        platform::dialogs().beep();
    platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
}

} // namespace

// The hidden labels carry the set, batch, date, department and employee id as text. The opener
// presets them, and Month() and the loaders read them back. The entry boxes are placed by geometry
// inside Pnl_Boxes rather than by a layout.
TFrmSalaryInput::TFrmSalaryInput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmSalaryInput"));
    setWindowTitle(QStringLiteral("录入工资"));
    resize(760, 500);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    LabelSuitNo = platform::hiddenLabel(this, QStringLiteral("LabelSuitNo"));
    LabelbatchNo = platform::hiddenLabel(this, QStringLiteral("LabelbatchNo"));
    LabelsDate = platform::hiddenLabel(this, QStringLiteral("LabelsDate"));
    LblDeptNo = platform::hiddenLabel(this, QStringLiteral("LblDeptNo"));
    LabelIEmplyID = platform::hiddenLabel(this, QStringLiteral("LabelIEmplyID"));
    Lbl_EmNo = new QLabel(this);
    Lbl_EmName = new QLabel(this);
    head->addWidget(new QLabel(QStringLiteral("员工号："), this));
    head->addWidget(Lbl_EmNo);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("姓名："), this));
    head->addWidget(Lbl_EmName);
    head->addStretch(1);
    layout->addLayout(head);

    Pnl_Boxes = new QWidget(this);
    // The panel is as wide as the fourth column's right edge. It is tall enough for 13 lines of
    // boxes 28 apart from 56, that is 56+28*13=420.
    const QRect lastColumn = EntryBoxRect(3, BoxWidth(Pnl_Boxes->fontMetrics()));
    Pnl_Boxes->setMinimumSize(lastColumn.right() + 16, 56 + 28 * 13);
    layout->addWidget(Pnl_Boxes, 1);

    auto *buttons = new QHBoxLayout;
    BitBtnEMPriv = new QPushButton(QStringLiteral("上一个"), this);
    BitBtnNextEm = new QPushButton(QStringLiteral("下一个"), this);
    BitBtnSave = new QPushButton(QStringLiteral("保存"), this);
    BitBtnSave->setToolTip(QStringLiteral("快捷键Ctrl+S"));
    BitBtnClose = new QPushButton(QStringLiteral("关闭"), this);
    // Not auto-default, so a button that has focus does not become the default button that Return
    // would press.
    for (QPushButton *b : {BitBtnEMPriv, BitBtnNextEm, BitBtnSave, BitBtnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("  工资项目数"), this));
    SB_ItemCount = new QLabel(this);
    status->addWidget(SB_ItemCount);
    status->addWidget(new QLabel(QStringLiteral("快捷操作：Ctrl+S：保存；Ctrl+n：下一个；Ctrl+p：上一个"), this), 1);
    SB_Saved = new QLabel(this);
    SB_Saved->setObjectName(QStringLiteral("SB_Saved"));
    status->addWidget(SB_Saved);
    layout->addLayout(status);

    connect(BitBtnSave, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSalaryInput::BitBtnSaveClick));
    connect(BitBtnNextEm, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSalaryInput::BitBtnNextEmClick));
    connect(BitBtnEMPriv, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSalaryInput::BitBtnEMPrivClick));
    connect(BitBtnClose, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    const auto guarded = [this](void (TFrmSalaryInput::*handler)()) {
        return GuardedSlot(this, handler);
    };
    const auto shortcut = [this, guarded](const QKeySequence &keys, void (TFrmSalaryInput::*handler)()) {
        auto *s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, guarded(handler));
    };
    // Ctrl+S and Ctrl+F4 both save. Ctrl+N and Ctrl+P step like the buttons, so they save first.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &TFrmSalaryInput::BitBtnSaveClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), &TFrmSalaryInput::BitBtnSaveClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &TFrmSalaryInput::BitBtnNextEmClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &TFrmSalaryInput::BitBtnEMPrivClick);
}

QRect TFrmSalaryInput::EntryBoxRect(int index, int boxWidth)
{
    const int line = index / 4;
    const int step = std::max(kNarrowestColumnStep, kLabelOffset + boxWidth + kColumnGap);
    return QRect(kFirstColumnLeft + step * (index % 4), 56 + 28 * line, boxWidth, kBoxHeight);
}

// The widest amount is formatted with the same SalaryNumberMask that fills the boxes, so any
// stored value fits.
int TFrmSalaryInput::BoxWidth(const QFontMetrics &metrics)
{
    // The text sits inside the frame and the line edit's own margins.
    constexpr int kFrameAndMargins = 12;
    const QString widest = platform::formatFloat(SalaryNumberMask, kWidestAmount);
    return std::max(kNarrowestBox, metrics.horizontalAdvance(widest) + kFrameAndMargins);
}

// A point is taken only while the text has none, so "12.5" refuses a second one. Digits, minus and
// character 8 (backspace) are always taken.
bool TFrmSalaryInput::AcceptsKey(const QString &text, QChar ch)
{
    if (ch == QLatin1Char('.'))
        return !text.contains(QLatin1Char('.'));
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-') || ch == QChar(8);
}

// Built from the hidden labels on every call, so it follows the labels as the opener set them.
// Text that is not a number reads as 0.
payroll::SalaryMonth TFrmSalaryInput::Month() const
{
    return payroll::SalaryMonth{LabelbatchNo->text().toInt(), LabelSuitNo->text().toInt(), LabelsDate->text()};
}

// FormShow runs on the first show only; later shows of the same window skip it.
void TFrmSalaryInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// FormShow sets the flag itself as well, so an opener that calls it before show does not get a
// second run from showEvent. The employees are loaded before a gone row closes the card.
void TFrmSalaryInput::FormShow()
{
    m_shown = true;
    LoadItemNames();
    BuildEntryBoxes();
    LoadEmployeeValues();
    focusFirstBox();
    SB_ItemCount->setText(QStringLiteral("  ") + QString::number(ItemCount) + QStringLiteral(" 项"));
    LoadMonthEmployees();
    if (RowGone)
        closeOverGoneRow();
}

void TFrmSalaryInput::closeOverGoneRow()
{
    platform::tell(platform::RecordChangedError::notice());
    closeInItsLoop();
}

void TFrmSalaryInput::closeInItsLoop()
{
    // Closed once the window's loop runs: the payroll window then reads its
    // list again.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// The items are copied before the reload so they can be compared with what the boxes were built
// for.
void TFrmSalaryInput::readAgainAfterRefusal()
{
    platform::tell(platform::RecordChangedError::notice());
    // A month made anew has other items than the boxes: nothing to show.
    const QList<payroll::SalaryMonthItem> shown = MonthItems;
    // A failed reload also closes the card, because the boxes no longer match any items read.
    if (!LoadItemNames() || MonthItems != shown) {
        closeInItsLoop();
        return;
    }
    LoadMonthEmployees();
    if (LoadEmployeeValues())
        focusFirstBox();
    else if (RowGone)
        closeInItsLoop();
}

// On failure ItemCount drops to 0, so no boxes are built and focusFirstBox does nothing.
bool TFrmSalaryInput::LoadItemNames()
{
    try {
        MonthItems = payroll::loadSalaryMonthItems(DMhrms->ADOConnectionHrms, Month());
    } catch (const platform::DbError &) {
        MonthItems.clear();
        ItemCount = 0;
        accessError(false);
        return false;
    }
    // ValueBoxes and NameLabels hold MaxSalaryItems slots, so extra items are dropped rather than
    // indexed past the arrays.
    if (MonthItems.size() > payroll::MaxSalaryItems)
        MonthItems.resize(payroll::MaxSalaryItems);
    ItemCount = int(MonthItems.size());
    return true;
}

void TFrmSalaryInput::focusFirstBox()
{
    if (ItemCount == 0)
        return;
    // Selecting the text lets the first keystroke replace the value instead of adding to it.
    ValueBoxes[0]->setFocus(Qt::OtherFocusReason);
    ValueBoxes[0]->selectAll();
}

void TFrmSalaryInput::BuildEntryBoxes()
{
    const int width = BoxWidth(Pnl_Boxes->fontMetrics());
    for (int i = 0; i < ItemCount; ++i) {
        auto *box = new QLineEdit(Pnl_Boxes);
        box->setObjectName(QStringLiteral("ValueBox") + QString::number(i));
        // The label is placed kLabelOffset to the left of the box and is 76 wide. For item 0 the
        // box starts at 92 and its label spans 12 to 88.
        box->setGeometry(EntryBoxRect(i, width));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->installEventFilter(this);
        box->setValidator(new payroll::AmountValidator(box));
        ValueBoxes[size_t(i)] = box;
        auto *label = new QLabel(MonthItems[i].ItemsName, Pnl_Boxes);
        label->setAttribute(Qt::WA_TranslucentBackground);
        const QRect place = EntryBoxRect(i, width);
        label->setGeometry(place.left() - kLabelOffset, place.top(), kLabelOffset - 4, kBoxHeight);
        NameLabels[size_t(i)] = label;
        // Made after the panel is on screen: children added then stay hidden
        // until shown.
        label->show();
        box->show();
    }
}

// On a read error the version is cleared and the boxes keep their old text. A later save is then
// refused, because saveCardRow refuses an empty version.
bool TFrmSalaryInput::LoadEmployeeValues()
{
    std::optional<std::vector<long double>> values;
    try {
        values = payroll::loadEmployeeValues(DMhrms->ADOConnectionHrms, LabelIEmplyID->text().toInt(), Month(),
                                             ItemCount, m_rowVersion);
    } catch (const platform::DbError &) {
        m_rowVersion = {};
        accessError(true);
        return false;
    }
    RowGone = !values;
    // No row of the month: no boxes that could pass for his stored pay.
    for (int i = 0; i < ItemCount; ++i)
        ValueBoxes[size_t(i)]->setText(values && i < int(values->size())
                                           ? platform::formatFloat(SalaryNumberMask, (*values)[size_t(i)])
                                           : QString());
    // A gone row disables save and stepping, leaving only Close.
    for (QPushButton *b : {BitBtnSave, BitBtnNextEm, BitBtnEMPriv})
        b->setEnabled(!RowGone);
    return !RowGone;
}

// On failure the list is empty, so stepping still saves but then finds nobody to move to.
bool TFrmSalaryInput::LoadMonthEmployees()
{
    try {
        Employees = payroll::loadMonthEmployees(DMhrms->ADOConnectionHrms, Month(), LblDeptNo->text());
    } catch (const platform::DbError &) {
        Employees.clear();
        accessError(true);
        return false;
    }
    return true;
}

// Only the entry boxes have this filter; other widgets pass straight through to the dialog.
bool TFrmSalaryInput::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter move focus to the next box and are swallowed, so they never reach the
        // dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QString text = key->text();
        // Only single printable characters typed without Ctrl are filtered. Returning true
        // swallows a character that AcceptsKey refuses.
        if (text.size() == 1 && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier))
            return !AcceptsKey(box->text(), text[0]);
    } else if (event->type() == QEvent::FocusOut && box->text().isEmpty()) {
        // A box left empty shows a formatted zero, so it is never blank after focus moves on.
        box->setText(platform::formatFloat(SalaryNumberMask, 0.0L));
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSalaryInput::BitBtnSaveClick() { saveCard(); }

bool TFrmSalaryInput::saveCard()
{
    // "已保存" tells of this save only: a refused or failed one clears it.
    SB_Saved->clear();
    QStringList texts;
    for (int i = 0; i < ItemCount; ++i) {
        QLineEdit *box = ValueBoxes[size_t(i)];
        // Empty boxes are saved as zero, and the box shows that zero.
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0.00"));
        texts.append(box->text());
    }
    try {
        // A refusal because of bad text returns false without changing the boxes. A
        // RecordChangedError, which also covers an empty version, reads everything again.
        if (!platform::succeeded(payroll::saveCardRow(DMhrms->ADOConnectionHrms, Month(),
                                                      LabelIEmplyID->text().toInt(), MonthItems, texts,
                                                      payroll::SuitItems, m_rowVersion)))
            return false;
    } catch (const platform::RecordChangedError &) {
        // Nothing was written: what is typed gives way to the row as stored.
        readAgainAfterRefusal();
        return false;
    }
    for (int i = 0; i < ItemCount; ++i)
        ValueBoxes[size_t(i)]->setText(platform::formatFloat(SalaryNumberMask, payroll::SuitItems[i + 1].Value));
    SB_Saved->setText(QStringLiteral("已保存"));
    return true;
}

// Previous and next save first. A failed save leaves the card as it is.
void TFrmSalaryInput::stepTo(int offset)
{
    // A refused save keeps the employee and what was typed.
    if (!saveCard())
        return;
    const int id = LabelIEmplyID->text().toInt();
    // The current employee is found by id in the list, which is in employee number order. If the
    // id is not there, nothing moves.
    for (int i = 0; i < int(Employees.size()); ++i) {
        if (Employees[size_t(i)].EmplyId != id)
            continue;
        const int target = i + offset;
        // At either end nothing moves, though the card has been saved. For example, index 0 with
        // offset -1 gives target -1.
        if (target < 0 || target >= int(Employees.size()))
            return;
        const payroll::MonthEmployee &e = Employees[size_t(target)];
        LabelIEmplyID->setText(QString::number(e.EmplyId));
        Lbl_EmNo->setText(e.EmplyNo);
        Lbl_EmName->setText(e.Name);
        if (LoadEmployeeValues())
            focusFirstBox();
        else if (RowGone)
            closeOverGoneRow();
        return;
    }
}

void TFrmSalaryInput::BitBtnNextEmClick()
{
    stepTo(1);
}

void TFrmSalaryInput::BitBtnEMPrivClick()
{
    stepTo(-1);
}
