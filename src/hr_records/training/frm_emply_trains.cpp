/*
 * Assigns training items to employees in bulk. Choosing a department node, the "all employees"
 * node or a search result reads employees into the upper list through listEmployees, which keeps
 * the read so it can be repeated. The lower list shows every training item with a check box. When
 * exactly one employee is selected, the items he already has are marked. Saving writes each
 * checked item for each selected employee through training::assign. If a stored record changed
 * meanwhile, nothing is written and both lists are reread. Sort state, the selected ids and the
 * items as read are shared across the handlers.
 */
#include "hr_records/training/frm_emply_trains.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_search_single.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/list_grid_lines.h"
#include "platform/widgets/key_move_click.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString AllEmployeesText = QStringLiteral("全体员工");
const QString GridOption = QStringLiteral("EmGrid");
const QString PinyinStartText = QStringLiteral("拼音缩写查找");
const QString PinyinLeftText = QStringLiteral("拼音查找");
// Item data role that flags the added "all employees" node, so it can be told apart from
// department nodes.
constexpr int AllEmployeesRole = Qt::UserRole + 1;
// Image indexes into the list images used by setListImage.
constexpr int AllEmployeesImage = 4;
constexpr int ManImage = 2;
constexpr int WomanImage = 3;
constexpr int AssignedImage = 25;
constexpr int CollapsedImage = 32;
constexpr int ExpandedImage = 33;
// Matches TrainTitle; the training list is sorted by it after every reload.
constexpr int TitleColumn = 1;

// Training list columns after the check column.
enum TrainColumn { TrainTitle = 1, TrainBegin, TrainEnd, TrainContent, TrainTrainer, TrainMoney, TrainResult };

QToolButton *toolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Builds a flat, read-only list with clickable headers and a custom context menu. oddRows colours
// every other row.
QTreeWidget *listView(const QString &name, const QStringList &captions, const QList<int> &widths,
                      const QColor &oddRows, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(captions);
    list->header()->setSectionsClickable(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A width of 0 or less leaves that column at its default width, as with lvEmply's 编号 and 性别
    // columns.
    for (int c = 0; c < widths.size(); ++c)
        if (widths.at(c) > 0)
            list->setColumnWidth(c, widths.at(c));
    list->setAlternatingRowColors(true);
    QPalette colours = list->palette();
    colours.setColor(QPalette::AlternateBase, oddRows);
    list->setPalette(colours);
    DMhrms->InstallListInfoTip(list);
    return list;
}

} // namespace

TFrmEmplyTrains::TFrmEmplyTrains(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEmplyTrains"));
    setWindowTitle(QStringLiteral("员工培训设制"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    buildWindow();
}

void TFrmEmplyTrains::buildWindow()
{
    tbtnClose = toolButton(QStringLiteral("tbtnClose"), QStringLiteral("退出"), this);
    tbtnRefresh = toolButton(QStringLiteral("tbtnRefresh"), QStringLiteral("刷新"), this);
    tbtnSave = toolButton(QStringLiteral("tbtnSave"), QStringLiteral("保存"), this);
    tbtnSearch = toolButton(QStringLiteral("tbtnSearch"), QStringLiteral("查询"), this);
    edtPinyin = new QLineEdit(PinyinStartText, this);
    edtPinyin->setObjectName(QStringLiteral("edtPinyin"));
    edtPinyin->setMaximumWidth(110);
    // The filter swaps the hint text in and out as the box gains and loses focus; see eventFilter.
    edtPinyin->installEventFilter(this);
    tbtnSelectAllEmply = toolButton(QStringLiteral("tbtnSelectAllEmply"), QStringLiteral("全选员工"), this);
    tbtnInvertEmply = toolButton(QStringLiteral("tbtnInvertEmply"), QStringLiteral("反选员工"), this);
    tbtnSelectAllTrains = toolButton(QStringLiteral("tbtnSelectAllTrains"), QStringLiteral("全选培训"), this);
    tbtnInvertTrains = toolButton(QStringLiteral("tbtnInvertTrains"), QStringLiteral("反选培训"), this);
    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{tbtnClose, tbtnRefresh, tbtnSave, tbtnSearch, edtPinyin,
                                                       tbtnSelectAllEmply, tbtnInvertEmply, tbtnSelectAllTrains,
                                                       tbtnInvertTrains})
        tools->addWidget(w);
    tools->addStretch(1);

    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto *leftLayout = new QVBoxLayout(pnlLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    auto *leftHead = new QHBoxLayout;
    leftHead->addWidget(new QLabel(QStringLiteral("部门导航树"), pnlLeft), 1);
    btnShrinkLeft = toolButton(QStringLiteral("btnShrinkLeft"), QStringLiteral("<"), pnlLeft);
    leftHead->addWidget(btnShrinkLeft);
    leftLayout->addLayout(leftHead);
    tvDept = new QTreeWidget(pnlLeft);
    tvDept->setObjectName(QStringLiteral("tvDept"));
    tvDept->setHeaderHidden(true);
    leftLayout->addWidget(tvDept, 1);

    // This must run before the splitters and the connections below, because it creates both lists
    // and all the pmn actions they use.
    buildLists();
    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(lvEmply);
    right->addWidget(lvTrains);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splitMain"));
    split->addWidget(pnlLeft);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // The department panel starts 180 pixels wide; the right side takes the rest and all later
    // growth.
    split->setSizes({180, 820});

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusEmplyCount = new QLabel(status);
    StatusEmplyCount->setObjectName(QStringLiteral("StatusEmplyCount"));
    StatusEmplyCount->setMinimumWidth(140);
    StatusTrainCount = new QLabel(status);
    StatusTrainCount->setObjectName(QStringLiteral("StatusTrainCount"));
    status->addWidget(StatusEmplyCount);
    status->addWidget(StatusTrainCount, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->setSpacing(4);
    main->addLayout(tools);
    main->addWidget(split, 1);
    main->addWidget(status);

    connect(tbtnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(tbtnRefresh, &QToolButton::clicked, this, GuardedSlot(this, &TFrmEmplyTrains::tbtnRefreshClick));
    connect(tbtnSave, &QToolButton::clicked, this, GuardedSlot(this, &TFrmEmplyTrains::tbtnSaveClick));
    connect(tbtnSearch, &QToolButton::clicked, this, GuardedSlot(this, &TFrmEmplyTrains::tbtnSearchClick));
    connect(edtPinyin, &QLineEdit::textChanged, this, GuardedSlot(this, &TFrmEmplyTrains::edtPinyinChange));
    connect(edtPinyin, &QLineEdit::returnPressed, this, [this] { lvEmply->setFocus(Qt::OtherFocusReason); });
    // Each action is wrapped once and then shared by its toolbar button and its context-menu
    // entry, so both behave the same.
    const auto selectAllEmply = GuardedSlot(this, [this] { lvEmply->selectAll(); });
    const auto invertEmply = GuardedSlot(this, [this] {
        for (int i = 0; i < lvEmply->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lvEmply->topLevelItem(i);
            item->setSelected(!item->isSelected());
        }
    });
    const auto selectAllTrains = GuardedSlot(this, [this] { TDMhrms::CheckAllItems(lvTrains, 0); });
    // Select-all and invert on trains act on the check boxes in column 0, not on the row
    // selection, which is single.
    const auto invertTrains = GuardedSlot(this, [this] { TDMhrms::InvertChecks(lvTrains, 0); });
    connect(tbtnSelectAllEmply, &QToolButton::clicked, this, selectAllEmply);
    connect(tbtnInvertEmply, &QToolButton::clicked, this, invertEmply);
    connect(tbtnSelectAllTrains, &QToolButton::clicked, this, selectAllTrains);
    connect(tbtnInvertTrains, &QToolButton::clicked, this, invertTrains);
    connect(pmnSelectAllEmply, &QAction::triggered, this, selectAllEmply);
    connect(pmnInvertEmply, &QAction::triggered, this, invertEmply);
    connect(pmnSelectAllTrains, &QAction::triggered, this, selectAllTrains);
    connect(pmnInvertTrains, &QAction::triggered, this, invertTrains);
    connect(pmnEmplyGrid, &QAction::triggered, this, GuardedSlot(this, &TFrmEmplyTrains::pmnEmplyGridClick));
    connect(pmnTrainGrid, &QAction::triggered, this, GuardedSlot(this, &TFrmEmplyTrains::pmnTrainGridClick));
    connect(btnShrinkLeft, &QToolButton::clicked, this, GuardedSlot(this, &TFrmEmplyTrains::btnShrinkLeftClick));
    // A change of the tree's current node reads that node's employees through tvDeptChange.
    platform::readOnCurrentItem(tvDept, this, [this](QTreeWidgetItem *node, QTreeWidgetItem *) { tvDeptChange(node); });
    connect(tvDept, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *node) {
        // The "all employees" node keeps its own image when it is expanded or collapsed.
        if (!isAllEmployeesNode(node))
            setListImage(node, 0, ExpandedImage);
    });
    connect(tvDept, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *node) {
        if (!isAllEmployeesNode(node))
            setListImage(node, 0, CollapsedImage);
    });
    // Selection changes of the employee list go to lvEmplySelectionChange, which keeps
    // m_selectedIds and the marks in step.
    platform::readOnSelection(lvEmply, this, [this] { lvEmplySelectionChange(); });
    connect(lvEmply->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFrmEmplyTrains::lvEmplyColumnClick));
    connect(lvTrains->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFrmEmplyTrains::lvTrainsColumnClick));
    connect(lvEmply, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmEmply->popup(lvEmply->viewport()->mapToGlobal(at)); });
    connect(lvTrains, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmTrains->popup(lvTrains->viewport()->mapToGlobal(at)); });
    resize(1000, 640);
}

void TFrmEmplyTrains::buildLists()
{
    lvEmply = listView(QStringLiteral("lvEmply"),
                       {QStringLiteral("员工姓名"), QStringLiteral("编号"), QStringLiteral("部门"), QStringLiteral("性别"),
                        QStringLiteral("职务"), QStringLiteral("职称")},
                       {66, 0, 150, 0, 80, 80}, QColor(0xE1, 0xF0, 0xFF), this);
    // Several employees can be selected at once, so that one save reaches them all.
    lvEmply->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvTrains = listView(QStringLiteral("lvTrains"),
                        {QStringLiteral("是否培训"), QStringLiteral("培训主题"), QStringLiteral("开始日期"),
                         QStringLiteral("结束日期"), QStringLiteral("培训内容"), QStringLiteral("培训人"),
                         QStringLiteral("培训费用"), QStringLiteral("培训说明")},
                        {70, 160, 82, 82, 220, 120, 70, 120}, QColor(0xEE, 0xEE, 0xEE), this);
    // Items are chosen by their check boxes, so the row selection stays single.
    lvTrains->setSelectionMode(QAbstractItemView::SingleSelection);

    pmEmply = new QMenu(this);
    pmEmply->setObjectName(QStringLiteral("pmEmply"));
    pmnSelectAllEmply = pmEmply->addAction(QStringLiteral("全选员工(&A)"));
    pmnSelectAllEmply->setObjectName(QStringLiteral("pmnSelectAllEmply"));
    pmnInvertEmply = pmEmply->addAction(QStringLiteral("反选员工(&R)"));
    pmnInvertEmply->setObjectName(QStringLiteral("pmnInvertEmply"));
    pmEmply->addSeparator();
    pmnEmplyGrid = pmEmply->addAction(QStringLiteral("显示表格线"));
    pmnEmplyGrid->setObjectName(QStringLiteral("pmnEmplyGrid"));

    pmTrains = new QMenu(this);
    pmTrains->setObjectName(QStringLiteral("pmTrains"));
    pmnSelectAllTrains = pmTrains->addAction(QStringLiteral("全选培训(&A)"));
    pmnSelectAllTrains->setObjectName(QStringLiteral("pmnSelectAllTrains"));
    pmnInvertTrains = pmTrains->addAction(QStringLiteral("反选培训(&R)"));
    pmnInvertTrains->setObjectName(QStringLiteral("pmnInvertTrains"));
    pmTrains->addSeparator();
    pmnTrainGrid = pmTrains->addAction(QStringLiteral("不显示表格线"));
    pmnTrainGrid->setObjectName(QStringLiteral("pmnTrainGrid"));
    platform::setListGridLines(lvTrains, m_trainGrid);
}

bool TFrmEmplyTrains::isAllEmployeesNode(const QTreeWidgetItem *node)
{
    // Null is not the "all" node, so callers may pass the tree's current item unchecked.
    return node && node->data(0, AllEmployeesRole).toBool();
}

void TFrmEmplyTrains::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reads the tree and lists; later shows of the same window keep what is
    // there.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFrmEmplyTrains::FormShow()
{
    BuildTree();
    LoadTrainList();
    SortTrainsByTitle();
    // Grid lines of the employee list come from the current user's stored flag; the training list
    // starts from m_trainGrid.
    setEmplyGridLines(DMhrms->GetIniFlag(CurrentUser, GridOption));
}

bool TFrmEmplyTrains::BuildTree()
{
    // Signals are blocked so that filling the tree does not change the current node and read an
    // employee list.
    const QSignalBlocker blocker(tvDept);
    const bool built = DMhrms->BuildDeptTree(tvDept, DeptCodes);
    // A read that fails keeps the tree as it was shown, "all" node and all.
    if (!built && tvDept->topLevelItemCount() > 0)
        return false;
    // The "all" node is appended after the departments on success, or is the only node after a
    // failed first read. In the second case the method still returns false.
    auto *all = new QTreeWidgetItem(tvDept);
    all->setText(0, AllEmployeesText);
    all->setData(0, AllEmployeesRole, true);
    setListImage(all, 0, AllEmployeesImage);
    // The first top-level node is opened. It is a department when there are any, and only then
    // gets the expanded image.
    tvDept->topLevelItem(0)->setExpanded(true);
    if (!isAllEmployeesNode(tvDept->topLevelItem(0)))
        setListImage(tvDept->topLevelItem(0), 0, ExpandedImage);
    // No node is current, so no employees are listed until one is chosen.
    tvDept->setCurrentItem(nullptr);
    return built;
}

void TFrmEmplyTrains::LoadTrainList()
{
    QList<training::TrainItem> items;
    try {
        items = training::listTrains(DMhrms->ADOConnectionHrms);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        // A failed read leaves the list, its count and m_listedItems as they were.
        return;
    }
    StatusTrainCount->setText(QStringLiteral("培训记录数：") + QString::number(items.size()));
    // m_listedItems keeps each item as read, keyed by id. tbtnSaveClick sends these, not the row
    // texts, to the store.
    m_listedItems.clear();
    lvTrains->setUpdatesEnabled(false);
    lvTrains->clear();
    for (const training::TrainItem &t : items) {
        m_listedItems.insert(t.id, t);
        auto *item = new QTreeWidgetItem(
            lvTrains, {QString(), t.title, t.beginDate, t.endDate, t.content, t.trainer, t.money, t.result});
        item->setData(0, Qt::UserRole, t.id);
        // Column 0 has no text. It carries the check box and, in UserRole, the item id.
        item->setCheckState(0, Qt::Unchecked);
    }
    lvTrains->setUpdatesEnabled(true);
}

void TFrmEmplyTrains::SortTrainsByTitle() { lvTrainsColumnClick(TitleColumn); }

void TFrmEmplyTrains::LoadEmployeeList(const QList<training::ListedEmployee> &employees)
{
    {
        // Blocked while filling so that clearing and adding rows does not report a selection
        // change for each row.
        const QSignalBlocker blocker(lvEmply);
        lvEmply->setUpdatesEnabled(false);
        lvEmply->clear();
        for (const training::ListedEmployee &e : employees) {
            auto *item = new QTreeWidgetItem(lvEmply, {e.name, e.number, e.dept, e.sex, e.title, e.techTitle});
            item->setData(0, Qt::UserRole, e.id);
            setListImage(item, 0, e.sex == QStringLiteral("女") ? WomanImage : ManImage);
        }
        lvEmply->setUpdatesEnabled(true);
    }
    StatusEmplyCount->setText(QStringLiteral("员工数：") + QString::number(employees.size()));
    // The employees selected before are gone: that is a change of the selection.
    if (!m_selectedIds.isEmpty())
        lvEmplySelectionChange();
    // Sorts by the last column the user chose, in the same direction.
    sortEmployees();
}

void TFrmEmplyTrains::sortEmployees() { lvEmplyColumnClick(EmplySortColumn); }

void TFrmEmplyTrains::listEmployees(const std::function<QList<training::ListedEmployee>()> &read)
{
    QList<training::ListedEmployee> employees;
    try {
        // The busy cursor lasts only for the read.
        platform::BusyCursor busy;
        employees = read();
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::databaseErrorBox(DbMessages::AccessError);
        // A failed read keeps both the shown list and the remembered read, so a later reread
        // repeats the last source that worked.
        return;
    }
    // Kept so that tbtnSaveClick can reread the same department or search after a conflict.
    m_employeeRead = read;
    LoadEmployeeList(employees);
}

void TFrmEmplyTrains::tvDeptChange(QTreeWidgetItem *node)
{
    // A null node, as after BuildTree clears the current item, reads nothing.
    if (!node)
        return;
    if (isAllEmployeesNode(node)) {
        listEmployees([] { return training::allEmployees(DMhrms->ADOConnectionHrms); });
    } else {
        const QString code = TDMhrms::TreeNodeCode(DeptCodes, node);
        // The code is captured by value, so the kept read always returns to this department.
        listEmployees([code] { return training::deptEmployees(DMhrms->ADOConnectionHrms, code); });
    }
}

void TFrmEmplyTrains::tbtnSearchClick()
{
    const std::optional<platform::SqlStatement> statement = RunSingleSearch(this);
    // A search that was cancelled leaves the list as it is.
    if (!statement)
        return;
    listEmployees([searched = *statement] { return training::searchedEmployees(DMhrms->ADOConnectionHrms, searched); });
}

void TFrmEmplyTrains::lvEmplySelectionChange()
{
    QSet<int> now;
    for (const QTreeWidgetItem *item : lvEmply->selectedItems())
        now.insert(item->data(0, Qt::UserRole).toInt());
    // Compares the new selection with the last one. For example, {A, B} becoming {B, C} gives
    // dropped 1, added 1, before 2.
    const qsizetype dropped = (m_selectedIds - now).size();
    const qsizetype added = (now - m_selectedIds).size();
    const qsizetype before = m_selectedIds.size();
    m_selectedIds = now;
    tbtnSave->setEnabled(!now.isEmpty());
    // The list reports one employee at a time, the ones left first: each
    // step that leaves other than exactly one selected clears the marks and
    // the checks; a step that leaves one marks his items.
    bool clearing = false;
    // Counts removals first, then additions. Continuing the example: removing A leaves 1, then
    // adding C leaves 2, which is not 1, so the marks and checks are cleared. Going from {A} to
    // {B} passes through 0 and also clears. Going from {} to {A} passes only through 1 and keeps
    // the checks.
    for (qsizetype step = 1; step <= dropped; ++step)
        clearing = clearing || before - step != 1;
    for (qsizetype step = 1; step <= added; ++step)
        clearing = clearing || before - dropped + step != 1;
    if (clearing)
        clearMarksAndChecks();
    // A single selected employee always gets his items marked, even when no clearing happened.
    if (now.size() == 1)
        markItemsOf(*now.cbegin());
}

void TFrmEmplyTrains::clearMarksAndChecks()
{
    for (int i = 0; i < lvTrains->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvTrains->topLevelItem(i);
        // -1 is the same image value that markItemsOf gives an unassigned item.
        setListImage(item, 0, -1);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void TFrmEmplyTrains::markItemsOf(int emplyId)
{
    // Only the images change here; the user's checks are left as they are.
    const QSet<int> assigned = training::trainIdsOf(DMhrms->ADOConnectionHrms, emplyId);
    for (int i = 0; i < lvTrains->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvTrains->topLevelItem(i);
        setListImage(item, 0, assigned.contains(item->data(0, Qt::UserRole).toInt()) ? AssignedImage : -1);
    }
}

void TFrmEmplyTrains::lvEmplyColumnClick(int column)
{
    // Sorting moves the rows but keeps who is selected.
    const QSignalBlocker blocker(lvEmply);
    // ListColumnClick updates EmplySortColumn and EmplySortAscending, which sortEmployees reuses
    // after each reload.
    DMhrms->ListColumnClick(EmplySortColumn, EmplySortAscending, lvEmply, column);
    // The header icon shows the direction: image 0 for ascending, 1 for descending.
    lvEmply->headerItem()->setIcon(column, DMhrms->ilCommon.icon(EmplySortAscending ? 0 : 1));
}

void TFrmEmplyTrains::lvTrainsColumnClick(int column)
{
    DMhrms->ListColumnClick(TrainSortColumn, TrainSortAscending, lvTrains, column);
    lvTrains->headerItem()->setIcon(column, DMhrms->ilCommon.icon(TrainSortAscending ? 0 : 1));
}

void TFrmEmplyTrains::tbtnSaveClick()
{
    // Nothing happens unless the user confirms with OK.
    if (platform::ask(QStringLiteral("提示"), QStringLiteral("是否真的要修改培训信息?"), platform::DialogIcon::Information,
                      platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    platform::BusyCursor busy;
    QList<training::Assignee> employees;
    for (int i = 0; i < lvEmply->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvEmply->topLevelItem(i);
        if (item->isSelected())
            employees.append({item->data(0, Qt::UserRole).toInt(), item->text(2)});
    }
    // Each checked item as the list read it, its texts and its row.
    QList<training::TrainItem> items;
    for (int i = 0; i < lvTrains->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvTrains->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            items.append(m_listedItems.value(item->data(0, Qt::UserRole).toInt()));
    }
    try {
        // Only a changed record is handled here; any other database error leaves this handler and
        // goes to its GuardedSlot.
        training::assign(DMhrms->ADOConnectionHrms, employees, items);
    } catch (const platform::RecordChangedError &) {
        // Nothing written: both lists as stored now, to choose again from.
        platform::tell(platform::RecordChangedError::notice());
        // Reloading the items also unchecks them all, so the user checks again against the fresh
        // rows.
        LoadTrainList();
        SortTrainsByTitle();
        // No read is kept when no employees were ever listed, so there is nothing to reread.
        if (m_employeeRead)
            listEmployees(m_employeeRead);
        return;
    }
    // A beep is the only sign of a successful save.
    platform::dialogs().beep();
}

void TFrmEmplyTrains::tbtnRefreshClick()
{
    // The position of the current node in the whole tree, or 0 when there is none.
    const int remembered = std::max(0, TDMhrms::TreeAbsoluteIndex(tvDept->currentItem()));
    // A refresh that cannot read the departments keeps the window as it was.
    if (!BuildTree())
        return;
    {
        const QSignalBlocker blocker(lvEmply);
        lvEmply->clear();
    }
    // The list was cleared with signals blocked, so the selection is reconciled here as an empty
    // one.
    if (!m_selectedIds.isEmpty())
        lvEmplySelectionChange();
    int index = 0;
    // Walks the tree in order to the remembered position. Making that node current reads its
    // employees through the tree's handler. If the tree is now shorter, no node is chosen and the
    // list stays empty.
    for (QTreeWidgetItemIterator it(tvDept); *it; ++it, ++index)
        if (index == remembered) {
            tvDept->setCurrentItem(*it);
            break;
        }
    LoadTrainList();
    SortTrainsByTitle();
}

// Focus changes set the box's text too, so the hint and the emptied box also pass through here.
void TFrmEmplyTrains::edtPinyinChange() { DMhrms->LocateByPinyin(lvEmply, edtPinyin->text().trimmed()); }

bool TFrmEmplyTrains::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtPinyin) {
        if (event->type() == QEvent::FocusIn)
            edtPinyin->clear();
        else if (event->type() == QEvent::FocusOut)
            edtPinyin->setText(PinyinLeftText);
    }
    // The event is never consumed; the box still gets its focus events.
    return QDialog::eventFilter(watched, event);
}

void TFrmEmplyTrains::setEmplyGridLines(bool on)
{
    m_emplyGrid = on;
    platform::setListGridLines(lvEmply, on);
    // The menu entry offers the opposite of the current state.
    pmnEmplyGrid->setText(on ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

void TFrmEmplyTrains::pmnEmplyGridClick()
{
    const bool on = !m_emplyGrid;
    // Stored per user, so the next window opens with the same choice.
    DMhrms->SetIniFlag(CurrentUser, GridOption, on);
    setEmplyGridLines(on);
}

void TFrmEmplyTrains::pmnTrainGridClick()
{
    // Kept only for this window; nothing is stored.
    m_trainGrid = !m_trainGrid;
    platform::setListGridLines(lvTrains, m_trainGrid);
    pmnTrainGrid->setText(m_trainGrid ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

void TFrmEmplyTrains::btnShrinkLeftClick()
{
    if (auto *split = findChild<QSplitter *>(QStringLiteral("splitMain"))) {
        // For example, sizes 180 and 820 give a total of 1000 and become {1, 999}. A missing pane
        // counts as 0.
        const int total = split->sizes().value(0) + split->sizes().value(1);
        split->setSizes({1, total - 1});
    }
}

void ShowEmplyTrains()
{
    // The window has no parent. The scope guard deletes it on every exit from this function,
    // including an exception. Through the QPointer, a window already destroyed is not deleted
    // twice.
    QPointer<TFrmEmplyTrains> window = new TFrmEmplyTrains;
    const auto release = qScopeGuard([&window] { delete window.data(); });
    platform::dialogs().runModal(*window);
}
