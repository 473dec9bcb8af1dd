/*
 * A window for moving employees between departments, changing their posts, and viewing, searching,
 * printing, exporting and deleting transfer records. A department tree sits on the left. Clicking
 * a node fills either the employee list or the history list, depending on the current page.
 * Employees are moved by dragging selected rows onto a tree node or by the transfer commands.
 * Either way, runTransfer fills the reason dialog, copies its answers into member fields, and
 * TransferSelected sends them with the rows' versions to m_store. ShownEmployees and ShownHistory
 * keep the subject each list was last read for, so rereads, print titles and in-place updates
 * follow that subject rather than what the selectors show now. FormShow must load the tree and
 * DeptCodes before any node can give a code.
 */
#include "employees/transfers/fm_redeploy.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_search_single.h"
#include "employees/transfers/fm_change_post.h"
#include "employees/transfers/fm_reason.h"
#include "platform/clock.h"
#include "platform/ui/busy_cursor.h"
#include "platform/text/named_in_question.h"
#include "platform/text/search_title.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/list_grid_lines.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Image indexes passed to setListImage and to DMhrms->ilCommon for node, row and header icons.
constexpr int kImageAscending = 0;
constexpr int kImageDescending = 1;
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;
constexpr int kImageAllEmployees = 4;
constexpr int kImageUnassigned = 23;
constexpr int kImageCollapsed = 32;
constexpr int kImageExpanded = 33;

// Red 225, green 240, blue 255 on the second, fourth, ... row.
const QColor kAlternate(225, 240, 255);
const QString kNoticeCaption = QStringLiteral("提示");
// Key under which the grid-line choice is stored per CurrentUser through GetIniFlag and
// SetIniFlag.
const QString kGridOption = QStringLiteral("EmGrid");

// Gives a four-digit year, two-digit month and two-digit day joined by dashes. History reads,
// titles, the transfer date and the print date all use this form.
QString dayText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// What the history list shows, as its titles name it: the department, every
// department, or the search.
QString historyListName(const TransferHistorySubject &shown)
{
    // A searched subject is titled by its search condition; deptName is ignored even when set.
    if (shown.searched)
        return platform::searchResultTitle(shown.search);
    // deptName is empty when showDeptHistory got no node, which is what ViewHistoryClick does when
    // the related-department box is unchecked.
    return shown.deptName.isEmpty() ? QStringLiteral("全部部门") : shown.deptName;
}

// index is the row's position at the moment it is appended (topLevelItemCount() - 1), so positions
// 1, 3, 5 are tinted. The stripes follow insertion order and are not recomputed when rows are
// later removed.
void paintAlternate(QTreeWidgetItem *row, int index)
{
    if (index % 2 == 1)
        for (int c = 0; c < row->columnCount(); ++c)
            row->setBackground(c, kAlternate);
}

// Recurses through the whole subtree and picks each node's icon from its current expanded state.
// The itemExpanded and itemCollapsed handlers keep the icons right afterwards.
void setTreeImages(QTreeWidgetItem *node)
{
    setListImage(node, 0, node->isExpanded() ? kImageExpanded : kImageCollapsed);
    for (int i = 0; i < node->childCount(); ++i)
        setTreeImages(node->child(i));
}

// Rows are flat (no root decoration), and ExtendedSelection lets Ctrl or Shift pick several
// employees, which is how batch transfers and multi-row deletes get their rows.
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// autoDefault is off, so no button becomes the one Enter presses; Enter in the search fields goes
// to their returnPressed connections instead.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Fuzzy boxes start checked, so searches use SearchMatch::Contains until the user unchecks them.
QCheckBox *fuzzyBox(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(QStringLiteral("模糊查找"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

} // namespace

// m_store is bound to the DMhrms connection before the body runs. The body builds every widget,
// wires the signals and ends with PageChanged so command states match the first page; no data is
// read until FormShow.
TFmRedeploy::TFmRedeploy(QWidget *parent) : QWidget(parent, Qt::Window), m_store(DMhrms->ADOConnectionHrms)
{
    setObjectName(QStringLiteral("FmRedeploy"));
    setWindowTitle(QStringLiteral("人员调动管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The readers are registered first, because every later show or readAgain on these holders
    // goes through them. Each reader fills its list and returns true.
    ShownHistory.readBy([this](const TransferHistorySubject &shown) {
        readHistory(shown);
        return true;
    });
    ShownEmployees.readBy([this](const TransferEmployeeSubject &shown) {
        readEmployees(shown);
        return true;
    });

    TBtn_Exit = platform::makeToolButton(this, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    TBtn_Transfer = platform::makeToolButton(this, QStringLiteral("TBtn_Transfer"), QStringLiteral("部门调动"));
    TBtn_ChangePost = platform::makeToolButton(this, QStringLiteral("TBtn_ChangePost"), QStringLiteral("职务变更"));
    TBtn_SearchEm = platform::makeToolButton(this, QStringLiteral("TBtn_SearchEm"), QStringLiteral("查询人员"));
    TBtn_Delete = platform::makeToolButton(this, QStringLiteral("TBtn_Delete"), QStringLiteral("删除记录"));
    TBtn_Print = platform::makeToolButton(this, QStringLiteral("TBtn_Print"), QStringLiteral("打印记录"));
    TBtn_V_Icon = platform::makeToolButton(this, QStringLiteral("TBtn_V_Icon"), QStringLiteral("图标"));
    TBtn_V_Report = platform::makeToolButton(this, QStringLiteral("TBtn_V_Report"), QStringLiteral("列表"));
    // With MenuButtonPopup, the main part of TBtn_Print runs PrintTextClick, while its arrow opens
    // the text or Excel choice.
    PMenuPrint = new QMenu(this);
    PMN_PrintText = PMenuPrint->addAction(QStringLiteral("打印调动记录(文本)"));
    PMN_Excel = PMenuPrint->addAction(QStringLiteral("调动记录导为Excel"));
    TBtn_Print->setMenu(PMenuPrint);
    TBtn_Print->setPopupMode(QToolButton::MenuButtonPopup);

    // The tree and the status box.
    auto *left = new QWidget(this);
    CbB_HumSort = new QComboBox(left);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    // Only the first member of each status class is shown. The combo index, not the text, becomes
    // statusClass in every employee and history subject.
    for (const auto &status : employees::TransferStore::StatusClasses())
        CbB_HumSort->addItem(status.first);
    // Starts on the second status class rather than the first.
    CbB_HumSort->setCurrentIndex(1);
    SBtn_HideTree = new QToolButton(left);
    SBtn_HideTree->setObjectName(QStringLiteral("SBtn_HideTree"));
    SBtn_HideTree->setText(QStringLiteral("<<"));
    TV_Dep = new QTreeWidget(left);
    TV_Dep->setObjectName(QStringLiteral("TV_Dep"));
    TV_Dep->setHeaderLabel(QStringLiteral("部门导航树"));
    // Item views take drag events on their viewport, so drops are enabled there and routed through
    // this window's eventFilter instead of QTreeWidget's own drop handling.
    TV_Dep->setAcceptDrops(true);
    TV_Dep->viewport()->setAcceptDrops(true);
    TV_Dep->viewport()->installEventFilter(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(CbB_HumSort, 1);
    statusRow->addWidget(SBtn_HideTree);
    leftLayout->addLayout(statusRow);
    leftLayout->addWidget(TV_Dep, 1);

    // Page "员工列表".
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TS_Employee = new QWidget(PageControl1);
    TS_Employee->setObjectName(QStringLiteral("TS_Employee"));
    CBB_SearchEm = new QComboBox(TS_Employee);
    CBB_SearchEm->setObjectName(QStringLiteral("CBB_SearchEm"));
    CBB_SearchEm->setEditable(true);
    CBB_SearchEm->setMinimumWidth(160);
    ChB_FuzzyEm = fuzzyBox(TS_Employee, "ChB_FuzzyEm");
    SBtn_SearchEm = makeButton(TS_Employee, "SBtn_SearchEm", QStringLiteral("查找"));
    BBtn_SelectAll = makeButton(TS_Employee, "BBtn_SelectAll", QStringLiteral("全选"));
    BBtn_Reverse = makeButton(TS_Employee, "BBtn_Reverse", QStringLiteral("反选"));
    BBtn_Transfer = makeButton(TS_Employee, "BBtn_Transfer", QStringLiteral("部门调动"));
    BBtn_ChangePost = makeButton(TS_Employee, "BBtn_ChangePost", QStringLiteral("职务变更"));
    // The eighth, untitled column holds the department number (e.deptNo); it is hidden right after
    // and read back as DeptNoColumn.
    LV_Employee = makeList(TS_Employee, "LV_Employee",
                           {QStringLiteral("员工姓名"), QStringLiteral("员工编号"), QStringLiteral("性别"),
                            QStringLiteral("部门"), QStringLiteral("职务"), QStringLiteral("岗位"),
                            QStringLiteral("在职状况"), QString()});
    LV_Employee->setColumnHidden(DeptNoColumn, true);
    // DragOnly makes the employee list a drag source only; eventFilter only accepts drags whose
    // source is this list.
    LV_Employee->setDragEnabled(true);
    LV_Employee->setDragDropMode(QAbstractItemView::DragOnly);
    // The custom menu is popped up at the viewport point mapped to global coordinates in the
    // customContextMenuRequested connection.
    LV_Employee->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *employeeBar = new QHBoxLayout;
    employeeBar->addWidget(CBB_SearchEm);
    employeeBar->addWidget(ChB_FuzzyEm);
    employeeBar->addWidget(SBtn_SearchEm);
    employeeBar->addWidget(BBtn_SelectAll);
    employeeBar->addWidget(BBtn_Reverse);
    employeeBar->addStretch();
    employeeBar->addWidget(BBtn_Transfer);
    employeeBar->addWidget(BBtn_ChangePost);
    auto *employeePage = new QVBoxLayout(TS_Employee);
    employeePage->addLayout(employeeBar);
    employeePage->addWidget(LV_Employee, 1);
    PageControl1->addTab(TS_Employee, QStringLiteral("员工列表"));

    // Page "人员调动记录".
    TS_Change = new QWidget(PageControl1);
    TS_Change->setObjectName(QStringLiteral("TS_Change"));
    auto dateBox = [this](const char *name) {
        auto *d = new QDateEdit(TS_Change);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    DateTimePicker1 = dateBox("DateTimePicker1");
    DateTimePicker2 = dateBox("DateTimePicker2");
    ChB_ReDeptVEmDeploy = new QCheckBox(QStringLiteral("关联部门察看"), TS_Change);
    ChB_ReDeptVEmDeploy->setObjectName(QStringLiteral("ChB_ReDeptVEmDeploy"));
    BBtn_ViewHistory = makeButton(TS_Change, "BBtn_ViewHistory", QStringLiteral("察看调动记录"));
    BBtn_PrintText = makeButton(TS_Change, "BBtn_PrintText", QStringLiteral("打印"));
    BBtn_Excel = makeButton(TS_Change, "BBtn_Excel", QStringLiteral("导出Excel"));
    BBtn_Delete = makeButton(TS_Change, "BBtn_Delete", QStringLiteral("删除"));
    BBtn_SearchBar = makeButton(TS_Change, "BBtn_SearchBar", QStringLiteral("查询"));
    Pnl_EmDeployList = new QWidget(TS_Change);
    Pnl_EmDeployList->setObjectName(QStringLiteral("Pnl_EmDeployList"));
    CbB_SListConText = new QComboBox(Pnl_EmDeployList);
    CbB_SListConText->setObjectName(QStringLiteral("CbB_SListConText"));
    // The order of HistorySearchFields matters: the combo index is sent as searchField, and index
    // 0 is relabelled as the name field in SearchListClick.
    for (const auto &field : employees::TransferStore::HistorySearchFields())
        CbB_SListConText->addItem(field.first);
    Edt_SearchList = new QLineEdit(Pnl_EmDeployList);
    Edt_SearchList->setObjectName(QStringLiteral("Edt_SearchList"));
    ChB_FuzzyList = fuzzyBox(Pnl_EmDeployList, "ChB_FuzzyList");
    BBtn_SearchList = makeButton(Pnl_EmDeployList, "BBtn_SearchList", QStringLiteral("查询调动记录"));
    BBtn_HideSearchBar = makeButton(Pnl_EmDeployList, "BBtn_HideSearchBar", QStringLiteral("关闭"));
    auto *searchBar = new QHBoxLayout(Pnl_EmDeployList);
    searchBar->setContentsMargins(0, 0, 0, 0);
    searchBar->addWidget(new QLabel(QStringLiteral("选查询条件"), Pnl_EmDeployList));
    searchBar->addWidget(CbB_SListConText);
    searchBar->addWidget(new QLabel(QStringLiteral("查询内容"), Pnl_EmDeployList));
    searchBar->addWidget(Edt_SearchList, 1);
    searchBar->addWidget(ChB_FuzzyList);
    searchBar->addWidget(BBtn_SearchList);
    searchBar->addWidget(BBtn_HideSearchBar);
    // The history search bar starts hidden; BBtn_SearchBar toggles it and BBtn_HideSearchBar hides
    // it.
    Pnl_EmDeployList->hide();
    LV_Change = makeList(TS_Change, "LV_Change",
                         {QStringLiteral("员工姓名"), QStringLiteral("员工编号"), QStringLiteral("调动日期"),
                          QStringLiteral("调前部门"), QStringLiteral("调后部门"), QStringLiteral("调前职务"),
                          QStringLiteral("调后职务"), QStringLiteral("调动前岗位"), QStringLiteral("调动后岗位"),
                          QStringLiteral("调动原因"), QStringLiteral("经办人"), QStringLiteral("备注说明")});
    auto *historyBar = new QHBoxLayout;
    historyBar->addWidget(new QLabel(QStringLiteral("记录从"), TS_Change));
    historyBar->addWidget(DateTimePicker1);
    historyBar->addWidget(new QLabel(QStringLiteral("到"), TS_Change));
    historyBar->addWidget(DateTimePicker2);
    historyBar->addWidget(ChB_ReDeptVEmDeploy);
    historyBar->addWidget(BBtn_ViewHistory);
    historyBar->addStretch();
    for (QPushButton *b : {BBtn_PrintText, BBtn_Excel, BBtn_Delete, BBtn_SearchBar})
        historyBar->addWidget(b);
    auto *historyPage = new QVBoxLayout(TS_Change);
    historyPage->addLayout(historyBar);
    historyPage->addWidget(Pnl_EmDeployList);
    historyPage->addWidget(LV_Change, 1);
    PageControl1->addTab(TS_Change, QStringLiteral("人员调动记录"));

    PMenuEmployee = new QMenu(this);
    PMN_Transfer = PMenuEmployee->addAction(QStringLiteral("部门调动"));
    PMN_ChangePost = PMenuEmployee->addAction(QStringLiteral("职务变更"));
    PMenuEmployee->addSeparator();
    PMN_Grid = PMenuEmployee->addAction(QStringLiteral("显示表格线"));

    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {TBtn_Exit, TBtn_Transfer, TBtn_ChangePost, TBtn_SearchEm, TBtn_Delete, TBtn_Print,
                           TBtn_V_Icon, TBtn_V_Report})
        tools->addWidget(b);
    tools->addStretch();
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->addWidget(left);
    Splitter1->addWidget(PageControl1);
    // Only the page side grows with the window; the tree keeps roughly its 220-pixel start.
    Splitter1->setStretchFactor(1, 4);
    Splitter1->setSizes({220, 900});

    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral("  员工记录数"), status));
    StatusEmCount = new QLabel(QStringLiteral("0"), status);
    StatusEmCount->setObjectName(QStringLiteral("StatusEmCount"));
    StatusChangeCount = new QLabel(status);
    StatusChangeCount->setObjectName(QStringLiteral("StatusChangeCount"));
    StatusQuota = new QLabel(status);
    StatusQuota->setObjectName(QStringLiteral("StatusQuota"));
    StatusQuota->setMinimumWidth(110);
    status->addWidget(StatusEmCount);
    status->addWidget(StatusChangeCount);
    status->addWidget(new QLabel(QStringLiteral("部门编制(包括在、离职、试用)"), status));
    status->addWidget(StatusQuota);
    status->addWidget(new QLabel(QStringLiteral("按住鼠标托动到新部门即可调动；同时按住Ctrl (或者shift)和鼠标可以"
                                                "多选员工，实现批量调动"),
                                 status));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(status);

    connect(TBtn_Exit, &QToolButton::clicked, this, GuardedSlot(this, &QWidget::close));
    connect(TBtn_Transfer, &QToolButton::clicked, this, GuardedSlot(this, &TFmRedeploy::TransferClick));
    connect(BBtn_Transfer, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::TransferClick));
    connect(PMN_Transfer, &QAction::triggered, this, GuardedSlot(this, &TFmRedeploy::TransferClick));
    connect(TBtn_ChangePost, &QToolButton::clicked, this, GuardedSlot(this, &TFmRedeploy::ChangePostClick));
    connect(BBtn_ChangePost, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::ChangePostClick));
    connect(PMN_ChangePost, &QAction::triggered, this, GuardedSlot(this, &TFmRedeploy::ChangePostClick));
    connect(TBtn_SearchEm, &QToolButton::clicked, this, GuardedSlot(this, &TFmRedeploy::SearchPersonsClick));
    connect(TBtn_Delete, &QToolButton::clicked, this, GuardedSlot(this, &TFmRedeploy::DeleteTransferRecord));
    connect(BBtn_Delete, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::DeleteTransferRecord));
    connect(TBtn_Print, &QToolButton::clicked, this, GuardedSlot(this, &TFmRedeploy::PrintTextClick));
    connect(PMN_PrintText, &QAction::triggered, this, GuardedSlot(this, &TFmRedeploy::PrintTextClick));
    connect(BBtn_PrintText, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::PrintTextClick));
    connect(PMN_Excel, &QAction::triggered, this, GuardedSlot(this, &TFmRedeploy::ExcelClick));
    connect(BBtn_Excel, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::ExcelClick));
    // Both view buttons act on whichever list is on the current page, through activeList.
    connect(TBtn_V_Icon, &QToolButton::clicked, this, GuardedSlot(this, [this] { SetIconView(true); }));
    connect(TBtn_V_Report, &QToolButton::clicked, this, GuardedSlot(this, [this] { SetIconView(false); }));
    connect(PMN_Grid, &QAction::triggered, this, GuardedSlot(this, &TFmRedeploy::PMN_GridClick));
    connect(SBtn_HideTree, &QToolButton::clicked, this, GuardedSlot(this, &TFmRedeploy::HideTreeClick));
    connect(SBtn_SearchEm, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::SearchEmClick));
    connect(CBB_SearchEm->lineEdit(), &QLineEdit::returnPressed, this, GuardedSlot(this, &TFmRedeploy::SearchEmClick));
    connect(BBtn_SelectAll, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::SelectAllClick));
    connect(BBtn_Reverse, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::ReverseClick));
    connect(BBtn_ViewHistory, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::ViewHistoryClick));
    connect(BBtn_SearchList, &QPushButton::clicked, this, GuardedSlot(this, &TFmRedeploy::SearchListClick));
    connect(Edt_SearchList, &QLineEdit::returnPressed, this, GuardedSlot(this, &TFmRedeploy::SearchListClick));
    connect(BBtn_SearchBar, &QPushButton::clicked, this,
            GuardedSlot(this, [this] { Pnl_EmDeployList->setVisible(Pnl_EmDeployList->isHidden()); }));
    connect(BBtn_HideSearchBar, &QPushButton::clicked, this, GuardedSlot(this, [this] { Pnl_EmDeployList->hide(); }));
    // Switching pages only recomputes which commands are enabled; neither list is reread.
    connect(PageControl1, &QTabWidget::currentChanged, this, GuardedSlot(this, [this](int) { PageChanged(); }));
    connect(TV_Dep, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *n) { TV_DepClick(n); }));
    connect(TV_Dep, &QTreeWidget::itemExpanded, this,
            GuardedSlot(this, [](QTreeWidgetItem *n) { setListImage(n, 0, kImageExpanded); }));
    connect(TV_Dep, &QTreeWidget::itemCollapsed, this,
            GuardedSlot(this, [](QTreeWidgetItem *n) { setListImage(n, 0, kImageCollapsed); }));
    connect(LV_Employee, &QTreeWidget::itemSelectionChanged, this, GuardedSlot(this, &TFmRedeploy::updateCommands));
    connect(LV_Employee, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PMenuEmployee->popup(LV_Employee->viewport()->mapToGlobal(at)); }));
    // Both lists pass the same SortColumn and SortAscending members to ListColumnClick. The header
    // arrow is then chosen from SortAscending as it stands after that call.
    for (QTreeWidget *list : {LV_Employee, LV_Change}) {
        connect(list->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, [this, list](int column) {
            DMhrms->ListColumnClick(SortColumn, SortAscending, list, column);
            list->headerItem()->setIcon(column,
                                        DMhrms->ilCommon.icon(SortAscending ? kImageAscending : kImageDescending));
        }));
        DMhrms->InstallListInfoTip(list);
    }
    // Runs once here so buttons and menu items start out matching an empty employee list.
    PageChanged();
}

void TFmRedeploy::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when the window is restored. Only
    // shows the program triggers run FormShow, and each such show reloads the tree and resets the
    // dates.
    if (!event->spontaneous())
        FormShow();
}

void TFmRedeploy::FormShow()
{
    const QDate today = platform::Clock::today();
    // The default history window is the 30 days before today through today. For example, if today
    // is the 31st, the first picker starts on the 1st of that month.
    DateTimePicker1->setDate(today.addDays(-30));
    DateTimePicker2->setDate(today);
    // Must come before any tree click, since nodeCode maps nodes through the DeptCodes this fills.
    LoadDeptTree();
    LV_Employee->setFocus();
    setGridLines(DMhrms->GetIniFlag(CurrentUser, kGridOption));
}

void TFmRedeploy::LoadDeptTree()
{
    // FillCodeTree fills TV_Dep and DeptCodes from the department table ordered by sDeptNo. The
    // two extra top-level nodes below are appended after it, with their codes appended to
    // DeptCodes in the same order.
    DMhrms->FillCodeTree(TV_Dep, nullptr, QStringLiteral("sDeptNo"), QStringLiteral("sDept"),
                         QStringLiteral("Select * from sthrDept  order by sDeptNo"), DeptCodes);
    for (int i = 0; i < TV_Dep->topLevelItemCount(); ++i)
        setTreeImages(TV_Dep->topLevelItem(i));
    auto *all = new QTreeWidgetItem(TV_Dep, {QStringLiteral("全部员工")});
    setListImage(all, 0, kImageAllEmployees);
    DeptCodes.append(employees::TransferAllEmployeesCode);
    auto *unassigned = new QTreeWidgetItem(TV_Dep, {employees::UnassignedDeptName});
    setListImage(unassigned, 0, kImageUnassigned);
    DeptCodes.append(employees::TransferUnassignedCode);
    // topLevelItem(0) is never null here: the two extra nodes guarantee at least two top-level
    // items even when the department table is empty.
    if (TV_Dep->hasFocus())
        TV_Dep->setCurrentItem(TV_Dep->topLevelItem(0));
    TV_Dep->topLevelItem(0)->setExpanded(true);
}

QString TFmRedeploy::nodeCode(const QTreeWidgetItem *node) const { return TDMhrms::TreeNodeCode(DeptCodes, node); }

// Returns null when no tree node is selected; callers check for this before asking for a code.
QTreeWidgetItem *TFmRedeploy::selectedNode() const
{
    const auto nodes = TV_Dep->selectedItems();
    return nodes.isEmpty() ? nullptr : nodes.first();
}

// Walks the top-level rows in display order, so the result follows the list's order rather than
// the order in which rows were clicked. It returns an empty list when nothing is selected.
QList<QTreeWidgetItem *> TFmRedeploy::selectedRows(const QTreeWidget *list) const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows.append(list->topLevelItem(i));
    return rows;
}

// The first selected row in display order; the dialogs take their prefilled department, title and
// post from it.
QTreeWidgetItem *TFmRedeploy::selectedEmployeeRow() const
{
    const auto rows = selectedRows(LV_Employee);
    return rows.isEmpty() ? nullptr : rows.first();
}

QTreeWidget *TFmRedeploy::activeList() const
{
    return PageControl1->currentWidget() == TS_Change ? LV_Change : LV_Employee;
}

// The current page decides the action. The employee page loads the node's staff and shows its
// quota. The history page ticks the related-department box and reads that department's records.
void TFmRedeploy::TV_DepClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const platform::BusyCursor busy;
    const QString code = nodeCode(node);
    if (PageControl1->currentWidget() == TS_Employee) {
        LoadEmployees(code, 0);
        const int quota = DMhrms->GetDeptQuota(code);
        // GetDeptQuota returns -1 when quotas are not enabled. Otherwise the number is shown with
        // a unit, for example 12 shows as "12 人".
        StatusQuota->setText(quota == -1 ? QStringLiteral("未启用部门编制") : QString::number(quota) + QStringLiteral(" 人"));
    } else {
        ChB_ReDeptVEmDeploy->setChecked(true);
        showDeptHistory(node, code);
    }
}

// Any Mode other than 2 becomes 0 (a node listing); mode 1 is used only by the statement overload.
// The status class is captured now, so later rereads keep it even if the combo changes.
void TFmRedeploy::LoadEmployees(const QString &Text, int Mode)
{
    TransferEmployeeSubject next;
    next.mode = Mode == 2 ? 2 : 0;
    next.text = Text;
    next.statusClass = CbB_HumSort->currentIndex();
    ShownEmployees.show(next);
}

// A subject from the single-search dialog: mode 1 carries only the statement, and statusClass
// stays at its default.
void TFmRedeploy::LoadEmployees(const platform::SqlStatement &Text)
{
    TransferEmployeeSubject next;
    next.mode = 1;
    next.statement = Text;
    ShownEmployees.show(next);
}

// Mode 1 reads by statement, mode 2 by a LIKE pattern with the status class, and anything else by
// a tree node code with the status class.
void TFmRedeploy::readEmployees(const TransferEmployeeSubject &subject)
{
    const platform::BusyCursor busy;
    switch (subject.mode) {
    case 1:
        fillEmployees(m_store.EmployeesOf(subject.statement));
        break;
    case 2:
        fillEmployees(m_store.EmployeesLike(subject.text, subject.statusClass));
        break;
    default:
        fillEmployees(m_store.EmployeesOfNode(subject.text, subject.statusClass));
    }
}

// Signals are blocked so refilling does not fire itemSelectionChanged once per row, and painting
// is paused during the fill. updateCommands runs explicitly after the blocker's scope ends.
void TFmRedeploy::fillEmployees(const QList<employees::TransferEmployee> &rows)
{
    {
        const QSignalBlocker block(LV_Employee);
        LV_Employee->setUpdatesEnabled(false);
        LV_Employee->clear();
        for (const auto &e : rows) {
            auto *row = new QTreeWidgetItem(LV_Employee, {e.name, e.number, e.sex, e.dept, e.title, e.post, e.status,
                                                          e.deptNo});
            // UserRole holds the employee id and VersionRole holds the row version.
            // TransferSelected reads both to build movers, and putInTransferred rewrites the
            // version.
            row->setData(0, Qt::UserRole, e.id);
            row->setData(0, VersionRole, QVariant::fromValue(e.version));
            // The sex column picks the man or woman image, unless the department is the unassigned
            // one, which overrides it. Both comparisons use trimmed text.
            int image = e.sex.trimmed() == QStringLiteral("男") ? kImageMan : kImageWoman;
            if (e.dept.trimmed() == employees::UnassignedDeptName)
                image = kImageUnassigned;
            setListImage(row, 0, image);
            setListImage(row, 1, employeeStatusImage(e.flag));
            paintAlternate(row, LV_Employee->topLevelItemCount() - 1);
        }
        // The first row becomes current, but it is not selected, so the transfer commands stay
        // disabled until the user selects.
        if (LV_Employee->topLevelItemCount() > 0)
            LV_Employee->setCurrentItem(LV_Employee->topLevelItem(0));
        LV_Employee->setUpdatesEnabled(true);
    }
    StatusEmCount->setText(QString::number(rows.size()));
    updateCommands();
}

// Transfer needs one or more selected employees, while a post change needs exactly one. For
// example, 3 selected rows enable Transfer but disable Change Post. Delete and Print are only
// enabled on the history page.
void TFmRedeploy::updateCommands()
{
    const bool employeePage = PageControl1->currentWidget() == TS_Employee;
    const int selected = int(selectedRows(LV_Employee).size());
    for (QWidget *w : std::initializer_list<QWidget *>{TBtn_Transfer, BBtn_Transfer})
        w->setEnabled(employeePage && selected >= 1);
    PMN_Transfer->setEnabled(employeePage && selected >= 1);
    for (QWidget *w : std::initializer_list<QWidget *>{TBtn_ChangePost, BBtn_ChangePost})
        w->setEnabled(employeePage && selected == 1);
    PMN_ChangePost->setEnabled(employeePage && selected == 1);
    TBtn_SearchEm->setEnabled(employeePage);
    TBtn_Delete->setEnabled(!employeePage);
    TBtn_Print->setEnabled(!employeePage);
}

void TFmRedeploy::PageChanged() { updateCommands(); }

void TFmRedeploy::SelectAllClick() { LV_Employee->selectAll(); }

// Each row's selection is flipped while signals are blocked, so selection changes do not trigger
// updates row by row. The commands are then updated once.
void TFmRedeploy::ReverseClick()
{
    {
        const QSignalBlocker block(LV_Employee);
        for (int i = 0; i < LV_Employee->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = LV_Employee->topLevelItem(i);
            row->setSelected(!row->isSelected());
        }
    }
    updateCommands();
}

void TFmRedeploy::SearchEmClick()
{
    // The text is trimmed before the empty check, so input of spaces alone gets the notice.
    const QString text = CBB_SearchEm->currentText().trimmed();
    if (text.isEmpty()) {
        platform::notice(kNoticeCaption, QStringLiteral("请先录入查询内容 "));
        return;
    }
    // The pattern becomes a mode 2 subject, which also filters by the current status class.
    LoadEmployees(platform::likePattern(text, ChB_FuzzyEm->isChecked() ? platform::SearchMatch::Contains
                                                                       : platform::SearchMatch::Equals),
                  2);
}

void TFmRedeploy::SearchPersonsClick()
{
    // Switches to the employee page before asking, so the result lands in the visible list. A
    // cancelled search returns no statement and leaves the list as it was.
    PageControl1->setCurrentWidget(TS_Employee);
    if (const auto statement = RunSingleSearch(this))
        LoadEmployees(*statement);
}

// Only real departments accept drops. A node without a code, "全部员工" and the unassigned node are
// all refused.
bool TFmRedeploy::CanDropOn(const QTreeWidgetItem *node) const
{
    if (!node)
        return false;
    const QString code = nodeCode(node);
    return !code.isEmpty() && code != employees::TransferAllEmployeesCode
           && code != employees::TransferUnassignedCode;
}

bool TFmRedeploy::eventFilter(QObject *watched, QEvent *event)
{
    // Only the tree viewport's drag events are handled here. Returning true consumes them, so
    // QTreeWidget never runs its own drop logic.
    if (watched != TV_Dep->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (drag->source() == LV_Employee)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Re-evaluated on every move, so the cursor shows no-drop over nodes that CanDropOn
        // refuses.
        if (drag->source() == LV_Employee && CanDropOn(TV_Dep->itemAt(drag->position().toPoint())))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // The node is looked up again at the drop point, and the source and node are checked
        // again, because the last DragMove verdict is not kept.
        QTreeWidgetItem *node = TV_Dep->itemAt(drop->position().toPoint());
        if (drop->source() != LV_Employee || !CanDropOn(node)) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The dialog opens once the drag has ended; the node is found again by
        // its place in the tree.
        const int index = TDMhrms::TreeAbsoluteIndex(node);
        QMetaObject::invokeMethod(this, GuardedSlot(this, [this, index] {
            for (QTreeWidgetItemIterator it(TV_Dep); *it; ++it)
                if (TDMhrms::TreeAbsoluteIndex(*it) == index) {
                    DropOnNode(*it);
                    return;
                }
        }), Qt::QueuedConnection);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TFmRedeploy::DropOnNode(QTreeWidgetItem *node)
{
    // Checked again because the selection or tree may have changed before the queued call ran.
    if (!CanDropOn(node) || !selectedEmployeeRow())
        return;
    runTransfer(node);
}

void TFmRedeploy::TransferClick()
{
    if (!selectedEmployeeRow()) {
        platform::notice(kNoticeCaption, QStringLiteral("请先选择要调动人员"));
        return;
    }
    // No target node is passed, so the dialog keeps its SBT_Select button for choosing the
    // department.
    runTransfer(nullptr);
}

void TFmRedeploy::runTransfer(QTreeWidgetItem *node)
{
    const QTreeWidgetItem *first = selectedEmployeeRow();
    // The dialog lives on the stack, and FmReason points at it only until this method returns.
    TFmReason dialog(this);
    FmReason = &dialog;
    dialog.LB_OldDept->setText(QStringLiteral("原部门：") + first->text(DeptColumn));
    dialog.Edt_PriorDept->setText(first->text(DeptColumn));
    dialog.CbB_PriorTitle->setEditText(first->text(TitleColumn));
    dialog.CB_Post->setEditText(first->text(TitleColumn));
    // A drop target fills in the new department, its name and code, and hides the department
    // picker so the target cannot be changed.
    if (node) {
        dialog.LB_NewDept->setText(QStringLiteral("新部门：") + node->text(0));
        dialog.Ed_Dept->setText(node->text(0));
        dialog.NewDeptNo = nodeCode(node);
        dialog.SBT_Select->hide();
    }
    // The count comes from all selected rows, while the prefilled fields describe only the first
    // of them.
    dialog.MoveCount = int(selectedRows(LV_Employee).size());
    if (platform::dialogs().runModal(dialog) != QDialog::Accepted)
        return;
    // The answers are kept in members, because TransferSelected builds the order from them and
    // putInTransferred later writes NewDept, NewDeptNo and TransferNewTitle into the rows.
    NewDept = dialog.Ed_Dept->text();
    NewDeptNo = dialog.NewDeptNo;
    HandleMan = dialog.Ed_Operator->text();
    TransferReason = dialog.RE_Reason->toPlainText().trimmed();
    TransferMemo = dialog.RE_Remark->toPlainText().trimmed();
    TransferDate = dayText(dialog.DateTimePicker1->date());
    TransferPriorDept = dialog.Edt_PriorDept->text();
    TransferPriorTitle = dialog.CbB_PriorTitle->currentText();
    // Without ChB_ChanTitle the new title is nullopt, so titles are neither sent as changed nor
    // rewritten in the rows.
    TransferNewTitle = dialog.ChB_ChanTitle->isChecked() ? std::optional<QString>(dialog.CB_Post->currentText())
                                                         : std::nullopt;
    TransferSelected();
}

// Builds one mover per selected row (id, shown department, shown title and stored version) and one
// shared order, then writes them through m_store in a single call.
void TFmRedeploy::TransferSelected()
{
    const platform::BusyCursor busy;
    QList<QTreeWidgetItem *> rows = selectedRows(LV_Employee);
    std::reverse(rows.begin(), rows.end()); // from the last row to the first
    if (rows.isEmpty())
        return;
    QList<employees::Mover> movers;
    for (const QTreeWidgetItem *row : rows)
        movers.append({row->data(0, Qt::UserRole).toInt(), row->text(DeptColumn), row->text(TitleColumn),
                       row->data(0, VersionRole).value<platform::RowVersion>()});
    employees::TransferOrder order;
    order.newDeptNo = NewDeptNo;
    order.newDept = NewDept;
    order.handleMan = HandleMan;
    order.reason = TransferReason;
    order.memo = TransferMemo;
    order.date = TransferDate;
    order.newTitle = TransferNewTitle;
    order.priorDept = TransferPriorDept;
    order.priorTitle = TransferPriorTitle;
    // The movers come from the list as read, not from the node the tree
    // stands on now.
    order.leavingUnassigned = ShownEmployees.isShown() && ShownEmployees->mode == 0
                              && ShownEmployees->text == employees::TransferUnassignedCode;
    // Declared outside the try because it is assigned inside; a RecordChangedError returns before
    // it is read.
    std::optional<platform::Outcome<QList<int>>> written;
    try {
        written = m_store.Transfer(movers, order);
    } catch (const platform::RecordChangedError &) {
        // A concurrent change arrives as an exception, and other refusals arrive as a false
        // Outcome. Both tell the user and reread the list.
        refused(platform::RecordChangedError::notice());
        return;
    }
    if (!*written) {
        refused(written->notice());
        return;
    }
    // putInTransferred edits the rows in place and is handed to readAgainOr as the alternative to
    // reading the list again. rows stays valid because nothing has refreshed LV_Employee since it
    // was taken.
    ShownEmployees.readAgainOr([&] { putInTransferred(rows); });
}

// Updates or removes the moved rows without rereading. Rows stay only where the shown subject
// would still list them.
void TFmRedeploy::putInTransferred(const QList<QTreeWidgetItem *> &rows)
{
    const TransferEmployeeSubject &shown = *ShownEmployees;
    // A department's listing keeps a mover when the target lies in its
    // subtree, "全部员工" keeps every mover and "未分部门" none; a search
    // keeps its rows. A transfer changes no status but that of the movers
    // leaving "未分部门".
    bool stays = shown.mode != 0 || shown.text == employees::TransferAllEmployeesCode;
    // For a department listing, the rows stay when the new code starts with the shown one,
    // compared case-insensitively. For example, a listing of 0102 keeps movers sent to 010203 and
    // drops those sent to 02.
    if (shown.mode == 0 && shown.text != employees::TransferAllEmployeesCode
        && shown.text != employees::TransferUnassignedCode)
        stays = NewDeptNo.startsWith(shown.text, Qt::CaseInsensitive);
    {
        const QSignalBlocker block(LV_Employee);
        for (QTreeWidgetItem *row : rows) {
            if (!stays) {
                // Deleting a QTreeWidgetItem removes it from LV_Employee, so the count below
                // reflects the removals.
                delete row;
                continue;
            }
            row->setText(DeptColumn, NewDept);
            row->setText(DeptNoColumn, NewDeptNo);
            // Keeps each row's RowVersion in step with the department, and title if changed, now
            // shown in the row, since later transfers send this version back.
            platform::RowVersion version = row->data(0, VersionRole)
                                               .value<platform::RowVersion>()
                                               .withValue(QStringLiteral("sDept"), NewDept)
                                               .withValue(QStringLiteral("sDeptNo"), NewDeptNo);
            if (TransferNewTitle) {
                row->setText(TitleColumn, *TransferNewTitle);
                version = version.withValue(QStringLiteral("sTitle"), *TransferNewTitle);
            }
            row->setData(0, VersionRole, QVariant::fromValue(version));
        }
    }
    // Counted from the widget, because rows may have been removed above.
    StatusEmCount->setText(QString::number(LV_Employee->topLevelItemCount()));
    updateCommands();
}

void TFmRedeploy::refused(const platform::Notice &notice)
{
    // The list is reread after the notice so it shows the employees as stored after the refusal.
    platform::tell(notice);
    ShownEmployees.readAgain();
}

void TFmRedeploy::ChangePostClick()
{
    const QTreeWidgetItem *row = selectedEmployeeRow();
    if (!row) {
        platform::notice(kNoticeCaption, QStringLiteral("请先选择要调动职位人员"));
        return;
    }
    TFmChangePost dialog(this);
    // As with FmReason, the pointer refers to a stack dialog that is destroyed when this method
    // returns.
    FmChangePost = &dialog;
    dialog.Label2->setText(QStringLiteral("原 职 务：") + row->text(TitleColumn));
    dialog.Lbl_Post->setText(QStringLiteral("原 岗 位：") + row->text(PostColumn));
    dialog.CbB_PriorPost->setEditText(row->text(PostColumn));
    dialog.CbB_PriorTitle->setEditText(row->text(TitleColumn));
    // The list shows the employee as stored: changed, or as another copy left him.
    if (platform::dialogs().runModal(dialog) == QDialog::Accepted || dialog.Refused)
        ShownEmployees.readAgain();
}

// Text serves both as the search pattern and as the department code, and Mode 1 selects the
// search. This path calls readHistory directly, so ShownHistory does not record the subject and
// titles or rereads do not follow it.
void TFmRedeploy::LoadTransferHistory(const QString &Text, const QDate &BeginDate, int Mode, const QDate &EndDate)
{
    // The selectors' field and status class, read as the history's own reads are.
    TransferHistorySubject subject;
    subject.searched = Mode == 1;
    subject.searchField = CbB_SListConText->currentIndex();
    subject.pattern = Text;
    subject.deptCode = Text;
    subject.statusClass = CbB_HumSort->currentIndex();
    subject.from = BeginDate;
    subject.to = EndDate;
    readHistory(subject);
}

void TFmRedeploy::fillHistory(const QList<employees::TransferHistoryRow> &rows)
{
    {
        // Signals are blocked while the rows are rebuilt; each row keeps its id and version for
        // DeleteTransferRecord.
        const QSignalBlocker block(LV_Change);
        LV_Change->clear();
        for (const auto &r : rows) {
            auto *row = new QTreeWidgetItem(LV_Change, {r.name, r.number, r.time, r.priorDept, r.dept, r.priorTitle,
                                                        r.title, r.priorPost, r.post, r.reason, r.handleMan, r.memo});
            row->setData(0, Qt::UserRole, r.id);
            row->setData(0, VersionRole, QVariant::fromValue(r.version));
            setListImage(row, 0, r.sex.trimmed() == QStringLiteral("男") ? kImageMan : kImageWoman);
            paintAlternate(row, LV_Change->topLevelItemCount() - 1);
        }
    }
    // The count is followed by the unit 条, for example "7条" for seven records.
    StatusChangeCount->setText(QString::number(rows.size()) + QStringLiteral("条"));
}

// Captures the node's name, the code, the status text and index, and both dates. Print titles and
// rereads then describe this read, even after the selectors change.
void TFmRedeploy::showDeptHistory(const QTreeWidgetItem *node, const QString &code)
{
    TransferHistorySubject next;
    if (node)
        next.deptName = node->text(0);
    next.deptCode = code;
    next.status = CbB_HumSort->currentText();
    next.statusClass = CbB_HumSort->currentIndex();
    next.from = DateTimePicker1->date();
    next.to = DateTimePicker2->date();
    ShownHistory.show(next);
}

// A searched subject reads by field index and pattern. Otherwise the department, status class and
// both days in dayText form are used.
void TFmRedeploy::readHistory(const TransferHistorySubject &subject)
{
    const platform::BusyCursor busy;
    fillHistory(subject.searched ? m_store.SearchHistory(subject.searchField, subject.pattern)
                                 : m_store.HistoryOfDept(subject.deptCode, subject.statusClass, dayText(subject.from),
                                                         dayText(subject.to)));
}

void TFmRedeploy::ViewHistoryClick()
{
    if (!ChB_ReDeptVEmDeploy->isChecked()) {
        // Unchecked means the selected node is ignored; with no node, the list title falls back to
        // "全部部门".
        showDeptHistory(nullptr, QStringLiteral("00"));
        return;
    }
    // The related view needs a selected tree node; without one the user is told and nothing is
    // read.
    const QTreeWidgetItem *node = selectedNode();
    if (!node) {
        platform::notice(QStringLiteral("提示！"), QStringLiteral("请选择部门！"));
        return;
    }
    showDeptHistory(node, nodeCode(node));
}

void TFmRedeploy::SearchListClick()
{
    const QString typed = Edt_SearchList->text().trimmed();
    if (typed.isEmpty()) {
        platform::notice(kNoticeCaption, QStringLiteral("请先录入查询内容 "));
        return;
    }
    // The same trimmed text feeds two values: a LIKE pattern for the read, and a readable
    // condition for titles.
    const platform::SearchMatch match =
        ChB_FuzzyList->isChecked() ? platform::SearchMatch::Contains : platform::SearchMatch::Equals;
    const QString text = platform::likePattern(typed, match);
    // The box offers the first field as "按姓名查询": it is the employee's name.
    const QString field =
        CbB_SListConText->currentIndex() == 0 ? QStringLiteral("姓名") : CbB_SListConText->currentText();
    TransferHistorySubject next;
    next.searched = true;
    next.search = platform::searchCondition(field, typed, match);
    next.searchField = CbB_SListConText->currentIndex();
    next.pattern = text;
    ShownHistory.show(next);
}

// Deletes the selected history records after confirmation, sending their versions so the store can
// refuse records that changed. Only on success are rows removed and the other views refreshed.
void TFmRedeploy::DeleteTransferRecord()
{
    const QList<QTreeWidgetItem *> rows = selectedRows(LV_Change);
    if (rows.isEmpty()) {
        platform::notice(kNoticeCaption, QStringLiteral("请选择要删除的[调动记录]！"));
        return;
    }
    // Each record as the list shows it: whose, when, from where to where.
    QStringList named;
    for (const QTreeWidgetItem *row : rows)
        named << row->text(0) + u'(' + row->text(1) + QStringLiteral(") ") + row->text(2) + u' ' + row->text(3)
                     + QStringLiteral("→") + row->text(4);
    if (platform::ask(kNoticeCaption,
                      platform::questionAbout(QStringLiteral("请确信要删除此[调动记录]，删除后不能回复?确定"),
                                              platform::namesInAll(named, QStringLiteral("条"))),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // Versions are collected in the same display order as the rows named in the question.
    QList<platform::RowVersion> listed;
    for (const QTreeWidgetItem *row : rows)
        listed.append(row->data(0, VersionRole).value<platform::RowVersion>());
    const platform::Done deleted = m_store.DeleteHistory(listed);
    if (!platform::succeeded(deleted)) {
        // Another copy changed or deleted a record meanwhile: none is
        // deleted, and the list shows the records as stored.
        if (deleted.notice() == platform::RecordChangedError::notice())
            ShownHistory.readAgain();
        return;
    }
    // The records deleted leave the list and its count at once, whatever
    // reads after this find.
    qDeleteAll(rows);
    StatusChangeCount->setText(QString::number(LV_Change->topLevelItemCount()) + QStringLiteral("条"));
    // After a multi-row delete, the tree or employee list is reloaded and the history reread; a
    // single-row delete stops here.
    if (rows.size() == 1)
        return;
    QTreeWidgetItem *node = selectedNode();
    // With no selected node, or while the tree has focus, the whole tree is rebuilt. Otherwise the
    // selected node's employees are reread with mode 0.
    if (!node || TV_Dep->hasFocus())
        LoadDeptTree();
    else
        LoadEmployees(nodeCode(node), 0);
    // The list is read again for what it was read for (the search, or the
    // department with its status and days), not for the node, status or
    // days the selectors stand on now.
    ShownHistory.readAgain();
}

// With no shown subject, only the count is used. A search gives its name and count. A department
// read adds its status and days, for example a name, then (status), "人员调动记录 共5条", then the two
// days joined by 至 in brackets.
QString TFmRedeploy::HistoryPrintTitle() const
{
    const QString records =
        QStringLiteral("人员调动记录 共") + QString::number(LV_Change->topLevelItemCount()) + QStringLiteral("条");
    if (!ShownHistory.isShown())
        return records;
    if (ShownHistory->searched)
        return historyListName(*ShownHistory) + records;
    return historyListName(*ShownHistory) + u'(' + ShownHistory->status + u')' + records + u'('
           + dayText(ShownHistory->from) + QStringLiteral("至") + dayText(ShownHistory->to) + u')';
}

// Gives "人员调动记录" alone, or joined to the list name with an underscore.
QString TFmRedeploy::HistoryExcelTitle() const
{
    const QString title = QStringLiteral("人员调动记录");
    return ShownHistory.isShown() ? title + u'_' + historyListName(*ShownHistory) : title;
}

void TFmRedeploy::PrintTextClick()
{
    // The title is taken before the page switch, while the count still matches the list being
    // printed.
    const QString title = HistoryPrintTitle();
    PageControl1->setCurrentWidget(TS_Change);
    // Report view is forced because the icon view hides every column but the first.
    SetIconView(false);
    DMhrms->PreviewListView(LV_Change, title, dayText(platform::Clock::today()), CurrentUser);
}

void TFmRedeploy::ExcelClick()
{
    // An empty list stops before the file dialog opens. A cancelled file dialog returns an empty
    // name and also stops.
    if (LV_Change->topLevelItemCount() == 0) {
        platform::notice(kNoticeCaption, QStringLiteral("人员调动记录列表中没有数据！"));
        return;
    }
    const QString title = HistoryExcelTitle();
    const QString file = DMhrms->AskExcelFileName(title);
    if (file.isEmpty())
        return;
    const platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Change, title, file);
}

void TFmRedeploy::setGridLines(bool on)
{
    // m_gridLines remembers the state, so PMN_GridClick can toggle it without reading the ini
    // again.
    m_gridLines = on;
    platform::setListGridLines(LV_Employee, on);
    platform::setListGridLines(LV_Change, on);
    PMN_Grid->setText(on ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

void TFmRedeploy::PMN_GridClick()
{
    // The new state is stored for CurrentUser first and then applied to both lists and to the menu
    // text.
    const bool on = !m_gridLines;
    DMhrms->SetIniFlag(CurrentUser, kGridOption, on);
    setGridLines(on);
}

// Acts on the current page's list only. Column 0 always stays visible, and DeptNoColumn stays
// hidden in the employee list in either view.
void TFmRedeploy::SetIconView(bool icons)
{
    // The icon view shows the captions alone.
    QTreeWidget *list = activeList();
    list->setHeaderHidden(icons);
    for (int c = 1; c < list->columnCount(); ++c)
        list->setColumnHidden(c, icons || (list == LV_Employee && c == DeptNoColumn));
}

// Gives the tree pane 1 and the page the splitter's whole width; QSplitter scales these sizes to
// fit.
void TFmRedeploy::HideTreeClick() { Splitter1->setSizes({1, Splitter1->width()}); }
