/*
 * Builds and drives a statistics window that counts employees, or their training, reward and
 * punishment or evaluation records, by one chosen column, and shows the counts as a chart over a
 * one-row table. The source is either a department subtree picked in the left tree or the result
 * of a saved general query picked in the left list. Every refresh path goes through takeStatItem,
 * which fixes the field, and then through countDepartment or countQuery. Those call RunStatistic,
 * which builds the SQL in headcount_statistics and fills both views. ShownCounts records what the
 * views show, and it supplies the titles for saving, printing and the department refresh.
 */
#include "statistics_import/statistics/frm_stat_human.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_query.h"
#include "core/searches/saved_queries.h"
#include "platform/chart/chart_output.h"
#include "platform/chart/chart_table.h"
#include "platform/clock.h"
#include "platform/text/date_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"
#include "statistics_import/statistics/headcount_statistics.h"
#include "statistics_import/statistics/widgets/stat_chart_pages.h"
#include "statistics_import/widgets/text_tool_button.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

using namespace statistics_import;

// Replaceable hook: SBtn_SatConBySelClick calls it with the chosen saved query's id, or -1, and
// counts only when it returns a statement.
std::function<std::optional<platform::SqlStatement>(QWidget *, int)> TFrmStatHuman::AskGeneralQuery =
    [](QWidget *owner, int savedQueryId) { return RunGeneralQuery(owner, savedQueryId); };

namespace {

// Tab indices in the order the tabs are added; RunStatistic also takes them as its SourceKind.
constexpr int kPageByDept = 0;
constexpr int kPageByQuery = 1;
// Image indices passed to setListImage when a tree node is collapsed or expanded.
constexpr int kImageFolderClosed = 32;
constexpr int kImageFolderOpen = 33;
const QString kHint = QStringLiteral("提示");
// Background for every second row of the saved-query list.
const QColor kQueryAlternate(238, 238, 238);

// Flat, read-only list whose clicks select whole rows.
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

} // namespace

// Only creates widgets and connections; no data is read until the first showing runs FormShow. The
// title starts at mode 1 until prepareForMode retitles it.
TFrmStatHuman::TFrmStatHuman(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmStatHuman"));
    setWindowTitle(statModeInfo(1).caption);
    resize(980, 640);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_close = addTextToolButton(bar, this, QStringLiteral("TBtn_close"), QStringLiteral("退出"));
    bar->addSeparator();
    TBtn_rush = addTextToolButton(bar, this, QStringLiteral("TBtn_rush"), QStringLiteral("刷新统计"));
    TBtn_Print = addTextToolButton(bar, this, QStringLiteral("TBtn_Print"), QStringLiteral("打印"));
    auto *printMenu = new QMenu(TBtn_Print);
    MMN_Chatr = printMenu->addAction(QStringLiteral("打印图片"));
    MMN_Chatr->setObjectName(QStringLiteral("MMN_Chatr"));
    MMN_List = printMenu->addAction(QStringLiteral("打印统计数据表"));
    MMN_List->setObjectName(QStringLiteral("MMN_List"));
    TBtn_Print->setMenu(printMenu);
    TBtn_Print->setPopupMode(QToolButton::InstantPopup);
    TBtn_SavePict = addTextToolButton(bar, this, QStringLiteral("TBtn_SavePict"), QStringLiteral("另存图片"));

    CBB_SortName = new QComboBox(this);
    CBB_SortName->setObjectName(QStringLiteral("CBB_SortName"));
    CBB_SortName->setMinimumWidth(130);
    // Hidden twin of CBB_SortName: index for index it holds the column names, while CBB_SortName
    // shows the captions.
    CbB_Cond = new QComboBox(this);
    CbB_Cond->setObjectName(QStringLiteral("CbB_Cond"));
    CbB_Cond->hide();
    ChB_SHowData = new QCheckBox(QStringLiteral("显示值"), this);
    ChB_SHowData->setObjectName(QStringLiteral("ChB_SHowData"));
    ChB_SHowData->setChecked(true);

    Pnl_Date = new QWidget(this);
    Pnl_Date->setObjectName(QStringLiteral("Pnl_Date"));
    const QDate designDate(2006, 3, 3);
    // Date pickers start disabled; ChB_DateClick enables them only while the range box is checked.
    auto picker = [this](const char *name, const QDate &date) {
        auto *p = new QDateEdit(date, Pnl_Date);
        p->setObjectName(QString::fromLatin1(name));
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setCalendarPopup(true);
        p->setEnabled(false);
        return p;
    };
    ChB_Date = new QCheckBox(QStringLiteral("日期段"), Pnl_Date);
    ChB_Date->setObjectName(QStringLiteral("ChB_Date"));
    DTPbegin = picker("DTPbegin", designDate);
    DTPend = picker("DTPend", designDate);
    auto *dateRow = new QHBoxLayout(Pnl_Date);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(ChB_Date);
    dateRow->addWidget(DTPbegin);
    dateRow->addWidget(new QLabel(QStringLiteral("至"), Pnl_Date));
    dateRow->addWidget(DTPend);
    Pnl_Date->hide();

    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(new QLabel(QStringLiteral("统计项:"), this));
    itemRow->addWidget(CBB_SortName);
    itemRow->addWidget(CbB_Cond);
    itemRow->addSpacing(12);
    itemRow->addWidget(ChB_SHowData);
    itemRow->addSpacing(12);
    itemRow->addWidget(Pnl_Date);
    itemRow->addStretch();

    PC_Left = new QTabWidget(this);
    PC_Left->setObjectName(QStringLiteral("PC_Left"));
    auto *deptPage = new QWidget(PC_Left);
    CbB_HumSort = new QComboBox(deptPage);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    // The position of each filter becomes request.status in RunStatistic, so the order of
    // statusFilters() matters.
    for (const StatusFilter &filter : statusFilters())
        CbB_HumSort->addItem(filter.text);
    CbB_HumSort->setCurrentIndex(0);
    TV_left = new QTreeWidget(deptPage);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    auto *deptLayout = new QVBoxLayout(deptPage);
    deptLayout->setContentsMargins(2, 2, 2, 2);
    deptLayout->addWidget(CbB_HumSort);
    deptLayout->addWidget(TV_left, 1);
    auto *queryPage = new QWidget(PC_Left);
    SBtn_SatConBySel = new QToolButton(queryPage);
    SBtn_SatConBySel->setObjectName(QStringLiteral("SBtn_SatConBySel"));
    SBtn_SatConBySel->setText(QStringLiteral("新增察看自定义统计条件"));
    SBtn_SatConBySel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SBtn_SatConBySel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LV_WNSearch = makeList(queryPage, "LV_WNSearch", {QStringLiteral("序号"), QStringLiteral("查询名")});
    LV_WNSearch->setColumnWidth(0, 40);
    auto *queryLayout = new QVBoxLayout(queryPage);
    queryLayout->setContentsMargins(2, 2, 2, 2);
    queryLayout->addWidget(SBtn_SatConBySel);
    queryLayout->addWidget(LV_WNSearch, 1);
    PC_Left->addTab(deptPage, QStringLiteral("按部门"));
    PC_Left->addTab(queryPage, QStringLiteral("按万能查询"));

    // The four colours and the look are passed straight to StatChartPages; activeChart() of this
    // widget is what gets filled, saved and printed.
    PC_Main = new StatChartPages({QColor(255, 222, 206), QColor(210, 233, 255), QColor(208, 232, 255),
                                  QColor(255, 218, 200)},
                                 platform::ChartLook{}, this);
    LV_Bottom = makeChartTable(this);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PC_Main, 1);
    rightLayout->addWidget(LV_Bottom);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(PC_Left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({190, 780});

    // Start values match the defaults of StatHumanSubject, the whole staff under code "00".
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"), QStringLiteral("00"));
    Lbl_sDept = platform::hiddenLabel(this, QStringLiteral("Lbl_sDept"), QStringLiteral("全体人员"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(bar);
    layout->addLayout(itemRow);
    layout->addWidget(split, 1);

    // Every handler is wrapped in GuardedSlot.
    connect(TBtn_close, &QToolButton::clicked, this, GuardedSlot(this, &QWidget::close));
    connect(TBtn_rush, &QToolButton::clicked, this, GuardedSlot(this, &TFrmStatHuman::TBtn_rushClick));
    connect(MMN_Chatr, &QAction::triggered, this, GuardedSlot(this, &TFrmStatHuman::MMN_ChatrClick));
    connect(MMN_List, &QAction::triggered, this, GuardedSlot(this, &TFrmStatHuman::MMN_ListClick));
    connect(TBtn_SavePict, &QToolButton::clicked, this, GuardedSlot(this, &TFrmStatHuman::TBtn_SavePictClick));
    // activated fires on user choice only, and the handler just keeps CbB_Cond on the same index;
    // counting waits for a refresh.
    connect(CBB_SortName, &QComboBox::activated, this, GuardedSlot(this, [this] { CBB_SortNameChange(); }));
    connect(ChB_SHowData, &QCheckBox::clicked, this, GuardedSlot(this, &TFrmStatHuman::ChB_SHowDataClick));
    connect(ChB_Date, &QCheckBox::clicked, this, GuardedSlot(this, &TFrmStatHuman::ChB_DateClick));
    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    connect(TV_left, &QTreeWidget::itemExpanded, this,
            GuardedSlot(this, [](QTreeWidgetItem *node) { setListImage(node, 0, kImageFolderOpen); }));
    connect(TV_left, &QTreeWidget::itemCollapsed, this,
            GuardedSlot(this, [](QTreeWidgetItem *node) { setListImage(node, 0, kImageFolderClosed); }));
    // A new status filter or a new chart page both rerun the refresh, so the chart follows the
    // choice.
    platform::readOnChoice(CbB_HumSort, this, [this] { CbB_HumSortChange(); });
    platform::readOnChoice(PC_Main, this, [this] { PC_MainChange(); });
    connect(SBtn_SatConBySel, &QToolButton::clicked, this, GuardedSlot(this, &TFrmStatHuman::SBtn_SatConBySelClick));
    // Clicking a saved query opens the query dialog for it, as the button does.
    connect(LV_WNSearch, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { SBtn_SatConBySelClick(); }));
}

// Closes the shared query that RunStatistic reads counts through.
TFrmStatHuman::~TFrmStatHuman() { DMhrms->ADOQueryOA1.close(); }

void TFrmStatHuman::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs FormShow once, on the first show Qt itself posts; FormShow sets m_shown first, so a
    // failed department read is not retried.
    if (!m_shown && !event->spontaneous())
        FormShow();
}

// An unchanged mode is ignored. Before the tree holds departments the mode is only stored, and
// FormShow prepares it later.
void TFrmStatHuman::SetStatMode(int mode)
{
    if (mode == StatMode)
        return;
    StatMode = mode;
    if (m_prepared)
        prepareForMode();
}

// With no departments the notice is shown and true is returned, but m_prepared stays false, so
// later SetStatMode calls only store the mode.
bool TFrmStatHuman::FormShow()
{
    m_shown = true;
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return false;
    if (TV_left->topLevelItemCount() == 0) {
        platform::notice(kHint, QStringLiteral("您还没有新建任何【部门】!\n请先设置部门信息"));
        return true;
    }
    TV_left->topLevelItem(0)->setExpanded(true);
    m_prepared = true;
    prepareForMode();
    return true;
}

// Refills the item combos, shows or hides the query tab and the date panel, resets the date range
// and selects the mode's default item.
void TFrmStatHuman::prepareForMode()
{
    const StatModeInfo info = statModeInfo(StatMode);
    const bool records = isRecordMode(StatMode);
    LoadSavedQueries(LV_WNSearch);
    if (records) {
        SetModeItems(CbB_Cond, CBB_SortName, StatMode);
    } else {
        CBB_SortName->clear();
        CbB_Cond->clear();
        // Non-record modes always list the headcount items, whatever StatMode holds.
        for (const StatItem &item : statItems(1)) {
            CBB_SortName->addItem(item.caption);
            CbB_Cond->addItem(item.column);
        }
    }
    // The query tab exists only outside record modes, and the current tab is moved off it because
    // it could still be selected when hidden.
    PC_Left->setTabVisible(kPageByQuery, !records);
    if (records)
        PC_Left->setCurrentIndex(kPageByDept);
    Pnl_Date->setVisible(records);
    ChB_Date->setChecked(false);
    ChB_Date->setText(QStringLiteral("日期段"));
    DTPbegin->setEnabled(false);
    DTPend->setEnabled(false);
    const int item = defaultStatItem(StatMode);
    CBB_SortName->setCurrentIndex(item);
    // Both combos get the same index so caption and column stay paired.
    CbB_Cond->setCurrentIndex(item);
    setWindowTitle(info.caption);
}

// Leaves both combos empty for a non-record mode.
void TFrmStatHuman::SetModeItems(QComboBox *Columns, QComboBox *Captions, int Mode)
{
    Columns->clear();
    Captions->clear();
    if (!isRecordMode(Mode))
        return;
    for (const StatItem &item : statItems(Mode)) {
        Captions->addItem(item.caption);
        Columns->addItem(item.column);
    }
}

// Numbers the rows from 1 and keeps each record id under Qt::UserRole for SBtn_SatConBySelClick.
// After a read error the list stays empty.
void TFrmStatHuman::LoadSavedQueries(QTreeWidget *List)
{
    List->clear();
    QList<searches::SavedQueryName> names;
    try {
        names = searches::listSavedQueries(DMhrms->ADOConnectionHrms, CurrentUser);
    } catch (const platform::DbError &) {
        platform::dialogs().message({DbMessages::ErrorCaption, CountOpenFailed, platform::DialogIcon::None, platform::Ok});
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        auto *row = new QTreeWidgetItem(List, {QString::number(i + 1), names[i].name});
        row->setData(0, Qt::UserRole, names[i].recId);
        // Rows 2, 4, 6 and so on are shaded.
        if (i % 2 == 1)
            for (int c = 0; c < 2; ++c)
                row->setBackground(c, kQueryAlternate);
    }
}

QString TFrmStatHuman::itemCaption() const { return CBB_SortName->currentText(); }

QString TFrmStatHuman::statusText() const { return CbB_HumSort->currentText(); }

// Refuses when no caption is chosen. Otherwise the column comes from CbB_Cond at the same index;
// the age column is marked -10, which RunStatistic maps back to AgeColumn.
bool TFrmStatHuman::takeStatItem()
{
    if (itemCaption().isEmpty()) {
        platform::notice(kHint, QStringLiteral("请选择统计项目"));
        return false;
    }
    CbB_Cond->setCurrentIndex(CBB_SortName->currentIndex());
    StatField = CbB_Cond->currentText().trimmed();
    StatFieldKind = StatField == AgeColumn ? -10 : -1;
    return true;
}

// If nothing has been counted yet, the department comes from ShownCounts, and the status and item
// are read from the combos.
StatHumanSubject TFrmStatHuman::titledSubject() const
{
    if (ShownCounts.isShown())
        return *ShownCounts;
    StatHumanSubject chosen = *ShownCounts;
    chosen.status = statusText();
    chosen.item = itemCaption();
    return chosen;
}

void TFrmStatHuman::TBtn_rushClick()
{
    // On the department page the shown department is recounted with the current filter and item;
    // before any count that is the start department.
    if (PC_Left->currentIndex() == kPageByDept) {
        countDepartment(ShownCounts->deptCode, ShownCounts->deptName);
        return;
    }
    if (!takeStatItem())
        return;
    if (QuerySql.isEmpty()) {
        platform::notice(kHint, QStringLiteral("请先选择或新增自定义查询条件"));
        return;
    }
    const QTreeWidgetItem *chosen = LV_WNSearch->currentItem();
    countQuery(QuerySql, (chosen ? chosen->text(1) : QString()) + itemCaption() + QStringLiteral("结构图"));
}

void TFrmStatHuman::countDepartment(const QString &code, const QString &name)
{
    if (!takeStatItem())
        return;
    const StatHumanSubject next{code, name, statusText(), itemCaption()};
    const QString title = name + u'(' + next.status + u')' + next.item + QStringLiteral("结构图");
    const platform::BusyCursor busy;
    const bool counted = ShownCounts.show(next, [&](const StatHumanSubject &s) {
        return RunStatistic(s.deptCode.trimmed(), StatField, kPageByDept, StatMode, title, StatFieldKind);
    });
    // After a failed count the hidden labels keep the previous department.
    if (!counted)
        return;
    Lbl_DeptNo->setText(code);
    Lbl_sDept->setText(name);
}

void TFrmStatHuman::countQuery(platform::SqlStatement query, const QString &title)
{
    // A new query is kept for later refreshes only once its count is shown.
    const platform::SqlStatement kept = std::exchange(QuerySql, std::move(query));
    // The new query is installed first because RunStatistic reads QuerySql for a query count. The
    // guard puts the old one back unless the count succeeds.
    auto keepShown = qScopeGuard([&] { QuerySql = kept; });
    // Keeps the shown department, and replaces the item with the current choice.
    StatHumanSubject next = titledSubject();
    next.item = itemCaption();
    const platform::BusyCursor busy;
    if (ShownCounts.show(next, [&](const StatHumanSubject &) {
            return RunStatistic(QString(), StatField, kPageByQuery, StatMode, title, StatFieldKind);
        }))
        keepShown.dismiss();
}

// Gathers the choices of the window into a HeadcountRequest, reads the counts and draws them. The
// dates are always copied, but headcountStatement uses them only when dateRange is set.
bool TFrmStatHuman::RunStatistic(const QString &Source, const QString &Field, int SourceKind, int Mode,
                                 const QString &Title, int FieldKind)
{
    HeadcountRequest request;
    request.mode = Mode;
    request.field = FieldKind == -10 ? AgeColumn : Field;
    // The filter's position, not its text, selects the status condition.
    request.status = CbB_HumSort->currentIndex();
    request.deptNo = Source;
    if (SourceKind == kPageByQuery)
        request.query = QuerySql;
    request.dateRange = ChB_Date->isChecked();
    request.begin = DTPbegin->date();
    request.end = DTPend->date();
    QList<CountRow> rows;
    try {
        // The current year lets the age statement turn birth years into ages.
        rows = readCounts(DMhrms->ADOQueryOA1, headcountStatement(request, platform::Clock::today().year()));
    } catch (const platform::DbError &) {
        platform::dialogs().message({DbMessages::ErrorCaption, CountOpenFailed, platform::DialogIcon::None, platform::Ok});
        return false;
    }
    const CountPicture picture =
        countPicture(rows, headcountTitleRule(Mode, request.field), Title, statModeInfo(Mode).unit);
    // The chart is filled only when a page is active; the table is filled either way.
    if (platform::StatChart *chart = PC_Main->activeChart())
        chart->fill(picture.points, picture.chartTitle);
    platform::fillChartTable(LV_Bottom, picture.rowCaption, picture.columns);
    return true;
}

void TFrmStatHuman::TV_leftClick()
{
    QTreeWidgetItem *node = TV_left->currentItem();
    if (!node)
        return;
    // The department code is looked up from DeptCodes through the node, and the node text serves
    // as its name.
    countDepartment(TDMhrms::TreeNodeCode(DeptCodes, node), node->text(0));
}

// A status change recounts at once through the refresh.
void TFrmStatHuman::CbB_HumSortChange() { TBtn_rushClick(); }

void TFrmStatHuman::PC_MainChange() { TBtn_rushClick(); }

// Only keeps the hidden column combo aligned; no count runs.
void TFrmStatHuman::CBB_SortNameChange() { CbB_Cond->setCurrentIndex(CBB_SortName->currentIndex()); }

void TFrmStatHuman::SBtn_SatConBySelClick()
{
    if (!takeStatItem())
        return;
    QString title = itemCaption() + QStringLiteral("结构图");
    // -1 asks the dialog for a new query, used when no saved row is selected.
    int savedId = -1;
    if (const QTreeWidgetItem *chosen = LV_WNSearch->currentItem()) {
        savedId = chosen->data(0, Qt::UserRole).toInt();
        title = chosen->text(1) + title;
    }
    const std::optional<platform::SqlStatement> statement = AskGeneralQuery(this, savedId);
    if (!statement)
        return;
    // The saved list is reloaded after the count, whatever the count's outcome.
    countQuery(*statement, title);
    LoadSavedQueries(LV_WNSearch);
}

void TFrmStatHuman::ChB_DateClick()
{
    const bool ranged = ChB_Date->isChecked();
    // A checked box shows the mode's date title, and an unchecked one shows "全部".
    ChB_Date->setText(ranged ? statModeInfo(StatMode).dateTitle : QStringLiteral("全部"));
    DTPbegin->setEnabled(ranged);
    DTPend->setEnabled(ranged);
}

void TFrmStatHuman::ChB_SHowDataClick() { PC_Main->setValuesShown(ChB_SHowData->isChecked()); }

void TFrmStatHuman::TBtn_SavePictClick()
{
    // The save is confirmed first; the suggested file name is "N(S)I统计图.bmp" from the titled
    // subject, and an empty name from the dialog means nothing is saved.
    const StatHumanSubject shown = titledSubject();
    if (platform::ask(QStringLiteral("确认"),
                      QStringLiteral("是否另存 【") + shown.deptName + QStringLiteral("】") + shown.item
                          + QStringLiteral("图 ,保存？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    const QString fileName = DMhrms->SavePictureDialog1Execute(
        shown.deptName + u'(' + shown.status + u')' + shown.item + QStringLiteral("统计图.bmp"),
        TDMhrms::PictureFiles::ChartPicture);
    if (fileName.isEmpty())
        return;
    const platform::BusyCursor busy;
    // A failed save is reported together with the file name.
    if (!platform::saveChartPicture(PC_Main->activeChart(), fileName))
        platform::notice(DbMessages::ErrorCaption, QStringLiteral("图片保存失败：") + fileName,
                         platform::DialogIcon::Error);
}

void TFrmStatHuman::MMN_ChatrClick()
{
    // Asks for confirmation naming the titled department, then prints the active chart; a false
    // result is reported as no printer.
    if (platform::ask(QStringLiteral("确认"),
                      QStringLiteral("是否打印 【") + titledSubject().deptName + QStringLiteral("】人员结构图 ,打印？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    const platform::BusyCursor busy;
    if (!platform::printChart(PC_Main->activeChart()))
        platform::notice(kHint, QStringLiteral("没有可用的打印机，图片没有打印"), platform::DialogIcon::Warning);
}

void TFrmStatHuman::MMN_ListClick()
{
    // An empty table is refused with a notice. Otherwise the preview is titled "N(S)I结构统计表" and
    // carries today's short date.
    if (LV_Bottom->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("没有统计数据！"));
        return;
    }
    const StatHumanSubject shown = titledSubject();
    DMhrms->PreviewListView(LV_Bottom,
                            shown.deptName + u'(' + shown.status + u')' + shown.item + QStringLiteral("结构统计表"),
                            platform::shortDateText(platform::Clock::today()), CurrentUser);
}
