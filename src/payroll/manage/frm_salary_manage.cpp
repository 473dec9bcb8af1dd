/*
 * The salary management main window. A department tree sits on the left; on the right are a year
 * box, the department's salary months of that year, the salary sets of the chosen month, and the
 * employee salary rows. Choosing a department or a year reloads the months and then the sets, and
 * the view and search buttons show rows through RefreshSalaryView. The month last shown is kept in
 * m_listed; delete, recount and the sums act on it, not on the boxes. Each row stores the employee
 * id, a tick and the values as listed in item data, so a delete can be checked against the store.
 * A last total row sums the item columns.
 */
#include "payroll/manage/frm_salary_manage.h"

#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_looks.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/list_grid_lines.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/rights/operation_rights.h"
#include "payroll/salary_list_globals.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/salary_recount.h"
#include "platform/ui/busy_cursor.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/registry.h"
#include "platform/text/number_format.h"
#include "platform/widgets/key_move_click.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>

namespace {

// Placeholder of the month box; ChosenMonth treats it as no month chosen.
const QString kNoMonth = QStringLiteral("无");
// paintRows recognises the total row by this text in column 0.
const QString kTotalCaption = QStringLiteral("合计");
const QColor kOddRowColour(255, 244, 223);
const QColor kTotalRowColour(255, 178, 49);
constexpr int kImageMale = 2;
constexpr int kImageFemale = 3;
constexpr int kImageTotal = 83;
constexpr int kImageFolder = 32;
constexpr int kImageFolderOpen = 33;
// Months with fewer rows recompute without a progress window.
constexpr int kProgressFromRows = 500;
// The progress window is updated at most this often, except for the last step.
constexpr int kProgressIntervalMs = 100;

// Left-pads a month number to two characters: "3" gives "03", "12" stays "12".
QString twoDigits(const QString &monthText)
{
    return QString(QStringLiteral("00") + monthText).right(2);
}

// Gives an empty icon while DMhrms is null.
QIcon commonIcon(int image)
{
    return DMhrms ? DMhrms->ilCommon.icon(image) : QIcon();
}

} // namespace

// The number format used for the item columns and the totals. A blank or all-space registry value
// falls back to "0.00".
QString ReadSalaryNumberMask()
{
    const QString mask = platform::Registry::value(QStringLiteral("SSPPoint"));
    return mask.trimmed().isEmpty() ? QStringLiteral("0.00") : mask;
}

// Set from outside; openNewSalaryDialog does nothing while it is empty.
TFrmSalaryManage::NewSalaryDialogFactory TFrmSalaryManage::MakeNewSalaryDialog;

TFrmSalaryManage::TFrmSalaryManage(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmSalaryManage"));
    setWindowTitle(QStringLiteral("工资管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Read here and again on every view click, so a changed registry value takes effect on the
    // next view.
    SalaryNumberMask = ReadSalaryNumberMask();
    SortColumn = 0;

    buildMenus();
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildLeftPanel());
    splitter->addWidget(buildRightPanel());
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    SB_main = new QStatusBar(this);
    SB_main->setObjectName(QStringLiteral("SB_main"));
    SB_mainPanel0 = new QLabel(QStringLiteral("员工人数"), SB_main);
    SB_mainPanel1 = new QLabel(SB_main);
    SB_main->addWidget(SB_mainPanel0);
    SB_main->addWidget(SB_mainPanel1, 1);
    setStatusBar(SB_main);
}

QWidget *TFrmSalaryManage::buildLeftPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);

    Pnl_LeftSalinfo = new QWidget(panel);
    Pnl_LeftSalinfo->setObjectName(QStringLiteral("Pnl_LeftSalinfo"));
    Pnl_LeftSalinfo->setFixedHeight(71);
    auto *infoLayout = new QVBoxLayout(Pnl_LeftSalinfo);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    Lbl_MySumSalshow = new QLabel(QStringLiteral("本部门实发工资"), Pnl_LeftSalinfo);
    Lbl_MySumSalshow->setObjectName(QStringLiteral("Lbl_MySumSalshow"));
    infoLayout->addWidget(Lbl_MySumSalshow);
    Pnl_LeftSalinfo->hide();
    layout->addWidget(Pnl_LeftSalinfo);

    TViewMain = new QTreeWidget(panel);
    TViewMain->setObjectName(QStringLiteral("TViewMain"));
    TViewMain->setHeaderHidden(true);
    connect(TViewMain, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *node) { TViewMainClick(node); }));
    connect(TViewMain, &QTreeWidget::itemExpanded, this, GuardedSlot(this, [](QTreeWidgetItem *node) { setListImage(node, 0, kImageFolderOpen); }));
    connect(TViewMain, &QTreeWidget::itemCollapsed, this, GuardedSlot(this, [](QTreeWidgetItem *node) { setListImage(node, 0, kImageFolder); }));
    layout->addWidget(TViewMain, 1);

    // These hidden labels hold the current department name and code. They start as all employees
    // with code "00", and TViewMainClick updates them.
    LabelDept = new QLabel(QStringLiteral("全体员工"), panel);
    LabelDept->setObjectName(QStringLiteral("LabelDept"));
    LabelDept->hide();
    LabelDeptNo = new QLabel(QStringLiteral("00"), panel);
    LabelDeptNo->setObjectName(QStringLiteral("LabelDeptNo"));
    LabelDeptNo->hide();
    return panel;
}

QWidget *TFrmSalaryManage::buildRightPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *strip = new QHBoxLayout;
    SpinEditYear = new QSpinBox(panel);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    // The year box accepts 0 to 6000.
    SpinEditYear->setRange(0, 6000);
    CoBoxMonth = new QComboBox(panel);
    CoBoxMonth->setObjectName(QStringLiteral("CoBoxMonth"));
    CbBoxSuitList = new QComboBox(panel);
    CbBoxSuitList->setObjectName(QStringLiteral("CbBoxSuitList"));
    CbBoxSuitList->setMinimumContentsLength(12);
    SBtnViewSalary = new QToolButton(panel);
    SBtnViewSalary->setObjectName(QStringLiteral("SBtnViewSalary"));
    SBtnViewSalary->setText(QStringLiteral("查看工资"));
    Edt_Py = new QLineEdit(panel);
    Edt_Py->setObjectName(QStringLiteral("Edt_Py"));
    Edt_Py->setText(QStringLiteral("姓名编号查找"));
    platform::showPromptAsHint(Edt_Py, Edt_Py->text());
    SBtn_SearchEmSalary = new QToolButton(panel);
    SBtn_SearchEmSalary->setObjectName(QStringLiteral("SBtn_SearchEmSalary"));
    SBtn_SearchEmSalary->setText(QStringLiteral("查找"));
    SBtn_SearchEmSalary->setToolTip(QStringLiteral("在当前月份及套帐下按姓名或编号查询员工工资"));
    strip->addWidget(SpinEditYear);
    strip->addWidget(CoBoxMonth);
    strip->addWidget(CbBoxSuitList);
    strip->addWidget(SBtnViewSalary);
    strip->addStretch(1);
    strip->addWidget(Edt_Py);
    strip->addWidget(SBtn_SearchEmSalary);
    layout->addLayout(strip);

    LVSalaryTable = new QTreeWidget(panel);
    LVSalaryTable->setObjectName(QStringLiteral("LVSalaryTable"));
    LVSalaryTable->setRootIsDecorated(false);
    LVSalaryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVSalaryTable->setSelectionMode(QAbstractItemView::SingleSelection);
    LVSalaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVSalaryTable->setColumnCount(0);
    LVSalaryTable->header()->setSectionsClickable(true);
    LVSalaryTable->header()->setStretchLastSection(false);
    LVSalaryTable->setHeaderHidden(true);
    LVSalaryTable->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(LVSalaryTable, 1);

    buildPopupMenu();
    connect(LVSalaryTable->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFrmSalaryManage::LVSalaryTableColumnClick));

    platform::readOnChoice(SpinEditYear, this, [this] { SpinEditYearChange(); });
    platform::readOnActivated(CoBoxMonth, this, [this] { CoBoxMonthChange(); });
    connect(SBtnViewSalary, &QToolButton::clicked, this, GuardedSlot(this, &TFrmSalaryManage::SBtnViewSalaryClick));
    connect(SBtn_SearchEmSalary, &QToolButton::clicked, this, GuardedSlot(this, &TFrmSalaryManage::SBtn_SearchEmSalaryClick));
    connect(Edt_Py, &QLineEdit::returnPressed, this, GuardedSlot(this, &TFrmSalaryManage::SBtn_SearchEmSalaryClick));
    return panel;
}

// FormShow runs once. LoadTemplateMenu runs on every show the program itself causes, but not on a
// show from the window system such as restoring a minimised window.
void TFrmSalaryManage::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown)
        FormShow();
    if (!event->spontaneous())
        LoadTemplateMenu();
}

void TFrmSalaryManage::FormShow()
{
    m_shown = true;
    LoadUserRights();
    {
        // No signal of the year box reaches its handlers while the current year is set, so months
        // are not loaded before a department is chosen.
        const QSignalBlocker block(SpinEditYear);
        SpinEditYear->setValue(platform::Clock::today().year());
    }
    // Stays disabled until LoadMonthSuits has listed at least one set.
    SBtnViewSalary->setEnabled(false);
    // When the tree could not be read, FillDeptTree has already beeped and the notice is skipped.
    if (FillDeptTree(TViewMain, DeptCodes)) {
        if (TViewMain->topLevelItemCount() == 0) {
            platform::dialogs().beep();
            platform::notice(QStringLiteral("提示"), QStringLiteral("您还没有新建任何【部门】!\r请到相关模块设置部门信息"));
        } else {
            TViewMain->topLevelItem(0)->setExpanded(true);
        }
    }
    showEmptySelector(CoBoxMonth, kNoMonth);
    showEmptySelector(CbBoxSuitList, QStringLiteral("工资套帐"));
    // Making the first node current does not emit itemClicked, so no months are read until the
    // user clicks a department.
    if (TViewMain->topLevelItemCount() > 0)
        TViewMain->setCurrentItem(TViewMain->topLevelItem(0));
    setToolButtonsEnabled(false);
    if (DMhrms)
        setGridLines(DMhrms->GetIniFlag(CurrentUser, QStringLiteral("SalaryGrid")));
}

// A failed read, or no rights row for the group, leaves every Can* flag as it was.
void TFrmSalaryManage::LoadUserRights()
{
    const auto rights = ReadCurrentGroupRights(QStringLiteral("0201"));
    if (!platform::succeeded(rights) || !rights->found)
        return;
    CanNew = rights->iNew;
    CanEdit = rights->iEdit;
    CanDelete = rights->iDelete;
    CanExport = rights->iExport;
    CanPrint = rights->iPrint;
    CanReserve1 = rights->iReserve1;
    CanReserve2 = rights->iReserve2;
}

// On a failed read the tree is left to BuildDeptTree and false is returned after a beep.
bool TFrmSalaryManage::FillDeptTree(QTreeWidget *tree, QStringList &codes)
{
    if (!DMhrms->BuildDeptTree(tree, codes)) {
        platform::dialogs().beep();
        return false;
    }
    // The open folder follows the node's state.
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        setListImage(*it, 0, (*it)->isExpanded() ? kImageFolderOpen : kImageFolder);
    return true;
}

void TFrmSalaryManage::setToolButtonsEnabled(bool enabled)
{
    for (QToolButton *b : {TBtn_SalaryBillPrint, TBtn_SalaryExport, TBtn_Inport, TBtn_EditSalary})
        b->setEnabled(enabled);
}

// The box is left with one item that has no item data, so ChosenMonth rejects it. The red text
// marks the empty state, and the loaders set it back to black.
void TFrmSalaryManage::showEmptySelector(QComboBox *box, const QString &text)
{
    box->clear();
    box->addItem(text);
    box->setCurrentIndex(0);
    box->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
}

// For example, year 2024 and month item "03" give "2024-03".
QString TFrmSalaryManage::SelectedMonthText() const
{
    return SpinEditYear->text() + QLatin1Char('-') + twoDigits(CoBoxMonth->currentText());
}

// Returns nothing for the month placeholder, a set placeholder (no item data) or a set index with
// no batch. The batch comes from BatchNoList at the same index, because LoadMonthSuits fills both
// in step. monthEntries collects every listed set of the month, for the sums over all sets.
std::optional<payroll::ListedSalaryMonth> TFrmSalaryManage::ChosenMonth() const
{
    const QString monthText = CoBoxMonth->currentText();
    if (monthText.isEmpty() || monthText == kNoMonth)
        return std::nullopt;
    const int index = CbBoxSuitList->currentIndex();
    if (index < 0 || !CbBoxSuitList->itemData(index).isValid() || index >= BatchNoList.size())
        return std::nullopt;
    payroll::ListedSalaryMonth month;
    month.deptCode = LabelDeptNo->text();
    const QTreeWidgetItem *node = deptNode(month.deptCode);
    month.deptName = node ? node->text(0) : LabelDept->text();
    month.year = SpinEditYear->text();
    month.monthText = twoDigits(monthText);
    month.suitNo = CbBoxSuitList->itemData(index).toInt();
    month.batchNo = BatchNoList.at(index).toInt();
    month.suitName = CbBoxSuitList->itemText(index);
    for (int i = 0; i < CbBoxSuitList->count() && i < BatchNoList.size(); ++i)
        if (CbBoxSuitList->itemData(i).isValid())
            month.monthEntries.append(payroll::MonthSuitEntry{BatchNoList.at(i).toInt(),
                                                              CbBoxSuitList->itemData(i).toInt(),
                                                              CbBoxSuitList->itemText(i)});
    return month;
}

void TFrmSalaryManage::TViewMainClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The department's months are read before anything of the one shown
    // changes: a read that fails leaves its rows, commands and choice.
    const QString deptCode = TDMhrms::TreeNodeCode(DeptCodes, node);
    LoadSalaryMonths(deptCode, SpinEditYear->text());
    LoadMonthSuits(SelectedMonthText(), deptCode);
    LabelDeptNo->setText(deptCode);
    LabelDept->setText(node->text(0));
    // The month shown before no longer matches the department chosen, so it is forgotten.
    clearListedMonth();
}

void TFrmSalaryManage::SpinEditYearChange()
{
    LoadSalaryMonths(LabelDeptNo->text(), SpinEditYear->text());
    LoadMonthSuits(SelectedMonthText(), LabelDeptNo->text());
}

void TFrmSalaryManage::CoBoxMonthChange()
{
    LoadMonthSuits(SelectedMonthText(), LabelDeptNo->text());
}

void TFrmSalaryManage::showAccessError()
{
    platform::dialogs().beep();
    platform::databaseErrorBox(DbMessages::AccessError);
}

// Each month text from the store is cut to characters 5 and 6, e.g. "2024-03" gives "03". The last
// month returned becomes current. No months gives the placeholder, a beep and false.
bool TFrmSalaryManage::LoadSalaryMonths(const QString &deptCode, const QString &year)
{
    QStringList months;
    try {
        months = payroll::loadSalaryMonths(DMhrms->ADOConnectionHrms, deptCode, year);
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    if (months.isEmpty()) {
        showEmptySelector(CoBoxMonth, kNoMonth);
        platform::dialogs().beep();
        return false;
    }
    CoBoxMonth->clear();
    for (const QString &month : months)
        CoBoxMonth->addItem(month.mid(5, 2));
    CoBoxMonth->setCurrentIndex(CoBoxMonth->count() - 1);
    CoBoxMonth->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    return true;
}

// Lists the month's sets, with the set number as item data and the batch number in BatchNoList at
// the same index. BatchNoList is emptied even when no set is found, and then the view button is
// disabled.
bool TFrmSalaryManage::LoadMonthSuits(const QString &month, const QString &deptCode)
{
    QList<payroll::MonthSuitEntry> entries;
    try {
        entries = payroll::loadMonthSuits(DMhrms->ADOConnectionHrms, month, deptCode);
    } catch (const platform::DbError &) {
        showAccessError(); // a lost server ends the action here: the sets listed stay
        return false;
    }
    BatchNoList.clear();
    // The month chosen is the one whose sets are listed. The prints and
    // exports stay as they are: they act on the month listed, not on this one.
    if (entries.isEmpty()) {
        showEmptySelector(CbBoxSuitList, QStringLiteral("未建任何工资"));
        SBtnViewSalary->setEnabled(false);
        platform::dialogs().beep();
        return false;
    }
    CbBoxSuitList->clear();
    for (const payroll::MonthSuitEntry &entry : entries) {
        CbBoxSuitList->addItem(entry.SuitName, entry.SuitNo);
        BatchNoList.append(QString::number(entry.BatchNo));
    }
    CbBoxSuitList->setCurrentIndex(0);
    CbBoxSuitList->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    SBtnViewSalary->setEnabled(true);
    return true;
}

bool TFrmSalaryManage::LoadListOptions(const QString &userId, const QString &typeId)
{
    try {
        SalaryListEmCols = payroll::loadListOptions(DMhrms->ADOConnectionHrms, userId, typeId.toInt(), EmColCount);
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    return true;
}

bool TFrmSalaryManage::BuildSalaryColumns(int batchNo, int suitNo, const QString &month)
{
    QList<payroll::SalaryMonthItem> items;
    try {
        items = payroll::loadSalaryMonthItems(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month});
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    fillColumns(items);
    return true;
}

// Lays out two fixed columns, then one per employee field whose caption is not blank, then one per
// salary item. For example, three field options with one blank give FirstItemColumn 4. fillRows
// and AddTotalRow rely on this index.
void TFrmSalaryManage::fillColumns(const QList<payroll::SalaryMonthItem> &items)
{
    LVSalaryTable->clear();
    QStringList captions{QStringLiteral("员工编号"), QStringLiteral("员工姓名")};
    QList<int> widths{68, 78};
    int employeeColumns = 0;
    for (const payroll::ListEmColumn &column : SalaryListEmCols) {
        if (column.Caption.trimmed().isEmpty())
            continue;
        captions.append(column.Caption);
        widths.append(78);
        ++employeeColumns;
    }
    FirstItemColumn = 2 + employeeColumns;
    for (const payroll::SalaryMonthItem &item : items) {
        captions.append(item.ItemsName);
        widths.append(68);
    }
    // The number of salary items; LoadSalaryRows passes it to the loader.
    ItemCount = int(items.size());
    LVSalaryTable->setColumnCount(int(captions.size()));
    LVSalaryTable->setHeaderLabels(captions);
    QTreeWidgetItem *header = LVSalaryTable->headerItem();
    for (int c = 0; c < captions.size(); ++c) {
        LVSalaryTable->setColumnWidth(c, widths[c]);
        if (c >= FirstItemColumn)
            header->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Mode 1 is the search: the loader is told to match the text of Edt_Py. Any other mode lists the
// whole department.
bool TFrmSalaryManage::LoadSalaryRows(const QString &month, int batchNo, int suitNo, const QString &deptCode,
                                      int mode)
{
    std::vector<payroll::SalaryListRow> rows;
    try {
        rows = payroll::loadSalaryRows(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month},
                                       ItemCount, SalaryListEmCols, deptCode, mode == 1, Edt_Py->text());
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    fillRows(rows);
    return true;
}

// Field texts skip blank captions exactly as fillColumns does, so each text lands under its own
// caption.
void TFrmSalaryManage::fillRows(const std::vector<payroll::SalaryListRow> &rows)
{
    LVSalaryTable->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const payroll::SalaryListRow &row : rows) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, row.EmplyNo);
        item->setData(0, Qt::UserRole, row.EmplyId);
        // TickRole keeps the tick while no check boxes are shown. ListedValuesRole keeps the item
        // values as read, and N_DeleteClick passes them to the delete for its check.
        item->setData(0, TickRole, true);
        item->setData(0, ListedValuesRole,
                      QVariant::fromValue(QList<double>(row.Values.begin(), row.Values.end())));
        if (RowChecksShown)
            item->setCheckState(0, Qt::Checked);
        item->setText(1, row.Name);
        int column = 2;
        for (int k = 0; k < int(SalaryListEmCols.size()); ++k)
            if (!SalaryListEmCols[size_t(k)].Caption.trimmed().isEmpty())
                item->setText(column++, row.Fields.value(k));
        for (int k = 0; k < int(row.Values.size()); ++k) {
            item->setText(FirstItemColumn + k, platform::formatFloat(SalaryNumberMask, row.Values[size_t(k)]));
            item->setTextAlignment(FirstItemColumn + k, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (row.Sex == QStringLiteral("男"))
            setListImage(item, 0, kImageMale);
        else if (row.Sex == QStringLiteral("女"))
            setListImage(item, 0, kImageFemale);
        items.append(item);
    }
    LVSalaryTable->addTopLevelItems(items);
    platform::widenColumnsToContent(LVSalaryTable);
}

// Selects and scrolls to the first row with this employee id; when no row has it, the selection is
// left as it was.
void TFrmSalaryManage::selectEmployeeRow(int emplyId)
{
    for (int r = 0; r < LVSalaryTable->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = LVSalaryTable->topLevelItem(r);
        if (row->data(0, Qt::UserRole).toInt() != emplyId)
            continue;
        LVSalaryTable->setCurrentItem(row);
        LVSalaryTable->scrollToItem(row);
        return;
    }
}

// Sums, for each column from firstColumn, the texts of every row present, using the number mask.
// Any earlier total row has to be taken off first or it is summed too, as LVSalaryTableColumnClick
// does. Id -1 lets N_DeleteClick refuse the row, and the repaint at the end gives it its colour.
void TFrmSalaryManage::AddTotalRow(int firstColumn, QTreeWidget *list)
{
    const int rows = list->topLevelItemCount();
    auto *total = new QTreeWidgetItem;
    total->setText(0, kTotalCaption);
    total->setData(0, Qt::UserRole, -1);
    if (RowChecksShown && list == LVSalaryTable)
        total->setCheckState(0, Qt::Unchecked);
    setListImage(total, 0, kImageTotal);
    for (int c = firstColumn; c < list->columnCount(); ++c) {
        QStringList texts;
        texts.reserve(rows);
        for (int r = 0; r < rows; ++r)
            texts.append(list->topLevelItem(r)->text(c));
        total->setText(c, payroll::sumOfTexts(texts, SalaryNumberMask));
        total->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    list->addTopLevelItem(total);
    platform::widenValueColumnsToContent(list);
    paintRows();
}

// The total row gets its own colour, rows at odd indexes the stripe colour, and every other row an
// empty brush. This undoes stale stripes after a sort or delete moves rows.
void TFrmSalaryManage::paintRows()
{
    const int columns = LVSalaryTable->columnCount();
    for (int r = 0; r < LVSalaryTable->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LVSalaryTable->topLevelItem(r);
        const QBrush brush = item->text(0) == kTotalCaption ? QBrush(kTotalRowColour)
                             : (r % 2 == 1)                 ? QBrush(kOddRowColour)
                                                            : QBrush();
        for (int c = 0; c < columns; ++c)
            item->setBackground(c, brush);
    }
}

// Gives 0 while no month is shown; otherwise it sums over every set of the listed month, its date
// and department.
double TFrmSalaryManage::SumItemByName(const QString &itemName)
{
    if (!m_listed.isShown())
        return 0;
    return payroll::sumItemByName(DMhrms->ADOConnectionHrms, itemName, m_listed->monthEntries, m_listed->date(),
                                  m_listed->deptCode);
}

double TFrmSalaryManage::SumDeptNetPay()
{
    if (!m_listed.isShown())
        return 0;
    return payroll::sumDeptNetPay(DMhrms->ADOConnectionHrms, m_listed->deptCode, m_listed->date());
}

int TFrmSalaryManage::GetItemColumnIndex(const QString &itemName, const QString &month, int batchNo, int suitNo)
{
    DMhrms->ADOQueryHrm1.close();
    return payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, itemName, month, batchNo, suitNo);
}

// Works on a copy of the listed month, so a change of m_listed during the processEvents calls
// below cannot affect the recount. RecountDone and RecountTotal are restarted at 0 and follow each
// progress report.
bool TFrmSalaryManage::RecountSalary()
{
    if (!m_listed.isShown())
        return false;
    const payroll::ListedSalaryMonth month = *m_listed;
    RecountDone = 0;
    RecountTotal = 0;
    std::unique_ptr<QProgressDialog> progressWindow;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto progress = [&](int done, int total) {
        RecountDone = done;
        RecountTotal = total;
        // With fewer than kProgressFromRows rows no window is ever made. With 1200 rows the window
        // appears on the first report and is updated about every 100 ms and at 1200.
        if (total < kProgressFromRows)
            return;
        if (!progressWindow) {
            progressWindow = std::make_unique<QProgressDialog>(QStringLiteral("正在重新计算工资…"), QString(), 0,
                                                               total, this);
            progressWindow->setWindowModality(Qt::WindowModal);
            progressWindow->setMinimumDuration(0);
        }
        if (done == total || sinceShown.elapsed() >= kProgressIntervalMs) {
            progressWindow->setValue(done);
            // Repaints the progress without letting mouse or key input reach the windows during
            // the recount.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceShown.restart();
        }
    };
    try {
        payroll::RecountSalaryMonth(DMhrms->ADOConnectionHrms, month.salaryMonth(), month.deptCode, progress);
    } catch (const platform::DbError &e) {
        // The progress window is closed before any message box appears.
        progressWindow.reset();
        // A formula's refusal says what it refused; a lost server is told
        // under the window's own headline.
        if (e.failure() == platform::EngineFailure::ConnectionLost) {
            showAccessError();
        } else {
            platform::dialogs().beep();
            platform::databaseErrorBox(e.engineText());
        }
        return false;
    }
    return true;
}

// Mode 0 lists the whole department after reading the number mask again.
void TFrmSalaryManage::SBtnViewSalaryClick()
{
    SalaryNumberMask = ReadSalaryNumberMask();
    RefreshSalaryView(0);
}

void TFrmSalaryManage::SBtn_SearchEmSalaryClick()
{
    RefreshSalaryView(1);
}

// The rows are shown again before the department tree is rebuilt.
void TFrmSalaryManage::TBtn_RefreshClick()
{
    if (SBtnViewSalary->isEnabled() && TViewMain->currentItem())
        SBtnViewSalaryClick();
    if (FillDeptTree(TViewMain, DeptCodes)) {
        if (TViewMain->topLevelItemCount() == 0)
            platform::notice(QStringLiteral("提示"), QStringLiteral("您还没有新建任何【部门】!\r请到相关模块设置部门信息"));
        else
            TViewMain->topLevelItem(0)->setExpanded(true);
    }
    const int rows = LVSalaryTable->topLevelItemCount();
    // The last row is the total, so 11 rows show "10 人".
    if (rows > 0)
        SB_mainPanel1->setText(QString::number(rows - 1) + QStringLiteral(" 人"));
}

// The current row counts only when it is also selected, and the total row (id -1) is refused. With
// no month shown it returns without a word. The confirmation names the employee and the listed
// year and month, not the boxes.
void TFrmSalaryManage::N_DeleteClick()
{
    if (!CanDelete) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您没有被授予[删除]的权限！"));
        return;
    }
    QTreeWidgetItem *row = LVSalaryTable->currentItem();
    if (row && !row->isSelected())
        row = nullptr;
    // The total row is no salary record.
    if (!row || row->data(0, Qt::UserRole).toInt() <= 0) {
        platform::notice(QStringLiteral("信息"), QStringLiteral("请选择一条员工工资记录！"),
                         platform::DialogIcon::Information);
        return;
    }
    if (!m_listed.isShown())
        return;
    // The row asked about is the one listed, of the month listed.
    const payroll::ListedSalaryMonth month = *m_listed;
    const int employee = row->data(0, Qt::UserRole).toInt();
    const QString text = QStringLiteral("确认删除员工[") + row->text(1) + month.year + QStringLiteral("年")
                         + month.monthText + QStringLiteral("月") + QStringLiteral("]工资记录？请确定");
    if (platform::ask(QStringLiteral("确认"), text, platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    platform::BusyCursor busy;
    if (DeleteSalaryRow(employee, month.salaryMonth(), row->data(0, ListedValuesRole).value<QList<double>>())) {
        // The row is removed from the list only after the store has deleted it.
        delete row;
        followDeletedRow(month);
    }
}

// Passes the values as listed, so the store can refuse a row changed since. A changed or missing
// row shows the notice and shows the listed month again; another database error shows a box.
// Either way false leaves the row in the list.
bool TFrmSalaryManage::DeleteSalaryRow(int emplyId, const payroll::SalaryMonth &month,
                                       const QList<double> &listedValues)
{
    try {
        payroll::deleteSalaryRow(DMhrms->ADOConnectionHrms, emplyId, month, listedValues);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        ShowListedMonthAgain();
        return false;
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(QStringLiteral("删除数据出现错误！"));
        return false;
    }
    return true;
}

void TFrmSalaryManage::N_NewSalaryClick()
{
    openNewSalaryDialog(false);
}

void TFrmSalaryManage::N_MakeUpSalaryClick()
{
    openNewSalaryDialog(true);
}

// Requires the create right and a factory; the factory may also give no dialog. The dialog is
// deleted on return. After OK the sets of the boxes' month are reloaded and the view is shown.
void TFrmSalaryManage::openNewSalaryDialog(bool makeUp)
{
    if (!CanNew) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您没有被授予建工资的权限！"));
        return;
    }
    if (!MakeNewSalaryDialog)
        return;
    QTreeWidgetItem *node = TViewMain->currentItem();
    std::unique_ptr<QDialog> dialog(MakeNewSalaryDialog(this, makeUp, node ? node->text(0) : QString(),
                                                        node ? TDMhrms::TreeNodeCode(DeptCodes, node) : QString()));
    if (!dialog)
        return;
    if (platform::dialogs().runModal(*dialog) != QDialog::Accepted)
        return;
    platform::BusyCursor busy;
    LoadMonthSuits(SelectedMonthText(), LabelDeptNo->text());
    SBtnViewSalaryClick();
}

void TFrmSalaryManage::N_RecountClick()
{
    if (LVSalaryTable->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("工资列表中没有数据，请先选择查看要重新计算的工资"));
        return;
    }
    bool recounted = false;
    {
        platform::BusyCursor busy;
        recounted = RecountSalary();
    }
    // The busy cursor has ended by now. The listed month is shown again even after a failed
    // recount, and the count message is shown only after success, for ten seconds.
    ShowListedMonthAgain();
    if (recounted)
        SB_main->showMessage(QStringLiteral("已重新计算 %1 人的工资").arg(RecountDone), 10000);
}

// The menu text names the opposite action: with lines on it offers to hide them.
void TFrmSalaryManage::setGridLines(bool on)
{
    m_gridLines = on;
    platform::setListGridLines(LVSalaryTable, on);
    N_showGrind->setText(on ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

// The new state is stored for the user before it is applied.
void TFrmSalaryManage::N_showGrindClick()
{
    const bool on = !m_gridLines;
    DMhrms->SetIniFlag(CurrentUser, QStringLiteral("SalaryGrid"), on);
    setGridLines(on);
}

// Takes the last row out, which is expected to be the total; gives null on an empty list, and the
// caller owns the item.
QTreeWidgetItem *TFrmSalaryManage::takeTotalRow()
{
    const int last = LVSalaryTable->topLevelItemCount() - 1;
    return last >= 0 ? LVSalaryTable->takeTopLevelItem(last) : nullptr;
}

// The total row is removed before sorting so it does not sort in among the employees, then added
// back at the end and the stripes repainted. The header shows image 0 for ascending and 1 for
// descending.
void TFrmSalaryManage::LVSalaryTableColumnClick(int column)
{
    delete takeTotalRow();
    DMhrms->ListColumnClick(SortColumn, SortAscending, LVSalaryTable, column);
    const int image = SortAscending ? 0 : 1;
    LVSalaryTable->headerItem()->setData(column, TDMhrms::ImageIndexRole, image);
    LVSalaryTable->headerItem()->setIcon(column, commonIcon(image));
    AddTotalRow(FirstItemColumn, LVSalaryTable);
}

// Hiding stores each row's check in TickRole and removes the check state, so no box is drawn.
// Showing restores the boxes from TickRole and widens the columns for them.
void TFrmSalaryManage::ShowRowChecks(bool visible)
{
    RowChecksShown = visible;
    for (int r = 0; r < LVSalaryTable->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = LVSalaryTable->topLevelItem(r);
        if (visible) {
            row->setCheckState(0, row->data(0, TickRole).toBool() ? Qt::Checked : Qt::Unchecked);
        } else {
            row->setData(0, TickRole, row->checkState(0) == Qt::Checked);
            row->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    if (visible)
        platform::widenColumnsToContent(LVSalaryTable);
}

// A shown check box decides. Otherwise TickRole does, which the total row lacks, so it counts as
// unticked in both cases.
bool TFrmSalaryManage::IsTicked(const QTreeWidgetItem *row)
{
    const QVariant shown = row->data(0, Qt::CheckStateRole);
    if (shown.isValid())
        return shown.toInt() == Qt::Checked;
    return row->data(0, TickRole).toBool();
}
