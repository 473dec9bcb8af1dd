/*
 * A modal dialog that lists, for a department subtree and a span of years and months, each insured
 * employee's own monthly insurance subtotal, and writes the ticked rows into the salary item
 * kDuesItem of the salary month handed over through ApplyArgs. The first show fills the department
 * tree and then runs RefreshClick, which reads the dues for DeptCode and the period in the boxes.
 * Every successful read into LV_Main is remembered in m_listed. An import can then check, inside
 * the save, that the stored dues still match the list; on a mismatch it shows RecordChangedError's
 * notice and reads the remembered period again. A click in the tree only changes DeptCode; the
 * list follows on the next refresh.
 */
#include "payroll/insurance/fm_ins_data_input_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/insurance/insurance_dues_store.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/tools/item_value_texts.h"
#include "platform/clock.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/hidden_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// Used twice: its name is looked up for the column position in the salary month, and it is passed
// to the save. It also appears in the refusal text when the set has no such item.
const QString kDuesItem = QStringLiteral("个人应交社保");
// Background of the second, fourth, … rows of the list.
const QColor kOddRowColour(255, 239, 230);

// Items run from 1月 to 12月 in order, so a box's current index plus one is the month number, as
// RefreshClick reads it.
QComboBox *monthBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int m = 1; m <= 12; ++m)
        box->addItem(QString::number(m) + QStringLiteral("月"));
    return box;
}

// Any year from 0 to 9999 can be chosen; the constructor starts both boxes on the current year.
QSpinBox *yearBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 9999);
    return box;
}

} // namespace

TFmInsDataInputSalary::TFmInsDataInputSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmInsDataInputSalary"));
    setWindowTitle(QStringLiteral("导入社保"));
    resize(760, 500);

    // These hidden labels carry the month handed over. ApplyArgs fills them by object name, and
    // ImportClick reads set, batch and month from them.
    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"));
    Lbl_Date = platform::hiddenLabel(this, QStringLiteral("Lbl_Date"));
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"));

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Exit = platform::addToolBarButton(tools, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    TBtn_Refresh = platform::addToolBarButton(tools, QStringLiteral("TBtn_Refresh"), QStringLiteral("刷新"));
    TBtn_SelectAll = platform::addToolBarButton(tools, QStringLiteral("TBtn_SelectAll"), QStringLiteral("全选"));
    TBtn_Invert = platform::addToolBarButton(tools, QStringLiteral("TBtn_Invert"), QStringLiteral("反选"));
    tools->addSeparator();
    // Read once, so both ends of the period start on the same year and month even if the day
    // changes while the widgets are built.
    const QDate today = platform::Clock::today();
    SE_YearViewbeg = yearBox(tools, QStringLiteral("SE_YearViewbeg"));
    CbB_MonthViewbeg = monthBox(tools, QStringLiteral("CbB_MonthViewbeg"));
    SE_YearViewEnd = yearBox(tools, QStringLiteral("SE_YearViewEnd"));
    CbB_MonthViewEnd = monthBox(tools, QStringLiteral("CbB_MonthViewEnd"));
    tools->addWidget(SE_YearViewbeg);
    tools->addWidget(new QLabel(QStringLiteral("年"), tools));
    tools->addWidget(CbB_MonthViewbeg);
    tools->addWidget(new QLabel(QStringLiteral("至"), tools));
    tools->addWidget(SE_YearViewEnd);
    tools->addWidget(new QLabel(QStringLiteral("年"), tools));
    tools->addWidget(CbB_MonthViewEnd);
    tools->addWidget(new QLabel(QStringLiteral("月"), tools));
    tools->addSeparator();
    TBtn_Import = platform::addToolBarButton(tools, QStringLiteral("TBtn_Import"), QStringLiteral("导入工资"));
    layout->addWidget(tools);
    SE_YearViewbeg->setValue(today.year());
    SE_YearViewEnd->setValue(today.year());
    // QDate::month() is 1 to 12 and index 0 is 1月, so March gives index 2.
    CbB_MonthViewbeg->setCurrentIndex(today.month() - 1);
    CbB_MonthViewEnd->setCurrentIndex(today.month() - 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("部门导航树"), left));
    TV_left = new QTreeWidget(left);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    leftLayout->addWidget(TV_left, 1);
    LV_Main = new QTreeWidget(splitter);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("个人应交社保(合计)")});
    LV_Main->setColumnWidth(0, 100);
    LV_Main->setColumnWidth(1, 100);
    LV_Main->setColumnWidth(2, 140);
    splitter->addWidget(left);
    splitter->addWidget(LV_Main);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 540});
    layout->addWidget(splitter, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("SB_Main"));
    status->addWidget(new QLabel(status));
    SB_MainPanel1 = new QLabel(status);
    SB_MainPanel1->setObjectName(QStringLiteral("SB_MainPanel1"));
    status->addWidget(SB_MainPanel1, 1);
    layout->addWidget(status);

    connect(TBtn_Exit, &QToolButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(TBtn_Refresh, &QToolButton::clicked, this, GuardedSlot(this, &TFmInsDataInputSalary::RefreshClick));
    connect(TBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, &TFmInsDataInputSalary::SelectAllClick));
    connect(TBtn_Invert, &QToolButton::clicked, this, GuardedSlot(this, &TFmInsDataInputSalary::InvertClick));
    connect(TBtn_Import, &QToolButton::clicked, this, GuardedSlot(this, &TFmInsDataInputSalary::ImportClick));
    connect(TV_left, &QTreeWidget::itemClicked, this,
            GuardedSlot(this, [this](QTreeWidgetItem *node) { TV_leftClick(node); }));
}

// Each hidden label takes the argument stored under its own object name, so the keys are
// Lbl_SuitNo, Lbl_BatchNo, Lbl_Date and Lbl_DeptNo. An absent key leaves that label's text as it
// was, and DeptCode keeps "00" unless "DeptCode" is given.
void TFmInsDataInputSalary::ApplyArgs(const ModuleArgs &args)
{
    for (QLabel *label : {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_DeptNo})
        if (args.contains(label->objectName()))
            label->setText(args.value(label->objectName()).toString());
    if (args.contains(QStringLiteral("DeptCode")))
        DeptCode = args.value(QStringLiteral("DeptCode")).toString();
}

// FormShow runs only on the first show, because it sets m_shown at its start. A later hide and
// show keeps the tree and the list as they were.
void TFmInsDataInputSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TFmInsDataInputSalary::FormShow()
{
    m_shown = true;
    // The cursor is held in an optional so it can be dropped before the notice and before
    // RefreshClick, which sets its own busy cursor.
    std::optional<platform::BusyCursor> busy;
    busy.emplace();
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    // A good read that yields no department leads to the notice and no refresh.
    if (TV_left->topLevelItemCount() == 0) {
        busy.reset();
        platform::notice(QStringLiteral("提示"),
                         QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息"));
        return;
    }
    TV_left->topLevelItem(0)->setExpanded(true);
    busy.reset();
    RefreshClick();
}

// A null node is ignored. The list is not reread here; the department takes effect on the next
// refresh.
void TFmInsDataInputSalary::TV_leftClick(QTreeWidgetItem *node)
{
    if (node)
        DeptCode = TDMhrms::TreeNodeCode(DeptCodes, node);
}

// Months are passed as index plus one, e.g. the entry 3月 at index 2 gives 3. A failing read leaves
// the list, the status text and m_listed as they were.
void TFmInsDataInputSalary::RefreshClick()
{
    platform::BusyCursor busy;
    LoadInsuranceDues(LV_Main, DeptCode, SE_YearViewbeg->value(), CbB_MonthViewbeg->currentIndex() + 1,
                      SE_YearViewEnd->value(), CbB_MonthViewEnd->currentIndex() + 1);
}

// A DbError returns false before the list, m_listed or the status text is touched. Only a read
// into LV_Main is remembered; another list passed in is filled but not recorded.
bool TFmInsDataInputSalary::LoadInsuranceDues(QTreeWidget *list, const QString &deptCode, int beginYear,
                                              int beginMonth, int endYear, int endMonth)
{
    QList<payroll::InsuranceDue> dues;
    try {
        dues = payroll::loadInsuranceDues(DMhrms->ADOConnectionHrms, deptCode, beginYear, beginMonth, endYear,
                                          endMonth);
    } catch (const platform::DbError &) {
        return false;
    }
    if (list == LV_Main)
        m_listed = ListedDues{deptCode, beginYear, beginMonth, endYear, endMonth, dues};
    // One due is one employee-month, so an employee with three months in the period counts as
    // three records.
    SB_MainPanel1->setText(QString::number(dues.size()) + QStringLiteral(" 条记录"));
    list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(dues.size());
    for (const payroll::InsuranceDue &due : dues) {
        // An empty subtotal shows as empty text, not as 0.
        auto *row = new QTreeWidgetItem({due.EmNo, due.Name, due.SumP ? platform::floatToStr(*due.SumP) : QString()});
        // The employee id is kept under UserRole in column 0. SaveInsuranceValue reads it back
        // from there.
        row->setData(0, Qt::UserRole, due.EmplyId);
        // Every row starts ticked, including rows listed again after a refused import.
        row->setCheckState(0, Qt::Checked);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // rows.size() before the append is this row's index, so rows 1, 3, 5, … get the colour.
        if (rows.size() % 2 == 1)
            for (int c = 0; c < list->columnCount(); ++c)
                row->setBackground(c, kOddRowColour);
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    return true;
}

// Runs the same query with the parameters stored at listing time and throws platform::DbError like
// loadInsuranceDues.
QList<payroll::InsuranceDue> TFmInsDataInputSalary::ListedDues::readAgain() const
{
    return payroll::loadInsuranceDues(DMhrms->ADOConnectionHrms, deptCode, beginYear, beginMonth, endYear, endMonth);
}

// Does nothing while no list has been read yet.
void TFmInsDataInputSalary::readDuesAgain()
{
    // The period and department the list was read for, not what the boxes hold now.
    if (const std::optional<ListedDues> listed = m_listed)
        LoadInsuranceDues(LV_Main, listed->deptCode, listed->beginYear, listed->beginMonth, listed->endYear,
                          listed->endMonth);
}

void TFmInsDataInputSalary::SelectAllClick()
{
    TDMhrms::CheckAllItems(LV_Main, 0);
}

void TFmInsDataInputSalary::InvertClick()
{
    TDMhrms::InvertChecks(LV_Main, 0);
}

// A negative position means the month's set has no item of that name, and nothing is written.
// Empty hidden labels turn into batch and set 0 through toInt.
void TFmInsDataInputSalary::ImportClick()
{
    std::optional<platform::BusyCursor> busy;
    busy.emplace();
    const int position = payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, kDuesItem, Lbl_Date->text(),
                                                     Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt());
    busy.reset();
    if (position < 0) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("不能导入：此工资套帐没有指定【") + kDuesItem
                                                     + QStringLiteral("】") + QStringLiteral("\r")
                                                     + QStringLiteral("请您请先到[套帐维护]设定【") + kDuesItem
                                                     + QStringLiteral("】工资项！"));
        return;
    }
    SaveInsuranceValue(Lbl_Date->text(), Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), position);
}

// Collects, in list order, the employee id and the column-2 text of each ticked row. The text is
// the one shown, so an empty subtotal is passed as empty text.
void TFmInsDataInputSalary::SaveInsuranceValue(const QString &month, int batchNo, int suitNo, int position)
{
    QList<payroll::ItemValueText> values;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = LV_Main->topLevelItem(r);
        if (row->checkState(0) == Qt::Checked)
            values.append({row->data(0, Qt::UserRole).toInt(), row->text(2)});
    }
    // The dues are written only while they are stored as listed.
    payroll::ItemImportBasis basis;
    // The lambda captures a copy of the remembered list, so a refresh before the check runs cannot
    // change what is compared. With no list remembered, the basis keeps its default check.
    if (m_listed)
        basis.checkAsStored = [listed = *m_listed] { payroll::requireListedAsStored(listed.dues, listed.readAgain()); };
    QList<int> refused;
    try {
        platform::BusyCursor busy;
        refused = payroll::saveItemValueTexts(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month},
                                              position, values, kDuesItem, basis);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        readDuesAgain();
        return;
    } catch (const platform::DbError &) {
        // Rolled back: nothing of the import stays.
        platform::databaseErrorBox(QStringLiteral("保存数据出现错误！"));
        return;
    }
    // Each entry in the returned list gets its own error box after the save has returned.
    for (qsizetype i = 0; i < refused.size(); ++i)
        platform::databaseErrorBox(QStringLiteral("保存数据出现错误！"));
}
