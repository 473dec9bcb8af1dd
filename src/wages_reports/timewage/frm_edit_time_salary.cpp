/*
 * Implements the time-wage dialog, which both edits one record and creates records for a batch of
 * employees. buildWindow lays out the fields, the buttons and a hidden batch panel holding an
 * employee list and a department tree, then routes clicks through guarded slots. Leaving a box
 * with focus triggers an employee lookup, a work type lookup or a wage recalculation through the
 * event filter. card() gathers every box into a TimeSalaryCard and showCard writes one back, and
 * the timewage functions do the lookups, formatting and saving. Lbl_ID ("0" means a new record),
 * Lbl_EmID and m_version carry the identity and version of the record being edited between loading
 * and saving.
 */
#include "wages_reports/timewage/frm_edit_time_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "platform/widgets/box_with_button.h"
#include "platform/clock.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_looks.h"
#include "platform/widgets/hidden_label.h"
#include "platform/widgets/tab_chain.h"
#include "platform/widgets/key_move_click.h"
#include "wages_reports/timewage/frm_time_salary_type.h"
#include "wages_reports/timewage/time_wage_values.h"
#include "wages_reports/timewage/widgets/amount_key_filter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The second, fourth, ... rows of the employee list, wherever sorting puts them.
const QColor kTintedRow(225, 240, 255);

const QString kNoticeCaption = QStringLiteral("提示");

// Gives the box an object name so it can be found by name among the dialog's children.
QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Amount boxes are right-aligned, and the key filter takes PriceMask, so PriceMask must be set
// before these boxes are built, as the constructor does.
QLineEdit *amountEdit(QWidget *parent, const char *name, const QString &mask)
{
    QLineEdit *edit = lineEdit(parent, name);
    edit->setAlignment(Qt::AlignRight);
    timewage::installAmountKeyFilter(edit, mask);
    return edit;
}

QToolButton *pickerButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    // A speed button: the keyboard goes past it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// With autoDefault off, no focused push button becomes the dialog's default, so Enter in a box
// does not press Save, Close or New.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Focus that moves inside the program, not to another window or a menu.
bool isOwnFocusMove(const QEvent *event)
{
    // Losing focus because another window became active or a popup opened (such as the date
    // calendar) does not count. This keeps lookups and recalculation from running when the user
    // only switches away.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// The date is set after buildWindow because DTP_Date is created there. The Enter key handling is
// installed last, once every child widget exists.
TFrmEditTimeSalary::TFrmEditTimeSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditTimeSalary"));
    setWindowTitle(QStringLiteral("计时工资"));
    PriceMask = timewage::timeWageMask();
    buildWindow();
    DTP_Date->setDate(platform::Clock::today());
    DMhrms->InstallEnterKeyPress(this);
}

// The global pointer is cleared only if it still points at this dialog, so it never keeps the
// address of a deleted window.
TFrmEditTimeSalary::~TFrmEditTimeSalary()
{
    if (FrmEditTimeSalary == this)
        FrmEditTimeSalary = nullptr;
}

void TFrmEditTimeSalary::buildWindow()
{
    // The hidden labels hold the record id and the employee id as text. "0" means a new record and
    // no employee found.
    Lbl_ID = platform::hiddenLabel(this, QStringLiteral("Lbl_ID"), QStringLiteral("0"));
    Lbl_EmID = platform::hiddenLabel(this, QStringLiteral("Lbl_EmID"), QStringLiteral("0"));
    Edt_No = lineEdit(this, "Edt_No");
    DTP_Date = new QDateEdit(this);
    DTP_Date->setObjectName(QStringLiteral("DTP_Date"));
    DTP_Date->setCalendarPopup(true);
    DTP_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ChB_BookDate = new QCheckBox(QStringLiteral("固定日期"), this);
    ChB_BookDate->setObjectName(QStringLiteral("ChB_BookDate"));
    ChB_BookDate->setChecked(true);
    Edt_EmNo = lineEdit(this, "Edt_EmNo");
    Edt_EmNo->setToolTip(QStringLiteral("录入编号后，按Tab键获取员工信息"));
    Edt_EmName = lineEdit(this, "Edt_EmName");
    Edt_EmName->setToolTip(QStringLiteral("录入员工姓名，按Tab键获取员工信息"));
    SBtn_EmSelect = pickerButton(this, "SBtn_EmSelect", QStringLiteral("选择人员"));
    Edt_Dept = lineEdit(this, "Edt_Dept");
    Edt_Dept->setReadOnly(true);
    platform::lookReadOnly(Edt_Dept);
    Edt_WorkType = lineEdit(this, "Edt_WorkType");
    Edt_WorkType->setToolTip(QStringLiteral("录入[工种]，按Tab键获取工种信息"));
    SBtn_SelectTimeSalary = pickerButton(this, "SBtn_SelectTimeSalary", QStringLiteral("选择工种"));
    Edt_TimeUnit = lineEdit(this, "Edt_TimeUnit");
    Edt_TimeCount = amountEdit(this, "Edt_TimeCount", PriceMask);
    Edt_Price = amountEdit(this, "Edt_Price", PriceMask);
    Edt_Price->setReadOnly(true);
    platform::lookReadOnly(Edt_Price);
    Edt_TimeSalary = amountEdit(this, "Edt_TimeSalary", PriceMask);
    BBtn_OK = namedButton(this, "BBtn_OK", QStringLiteral("保存"));
    BBtn_Cancel = namedButton(this, "BBtn_Cancel", QStringLiteral("关闭"));
    BBtn_New = namedButton(this, "BBtn_New", QStringLiteral("新增"));
    ChB_Emlist = new QCheckBox(QStringLiteral("批量选择员工"), this);
    ChB_Emlist->setObjectName(QStringLiteral("ChB_Emlist"));

    auto *fields = new QGridLayout;
    const auto caption = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    fields->addWidget(caption(QStringLiteral("生产单号：")), 0, 0);
    fields->addWidget(Edt_No, 0, 1);
    fields->addWidget(caption(QStringLiteral("日期：")), 0, 2);
    fields->addWidget(DTP_Date, 0, 3);
    fields->addWidget(caption(QStringLiteral("员工编号：")), 1, 0);
    fields->addWidget(Edt_EmNo, 1, 1);
    fields->addWidget(caption(QStringLiteral("姓名：")), 1, 2);
    fields->addLayout(platform::boxWithButton(Edt_EmName, SBtn_EmSelect), 1, 3);
    fields->addWidget(caption(QStringLiteral("部门：")), 2, 0);
    fields->addWidget(Edt_Dept, 2, 1, 1, 3);
    fields->addWidget(caption(QStringLiteral("工种：")), 3, 0);
    fields->addLayout(platform::boxWithButton(Edt_WorkType, SBtn_SelectTimeSalary), 3, 1);
    fields->addWidget(caption(QStringLiteral("计时单位：")), 3, 2);
    fields->addWidget(Edt_TimeUnit, 3, 3);
    fields->addWidget(caption(QStringLiteral("时间：")), 4, 0);
    fields->addWidget(Edt_TimeCount, 4, 1);
    fields->addWidget(caption(QStringLiteral("计时单价：")), 4, 2);
    fields->addWidget(Edt_Price, 4, 3);
    fields->addWidget(caption(QStringLiteral("计时工资：")), 5, 0);
    auto *wage = new QHBoxLayout;
    wage->addWidget(Edt_TimeSalary, 1);
    wage->addWidget(new QLabel(QStringLiteral("元"), this));
    fields->addLayout(wage, 5, 1);
    fields->setColumnMinimumWidth(1, 170);
    fields->setColumnMinimumWidth(3, 170);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BBtn_OK, BBtn_Cancel, BBtn_New})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ChB_BookDate);
    buttons->addWidget(ChB_Emlist);

    // The batch panel must be built before setTabChain below, because LV_Show, the select buttons,
    // PageControl1 and tvDept are created here and are part of the chain.
    Pnl_Bottom = buildBatchPanel();
    Pnl_Bottom->hide();

    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addSpacing(6);
    main->addLayout(buttons);
    main->addWidget(Pnl_Bottom);
    // The window grows with the batch panel and shrinks again without it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    platform::setTabChain({Edt_No, DTP_Date, Edt_EmNo, Edt_EmName, Edt_Dept, Edt_WorkType, Edt_TimeUnit,
                           Edt_TimeCount, Edt_Price, Edt_TimeSalary, BBtn_OK, BBtn_Cancel, BBtn_New, ChB_BookDate,
                           ChB_Emlist, LV_Show, SBtn_SelectAllEm, SBtn_ReSelectAllEm, PageControl1, tvDept});

    // The filter sees focus events of these boxes only. Edt_TimeUnit and the other boxes trigger
    // nothing when they lose focus.
    for (QLineEdit *box : {Edt_EmNo, Edt_EmName, Edt_WorkType, Edt_TimeCount, Edt_Price, Edt_TimeSalary})
        box->installEventFilter(this);
    connect(BBtn_OK, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_OKClick(); }));
    connect(BBtn_Cancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_CancelClick(); }));
    connect(BBtn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_NewClick(); }));
    connect(SBtn_EmSelect, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_EmSelectClick(); }));
    connect(SBtn_SelectTimeSalary, &QToolButton::clicked, this,
            GuardedSlot(this, [this] { SBtn_SelectTimeSalaryClick(); }));
    connect(ChB_Emlist, &QCheckBox::toggled, this, GuardedSlot(this, [this] { ChB_EmlistClick(); }));
}

QWidget *TFrmEditTimeSalary::buildBatchPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Pnl_Bottom"));
    LV_Show = new QTreeWidget(panel);
    LV_Show->setObjectName(QStringLiteral("LV_Show"));
    LV_Show->setRootIsDecorated(false);
    LV_Show->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Show->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Show->setAlternatingRowColors(true);
    QPalette banding = LV_Show->palette();
    banding.setColor(QPalette::AlternateBase, kTintedRow);
    LV_Show->setPalette(banding);
    LV_Show->setHeaderLabels(
        {QStringLiteral("姓名"), QStringLiteral("编号"), QStringLiteral("部门"), QStringLiteral("职务")});
    LV_Show->setColumnWidth(0, 110);
    LV_Show->setMinimumSize(380, 220);
    SBtn_SelectAllEm = namedButton(panel, "SBtn_SelectAllEm", QStringLiteral("全选人员"));
    SBtn_ReSelectAllEm = namedButton(panel, "SBtn_ReSelectAllEm", QStringLiteral("反选人员"));
    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Created without a parent. addTab reparents it into the tab widget, which then owns it.
    tvDept = new QTreeWidget;
    tvDept->setObjectName(QStringLiteral("tvDept"));
    tvDept->setHeaderHidden(true);
    PageControl1->addTab(tvDept, QStringLiteral("按部门"));
    PageControl1->setMinimumWidth(200);

    auto *checks = new QHBoxLayout;
    checks->addWidget(SBtn_SelectAllEm);
    checks->addWidget(SBtn_ReSelectAllEm);
    checks->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addWidget(LV_Show, 1);
    left->addLayout(checks);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(PageControl1);

    connect(SBtn_SelectAllEm, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_SelectAllEmClick(); }));
    connect(SBtn_ReSelectAllEm, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_ReSelectAllEmClick(); }));
    // Runs the department listing when the tree's current item changes. A null node, as when the
    // tree is cleared, is ignored.
    platform::readOnCurrentItem(tvDept, this, [this](QTreeWidgetItem *node, QTreeWidgetItem *) {
        if (node)
            tvDeptClick(node);
    });
    return panel;
}

void TFrmEditTimeSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, so an id the caller puts into Lbl_ID before showing
    // decides between loading and clearing. Hiding and showing again does not reload the card.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

bool TFrmEditTimeSalary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && isOwnFocusMove(event)) {
        if (watched == Edt_EmNo)
            RunGuarded([this] { Edt_EmNoExit(); });
        else if (watched == Edt_EmName)
            RunGuarded([this] { Edt_EmNameExit(); });
        else if (watched == Edt_WorkType)
            RunGuarded([this] { Edt_WorkTypeExit(); });
        else if (watched == Edt_TimeCount)
            RunGuarded([this] { Edt_TimeCountExit(); });
        else if (watched == Edt_Price)
            RunGuarded([this] { Edt_PriceExit(); });
    } else if (event->type() == QEvent::FocusIn && isOwnFocusMove(event) && watched == Edt_TimeSalary) {
        RunGuarded([this] { Edt_TimeSalaryEnter(); });
    }
    // The event is always passed on, so the boxes keep their normal focus handling after the
    // handlers have run.
    return QDialog::eventFilter(watched, event);
}

timewage::TimeSalaryCard TFrmEditTimeSalary::card() const
{
    timewage::TimeSalaryCard c;
    c.id = Lbl_ID->text();
    // toInt gives 0 for text that is not a number, which is the same value as "no employee".
    c.emplyId = Lbl_EmID->text().toInt();
    c.no = Edt_No->text();
    c.date = DTP_Date->date();
    c.keepDate = ChB_BookDate->isChecked();
    c.emplyNo = Edt_EmNo->text();
    c.emplyName = Edt_EmName->text();
    c.dept = Edt_Dept->text();
    c.workType = Edt_WorkType->text();
    c.unit = Edt_TimeUnit->text();
    c.time = Edt_TimeCount->text();
    c.price = Edt_Price->text();
    c.timeSalary = Edt_TimeSalary->text();
    return c;
}

void TFrmEditTimeSalary::showCard(const timewage::TimeSalaryCard &values)
{
    Lbl_ID->setText(values.id);
    Lbl_EmID->setText(QString::number(values.emplyId));
    Edt_No->setText(values.no);
    DTP_Date->setDate(values.date);
    ChB_BookDate->setChecked(values.keepDate);
    Edt_EmNo->setText(values.emplyNo);
    Edt_EmName->setText(values.emplyName);
    Edt_Dept->setText(values.dept);
    Edt_WorkType->setText(values.workType);
    Edt_TimeUnit->setText(values.unit);
    Edt_TimeCount->setText(values.time);
    Edt_Price->setText(values.price);
    Edt_TimeSalary->setText(values.timeSalary);
}

void TFrmEditTimeSalary::FormShow()
{
    // A card opened with a nonzero Lbl_ID loads that record, and any other value starts an empty
    // card.
    if (Lbl_ID->text() != QStringLiteral("0"))
        LoadTimeSalary(Lbl_ID->text().toInt());
    else
        ClearCard();
}

bool TFrmEditTimeSalary::LoadTimeSalary(int id)
{
    std::optional<timewage::LoadedTimeSalary> loaded;
    try {
        loaded = timewage::LoadTimeSalary(DMhrms->ADOConnectionHrms, id);
    } catch (const platform::DbError &) {
        // A read error is shown, and the card keeps what it held before, because nothing is copied
        // into it.
        platform::tell(timewage::openFailed(true));
        return false;
    }
    if (!loaded) {
        // Listed, but deleted elsewhere since: a save must not bring it back.
        m_version = timewage::goneRecord(id);
        return false;
    }
    m_version = loaded->version;
    // The loaded record is laid over the current card, so fields that the loaded values do not
    // cover keep their current text.
    showCard(timewage::loadedCard(card(), *loaded, PriceMask));
    return true;
}

void TFrmEditTimeSalary::ClearCard()
{
    // An empty version goes with a new card, so the next save creates a record instead of updating
    // the one shown before.
    m_version = {};
    showCard(timewage::ClearCard(card(), platform::Clock::today()));
}

bool TFrmEditTimeSalary::LookupWorkType(QLineEdit *workTypeEdit, QLineEdit *unitEdit, QLineEdit *priceEdit)
{
    std::optional<timewage::WorkType> found;
    try {
        found = timewage::LookupWorkType(DMhrms->ADOConnectionHrms, workTypeEdit->text());
    } catch (const platform::DbError &) {
        platform::tell(timewage::openFailed(false));
        // Returns false only when the database fails. An unknown work type leaves all three boxes
        // as typed and still returns true.
        return false;
    }
    if (found) {
        timewage::TimeSalaryCard values;
        // The found values go into a fresh card only so that takeWorkType formats the price with
        // PriceMask. Only the work type, unit and price are copied back.
        timewage::takeWorkType(values, *found, PriceMask);
        workTypeEdit->setText(values.workType);
        unitEdit->setText(values.unit);
        priceEdit->setText(values.price);
    }
    return true;
}

void TFrmEditTimeSalary::CalcTimeSalary()
{
    timewage::TimeSalaryCard values = card();
    // The boxes keep what was filled in even when a number cannot be read.
    const auto show = qScopeGuard([&] {
        Edt_TimeCount->setText(values.time);
        Edt_Price->setText(values.price);
        Edt_TimeSalary->setText(values.timeSalary);
    });
    // If computeWage throws, the guard still writes the values back, and the exception goes on to
    // the guarded handler that called this method.
    timewage::computeWage(values, PriceMask);
}

void TFrmEditTimeSalary::Edt_EmNoExit()
{
    if (Edt_EmNo->text().trimmed().isEmpty())
        return;
    // A lookup by number runs whenever the number box is not blank. The id found, which may be 0,
    // replaces Lbl_EmID.
    Lbl_EmID->setText(QString::number(DMhrms->FindEmployee(Edt_EmName, Edt_EmNo, Edt_Dept, 2)));
}

void TFrmEditTimeSalary::Edt_EmNameExit()
{
    // A number takes priority: a name lookup runs only when the number box is blank and the name
    // box is not.
    if (!Edt_EmNo->text().trimmed().isEmpty() || Edt_EmName->text().trimmed().isEmpty())
        return;
    Lbl_EmID->setText(QString::number(DMhrms->FindEmployee(Edt_EmName, Edt_EmNo, Edt_Dept, 1)));
}

void TFrmEditTimeSalary::Edt_WorkTypeExit()
{
    if (!Edt_WorkType->text().trimmed().isEmpty())
        LookupWorkType(Edt_WorkType, Edt_TimeUnit, Edt_Price);
}

void TFrmEditTimeSalary::Edt_TimeCountExit() { CalcTimeSalary(); }

void TFrmEditTimeSalary::Edt_PriceExit() { CalcTimeSalary(); }

void TFrmEditTimeSalary::Edt_TimeSalaryEnter() { CalcTimeSalary(); }

void TFrmEditTimeSalary::SBtn_EmSelectClick()
{
    TFmEmpSelect picker(this);
    picker.AddAllNode = 1;
    if (platform::dialogs().runModal(picker) != QDialog::Accepted)
        return;
    // Only an accepted picker changes the card. The id, number, name and department are all copied
    // from it together, so they always come from the same employee.
    Lbl_EmID->setText(QString::number(picker.EmplyID));
    Edt_EmNo->setText(picker.EmplyNo);
    Edt_EmName->setText(picker.EmplyName);
    Edt_Dept->setText(picker.EmplyDept);
    Edt_EmName->setFocus();
}

void TFrmEditTimeSalary::SBtn_SelectTimeSalaryClick()
{
    TFrmTimeSalaryType picker(this);
    FrmTimeSalaryType = &picker;
    if (platform::dialogs().runModal(picker) != QDialog::Accepted)
        return;
    // Columns 0, 1 and 2 of the chosen row are the work type, the time unit and the price.
    // Accepting the picker with no row selected changes nothing.
    if (const QTreeWidgetItem *row = picker.selectedRow()) {
        Edt_WorkType->setText(row->text(0));
        Edt_TimeUnit->setText(row->text(1));
        Edt_Price->setText(row->text(2));
    }
    Edt_WorkType->setFocus();
}

void TFrmEditTimeSalary::BBtn_OKClick()
{
    const bool batch = ChB_Emlist->isChecked();
    // A single record needs an employee found on file: without one no list
    // would ever show it.
    if (Edt_EmName->text().trimmed().isEmpty() || (!batch && Lbl_EmID->text().toInt() <= 0)) {
        platform::notice(kNoticeCaption, QStringLiteral("请您选择员工姓名！"));
        return;
    }
    if (Edt_TimeUnit->text().trimmed().isEmpty()) {
        platform::dialogs().beep();
        platform::notice(kNoticeCaption, QStringLiteral("请您选择计时单位！"));
        return;
    }
    // Recalculating first means the card saved below carries the wage for the current time and
    // price, even if the wage box was never entered.
    CalcTimeSalary();
    if (batch)
        saveBatch(card());
    else
        saveSingle(card());
}

void TFrmEditTimeSalary::saveSingle(const timewage::TimeSalaryCard &values)
{
    const timewage::TimeSalaryTexts texts = timewage::savedTexts(values);
    QList<wagelist::WageRow> listed;
    const platform::Outcome<int> saved = [&] {
        platform::BusyCursor busy;
        return timewage::SaveTimeSalary(
            DMhrms->ADOConnectionHrms, values.id.toInt(), m_version, values.emplyId, texts,
            [] { return DMhrms->NextSerialNo(timewage::TimeSalaryCounter); },
            [&](const QList<int> &written) { listed = platform::askListed(AskListed, written); });
    }();
    // Once a save is refused because the record changed elsewhere, Refused stays true for the life
    // of the dialog.
    if (!saved)
        Refused = Refused || platform::RecordChangedError::tells(saved.notice());
    if (!platform::succeeded(saved))
        return;
    SavedAny = true;
    platform::noteListedWrites(Written, {*saved}, listed);
    // After a successful save, Lbl_ID holds the saved id, so the card now refers to that record.
    Lbl_ID->setText(QString::number(*saved));
}

void TFrmEditTimeSalary::saveBatch(const timewage::TimeSalaryCard &values)
{
    QList<int> employees;
    const QTreeWidgetItem *last = nullptr;
    for (int i = 0; i < LV_Show->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = LV_Show->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked) {
            // Each checked row's employee id is read from UserRole in column 0. The last checked
            // row is kept so the card can show that employee afterwards.
            employees.append(row->data(0, Qt::UserRole).toInt());
            last = row;
        }
    }
    // With no employee checked, saving only leaves batch mode, and nothing is written.
    if (!last) {
        endBatchMode();
        return;
    }
    const timewage::TimeSalaryTexts texts = timewage::savedTexts(values);
    QList<wagelist::WageRow> listed;
    const platform::Outcome<QList<int>> saved = [&] {
        platform::BusyCursor busy;
        return timewage::SaveTimeSalaryBatch(
            DMhrms->ADOConnectionHrms, employees, texts,
            [] { return DMhrms->NextSerialNo(timewage::TimeSalaryCounter); },
            [&](const QList<int> &written) { listed = platform::askListed(AskListed, written); });
    }();
    if (!platform::succeeded(saved))
        return;
    SavedAny = true;
    platform::noteListedWrites(Written, *saved, listed);
    // The card stays with the last employee, bound to the last record.
    Lbl_EmID->setText(QString::number(employees.constLast()));
    Edt_EmName->setText(last->text(0));
    Edt_EmNo->setText(last->text(1));
    Edt_Dept->setText(last->text(2));
    Lbl_ID->setText(QString::number(saved->constLast()));
    endBatchMode();
}

void TFrmEditTimeSalary::endBatchMode()
{
    // Unticking fires toggled, and ChB_EmlistClick also hides the panel. Hiding it here as well
    // keeps the panel hidden either way.
    ChB_Emlist->setChecked(false);
    Pnl_Bottom->hide();
}

void TFrmEditTimeSalary::BBtn_CancelClick() { reject(); }

void TFrmEditTimeSalary::BBtn_NewClick() { ClearCard(); }

void TFrmEditTimeSalary::ChB_EmlistClick()
{
    if (!ChB_Emlist->isChecked()) {
        Pnl_Bottom->hide();
        return;
    }
    // Batch mode only creates new records. A card showing a saved record refuses the tick and
    // unticks the box.
    if (Lbl_ID->text() != QStringLiteral("0")) {
        platform::notice(kNoticeCaption, QStringLiteral("不能批量编辑，只能批量新建"));
        ChB_Emlist->setChecked(false);
        return;
    }
    // The panel and its buttons come only with the departments read; a tick
    // whose read failed (or ended the action) goes back, and the card stays
    // as it was.
    auto untick = qScopeGuard([this] {
        // The signal blocker keeps this untick from running ChB_EmlistClick again.
        const QSignalBlocker quiet(ChB_Emlist);
        ChB_Emlist->setChecked(false);
    });
    bool built = false;
    {
        platform::BusyCursor busy;
        built = DMhrms->BuildDeptTree(tvDept, DeptCodes);
        if (tvDept->topLevelItemCount() > 0)
            tvDept->topLevelItem(0)->setExpanded(true);
    }
    if (!built)
        return;
    untick.dismiss();
    Pnl_Bottom->show();
    // The panel is shown even with no departments. The notice only asks the user to set some up
    // first.
    if (DeptCodes.isEmpty())
        platform::notice(kNoticeCaption, QStringLiteral("您还没有新建任何【部门】!\r请先设置部门信息"));
}

void TFrmEditTimeSalary::tvDeptClick(QTreeWidgetItem *node)
{
    platform::BusyCursor busy;
    QString sql;
    DMhrms->ListEmployeesByStatus(LV_Show, TDMhrms::TreeNodeCode(DeptCodes, node), 5, sql);
    // Rows that come without a check box get an unchecked one, so every listed employee can be
    // ticked. Rows that already have a check state keep it.
    for (int i = 0; i < LV_Show->topLevelItemCount(); ++i)
        if (LV_Show->topLevelItem(i)->data(0, Qt::CheckStateRole).isNull())
            LV_Show->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// Checks every row's box in column 0, which is the column saveBatch reads.
void TFrmEditTimeSalary::SBtn_SelectAllEmClick() { TDMhrms::CheckAllItems(LV_Show, 0); }

// Flips the checked state of every row's box in column 0.
void TFrmEditTimeSalary::SBtn_ReSelectAllEmClick() { TDMhrms::InvertChecks(LV_Show, 0); }
