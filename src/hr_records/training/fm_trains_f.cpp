/*
 * Extends the modal record list into a two-page training window. The first page is the inherited
 * employee-training list, and the second shows training items in an upper grid over the shared
 * `DMhrms->ADOQryTrains`, with the participants of the chosen item in a lower grid over the
 * window's own query. Switching tabs goes through `PC_MainChange`, which loads the items page and
 * keeps the old page when loading fails. It then enables the toolbar and menu commands that belong
 * to the page shown. The New, Edit and Delete buttons become drop-down menus, and their commands
 * check the user's rights before branching on `onItemPage`. Deleting an item sends the current
 * row's version so that a concurrent change is refused.
 */
#include "hr_records/training/fm_trains_f.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/frm_emply_trains.h"
#include "hr_records/training/training_store.h"
#include "hr_records/widgets/tinted_grid.h"
#include "platform/db/db_error.h"
#include "platform/report/report_preview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"
#include "platform/widgets/query_grid_model.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Caption of this window's notices and of the delete question.
const QString Hint = QStringLiteral("提示");
// Stored as RecKind and passed as the kind to every `OpenRecordWindow` call here.
constexpr int TrainKind = 4;
// Index into `DMhrms->ilCommon` for each topic row's icon, also kept under ImageIndexRole.
constexpr int TopicImage = 78;

// A width of 0 or less keeps the grid's default width for that column.
struct GridColumn {
    const char16_t *title;
    const char16_t *field;
    int width;
};

// Read-only grids that select one whole row at a time; clickable headers feed `SortGridByTitle`.
QTableView *recordGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setSectionsClickable(true);
    return grid;
}

// Puts the kept titles back on the model by position; the loaders call it after each refresh.
void showTitles(platform::QueryTableModel *model, const QStringList &titles)
{
    for (int c = 0; c < titles.size(); ++c)
        model->setHeaderData(c, Qt::Horizontal, titles.at(c));
}

// Puts the columns on the grid's model and gives back their titles.
QStringList showColumns(QTableView *grid, platform::QueryTableModel *model, std::initializer_list<GridColumn> columns)
{
    QStringList fields;
    QStringList titles;
    for (const GridColumn &c : columns) {
        fields << QString::fromUtf16(c.field);
        titles << QString::fromUtf16(c.title);
    }
    // Fields and titles go in together. Widths are then set by position, so the iMoney column
    // (width 0) keeps the default.
    model->setColumns(fields, titles);
    int column = 0;
    for (const GridColumn &c : columns) {
        if (c.width > 0)
            grid->setColumnWidth(column, c.width);
        ++column;
    }
    return titles;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

// The participant query uses the same HRMS connection as the data module's queries.
TFmTrains_f::TFmTrains_f(QWidget *parent)
    : TFmMyFormModal_f(parent), ADOQuery_TrainItemEmlist(DMhrms->ADOConnectionHrms)
{
    setObjectName(QStringLiteral("FmTrains_f"));
    RecKind = TrainKind;

    // The record list becomes the first of two pages.
    takeCentralWidget();
    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    TS_EmplyTrains = new QWidget(PC_Main);
    TS_EmplyTrains->setObjectName(QStringLiteral("TS_EmplyTrains"));
    auto *first = new QVBoxLayout(TS_EmplyTrains);
    first->setContentsMargins(0, 0, 0, 0);
    // The base form's splitter, taken out of the central slot above, becomes the content of the
    // first page.
    first->addWidget(Splitter1);
    PC_Main->addTab(TS_EmplyTrains, QStringLiteral("员工培训记录"));
    TS_TrainItems = buildItemPage();
    PC_Main->addTab(TS_TrainItems, QStringLiteral("培训项目管理"));
    setCentralWidget(PC_Main);

    buildMenus();
    TBtn_Print->setText(QStringLiteral("打印"));
    // Called once before the tab signal is connected, so the commands match the starting page.
    PC_MainChange();
    platform::readOnChoice(PC_Main, this, [this] { PC_MainChange(); });
}

TFmTrains_f::~TFmTrains_f()
{
    ADOQuery_TrainItemEmlist.close();
    // The items query belongs to DMhrms and is not destroyed with this window, so it is closed
    // here along with the participant query.
    DMhrms->ADOQryTrains.close();
}

QWidget *TFmTrains_f::buildItemPage()
{
    auto *page = new QWidget(PC_Main);
    page->setObjectName(QStringLiteral("TS_TrainItems"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->setObjectName(QStringLiteral("Splitter2"));
    split->setChildrenCollapsible(false);

    DBGrid_TrainItem = recordGrid(split, QStringLiteral("DBGrid_TrainItem"));
    // The upper grid shows the shared items query through a proxy that tints stripes.
    m_itemModel = new platform::QueryTableModel(DMhrms->ADOQryTrains, this);
    m_itemProxy = new TintedGridProxy(StripeColor, this);
    m_itemProxy->setSourceModel(m_itemModel);
    DBGrid_TrainItem->setModel(m_itemProxy);
    m_itemModel->followCurrentRecord(DBGrid_TrainItem);
    TrainItemTitles = showColumns(DBGrid_TrainItem, m_itemModel,
                                  {{u"主题", u"sTrainTitle", 150},
                                   // Wide enough for a whole date in this font.
                                   {u"开始日期", u"sBeginDate", 82},
                                   {u"结束日期", u"sEndDate", 82},
                                   {u"培训内容", u"sTrainContent", 200},
                                   {u"培训人", u"sTrainer", 80},
                                   {u"培训费用", u"iMoney", 0},
                                   {u"培训说明", u"sResult", 100}});
    // Column 5 is iMoney, the only right-aligned column.
    m_itemProxy->setColumnAlignment(5, Qt::AlignRight | Qt::AlignVCenter);

    auto *lower = new QWidget(split);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    auto *bar = new QLabel(QStringLiteral("参加此项培训的员工列表"), lower);
    bar->setObjectName(QStringLiteral("Pnl_ItemTrainEmlist"));
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bar->setMinimumHeight(22);
    bar->setIndent(6);
    lowerLayout->addWidget(bar);
    DBGrid_ItemTrainEmlist = recordGrid(lower, QStringLiteral("DBGrid_ItemTrainEmlist"));
    m_emlistModel = new platform::QueryTableModel(ADOQuery_TrainItemEmlist, this);
    m_emlistProxy = new TintedGridProxy(StripeColor, this);
    m_emlistProxy->setSourceModel(m_emlistModel);
    DBGrid_ItemTrainEmlist->setModel(m_emlistProxy);
    TrainItemEmlistTitles = showColumns(DBGrid_ItemTrainEmlist, m_emlistModel,
                                        {{u"编号", u"sEmplyNo", 78},
                                         {u"姓名", u"sName", 78},
                                         {u"性别", u"sSex", 48},
                                         {u"员工所属部门", u"sDept", 139},
                                         {u"职务", u"sTitle", 98},
                                         {u"职称", u"sTechTitle", 118}});
    lowerLayout->addWidget(DBGrid_ItemTrainEmlist, 1);
    split->addWidget(DBGrid_TrainItem);
    split->addWidget(lower);
    split->setSizes({360, 240});
    layout->addWidget(split);

    // A click on an item row reloads the lower list for the item at the query's current row; a
    // double click opens it for editing.
    connect(DBGrid_TrainItem, &QTableView::clicked, this, GuardedSlot(this, &TFmTrains_f::LoadItemParticipants));
    connect(DBGrid_TrainItem, &QTableView::doubleClicked, this,
            GuardedSlot(this, &TFmTrains_f::MMN_EditEmTrainClick));
    connect(DBGrid_TrainItem->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, [this](int column) { SortGridByTitle(DBGrid_TrainItem, column); }));
    connect(DBGrid_ItemTrainEmlist->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, [this](int column) { SortGridByTitle(DBGrid_ItemTrainEmlist, column); }));
    return page;
}

void TFmTrains_f::buildMenus()
{
    // The three commands become drop-downs of their menus.
    for (QToolButton *b : {TBtn_New, TBtn_Edit, TBtn_Delet})
        disconnect(b, &QToolButton::clicked, this, nullptr);
    MM_New = new QMenu(TBtn_New);
    MM_New->setObjectName(QStringLiteral("MM_New"));
    MMN_NewEmTrain = menuItem(MM_New, QStringLiteral("MMN_NewEmTrain"), QStringLiteral("新增单个员工培训记录"));
    MMN_NewEmTrain->setVisible(false);
    MMN_BatchEmTrain = menuItem(MM_New, QStringLiteral("MMN_BatchEmTrain"), QStringLiteral("批量设定员工培训记录"));
    MMN_NewTrainItem = menuItem(MM_New, QStringLiteral("MMN_NewTrainItem"), QStringLiteral("新增培训项目"));
    MM_Edit = new QMenu(TBtn_Edit);
    MM_Edit->setObjectName(QStringLiteral("MM_Edit"));
    MMN_EditEmTrain = menuItem(MM_Edit, QStringLiteral("MMN_EditEmTrain"), QStringLiteral("编辑单个员工培训"));
    MMN_EditTrainItem = menuItem(MM_Edit, QStringLiteral("MMN_EditTrainItem"), QStringLiteral("编辑培训项目"));
    MM_Delete = new QMenu(TBtn_Delet);
    MM_Delete->setObjectName(QStringLiteral("MM_Delete"));
    MMN_DelEmTrain = menuItem(MM_Delete, QStringLiteral("MMN_DelEmTrain"), QStringLiteral("删除员工培训记录"));
    MMN_DelTrainItem = menuItem(MM_Delete, QStringLiteral("MMN_DelTrainItem"), QStringLiteral("删除培训项目"));
    // InstantPopup opens the menu on the press itself instead of after a hold or an arrow click.
    for (const auto &[button, menu] : {std::pair{TBtn_New, MM_New}, {TBtn_Edit, MM_Edit}, {TBtn_Delet, MM_Delete}}) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    connect(MMN_NewEmTrain, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::MMN_NewTrainItemClick));
    connect(MMN_BatchEmTrain, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::MMN_BatchEmTrainClick));
    connect(MMN_NewTrainItem, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::MMN_NewTrainItemClick));
    connect(MMN_EditEmTrain, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::MMN_EditEmTrainClick));
    // Editing an item uses the same handler as editing a record; that handler chooses the target
    // by the page shown.
    connect(MMN_EditTrainItem, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::MMN_EditEmTrainClick));
    connect(MMN_DelEmTrain, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::TBtn_DeletClick));
    connect(MMN_DelTrainItem, &QAction::triggered, this, GuardedSlot(this, &TFmTrains_f::MMN_DelTrainItemClick));

    TBtn_EmTrainSet = new QToolButton(this);
    TBtn_EmTrainSet->setObjectName(QStringLiteral("TBtn_EmTrainSet"));
    TBtn_EmTrainSet->setText(QStringLiteral("员工培训设定"));
    TBtn_EmTrainSet->setFocusPolicy(Qt::NoFocus);
    TBtn_EmTrainSet->setAutoRaise(true);
    TBtn_EmTrainSet->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    TBtn_EmTrainSet->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto *bar = findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    QAction *before = nullptr;
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == TBtn_Search)
            before = a;
    // Placed just before the search button. If the search button is not on the bar, `before` stays
    // null and the button is added at the end.
    bar->insertWidget(before, TBtn_EmTrainSet);
    connect(TBtn_EmTrainSet, &QToolButton::clicked, this, GuardedSlot(this, &TFmTrains_f::MMN_BatchEmTrainClick));
}

// Reads the page actually shown, which can differ from the chosen tab after a failed load.
bool TFmTrains_f::onItemPage() const { return *m_shownPage == Page::Items; }

void TFmTrains_f::PC_MainChange()
{
    // Switching to the records page always succeeds; the items page only counts as shown when
    // `LoadTrainItems` opens its query.
    const Page chosen = PC_Main->currentWidget() == TS_TrainItems ? Page::Items : Page::Records;
    // A page whose items could not be read is not shown: the toolbar, the
    // prints and the deletes stay with the page whose rows are.
    if (!m_shownPage.show(chosen, [this](Page page) { return page == Page::Records || LoadTrainItems(); })) {
        // Signals are blocked so that setting the tab back does not call `PC_MainChange` again.
        const QSignalBlocker quiet(PC_Main);
        PC_Main->setCurrentWidget(onItemPage() ? TS_TrainItems : TS_EmplyTrains);
    }
    enableCommandsOf(*m_shownPage);
}

void TFmTrains_f::enableCommandsOf(Page page)
{
    // For example, on the items page the search, list-style and set buttons are off, only the item
    // edit and delete commands are on, and the status bar is hidden.
    const bool records = page == Page::Records;
    for (QToolButton *b : {TBtn_Search, TBtn_ListViewStyle, TBtn_Set})
        b->setEnabled(records);
    MMN_EditEmTrain->setEnabled(records);
    MMN_DelEmTrain->setEnabled(records);
    MMN_EditTrainItem->setEnabled(!records);
    MMN_DelTrainItem->setEnabled(!records);
    // The status panels count the records of the first page.
    statusBar()->setVisible(records);
}

// --- first page

bool TFmTrains_f::fillTopicList(int panel)
{
    // The items are read once, by the first press.
    if (panel != 0 || LV_Left->topLevelItemCount() > 0)
        return true;
    // A failed read leaves the list empty, so the next press tries again.
    return FillTrainTopicList();
}

bool TFmTrains_f::FillTrainTopicList()
{
    QList<training::TrainItem> items;
    try {
        items = training::listTrains(DMhrms->ADOConnectionHrms);
    } catch (const platform::DbError &) {
        // The box tells the user about the failure; returning false with nothing added lets the
        // next call read again.
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
        return false;
    }
    int number = 0;
    for (const training::TrainItem &train : items) {
        auto *item = new QTreeWidgetItem(LV_Left);
        // Rows are numbered from 1 in the order read; the training id is kept under Qt::UserRole.
        item->setText(0, QString::number(++number));
        item->setData(0, Qt::UserRole, train.id);
        item->setIcon(0, DMhrms->ilCommon.icon(TopicImage));
        item->setData(0, TDMhrms::ImageIndexRole, TopicImage);
        item->setText(1, train.title);
    }
    return true;
}

void TFmTrains_f::TBtn_ReFreshClick()
{
    // Each page refreshes only its own data.
    if (onItemPage())
        LoadTrainItems();
    else
        ReloadTreeAndColumns();
}

// --- second page

bool TFmTrains_f::LoadTrainItems()
{
    // The query is closed before the statement is applied. The model is refreshed and its titles
    // reset even when opening fails, so the grid matches the closed query. The return value
    // decides whether `PC_MainChange` shows this page.
    platform::RecordSet &items = DMhrms->ADOQryTrains;
    items.close();
    training::trainItemsStatement().applyTo(items);
    const bool opened = items.tryOpen();
    m_itemModel->refresh();
    showTitles(m_itemModel, TrainItemTitles);
    if (!opened)
        platform::notice(Hint, QStringLiteral("访问数据库出错：打开培训项目记录出错！"));
    return opened;
}

void TFmTrains_f::LoadItemParticipants()
{
    // 0 when there is no item, which the participant statement then receives as the training id.
    const int trainId = currentTrainId();
    ADOQuery_TrainItemEmlist.close();
    training::participantsStatement(trainId).applyTo(ADOQuery_TrainItemEmlist);
    const bool opened = ADOQuery_TrainItemEmlist.tryOpen();
    m_emlistModel->refresh();
    showTitles(m_emlistModel, TrainItemEmlistTitles);
    if (!opened)
        platform::notice(Hint, QStringLiteral("访问数据库出错！"));
}

void TFmTrains_f::SortGridByTitle(QTableView *grid, int column)
{
    // The grid decides which titles and query to sort. The cast gives both arms of the conditional
    // the same type.
    const bool items = grid == DBGrid_TrainItem;
    DMhrms->SortQueryByColumn(GridSortAscending, items ? TrainItemTitles : TrainItemEmlistTitles, grid,
                              items ? static_cast<platform::Query &>(DMhrms->ADOQryTrains) : ADOQuery_TrainItemEmlist,
                              column);
}

int TFmTrains_f::currentTrainId() const
{
    const platform::RecordSet &items = DMhrms->ADOQryTrains;
    // 0 stands for "no item" for every caller.
    if (!items.isActive() || items.isEmpty())
        return 0;
    return items.value(QStringLiteral("iTrainID")).toInt();
}

QString TFmTrains_f::currentTrainTitle() const
{
    // Read without the active and empty checks; the delete calls it only after `currentTrainId`
    // returned a nonzero id.
    return DMhrms->ADOQryTrains.value(QStringLiteral("sTrainTitle")).toString();
}

// --- commands

void TFmTrains_f::MMN_EditEmTrainClick()
{
    // The rights check comes first, so a refused user sees no other message.
    if (refuseWithout(CanEdit, QStringLiteral("编辑")))
        return;
    RecordRef record;
    if (onItemPage())
        record.id = currentTrainId();
    else
        record = recordForEdit();
    // Only when both ids are set does the window open with a name and a second id. Otherwise, as
    // for an item, only `record.id` goes in, with an empty name and 0.
    if (record.id != 0 && record.id2 != 0)
        DMhrms->OpenRecordWindow(record.name, record.id2, record.id, TrainKind);
    else
        DMhrms->OpenRecordWindow(QString(), 0, record.id, TrainKind);
}

void TFmTrains_f::MMN_NewTrainItemClick()
{
    if (refuseWithout(CanNew, QStringLiteral("新增")))
        return;
    // An id of 0 opens the window for a new item.
    DMhrms->OpenRecordWindow(QString(), 0, 0, TrainKind);
}

void TFmTrains_f::MMN_BatchEmTrainClick()
{
    if (refuseWithout(CanNew, QStringLiteral("新增")))
        return;
    ShowEmplyTrains();
}

void TFmTrains_f::MMN_DelTrainItemClick()
{
    if (refuseWithout(CanDelete, QStringLiteral("删除")))
        return;
    const int trainId = currentTrainId();
    if (trainId == 0) {
        platform::notice(Hint, QStringLiteral("请先在上面列表中选择要[删除]的培训项目！"));
        return;
    }
    // Stops unless the user answers Ok; closing the question counts as a refusal.
    if (platform::ask(Hint, QStringLiteral("你正要删除培训项目：%1，请确认？").arg(currentTrainTitle()),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    platform::RecordSet &items = DMhrms->ADOQryTrains;
    bool deleted = false;
    try {
        // The current row's version lets the delete refuse an item changed or removed since it was
        // read. false means the item was not deleted; the notice below tells the user to delete
        // this training's employee records first.
        deleted = training::deleteTrainItem(DMhrms->ADOConnectionHrms,
                                            platform::RowVersion::of(items, items.updateTable(), items.keyFields()));
    } catch (const platform::RecordChangedError &) {
        // Changed or deleted elsewhere: nothing deleted, the items as stored now.
        platform::tell(platform::RecordChangedError::notice());
        // Rereads so the grid shows the items as they are stored now.
        items.requery();
        return;
    }
    if (!deleted) {
        platform::notice(Hint, QStringLiteral("删除失败，请先删除[员工培训记录表]中此培训的所有记录！"),
                         platform::DialogIcon::Information);
        return;
    }
    // The key is read while the current row is still the deleted item; if the requery cannot run,
    // the fallback removes that row by this key.
    const QVariantList key = items.currentKey();
    items.requeryOr([&] { items.takeOutRow(key); });
}

// Kept for callers of the base form's commands; the toolbar buttons now only open their menus.
void TFmTrains_f::TBtn_NewClick() { MMN_NewTrainItemClick(); }
void TFmTrains_f::TBtn_EditClick() { MMN_EditEmTrainClick(); }

void TFmTrains_f::TBtn_DeletClick()
{
    // The item page deletes an item; the records page keeps the inherited delete.
    if (onItemPage())
        MMN_DelTrainItemClick();
    else
        TFmMyFormModal_f::TBtn_DeletClick();
}

void TFmTrains_f::TBtn_PrintClick()
{
    // The records page prints through the base form.
    if (!onItemPage()) {
        TFmMyFormModal_f::TBtn_PrintClick();
        return;
    }
    // The title, header and footer come from the base form's print settings. Only the columns and
    // rows come from the item grid, with their kept titles.
    platform::GridReportSpec spec = record_list::printSpec(
        ListTitle, QStringLiteral("培训项目"), record_list::TextPosition(CbB_PrintSet_Capt->currentIndex()),
        Edt_PrintSet_PageHead->text(), record_list::TextPosition(CbB_PrintSet_Head->currentIndex()),
        Edt_PrintSet_PageFoot->text(), record_list::TextPosition(CbB_PrintSet_Foot->currentIndex()));
    platform::GridReportSpec grid = gridReportOf(DBGrid_TrainItem, TrainItemTitles);
    spec.columns = grid.columns;
    spec.data = grid.data;
    // The preview is kept in `m_itemPreview`.
    m_itemPreview = platform::previewGridReport({spec}, this);
}
