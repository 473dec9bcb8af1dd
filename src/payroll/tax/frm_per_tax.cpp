/*
 * Computes personal income tax, either for one amount typed on the left or for each employee of a
 * salary month listed on the right, and writes the results back into that month's salary items.
 * Brackets come from incomeTaxBrackets and are shown in LV_CessList in the same order, so a
 * bracket's index doubles as its list row. TaxMode, set through applyArgs before FormShow,
 * switches the window between monthly tax and year-end bonus tax. The employee list is filled by
 * LoadMonthIncome, computed by CountAllPerTax from the texts it shows, and written by
 * BBtn_ImportClick only while the month still holds the incomes as listed.
 */
#include "payroll/tax/frm_per_tax.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/salary_list_globals.h"
#include "payroll/tax/tax_windows.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"
#include "platform/ui/action_scope.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

// Guarded pointer to the open window; being a QPointer, it reads as null once the window is
// destroyed.
QPointer<TFrmPerTax> FrmPerTax;

namespace tax = payroll::tax;

namespace {

const QColor kBracketOddRow(236, 245, 255);
const QColor kEmployeeOddRow(255, 238, 230);
// Registry key under which the threshold typed in CbB_LevelSalary is remembered.
const QString kThresholdKey = QStringLiteral("ptaxb");
const QString kMonthlyFormula = QStringLiteral("个税=(应纳税收入-起征额)*税率-速算扣除数");
const QString kBonusFormula = QStringLiteral("年终奖个税=(年终奖/12)*税率-速算扣除数 或者\n"
                                             "年终奖个税=(年终奖-(起征收额-当月收入))/12*税率-速算扣除数");

// Formats an amount with the salary number mask, the same mask the employee list uses as
// placeholder text.
QString money(long double value) { return platform::formatFloat(SalaryNumberMask, value); }

} // namespace

TFrmPerTax::TFrmPerTax(QWidget *parent) : TaxWindow(parent)
{
    setObjectName(QStringLiteral("FrmPerTax"));
    setWindowTitle(QStringLiteral("个人所得税计算"));
    buildLeftPanel();
    buildRightPanel();
    placePanelsAndLabels();
    resize(860, 520);

    // The remembered threshold is restored before editTextChanged is connected, so restoring it
    // does not write it straight back to the registry.
    fillBracketList();
    const QString remembered = DMhrms->GetRegValue(kThresholdKey);
    // An empty stored value keeps the default "1600" chosen when the box was built.
    if (!remembered.isEmpty())
        CbB_LevelSalary->setEditText(remembered);
    connect(CbB_LevelSalary, &QComboBox::editTextChanged, this, GuardedSlot(this, [this] { CbB_LevelSalaryChange(); }));
}

void TFrmPerTax::buildLeftPanel()
{
    Pnl_Left = tax::makeLeftPanel(this);

    Edt_Salary = new QLineEdit(Pnl_Left);
    Edt_Salary->setObjectName(QStringLiteral("Edt_Salary"));
    Edt_Salary->setValidator(new tax::DigitFilter(false, Edt_Salary));
    Lbl_SalaryNzj = new QLabel(QStringLiteral("年终奖："), Pnl_Left);
    Lbl_SalaryNzj->setObjectName(QStringLiteral("Lbl_SalaryNzj"));
    Edt_SalaryNzj = new QLineEdit(Pnl_Left);
    Edt_SalaryNzj->setObjectName(QStringLiteral("Edt_SalaryNzj"));
    Edt_SalaryNzj->setValidator(new tax::DigitFilter(false, Edt_SalaryNzj));
    // The bonus row stays hidden unless FormShow switches to bonus mode.
    Lbl_SalaryNzj->hide();
    Edt_SalaryNzj->hide();
    Lbl_PerTax = new QLabel(QStringLiteral("应交所得税:"), Pnl_Left);
    Lbl_PerTax->setObjectName(QStringLiteral("Lbl_PerTax"));
    Edt_PerTax = new QLineEdit(Pnl_Left);
    Edt_PerTax->setObjectName(QStringLiteral("Edt_PerTax"));
    Edt_PerTax->setReadOnly(true);
    CbB_LevelSalary = new QComboBox(Pnl_Left);
    CbB_LevelSalary->setObjectName(QStringLiteral("CbB_LevelSalary"));
    CbB_LevelSalary->setEditable(true);
    // NoInsert keeps a typed threshold out of the drop-down list; it is remembered only through
    // the registry.
    CbB_LevelSalary->setInsertPolicy(QComboBox::NoInsert);
    CbB_LevelSalary->addItems({QStringLiteral("800"), QStringLiteral("1000"), QStringLiteral("1200"),
                               QStringLiteral("1500"), QStringLiteral("1600"), QStringLiteral("2000"),
                               QStringLiteral("2200"), QStringLiteral("2400"), QStringLiteral("2600")});
    CbB_LevelSalary->setCurrentText(QStringLiteral("1600"));
    CbB_LevelSalary->setValidator(new tax::DigitFilter(false, CbB_LevelSalary));
    BBtn_Count = tax::namedButton(Pnl_Left, QStringLiteral("BBtn_Count"), QStringLiteral("计算"));
    BBtn_Count->setDefault(true);
    BBtn_Exit = tax::namedButton(Pnl_Left, QStringLiteral("BBtn_Exit"), QStringLiteral("退出"));
    Lbl_funInfo = new QLabel(kMonthlyFormula, Pnl_Left);
    Lbl_funInfo->setObjectName(QStringLiteral("Lbl_funInfo"));
    Lbl_funInfo->setWordWrap(true);
    Lbl_EmName = new QLabel(Pnl_Left);
    Lbl_EmName->setObjectName(QStringLiteral("Lbl_EmName"));
    Lbl_EmName->hide();
    LV_CessList = new QTreeWidget(Pnl_Left);
    LV_CessList->setObjectName(QStringLiteral("LV_CessList"));
    LV_CessList->setRootIsDecorated(false);
    LV_CessList->setHeaderLabels({QStringLiteral("级数"), QStringLiteral("起始额"), QStringLiteral("结束额"),
                                  QStringLiteral("税率(%)"), QStringLiteral("速算扣除数")});
    // The first column holds the level and is narrower; the other four share one width.
    for (int c = 0; c < 5; ++c)
        LV_CessList->setColumnWidth(c, c == 0 ? 40 : 58);

    connect(BBtn_Count, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_CountClick(); }));
    connect(BBtn_Exit, &QPushButton::clicked, this, GuardedSlot(this, [this] { reject(); }));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("应纳税收入:"), Pnl_Left), 0, 0);
    grid->addWidget(Edt_Salary, 0, 1);
    grid->addWidget(Lbl_SalaryNzj, 1, 0);
    grid->addWidget(Edt_SalaryNzj, 1, 1);
    grid->addWidget(Lbl_PerTax, 2, 0);
    grid->addWidget(Edt_PerTax, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("个税起征额："), Pnl_Left), 3, 0);
    grid->addWidget(CbB_LevelSalary, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBtn_Count);
    buttons->addWidget(BBtn_Exit);
    auto *column = new QVBoxLayout(Pnl_Left);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(grid);
    column->addLayout(buttons);
    column->addWidget(Lbl_funInfo);
    column->addWidget(Lbl_EmName);
    column->addWidget(LV_CessList, 1);
}

void TFrmPerTax::buildRightPanel()
{
    Pnl_Right = new QWidget(this);
    Pnl_Right->setObjectName(QStringLiteral("Pnl_Right"));
    RBtn_PPtax = new QRadioButton(QStringLiteral("个人负担个税模式"), Pnl_Right);
    RBtn_PPtax->setObjectName(QStringLiteral("RBtn_PPtax"));
    RBtn_PPtax->setToolTip(QStringLiteral("即个税从员工收入中扣除"));
    RBtn_PPtax->setChecked(true);
    RBtn_CPtax = new QRadioButton(QStringLiteral("单位负担个税模式"), Pnl_Right);
    RBtn_CPtax->setObjectName(QStringLiteral("RBtn_CPtax"));
    RBtn_CPtax->setToolTip(QStringLiteral("即个税由单位负担，员工收入为税后"));
    ChB_PerTaxRateInput = new QCheckBox(QStringLiteral("需要显示个税税率"), Pnl_Right);
    ChB_PerTaxRateInput->setObjectName(QStringLiteral("ChB_PerTaxRateInput"));
    BBtn_Refresh = tax::namedButton(Pnl_Right, QStringLiteral("BBtn_Refresh"), QStringLiteral("刷新"));
    BBtn_SelectAll = tax::namedButton(Pnl_Right, QStringLiteral("BBtn_SelectAll"), QStringLiteral("全选"));
    BBtn_Invert = tax::namedButton(Pnl_Right, QStringLiteral("BBtn_Invert"), QStringLiteral("反选"));
    BBtn_CountAll = tax::namedButton(Pnl_Right, QStringLiteral("BBtn_CountAll"), QStringLiteral("计算个税"));
    BBtn_Import = tax::namedButton(Pnl_Right, QStringLiteral("BBtn_Import"), QStringLiteral("导入工资单"));
    LV_PerTax = new QTreeWidget(Pnl_Right);
    LV_PerTax->setObjectName(QStringLiteral("LV_PerTax"));
    LV_PerTax->setRootIsDecorated(false);
    LV_PerTax->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("应纳税收入"),
                                QStringLiteral("个人所得税"), QString(), QString()});
    LV_PerTax->setColumnWidth(ColNo, 80);
    LV_PerTax->setColumnWidth(ColName, 70);
    LV_PerTax->setColumnWidth(ColIncome, 90);
    LV_PerTax->setColumnWidth(ColTax, 90);
    // The extra and rate columns start hidden; CountAllPerTax captions and shows them for the
    // modes that fill them.
    setColumn(ColExtra, QString(), 0);
    setColumn(ColRate, QString(), 0);

    connect(RBtn_PPtax, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RBtn_PPtaxClick(); }));
    connect(RBtn_CPtax, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RBtn_CPtaxClick(); }));
    connect(ChB_PerTaxRateInput, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_PerTaxRateInputClick(); }));
    connect(BBtn_Refresh, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_RefreshClick(); }));
    connect(BBtn_SelectAll, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_SelectAllClick(); }));
    connect(BBtn_Invert, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_InvertClick(); }));
    connect(BBtn_CountAll, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_CountAllClick(); }));
    connect(BBtn_Import, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_ImportClick(); }));

    auto *modes = new QHBoxLayout;
    modes->addWidget(RBtn_PPtax);
    modes->addWidget(RBtn_CPtax);
    modes->addWidget(ChB_PerTaxRateInput);
    modes->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BBtn_Refresh, BBtn_SelectAll, BBtn_Invert, BBtn_CountAll, BBtn_Import})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *column = new QVBoxLayout(Pnl_Right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(modes);
    column->addLayout(buttons);
    column->addWidget(LV_PerTax, 1);
}

void TFrmPerTax::fillBracketList()
{
    LV_CessList->clear();
    // Rows are added in the order incomeTaxBrackets returns, which the row indices from
    // lookupBracket and from the tax figures are matched against when a list row is selected.
    for (const tax::TaxBracket &b : tax::incomeTaxBrackets()) {
        auto *item = new QTreeWidgetItem(LV_CessList);
        item->setText(0, QString::number(b.level));
        item->setText(1, b.start);
        item->setText(2, b.end);
        // Rates and deductions are shown without decimals in this list.
        item->setText(3, platform::formatFloat(QStringLiteral("0"), b.rate));
        item->setText(4, platform::formatFloat(QStringLiteral("0"), b.quickDeduction));
    }
    tax::paintOddRows(LV_CessList, kBracketOddRow);
}

void TFrmPerTax::applyArgs(const ModuleArgs &args)
{
    // Only keys present in args override the current mode and bonus item position.
    if (args.contains(QStringLiteral("TaxMode")))
        TaxMode = args.value(QStringLiteral("TaxMode")).toInt();
    if (args.contains(QStringLiteral("BonusItemPos")))
        BonusItemPos = args.value(QStringLiteral("BonusItemPos")).toInt();
    tax::applyControlSettings(this, args);
}

void TFrmPerTax::FormShow()
{
    m_shown = true;
    // Bonus mode forces the employee-borne choice and hides both radio buttons; company-borne tax
    // is computed only in mode 0.
    if (TaxMode == 1) {
        setWindowTitle(QStringLiteral("年终奖个税计算器"));
        Lbl_PerTax->setText(QStringLiteral("年终奖个税"));
        RBtn_PPtax->hide();
        RBtn_CPtax->hide();
        RBtn_PPtax->setChecked(true);
        Lbl_funInfo->setText(kBonusFormula);
        Lbl_SalaryNzj->show();
        Edt_SalaryNzj->show();
    } else {
        // Outside bonus mode no bonus item position is kept.
        BonusItemPos = -1;
    }
    // A position other than "0" means a month was passed in, so the employee list is read and
    // computed at once.
    if (Lbl_Posit->text() != QStringLiteral("0")) {
        BBtn_RefreshClick();
        BBtn_CountAllClick();
    }
}

// Amount form of the threshold text, with surrounding spaces removed first.
long double TFrmPerTax::threshold() const { return tax::amountOf(CbB_LevelSalary->currentText().trimmed()); }

// Every edit of the threshold is stored at once, so the next window starts with it.
void TFrmPerTax::CbB_LevelSalaryChange() { DMhrms->SetRegValue(kThresholdKey, CbB_LevelSalary->currentText()); }

long double TFrmPerTax::GetTaxRate(long double amount)
{
    // Besides returning the rate, the lookup leaves the bracket's quick deduction in QuickDeduct
    // and highlights its row in the bracket list.
    const tax::BracketHit hit = tax::lookupBracket(tax::incomeTaxBrackets(), amount);
    QuickDeduct = hit.quickDeduction;
    tax::markBracket(LV_CessList, hit.row);
    return hit.rate;
}

void TFrmPerTax::BBtn_CountClick()
{
    const long double income = tax::amountOf(Edt_Salary->text());
    const long double t = threshold();
    if (TaxMode == 1) {
        const long double bonus = tax::amountOf(Edt_SalaryNzj->text());
        const tax::TaxFigures figures = tax::bonusTax(tax::incomeTaxBrackets(), bonus, income, t);
        // The bracket is looked up for bonusShare's amount, not the whole bonus; an untaxed bonus
        // clears the highlight.
        if (figures.taxable)
            GetTaxRate(tax::bonusShare(bonus, income, t));
        else
            tax::markBracket(LV_CessList, -1);
        // The shown tax is the figure from bonusTax; GetTaxRate only marks the bracket.
        Edt_PerTax->setText(platform::formatFloat(QStringLiteral("#0.00"), figures.tax));
        return;
    }
    const tax::TaxFigures figures = tax::employeeBorneTax(tax::incomeTaxBrackets(), income, t);
    if (!figures.taxable) {
        // No tax: the previous calculation's tax and bracket go.
        Edt_PerTax->setText(platform::formatFloat(QStringLiteral("#0.00"), 0.0L));
        tax::markBracket(LV_CessList, -1);
        platform::notice(QStringLiteral("提醒"), QStringLiteral("您的收入在【") + CbB_LevelSalary->currentText()
                                                     + QStringLiteral("】元以内") + QStringLiteral("\r")
                                                     + QStringLiteral("不用上税！"));
        return;
    }
    // The bracket is looked up for the income above the threshold: with income 5000 and threshold
    // 1600 the lookup is for 3400.
    GetTaxRate(income - t);
    Edt_PerTax->setText(platform::formatFloat(QStringLiteral("#0.00"), figures.tax));
}

void TFrmPerTax::BBtn_RefreshClick()
{
    // Takes its arguments from the labels that hold the month's date, batch, position, department
    // and suit.
    LoadMonthIncome(Lbl_Date->text(), Lbl_BatchNo->text().toInt(), Lbl_Posit->text().toInt(), Lbl_DeptNo->text(),
                    Lbl_SuitNo->text().toInt());
}

bool TFrmPerTax::LoadMonthIncome(const QString &date, int batchNo, int posit, const QString &deptNo, int suitNo)
{
    platform::BusyCursor busy;
    std::vector<tax::MonthIncomeRow> rows;
    try {
        // The bonus position is passed only in bonus mode; otherwise -1, so no bonus amount is
        // read.
        rows = readMonthIncome(payroll::SalaryMonth{batchNo, suitNo, date}, posit, TaxMode == 1 ? BonusItemPos : -1,
                               deptNo);
    } catch (const platform::DbError &) {
        platform::tell({QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"),
                        platform::NoticeKind::DatabaseError, true});
        // The read comes before the list is cleared, so a failed read leaves the previous list on
        // screen.
        return false;
    }
    // Updates are off during the refill so the list repaints once at the end.
    LV_PerTax->setUpdatesEnabled(false);
    LV_PerTax->clear();
    for (const tax::MonthIncomeRow &r : rows) {
        auto *item = new QTreeWidgetItem(LV_PerTax);
        // The employee id is kept as data of the number column for SavePerTaxRow; each row starts
        // checked.
        item->setData(ColNo, Qt::UserRole, r.employeeId);
        item->setCheckState(ColNo, Qt::Checked);
        item->setText(ColNo, r.employeeNo);
        item->setText(ColName, r.name);
        item->setText(ColIncome, money(r.amount));
        // Tax and rate cells hold the mask text until CountAllPerTax fills them.
        item->setText(ColTax, SalaryNumberMask);
        // In bonus mode the extra column carries the bonus, which CountAllPerTax parses back from
        // this text.
        item->setText(ColExtra, TaxMode == 1 ? money(r.second) : SalaryNumberMask);
        item->setText(ColRate, SalaryNumberMask);
    }
    tax::paintOddRows(LV_PerTax, kEmployeeOddRow);
    LV_PerTax->setUpdatesEnabled(true);
    return true;
}

void TFrmPerTax::readListAgain()
{
    if (!m_listedIncome)
        return;
    // Copied, so the references passed into LoadMonthIncome do not point into m_listedIncome while
    // the month is read.
    const ListedIncome listed = *m_listedIncome;
    // The list is computed again only after a successful read; a failed read leaves it as before.
    if (LoadMonthIncome(listed.month.Date, listed.month.BatchNo, listed.position, listed.deptCode,
                        listed.month.SuitNo))
        CountAllPerTax(TaxMode);
}

void TFrmPerTax::setColumn(int column, const QString &caption, int width)
{
    LV_PerTax->headerItem()->setText(column, caption);
    // A width of 0 hides the column, a positive width shows and sizes it, and a negative one shows
    // it at its current width.
    LV_PerTax->setColumnHidden(column, width == 0);
    if (width > 0)
        LV_PerTax->setColumnWidth(column, width);
}

void TFrmPerTax::CountAllPerTax(int taxMode)
{
    platform::BusyCursor busy;
    // Company-borne tax applies only in monthly mode with that radio button checked.
    const bool companyBorne = taxMode == 0 && RBtn_CPtax->isChecked();
    const bool showRate = ChB_PerTaxRateInput->isChecked();
    if (taxMode == 1) {
        LV_PerTax->headerItem()->setText(ColIncome, QStringLiteral("当月应纳税收入"));
        LV_PerTax->headerItem()->setText(ColTax, QStringLiteral("年终奖个税收"));
        setColumn(ColExtra, QStringLiteral("年终奖"), 68);
    } else if (companyBorne) {
        setColumn(ColExtra, QStringLiteral("含税应发"), 68);
    } else {
        setColumn(ColExtra, QString(), 0);
    }
    setColumn(ColRate, showRate ? QStringLiteral("税率") : QString(), showRate ? 68 : 0);

    const long double t = threshold();
    const QList<tax::TaxBracket> &brackets = tax::incomeTaxBrackets();
    for (int i = 0; i < LV_PerTax->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV_PerTax->topLevelItem(i);
        // Each income is parsed back from the cell text, so the computation uses the amount as
        // formatted on screen.
        const long double income = tax::amountOf(item->text(ColIncome));
        tax::TaxFigures figures;
        if (taxMode == 1)
            figures = tax::bonusTax(brackets, tax::amountOf(item->text(ColExtra)), income, t);
        else if (companyBorne)
            figures = tax::companyBorneTax(brackets, income, t);
        else
            figures = tax::employeeBorneTax(brackets, income, t);
        // Untaxed rows get "0" for tax and rate whatever the rate checkbox says.
        if (!figures.taxable) {
            item->setText(ColTax, QStringLiteral("0"));
            // The bonus is what the next computation reads; the gross pay
            // of an untaxed income is the income itself.
            if (companyBorne)
                item->setText(ColExtra, money(income));
            else if (taxMode != 1)
                item->setText(ColExtra, QStringLiteral("0"));
            item->setText(ColRate, QStringLiteral("0"));
            continue;
        }
        // With a negative row, QuickDeduct and the bracket highlight keep their earlier values;
        // otherwise the last taxable employee's bracket is the one left selected.
        if (figures.row >= 0) {
            QuickDeduct = brackets[figures.row].quickDeduction;
            LV_CessList->setCurrentItem(LV_CessList->topLevelItem(figures.row));
        }
        // In company-borne mode the extra column then shows the gross pay from the figures, in
        // employee-borne monthly mode it is cleared, and in bonus mode it keeps the bonus.
        item->setText(ColTax, money(figures.tax));
        if (companyBorne)
            item->setText(ColExtra, money(figures.gross));
        else if (taxMode != 1)
            item->setText(ColExtra, QString());
        // The rate is formatted with the salary mask like the money columns.
        item->setText(ColRate, showRate ? money(figures.rate) : QString());
    }
}

void TFrmPerTax::BBtn_CountAllClick() { CountAllPerTax(TaxMode); }

// Checks every row; only checked rows are written by BBtn_ImportClick.
void TFrmPerTax::BBtn_SelectAllClick() { TDMhrms::CheckAllItems(LV_PerTax, 0); }

void TFrmPerTax::BBtn_InvertClick() { TDMhrms::InvertChecks(LV_PerTax, 0); }

void TFrmPerTax::RBtn_PPtaxClick()
{
    // Nothing is computed while no employees are listed.
    if (LV_PerTax->topLevelItemCount() > 0)
        CountAllPerTax(TaxMode);
}

void TFrmPerTax::RBtn_CPtaxClick()
{
    // The item is looked up before the list is computed anew: a lookup that
    // fails leaves the list computed as its mode, put back, says.
    const bool hasGross = itemPosition(QStringLiteral("含税应发")) > 0;
    // When the server connection is gone, nothing is computed again and no notice is shown.
    if (platform::stopIfServerLost())
        return;
    // The list is computed again even when the gross item is missing; the notice follows.
    CountAllPerTax(TaxMode);
    if (!hasGross)
        platform::notice(QStringLiteral("提醒"),
                         QStringLiteral("您没有设定【含税应发】项工资，所以不能导入此项工资,请到[套账维护]中修改工资项目\r"
                                        "即：此种模式是由单位承担个税，员工收入是税后工资"));
}

void TFrmPerTax::ChB_PerTaxRateInputClick()
{
    // Unchecking does nothing here; the rate column stays until the next CountAllPerTax hides it.
    if (!ChB_PerTaxRateInput->isChecked())
        return;
    const bool hasRate = itemPosition(QStringLiteral("个税税率")) > 0;
    if (platform::stopIfServerLost())
        return;
    CountAllPerTax(TaxMode);
    if (!hasRate)
        platform::notice(QStringLiteral("提醒"),
                         QStringLiteral("您没有设定【个税税率】项工资，所以不能导【个税税率】入工资单,请到[套账维护]中修改工资项目\r"
                                        "即：工资但中将显示个税税率"));
}

tax::EmployeeWrite TFrmPerTax::SavePerTaxRow(const QTreeWidgetItem *row, int taxPos, int grossPos, int ratePos) const
{
    tax::EmployeeWrite write;
    // Reads the employee id stored by LoadMonthIncome and the income as then read, for the write's
    // change check.
    write.employeeId = row->data(ColNo, Qt::UserRole).toInt();
    write.asRead = incomeAsRead(write.employeeId);
    // The tax is always written, and the gross and rate items only when their positions are above
    // 0; every value is parsed from the cell text.
    write.items.append({taxPos, double(tax::amountOf(row->text(ColTax)))});
    if (grossPos > 0)
        write.items.append({grossPos, double(tax::amountOf(row->text(ColExtra)))});
    if (ratePos > 0)
        write.items.append({ratePos, double(tax::amountOf(row->text(ColRate)))});
    return write;
}

void TFrmPerTax::BBtn_ImportClick()
{
    platform::BusyCursor busy;
    // A position of 0 or less means the item is absent; -1 is used when the mode does not write
    // that item at all.
    const int taxPos = itemPosition(TaxMode == 1 ? QStringLiteral("年终奖个税") : QStringLiteral("个人所得税"));
    const int grossPos = RBtn_CPtax->isChecked() && TaxMode == 0 ? itemPosition(QStringLiteral("含税应发")) : -1;
    const int ratePos = ChB_PerTaxRateInput->isChecked() ? itemPosition(QStringLiteral("个税税率")) : -1;
    // Without a tax item nothing is written and the window still closes.
    if (taxPos > 0) {
        std::vector<tax::EmployeeWrite> writes;
        for (int i = 0; i < LV_PerTax->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = LV_PerTax->topLevelItem(i);
            // Only checked rows are written.
            if (row->checkState(ColNo) == Qt::Checked)
                writes.push_back(SavePerTaxRow(row, taxPos, grossPos, ratePos));
        }
        // The tax was computed from the incomes listed: written only while
        // the month holds them as listed.
        const platform::Done written =
            tax::writeMonthItems(DMhrms->ADOConnectionHrms, month(), writes, listedIncomeCheck());
        if (!platform::succeeded(written)) {
            // When the month's incomes changed since listing, the list is read and computed again
            // and the window stays open for another import; other failures keep it open unchanged.
            if (written.notice() == platform::RecordChangedError::notice())
                readListAgain();
            return;
        }
    }
    // Reached after a successful write, or when there was no tax item to write.
    accept();
}
