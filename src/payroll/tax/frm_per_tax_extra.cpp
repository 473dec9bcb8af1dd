/*
 * Implements the user-defined bracket calculator B = (A - C) x rate - quick deduction, for one
 * typed amount on the left panel and for every employee of a salary month on the right. m_brackets
 * holds the brackets of LV_CessList row for row and m_listedTable names the table they came from;
 * GetExtraTaxRate, CountAllExtraTax and the import all read m_brackets, so every path that changes
 * the list also changes m_brackets. The combos' choices are kept as registry values and restored
 * in the constructor. FormShow loads the chosen table and, when the opener gave an item position,
 * the month's income, then computes each row. The import writes the target item only while the
 * listed income and brackets still match what is stored, and otherwise reads both again.
 */
#include "payroll/tax/frm_per_tax_extra.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/salary_list_globals.h"
#include "payroll/tax/cess_store.h"
#include "payroll/tax/frm_edit_cess.h"
#include "payroll/tax/tax_windows.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/rows_taken_out.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

// Guarded global for the open dialog; QPointer turns null once the dialog is destroyed.
QPointer<TFrmPerTaxExtra> FrmPerTaxExtra;

namespace tax = payroll::tax;

namespace {

// Odd-row backgrounds passed to paintOddRows, one for the bracket list and one for the employee
// list.
const QColor kBracketOddRow(236, 245, 255);
const QColor kEmployeeOddRow(255, 238, 230);
// Registry keys for the chosen table, the source item and the target item; written by the change
// handlers and read by applyRememberedChoices and readCessTablesAgain.
const QString kTableKey = QStringLiteral("ptaxbextra");
const QString kSourceKey = QStringLiteral("ptaxbextraItems1");
const QString kTargetKey = QStringLiteral("ptaxbextraItems2");
// The same base-info kind fills both item combos, so source and target offer the same salary item
// names.
constexpr int kSalaryItemNames = 201;

// Shared database-error notice; LoadCessTable shows it with its last flag cleared.
const platform::Notice kAccessError{QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"),
                                    platform::NoticeKind::DatabaseError, true};

// Amounts are shown with the global salary number mask, in both lists.
QString money(long double value) { return platform::formatFloat(SalaryNumberMask, value); }

// A whole rate as "0" shows it; any other with its decimals, so that the
// list shows the rate the computation uses.
QString rateText(long double rate)
{
    // For example, 20.0 shows as "20", while 3.5 goes through floatToStr and keeps its fraction.
    if (rate == std::round(rate))
        return platform::formatFloat(QStringLiteral("0"), rate);
    return platform::floatToStr(rate);
}

// A bracket's row in the list.
QStringList bracketTexts(const tax::TaxBracket &b)
{
    // Column order follows the header set in buildLeftPanel: level, start, end, rate, quick
    // deduction; start and end are already text.
    return {QString::number(b.level), b.start, b.end, rateText(b.rate), money(b.quickDeduction)};
}

QComboBox *itemBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Editable with NoInsert, so a typed item or table name not in the list is accepted as edit
    // text without becoming a new entry, and editTextChanged still fires.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

TFrmPerTaxExtra::TFrmPerTaxExtra(QWidget *parent) : TaxWindow(parent)
{
    setObjectName(QStringLiteral("FrmPerTaxExtra"));
    setWindowTitle(QStringLiteral("特殊税或业绩工资计算器（用户可自定义）"));
    buildLeftPanel();
    buildRightPanel();
    // Both panels must exist before this, since it lays out Pnl_Left and Pnl_Right and adds the
    // hidden month labels.
    placePanelsAndLabels();
    resize(820, 520);

    platform::BusyCursor busy;
    // The names are loaded with signals blocked and the first one chosen; no handler is connected
    // yet anyway.
    LoadCessTableNames(CbB_LevelSalary);
    DMhrms->FillBaseInfoCombo(CbB_SalaryItem, kSalaryItemNames);
    DMhrms->FillBaseInfoCombo(CbB_CessItem, kSalaryItemNames);
    // Runs before the connects below, so restoring the remembered texts neither writes the
    // registry nor loads a table ahead of FormShow.
    applyRememberedChoices();
    // Stays 0 until a bracket is found by GetExtraTaxRate or CountAllExtraTax.
    QuickDeduct = 0;

    // Connected only here, after all initial filling, so each later text change saves the choice
    // and, for the table combo, reloads the brackets.
    connect(CbB_LevelSalary, &QComboBox::editTextChanged, this, GuardedSlot(this, [this] { CbB_LevelSalaryChange(); }));
    connect(CbB_SalaryItem, &QComboBox::editTextChanged, this, GuardedSlot(this, [this] { CbB_SalaryItemChange(); }));
    connect(CbB_CessItem, &QComboBox::editTextChanged, this, GuardedSlot(this, [this] { CbB_CessItemChange(); }));
}

void TFrmPerTaxExtra::buildLeftPanel()
{
    Pnl_Left = tax::makeLeftPanel(this);

    CbB_SalaryItem = itemBox(Pnl_Left, QStringLiteral("CbB_SalaryItem"));
    Edt_Salary = new QLineEdit(Pnl_Left);
    Edt_Salary->setObjectName(QStringLiteral("Edt_Salary"));
    Edt_Salary->setValidator(new tax::DigitFilter(false, Edt_Salary));
    CbB_CessItem = itemBox(Pnl_Left, QStringLiteral("CbB_CessItem"));
    Edt_PerTax = new QLineEdit(Pnl_Left);
    Edt_PerTax->setObjectName(QStringLiteral("Edt_PerTax"));
    // Read-only: only BBtn_CountClick writes the result here.
    Edt_PerTax->setReadOnly(true);
    CbB_LevelSalary = itemBox(Pnl_Left, QStringLiteral("CbB_LevelSalary"));
    BBtn_Count = tax::namedButton(Pnl_Left, QStringLiteral("BBtn_Count"), QStringLiteral("计算"));
    // Default button, so Enter in the amount field runs the calculation.
    BBtn_Count->setDefault(true);
    BBtn_Exit = tax::namedButton(Pnl_Left, QStringLiteral("BBtn_Exit"), QStringLiteral("退出"));
    BBtn_Refresh = tax::namedButton(Pnl_Left, QStringLiteral("BBtn_Refresh"), QStringLiteral("刷新&R"));
    Lbl_Formula = new QLabel(QStringLiteral("计算公式：B=(A-C)*比率-速算扣除数"), Pnl_Left);
    Lbl_Formula->setObjectName(QStringLiteral("Lbl_Formula"));
    Lbl_EmName = new QLabel(QStringLiteral("在税率表中点鼠标右键可以新增、编辑、删除税率"), Pnl_Left);
    Lbl_EmName->setObjectName(QStringLiteral("Lbl_EmName"));
    Lbl_EmName->setStyleSheet(QStringLiteral("color: blue"));
    Lbl_EmName->setWordWrap(true);
    Lbl_EmName->hide();

    LV_CessList = new QTreeWidget(Pnl_Left);
    LV_CessList->setObjectName(QStringLiteral("LV_CessList"));
    LV_CessList->setRootIsDecorated(false);
    LV_CessList->setToolTip(QStringLiteral("点击鼠标右键可以修改税率"));
    LV_CessList->setHeaderLabels({QStringLiteral("级数"), QStringLiteral("起始额"), QStringLiteral("结束额"),
                                  QStringLiteral("比率(%)"), QStringLiteral("速算扣除数")});
    // Five columns: level narrow at 40, the rest at 58.
    for (int c = 0; c < 5; ++c)
        LV_CessList->setColumnWidth(c, c == 0 ? 40 : 58);
    LV_CessList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Double-clicks on the viewport are caught in eventFilter rather than taken from the tree's
    // own item signals.
    LV_CessList->viewport()->installEventFilter(this);
    PM_Cess = new QMenu(this);
    PM_Cess->setObjectName(QStringLiteral("PM_Cess"));
    N_Add = PM_Cess->addAction(QStringLiteral("新增&N"));
    N_Add->setObjectName(QStringLiteral("N_Add"));
    N_Edit = PM_Cess->addAction(QStringLiteral("编辑&E"));
    N_Edit->setObjectName(QStringLiteral("N_Edit"));
    N_Delete = PM_Cess->addAction(QStringLiteral("删除&D"));
    N_Delete->setObjectName(QStringLiteral("N_Delete"));
    connect(LV_CessList, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PM_Cess->popup(LV_CessList->viewport()->mapToGlobal(at)); }));
    connect(N_Add, &QAction::triggered, this, GuardedSlot(this, [this] { N_AddClick(); }));
    connect(N_Edit, &QAction::triggered, this, GuardedSlot(this, [this] { N_EditClick(); }));
    connect(N_Delete, &QAction::triggered, this, GuardedSlot(this, [this] { N_DeleteClick(); }));
    connect(BBtn_Count, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_CountClick(); }));
    // Exit rejects; only a successful import accepts the dialog.
    connect(BBtn_Exit, &QPushButton::clicked, this, GuardedSlot(this, [this] { reject(); }));
    connect(BBtn_Refresh, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_RefreshClick(); }));

    auto *grid = new QGridLayout;
    // A fresh "元" label is made for each use, since one widget can sit in only one grid cell.
    const auto unit = [this] { return new QLabel(QStringLiteral("元"), Pnl_Left); };
    // Grid rows: A caption, source combo with amount, B caption, target combo with result, then C
    // with the threshold/table combo.
    grid->addWidget(new QLabel(QStringLiteral("A:待计算工资项目名称:"), Pnl_Left), 0, 0, 1, 3);
    grid->addWidget(CbB_SalaryItem, 1, 0);
    grid->addWidget(Edt_Salary, 1, 1);
    grid->addWidget(unit(), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("B:存放计算结果的工资项目名称:"), Pnl_Left), 2, 0, 1, 3);
    grid->addWidget(CbB_CessItem, 3, 0);
    grid->addWidget(Edt_PerTax, 3, 1);
    grid->addWidget(unit(), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("C:计算收起征额："), Pnl_Left), 4, 0);
    grid->addWidget(CbB_LevelSalary, 4, 1);
    grid->addWidget(unit(), 4, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBtn_Count);
    buttons->addWidget(BBtn_Exit);
    buttons->addWidget(BBtn_Refresh);
    auto *column = new QVBoxLayout(Pnl_Left);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(grid);
    column->addLayout(buttons);
    column->addWidget(Lbl_Formula);
    column->addWidget(Lbl_EmName);
    column->addWidget(LV_CessList, 1);
}

void TFrmPerTaxExtra::buildRightPanel()
{
    Pnl_Right = new QWidget(this);
    Pnl_Right->setObjectName(QStringLiteral("Pnl_Right"));
    BBtn_RefreshCount =
        tax::namedButton(Pnl_Right, QStringLiteral("BBtn_RefreshCount"), QStringLiteral("刷新员工及工资并重新计算"));
    BBtn_Import = tax::namedButton(Pnl_Right, QStringLiteral("BBtn_Import"), QStringLiteral("导入工资单"));
    LV_PerTax = new QTreeWidget(Pnl_Right);
    LV_PerTax->setObjectName(QStringLiteral("LV_PerTax"));
    LV_PerTax->setRootIsDecorated(false);
    // The source and target headers start empty and take the chosen item names; refresh and import
    // resolve those header texts to item positions.
    LV_PerTax->setHeaderLabels({QString(), QStringLiteral("姓名"), QString(), QString(), QString(), QString()});
    // Width 1 keeps the employee id in the row while leaving it practically invisible;
    // SaveExtraTaxRow reads it back.
    LV_PerTax->setColumnWidth(ColId, 1);
    LV_PerTax->setColumnWidth(ColName, 80);
    LV_PerTax->setColumnWidth(ColSource, 100);
    LV_PerTax->setColumnWidth(ColTarget, 100);
    // The two further columns stay hidden; CountAllExtraTax hides and blanks them again on each
    // run.
    LV_PerTax->setColumnHidden(ColFurther1, true);
    LV_PerTax->setColumnHidden(ColFurther2, true);
    connect(BBtn_RefreshCount, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_RefreshCountClick(); }));
    connect(BBtn_Import, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_ImportClick(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BBtn_RefreshCount);
    buttons->addWidget(BBtn_Import);
    buttons->addStretch();
    auto *column = new QVBoxLayout(Pnl_Right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(buttons);
    column->addWidget(LV_PerTax, 1);
}

void TFrmPerTaxExtra::applyRememberedChoices()
{
    const QString table = DMhrms->GetRegValue(kTableKey);
    // An empty stored value leaves the combo as loading set it, e.g. on the first table name.
    if (!table.isEmpty())
        CbB_LevelSalary->setEditText(table);
    const QString source = DMhrms->GetRegValue(kSourceKey);
    if (!source.isEmpty()) {
        CbB_SalaryItem->setEditText(source);
        // The header mirrors the item name, since the refresh and the import read the header and
        // not the combo.
        LV_PerTax->headerItem()->setText(ColSource, source);
    }
    const QString target = DMhrms->GetRegValue(kTargetKey);
    if (!target.isEmpty()) {
        CbB_CessItem->setEditText(target);
        LV_PerTax->headerItem()->setText(ColTarget, target);
    }
}

void TFrmPerTaxExtra::applyArgs(const ModuleArgs &args) { tax::applyControlSettings(this, args); }

bool TFrmPerTaxExtra::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the bracket list runs LV_CessListDblClick and is consumed, so the tree
    // does not handle it as well.
    if (watched == LV_CessList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([this] { LV_CessListDblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPerTaxExtra::FormShow()
{
    // Set first so TaxWindow::showEvent does not run FormShow again on later shows.
    m_shown = true;
    LoadCessTable(LV_CessList, CbB_LevelSalary->currentText().trimmed());
    // A position above 0 means the opener gave the source item; otherwise only the single-amount
    // calculator is used.
    if (Lbl_Posit->text().toInt() > 0) {
        platform::BusyCursor busy;
        // Computes only after a successful load; a failed load leaves the earlier rows as they
        // were.
        if (LoadExtraIncome(Lbl_Date->text(), Lbl_BatchNo->text().toInt(), Lbl_Posit->text().toInt(),
                            Lbl_DeptNo->text(), Lbl_SuitNo->text().toInt()))
            CountAllExtraTax();
    }
}

bool TFrmPerTaxExtra::LoadCessTableNames(QComboBox *box)
{
    QStringList names;
    try {
        names = tax::loadCessTableNames(DMhrms->ADOConnectionHrms);
    } catch (const platform::DbError &) {
        platform::tell(kAccessError);
        return false;
    }
    // Blocked so that clearing and refilling do not fire CbB_LevelSalaryChange, which would store
    // a passing text in the registry and load a table.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(names);
    // The first name is chosen, or nothing when no table exists.
    box->setCurrentIndex(names.isEmpty() ? -1 : 0);
    return true;
}

bool TFrmPerTaxExtra::LoadCessTable(QTreeWidget *list, const QString &name)
{
    QList<tax::TaxBracket> brackets;
    try {
        brackets = tax::loadCessTable(DMhrms->ADOConnectionHrms, name);
    } catch (const platform::DbError &) {
        platform::tell({kAccessError.caption, kAccessError.text, kAccessError.kind, false});
        return false;
    }
    // Stored only after a successful read, together with the rows below, keeping m_brackets one
    // for one with the list.
    m_brackets = brackets;
    m_listedTable = name;
    list->setUpdatesEnabled(false);
    list->clear();
    for (const tax::TaxBracket &b : brackets) {
        auto *item = new QTreeWidgetItem(list, bracketTexts(b));
        // The bracket id lives in column 0's UserRole; selection, editing and deleting find the
        // bracket by it.
        item->setData(0, Qt::UserRole, b.id);
    }
    tax::paintOddRows(list, kBracketOddRow);
    list->setUpdatesEnabled(true);
    return true;
}

void TFrmPerTaxExtra::CbB_LevelSalaryChange()
{
    const QString name = CbB_LevelSalary->currentText().trimmed();
    // Saved on every text change, so each typed character writes the registry and reloads the
    // list.
    DMhrms->SetRegValue(kTableKey, name);
    LoadCessTable(LV_CessList, name);
}

void TFrmPerTaxExtra::CbB_SalaryItemChange()
{
    DMhrms->SetRegValue(kSourceKey, CbB_SalaryItem->currentText());
    LV_PerTax->headerItem()->setText(ColSource, CbB_SalaryItem->currentText());
}

void TFrmPerTaxExtra::CbB_CessItemChange()
{
    DMhrms->SetRegValue(kTargetKey, CbB_CessItem->currentText());
    LV_PerTax->headerItem()->setText(ColTarget, CbB_CessItem->currentText());
}

long double TFrmPerTaxExtra::GetExtraTaxRate(long double amount)
{
    // The lookup runs over m_brackets, which mirrors the list, so hit.row is also the list row
    // that markBracket selects.
    const tax::BracketHit hit = tax::lookupBracket(m_brackets, amount);
    QuickDeduct = hit.quickDeduction;
    tax::markBracket(LV_CessList, hit.row);
    return hit.rate;
}

void TFrmPerTaxExtra::BBtn_CountClick()
{
    // C's text is at once the threshold and the table name, read here as a number. For example, A
    // 8000 and C 5000 give x 3000; with a rate of 10 and a deduction of 210, B = 3000 x 10 / 100 -
    // 210 = 90.00.
    const long double x = tax::amountOf(Edt_Salary->text()) - tax::amountOf(CbB_LevelSalary->currentText());
    if (tax::isTaxed(x)) {
        const long double rate = GetExtraTaxRate(x);
        Edt_PerTax->setText(platform::formatFloat(QStringLiteral("#0.00"), x * rate / 100 - QuickDeduct));
        return;
    }
    // No tax: the previous calculation's result and bracket go.
    Edt_PerTax->setText(platform::formatFloat(QStringLiteral("#0.00"), 0.0L));
    // Row -1 clears the bracket selection, since no bracket applies.
    tax::markBracket(LV_CessList, -1);
    platform::notice(QStringLiteral("提醒"), QStringLiteral("您的收入在【") + CbB_LevelSalary->currentText()
                                                 + QStringLiteral("】元以内") + QStringLiteral("\r")
                                                 + QStringLiteral("不用上税！"));
}

void TFrmPerTaxExtra::BBtn_RefreshClick() { readCessTablesAgain(); }

bool TFrmPerTaxExtra::readCessTablesAgain()
{
    // Names first; if that read fails the bracket list is left untouched.
    if (!LoadCessTableNames(CbB_LevelSalary))
        return false;
    // Loading the names chose the first one, so the remembered table is put back with signals
    // blocked and then loaded once below.
    const QString table = DMhrms->GetRegValue(kTableKey);
    if (!table.isEmpty()) {
        const QSignalBlocker quiet(CbB_LevelSalary);
        CbB_LevelSalary->setEditText(table);
    }
    return LoadCessTable(LV_CessList, CbB_LevelSalary->currentText().trimmed());
}

QString TFrmPerTaxExtra::missingItemText(const QString &itemName) const
{
    return QStringLiteral("此工资套帐没有指定【") + itemName + QStringLiteral("】") + QStringLiteral("\r")
           + QStringLiteral("请先到[套帐维护]指定【") + itemName + QStringLiteral("】工资项！");
}

void TFrmPerTaxExtra::BBtn_RefreshCountClick()
{
    // The header text, not the combo, names the source item.
    const QString source = LV_PerTax->headerItem()->text(ColSource);
    const int position = itemPosition(source);
    // A position of 0 or less gets the missing-item notice, and nothing is loaded.
    if (position <= 0) {
        platform::notice(QStringLiteral("提醒"), missingItemText(source));
        return;
    }
    // Kept in the hidden label, as the opener's position would be.
    Lbl_Posit->setText(QString::number(position));
    platform::BusyCursor busy;
    if (LoadExtraIncome(Lbl_Date->text(), Lbl_BatchNo->text().toInt(), position, Lbl_DeptNo->text(),
                        Lbl_SuitNo->text().toInt()))
        CountAllExtraTax();
}

bool TFrmPerTaxExtra::LoadExtraIncome(const QString &date, int batchNo, int posit, const QString &deptNo, int suitNo)
{
    std::vector<tax::MonthIncomeRow> rows;
    try {
        // -1 asks for no second item; readMonthIncome also records what was read for the import's
        // checks.
        rows = readMonthIncome(payroll::SalaryMonth{batchNo, suitNo, date}, posit, -1, deptNo);
    } catch (const platform::DbError &) {
        platform::tell(kAccessError);
        return false;
    }
    LV_PerTax->setUpdatesEnabled(false);
    LV_PerTax->clear();
    for (const tax::MonthIncomeRow &r : rows) {
        auto *item = new QTreeWidgetItem(LV_PerTax);
        item->setText(ColId, QString::number(r.employeeId));
        item->setText(ColName, r.name);
        item->setText(ColSource, money(r.amount));
        // Target and further columns show the mask text until CountAllExtraTax fills them.
        item->setText(ColTarget, SalaryNumberMask);
        item->setText(ColFurther1, SalaryNumberMask);
        item->setText(ColFurther2, SalaryNumberMask);
    }
    tax::paintOddRows(LV_PerTax, kEmployeeOddRow);
    LV_PerTax->setUpdatesEnabled(true);
    return true;
}

void TFrmPerTaxExtra::CountAllExtraTax()
{
    platform::BusyCursor busy;
    for (int c : {int(ColFurther1), int(ColFurther2)}) {
        LV_PerTax->headerItem()->setText(c, QString());
        LV_PerTax->setColumnHidden(c, true);
    }
    // The threshold is read once for all rows.
    const long double threshold = tax::amountOf(CbB_LevelSalary->currentText().trimmed());
    for (int i = 0; i < LV_PerTax->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV_PerTax->topLevelItem(i);
        const tax::TaxFigures figures =
            tax::employeeBorneTax(m_brackets, tax::amountOf(item->text(ColSource)), threshold);
        // Untaxed rows get "0" in target and both further columns, and the bracket selection is
        // left alone.
        if (!figures.taxable) {
            for (int c : {int(ColTarget), int(ColFurther1), int(ColFurther2)})
                item->setText(c, QStringLiteral("0"));
            continue;
        }
        // QuickDeduct and the selected bracket end up following the last taxed row; a taxed row
        // without a bracket sets the deduction to 0.
        if (figures.row >= 0) {
            QuickDeduct = m_brackets[figures.row].quickDeduction;
            LV_CessList->setCurrentItem(LV_CessList->topLevelItem(figures.row));
        } else {
            QuickDeduct = 0;
        }
        item->setText(ColTarget, money(figures.tax));
        item->setText(ColFurther1, QString());
        item->setText(ColFurther2, QString());
    }
}

tax::EmployeeWrite TFrmPerTaxExtra::SaveExtraTaxRow(const QTreeWidgetItem *row, int position) const
{
    const int employeeId = row->text(ColId).toInt();
    // One write per employee: the target position with the computed amount, plus the income as
    // read for that employee so the write can be checked against the store.
    return tax::EmployeeWrite{employeeId, {{position, double(tax::amountOf(row->text(ColTarget)))}},
                              incomeAsRead(employeeId)};
}

void TFrmPerTaxExtra::BBtn_ImportClick()
{
    platform::BusyCursor busy;
    // The header names the target item.
    const QString target = LV_PerTax->headerItem()->text(ColTarget);
    const int position = itemPosition(target);
    if (position <= 0) {
        platform::notice(QStringLiteral("提醒:不能导入"), missingItemText(target));
        return;
    }
    std::vector<tax::EmployeeWrite> writes;
    // Every listed row is written, including the rows showing "0".
    for (int i = 0; i < LV_PerTax->topLevelItemCount(); ++i)
        writes.push_back(SaveExtraTaxRow(LV_PerTax->topLevelItem(i), position));
    // Computed from the amounts and the brackets listed: written only while
    // both are stored as listed.
    const std::function<void()> incomeAsStored = listedIncomeCheck();
    // Captures copies of the brackets and table name as they were at the click, so the check
    // compares the store with what was actually computed.
    const auto asStored = [incomeAsStored, brackets = m_brackets, table = m_listedTable] {
        // Empty when no income was listed; then only the brackets are checked.
        if (incomeAsStored)
            incomeAsStored();
        payroll::requireListedAsStored(brackets, tax::loadCessTable(DMhrms->ADOConnectionHrms, table));
    };
    const platform::Done written = tax::writeMonthItems(DMhrms->ADOConnectionHrms, month(), writes, asStored);
    if (platform::succeeded(written)) {
        // Only a successful write closes the dialog.
        accept();
        return;
    }
    // Only a record-changed failure leads to the reload below; any other failure leaves both lists
    // as they are.
    if (written.notice() != platform::RecordChangedError::notice())
        return;
    // Brackets first, so the recomputation below uses the stored table.
    readCessTablesAgain();
    if (m_listedIncome) {
        // Copied because LoadExtraIncome replaces m_listedIncome through readMonthIncome; the
        // month, position and department of the last read are reused, not the labels.
        const ListedIncome listed = *m_listedIncome;
        if (LoadExtraIncome(listed.month.Date, listed.month.BatchNo, listed.position, listed.deptCode,
                            listed.month.SuitNo))
            CountAllExtraTax();
    }
}

QTreeWidgetItem *TFrmPerTaxExtra::selectedBracket() const
{
    QTreeWidgetItem *item = LV_CessList->currentItem();
    // A current item that is not selected does not count, so the edit and delete actions ask for a
    // selection.
    return item && item->isSelected() ? item : nullptr;
}

void TFrmPerTaxExtra::editBracket(int id, const QString &caption)
{
    TFrmEditCess editor(this);
    editor.Lbl_ID->setText(QString::number(id));
    // Id 0 opens a new bracket, prefilled with the current table name.
    if (id == 0)
        editor.Edt_ini->setText(CbB_LevelSalary->currentText());
    editor.setWindowTitle(caption);
    editor.FormShow();
    platform::dialogs().runModal(editor);
    // The rows the editor saved, taken after the modal run ends.
    const QList<tax::CessRow> saved = editor.Saved;
    platform::readAgainOr([this] { return LoadCessTable(LV_CessList, CbB_LevelSalary->currentText().trimmed()); },
                          [&] {
                              // A saved row whose table name matches m_listedTable, ignoring case,
                              // is put in place; a row under another name is taken out if it was
                              // listed, since it now belongs to another table.
                              for (const tax::CessRow &row : saved) {
                                  if (row.name.compare(m_listedTable, Qt::CaseInsensitive) == 0) {
                                      putInBracket(
                                          {row.level, row.start, row.end, row.rate, row.quickDeduction, row.id});
                                  } else if (platform::takeOutRows(LV_CessList, {row.id}) > 0) {
                                      // Moved to another table.
                                      m_brackets.removeIf([&](const tax::TaxBracket &b) { return b.id == row.id; });
                                      tax::paintOddRows(LV_CessList, kBracketOddRow);
                                  }
                              }
                          });
}

void TFrmPerTaxExtra::putInBracket(const tax::TaxBracket &bracket)
{
    // Where the table's read lists it (by level, then as stored), in the list
    // and in the brackets the tax is looked up in alike: they stay one for one.
    m_brackets.removeIf([&](const tax::TaxBracket &b) { return b.id == bracket.id; });
    platform::takeOutRows(LV_CessList, {bracket.id});
    const auto listedBefore = [](const tax::TaxBracket &a, const tax::TaxBracket &b) {
        return std::pair(a.level, a.id) < std::pair(b.level, b.id);
    };
    // upper_bound needs m_brackets ordered by (level, id). For example, inserting level 2 with id
    // 9 among (1,3), (2,4), (3,5) gives index 2; the same index places the list row, so both stay
    // aligned.
    const auto at = std::upper_bound(m_brackets.begin(), m_brackets.end(), bracket, listedBefore) - m_brackets.begin();
    m_brackets.insert(at, bracket);
    auto *item = new QTreeWidgetItem(bracketTexts(bracket));
    item->setData(0, Qt::UserRole, bracket.id);
    LV_CessList->insertTopLevelItem(int(at), item);
    tax::paintOddRows(LV_CessList, kBracketOddRow);
}

// Id 0 makes the editor create a new bracket.
void TFrmPerTaxExtra::N_AddClick() { editBracket(0, QStringLiteral("新增税率")); }

void TFrmPerTaxExtra::N_EditClick()
{
    const QTreeWidgetItem *bracket = selectedBracket();
    if (!bracket) {
        platform::notice(QStringLiteral("编辑"), QStringLiteral("请您选择要编辑的税率！"));
        return;
    }
    editBracket(bracket->data(0, Qt::UserRole).toInt(), QStringLiteral("编辑税率表"));
}

bool TFrmPerTaxExtra::DeleteCessRow(int id)
{
    // As listed: a bracket changed or deleted elsewhere is refused, and the list read again.
    tax::TaxBracket listed;
    listed.id = id;
    // If the id is not in m_brackets, only the id is set and the other fields keep TaxBracket's
    // defaults.
    for (const tax::TaxBracket &b : m_brackets)
        if (b.id == id)
            listed = b;
    return platform::succeeded(tax::deleteCessRow(DMhrms->ADOConnectionHrms, listed));
}

void TFrmPerTaxExtra::N_DeleteClick()
{
    const QTreeWidgetItem *bracket = selectedBracket();
    if (!bracket) {
        platform::notice(QStringLiteral("删除"), QStringLiteral("请您选择要删除的税率！"));
        return;
    }
    const int id = bracket->data(0, Qt::UserRole).toInt();
    // A refused or failed delete reads the tables again.
    if (!DeleteCessRow(id)) {
        BBtn_RefreshClick();
        return;
    }
    // A false result is followed by dropping the id from m_brackets, keeping it one for one with
    // the list rows.
    if (!platform::readAgainOrTakeOut(LV_CessList, {id}, [this] { return readCessTablesAgain(); }))
        m_brackets.removeIf([id](const payroll::tax::TaxBracket &b) { return b.id == id; });
}

void TFrmPerTaxExtra::LV_CessListDblClick()
{
    // Edits the selected bracket, or adds one when none is selected.
    if (selectedBracket())
        N_EditClick();
    else
        N_AddClick();
}
