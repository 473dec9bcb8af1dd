/*
 * Builds the employee income summary window: a department tree and a status filter on the left,
 * and an employee list with number, name and department columns followed by twelve month columns.
 * A department click, or a status change, lists that department's employees of the chosen status;
 * the search button lists a search's employees instead. Each successful listing records the
 * department in m_listedDept and enables the summary action if rows came back. The summary fills
 * the month cells with net pay for the spin box year, appends a total row, disables itself and
 * records the department and year in m_summary. Printing and workbook export need a summary and
 * take their title from m_summary.
 */
#include "wages_reports/ledger/fm_salary_sum_em_year.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_search_single.h"
#include "core/text_print_preview.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/text/date_text.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/escape_closes.h"
#include "platform/widgets/list_grid_lines.h"
#include "wages_reports/ledger/salary_ledger.h"
#include "wages_reports/ledger/widgets/ledger_employee_list.h"
#include "platform/widgets/key_move_click.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// Columns 0 to 2 are number, name and department, so month m sits in column m + 2, which places
// January in column 3 and December in column 14.
constexpr int FirstMonthColumn = 3;
// The list image index that AddTotalsRow sets on the total row's first cell.
constexpr int ImageTotal = 21;
// Excel colour values: the odd row tint handed to tintListRows, and the fill AddTotalsRow puts
// behind every total cell.
constexpr quint32 OddRows = 15134463;  // E6EEFF
constexpr quint32 TotalRow = 3257087;  // 31B2FF
const QString TotalCaption = QStringLiteral("合计");

// The window owns each action. Adding it to a bar or menu is left to the caller.
QAction *makeAction(QObject *parent, const QString &name, const QString &text)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

} // namespace

// buildToolBar and buildLeftSide must run before the connect calls, because they create the
// actions and widgets being connected. FormCreate runs last, once every widget exists. With
// WA_DeleteOnClose, closing destroys the window, and the QPointer FmSalarySumEmYear then reads
// null.
TFmSalarySumEmYear::TFmSalarySumEmYear(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FmSalarySumEmYear"));
    setWindowTitle(QStringLiteral("员工收入汇总"));
    platform::closeOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildLeftSide());

    QStringList captions{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("部门")};
    for (int m = 1; m <= 12; ++m)
        captions << QString::number(m) + QStringLiteral("月份");
    LV_SumEmSalaryYear = new QTreeWidget(splitter);
    LV_SumEmSalaryYear->setObjectName(QStringLiteral("LV_SumEmSalaryYear"));
    LV_SumEmSalaryYear->setRootIsDecorated(false);
    LV_SumEmSalaryYear->setUniformRowHeights(true);
    LV_SumEmSalaryYear->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_SumEmSalaryYear->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_SumEmSalaryYear->setHeaderLabels(captions);
    for (int c = 0; c < captions.size(); ++c) {
        // Column 2, the department, is 120 wide; every other column starts at 68.
        LV_SumEmSalaryYear->setColumnWidth(c, c == 2 ? 120 : 68);
        if (c >= FirstMonthColumn)
            LV_SumEmSalaryYear->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    LV_SumEmSalaryYear->header()->setSectionsClickable(true);
    platform::setListGridLines(LV_SumEmSalaryYear, true);
    ledger::tintListRows(LV_SumEmSalaryYear, platform::colourFromExcel(OddRows), Qt::white);
    splitter->addWidget(LV_SumEmSalaryYear);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 600});
    layout->addWidget(splitter, 1);

    SB_Main = new QStatusBar(this);
    SB_Main->setObjectName(QStringLiteral("SB_Main"));
    SB_MainPanel1 = new QLabel(QStringLiteral("提示信息"), SB_Main);
    SB_MainPanel3 = new QLabel(SB_Main);
    SB_Main->addWidget(SB_MainPanel1, 1);
    SB_Main->addWidget(SB_MainPanel3);
    layout->addWidget(SB_Main);

    using C = TFmSalarySumEmYear;
    connect(ToolButton1, &QAction::triggered, this, GuardedSlot(this, [this] { close(); }));
    connect(TBtn_Search, &QAction::triggered, this, GuardedSlot(this, [this] { TBtn_SearchClick(); }));
    connect(TBtn_SatEmSumSalaryYear, &QAction::triggered, this,
            GuardedSlot(this, [this] { TBtn_SatEmSumSalaryYearClick(); }));
    connect(MMN_EmSalaryYearSumPrintText, &QAction::triggered, this,
            GuardedSlot(this, [this] { MMN_EmSalaryYearSumPrintTextClick(); }));
    connect(MMN_EmSalaryYearSumExportExcel, &QAction::triggered, this,
            GuardedSlot(this, [this] { MMN_EmSalaryYearSumExportExcelClick(); }));
    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    // A change of status filter lists the current department again under the new status.
    platform::readOnActivated(CbB_HumSort, this, [this] { TV_leftClick(); });
    connect(LV_SumEmSalaryYear->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &C::LV_SumEmSalaryYearColumnClick));

    FormCreate();
}

TFmSalarySumEmYear::~TFmSalarySumEmYear() = default;

// The summary action starts disabled, and only employeesListed enables it, after a listing with
// rows. The print button opens its menu at once instead of triggering an action of its own.
QWidget *TFmSalarySumEmYear::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolButton1 = makeAction(this, QStringLiteral("ToolButton1"), QStringLiteral("退出"));
    bar->addAction(ToolButton1);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" 日期："), bar));
    SpinEditYear = new QSpinBox(bar);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    SpinEditYear->setRange(1900, 3000);
    bar->addWidget(SpinEditYear);
    bar->addWidget(new QLabel(QStringLiteral("年 "), bar));
    TBtn_Search = makeAction(this, QStringLiteral("TBtn_Search"), QStringLiteral("查询"));
    bar->addAction(TBtn_Search);
    TBtn_SatEmSumSalaryYear = makeAction(this, QStringLiteral("TBtn_SatEmSumSalaryYear"), QStringLiteral("汇总"));
    TBtn_SatEmSumSalaryYear->setEnabled(false);
    bar->addAction(TBtn_SatEmSumSalaryYear);

    MMN_Print = new QMenu(this);
    MMN_Print->setObjectName(QStringLiteral("MMN_Print"));
    MMN_EmSalaryYearSumPrintText = makeAction(this, QStringLiteral("MMN_EmSalaryYearSumPrintText"),
                                              QStringLiteral("打印员工收入汇总(文本)"));
    MMN_EmSalaryYearSumExportExcel = makeAction(this, QStringLiteral("MMN_EmSalaryYearSumExportExcel"),
                                                QStringLiteral("员工收入汇总导为Excel"));
    MMN_Print->addActions({MMN_EmSalaryYearSumPrintText, MMN_EmSalaryYearSumExportExcel});
    TBtn_Print = new QToolButton(bar);
    TBtn_Print->setObjectName(QStringLiteral("TBtn_Print"));
    TBtn_Print->setText(QStringLiteral("打印导出"));
    TBtn_Print->setMenu(MMN_Print);
    TBtn_Print->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(TBtn_Print);
    return bar;
}

// The combo index is passed as the listing kind. For example, index 1, "在职人员", lists the
// department's employees of that status.
QWidget *TFmSalarySumEmYear::buildLeftSide()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(4, 4, 4, 4);
    CbB_HumSort = new QComboBox(side);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    CbB_HumSort->addItems({QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
                           QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")});
    layout->addWidget(CbB_HumSort);
    TV_left = new QTreeWidget(side);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    layout->addWidget(TV_left, 1);
    return side;
}

// The root node is made current but no listing is read, so the list stays empty until a click, a
// status change or a search. The default status is index 1.
void TFmSalarySumEmYear::FormCreate()
{
    const bool read = DMhrms->BuildDeptTree(TV_left, DeptCodes);
    if (TV_left->topLevelItemCount() > 0) {
        QTreeWidgetItem *root = TV_left->topLevelItem(0);
        root->setExpanded(true);
        TV_left->setCurrentItem(root);
    }
    SpinEditYear->setValue(platform::Clock::today().year());
    CbB_HumSort->setCurrentIndex(1);
    // Departments that could not be read are no proof that there are none.
    if (read && TV_left->topLevelItemCount() == 0)
        platform::notice(QStringLiteral("提示"),
                         QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息"));
}

// For SearchKind the statement is used as given. For any other kind, the statement's text is taken
// as the department code and a listing statement is built from it and the kind.
std::optional<int> TFmSalarySumEmYear::ListEmployees(const platform::SqlStatement &deptOrStatement,
                                                     QTreeWidget *list, int kind)
{
    const platform::SqlStatement statement = kind == ledger::SearchKind
                                                 ? deptOrStatement
                                                 : ledger::employeeListStatement(deptOrStatement.text(), kind);
    return ledger::fillEmployeeList(list, SB_MainPanel3, statement, ledger::EmployeeListColumn::Department,
                                    ledger::EmployeeListChecks::None);
}

// After a failed read, m_listedDept and the summary action keep their state. After a successful
// read, the department is recorded even for zero rows, but the action is enabled only when at
// least one row was listed.
void TFmSalarySumEmYear::employeesListed(const std::optional<int> &count, const QString &department)
{
    if (!count)
        return;
    m_listedDept.shown(department);
    if (*count > 0)
        TBtn_SatEmSumSalaryYear->setEnabled(true);
}

// The clicked node's code selects the employees, and its text is recorded as the listed department
// for titles.
void TFmSalarySumEmYear::TV_leftClick()
{
    QTreeWidgetItem *node = TV_left->currentItem();
    if (!node)
        return;
    platform::BusyCursor busy;
    employeesListed(ListEmployees(platform::SqlStatement(TDMhrms::TreeNodeCode(DeptCodes, node)),
                                  LV_SumEmSalaryYear, CbB_HumSort->currentIndex()),
                    node->text(0));
}

// A cancelled search gives no statement and changes nothing. A search's employees are recorded
// with an empty department, so titles use the year-only form.
void TFmSalarySumEmYear::TBtn_SearchClick()
{
    const std::optional<platform::SqlStatement> statement = RunSingleSearch(this);
    if (!statement)
        return;
    platform::BusyCursor busy;
    employeesListed(ListEmployees(*statement, LV_SumEmSalaryYear, ledger::SearchKind), QString());
}

// If the read fails, nothing more happens: no total row, the action stays enabled and m_summary
// keeps its old value. The department comes from the last listing, and the year from the spin box
// at the moment of summing.
void TFmSalarySumEmYear::TBtn_SatEmSumSalaryYearClick()
{
    if (LV_SumEmSalaryYear->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提示"),
                         QStringLiteral("没有可汇总的员工：请先选择部门或查询要汇总年工资的员工！"));
        return;
    }
    platform::BusyCursor busy;
    const YearIncomeSummary next{*m_listedDept, SpinEditYear->text()};
    if (!YearNetPayByMonth(LV_SumEmSalaryYear, next.year))
        return;
    AddTotalsRow(FirstMonthColumn, LV_SumEmSalaryYear);
    TBtn_SatEmSumSalaryYear->setEnabled(false);
    m_summary.shown(next);
}

// Every row's twelve month cells are first set to the formatted zero; only months the reader
// returns a value for are overwritten. The employee is taken from UserRole of column 0. Any
// DbError returns false, possibly with some rows already filled.
bool TFmSalarySumEmYear::YearNetPayByMonth(QTreeWidget *list, const QString &year)
{
    const QString zero = platform::formatFloat(SalaryNumberMask, 0);
    try {
        ledger::YearNetPayReader reader(DMhrms->ADOConnectionHrms, year);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            // The month cells are set in place, so a repeated summary
            // rewrites them instead of adding twelve more.
            for (int m = 1; m <= 12; ++m) {
                row->setText(m + 2, zero);
                row->setTextAlignment(m + 2, Qt::AlignRight | Qt::AlignVCenter);
            }
            // One optional per month, with index m - 1 for month m. An empty one leaves the zero
            // text in column m + 2.
            const auto months = reader.netPayByMonth(row->data(0, Qt::UserRole).toInt());
            for (int m = 1; m <= 12; ++m)
                if (months[size_t(m - 1)])
                    row->setText(m + 2, platform::formatFloat(SalaryNumberMask, *months[size_t(m - 1)]));
        }
    } catch (const platform::DbError &) {
        return false;
    }
    return true;
}

// The rows are counted before the total row is appended, so it never sums itself. Each column from
// firstColumn on is summed by payroll::sumOfTexts with the same mask that formatted the cells; the
// summary passes 3, so all twelve months are summed.
void TFmSalarySumEmYear::AddTotalsRow(int firstColumn, QTreeWidget *list)
{
    const int rows = list->topLevelItemCount();
    auto *total = new QTreeWidgetItem(list);
    total->setText(0, TotalCaption);
    setListImage(total, 0, ImageTotal);
    total->setData(0, Qt::UserRole, -1);
    for (int c = firstColumn; c < list->columnCount(); ++c) {
        QStringList cells;
        for (int i = 0; i < rows; ++i)
            cells << list->topLevelItem(i)->text(c);
        total->setText(c, payroll::sumOfTexts(cells, SalaryNumberMask));
        total->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < list->columnCount(); ++c)
        total->setBackground(c, platform::colourFromExcel(TotalRow));
}

// True only once a summary has been added since the last listing with rows. The action is disabled
// both before any listing with rows and after a summary, and a zero-row listing leaves no rows.
bool TFmSalarySumEmYear::summed() const
{
    return !TBtn_SatEmSumSalaryYear->isEnabled() && LV_SumEmSalaryYear->topLevelItemCount() > 0;
}

// A department D and year Y give "D(Y年)". A search's summary, with an empty department, gives
// "员工年收入汇总：Y年".
QString TFmSalarySumEmYear::printTitle() const
{
    const QString year = m_summary->year + QStringLiteral("年");
    if (m_summary->department.isEmpty())
        return QStringLiteral("员工年收入汇总：") + year;
    return m_summary->department + u'(' + year + u')';
}

void TFmSalarySumEmYear::MMN_EmSalaryYearSumPrintTextClick()
{
    if (!summed())
        return;
    // The print is this window's, of the department and year, or of the year
    // for a search's employees.
    const QString listed = m_summary->department.isEmpty() ? m_summary->year + QStringLiteral("年") : printTitle();
    // The heading is printTitle, dated with today's short date text, and the print is named by
    // combining the window title with the listed text chosen above.
    DMhrms->PreviewListView(LV_SumEmSalaryYear, printTitle(), platform::shortDateText(platform::Clock::today()),
                            CurrentUser, nullptr, TFmLVDatePrint::listName(windowTitle(), listed));
}

// A cancelled file dialog returns an empty name and ends the export. The title serves both as the
// suggested file name and as the workbook title.
void TFmSalarySumEmYear::MMN_EmSalaryYearSumExportExcelClick()
{
    if (!summed())
        return;
    const QString title = printTitle();
    const QString file = DMhrms->AskExcelFileName(title);
    if (file.isEmpty())
        return;
    platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_SumEmSalaryYear, title, file);
}

// ListColumnClick sorts the list on the clicked column. Header images are then cleared on every
// column and set only on the clicked one: image 0 when SortAscending is true, 1 otherwise.
void TFmSalarySumEmYear::LV_SumEmSalaryYearColumnClick(int column)
{
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_SumEmSalaryYear, column);
    QTreeWidgetItem *header = LV_SumEmSalaryYear->headerItem();
    for (int c = 0; c < LV_SumEmSalaryYear->columnCount(); ++c)
        header->setData(c, TDMhrms::ImageIndexRole, QVariant());
    setListImage(header, column, SortAscending ? 0 : 1);
}
