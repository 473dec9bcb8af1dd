/*
 * Lists the wage records of one table spec, chosen by m_config, in LV_Main, one department subtree
 * and date range at a time or by a search across all departments, and closes each listing with a
 * "合计" row. buildWindow creates the widgets and wires them up. The first show runs FormShow, which
 * fills the department tree. Tree clicks, refresh and search each build a WageListing and pass it
 * to m_listing. m_listing reads it through readListing, which asks readOf and
 * wagelist::listRecords for the rows, then runs fillList and countAndSum. After a card writes or a
 * record is deleted, readAgainWhatIsListed reads the shown listing again, or patches rows in place
 * through showStored. Mask is the number format given to every read.
 */
#include "wages_reports/wagelist/widgets/wage_module_window.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "platform/clock.h"
#include "platform/db/row_version.h"
#include "platform/text/date_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/list_grid_lines.h"
#include "platform/widgets/rows_taken_out.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// paintRows gives this tint to rows at even indexes (0, 2, 4 …), so the first row is tinted and
// the second is not; the sum row always takes SumRowTint instead.
const QColor OddRowTint(255, 238, 230);
const QColor SumRowTint(255, 178, 49);
// The user's flag read in FormShow and written by PMN_GridClick, so the grid-line choice lasts
// between sessions.
const QString GridOption = QStringLiteral("SalaryGrid");
// Indexes into the shared list images: row pictures by sex, the sum row, the branch states of the
// department tree, and the sort direction shown in the header.
constexpr int ImageMan = 2;
constexpr int ImageWoman = 3;
constexpr int ImageSum = 21;
constexpr int ImageClosedBranch = 32;
constexpr int ImageOpenBranch = 33;
constexpr int ImageAscending = 0;
constexpr int ImageDescending = 1;
// The department panel's starting width in the splitter's sizes.
constexpr int LeftWidth = 190;

// Enter in the search text also starts the search. The data module's Enter
// handler sees the key first and moves the focus on, so this one watches
// the application's key presses ahead of it and lets the key pass.
class SearchEnterFilter final : public QObject {
public:
    // Parented to the edit, so the filter is deleted with it; it is installed on the application,
    // so it sees the edit's key presses before the edit's own handlers and before any window's
    // filters.
    SearchEnterFilter(QLineEdit *edit, std::function<void()> onEnter)
        : QObject(edit), m_edit(edit), m_onEnter(std::move(onEnter))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both the main Return key and the keypad Enter start the search.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                RunGuarded(m_onEnter);
        }
        // Returning false never consumes the key, so the data module's Enter handling still moves
        // the focus.
        return false;
    }

private:
    QLineEdit *m_edit;
    std::function<void()> m_onEnter;
};

// ISO day text, the "yyyy-mm-dd" form that the wagelist reads expect and that ListRecords parses
// back with Qt::ISODate.
QString dayText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// Only sets state; the widgets are made later by buildWindow, which must run before the window is
// shown.
WageModuleWindow::WageModuleWindow(WageWindowConfig config, QWidget *parent)
    : QMainWindow(parent), m_config(std::move(config))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);
    resize(1100, 700);
    // Read once here; after this, only CbB_sPointChange changes Mask.
    Mask = wagelist::readMask(*m_config.table);
    // Every show or reread of m_listing goes through readListing, so a listing shown from the
    // tree, from a search or after a write is read the same way.
    m_listing.readBy([this](const WageListing &listing) { return readListing(listing); });
}

// A text-only button owned by the bar, added at the bar's current end, so the order of the calls
// sets the order of the buttons.
QToolButton *WageModuleWindow::toolButton(QToolBar *bar, const QString &name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

// Order matters here: buildMenus must run before TBtn_Operate takes MM_Operate as its popup;
// buildLeftPanel must run before CbB_sPoint and the search combos are set; connectHandlers comes
// last because it connects every widget made above.
void WageModuleWindow::buildWindow()
{
    buildMenus();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    addToolBar(ToolBar1);
    TBtn_Close = toolButton(ToolBar1, QStringLiteral("TBtn_Close"), QStringLiteral(" 退出"));
    TBtn_Rush = toolButton(ToolBar1, QStringLiteral("TBtn_Rush"), QStringLiteral(" 刷新"));
    TBtn_Operate = toolButton(ToolBar1, QStringLiteral("TBtn_Operate"), QStringLiteral("操作"));
    TBtn_Operate->setMenu(MM_Operate);
    TBtn_Operate->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addSeparator();
    // The buttons added by addModuleButtons sit between the two separators, before the date range.
    addModuleButtons(ToolBar1);
    ToolBar1->addSeparator();

    auto *dates = new QWidget(ToolBar1);
    dates->setObjectName(QStringLiteral("Pnl_Date"));
    auto *dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(4, 0, 4, 0);
    DTP_BeginDate = new QDateEdit(dates);
    DTP_BeginDate->setObjectName(QStringLiteral("DTP_BeginDate"));
    DTP_EndDate = new QDateEdit(dates);
    DTP_EndDate->setObjectName(QStringLiteral("DTP_EndDate"));
    for (QDateEdit *picker : {DTP_BeginDate, DTP_EndDate}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    dateRow->addWidget(new QLabel(m_config.dateLabel, dates));
    dateRow->addWidget(DTP_BeginDate);
    dateRow->addWidget(new QLabel(QStringLiteral("到"), dates));
    dateRow->addWidget(DTP_EndDate);
    ToolBar1->addWidget(dates);
    StatButton = toolButton(ToolBar1, m_config.statName, QStringLiteral("统计"));

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(buildLeftPanel());
    LV_Main = new QTreeWidget(splitter);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setUniformRowHeights(true);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setContextMenuPolicy(Qt::CustomContextMenu);
    QStringList titles;
    for (const wagelist::WageColumn &c : m_config.table->columns)
        titles << c.title;
    LV_Main->setHeaderLabels(titles);
    // Titles come from the same spec columns, so every list column gets its spec width.
    for (int c = 0; c < titles.size(); ++c)
        LV_Main->setColumnWidth(c, m_config.table->columns.at(c).width);
    LV_Main->header()->setSectionsClickable(true);
    LV_Main->header()->setStretchLastSection(false);
    splitter->addWidget(LV_Main);
    // Extra width goes to the record list; the department panel keeps LeftWidth until it is
    // dragged or hidden.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({LeftWidth, 900});
    setCentralWidget(splitter);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("SB_Main"));
    SB_MainPanel0 = new QLabel(m_config.hintText, status);
    SB_MainPanel0->setObjectName(QStringLiteral("SB_MainPanel0"));
    SB_MainPanel0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SB_MainPanel0->setMinimumWidth(90);
    SB_MainPanel1 = new QLabel(status);
    SB_MainPanel1->setObjectName(QStringLiteral("SB_MainPanel1"));
    status->addWidget(SB_MainPanel0);
    status->addWidget(SB_MainPanel1, 1);
    setStatusBar(status);

    // Set before connectHandlers, so showing the stored mask does not trigger CbB_sPointChange and
    // write the setting back.
    CbB_sPoint->setCurrentText(Mask);
    CbB_SearchText->setCurrentIndex(0);
    CbB_SearchField->setCurrentIndex(0);
    // The data module's Enter handling, list tips and pay-period dates are installed only when the
    // module exists.
    if (DMhrms) {
        DMhrms->InstallEnterKeyPress(this);
        DMhrms->InstallListInfoTip(LV_Main);
        DMhrms->SetPayPeriodDates(DTP_BeginDate, DTP_EndDate);
    }
    // Enter in the search text runs the same search as the 查询 button.
    new SearchEnterFilter(Edt_SearchText, [this] { SBtn_SearchClick(); });
    connectHandlers();
}

// MM_Operate is both the menu bar's menu and TBtn_Operate's popup, so both show the same actions;
// the item helper writes each new action into the member passed by reference.
void WageModuleWindow::buildMenus()
{
    MM_Operate = menuBar()->addMenu(QStringLiteral("操作"));
    MM_Operate->setObjectName(QStringLiteral("MM_Operate"));
    const auto item = [](QMenu *menu, QAction *&target, const QString &name, const QString &text) {
        target = menu->addAction(text);
        target->setObjectName(name);
    };
    item(MM_Operate, MMN_New, QStringLiteral("MMN_New"), m_config.menuNew);
    item(MM_Operate, MMN_Edit, QStringLiteral("MMN_Edit"), m_config.menuEdit);
    item(MM_Operate, MMN_Delet, QStringLiteral("MMN_Delet"), m_config.menuDelete);
    MM_Operate->addSeparator();
    item(MM_Operate, MMN_ExportText, QStringLiteral("MMN_ExportText"), m_config.menuPrint);
    // Whether a separator sits before the Excel item is decided by the window's config.
    if (m_config.separatorBeforeExcel)
        MM_Operate->addSeparator();
    item(MM_Operate, MMN_ExportExcel, QStringLiteral("MMN_ExportExcel"), m_config.menuExcel);

    // The list's context menu: new, edit and the grid-line switch, with no delete.
    PM_List = new QMenu(this);
    PM_List->setObjectName(QStringLiteral("PM_List"));
    item(PM_List, PMN_New, QStringLiteral("PMN_New"), QStringLiteral("新增"));
    item(PM_List, PMN_Edit, QStringLiteral("PMN_Edit"), QStringLiteral("编辑"));
    PM_List->addSeparator();
    item(PM_List, PMN_Grid, QStringLiteral("PMN_Grid"), QStringLiteral("显示表格线"));
}

// Pnl_Left is created without a parent and is owned once buildWindow adds it to the splitter.
QWidget *WageModuleWindow::buildLeftPanel()
{
    Pnl_Left = new QWidget;
    Pnl_Left->setObjectName(QStringLiteral("Pnl_Left"));
    auto *left = new QVBoxLayout(Pnl_Left);
    left->setContentsMargins(2, 2, 2, 2);
    left->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("部门导航树"), Pnl_Left);
    title->setObjectName(QStringLiteral("Lbl_TreeTitle"));
    titleRow->addWidget(title, 1);
    SBtn_HideTree = new QToolButton(Pnl_Left);
    SBtn_HideTree->setObjectName(QStringLiteral("SBtn_HideTree"));
    SBtn_HideTree->setText(QStringLiteral("×"));
    SBtn_HideTree->setToolTip(QStringLiteral("关闭部门导航树"));
    SBtn_HideTree->setAutoRaise(true);
    titleRow->addWidget(SBtn_HideTree);
    left->addLayout(titleRow);

    TV_Left = new QTreeWidget(Pnl_Left);
    TV_Left->setObjectName(QStringLiteral("TV_Left"));
    TV_Left->setHeaderHidden(true);
    TV_Left->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(TV_Left, 1);

    Pnl_LeftBottom = new QWidget(Pnl_Left);
    Pnl_LeftBottom->setObjectName(QStringLiteral("Pnl_LeftBottom"));
    auto *bottom = new QVBoxLayout(Pnl_LeftBottom);
    bottom->setContentsMargins(0, 4, 0, 0);
    auto *search = new QGridLayout;
    Edt_SearchText = new QLineEdit(Pnl_LeftBottom);
    Edt_SearchText->setObjectName(QStringLiteral("Edt_SearchText"));
    CbB_SearchText = new QComboBox(Pnl_LeftBottom);
    CbB_SearchText->setObjectName(QStringLiteral("CbB_SearchText"));
    CbB_SearchField = new QComboBox(Pnl_LeftBottom);
    CbB_SearchField->setObjectName(QStringLiteral("CbB_SearchField"));
    // A hidden twin of CbB_SearchText that holds each search field's column, added in the same
    // order as the captions; a connection in connectHandlers keeps its index equal to the
    // caption's.
    CbB_SearchField->hide();
    for (const wagelist::SearchField &f : m_config.table->searchFields) {
        CbB_SearchText->addItem(f.caption);
        CbB_SearchField->addItem(f.column);
    }
    ChB_SearchReDate = new QCheckBox(QStringLiteral("关联日期查询"), Pnl_LeftBottom);
    ChB_SearchReDate->setObjectName(QStringLiteral("ChB_SearchReDate"));
    // Checked by default, so a search is limited to the chosen dates unless the box is cleared.
    ChB_SearchReDate->setChecked(true);
    SBtn_Search = new QToolButton(Pnl_LeftBottom);
    SBtn_Search->setObjectName(QStringLiteral("SBtn_Search"));
    SBtn_Search->setText(QStringLiteral("查询"));
    search->addWidget(new QLabel(QStringLiteral("内容："), Pnl_LeftBottom), 0, 0);
    search->addWidget(Edt_SearchText, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("条件："), Pnl_LeftBottom), 1, 0);
    search->addWidget(CbB_SearchText, 1, 1);
    search->addWidget(ChB_SearchReDate, 2, 1);
    search->addWidget(new QLabel(QStringLiteral("查询："), Pnl_LeftBottom), 3, 0);
    search->addWidget(SBtn_Search, 3, 1, Qt::AlignLeft);
    search->setColumnStretch(1, 1);
    bottom->addLayout(search);

    // A hook for extra controls between the search and the decimal box; the version in this file
    // adds none.
    addLeftBottomControls(Pnl_LeftBottom, bottom);

    auto *points = new QHBoxLayout;
    CbB_sPoint = new QComboBox(Pnl_LeftBottom);
    CbB_sPoint->setObjectName(QStringLiteral("CbB_sPoint"));
    // Editable, so a mask outside the listed ones can be typed; CbB_sPointChange ignores blank
    // text.
    CbB_sPoint->setEditable(true);
    CbB_sPoint->addItems({QStringLiteral("0.00"), QStringLiteral("0.0"), QStringLiteral("0"), QStringLiteral("0.000"),
                          QStringLiteral("0.0000"), QStringLiteral("0.00000"), QStringLiteral("0.000000")});
    points->addWidget(new QLabel(QStringLiteral("小数点："), Pnl_LeftBottom));
    points->addWidget(CbB_sPoint, 1);
    bottom->addLayout(points);
    left->addWidget(Pnl_LeftBottom);
    return Pnl_Left;
}

// Adds nothing; the parameters are the bottom panel and its layout, for controls that belong
// there.
void WageModuleWindow::addLeftBottomControls(QWidget *, QVBoxLayout *) {}

// User actions go through GuardedSlot; branch expand and collapse only swap the node's picture and
// need no guard.
void WageModuleWindow::connectHandlers()
{
    connect(TBtn_Close, &QToolButton::clicked, this, &QWidget::close);
    connect(TBtn_Rush, &QToolButton::clicked, this, GuardedSlot(this, &WageModuleWindow::TBtn_RushClick));
    connect(StatButton, &QToolButton::clicked, this, GuardedSlot(this, &WageModuleWindow::StatClick));
    connect(SBtn_HideTree, &QToolButton::clicked, this, GuardedSlot(this, &WageModuleWindow::SBtn_HideTreeClick));
    connect(SBtn_Search, &QToolButton::clicked, this, GuardedSlot(this, &WageModuleWindow::SBtn_SearchClick));
    connect(MMN_New, &QAction::triggered, this, GuardedSlot(this, [this] { NewClick(); }));
    connect(MMN_Edit, &QAction::triggered, this, GuardedSlot(this, [this] { EditClick(); }));
    connect(MMN_Delet, &QAction::triggered, this, GuardedSlot(this, [this] { DeleteClick(); }));
    connect(MMN_ExportText, &QAction::triggered, this, GuardedSlot(this, [this] { ExportTextClick(); }));
    connect(MMN_ExportExcel, &QAction::triggered, this, GuardedSlot(this, [this] { ExportExcelClick(); }));
    connect(PMN_New, &QAction::triggered, this, GuardedSlot(this, [this] { NewClick(); }));
    connect(PMN_Edit, &QAction::triggered, this, GuardedSlot(this, [this] { EditClick(); }));
    connect(PMN_Grid, &QAction::triggered, this, GuardedSlot(this, [this] { PMN_GridClick(); }));
    connect(CbB_sPoint, &QComboBox::currentTextChanged, this, GuardedSlot(this, &WageModuleWindow::CbB_sPointChange));
    // Keeps the hidden column combo on the same index as the caption combo.
    connect(CbB_SearchText, &QComboBox::currentIndexChanged, CbB_SearchField, &QComboBox::setCurrentIndex);
    connect(TV_Left, &QTreeWidget::itemClicked, this,
            GuardedSlot(this, [this](QTreeWidgetItem *node) { TV_LeftClick(node); }));
    connect(TV_Left, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem *node) { setListImage(node, 0, ImageOpenBranch); });
    connect(TV_Left, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem *node) { setListImage(node, 0, ImageClosedBranch); });
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &WageModuleWindow::LV_MainColumnClick));
    connect(LV_Main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM_List->popup(LV_Main->viewport()->mapToGlobal(at)); });
    // Double clicks on the viewport are caught by eventFilter, including those beside the rows.
    LV_Main->viewport()->installEventFilter(this);
}

// Returning true consumes the double click, so the tree view does not handle it as well.
bool WageModuleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Also a double click beside the rows: it opens a new record.
    if (LV_Main && watched == LV_Main->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([this] { LV_MainDblClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// m_shown lets FormShow run only on the first show, not each time the window is shown again after
// being hidden or minimized.
void WageModuleWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

// With TV_Left's signals blocked, setExpanded emits no itemExpanded, so the open-branch picture is
// set by hand, and clearing the current item lists nothing until the user clicks a department.
void WageModuleWindow::FormShow()
{
    {
        const QSignalBlocker blocker(TV_Left);
        // Departments that could not be read are no proof that there are
        // none; the box said why, and the window reads nothing more.
        if (!DMhrms->BuildDeptTree(TV_Left, DeptCodes))
            return;
        // Every node starts with the closed-branch picture; after this, the expand and collapse
        // connections keep the pictures right.
        for (QTreeWidgetItemIterator it(TV_Left); *it; ++it)
            setListImage(*it, 0, ImageClosedBranch);
        if (QTreeWidgetItem *first = TV_Left->topLevelItem(0)) {
            first->setExpanded(true);
            setListImage(first, 0, ImageOpenBranch);
        }
        TV_Left->setCurrentItem(nullptr);
    }
    // Applied after the tree is built, and only when it could be read, because the early return
    // skips it.
    setGridLines(DMhrms->GetIniFlag(CurrentUser, GridOption));
    // The tree was read, but DeptCodes holds no department, so the user is told and the list stays
    // empty.
    if (DeptCodes.isEmpty()) {
        platform::dialogs().beep();
        platform::notice(QStringLiteral("提示"), m_config.noDepartment);
    }
}

// The listing's dates as the day text the reads take.
QString WageModuleWindow::dateText(const QDate &date) const { return dayText(date); }

// Reads at once through readListing without going through m_listing, so the listing m_listing
// remembers is not changed. mode 0 lists the department; any other value searches by the current
// search controls.
bool WageModuleWindow::ListRecords(const QString &deptCode, const QString &begin, const QString &end, int mode)
{
    WageListing listing;
    listing.deptCode = deptCode;
    listing.begin = QDate::fromString(begin, Qt::ISODate);
    listing.end = QDate::fromString(end, Qt::ISODate);
    if (mode != 0) {
        listing.search = true;
        listing.field = CbB_SearchText->currentIndex();
        listing.text = Edt_SearchText->text();
        listing.withDates = ChB_SearchReDate->isChecked();
    }
    return readListing(listing);
}

// read is empty for a search field outside the spec's list, and listRecords reports that as a
// failure. On a failure the list keeps its old rows and the notice beeps only when the config asks
// for it.
bool WageModuleWindow::readListing(const WageListing &listing)
{
    const std::optional<platform::ListingRead> read = readOf(listing);
    platform::Outcome<QList<wagelist::WageRow>> rows =
        wagelist::listRecords(DMhrms->ADOConnectionHrms, *m_config.table, Mask, read);
    if (!rows) {
        platform::Notice notice = rows.notice();
        notice.beep = m_config.beepOnListError;
        platform::tell(notice);
        return false;
    }
    fillList(*rows);
    countAndSum();
    return true;
}

// Removes sum rows from the bottom up, so taking one out does not shift the rows still to be
// checked. With 5 records and an old sum row, this shows "5 条记录" and ends with 6 rows.
void WageModuleWindow::countAndSum()
{
    for (int r = LV_Main->topLevelItemCount() - 1; r >= 0; --r)
        if (isSumRow(LV_Main->topLevelItem(r)))
            delete LV_Main->takeTopLevelItem(r);
    SB_MainPanel1->setText(QString::number(LV_Main->topLevelItemCount()) + QStringLiteral(" 条记录"));
    AddSumRow(LV_Main);
    paintRows();
}

// clear deletes every old item, the sum row too; updates stay off while the new items are added in
// one batch.
void WageModuleWindow::fillList(const QList<wagelist::WageRow> &rows)
{
    LV_Main->setUpdatesEnabled(false);
    LV_Main->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const wagelist::WageRow &row : rows) {
        auto *item = new QTreeWidgetItem(row.cells);
        markRow(item, row);
        items << item;
    }
    LV_Main->addTopLevelItems(items);
    LV_Main->setUpdatesEnabled(true);
}

// The key in column 0's UserRole is what rowOf, EditClick and DeleteClick read back. A sex other
// than "女" or "男" gets no picture, and only positive keys get a check box.
void WageModuleWindow::markRow(QTreeWidgetItem *item, const wagelist::WageRow &row) const
{
    item->setData(0, Qt::UserRole, row.id);
    if (row.sex == QStringLiteral("女"))
        setListImage(item, 0, ImageWoman);
    else if (row.sex == QStringLiteral("男"))
        setListImage(item, 0, ImageMan);
    if (m_checkBoxes && row.id > 0)
        item->setCheckState(0, Qt::Unchecked);
}

// Sums every top-level row's texts, so the old sum row must already be gone, as countAndSum makes
// sure. sumCells leaves the caption empty and it becomes "合计"; SumRowRole marks the row for
// isSumRow, and its key comes from the config.
void WageModuleWindow::AddSumRow(QTreeWidget *list)
{
    QList<QStringList> cells;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = list->topLevelItem(r);
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << item->text(c);
        cells << row;
    }
    QStringList sums = wagelist::sumCells(*m_config.table, cells);
    sums[0] = QStringLiteral("合计");
    auto *sum = new QTreeWidgetItem(list, sums);
    sum->setData(0, Qt::UserRole, m_config.sumRowKey);
    sum->setData(0, SumRowRole, true);
    setListImage(sum, 0, ImageSum);
}

bool WageModuleWindow::isSumRow(const QTreeWidgetItem *item) { return item && item->data(0, SumRowRole).toBool(); }

// Tints by position, so it must run again after a sort changes the order.
void WageModuleWindow::paintRows()
{
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        const QBrush brush = isSumRow(item) ? QBrush(SumRowTint) : r % 2 == 0 ? QBrush(OddRowTint) : QBrush();
        for (int c = 0; c < LV_Main->columnCount(); ++c)
            item->setBackground(c, brush);
    }
}

// Selection is single, so the first selected item is the only one; no selection and the sum row
// both give nullptr.
QTreeWidgetItem *WageModuleWindow::selectedRecord() const
{
    const QList<QTreeWidgetItem *> selected = LV_Main->selectedItems();
    if (selected.isEmpty() || isSumRow(selected.constFirst()))
        return nullptr;
    return selected.constFirst();
}

// The same delete as deleteListed, reduced to whether it succeeded.
bool WageModuleWindow::DeleteRecord(int id) { return platform::succeeded(deleteListed(id)); }

platform::Done WageModuleWindow::deleteListed(int id)
{
    return wagelist::deleteRecord(DMhrms->ADOConnectionHrms, *m_config.table, id);
}

// Does nothing when no department is current, which is the state FormShow leaves. The node's text
// becomes the department used by the print and export titles.
void WageModuleWindow::refreshFromTree()
{
    const QTreeWidgetItem *node = TV_Left->currentItem();
    if (!node)
        return;
    platform::BusyCursor busy;
    WageListing listing;
    listing.department = node->text(0);
    listing.deptCode = DMhrms->TreeNodeCode(DeptCodes, node);
    listing.begin = DTP_BeginDate->date();
    listing.end = DTP_EndDate->date();
    m_listing.show(listing);
}

// Has m_listing read the shown listing again; when it does not, showStored patches the rows in
// place from the keys passed in.
void WageModuleWindow::readAgainWhatIsListed(const QList<int> &deletedIds,
                                             const QList<wagelist::StoredRecord> &written)
{
    platform::BusyCursor busy;
    m_listing.readAgainOr([&] { showStored(deletedIds, written); });
}

// A written record that was listed counts as a change even when putInAsListed returns no row, so
// the count and sum are done again. Only newly added rows are marked; rows already there keep
// their key and picture.
void WageModuleWindow::showStored(const QList<int> &deletedIds, const QList<wagelist::StoredRecord> &written)
{
    if (!m_listing.isShown())
        return;
    // The "合计" row's key is never a record's.
    bool changed = platform::takeOutRows(LV_Main, deletedIds) > 0;
    for (const wagelist::StoredRecord &record : written) {
        const bool wasListed = rowOf(record.id) != nullptr;
        QTreeWidgetItem *item = platform::putInAsListed(
            LV_Main, record.id, record.listed ? std::optional<QStringList>(record.listed->cells) : std::nullopt);
        if (item && !wasListed)
            markRow(item, *record.listed);
        changed = changed || item || wasListed;
    }
    if (changed)
        countAndSum();
}

// A search ignores the department code and reads all departments; both kinds take the dates as day
// text.
std::optional<platform::ListingRead> WageModuleWindow::readOf(const WageListing &listing) const
{
    const wagelist::WageTableSpec &table = *m_config.table;
    const QString begin = dateText(listing.begin);
    const QString end = dateText(listing.end);
    if (listing.search)
        return wagelist::searchRead(table, {listing.field, listing.text, listing.withDates, begin, end});
    return wagelist::departmentRead(table, listing.deptCode, begin, end);
}

// Empty when nothing is shown or the search field is outside the list. The returned function holds
// copies of the read, the spec pointer and the mask as they were when it was asked, so a later
// change of mask does not affect it.
wagelist::ListedRecords WageModuleWindow::askWhatIsListed() const
{
    if (!m_listing.isShown())
        return {};
    const std::optional<platform::ListingRead> read = readOf(*m_listing);
    if (!read)
        return {};
    return [read = *read, table = m_config.table, mask = Mask](const QList<int> &ids) {
        return wagelist::listedRecords(DMhrms->ADOConnectionHrms, *table, mask, read, ids);
    };
}

// The "合计" row's key is never a record's.
QTreeWidgetItem *WageModuleWindow::rowOf(int id) const { return platform::rowKeyed(LV_Main, id); }

// Reads the current department again with the dates now in the pickers.
void WageModuleWindow::TBtn_RushClick() { refreshFromTree(); }

// Makes the clicked node current, because refreshFromTree reads the current item, which FormShow
// left empty.
void WageModuleWindow::TV_LeftClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    TV_Left->setCurrentItem(node);
    refreshFromTree();
}

// The listing has an empty department and code, so listsDepartment is false and the titles say
// "未分类人员". The search text is passed as typed.
void WageModuleWindow::SBtn_SearchClick()
{
    if (m_config.refuseEmptySearch && Edt_SearchText->text().trimmed().isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请输入查询内容！"));
        return;
    }
    platform::BusyCursor busy;
    m_listing.show({QString(), QString(), DTP_BeginDate->date(), DTP_EndDate->date(), true,
                    CbB_SearchText->currentIndex(), Edt_SearchText->text(), ChB_SearchReDate->isChecked()});
}

// The list is read again only after the card saved: closing a card that
// wrote nothing reads nothing (and says nothing while the server is away).
void WageModuleWindow::NewClick()
{
    // Key 0 opens the card for a new record.
    if (const CardWrites written = runCard(m_config.newCaption, 0))
        readAgainWhatIsListed({}, *written);
}

// Opens the card on the selected row's key; the sum row counts as no selection.
void WageModuleWindow::EditClick()
{
    const QTreeWidgetItem *row = selectedRecord();
    if (!row) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请您选择要编辑的员工！"));
        return;
    }
    if (const CardWrites written = runCard(m_config.editCaption, row->data(0, Qt::UserRole).toInt()))
        readAgainWhatIsListed({}, *written);
}

// The question names the record by the text of the config's number column, then gives name and
// number from columns 1 and 0; the delete runs only on Yes.
void WageModuleWindow::DeleteClick()
{
    const QTreeWidgetItem *row = selectedRecord();
    if (!row) {
        platform::notice(QStringLiteral("提示"), m_config.deleteRefusal);
        return;
    }
    // Whose record it is, as the list shows it (number and name lead every row).
    const QString question =
        platform::questionAbout(m_config.deleteQuestion + row->text(m_config.numberColumn) + QLatin1Char(']'),
                                row->text(1) + u'(' + row->text(0) + u')');
    if (platform::ask(QString(), question, platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // The key is read before the delete, because the reread that follows replaces the row.
    const int id = row->data(0, Qt::UserRole).toInt();
    const platform::Done deleted = deleteListed(id);
    // Deleted here, or elsewhere before (told): the list is read again without it.
    if (platform::succeeded(deleted) || platform::RecordChangedError::tells(deleted.notice()))
        readAgainWhatIsListed({id});
}

// A search or ListRecords leaves the department empty, so only a tree listing counts.
bool WageModuleWindow::listsDepartment() const { return m_listing.isShown() && !m_listing->department.isEmpty(); }

// Called only when listsDepartment holds, so m_listing has a listing to read.
QString WageModuleWindow::listedPeriod() const
{
    return platform::shortDateText(m_listing->begin) + QStringLiteral("至") + platform::shortDateText(m_listing->end);
}

// A search's records are of every department: their titles name none.
QString WageModuleWindow::printTitle() const
{
    if (!listsDepartment())
        return QStringLiteral("未分类人员");
    // The count leaves out the sum row: 12 rows in the list give "11 条记录".
    return m_listing->department + m_config.printMiddle + listedPeriod() + m_config.printKind
           + QString::number(LV_Main->topLevelItemCount() - 1) + QStringLiteral(" 条记录");
}

// Like printTitle, but with the export kind and no record count.
QString WageModuleWindow::exportTitle() const
{
    if (!listsDepartment())
        return QStringLiteral("未分类人员");
    return m_listing->department + listedPeriod() + m_config.exportKind;
}

// The preview is dated today; it gets the window's title only when no department is listed.
void WageModuleWindow::ExportTextClick()
{
    // Without a department the title says only "未分类人员": the print is named after this window.
    DMhrms->PreviewListView(LV_Main, printTitle(), platform::shortDateText(platform::Clock::today()), CurrentUser,
                            nullptr, listsDepartment() ? QString() : windowTitle());
}

// Refused when the list is empty; an empty file name means the user cancelled.
void WageModuleWindow::ExportExcelClick()
{
    if (LV_Main->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提示！"), m_config.exportRefusal);
        return;
    }
    const QString title = exportTitle();
    const QString fileName = DMhrms->AskExcelFileName(title);
    if (fileName.isEmpty())
        return;
    platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Main, title, fileName);
}

// Opens the statistics for the config's wage kind.
void WageModuleWindow::StatClick() { DMhrms->OpenWageStatistics(m_config.statisticsKind); }

// The menu text always offers the opposite of the current state.
void WageModuleWindow::setGridLines(bool on)
{
    m_gridLines = on;
    platform::setListGridLines(LV_Main, on);
    PMN_Grid->setText(on ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

// Toggles the grid lines and stores the choice for the current user under GridOption.
void WageModuleWindow::PMN_GridClick()
{
    const bool on = !m_gridLines;
    setGridLines(on);
    DMhrms->SetIniFlag(CurrentUser, GridOption, on);
}

// Blank text is ignored. The new mask is stored and used by later reads only, so the rows already
// listed keep their old format until the next read.
void WageModuleWindow::CbB_sPointChange(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    DMhrms->SetRegValue(m_config.table->maskKey, text);
    Mask = text;
}

// Leaves the tree one pixel wide and gives the rest to the list: sizes 190 and 900 become 1 and
// 1089.
void WageModuleWindow::SBtn_HideTreeClick()
{
    auto *splitter = qobject_cast<QSplitter *>(centralWidget());
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({1, sizes.value(0) + sizes.value(1) - 1});
}

// The header icon follows SortAscending as it stands after ListColumnClick; paintRows runs again
// because the row order changed.
void WageModuleWindow::LV_MainColumnClick(int column)
{
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    LV_Main->headerItem()->setIcon(column, DMhrms->ilCommon.icon(SortAscending ? ImageAscending : ImageDescending));
    paintRows();
}

// A double click with nothing selected adds a record; on the sum row it does nothing.
void WageModuleWindow::LV_MainDblClick()
{
    const QList<QTreeWidgetItem *> selected = LV_Main->selectedItems();
    if (selected.isEmpty())
        NewClick();
    else if (!isSumRow(selected.constFirst()))
        EditClick();
}

// Setting CheckStateRole to an empty QVariant removes the box, so the sum row and rows with
// non-positive keys have none.
void WageModuleWindow::showCheckBoxes(bool on)
{
    m_checkBoxes = on;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        if (on && !isSumRow(item) && item->data(0, Qt::UserRole).toInt() > 0)
            item->setCheckState(0, Qt::Unchecked);
        else
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

// Removes any check box from the sum row and from rows with non-positive keys, and leaves the
// other rows' boxes as they are.
void WageModuleWindow::clearSumRowCheck()
{
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        if (isSumRow(item) || item->data(0, Qt::UserRole).toInt() <= 0)
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
}
