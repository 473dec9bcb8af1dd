/*
 * Employee browser window. The left side has the department tree, status-class buttons and a
 * photo; the centre has a search bar and a paged employee list; the right has a column-layout
 * panel. Choosing a node or a class goes through showDepartment and ShownList into
 * readEmployeeList, which reads counts and one page without touching the window. showListRead then
 * commits the statements, page end, status panels, rows and counts together. Searches store a
 * search subject, and readFor uses it when the list is read again. FormShow runs once, on the
 * first show, and loads rights, page size, column layout and tree before anything is listed.
 */
#include "employees/browser/frm_human.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/layouts/column_layout_store.h"
#include "core/searches/fm_query.h"
#include "core/searches/fm_search_single.h"
#include "employees/photo/fm_show_picture.h"
#include "platform/registry.h"
#include "platform/text/number_format.h"
#include "platform/text/search_title.h"
#include "platform/ui/action_scope.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/key_move_click.h"
#include "platform/widgets/list_grid_lines.h"
#include "platform/widgets/rows_taken_out.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Default single-condition search. It returns false when the dialog is cancelled; otherwise it
// hands back the dialog's trimmed SQL and the condition text shown for it. It is a static
// std::function, so it can be replaced by assignment.
std::function<bool(QWidget *, platform::SqlStatement &, QString &)> TFrmHuman::RunSingleSearch =
    [](QWidget *owner, platform::SqlStatement &result, QString &condition) {
        TFmsearchsingle dialog(owner);
        if (platform::dialogs().runModal(dialog) != QDialog::Accepted)
            return false;
        result = dialog.ResultSQL.trimmed();
        condition = dialog.ResultCondition;
        return true;
    };

// Default combined query. The dialog writes its result into `target` through TargetQuery, a
// pointer that is valid only while this lambda runs. The statement is copied out only when the
// dialog is accepted.
std::function<bool(QWidget *, platform::SqlStatement &)> TFrmHuman::RunGeneralQuery =
    [](QWidget *, platform::SqlStatement &result) {
        TFmQuery dialog;
        dialog.QueryMode = 1;
        dialog.PresetField = 0;
        platform::SqlStatement target;
        dialog.TargetQuery = &target;
        if (platform::dialogs().runModal(dialog) != QDialog::Accepted)
            return false;
        result = target;
        return true;
    };

namespace {

constexpr int AllEmployeesImage = 4;
constexpr int ChosenLayoutImage = 25;
// Marks the tree's "全体员工" node. showDepartment lists that node with an empty department code, not
// a code taken from the tree.
constexpr int AllEmployeesRole = Qt::UserRole + 7;
constexpr int TreeWidth = 150;
// Fixed height of the photo panel above the status buttons.
constexpr int PhotoHeight = 173;

const QString AllEmployeesText = QStringLiteral("全体员工");

struct DefaultColumn {
    const char *field;
    const char *caption;
};
// The list's own columns until a layout is applied.
const DefaultColumn DefaultColumns[] = {
    {"sName", "员工姓名"},     {"sEmplyNo", "员工编号"},   {"sDept", "部门"},        {"sPost", "在职状态"},
    {"sTitle", "职务"},        {"sTechTitle", "职称"},     {"sPhone", "联系电话"},   {"sEMail", "电子邮件"},
    {"sCollege", "毕业院校"},  {"sProfession", "专业"},    {"sIDCard", "身份证号码"}, {"sComputerLevel", "计算机水平"},
    {"sBirthDay", "出生年月"},
};

// The longest ID-card and bank-card numbers, and a name of four characters
// (the longest common Chinese names): their columns open wide enough to show
// them whole.
QString longestValueOf(const QString &field)
{
    // Field names are compared case-insensitively because they come from layouts. For example,
    // "sidcard" yields 17 eights followed by X, 18 characters in all. Any field not named here
    // yields an empty string, and its column is not widened.
    if (field.compare(u"sIDCard", Qt::CaseInsensitive) == 0)
        return QString(17, u'8') + u'X';
    if (field.compare(u"sBankNo", Qt::CaseInsensitive) == 0)
        return QString(19, u'8');
    if (field.compare(u"sName", Qt::CaseInsensitive) == 0)
        return QStringLiteral("欧阳修文");
    return {};
}

struct StatusPanel {
    int status;
    const char *name;
    const char *caption;
};
// The order must match the `panels` array in buildUi, entry by entry. The status-0 entry comes
// last and is placed under the tree.
const StatusPanel StatusPanels[] = {
    {2, "Pnl_zz", "在职人员部门导航树"}, {3, "Pnl_Lz", "离职人员部门导航树"}, {4, "Pnl_sy", "试用人员部门导航树"},
    {5, "Pnl_All", "所有类别人员导航树"}, {0, "Pnl_wz", "未填写在离职状态"},
};

// Linear search ignoring case; returns -1 when the name is absent.
int fieldIndex(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Returns empty text when the row's statement lacks the field. QVariantList::value returns an
// invalid variant past the end, which also gives empty text. fcustom1 to fcustom4 are matched
// after lower-casing, so "fCustom2" with value 3 shows "3.00".
QString cellText(const QStringList &fields, const QVariantList &row, const QString &field)
{
    const int index = fieldIndex(fields, field);
    if (index < 0)
        return {};
    const QVariant v = row.value(index);
    static const QStringList customNumbers = {QStringLiteral("fcustom1"), QStringLiteral("fcustom2"),
                                              QStringLiteral("fcustom3"), QStringLiteral("fcustom4")};
    if (customNumbers.contains(field.toLower()))
        return platform::formatFloat(QStringLiteral("0.00"), v.toDouble());
    return v.toString();
}

// For example, 12 becomes "12 人".
QString peopleText(int count) { return QString::number(count) + QStringLiteral(" 人"); }

// The rows a page lists, counted from one as they are numbered for the user.
QString pageRangeText(int first, int last, int rows)
{
    // An empty page shows its start as 0. For example, (1, 0, 0) gives "第 0-0 人" and (51, 100,
    // 100) gives "第 51-100 人".
    return QStringLiteral("第 %1-%2 人").arg(rows > 0 ? first : 0).arg(last);
}

QToolButton *toolButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// The reader registered with ShownList is what re-reads the current subject later. The photo hook
// hides the pane of whichever browser FrmHuman points to.
TFrmHuman::TFrmHuman(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHuman"));
    setWindowTitle(QStringLiteral("人员档案管理"));
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
    buildUi();
    ShownList.readBy([this](const EmployeeListSubject &s) { return readFor(s); });
    TFmShowPicture::BrowserPhotoOptionOff = [] {
        if (FrmHuman)
            FrmHuman->ShowPhotoPane(false);
    };
}

TFrmHuman::~TFrmHuman()
{
    // Clears the hook, so the picture window no longer calls into the browser once this one is
    // gone.
    TFmShowPicture::BrowserPhotoOptionOff = nullptr;
}

// Builds the toolbar, the three-part splitter and the status bar, then connects every control. It
// ends with the default columns and the tooltip filter.
void TFrmHuman::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    QAction *close = toolbar->addAction(QStringLiteral("退出"));
    close->setObjectName(QStringLiteral("tbClose"));
    QAction *refresh = toolbar->addAction(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("tbRefresh"));
    auto *find = new QToolButton(toolbar);
    find->setObjectName(QStringLiteral("tbFindEmply"));
    find->setText(QStringLiteral("查询"));
    find->setPopupMode(QToolButton::InstantPopup);
    auto *findMenu = new QMenu(find);
    QAction *single = findMenu->addAction(QStringLiteral("单一条件查询"));
    QAction *general = findMenu->addAction(QStringLiteral("万能组合查询"));
    find->setMenu(findMenu);
    toolbar->addWidget(find);
    auto *style = new QToolButton(toolbar);
    style->setObjectName(QStringLiteral("tbStyle"));
    style->setText(QStringLiteral("样式"));
    style->setPopupMode(QToolButton::InstantPopup);
    auto *styleMenu = new QMenu(style);
    const QString styles[] = {QStringLiteral("详细资料"), QStringLiteral("小图标"), QStringLiteral("大图标"),
                              QStringLiteral("列表")};
    // Menu entry i calls SetViewStyle(i): 0 is details, 1 small icons, 2 large icons, 3 list.
    for (int i = 0; i < 4; ++i)
        connect(styleMenu->addAction(styles[i]), &QAction::triggered, this, GuardedSlot(this, [this, i] { SetViewStyle(i); }));
    style->setMenu(styleMenu);
    toolbar->addWidget(style);
    QAction *fileTree = toolbar->addAction(QStringLiteral("导航树"));
    fileTree->setObjectName(QStringLiteral("TBtn_FileTree"));
    outer->addWidget(toolbar);

    auto *splitter = new QSplitter(this);
    outer->addWidget(splitter, 1);

    // Left: photo, status panels, tree.
    Pnl_Left = new QWidget(splitter);
    Pnl_Left->setObjectName(QStringLiteral("Pnl_Left"));
    auto *left = new QVBoxLayout(Pnl_Left);
    left->setContentsMargins(6, 6, 6, 6);
    Pnl_Image = new QWidget(Pnl_Left);
    Pnl_Image->setObjectName(QStringLiteral("Pnl_Image"));
    auto *photo = new QVBoxLayout(Pnl_Image);
    photo->setContentsMargins(0, 0, 0, 0);
    Img_EmPhoto = new QLabel(Pnl_Image);
    Img_EmPhoto->setObjectName(QStringLiteral("Img_EmPhoto"));
    Img_EmPhoto->setAlignment(Qt::AlignCenter);
    Img_EmPhoto->setScaledContents(false);
    photo->addWidget(Img_EmPhoto, 1);
    SBtn_ZoomOut = new QPushButton(QStringLiteral("放大显示照片"), Pnl_Image);
    SBtn_ZoomOut->setObjectName(QStringLiteral("SBtn_ZoomOut"));
    photo->addWidget(SBtn_ZoomOut);
    Pnl_Image->setFixedHeight(PhotoHeight);
    // ArrangePanels shows the photo panel only while m_photoOn is set.
    Pnl_Image->hide();
    left->addWidget(Pnl_Image);
    // Member pointers in the same order as StatusPanels, so each created button lands in its own
    // member.
    QPushButton **panels[] = {&Pnl_zz, &Pnl_Lz, &Pnl_sy, &Pnl_All, &Pnl_wz};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QPushButton(QString::fromUtf8(StatusPanels[i].caption), Pnl_Left);
        panel->setObjectName(QString::fromLatin1(StatusPanels[i].name));
        panel->setFlat(false);
        const int status = StatusPanels[i].status;
        connect(panel, &QPushButton::pressed, this, GuardedSlot(this, [this, status] { StatusPanelMouseDown(status); }));
        *panels[i] = panel;
        // The status-0 button is created here but added to the layout after the tree.
        if (status != 0)
            left->addWidget(panel);
    }
    tvDept = new QTreeWidget(Pnl_Left);
    tvDept->setObjectName(QStringLiteral("tvDept"));
    tvDept->setHeaderHidden(true);
    left->addWidget(tvDept, 1);
    left->addWidget(Pnl_wz);
    // The last status panel sits under the tree.
    QWidget::setTabOrder(tvDept, Pnl_wz);

    // Centre: the search bar and the list.
    auto *centre = new QWidget(splitter);
    auto *middle = new QVBoxLayout(centre);
    middle->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    ChB_SearchEmLike = new QCheckBox(QStringLiteral("模糊查找"), centre);
    ChB_SearchEmLike->setObjectName(QStringLiteral("ChB_SearchEmLike"));
    ChB_SearchEmLike->setChecked(true);
    CBB_SearchEm = new QComboBox(centre);
    CBB_SearchEm->setObjectName(QStringLiteral("CBB_SearchEm"));
    CBB_SearchEm->setEditable(true);
    CBB_SearchEm->setToolTip(QStringLiteral("姓名编号查找"));
    CBB_SearchEm->setMinimumWidth(160);
    SBtn_SearchEm = toolButton(centre, QStringLiteral("SBtn_SearchEm"), QStringLiteral("查找"));
    TB_PrivView = toolButton(centre, QStringLiteral("TB_PrivView"), QStringLiteral("上页"));
    Tbtn_NexView = toolButton(centre, QStringLiteral("Tbtn_NexView"), QStringLiteral("下页"));
    TB_PrivView->setEnabled(false);
    Tbtn_NexView->setEnabled(false);
    ChB_ShowHitList = new QCheckBox(QStringLiteral("显示提示"), centre);
    ChB_ShowHitList->setObjectName(QStringLiteral("ChB_ShowHitList"));
    QToolButton *emList = toolButton(centre, QStringLiteral("SBtn_EmList"), QStringLiteral("详细"));
    QToolButton *emIcon = toolButton(centre, QStringLiteral("SBtn_EmIcon"), QStringLiteral("图标"));
    QToolButton *set = toolButton(centre, QStringLiteral("SBt_Set"), QStringLiteral("列头"));
    set->setToolTip(QStringLiteral("设置人员列表显示列头"));
    for (QWidget *w : std::initializer_list<QWidget *>{ChB_SearchEmLike, CBB_SearchEm, SBtn_SearchEm, TB_PrivView,
                                                       Tbtn_NexView, ChB_ShowHitList, emList, emIcon, set})
        bar->addWidget(w);
    bar->addStretch(1);
    middle->addLayout(bar);
    // Both views share one model and one selection model. Switching the view style therefore keeps
    // the rows and the selection.
    listStack = new QStackedWidget(centre);
    lvEmply = new QTreeWidget(listStack);
    lvEmply->setObjectName(QStringLiteral("lvEmply"));
    lvEmply->setRootIsDecorated(false);
    lvEmply->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvEmply->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvEmply->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvEmply->setAlternatingRowColors(true);
    QPalette banding = lvEmply->palette();
    banding.setColor(QPalette::AlternateBase, QColor(238, 238, 238));
    lvEmply->setPalette(banding);
    lvEmply->header()->setSectionsClickable(true);
    lvIcons = new QListView(listStack);
    lvIcons->setObjectName(QStringLiteral("lvIcons"));
    lvIcons->setModel(lvEmply->model());
    lvIcons->setSelectionModel(lvEmply->selectionModel());
    lvIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listStack->addWidget(lvEmply);
    listStack->addWidget(lvIcons);
    middle->addWidget(listStack, 1);

    // Right: the column panel.
    Pnl_Right = new QWidget(splitter);
    Pnl_Right->setObjectName(QStringLiteral("Pnl_Right"));
    auto *right = new QVBoxLayout(Pnl_Right);
    right->addWidget(new QLabel(QStringLiteral("显示列头"), Pnl_Right));
    LV_Right = new QTreeWidget(Pnl_Right);
    LV_Right->setObjectName(QStringLiteral("LV_Right"));
    LV_Right->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("自定义列头类型名称")});
    LV_Right->setRootIsDecorated(false);
    LV_Right->setAlternatingRowColors(true);
    LV_Right->setPalette(banding);
    LV_Right->setMaximumHeight(140);
    right->addWidget(LV_Right);
    LV_ListTitleSet = new QTreeWidget(Pnl_Right);
    LV_ListTitleSet->setObjectName(QStringLiteral("LV_ListTitleSet"));
    LV_ListTitleSet->setHeaderLabels({QStringLiteral("显示"), QStringLiteral("序号"), QStringLiteral("标题名称"),
                                      QStringLiteral("宽度"), QStringLiteral("字段")});
    // The width and field columns are hidden, but ApplyListColumns still reads them.
    LV_ListTitleSet->setColumnHidden(TDMhrms::ColumnSetWidth, true);
    LV_ListTitleSet->setColumnHidden(TDMhrms::ColumnSetField, true);
    LV_ListTitleSet->setColumnWidth(0, 44);
    LV_ListTitleSet->setColumnWidth(TDMhrms::ColumnSetOrder, 44);
    LV_ListTitleSet->setRootIsDecorated(false);
    LV_ListTitleSet->setAlternatingRowColors(true);
    LV_ListTitleSet->setPalette(banding);
    right->addWidget(LV_ListTitleSet, 1);
    auto *titleButtons = new QHBoxLayout;
    auto *refreshTitles = new QPushButton(QStringLiteral("刷新列头"), Pnl_Right);
    refreshTitles->setObjectName(QStringLiteral("SBtn_RefreshListTitle"));
    auto *all = new QPushButton(QStringLiteral("全选"), Pnl_Right);
    all->setObjectName(QStringLiteral("SBtn_SelectAllTitle"));
    auto *invert = new QPushButton(QStringLiteral("反选"), Pnl_Right);
    invert->setObjectName(QStringLiteral("SBtn_UnSelectAllTitle"));
    titleButtons->addWidget(refreshTitles);
    titleButtons->addWidget(all);
    titleButtons->addWidget(invert);
    right->addLayout(titleButtons);
    ChB_ListSort = new QCheckBox(QStringLiteral("下次自动打开列头列表"), Pnl_Right);
    ChB_ListSort->setObjectName(QStringLiteral("ChB_ListSort"));
    right->addWidget(ChB_ListSort);
    auto *closePanel = new QPushButton(QStringLiteral("关闭"), Pnl_Right);
    closePanel->setObjectName(QStringLiteral("SBtn_CloseEmlistSet"));
    right->addWidget(closePanel);
    Pnl_Right->hide();
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({m_treeWidth, 800, 240});

    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    // Six labels: 0 is a caption, 1 the page range or head count, 2 the list name, 3 the count, 4
    // the quota caption and 5 the quota. Only the last one stretches.
    for (int i = 0; i < 6; ++i) {
        SBarPanels[i] = new QLabel(SBar);
        SBar->addWidget(SBarPanels[i], i == 5 ? 1 : 0);
    }
    SBarPanels[0]->setText(QStringLiteral("员工人数位置："));
    SBarPanels[4]->setText(QStringLiteral("部门编制人数(在职)"));
    // Follows the list's model and passes its numbers to showListedCount.
    ListedCount = new platform::ListedCount(
        lvEmply->model(), [this](const platform::ListedCount::Numbers &numbers) { showListedCount(numbers); }, this);
    outer->addWidget(SBar);

    PM_Grid = new QAction(QStringLiteral("不显示表格线"), this);
    PM_Grid->setObjectName(QStringLiteral("PM_Grid"));
    buildCommands(toolbar, bar);

    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(refresh, &QAction::triggered, this, GuardedSlot(this, [this] { tbRefreshClick(); }));
    connect(single, &QAction::triggered, this, GuardedSlot(this, [this] { SingleSearchClick(); }));
    connect(general, &QAction::triggered, this, GuardedSlot(this, [this] { GeneralQueryClick(); }));
    connect(fileTree, &QAction::triggered, this, GuardedSlot(this, [this] { TBtn_FileTreeClick(); }));
    platform::readOnCurrentItem(tvDept, this, [this](QTreeWidgetItem *node, QTreeWidgetItem *) { tvDeptChange(node); });
    // The node's image follows its expanded or collapsed state.
    connect(tvDept, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *node) { setListImage(node, 0, 33); });
    connect(tvDept, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *node) { setListImage(node, 0, 32); });
    connect(SBtn_SearchEm, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_SearchEmClick(); }));
    connect(CBB_SearchEm->lineEdit(), &QLineEdit::returnPressed, this, GuardedSlot(this, [this] { SBtn_SearchEmClick(); }));
    connect(TB_PrivView, &QToolButton::clicked, this, GuardedSlot(this, [this] { TB_PrivViewClick(); }));
    connect(Tbtn_NexView, &QToolButton::clicked, this, GuardedSlot(this, [this] { Tbtn_NexViewClick(); }));
    connect(emList, &QToolButton::clicked, this, GuardedSlot(this, [this] { SetViewStyle(0); }));
    connect(emIcon, &QToolButton::clicked, this, GuardedSlot(this, [this] { SetViewStyle(2); }));
    connect(set, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBt_SetClick(); }));
    connect(LV_Right, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *item) { LV_RightClick(item); }));
    connect(refreshTitles, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_RefreshListTitleClick(); }));
    connect(all, &QPushButton::clicked, this, GuardedSlot(this, [this] { TDMhrms::CheckAllItems(LV_ListTitleSet, 0); }));
    connect(invert, &QPushButton::clicked, this, GuardedSlot(this, [this] { TDMhrms::InvertChecks(LV_ListTitleSet, 0); }));
    connect(ChB_ListSort, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_ListSortClick(); }));
    // Closing the panel only hides it; the checks stay as they are.
    connect(closePanel, &QPushButton::clicked, Pnl_Right, &QWidget::hide);
    connect(lvEmply->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, [this](int column) { lvEmplyColumnClick(column); }));
    platform::readOnSelection(lvEmply, this, [this] { lvEmplySelectionChanged(); });
    connect(SBtn_ZoomOut, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_ZoomOutClick(); }));
    connect(PM_Grid, &QAction::triggered, this, GuardedSlot(this, [this] { PM_GridClick(); }));

    // The list's own columns until a layout is applied.
    QStringList captions;
    for (const DefaultColumn &c : DefaultColumns)
        captions << QString::fromUtf8(c.caption);
    lvEmply->setHeaderLabels(captions);
    // Widens the default columns that have a longest sample, before any layout is loaded.
    widenSizedColumns(lvEmply);
    paintStatusPanels(ChosenStatus());
    // Info tips show while "显示提示" is ticked: this filter, installed last,
    // sees the tip request first and swallows it otherwise.
    if (DMhrms)
        DMhrms->InstallListInfoTip(lvEmply);
    lvEmply->viewport()->installEventFilter(this);
}

// A consumed tooltip event returns true, so no tip appears over the list while "显示提示" is unticked.
bool TFrmHuman::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvEmply->viewport() && event->type() == QEvent::ToolTip && !ChB_ShowHitList->isChecked())
        return true;
    return QWidget::eventFilter(watched, event);
}

void TFrmHuman::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only. Later shows, such as restoring a minimised window,
    // skip it.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFrmHuman::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangePanels();
}

// Order matters here. Rights come first. PageSize is read before PageEnd is set to it, so the
// first listing starts at page one. The layout is applied before the tree is built, so rows are
// filled under the layout's columns.
void TFrmHuman::FormShow()
{
    m_shown = true;
    LoadUserRights();
    PageSize = employee_page::pageSizeFrom(platform::Registry::value(QStringLiteral("humivsetp")));
    PageEnd = PageSize;
    if (platform::Registry::value(QStringLiteral("ltshow")) == QLatin1String("1")) {
        Pnl_Right->show();
        ChB_ListSort->setChecked(true);
    }
    // The default layout is kept when "ltno" is empty or matches no entry in the layout list.
    int layout = column_layouts::DefaultLayout;
    try {
        DMhrms->LoadColumnSetList(LV_Right);
        const QString last = platform::Registry::value(QStringLiteral("ltno"));
        if (!last.isEmpty())
            for (int i = 0; i < LV_Right->topLevelItemCount(); ++i)
                if (LV_Right->topLevelItem(i)->text(0) == last) {
                    LV_Right->setCurrentItem(LV_Right->topLevelItem(i));
                    layout = last.toInt();
                    break;
                }
        lvEmply->setUpdatesEnabled(false);
        DMhrms->LoadColumnSet(LV_ListTitleSet, column_layouts::LayoutListType, layout, ChosenStatus());
        ApplyListColumns(lvEmply);
        lvEmply->setUpdatesEnabled(true);
    } catch (const platform::DbError &) {
        // Updates are switched back on when the read fails as well, so the list is not left
        // frozen.
        lvEmply->setUpdatesEnabled(true);
        platform::databaseErrorBox(DbMessages::AccessError);
    }
    buildTree();
    DMhrms->EnsureUserColumns(CurrentUser);
    // A missing value is not "0", so grid lines start on.
    m_gridLines = platform::Registry::value(QStringLiteral("EmGrid")) != QLatin1String("0");
    platform::setListGridLines(lvEmply, m_gridLines);
    PM_Grid->setText(m_gridLines ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
    ArrangePanels();
}

// All three rights are reset to 0 first, so a failed read or a missing row leaves the user with
// none. Only the first row found is used. The data module's shared query is closed before and
// after use.
void TFrmHuman::LoadUserRights()
{
    CanNew = CanEdit = CanDelete = 0;
    platform::Query &q = DMhrms->ADOQueryOA1;
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM tUserPower WHERE uRes=:Res AND uID=:ID"));
    q.bind(QStringLiteral("Res"), QStringLiteral("0101")).bind(QStringLiteral("ID"), CurrentGroup);
    if (!q.tryOpen()) {
        q.close();
        platform::notice(QStringLiteral("错误！"), QStringLiteral("访问数据库出错"), platform::DialogIcon::Error);
        return;
    }
    if (!q.isEmpty()) {
        q.first();
        CanNew = q.asInt(QStringLiteral("iNew"));
        CanEdit = q.asInt(QStringLiteral("iEdit"));
        CanDelete = q.asInt(QStringLiteral("iDelete"));
    }
    q.close();
}

void TFrmHuman::ArrangePanels()
{
    Pnl_Image->setVisible(m_photoOn);
}

void TFrmHuman::buildTree()
{
    // Blocking signals keeps the rebuild from triggering tvDeptChange and listing a node halfway
    // through.
    const QSignalBlocker blocker(tvDept);
    // A read that fails keeps the tree as it was shown, "all" node and all.
    if (!DMhrms->BuildDeptTree(tvDept, DeptCodes) && tvDept->topLevelItemCount() > 0)
        return;
    // The "all" node is appended as the last top-level item, after any department nodes.
    auto *all = new QTreeWidgetItem(tvDept);
    all->setText(0, AllEmployeesText);
    all->setData(0, AllEmployeesRole, true);
    setListImage(all, 0, AllEmployeesImage);
    // The first top-level node is expanded only when it is a department, that is, when the tree
    // holds more than the "all" node.
    if (tvDept->topLevelItemCount() > 1)
        tvDept->topLevelItem(0)->setExpanded(true);
    // No node is current after a build, so nothing is listed until one is chosen.
    tvDept->setCurrentItem(nullptr);
    tvDept->clearSelection();
}

QTreeWidgetItem *TFrmHuman::selectedNode() const
{
    // The current node first: while a click changes it, the selection still
    // holds the node clicked before.
    if (QTreeWidgetItem *current = tvDept->currentItem())
        return current;
    const QList<QTreeWidgetItem *> selected = tvDept->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TFrmHuman::setPanel(int panel, const QString &text) { SBarPanels[panel]->setText(text); }

// A known first row shows a range; otherwise panel 1 shows the bare row count. Panel 3 changes
// only when a count was read.
void TFrmHuman::showListedCount(const platform::ListedCount::Numbers &numbers)
{
    setPanel(1, numbers.first ? pageRangeText(*numbers.first, numbers.last, numbers.rows) : peopleText(numbers.rows));
    if (numbers.counted)
        setPanel(3, peopleText(*numbers.counted));
}

void TFrmHuman::tvDeptChange(QTreeWidgetItem *node) { showDepartment(node, ChosenStatus()); }

// A new department always starts on page one, because pageEnd is reset to PageSize. relayout
// examples: shown 2 and chosen 4 gives true; shown 2 and chosen 3 gives false; chosen 0 always
// gives false. When ShownList.show reports failure, the panels are not repainted.
bool TFrmHuman::showDepartment(QTreeWidgetItem *node, int status)
{
    if (!node)
        return false;
    platform::BusyCursor busy;
    EmployeeListSubject next;
    next.status = status;
    next.hasNode = true;
    next.deptCode = node->data(0, AllEmployeesRole).toBool() ? QString() : TDMhrms::TreeNodeCode(DeptCodes, node);
    next.nodeText = node->text(0);
    next.pageEnd = PageSize;
    // Entering or leaving the probation class titles the columns anew (the
    // panel of the unfilled class keeps them).
    const int shown = ChosenStatus();
    const bool relayout = status != 0 && status != shown && (status == 4 || shown == 4);
    if (!ShownList.show(next, [&](const EmployeeListSubject &s) { return listDepartment(s, relayout); }))
        return false;
    paintStatusPanels(ChosenStatus());
    return true;
}

bool TFrmHuman::listDepartment(const EmployeeListSubject &department, bool relayout)
{
    // A subject without a positive page end uses the current PageSize.
    const int pageEnd = department.pageEnd > 0 ? department.pageEnd : PageSize;
    std::optional<ListRead> read =
        readEmployeeList(platform::SqlStatement(department.deptCode), department.status, pageEnd, department.nodeText);
    if (!read)
        return false;
    QString quota;
    // The quota is read only for a real department. A limit of -1 gives the "not enabled" text.
    // The "all" node leaves panel 5 empty.
    if (!department.deptCode.isEmpty()) {
        const int limit = DMhrms->GetDeptQuota(department.deptCode);
        quota = limit == -1 ? QStringLiteral("未启用部门编制限制人数") : peopleText(limit);
    }
    // Panel 5 is always written, so a previous department's quota never stays on screen.
    read->panels.append({5, quota});
    // The layout is reloaded before the rows are shown, because fillRows takes its fields from the
    // columns ApplyListColumns just set.
    if (relayout)
        reloadLayout(department.status);
    showListRead(lvEmply, *read);
    return true;
}

// Only department listings page. A search, or no node at all, disables both page buttons and
// reports false. Otherwise the shown subject is listed again with only its page end changed.
bool TFrmHuman::fillForShownDepartment(int pageEnd)
{
    if (!ShownList->hasNode || ShownList->search) {
        TB_PrivView->setEnabled(false);
        Tbtn_NexView->setEnabled(false);
        return false;
    }
    EmployeeListSubject next = *ShownList;
    next.pageEnd = pageEnd;
    return ShownList.show(next, [&](const EmployeeListSubject &s) {
        return showEmployeeList(platform::SqlStatement(s.deptCode), lvEmply, s.status, s.pageEnd);
    });
}

bool TFrmHuman::readFor(const EmployeeListSubject &subject)
{
    // A search is read again whole in mode 1, using the current PageEnd.
    if (subject.search)
        return showEmployeeList(subject.searchSql, lvEmply, 1, PageEnd);
    if (!subject.hasNode)
        return false;
    return listDepartment(subject, false);
}

// The callback given to readAgainOr takes the rows of the deleted ids out of the list.
void TFrmHuman::readAgainWhatIsListed(const QList<int> &deletedIds)
{
    platform::BusyCursor busy;
    ShownList.readAgainOr([&] { takeOut(deletedIds); });
}

void TFrmHuman::takeOut(const QList<int> &ids) { platform::takeOutRows(lvEmply, ids); }

void TFrmHuman::showSearchResult(const platform::SqlStatement &sql, const QString &condition)
{
    // Keeps the shown node and class and marks the subject as a search. fillForShownDepartment
    // then refuses to page it.
    EmployeeListSubject next = *ShownList;
    next.search = true;
    next.searched = condition;
    next.searchSql = sql;
    ShownList.show(next);
}

QStringList TFrmHuman::shownFields() const
{
    // Without a layout, the default fields are used in the same order as the default captions.
    QStringList fields = ListFields;
    if (fields.isEmpty())
        for (const DefaultColumn &c : DefaultColumns)
            fields << QString::fromLatin1(c.field);
    return fields;
}

// Each row gets its text for every shown field. The id goes under Qt::UserRole, 0 when the
// statement has no iEmplyID. Column 1 gets an image chosen from iflag.
void TFrmHuman::fillRows(QTreeWidget *list, const employee_page::Rows &rows, bool)
{
    const QStringList fields = shownFields();
    const int idColumn = fieldIndex(rows.fields, QStringLiteral("iEmplyID"));
    const int flagColumn = fieldIndex(rows.fields, QStringLiteral("iflag"));
    QList<QTreeWidgetItem *> items;
    items.reserve(int(rows.values.size()));
    for (const QVariantList &row : rows.values) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < fields.size(); ++c)
            item->setText(c, cellText(rows.fields, row, fields.at(c)));
        const int id = idColumn >= 0 ? row.value(idColumn).toInt() : 0;
        item->setData(0, Qt::UserRole, id);
        item->setData(0, ListedStatusRole,
                      QVariant::fromValue(employee_commands::listedStatus(
                          id, flagColumn >= 0 ? row.value(flagColumn) : QVariant())));
        // The "未分部门" check comes after the sex check, so its image wins over image 3 for women.
        int image = 2;
        if (cellText(rows.fields, row, QStringLiteral("sSex")) == QStringLiteral("女"))
            image = 3;
        if (cellText(rows.fields, row, QStringLiteral("sDept")).trimmed() == QStringLiteral("未分部门"))
            image = 46;
        setListImage(item, 0, image);
        setListImage(item, 1, employeeStatusImage(cellText(rows.fields, row, QStringLiteral("iflag")).toInt()));
        items << item;
    }
    list->addTopLevelItems(items);
}

void TFrmHuman::FillEmployeeList(const platform::SqlStatement &deptOrSql, QTreeWidget *list, int mode)
{
    // Reads at the current page end and ignores whether the read succeeded.
    showEmployeeList(deptOrSql, list, mode, PageEnd);
}

bool TFrmHuman::showEmployeeList(const platform::SqlStatement &deptOrSql, QTreeWidget *list, int mode, int pageEnd)
{
    const std::optional<ListRead> read =
        readEmployeeList(deptOrSql, mode, pageEnd, ShownList->hasNode ? ShownList->nodeText : QString());
    if (!read)
        return false;
    showListRead(list, *read);
    return true;
}

// Modes 0 and 2 to 5 read a status class page by page from the database. Mode 1 reads a search
// statement whole. Mode -1 reads ListSql whole and cuts out the page in memory unless a search is
// listed. Any other mode reads ListSql unpaged. Starting from the current statements lets modes
// other than 0 to 5 and 1 reuse them.
std::optional<TFrmHuman::ListRead> TFrmHuman::readEmployeeList(const platform::SqlStatement &deptOrSql, int mode,
                                                               int pageEnd, const QString &listName)
{
    // What the list is about to show: the window takes it over only once the
    // rows are read, so that a failed read leaves the rows, their statements
    // and their counts together.
    ListRead read;
    read.fullListSql = FullListSql;
    read.listSql = ListSql;
    read.pageEnd = pageEnd;
    if (mode == 0 || (mode >= 2 && mode <= 5)) {
        const employee_page::Selection selection{mode, deptOrSql.text()};
        read.fullListSql = employee_page::fullListSql(selection).trimmed();
        // The page's count comes with the one shown: with a department
        // chosen it is the very same selection.
        std::optional<int> selectionCount;
        try {
            int count = 0;
            // Without a department, one read gives both numbers: `listed` for panel 3 and `rows`
            // for planning the page.
            if (selection.deptCode.isEmpty()) {
                const employee_page::StatusCounts counts = employee_page::countsOfStatus(*DMhrms, mode);
                count = counts.listed;
                selectionCount = counts.rows;
            } else {
                count = employee_page::countOf(*DMhrms, read.fullListSql);
                selectionCount = count;
            }
            // Panel 2 and the count are set only when the count succeeds. A failed count is
            // ignored, and readPage then counts the selection itself.
            read.panels.append({2, listName + QStringLiteral("人数")});
            read.counted = count;
        } catch (const platform::DbError &) {
        }
        read.listSql = employee_page::listSql(selection, pageEnd).trimmed();
        employee_page::Page page;
        try {
            page = employee_page::readPage(*DMhrms, selection, PageSize, pageEnd, selectionCount);
        } catch (const platform::DbError &) {
            // A failed page read shows the error and returns nothing, so the window keeps its
            // rows, statements and counts.
            platform::databaseErrorBox(DbMessages::AccessError);
            return std::nullopt;
        }
        read.rows = page.rows;
        read.returned = page.plan.returned;
        read.paged = true;
        read.page = page.plan;
        return read;
    }
    if (mode == 1) {
        read.listSql = deptOrSql.trimmed();
        read.fullListSql = read.listSql;
    }
    try {
        read.rows = employee_page::readAll(*DMhrms, read.listSql);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return std::nullopt;
    }
    read.returned = int(read.rows.values.size());
    // Only a re-read of a department listing is paged in memory; a listed search is shown whole.
    read.paged = mode == -1 && ListStatus() != 1;
    std::optional<employee_page::PagePlan> plan;
    if (read.paged) {
        plan = employee_page::planPage(read.returned, PageSize, pageEnd);
        // Drops the rows before the page and keeps `shown` rows. For example, with returned 100
        // and shown 50, firstRow is 50: rows 0 to 49 are erased and 50 remain.
        read.rows.values.erase(read.rows.values.begin(), read.rows.values.begin() + plan->firstRow());
        read.rows.values.resize(size_t(plan->shown));
    }
    if (mode == 1)
        read.panels.append({2, QStringLiteral("查询结果")});
    // Read again after the record editor: the counts follow what it saved.
    if (mode == 1 || mode == -1) {
        read.page = plan;
        try {
            // A paged re-read counts the full list again. Otherwise the count is the number of
            // rows read. A failed count leaves `counted` unset.
            read.counted = plan ? employee_page::countOf(*DMhrms, read.fullListSql) : read.returned;
        } catch (const platform::DbError &) {
        }
    }
    return read;
}

// The only place a read is committed. The current row's id is remembered before the list is
// cleared and made current again afterwards if it is still listed.
void TFrmHuman::showListRead(QTreeWidget *list, const ListRead &read)
{
    const QTreeWidgetItem *current = list->currentItem();
    const int rememberedId = current ? current->data(0, Qt::UserRole).toInt() : -1;
    FullListSql = read.fullListSql;
    ListSql = read.listSql;
    PageEnd = read.pageEnd;
    for (const auto &[panel, text] : read.panels)
        setPanel(panel, text);
    list->setUpdatesEnabled(false);
    list->clear();
    if (read.paged) {
        // A full page suggests more rows. For example, PageEnd 100 with 100 rows returned enables
        // the next button. The previous button is left to the page-click handlers.
        Tbtn_NexView->setEnabled(read.returned >= PageEnd);
    } else {
        TB_PrivView->setEnabled(false);
        Tbtn_NexView->setEnabled(false);
    }
    fillRows(list, read.rows, read.paged);
    platform::widenValueColumnsToContent(list);
    list->setUpdatesEnabled(true);
    // The counts go with the rows now listed, and follow them from here on.
    if (list == lvEmply) {
        // ListedCount takes 1-based positions, so firstRow 50 is passed as 51.
        if (read.page)
            ListedCount->read(read.counted, read.page->firstRow() + 1, read.page->returned);
        else
            ListedCount->read(read.counted, {}, read.returned);
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == rememberedId) {
            list->setCurrentItem(list->topLevelItem(i));
            break;
        }
}

// With no layout entries, the current columns and ListFields are kept. Otherwise only checked
// entries become columns, with their titles, widths and fields in matching order. The list is
// cleared because its rows no longer fit the columns; callers read the rows again afterwards.
void TFrmHuman::ApplyListColumns(QTreeWidget *list)
{
    if (LV_ListTitleSet->topLevelItemCount() == 0)
        return;
    ListFields.clear();
    QStringList titles;
    QList<int> widths;
    for (int i = 0; i < LV_ListTitleSet->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = LV_ListTitleSet->topLevelItem(i);
        if (entry->checkState(0) != Qt::Checked)
            continue;
        titles << entry->text(TDMhrms::ColumnSetTitle);
        widths << entry->text(TDMhrms::ColumnSetWidth).toInt();
        ListFields << entry->text(TDMhrms::ColumnSetField);
    }
    list->setUpdatesEnabled(false);
    list->clear();
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    widenSizedColumns(list);
    list->setUpdatesEnabled(true);
}

// Widens each shown column whose field has a longest sample, so an ID card or four-character name
// fits whole.
void TFrmHuman::widenSizedColumns(QTreeWidget *list) const
{
    const QStringList fields = shownFields();
    for (int c = 0; c < fields.size(); ++c)
        if (const QString longest = longestValueOf(fields.at(c)); !longest.isEmpty())
            platform::widenColumnToFit(list, c, longest, c <= 1); // the first two columns show pictures
}

// Finds each button by object name. The unfilled-status button always keeps its own background;
// another class's button gets the highlight only while chosen. Every chosen button gets an inset
// border, and the others an outset one.
void TFrmHuman::paintStatusPanels(int status)
{
    for (const StatusPanel &p : StatusPanels) {
        auto *panel = findChild<QPushButton *>(QString::fromLatin1(p.name));
        const bool chosen = p.status == status;
        QString sheet;
        if (p.status == 0)
            sheet = QStringLiteral("background-color: rgb(255,199,142);");
        else if (chosen)
            sheet = QStringLiteral("background-color: rgb(255,178,49);");
        sheet += chosen ? QStringLiteral("border: 2px inset gray; padding: 4px;") : QStringLiteral("border: 2px outset lightgray; padding: 4px;");
        panel->setStyleSheet(sheet);
        // A style sheet set again gives the panel the application's font.
        panel->setFont(font());
    }
}

// Acts only when a layout is both current and selected. It loads that layout's columns for the
// class and applies them.
void TFrmHuman::reloadLayout(int status)
{
    QTreeWidgetItem *layout = LV_Right->currentItem();
    if (!layout || !layout->isSelected())
        return;
    DMhrms->LoadColumnSet(LV_ListTitleSet, column_layouts::LayoutListType, layout->text(0).toInt(), status);
    ApplyListColumns(lvEmply);
}

// The panels choose the class as the tree chooses the department: the class
// is listed, and its panel marked, only once its rows are read.
void TFrmHuman::StatusPanelMouseDown(int status) { listSelectedNodeAgain(status); }

void TFrmHuman::tbRefreshClick()
{
    // While a search is listed, refresh runs the full search statement again under its saved
    // condition, unless the list has focus and a node is chosen. With no stored statement, nothing
    // happens.
    if (ListStatus() == 1 && !(lvEmply->hasFocus() && selectedNode())) {
        if (!FullListSql.isEmpty())
            showSearchResult(FullListSql, ShownList->searched);
        return;
    }
    listSelectedNodeAgain(ChosenStatus());
}

// With the list focused and a node chosen, that node is simply listed again. Otherwise the tree is
// rebuilt and the node found again at the same index, counted in the iterator's pre-order walk.
// Without a node, the first item is used.
void TFrmHuman::listSelectedNodeAgain(int status)
{
    QTreeWidgetItem *node = selectedNode();
    if (lvEmply->hasFocus() && node) {
        showDepartment(node, status);
        return;
    }
    const int index = node ? TDMhrms::TreeAbsoluteIndex(node) : 0;
    buildTree();
    QTreeWidgetItemIterator it(tvDept);
    for (int i = 0; *it && i < index; ++i)
        ++it;
    // When the rebuilt tree is shorter than the index, nothing is listed.
    if (!*it)
        return;
    {
        // Signals are blocked so tvDeptChange does not list the node a second time with the shown
        // class.
        const QSignalBlocker blocker(tvDept);
        tvDept->setCurrentItem(*it);
    }
    showDepartment(*it, status);
}

// A page shorter than PageSize is the last one, so next is disabled and previous enabled.
// Otherwise, for example with PageSize 50 and PageEnd 100, the department is read up to row 150.
void TFrmHuman::Tbtn_NexViewClick()
{
    if (!ShownList->hasNode) {
        TB_PrivView->setEnabled(false);
        Tbtn_NexView->setEnabled(false);
        return;
    }
    if (lvEmply->topLevelItemCount() < PageSize) {
        Tbtn_NexView->setEnabled(false);
        TB_PrivView->setEnabled(true);
        return;
    }
    // The page before is there once the next one is shown.
    if (fillForShownDepartment(PageEnd + PageSize))
        TB_PrivView->setEnabled(true);
}

// For example, PageEnd 150 steps back to 100. At the first page (PageEnd ≤ PageSize), previous is
// disabled and next enabled.
void TFrmHuman::TB_PrivViewClick()
{
    if (!ShownList->hasNode) {
        TB_PrivView->setEnabled(false);
        Tbtn_NexView->setEnabled(false);
        return;
    }
    if (PageEnd > PageSize) {
        fillForShownDepartment(PageEnd - PageSize);
    } else {
        Tbtn_NexView->setEnabled(true);
        TB_PrivView->setEnabled(false);
    }
}

void TFrmHuman::SBtn_SearchEmClick()
{
    // Empty text after trimming shows a notice and lists nothing. The checkbox picks a contains or
    // equals match, and the condition text is kept for refresh.
    const QString typed = CBB_SearchEm->currentText().trimmed();
    if (typed.isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请在查询框中录入姓名或编号！"));
        return;
    }
    const platform::SearchMatch match =
        ChB_SearchEmLike->isChecked() ? platform::SearchMatch::Contains : platform::SearchMatch::Equals;
    showSearchResult(employee_page::quickSearchSql(typed, match),
                     platform::searchCondition(QStringLiteral("姓名或编号"), typed, match));
}

void TFrmHuman::SingleSearchClick()
{
    platform::SqlStatement result;
    QString condition;
    if (!RunSingleSearch(this, result, condition))
        return;
    showSearchResult(result.trimmed(), condition);
}

void TFrmHuman::GeneralQueryClick()
{
    platform::SqlStatement result;
    if (!RunGeneralQuery(this, result))
        return;
    showSearchResult(result, QString());
}

// Marks only the clicked layout with ChosenLayoutImage and gives every other entry -1. It loads
// that layout for the listed class and reads the rows again, since ApplyListColumns cleared them.
// It stores the choice in "ltno" for FormShow.
void TFrmHuman::LV_RightClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    for (int i = 0; i < LV_Right->topLevelItemCount(); ++i)
        setListImage(LV_Right->topLevelItem(i), 0, LV_Right->topLevelItem(i) == item ? ChosenLayoutImage : -1);
    DMhrms->LoadColumnSet(LV_ListTitleSet, column_layouts::LayoutListType, item->text(0).toInt(), ListStatus());
    ApplyListColumns(lvEmply);
    tbRefreshClick();
    platform::Registry::setValue(QStringLiteral("ltno"), item->text(0));
}

void TFrmHuman::SBtn_RefreshListTitleClick()
{
    // Fewer than three checked columns are refused, and the shown columns stay as they are.
    if (TDMhrms::CheckedCount(LV_ListTitleSet) < 3) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("不能刷新\r请至少选择三个列头"));
        return;
    }
    ApplyListColumns(lvEmply);
    tbRefreshClick();
}

void TFrmHuman::ChB_ListSortClick()
{
    // FormShow reads this value to decide whether the column panel opens.
    platform::Registry::setValue(QStringLiteral("ltshow"), ChB_ListSort->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFrmHuman::SBt_SetClick() { Pnl_Right->setVisible(!Pnl_Right->isVisible()); }

void TFrmHuman::lvEmplyColumnClick(int column)
{
    // The data module updates SortColumn and SortAscending. The header image of the clicked column
    // then shows the new direction.
    DMhrms->ListColumnClick(SortColumn, SortAscending, lvEmply, column);
    setListImage(lvEmply->headerItem(), column, SortAscending ? 0 : 1);
}

// Does nothing while the photo is off. A current row that is not selected gives id -1. An open
// zoom window follows the current row as well.
void TFrmHuman::lvEmplySelectionChanged()
{
    if (!m_photoOn)
        return;
    const QTreeWidgetItem *row = lvEmply->currentItem();
    const int id = row && row->isSelected() ? row->data(0, Qt::UserRole).toInt() : -1;
    DMhrms->ShowEmployeePhoto(id, Img_EmPhoto);
    if (FmShowPicture && row) {
        FmShowPicture->LoadPhotoToImage(id, FmShowPicture->Img_Main);
        FmShowPicture->Lbl_EmName->setText(row->text(0));
    }
}

void TFrmHuman::SBtn_ZoomOutClick()
{
    const QTreeWidgetItem *row = lvEmply->currentItem();
    if (!row)
        return;
    ShowEmployeePhotoWindow(this, row->data(0, Qt::UserRole).toInt(), row->text(0));
}

void TFrmHuman::ShowPhotoPane(bool on)
{
    // The photo is read before its panel shows: a read that finds the
    // server gone shows no empty panel and leaves the choice as it was.
    if (on && !m_photoOn) {
        m_photoOn = true;
        // If the server turns out to be lost, returning here resets m_photoOn to false and leaves
        // the menu entries as they were.
        auto keepOff = qScopeGuard([this] { m_photoOn = false; });
        lvEmplySelectionChanged();
        if (platform::actionLostServer())
            return;
        keepOff.dismiss();
    }
    m_photoOn = on;
    // Both menu entries are updated so their check and text match the pane.
    for (QAction *entry : {MMN_showpicture, PMN_ShowPicture}) {
        entry->setChecked(on);
        entry->setText(on ? QStringLiteral("不显示员工照片") : QStringLiteral("显示员工照片"));
    }
    ArrangePanels();
}

// Style 0 shows the details tree, the only view where grid lines apply. Styles 1 to 3 show the
// icon view. For example, style 1 gives 16-pixel icons laid out left to right, style 2 gives
// 32-pixel icons, and style 3 gives a top-to-bottom list.
void TFrmHuman::SetViewStyle(int style)
{
    if (style == 0) {
        listStack->setCurrentWidget(lvEmply);
        PM_Grid->setEnabled(true);
        return;
    }
    PM_Grid->setEnabled(false);
    lvIcons->setViewMode(style == 3 ? QListView::ListMode : QListView::IconMode);
    lvIcons->setIconSize(style == 2 ? QSize(32, 32) : QSize(16, 16));
    lvIcons->setFlow(style == 3 ? QListView::TopToBottom : QListView::LeftToRight);
    lvIcons->setWrapping(true);
    lvIcons->setResizeMode(QListView::Adjust);
    listStack->setCurrentWidget(lvIcons);
}

void TFrmHuman::PM_GridClick()
{
    m_gridLines = !m_gridLines;
    platform::setListGridLines(lvEmply, m_gridLines);
    // FormShow reads this value to restore grid lines on the next start.
    platform::Registry::setValue(QStringLiteral("EmGrid"), m_gridLines ? QStringLiteral("1") : QStringLiteral("0"));
    PM_Grid->setText(m_gridLines ? QStringLiteral("不显示表格线") : QStringLiteral("显示表格线"));
}

void TFrmHuman::TBtn_FileTreeClick()
{
    // A width of one pixel or less counts as collapsed and shows the panel; any wider width hides
    // it.
    const bool collapsed = Pnl_Left->width() <= 1;
    Pnl_Left->setVisible(collapsed);
}
