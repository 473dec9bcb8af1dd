// The record list window: layout, showing, settings, colours and columns.
#include "hr_records/record_list/fm_my_form_modal_f.h"

#include "core/datamodule/dm_hrms.h"
#include "core/rights/operation_rights.h"
#include "hr_records/widgets/record_list_proxy.h"
#include "hr_records/widgets/click_panel.h"
#include "hr_records/widgets/fixed_column_grid.h"
#include "platform/clock.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/ui/application_signals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/list_grid_lines.h"
#include "platform/widgets/query_grid_model.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The colours are given as Excel-style colour numbers and converted by platform::colourFromExcel.
// BlueTitle is the header colour of scheme 0, OrangeTitle that of scheme 1, and ChosenPanel marks
// the chosen filter panel.
const QColor BlueTitle = platform::colourFromExcel(0xE7AE8C);
const QColor OrangeTitle = platform::colourFromExcel(0x88AEFF);
const QColor ChosenPanel = platform::colourFromExcel(0x31B2FF);
const QColor ColumnSetStripe = platform::colourFromExcel(0xFFF0E1);

// NoFocus stops a click on any of these buttons from taking focus away from a view.
// m_lastFocusedView therefore keeps the view last used.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

// The three entries are left, centre and right. chosen is the index among them; for example, 1
// starts the box on centre.
QComboBox *positionBox(QWidget *parent, const QString &name, int chosen)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems({QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")});
    box->setCurrentIndex(chosen);
    return box;
}

// The stripe goes into the palette's AlternateBase, which alternating row colours paint on every
// other row.
void setStripes(QTreeWidget *list, const QColor &stripe)
{
    QPalette p = list->palette();
    p.setColor(QPalette::AlternateBase, stripe);
    list->setPalette(p);
    list->setAlternatingRowColors(true);
}

} // namespace

// The constructor sets the fields, builds the widgets, wires them and only then sets the year.
// Setting the year after connectHandlers means SEdt_YearChange already receives the change when
// today's year differs from the box's starting value.
TFmMyFormModal_f::TFmMyFormModal_f(QWidget *parent)
    : QMainWindow(parent), ADOQy_Main(DMhrms->ADOConnectionHrms)
{
    TitleColor = BlueTitle;
    // StripeColor must be set before buildWindow, which passes it to the left and main list
    // stripes and to the record list proxy.
    StripeColor = platform::colourFromExcel(0xEEEEEE);
    setObjectName(QStringLiteral("TFmMyFormModal_f"));
    UserName = CurrentUser;
    RegKey = AppRegKey;
    buildWindow();
    connectHandlers();
    SEdt_Year->setValue(platform::Clock::today().year());
    DMhrms->InstallListInfoTip(LV_Main);
    DMhrms->InstallListInfoTip(LV_Left);
}

TFmMyFormModal_f::~TFmMyFormModal_f()
{
    ADOQy_Main.close();
}

void TFmMyFormModal_f::buildWindow()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(bar);
    TBtn_Close = toolButton(bar, QStringLiteral("TBtn_Close"), QStringLiteral("退出"));
    TBtn_ReFresh = toolButton(bar, QStringLiteral("TBtn_ReFresh"), QStringLiteral("刷新"));
    TBtn_New = toolButton(bar, QStringLiteral("TBtn_New"), QStringLiteral("新增"));
    TBtn_Edit = toolButton(bar, QStringLiteral("TBtn_Edit"), QStringLiteral("编辑"));
    TBtn_Delet = toolButton(bar, QStringLiteral("TBtn_Delet"), QStringLiteral("删除"));
    TBtn_Stat = toolButton(bar, QStringLiteral("TBtn_Stat"), QStringLiteral("统计"));
    TBtn_Search = toolButton(bar, QStringLiteral("TBtn_Search"), QStringLiteral("查询"));
    TBtn_Set = toolButton(bar, QStringLiteral("TBtn_Set"), QStringLiteral("设置"), QStringLiteral("打开或关闭设置"));
    TBtn_Print = toolButton(bar, QStringLiteral("TBtn_Print"), QStringLiteral("打印导出"),
                            QStringLiteral("将列表中数据打印或到出为Excel"));
    TBtn_ListViewStyle = toolButton(bar, QStringLiteral("TBtn_ListViewStyle"), QStringLiteral(" 样式"));
    // The style menu opens on any click of its button. Its three actions choose the quick,
    // fixed-column and list views, which are stack indexes 0, 1 and 2.
    MM_ListViewStyle = new QMenu(TBtn_ListViewStyle);
    MM_ListViewStyle->setObjectName(QStringLiteral("MM_ListViewStyle"));
    MM_LVS_DB = MM_ListViewStyle->addAction(QStringLiteral("快速查看模式"));
    MM_LVS_DB->setObjectName(QStringLiteral("MM_LVS_DB"));
    MM_LVS_SG = MM_ListViewStyle->addAction(QStringLiteral("可固定列模式"));
    MM_LVS_SG->setObjectName(QStringLiteral("MM_LVS_SG"));
    MM_LVS_LV = MM_ListViewStyle->addAction(QStringLiteral("可显提示模式"));
    MM_LVS_LV->setObjectName(QStringLiteral("MM_LVS_LV"));
    TBtn_ListViewStyle->setMenu(MM_ListViewStyle);
    TBtn_ListViewStyle->setPopupMode(QToolButton::InstantPopup);
    const QList<std::pair<QToolButton *, QStyle::StandardPixmap>> buttons = {
        {TBtn_Close, QStyle::SP_DialogCloseButton}, {TBtn_ReFresh, QStyle::SP_BrowserReload},
        {TBtn_New, QStyle::SP_FileIcon},            {TBtn_Edit, QStyle::SP_FileDialogDetailedView},
        {TBtn_Delet, QStyle::SP_TrashIcon},         {TBtn_Stat, QStyle::SP_FileDialogInfoView},
        {TBtn_Search, QStyle::SP_FileDialogContentsView}, {TBtn_Set, QStyle::SP_FileDialogListView},
        {TBtn_Print, QStyle::SP_DialogSaveButton},  {TBtn_ListViewStyle, QStyle::SP_FileDialogListView}};
    // Every toolbar button gets a standard style icon above its text and is added in the order of
    // the list.
    for (const auto &[button, pixmap] : buttons) {
        button->setIcon(style()->standardIcon(pixmap));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->addWidget(button);
    }

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    // The left panel, centre and right panel are added in that order. Only the centre, at index 1,
    // stretches with the window, and 190, 800 and 260 are the starting widths.
    Splitter1->addWidget(buildLeftPanel());
    Splitter1->addWidget(buildCentre());
    Splitter1->addWidget(buildRightPanel());
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({190, 800, 260});
    setCentralWidget(Splitter1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("SB_Main"));
    setStatusBar(status);
    // Six status panels are made, the first labelled 提示信息 and narrower than the rest. emptyViews
    // clears panels 2 and 3 by index, so this order must stay.
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(i == 0 ? QStringLiteral("提示信息") : QString(), status);
        panel->setObjectName(QStringLiteral("SB_Main%1").arg(i));
        panel->setMinimumWidth(i == 0 ? 70 : 120);
        SB_Main.append(panel);
        status->addWidget(panel);
    }
    // ListedCount watches the proxy and the two other views' models. Its first callback counts the
    // rows listed in m_countedView, and its second shows the numbers. It is created last because
    // SG_Main, LV_Main and m_proxy exist only after buildCentre.
    m_listedCount = new platform::ListedCount(
        {m_proxy, SG_Main->model(), LV_Main->model()}, [this] { return rowsListedIn(m_countedView); },
        [this](const platform::ListedCount::Numbers &numbers) { showListedCount(numbers); }, this);
}

QWidget *TFmMyFormModal_f::buildLeftPanel()
{
    Pnl_Left = new QWidget(this);
    Pnl_Left->setObjectName(QStringLiteral("Pnl_Left"));
    // A minimum width of 1 lets the close buttons squeeze the panel to one pixel. Because
    // Splitter1 does not collapse children, the panel never disappears entirely.
    Pnl_Left->setMinimumWidth(1);
    auto *layout = new QVBoxLayout(Pnl_Left);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    Pnl_Month = new QWidget(Pnl_Left);
    Pnl_Month->setObjectName(QStringLiteral("Pnl_Month"));
    auto *month = new QHBoxLayout(Pnl_Month);
    month->setContentsMargins(0, 0, 0, 0);
    ChB_viewByMonth = new QCheckBox(QStringLiteral("按年月察看"), Pnl_Month);
    ChB_viewByMonth->setObjectName(QStringLiteral("ChB_viewByMonth"));
    SEdt_Year = new QSpinBox(Pnl_Month);
    SEdt_Year->setObjectName(QStringLiteral("SEdt_Year"));
    // The year box accepts years 1900 to 2999.
    SEdt_Year->setRange(1900, 2999);
    month->addWidget(ChB_viewByMonth);
    month->addWidget(SEdt_Year, 1);
    month->addWidget(new QLabel(QStringLiteral("年"), Pnl_Month));
    layout->addWidget(Pnl_Month);

    // Each panel fills its own background, so the palette colour paintFilterPanel sets is visible.
    auto panel = [this](const QString &name) {
        auto *p = new ClickPanel(Pnl_Left);
        p->setObjectName(name);
        p->setAutoFillBackground(true);
        p->setMinimumHeight(24);
        p->setAlignment(Qt::AlignCenter);
        return p;
    };
    // The two topic panels sit above the department tree panel. applyConfig shows or hides them by
    // config.
    Pnl_LeftTop2 = panel(QStringLiteral("Pnl_LeftTop2"));
    Pnl_LeftTop3 = panel(QStringLiteral("Pnl_LeftTop3"));
    Pnl_LeftTop = panel(QStringLiteral("Pnl_LeftTop"));
    Pnl_LeftTop->setText(QStringLiteral("部门导航树"));
    layout->addWidget(Pnl_LeftTop2);
    layout->addWidget(Pnl_LeftTop3);
    auto *treeLine = new QHBoxLayout;
    treeLine->addWidget(Pnl_LeftTop, 1);
    SBtn_CloseLTv = toolButton(Pnl_Left, QStringLiteral("SBtn_CloseLTv"), QStringLiteral("×"),
                               QStringLiteral("关闭部门导航树"));
    treeLine->addWidget(SBtn_CloseLTv);
    layout->addLayout(treeLine);

    Pnl_SearchList = new QWidget(Pnl_Left);
    Pnl_SearchList->setObjectName(QStringLiteral("Pnl_SearchList"));
    auto *search = new QGridLayout(Pnl_SearchList);
    search->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(QStringLiteral("查询"), Pnl_SearchList);
    heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    SBtn_ClosePnl_SearchList = toolButton(Pnl_SearchList, QStringLiteral("SBtn_ClosePnl_SearchList"),
                                          QStringLiteral("×"), QStringLiteral("关闭查询"));
    CbB_ListTitleTextSet = new QComboBox(Pnl_SearchList);
    CbB_ListTitleTextSet->setObjectName(QStringLiteral("CbB_ListTitleTextSet"));
    CbB_ListTitleFieldSet = new QComboBox(Pnl_SearchList);
    CbB_ListTitleFieldSet->setObjectName(QStringLiteral("CbB_ListTitleFieldSet"));
    // The field box is hidden. It holds, at each index, the column for the caption at the same
    // index in the visible box, and follows that box's current index.
    CbB_ListTitleFieldSet->hide();
    CbB_SearchTxt = new QComboBox(Pnl_SearchList);
    CbB_SearchTxt->setObjectName(QStringLiteral("CbB_SearchTxt"));
    CbB_SearchTxt->setEditable(true);
    // The window's event filter turns Return or Enter typed in the search text into a search.
    CbB_SearchTxt->installEventFilter(this);
    RBtn_Fuzzy = new QRadioButton(QStringLiteral("模糊"), Pnl_SearchList);
    RBtn_Fuzzy->setObjectName(QStringLiteral("RBtn_Fuzzy"));
    RBtn_Fuzzy->setChecked(true);
    RBtn_Exact = new QRadioButton(QStringLiteral("精确"), Pnl_SearchList);
    RBtn_Exact->setObjectName(QStringLiteral("RBtn_Exact"));
    SBtn_ListSearch = toolButton(Pnl_SearchList, QStringLiteral("SBtn_ListSearch"), QStringLiteral("查询"));
    SBtn_ListSearch->setAutoRaise(false);
    search->addWidget(heading, 0, 0);
    search->addWidget(SBtn_ClosePnl_SearchList, 0, 2, Qt::AlignRight);
    search->addWidget(new QLabel(QStringLiteral("条件:"), Pnl_SearchList), 1, 0);
    search->addWidget(CbB_ListTitleTextSet, 1, 1, 1, 2);
    search->addWidget(new QLabel(QStringLiteral("内容:"), Pnl_SearchList), 2, 0);
    search->addWidget(CbB_SearchTxt, 2, 1, 1, 2);
    search->addWidget(RBtn_Fuzzy, 3, 0);
    search->addWidget(RBtn_Exact, 3, 1);
    search->addWidget(SBtn_ListSearch, 3, 2);
    search->addWidget(CbB_ListTitleFieldSet, 4, 0);
    Pnl_SearchList->hide();
    layout->addWidget(Pnl_SearchList);

    auto *navLine = new QHBoxLayout;
    auto *nav = new QLabel(QStringLiteral("分类导航"), Pnl_Left);
    nav->setObjectName(QStringLiteral("Lbl_Navigation"));
    navLine->addWidget(nav, 1);
    SBtn_CloseLeftPnl = toolButton(Pnl_Left, QStringLiteral("SBtn_CloseLeftPnl"), QStringLiteral("×"),
                                   QStringLiteral("关闭导航树"));
    navLine->addWidget(SBtn_CloseLeftPnl);
    layout->addLayout(navLine);

    // The left stack holds the department tree at index 0 and a two-column list at index 1.
    Nb_Left = new QStackedWidget(Pnl_Left);
    Nb_Left->setObjectName(QStringLiteral("Nb_Left"));
    TV_Left = new QTreeWidget(Nb_Left);
    TV_Left->setObjectName(QStringLiteral("TV_Left"));
    TV_Left->setHeaderHidden(true);
    LV_Left = new QTreeWidget(Nb_Left);
    LV_Left->setObjectName(QStringLiteral("LV_Left"));
    LV_Left->setRootIsDecorated(false);
    LV_Left->setHeaderLabels({QString(), QStringLiteral("名称")});
    LV_Left->setColumnWidth(0, 40);
    LV_Left->setColumnWidth(1, 105);
    LV_Left->header()->setSectionsClickable(true);
    setStripes(LV_Left, StripeColor);
    Nb_Left->addWidget(TV_Left);
    Nb_Left->addWidget(LV_Left);
    layout->addWidget(Nb_Left, 1);
    return Pnl_Left;
}

QWidget *TFmMyFormModal_f::buildCentre()
{
    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("Pnl_Center"));
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    Pnl_CenterTop = new QWidget(centre);
    Pnl_CenterTop->setObjectName(QStringLiteral("Pnl_CenterTop"));
    auto *paging = new QHBoxLayout(Pnl_CenterTop);
    paging->setContentsMargins(4, 2, 4, 2);
    Lbl_ContCols = new QLabel(QStringLiteral("固定列数:"), Pnl_CenterTop);
    SEdt_ContCols = new QSpinBox(Pnl_CenterTop);
    SEdt_ContCols->setObjectName(QStringLiteral("SEdt_ContCols"));
    SEdt_ContCols->setRange(0, 99);
    // One column starts fixed: the leading number column of the grid view.
    SEdt_ContCols->setValue(1);
    SEdt_ContCols->setToolTip(QStringLiteral("固定左边列数,方便横向滚动浏览"));
    SEdt_PageListCount = new QSpinBox(Pnl_CenterTop);
    SEdt_PageListCount->setObjectName(QStringLiteral("SEdt_PageListCount"));
    SEdt_PageListCount->setRange(1, 1000000);
    SEdt_PageListCount->setValue(50);
    SBtn_PageListPre = toolButton(Pnl_CenterTop, QStringLiteral("SBtn_PageListPre"), QStringLiteral("上页"));
    SBtn_PageListNext = toolButton(Pnl_CenterTop, QStringLiteral("SBtn_PageListNext"), QStringLiteral("下页"));
    SBtn_ExportListText = toolButton(Pnl_CenterTop, QStringLiteral("SBtn_ExportListText"), QStringLiteral("导文本"));
    paging->addWidget(Lbl_ContCols);
    paging->addWidget(SEdt_ContCols);
    paging->addSpacing(12);
    paging->addWidget(new QLabel(QStringLiteral("每页记录:"), Pnl_CenterTop));
    paging->addWidget(SEdt_PageListCount);
    paging->addWidget(SBtn_PageListPre);
    paging->addWidget(SBtn_PageListNext);
    paging->addWidget(SBtn_ExportListText);
    paging->addStretch(1);
    layout->addWidget(Pnl_CenterTop);
    Pnl_CenterTop->hide(); // the quick view, shown first, pages nothing

    Nb_Main = new QStackedWidget(centre);
    Nb_Main->setObjectName(QStringLiteral("Nb_Main"));
    DB_Main = new QTableView(Nb_Main);
    DB_Main->setObjectName(QStringLiteral("DB_Main"));
    // The quick view reads ADOQy_Main through a table model, then through a RecordListProxy. The
    // proxy takes the stripe colour now and the list's config in applyConfig.
    m_model = new platform::QueryTableModel(ADOQy_Main, this);
    m_proxy = new RecordListProxy(StripeColor, this);
    m_proxy->setSourceModel(m_model);
    DB_Main->setModel(m_proxy);
    DB_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Main->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DB_Main->horizontalHeader()->setSectionsMovable(true);
    DB_Main->verticalHeader()->setDefaultSectionSize(22);
    // SG_Main starts with two columns and two rows, with row 0 hidden. Row 0 holds the column
    // titles as items and records start at row 1, which is why paintGridRows begins there.
    SG_Main = new FixedColumnGrid(Nb_Main);
    SG_Main->setObjectName(QStringLiteral("SG_Main"));
    SG_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG_Main->verticalHeader()->hide();
    SG_Main->verticalHeader()->setDefaultSectionSize(22);
    SG_Main->setSelectionMode(QAbstractItemView::SingleSelection);
    SG_Main->setColumnCount(2);
    SG_Main->setRowCount(2);
    SG_Main->setRowHidden(0, true);
    LV_Main = new QTreeWidget(Nb_Main);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV_Main->header()->setSectionsClickable(true);
    LV_Main->header()->setStretchLastSection(false);
    platform::setListGridLines(LV_Main, true);
    setStripes(LV_Main, StripeColor);
    // The stack order must match View: DB_Main is QuickView (0), SG_Main is GridView (1) and
    // LV_Main is ListView (2). currentView casts the stack index directly.
    Nb_Main->addWidget(DB_Main);
    Nb_Main->addWidget(SG_Main);
    Nb_Main->addWidget(LV_Main);
    layout->addWidget(Nb_Main, 1);
    return centre;
}

QWidget *TFmMyFormModal_f::buildRightPanel()
{
    Pnl_Right = new QWidget(this);
    Pnl_Right->setObjectName(QStringLiteral("Pnl_Right"));
    auto *layout = new QVBoxLayout(Pnl_Right);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    BitBtn_CloseListTitleSet = toolButton(Pnl_Right, QStringLiteral("BitBtn_CloseListTitleSet"), QStringLiteral("×"),
                                          QStringLiteral("关闭设置"));
    top->addWidget(BitBtn_CloseListTitleSet);
    layout->addLayout(top);
    PC_Set = new QTabWidget(Pnl_Right);
    PC_Set->setObjectName(QStringLiteral("PC_Set"));
    layout->addWidget(PC_Set, 1);

    auto *show = new QWidget(PC_Set);
    auto *showLayout = new QVBoxLayout(show);
    auto *colours = new QHBoxLayout;
    colours->addWidget(new QLabel(QStringLiteral("列头颜色："), show));
    RBtn_ListOrTreeBlue = new QRadioButton(QStringLiteral("蓝色"), show);
    RBtn_ListOrTreeBlue->setObjectName(QStringLiteral("RBtn_ListOrTreeBlue"));
    RBtn_ListOrTreeBlue->setChecked(true);
    RBtn_ListOrTreeRed = new QRadioButton(QStringLiteral("橙色"), show);
    RBtn_ListOrTreeRed->setObjectName(QStringLiteral("RBtn_ListOrTreeRed"));
    RBtn_ListOrTreeGra = new QRadioButton(QStringLiteral("灰色"), show);
    RBtn_ListOrTreeGra->setObjectName(QStringLiteral("RBtn_ListOrTreeGra"));
    for (QRadioButton *r : {RBtn_ListOrTreeBlue, RBtn_ListOrTreeRed, RBtn_ListOrTreeGra})
        colours->addWidget(r);
    colours->addStretch(1);
    showLayout->addLayout(colours);
    auto *titleButtons = new QHBoxLayout;
    SBtn_reFreshListTitle = toolButton(show, QStringLiteral("SBtn_reFreshListTitle"), QStringLiteral("刷新列头"));
    SBtn_SelectAllTitle = toolButton(show, QStringLiteral("SBtn_SelectAllTitle"), QStringLiteral("全选"));
    SBtn_UnSelectAllTitle = toolButton(show, QStringLiteral("SBtn_UnSelectAllTitle"), QStringLiteral("反选"));
    for (QToolButton *b : {SBtn_reFreshListTitle, SBtn_SelectAllTitle, SBtn_UnSelectAllTitle}) {
        b->setAutoRaise(false);
        titleButtons->addWidget(b);
    }
    titleButtons->addStretch(1);
    showLayout->addLayout(titleButtons);
    LV_ListTitleSet = new QTreeWidget(show);
    LV_ListTitleSet->setObjectName(QStringLiteral("LV_ListTitleSet"));
    LV_ListTitleSet->setRootIsDecorated(false);
    LV_ListTitleSet->setHeaderLabels({QStringLiteral("显示"), QStringLiteral("序号"), QStringLiteral("标题名称"),
                                      QStringLiteral("宽度"), QStringLiteral("字段")});
    LV_ListTitleSet->setColumnWidth(0, 40);
    LV_ListTitleSet->setColumnWidth(1, 40);
    LV_ListTitleSet->setColumnHidden(3, true);
    LV_ListTitleSet->setColumnHidden(4, true);
    setStripes(LV_ListTitleSet, ColumnSetStripe);
    showLayout->addWidget(LV_ListTitleSet, 1);
    PC_Set->addTab(show, QStringLiteral("显示"));

    auto *print = new QWidget(PC_Set);
    auto *printLayout = new QGridLayout(print);
    Mm_PrSetCapt = new QPlainTextEdit(print);
    Mm_PrSetCapt->setObjectName(QStringLiteral("Mm_PrSetCapt"));
    // The caption starts centred, the page head left and the page foot right.
    CbB_PrintSet_Capt = positionBox(print, QStringLiteral("CbB_PrintSet_Capt"), 1);
    Edt_PrintSet_PageHead = new QLineEdit(print);
    Edt_PrintSet_PageHead->setObjectName(QStringLiteral("Edt_PrintSet_PageHead"));
    CbB_PrintSet_Head = positionBox(print, QStringLiteral("CbB_PrintSet_Head"), 0);
    Edt_PrintSet_PageFoot = new QLineEdit(print);
    Edt_PrintSet_PageFoot->setObjectName(QStringLiteral("Edt_PrintSet_PageFoot"));
    CbB_PrintSet_Foot = positionBox(print, QStringLiteral("CbB_PrintSet_Foot"), 2);
    SBtn_PrintDBList = toolButton(print, QStringLiteral("SBtn_PrintDBList"), QStringLiteral("预览打印(还可导为Excel)"));
    SBtn_PrintDBList->setAutoRaise(false);
    printLayout->addWidget(new QLabel(QStringLiteral("标题(可以单行或多行):"), print), 0, 0, 1, 2);
    printLayout->addWidget(Mm_PrSetCapt, 1, 0, 1, 2);
    printLayout->addWidget(new QLabel(QStringLiteral("标题位置"), print), 2, 0);
    printLayout->addWidget(CbB_PrintSet_Capt, 2, 1);
    printLayout->addWidget(new QLabel(QStringLiteral("页眉:"), print), 3, 0, 1, 2);
    printLayout->addWidget(Edt_PrintSet_PageHead, 4, 0, 1, 2);
    printLayout->addWidget(new QLabel(QStringLiteral("页眉位置"), print), 5, 0);
    printLayout->addWidget(CbB_PrintSet_Head, 5, 1);
    printLayout->addWidget(new QLabel(QStringLiteral("页脚:"), print), 6, 0, 1, 2);
    printLayout->addWidget(Edt_PrintSet_PageFoot, 7, 0, 1, 2);
    printLayout->addWidget(new QLabel(QStringLiteral("页脚位置"), print), 8, 0);
    printLayout->addWidget(CbB_PrintSet_Foot, 8, 1);
    printLayout->addWidget(SBtn_PrintDBList, 9, 0, 1, 2);
    printLayout->addWidget(new QLabel(QStringLiteral("鼠标拖动列头可调整打印宽度"), print), 10, 0, 1, 2);
    printLayout->setRowStretch(11, 1);
    PC_Set->addTab(print, QStringLiteral("打印"));
    // The settings panel starts hidden. TBtn_Set and its own close button toggle it.
    Pnl_Right->hide();
    return Pnl_Right;
}

void TFmMyFormModal_f::connectHandlers()
{
    const QList<std::pair<QToolButton *, void (TFmMyFormModal_f::*)()>> clicks = {
        {TBtn_Close, &TFmMyFormModal_f::TBtn_CloseClick},
        {TBtn_ReFresh, &TFmMyFormModal_f::TBtn_ReFreshClick},
        {TBtn_New, &TFmMyFormModal_f::TBtn_NewClick},
        {TBtn_Edit, &TFmMyFormModal_f::TBtn_EditClick},
        {TBtn_Delet, &TFmMyFormModal_f::TBtn_DeletClick},
        {TBtn_Stat, &TFmMyFormModal_f::TBtn_StatClick},
        {TBtn_Search, &TFmMyFormModal_f::TBtn_SearchClick},
        {TBtn_Set, &TFmMyFormModal_f::TBtn_SetClick},
        {TBtn_Print, &TFmMyFormModal_f::TBtn_PrintClick},
        {SBtn_ListSearch, &TFmMyFormModal_f::SBtn_ListSearchClick},
        {SBtn_PageListPre, &TFmMyFormModal_f::SBtn_PageListPreClick},
        {SBtn_PageListNext, &TFmMyFormModal_f::SBtn_PageListNextClick},
        {SBtn_ExportListText, &TFmMyFormModal_f::SBtn_ExportListTextClick},
        {SBtn_SelectAllTitle, &TFmMyFormModal_f::SBtn_SelectAllTitleClick},
        {SBtn_UnSelectAllTitle, &TFmMyFormModal_f::SBtn_UnSelectAllTitleClick},
        {SBtn_reFreshListTitle, &TFmMyFormModal_f::SBtn_reFreshListTitleClick},
        {SBtn_PrintDBList, &TFmMyFormModal_f::SBtn_PrintDBListClick},
    };
    // Every handler is wrapped in GuardedSlot. The event filter and showEvent call handlers
    // through the same wrapper.
    for (const auto &[button, handler] : clicks)
        connect(button, &QToolButton::clicked, this, GuardedSlot(this, handler));
    connect(SBtn_ClosePnl_SearchList, &QToolButton::clicked, this, GuardedSlot(this, [this]() { Pnl_SearchList->hide(); }));
    connect(BitBtn_CloseListTitleSet, &QToolButton::clicked, this, GuardedSlot(this, [this]() { Pnl_Right->hide(); }));
    for (QToolButton *b : {SBtn_CloseLeftPnl, SBtn_CloseLTv})
        connect(b, &QToolButton::clicked, this, GuardedSlot(this, [this]() {
                    // Closing either left panel hands its width, less one pixel, to the centre.
                    // For example, sizes 190, 800, 260 become 1, 989, 260.
                    QList<int> sizes = Splitter1->sizes();
                    sizes[1] += sizes[0] - 1;
                    sizes[0] = 1;
                    Splitter1->setSizes(sizes);
                }));
    connect(MM_LVS_DB, &QAction::triggered, this, GuardedSlot(this, &TFmMyFormModal_f::MM_LVS_DBClick));
    connect(MM_LVS_SG, &QAction::triggered, this, GuardedSlot(this, &TFmMyFormModal_f::MM_LVS_SGClick));
    connect(MM_LVS_LV, &QAction::triggered, this, GuardedSlot(this, &TFmMyFormModal_f::MM_LVS_LVClick));
    connect(Pnl_LeftTop, &ClickPanel::pressed, this, GuardedSlot(this, &TFmMyFormModal_f::Pnl_LeftTopMouseDown));
    connect(Pnl_LeftTop2, &ClickPanel::pressed, this, GuardedSlot(this, &TFmMyFormModal_f::Pnl_LeftTop2MouseDown));
    connect(Pnl_LeftTop3, &ClickPanel::pressed, this, GuardedSlot(this, &TFmMyFormModal_f::Pnl_LeftTop3MouseDown));
    connect(ChB_viewByMonth, &QCheckBox::clicked, this, GuardedSlot(this, &TFmMyFormModal_f::ChB_viewByMonthClick));
    connect(SEdt_Year, &QSpinBox::valueChanged, this, GuardedSlot(this, &TFmMyFormModal_f::SEdt_YearChange));
    connect(TV_Left, &QTreeWidget::itemClicked, this, GuardedSlot(this, &TFmMyFormModal_f::TV_LeftClick));
    connect(LV_Left, &QTreeWidget::itemClicked, this, GuardedSlot(this, &TFmMyFormModal_f::LV_LeftClick));
    connect(SEdt_PageListCount, &QSpinBox::editingFinished, this,
            GuardedSlot(this, &TFmMyFormModal_f::SEdt_PageListCountExit));
    connect(RBtn_ListOrTreeBlue, &QRadioButton::clicked, this,
            GuardedSlot(this, &TFmMyFormModal_f::RBtn_ListOrTreeBlueClick));
    connect(RBtn_ListOrTreeRed, &QRadioButton::clicked, this,
            GuardedSlot(this, &TFmMyFormModal_f::RBtn_ListOrTreeRedClick));
    connect(RBtn_ListOrTreeGra, &QRadioButton::clicked, this,
            GuardedSlot(this, &TFmMyFormModal_f::RBtn_ListOrTreeGraClick));
    connect(CbB_ListTitleTextSet, &QComboBox::currentIndexChanged, this,
            GuardedSlot(this, [this](int index) { CbB_ListTitleFieldSet->setCurrentIndex(index); }));
    connect(SG_Main, &QTableWidget::cellPressed, this, GuardedSlot(this, &TFmMyFormModal_f::SG_MainMouseDown));
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmMyFormModal_f::LV_MainColumnClick));
    connect(LV_Left->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmMyFormModal_f::LV_LeftColumnClick));
    connect(DB_Main, &QTableView::doubleClicked, this, GuardedSlot(this, &TFmMyFormModal_f::TBtn_EditClick));
    connect(SG_Main, &QTableWidget::cellDoubleClicked, this, GuardedSlot(this, &TFmMyFormModal_f::TBtn_EditClick));
    connect(LV_Main, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, &TFmMyFormModal_f::TBtn_EditClick));
    // Remembers the last widget of this window to take focus. Focus moving into another window
    // leaves the remembered view unchanged.
    ConnectToApplication(this, &QApplication::focusChanged, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this)
            m_lastFocusedView = now;
    });
    DB_Main->horizontalHeader()->setSectionsClickable(true); // a heading click does nothing
    // Double clicks that reach the stack itself, rather than a cell of one of its views, open the
    // editor just as a row's double click does.
    Nb_Main->installEventFilter(this);
}

bool TFmMyFormModal_f::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter are consumed so that the editable combo box does not also handle the key
    // itself.
    if (watched == CbB_SearchTxt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GuardedSlot(this, &TFmMyFormModal_f::SBtn_ListSearchClick)();
            return true;
        }
    }
    if (watched == Nb_Main && event->type() == QEvent::MouseButtonDblClick) {
        GuardedSlot(this, &TFmMyFormModal_f::TBtn_EditClick)();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFmMyFormModal_f::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs once, on the first show, after the base class has handled the event. Later
    // shows only show the window.
    if (m_shown)
        return;
    m_shown = true;
    GuardedSlot(this, &TFmMyFormModal_f::FormShow)();
}

TFmMyFormModal_f::View TFmMyFormModal_f::currentView() const { return View(Nb_Main->currentIndex()); }

void TFmMyFormModal_f::FormShow()
{
    LoadUserRights();
    // Scheme 0, blue, is already in place from the constructor and the checked blue radio, so only
    // schemes 1 and 2 need applying.
    const int colour = record_list::colourFromSetting(DMhrms->GetRegValue(QStringLiteral("pvfListColor")));
    if (colour == 1) {
        RBtn_ListOrTreeRed->setChecked(true);
        RBtn_ListOrTreeRedClick();
    } else if (colour == 2) {
        RBtn_ListOrTreeGra->setChecked(true);
        RBtn_ListOrTreeGraClick();
    }
    // The page size is set from humivsetp first. pvfListCount, read after the config and catalog
    // are loaded, overrides it when it holds text.
    const QString pageSizeDefault = DMhrms->GetRegValue(QStringLiteral("humivsetp"));
    if (!pageSizeDefault.isEmpty())
        SEdt_PageListCount->setValue(record_list::pageSizeFrom(pageSizeDefault));
    applyConfig();
    LoadFieldCatalog(RecKind);
    const QString pageSize = DMhrms->GetRegValue(QStringLiteral("pvfListCount")).trimmed();
    if (!pageSize.isEmpty())
        SEdt_PageListCount->setValue(record_list::pageSizeFrom(pageSize));
    LoadColumnChoices();
    // With no stored style, the quick view from buildCentre stays. Styles 0, 1 and 2 go through
    // the same handlers as the menu, which also store the choice again.
    const std::optional<int> style = record_list::styleFromSetting(DMhrms->GetRegValue(QStringLiteral("pvfListstyle")));
    if (style == 0)
        MM_LVS_DBClick();
    else if (style == 1)
        MM_LVS_SGClick();
    else if (style == 2)
        MM_LVS_LVClick();
    // The tree and columns load after the view is chosen, so the columns go to the view that is
    // shown.
    ReloadTreeAndColumns();
    setWindowTitle(ListTitle);
}

void TFmMyFormModal_f::LoadUserRights()
{
    // All rights start off. An unknown list kind, a failed read or a group without a rights row
    // therefore leaves every operation refused.
    CanNew = CanEdit = CanDelete = CanExport = CanPrint = CanReserve1 = CanReserve2 = false;
    const std::optional<record_list::RecordListConfig> config = record_list::configFor(RecKind);
    if (!config)
        return;
    const platform::Outcome<OperationRights> rights = ReadCurrentGroupRights(config->rightsResource);
    if (!platform::succeeded(rights) || !rights->found)
        return;
    CanNew = rights->iNew != 0;
    CanEdit = rights->iEdit != 0;
    CanDelete = rights->iDelete != 0;
    CanExport = rights->iExport != 0;
    CanPrint = rights->iPrint != 0;
    CanReserve1 = rights->iReserve1 != 0;
    CanReserve2 = rights->iReserve2 != 0;
}

void TFmMyFormModal_f::applyConfig()
{
    // An unknown RecKind falls back to a default-constructed config. Only a non-zero kind sets the
    // window icon.
    Config = record_list::configFor(RecKind).value_or(record_list::RecordListConfig{});
    ListTitle = Config.ListTitle;
    m_proxy->setConfig(Config);
    if (Config.kind != 0)
        setWindowIcon(DMhrms->ilCommon.icon(Config.iconIndex));
    // The month panel shows only when the config names a date field.
    Pnl_Month->setVisible(!Config.DateField.isEmpty());
    const QList<ClickPanel *> panels = {Pnl_LeftTop2, Pnl_LeftTop3};
    // There are at most two topic panels. Each shown panel takes the caption of the topic at its
    // index; for example, one topic shows Pnl_LeftTop2 and hides Pnl_LeftTop3.
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const bool shown = i < Config.topicPanels.size();
        panels.at(i)->setVisible(shown);
        if (shown)
            panels.at(i)->setText(Config.topicPanels.at(i).caption);
    }
    // The department tree panel starts as the chosen filter panel.
    paintFilterPanel(Pnl_LeftTop);
}

void TFmMyFormModal_f::LoadFieldCatalog(int kind)
{
    CbB_ListTitleTextSet->clear();
    CbB_ListTitleFieldSet->clear();
    // Both boxes are cleared first, so an unknown kind leaves them empty. Otherwise they are
    // filled in step, with a caption and its column at the same index.
    const std::optional<record_list::RecordListConfig> config = record_list::configFor(kind);
    if (!config)
        return;
    for (const record_list::CatalogEntry &entry : config->catalog) {
        CbB_ListTitleTextSet->addItem(entry.caption);
        CbB_ListTitleFieldSet->addItem(entry.column);
    }
    CbB_ListTitleTextSet->setCurrentIndex(0);
    CbB_ListTitleFieldSet->setCurrentIndex(0);
}

void TFmMyFormModal_f::LoadColumnChoices()
{
    LV_ListTitleSet->clear();
    for (const record_list::ColumnChoice &choice : record_list::columnChoices(Config)) {
        auto *item = new QTreeWidgetItem(LV_ListTitleSet);
        // Every column choice starts checked, so a freshly loaded list shows all columns.
        item->setCheckState(0, Qt::Checked);
        item->setText(1, choice.order);
        item->setText(2, choice.caption);
        item->setText(3, QString::number(choice.width));
        item->setText(4, choice.field);
    }
}

QList<record_list::ColumnChoice> TFmMyFormModal_f::checkedColumns() const
{
    QList<record_list::ColumnChoice> out;
    for (int i = 0; i < LV_ListTitleSet->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV_ListTitleSet->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out.append({item->text(1), item->text(2), item->text(3).toInt(), item->text(4)});
    }
    return out;
}

int TFmMyFormModal_f::checkedColumnCount() const { return TDMhrms::CheckedCount(LV_ListTitleSet); }

void TFmMyFormModal_f::ReloadTreeAndColumns()
{
    FixedCols = SEdt_ContCols->value();
    PageSize = SEdt_PageListCount->value();
    // The department tree is rebuilt from DeptCodes, and its first top-level item is opened.
    DMhrms->BuildDeptTree(TV_Left, DeptCodes);
    if (TV_Left->topLevelItemCount() > 0)
        TV_Left->topLevelItem(0)->setExpanded(true);
    ApplyListColumns();
    setFixedColumnsFromBox();
}

void TFmMyFormModal_f::setFixedColumnsFromBox()
{
    // The fixed column count applies only while it is below the grid's column count. A box value
    // at or above it leaves the previous fixed columns, and the rows are repainted either way.
    if (SEdt_ContCols->value() < SG_Main->columnCount())
        SG_Main->setFixedColumns(SEdt_ContCols->value());
    paintGridRows();
}

void TFmMyFormModal_f::ApplyListColumns()
{
    const QList<record_list::ColumnChoice> columns = checkedColumns();
    QStringList fields;
    QStringList captions;
    for (const record_list::ColumnChoice &c : columns) {
        fields << c.field;
        captions << c.caption;
    }
    const QString headerStyle = QStringLiteral("QHeaderView::section { background-color: %1; padding: 2px; "
                                               "border: 1px solid #a0a0a0; }")
                                    .arg(TitleColor.name());
    switch (currentView()) {
    case QuickView:
        // The model takes the checked fields with their captions. GridCaptions keeps the captions
        // the quick view shows.
        m_model->setColumns(fields, captions);
        GridCaptions = captions;
        for (qsizetype c = 0; c < columns.size(); ++c)
            DB_Main->setColumnWidth(int(c), columns.at(c).width);
        DB_Main->horizontalHeader()->setStyleSheet(headerStyle);
        break;
    case GridView: {
        // The grid gets one more column than the choices, for the leading number column, which is
        // 36 pixels wide. It always keeps at least the title row.
        SG_Main->setColumnCount(int(columns.size()) + 1);
        if (SG_Main->rowCount() < 1)
            SG_Main->setRowCount(1);
        QStringList titles{QStringLiteral("No.")};
        titles << captions;
        // The titles go both into the hidden row 0 as items and into the header labels.
        for (int c = 0; c < titles.size(); ++c)
            SG_Main->setItem(0, c, new QTableWidgetItem(titles.at(c)));
        SG_Main->setRowHidden(0, true);
        SG_Main->setHorizontalHeaderLabels(titles);
        SG_Main->setColumnWidth(0, 36);
        for (qsizetype c = 0; c < columns.size(); ++c)
            SG_Main->setColumnWidth(int(c) + 1, columns.at(c).width);
        SG_Main->horizontalHeader()->setStyleSheet(headerStyle);
        paintGridRows();
        fitFigures();
        break;
    }
    case ListView: {
        // Updates stay off while the columns are rebuilt and widened, so the list repaints once.
        LV_Main->setUpdatesEnabled(false);
        QStringList titles{QStringLiteral("序号")};
        titles << captions;
        LV_Main->setColumnCount(int(titles.size()));
        LV_Main->setHeaderLabels(titles);
        // Room for the item image and a three-digit number.
        LV_Main->setColumnWidth(0, 60);
        for (qsizetype c = 0; c < columns.size(); ++c)
            LV_Main->setColumnWidth(int(c) + 1, columns.at(c).width);
        fitFigures();
        LV_Main->setUpdatesEnabled(true);
        break;
    }
    }
}

void TFmMyFormModal_f::paintGridRows()
{
    // Row 0, the hidden title row, is skipped, and missing cells get items so they can be
    // coloured. Fixed columns take the title colour; the rest alternate, with even rows striped
    // and odd rows white, so row 1 is white and row 2 is striped.
    for (int r = 1; r < SG_Main->rowCount(); ++r)
        for (int c = 0; c < SG_Main->columnCount(); ++c) {
            QTableWidgetItem *item = SG_Main->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                SG_Main->setItem(r, c, item);
            }
            item->setBackground(c < SG_Main->fixedColumns() ? TitleColor
                                                            : (r % 2 == 0 ? StripeColor : QColor(Qt::white)));
        }
    // The fixed part of the grid is brought in line with the main grid after the colours change.
    SG_Main->syncFixedView();
}

void TFmMyFormModal_f::paintFilterPanel(ClickPanel *chosen)
{
    for (ClickPanel *p : {Pnl_LeftTop, Pnl_LeftTop2, Pnl_LeftTop3}) {
        const bool on = p == chosen;
        // The chosen panel is sunken with a two-pixel frame on the ChosenPanel colour. The others
        // are raised on the application's button colour.
        p->setFrameStyle(QFrame::Panel | (on ? QFrame::Sunken : QFrame::Raised));
        p->setLineWidth(on ? 2 : 1);
        QPalette palette = p->palette();
        palette.setColor(QPalette::Window, on ? ChosenPanel : QApplication::palette().color(QPalette::Button));
        p->setPalette(palette);
    }
}

void TFmMyFormModal_f::applyColour(int scheme)
{
    // Scheme 0 is blue, 1 orange and 2 the application's button colour; any other number is blue.
    // The number is stored in pvfListColor, which FormShow reads back.
    TitleColor = scheme == 1 ? OrangeTitle : scheme == 2 ? QApplication::palette().color(QPalette::Button) : BlueTitle;
    DMhrms->SetRegValue(QStringLiteral("pvfListColor"), QString::number(scheme));
    // The tree's background picture: a soft wash of the scheme's colour (grey keeps the last one).
    if (scheme != 2)
        TV_Left->setStyleSheet(QStringLiteral("QTreeWidget { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                              "stop:0 white, stop:1 %1); }")
                                   .arg(TitleColor.lighter(125).name()));
    const QString headerStyle = QStringLiteral("QHeaderView::section { background-color: %1; padding: 2px; "
                                               "border: 1px solid #a0a0a0; }")
                                    .arg(TitleColor.name());
    // Both headers are restyled whichever view is shown. ApplyListColumns builds the same style
    // text when it rebuilds columns.
    DB_Main->horizontalHeader()->setStyleSheet(headerStyle);
    SG_Main->horizontalHeader()->setStyleSheet(headerStyle);
    paintGridRows();
}

void TFmMyFormModal_f::RBtn_ListOrTreeBlueClick() { applyColour(0); }
void TFmMyFormModal_f::RBtn_ListOrTreeRedClick() { applyColour(1); }
void TFmMyFormModal_f::RBtn_ListOrTreeGraClick() { applyColour(2); }

void TFmMyFormModal_f::chooseView(View view)
{
    // The view shown before is kept, so a failed read can turn back to it.
    const View before = currentView();
    turnToView(view);
    // The rows of the last read, under their description, are listed in the
    // new view; the print panel beside it prints them. A read that fails
    // leaves the view shown before with its rows.
    if (view != before && m_listedRead && fillRecords(m_listedRead->filter, view, PageEnd) < 0) {
        // Turning back writes the earlier style to the registry again, since turnToView stores
        // every view it turns to.
        turnToView(before);
        return;
    }
    // With no listed read, the rows shown belong to no description, so the shown list and every
    // view are emptied.
    if (view != before && !m_listedRead) {
        m_shownList.clear();
        emptyViews();
    }
    // The other views hold no rows: none is listed under a description of
    // another read once it is chosen again.
    if (view != GridView) {
        SG_Main->clearContents();
        SG_Main->setColumnCount(2);
        SG_Main->setRowCount(2);
        SG_Main->setRowHidden(0, true);
    }
    if (view != ListView)
        LV_Main->clear();
    if (view != QuickView) {
        // Closing the query and refreshing empties the quick view whenever another view is chosen.
        ADOQy_Main.close();
        refreshQuickView();
    }
    // Columns are applied again after the views are cleared, so the chosen view ends with the
    // checked columns.
    ApplyListColumns();
}

void TFmMyFormModal_f::turnToView(View view)
{
    // The view's number is both the stack index and the stored pvfListstyle value. Paging shows
    // for the grid and list views, and the fixed column count only for the grid.
    Nb_Main->setCurrentIndex(view);
    DMhrms->SetRegValue(QStringLiteral("pvfListstyle"), QString::number(view));
    Pnl_CenterTop->setVisible(view != QuickView);
    Lbl_ContCols->setVisible(view == GridView);
    SEdt_ContCols->setVisible(view == GridView);
    ApplyListColumns();
}

void TFmMyFormModal_f::fitFigures()
{
    // Value columns in both the grid and the list widen to their content. The grid's fixed part is
    // then synced to the new widths.
    platform::widenValueColumnsToContent(SG_Main);
    platform::widenValueColumnsToContent(LV_Main);
    SG_Main->syncFixedView();
}

void TFmMyFormModal_f::emptyViews()
{
    // Unlike chooseView's reset, this keeps the grid's column count and leaves one hidden title
    // row. m_listedRead is reset last, so nothing describes the emptied views.
    SG_Main->clearContents();
    SG_Main->setRowCount(1);
    SG_Main->setRowHidden(0, true);
    LV_Main->clear();
    ADOQy_Main.close();
    refreshQuickView();
    // The listed count forgets its numbers, and status panels 2 and 3 are cleared to match.
    m_listedCount->forget();
    SB_Main.at(2)->clear();
    SB_Main.at(3)->clear();
    m_listedRead.reset();
}

void TFmMyFormModal_f::MM_LVS_DBClick() { chooseView(QuickView); }
void TFmMyFormModal_f::MM_LVS_SGClick() { chooseView(GridView); }
void TFmMyFormModal_f::MM_LVS_LVClick() { chooseView(ListView); }

void TFmMyFormModal_f::SEdt_PageListCountExit()
{
    // Only a non-blank page size is stored. PageSize itself takes the box's value only in
    // ReloadTreeAndColumns.
    const QString text = SEdt_PageListCount->text().trimmed();
    if (!text.isEmpty())
        DMhrms->SetRegValue(QStringLiteral("pvfListCount"), text);
}

void TFmMyFormModal_f::SBtn_SelectAllTitleClick() { TDMhrms::CheckAllItems(LV_ListTitleSet, 0); }
// Inverts every column's tick in column 0 of the settings list.
void TFmMyFormModal_f::SBtn_UnSelectAllTitleClick() { TDMhrms::InvertChecks(LV_ListTitleSet, 0); }

void TFmMyFormModal_f::SBtn_reFreshListTitleClick()
{
    // At least one column must stay checked. With none checked, a notice is shown and the current
    // columns stay.
    if (checkedColumnCount() == 0) {
        platform::notice(QStringLiteral("提示"),
                         QStringLiteral("您一个列头项目也没选择，不能刷新\n请至少选择一个列头"));
        return;
    }
    ApplyListColumns();
    setFixedColumnsFromBox();
}

void TFmMyFormModal_f::TBtn_CloseClick() { close(); }
// Refresh reloads the department tree and reapplies the columns and fixed columns. It does not
// read records again.
void TFmMyFormModal_f::TBtn_ReFreshClick() { ReloadTreeAndColumns(); }
void TFmMyFormModal_f::TBtn_StatClick() { DMhrms->OpenStatHuman(RecKind); }
// Each click toggles the search panel between shown and hidden.
void TFmMyFormModal_f::TBtn_SearchClick() { Pnl_SearchList->setVisible(Pnl_SearchList->isHidden()); }
// Each click toggles the settings panel between shown and hidden.
void TFmMyFormModal_f::TBtn_SetClick() { Pnl_Right->setVisible(Pnl_Right->isHidden()); }
