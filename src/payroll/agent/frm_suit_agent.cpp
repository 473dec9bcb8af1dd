/*
 * Window that sets which salary suit each employee uses. A department tree (plus all-employees and
 * without-suit nodes) with a status class box, or the search panel, chooses an AgentListing;
 * m_listed shows it through the reader given in the constructor, which reads the employees from
 * m_store and fills the employee list. Selecting employees marks the matching suit, which fills
 * the suit's item list and enables the commands. Save and revoke write through m_store with the
 * suit numbers as listed, and a RecordChangedError makes the window read the employees and suits
 * again.
 */
#include "payroll/agent/frm_suit_agent.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "payroll/suits/suit_store.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/list_grid_lines.h"
#include "platform/widgets/tab_chain.h"
#include "platform/widgets/key_move_click.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Image indexes passed to setListImage; suit rows that are not chosen are given -1 instead.
constexpr int kImageAscending = 0;
constexpr int kImageDescending = 1;
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;
constexpr int kImageAllEmployees = 4;
constexpr int kImageChosenSuit = 25;
constexpr int kImageCollapsed = 32;
constexpr int kImageExpanded = 33;
constexpr int kImageNoDepartment = 46;
constexpr int kImageWithoutSuit = 76;

// The colours are given blue-green-red; these are red, green, blue.
const QColor kEmployeeAlternate(0xE1, 0xF0, 0xFF);
const QColor kSuitAlternate(0xF7, 0xC8, 0x9D);
const QColor kItemAlternate(0xEE, 0xEE, 0xEE);

// Caption of both confirmation boxes, save and revoke.
const QString kConfirmCaption = QStringLiteral("请您确认！");

void setRowBackground(QTreeWidgetItem *item, const QBrush &brush)
{
    // Tree items keep a background per column, so every column is coloured to tint the whole row.
    for (int c = 0; c < item->columnCount(); ++c)
        item->setBackground(c, brush);
}

QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(true);
    return list;
}

// Recursive, so every node of the subtree gets the folder image that matches its expanded state.
void setTreeImages(QTreeWidgetItem *node)
{
    setListImage(node, 0, node->isExpanded() ? kImageExpanded : kImageCollapsed);
    for (int i = 0; i < node->childCount(); ++i)
        setTreeImages(node->child(i));
}

} // namespace

TFmSuitAgent::TFmSuitAgent(QWidget *parent) : QWidget(parent, Qt::Window), m_store(DMhrms->ADOConnectionHrms)
{
    setObjectName(QStringLiteral("FmSuitAgent"));
    setWindowTitle(QStringLiteral("员工账套设定"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Every listing shown or read again goes through readEmployees and then fillEmployees.
    m_listed.readBy([this](const AgentListing &listing) {
        fillEmployees(readEmployees(listing));
        return true;
    });

    ToolButton1 = platform::makeToolButton(this, QStringLiteral("ToolButton1"), QStringLiteral("退出"));
    TBtnRush = platform::makeToolButton(this, QStringLiteral("TBtnRush"), QStringLiteral("刷新"));
    TBtn_SearchOper = platform::makeToolButton(this, QStringLiteral("TBtn_SearchOper"), QStringLiteral("查询"));
    TBtn_SearchOper->setCheckable(true);
    TB_Save = platform::makeToolButton(this, QStringLiteral("TB_Save"), QStringLiteral("保存设置"));
    TB_RevokeSuit = platform::makeToolButton(this, QStringLiteral("TB_RevokeSuit"), QStringLiteral("撤消员工账套"));
    TBtn_SelectAll = platform::makeToolButton(this, QStringLiteral("TBtn_SelectAll"), QStringLiteral("全选人员"));
    TBtn_ReSelectAll = platform::makeToolButton(this, QStringLiteral("TBtn_ReSelectAll"), QStringLiteral("反选人员"));
    TBtn_V_list = platform::makeToolButton(this, QStringLiteral("TBtn_V_list"), QStringLiteral("列表"));
    TBtn_V_SmaIcon = platform::makeToolButton(this, QStringLiteral("TBtn_V_SmaIcon"), QStringLiteral("图标"));
    TBtn_Print = platform::makeToolButton(this, QStringLiteral("TBtn_Print"), QStringLiteral("打印"));
    // Both stay disabled until a selection makes them apply; updateCommands at the end of the
    // constructor sets the real states.
    TB_Save->setEnabled(false);
    TB_RevokeSuit->setEnabled(false);

    TV_Dep = new QTreeWidget(this);
    TV_Dep->setObjectName(QStringLiteral("TV_Dep"));
    TV_Dep->setHeaderHidden(true);
    LV_Employee = makeList(this, "LV_Employee",
                           {QStringLiteral("员工姓名"), QStringLiteral("员工编号"), QStringLiteral("部门"),
                            QStringLiteral("职务"), QStringLiteral("职称"), QStringLiteral("工资等级"),
                            QStringLiteral("已设定账套名称"), QString()});
    // The hidden column holds the suit number: CheckSuit, updateCommands, save and revoke all read
    // it.
    LV_Employee->setColumnHidden(SuitNoColumn, true);
    LV_Employee->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV_Employee->setContextMenuPolicy(Qt::CustomContextMenu);
    LV_Suit = makeList(this, "LV_Suit", {QStringLiteral("可选账套名"), QString()});
    // The suit number is also kept in the first column's UserRole, which is what
    // SuitSelectionChanged reads.
    LV_Suit->setColumnHidden(1, true);
    LV_SuitDetail = makeList(this, "LV_SuitDetail",
                             {QStringLiteral("序号"), QStringLiteral("工资项目"), QStringLiteral("初始值"),
                              QStringLiteral("计算公式")});

    CbB_HumSort = new QComboBox(this);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    // Each class keeps its status value as item data, read with currentData when a node is
    // clicked.
    for (const auto &[caption, status] : payroll::SuitAgentStore::StatusClasses())
        CbB_HumSort->addItem(caption, status);

    Pnl_LeftTop = new QWidget(this);
    Pnl_LeftTop->setObjectName(QStringLiteral("Pnl_LeftTop"));
    CbB_Name = new QComboBox(Pnl_LeftTop);
    CbB_Name->setObjectName(QStringLiteral("CbB_Name"));
    CbB_Name->setEditable(true);
    CbB_CondText = new QComboBox(Pnl_LeftTop);
    CbB_CondText->setObjectName(QStringLiteral("CbB_CondText"));
    // The search takes the shown column name (currentText), not the item data.
    for (const auto &column : payroll::SuitAgentStore::SearchColumns())
        CbB_CondText->addItem(column.first, column.second);
    SBtn_Search = new QPushButton(QStringLiteral("查询"), Pnl_LeftTop);
    SBtn_Search->setObjectName(QStringLiteral("SBtn_Search"));
    SBtn_Search->setAutoDefault(false);
    auto *searchLayout = new QVBoxLayout(Pnl_LeftTop);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("内容："), Pnl_LeftTop));
    textRow->addWidget(CbB_Name, 1);
    auto *condRow = new QHBoxLayout;
    condRow->addWidget(new QLabel(QStringLiteral("条件："), Pnl_LeftTop));
    condRow->addWidget(CbB_CondText, 1);
    condRow->addWidget(SBtn_Search);
    searchLayout->addLayout(textRow);
    searchLayout->addLayout(condRow);
    // Shown only while the checkable 查询 button is down.
    Pnl_LeftTop->hide();

    PMenuEmployee = new QMenu(this);
    PMN_RevokeSuit = PMenuEmployee->addAction(QStringLiteral("撤消员工账套"));
    PMN_RevokeSuit->setEnabled(false);
    PMN_SelectAll = PMenuEmployee->addAction(QStringLiteral("全选"));
    PMN_SelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    PMN_Reverse = PMenuEmployee->addAction(QStringLiteral("反向"));
    PMN_Reverse->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    PMN_Grid = PMenuEmployee->addAction(QStringLiteral("显示表格线"));
    // Added to the window as well as the menu, so Ctrl+A and Ctrl+R work whenever the window is
    // active, not only with the menu open.
    for (QAction *a : {PMN_SelectAll, PMN_Reverse}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    connect(ToolButton1, &QToolButton::clicked, this, GuardedSlot(this, &QWidget::close));
    connect(TBtnRush, &QToolButton::clicked, this, GuardedSlot(this, [this] {
        // Refresh rebuilds the tree and suits; the employee list is left as it is.
        ShowDep();
        ShowSuits();
    }));
    connect(TBtn_SearchOper, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_SearchOperClick(); }));
    connect(SBtn_Search, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_SearchClick(); }));
    connect(TB_Save, &QToolButton::clicked, this, GuardedSlot(this, [this] { TB_SaveClick(); }));
    connect(TB_RevokeSuit, &QToolButton::clicked, this, GuardedSlot(this, [this] { TB_RevokeSuitClick(); }));
    connect(PMN_RevokeSuit, &QAction::triggered, this, GuardedSlot(this, [this] { TB_RevokeSuitClick(); }));
    connect(TBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, [this] { SelectAllClick(); }));
    connect(PMN_SelectAll, &QAction::triggered, this, GuardedSlot(this, [this] { SelectAllClick(); }));
    connect(TBtn_ReSelectAll, &QToolButton::clicked, this, GuardedSlot(this, [this] { ReverseClick(); }));
    connect(PMN_Reverse, &QAction::triggered, this, GuardedSlot(this, [this] { ReverseClick(); }));
    connect(PMN_Grid, &QAction::triggered, this, GuardedSlot(this, [this] { PMN_GridClick(); }));
    connect(TBtn_V_list, &QToolButton::clicked, this, GuardedSlot(this, [this] { SetIconView(false); }));
    connect(TBtn_V_SmaIcon, &QToolButton::clicked, this, GuardedSlot(this, [this] { SetIconView(true); }));
    connect(TBtn_Print, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_PrintClick(); }));
    connect(TV_Dep, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *node) { ShowEmployee(node); }));
    connect(TV_Dep, &QTreeWidget::itemExpanded, this, GuardedSlot(this, [](QTreeWidgetItem *n) { setListImage(n, 0, kImageExpanded); }));
    connect(TV_Dep, &QTreeWidget::itemCollapsed, this, GuardedSlot(this, [](QTreeWidgetItem *n) { setListImage(n, 0, kImageCollapsed); }));
    platform::readOnSelection(LV_Employee, this, [this] { EmployeeSelectionChanged(); });
    platform::readOnSelection(LV_Suit, this, [this] { SuitSelectionChanged(); });
    connect(LV_Employee->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, [this](int column) {
        DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Employee, column);
        // The header icon shows the direction SortAscending holds after ListColumnClick.
        LV_Employee->headerItem()->setIcon(
            column, DMhrms->ilCommon.icon(SortAscending ? kImageAscending : kImageDescending));
    }));
    connect(LV_Employee, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PMenuEmployee->popup(LV_Employee->viewport()->mapToGlobal(at)); }));
    DMhrms->InstallListInfoTip(LV_Employee);

    auto *tools = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{ToolButton1, TBtnRush, TBtn_SearchOper, TB_Save, TB_RevokeSuit,
                                                       TBtn_SelectAll, TBtn_ReSelectAll, TBtn_V_list, TBtn_V_SmaIcon,
                                                       TBtn_Print})
        tools->addWidget(w);
    tools->addStretch();

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(Pnl_LeftTop);
    leftLayout->addWidget(CbB_HumSort);
    leftLayout->addWidget(TV_Dep, 1);

    auto *guide = new QLabel(QStringLiteral("人员账套设定操作步骤：(1) 在上表选择待设定人员 -> (2) "
                                            "在左下表打钩选择账套-> (3) 保存设置->人员账套设定成功"),
                             this);
    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(LV_Suit);
    lower->addWidget(LV_SuitDetail);
    lower->setStretchFactor(1, 3);
    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(LV_Employee);
    right->addWidget(guide);
    right->addWidget(lower);
    right->setStretchFactor(0, 3);
    auto *main = new QSplitter(Qt::Horizontal, this);
    main->addWidget(left);
    main->addWidget(right);
    main->setStretchFactor(1, 4);

    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral("  员工记录数"), status));
    StatusCount = new QLabel(QStringLiteral("0"), status);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    status->addWidget(StatusCount);
    status->addWidget(new QLabel(QStringLiteral("备注："), status));
    status->addWidget(new QLabel(
        QStringLiteral("按住Ctrl  时 点击鼠标 可以[多全员工 ],选择员工后再选择账套，然后保存设置"), status));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(main, 1);
    layout->addWidget(status);
    // Tab goes down the left column (search, class, departments), then the
    // employees and the sets below them.
    platform::setTabChain({TBtn_Print, CbB_Name, CbB_CondText, SBtn_Search, CbB_HumSort, TV_Dep, LV_Employee, LV_Suit,
                           LV_SuitDetail});
    // With empty lists this disables save, revoke and both selection commands.
    updateCommands();
}

void TFmSuitAgent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore from the window system, are skipped, and only the first
    // show loads the data.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TFmSuitAgent::FormShow()
{
    // Set here too, so a direct call also keeps the first show from loading the data a second
    // time.
    m_shown = true;
    CbB_HumSort->setCurrentIndex(0);
    ShowDep();
    ShowSuits();
    // Grid lines are on only when the stored value is "1"; any other value, or none, leaves them
    // off.
    setGridLines(platform::Registry::value(QStringLiteral("SalaryGrid")) == QStringLiteral("1"));
}

void TFmSuitAgent::ShowDep() { CreateTree(); }

void TFmSuitAgent::CreateTree()
{
    DMhrms->FillCodeTree(TV_Dep, nullptr, QStringLiteral("sDeptNo"), QStringLiteral("sDept"),
                         QStringLiteral("Select * from sthrDept  order by sDeptNo"), DeptCodes);
    // Images go on before the two extra nodes are added, so those keep their own images.
    for (int i = 0; i < TV_Dep->topLevelItemCount(); ++i)
        setTreeImages(TV_Dep->topLevelItem(i));
    auto *all = new QTreeWidgetItem(TV_Dep, {QStringLiteral("全部员工")});
    setListImage(all, 0, kImageAllEmployees);
    // DeptCodes gains a code for each node added, in the order the nodes are added; ShowEmployee
    // finds a node's code through DeptCodes.
    DeptCodes.append(payroll::AllEmployeesCode);
    auto *without = new QTreeWidgetItem(TV_Dep, {QStringLiteral("未指定套帐员工")});
    setListImage(without, 0, kImageWithoutSuit);
    DeptCodes.append(payroll::WithoutSuitCode);
    TV_Dep->topLevelItem(0)->setExpanded(true);
}

void TFmSuitAgent::ShowSuits()
{
    const QList<payroll::SuitEntry> suits = m_store.LiveSuits();
    // Blocked so clearing and refilling does not run the selection handling for each row;
    // updateCommands runs once at the end.
    const QSignalBlocker block(LV_Suit);
    LV_Suit->clear();
    for (const auto &suit : suits) {
        auto *row = new QTreeWidgetItem(LV_Suit, {suit.name, QString::number(suit.suitNo)});
        row->setData(0, Qt::UserRole, suit.suitNo);
        // The count includes the row just added: the first row stays plain, the second is tinted,
        // and so on.
        if (LV_Suit->topLevelItemCount() % 2 == 0)
            setRowBackground(row, kSuitAlternate);
    }
    // No suit stays selected after the refill, so its items go too.
    LV_SuitDetail->clear();
    updateCommands();
}

void TFmSuitAgent::ShowEmployee(QTreeWidgetItem *node)
{
    if (!node)
        return;
    AgentListing next;
    next.title = node->text(0);
    next.nodeCode = TDMhrms::TreeNodeCode(DeptCodes, node);
    // The class is read when a node is clicked, so changing it takes effect at the next click.
    next.statusClass = CbB_HumSort->currentData().toInt();
    listEmployees(next);
}

QList<payroll::AgentEmployee> TFmSuitAgent::readEmployees(const AgentListing &listing)
{
    // A search ignores the node and the status class.
    if (listing.searched)
        return m_store.Search(listing.searchColumn, listing.searchText);
    return m_store.EmployeesOfNode(listing.nodeCode, listing.statusClass);
}

// A read that fails leaves the list, and what it is titled after, as they were.
void TFmSuitAgent::listEmployees(const AgentListing &next)
{
    m_listed.show(next);
}

void TFmSuitAgent::fillEmployees(const QList<payroll::AgentEmployee> &employees)
{
    {
        // Blocked while the rows are rebuilt; EmployeeSelectionChanged is called once after the
        // list is full.
        const QSignalBlocker block(LV_Employee);
        LV_Employee->clear();
        for (const auto &e : employees) {
            auto *row = new QTreeWidgetItem(LV_Employee, {e.name, e.number, e.dept, e.title, e.techTitle,
                                                          e.salaryRank, e.suitName,
                                                          e.suitNo ? QString::number(e.suitNo) : QString()});
            row->setData(0, Qt::UserRole, e.id);
            int image = e.sex == QStringLiteral("男") ? kImageMan : kImageWoman;
            // An employee without a department gets that image in place of the one for the sex.
            if (e.dept == QStringLiteral("未分部门"))
                image = kImageNoDepartment;
            setListImage(row, 0, image);
            setListImage(row, 1, employeeStatusImage(e.flag));
            if (LV_Employee->topLevelItemCount() % 2 == 0)
                setRowBackground(row, kEmployeeAlternate);
        }
    }
    StatusCount->setText(QString::number(employees.size()));
    // With no rows the suits lose their selection and images and the item list clears; otherwise
    // the first row becomes current.
    if (employees.isEmpty()) {
        const QSignalBlocker block(LV_Suit);
        LV_Suit->clearSelection();
        for (int i = 0; i < LV_Suit->topLevelItemCount(); ++i)
            setListImage(LV_Suit->topLevelItem(i), 0, -1);
        LV_SuitDetail->clear();
    } else {
        LV_Employee->setCurrentItem(LV_Employee->topLevelItem(0));
    }
    EmployeeSelectionChanged();
}

QTreeWidgetItem *TFmSuitAgent::selectedSuitRow() const
{
    const auto rows = LV_Suit->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

QList<QTreeWidgetItem *> TFmSuitAgent::selectedEmployees() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < LV_Employee->topLevelItemCount(); ++i)
        if (LV_Employee->topLevelItem(i)->isSelected())
            rows.append(LV_Employee->topLevelItem(i));
    return rows;
}

void TFmSuitAgent::CheckSuit()
{
    const auto employees = selectedEmployees();
    // Only a single employee's suit is marked; with none selected the suit selection is left as it
    // is.
    if (employees.size() != 1)
        return;
    const QString suitNo = employees.first()->text(SuitNoColumn);
    for (int i = 0; i < LV_Suit->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = LV_Suit->topLevelItem(i);
        // An empty suit number never matches, so an employee without a suit clears the suit
        // selection.
        if (!suitNo.isEmpty() && row->text(1) == suitNo) {
            LV_Suit->setCurrentItem(row);
            return;
        }
    }
    LV_Suit->clearSelection();
}

void TFmSuitAgent::EmployeeSelectionChanged()
{
    {
        // Blocked so CheckSuit's changes do not run SuitSelectionChanged; it runs once below.
        const QSignalBlocker block(LV_Suit);
        if (selectedEmployees().size() > 1)
            LV_Suit->clearSelection();
        else
            CheckSuit();
    }
    SuitSelectionChanged();
}

void TFmSuitAgent::SuitSelectionChanged()
{
    QTreeWidgetItem *suit = selectedSuitRow();
    for (int i = 0; i < LV_Suit->topLevelItemCount(); ++i)
        setListImage(LV_Suit->topLevelItem(i), 0, LV_Suit->topLevelItem(i) == suit ? kImageChosenSuit : -1);
    if (suit) {
        // ChosenSuitNo keeps the last suit selected after the selection clears; save is enabled
        // only while a suit is selected.
        ChosenSuitNo = suit->data(0, Qt::UserRole).toInt();
        ShowSuitDetail();
    } else {
        LV_SuitDetail->clear();
    }
    updateCommands();
}

void TFmSuitAgent::updateCommands()
{
    const auto employees = selectedEmployees();
    const QTreeWidgetItem *suit = selectedSuitRow();
    // Save needs a suit and either several employees or one whose suit name differs from it: one
    // employee on suit "A" with "A" selected disables save, selecting "B" enables it.
    const bool differs = employees.size() > 1
                         || (employees.size() == 1 && suit && employees.first()->text(SuitNameColumn) != suit->text(0));
    TB_Save->setEnabled(suit && differs);
    // Revoke needs at least one selected employee with a suit number.
    const bool hasSuit = std::any_of(employees.begin(), employees.end(), [](const QTreeWidgetItem *row) {
        return !row->text(SuitNoColumn).isEmpty();
    });
    TB_RevokeSuit->setEnabled(hasSuit);
    PMN_RevokeSuit->setEnabled(hasSuit);
    const bool hasRows = LV_Employee->topLevelItemCount() > 0;
    for (QWidget *w : {static_cast<QWidget *>(TBtn_SelectAll), static_cast<QWidget *>(TBtn_ReSelectAll)})
        w->setEnabled(hasRows);
    PMN_SelectAll->setEnabled(hasRows);
    PMN_Reverse->setEnabled(hasRows);
}

void TFmSuitAgent::ShowSuitDetail()
{
    LV_SuitDetail->clear();
    for (const auto &item : m_store.SuitItems(ChosenSuitNo)) {
        auto *row = new QTreeWidgetItem(LV_SuitDetail, {QString::number(item.itemNo), item.name,
                                                        QStringLiteral("0.00"), item.formulaText});
        // The net pay item is grey; the other items alternate, counting the row just added.
        if (item.name == payroll::NetPayItemName)
            setRowBackground(row, QColor(0xC0, 0xC0, 0xC0));
        else
            setRowBackground(row, LV_SuitDetail->topLevelItemCount() % 2 == 0 ? kItemAlternate : QColor(Qt::white));
    }
}

void TFmSuitAgent::TB_SaveClick()
{
    if (platform::ask(kConfirmCaption, QStringLiteral("您确认要保存吗？"), platform::DialogIcon::Question,
                      platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    const auto rows = selectedEmployees();
    QList<int> ids;
    QList<platform::RowVersion> asRead;
    // ids and asRead are filled side by side, the as-read value made from each row's hidden suit
    // number as listed.
    for (const QTreeWidgetItem *row : rows) {
        ids.append(row->data(0, Qt::UserRole).toInt());
        asRead.append(payroll::SuitAgentStore::AssignmentAsRead(ids.last(), row->text(SuitNoColumn)));
    }
    try {
        m_store.Assign(ids, ChosenSuitNo, asRead);
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return;
    }
    // The hidden numbers take the new suit before the read again, which brings the suit names.
    for (QTreeWidgetItem *row : rows)
        row->setText(SuitNoColumn, QString::number(ChosenSuitNo));
    // The list shows its new sets as the read that filled it finds them now.
    m_listed.readAgain();
    platform::notice(QStringLiteral("提示！"), QStringLiteral("您修改的记录已成功保存！"),
                     platform::DialogIcon::Information);
}

void TFmSuitAgent::TB_RevokeSuitClick()
{
    if (platform::ask(kConfirmCaption, QStringLiteral("您确认要撤消选中员工所采用的工资套帐吗？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    const auto rows = selectedEmployees();
    QList<int> ids;
    QList<platform::RowVersion> asRead;
    for (const QTreeWidgetItem *row : rows) {
        ids.append(row->data(0, Qt::UserRole).toInt());
        asRead.append(payroll::SuitAgentStore::AssignmentAsRead(ids.last(), row->text(SuitNoColumn)));
    }
    try {
        m_store.Withdraw(ids, asRead);
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return;
    }
    // Revoke clears both suit columns of the rows in place, without reading the list again.
    for (QTreeWidgetItem *row : rows) {
        row->setText(SuitNameColumn, QString());
        row->setText(SuitNoColumn, QString());
    }
    LV_Suit->clearSelection();
    // Set directly, since the rows still selected now have no suit.
    TB_RevokeSuit->setEnabled(false);
    PMN_RevokeSuit->setEnabled(false);
}

void TFmSuitAgent::refusedOverAnotherCopy()
{
    // Nothing was written: the employees and the sets as stored.
    platform::tell(platform::RecordChangedError::notice());
    // The employees are read again first, then the suits.
    m_listed.readAgain();
    ShowSuits();
}

void TFmSuitAgent::SelectAllClick()
{
    if (LV_Employee->topLevelItemCount() > 0)
        LV_Employee->selectAll();
}

void TFmSuitAgent::ReverseClick()
{
    if (LV_Employee->topLevelItemCount() == 0)
        return;
    {
        const QSignalBlocker block(LV_Employee);
        for (int i = 0; i < LV_Employee->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = LV_Employee->topLevelItem(i);
            // Blocked while each row's selection is flipped; the handling runs once afterwards.
            row->setSelected(!row->isSelected());
        }
    }
    EmployeeSelectionChanged();
}

void TFmSuitAgent::TBtn_SearchOperClick()
{
    Pnl_LeftTop->setVisible(TBtn_SearchOper->isChecked());
}

void TFmSuitAgent::SBtn_SearchClick()
{
    const QString text = CbB_Name->currentText();
    // Only empty text is refused; text of blanks alone goes on to the search.
    if (text.isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请录入查询内容！"));
        return;
    }
    AgentListing next;
    next.searched = true;
    next.searchColumn = CbB_CondText->currentText();
    next.searchText = text;
    // The title built from the condition is kept with the listing and used as the print's title.
    next.title = platform::searchResultTitle(
        platform::searchCondition(next.searchColumn, text, payroll::SuitAgentStore::SearchMatch));
    listEmployees(next);
}

void TFmSuitAgent::setGridLines(bool on)
{
    m_gridLines = on;
    platform::setListGridLines(LV_Employee, on);
    PMN_Grid->setText(on ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

void TFmSuitAgent::PMN_GridClick()
{
    const bool on = !m_gridLines;
    // Stored as "1" or "0", the values FormShow reads back.
    platform::Registry::setValue(QStringLiteral("SalaryGrid"), on ? QStringLiteral("1") : QStringLiteral("0"));
    setGridLines(on);
}

void TFmSuitAgent::SetIconView(bool icons)
{
    // A small-icon view shows the captions alone.
    LV_Employee->setHeaderHidden(icons);
    // The loop stops before SuitNoColumn, so switching back to the list view leaves the suit
    // number hidden.
    for (int c = 1; c < SuitNoColumn; ++c)
        LV_Employee->setColumnHidden(c, icons);
}

void TFmSuitAgent::TBtn_PrintClick()
{
    // The print shows the visible columns only: the set number stays out.
    QTreeWidget shown;
    QStringList headers;
    for (int c = 0; c < SuitNoColumn; ++c)
        headers << LV_Employee->headerItem()->text(c);
    shown.setHeaderLabels(headers);
    for (int i = 0; i < LV_Employee->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = LV_Employee->topLevelItem(i);
        auto *copy = new QTreeWidgetItem(&shown);
        for (int c = 0; c < SuitNoColumn; ++c)
            copy->setText(c, row->text(c));
    }
    // Titled after the read that filled the list, not the node now marked.
    const QString title = m_listed.isShown() ? m_listed->title : QString();
    // The print is dated today as yyyy-MM-dd.
    DMhrms->PreviewListView(&shown, title, platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                            CurrentUser, nullptr, TFmLVDatePrint::listName(windowTitle(), title));
}

TFmSuitAgent *OpenFmSuitAgent()
{
    // qobject_cast gives nullptr when the window returned is not a TFmSuitAgent.
    return qobject_cast<TFmSuitAgent *>(ShowModuleWindow(QStringLiteral("TFmSuitAgent"),
                                                         QStringLiteral("员工账套设定"), ShowMode::SingleMaximised));
}
