/*
 * A maximised dialog that counts the staff who joined or left a department over a range of months.
 * The department tree on the left and the range, kind and status controls decide what to count.
 * tbRefreshClick fills either the current chart page and the bottom table, or the detail list on
 * the list page. Clicking a department, changing the kind, status or page, or pressing refresh all
 * run it again. ShownCounts and ShownList hold the subjects that title the printouts, the picture
 * saves and the Excel export. FormShow runs once, on the first shown event the window does not
 * cause itself, and builds the tree and the default range.
 */
#include "statistics_import/join_leave/fm_em_sat.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "platform/chart/chart_output.h"
#include "platform/chart/chart_table.h"
#include "platform/clock.h"
#include "platform/text/date_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/list_grid_lines.h"
#include "statistics_import/join_leave/join_leave_counts.h"
#include "statistics_import/statistics/stat_counts.h"
#include "statistics_import/statistics/widgets/stat_chart_pages.h"
#include "statistics_import/widgets/text_tool_button.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace statistics_import;

namespace {

constexpr int kImageAscending = 0;
constexpr int kImageDescending = 1;
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;
constexpr int kImageFolderClosed = 32;
constexpr int kImageFolderOpen = 33;
constexpr int kLeftWidth = 190;
const QColor kAlternate(225, 240, 255);
const QString kHint = QStringLiteral("提示");

// Pads to two digits: 5 gives "05", while 12 gives "012", whose right two characters are "12".
QString twoDigits(int n) { return QString(QStringLiteral("0") + QString::number(n)).right(2); }

QComboBox *monthBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Item index m-1 holds month m. FormShow relies on this when it selects month()-1.
    for (int m = 1; m <= 12; ++m)
        box->addItem(twoDigits(m));
    return box;
}

QSpinBox *yearBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1900, 3000);
    return box;
}

// Beeps, then shows the text under the database error caption with only an Ok button.
void tellDatabaseFailure(const QString &text)
{
    platform::dialogs().beep();
    platform::dialogs().message({DbMessages::ErrorCaption, text, platform::DialogIcon::None, platform::Ok});
}

} // namespace

TFmEmSat::TFmEmSat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmEmSat"));
    setWindowTitle(QStringLiteral("人员增减统计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    resize(1000, 660);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbClose = addTextToolButton(bar, this, QStringLiteral("tbClose"), QStringLiteral("退出"));
    bar->addSeparator();
    tbRefresh = addTextToolButton(bar, this, QStringLiteral("tbRefresh"), QStringLiteral("刷新"));
    tbPrint = addTextToolButton(bar, this, QStringLiteral("tbPrint"), QStringLiteral("打印"));
    auto *printMenu = new QMenu(tbPrint);
    auto action = [printMenu](const char *name, const QString &text) {
        QAction *a = printMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    MMN_Print_Char = action("MMN_Print_Char", QStringLiteral("统计图"));
    MMN_Print_SatList = action("MMN_Print_SatList", QStringLiteral("统计表(文本)"));
    printMenu->addSeparator();
    MMN_Print_List = action("MMN_Print_List", QStringLiteral("明细列表(文本)"));
    Excel1 = action("Excel1", QStringLiteral("明细列表导为Excel"));
    tbPrint->setMenu(printMenu);
    // InstantPopup makes a click on the print button open the menu straight away, so the button
    // has no action of its own.
    tbPrint->setPopupMode(QToolButton::InstantPopup);
    TBtn_SavePict = addTextToolButton(bar, this, QStringLiteral("TBtn_SavePict"), QStringLiteral("另存"));

    SpinEditYear = yearBox(this, "SpinEditYear");
    CbB_Month = monthBox(this, "CbB_Month");
    SE_EndYear = yearBox(this, "SE_EndYear");
    CBB_EndMonth = monthBox(this, "CBB_EndMonth");
    CbB_SatChart = new QComboBox(this);
    CbB_SatChart->setObjectName(QStringLiteral("CbB_SatChart"));
    CbB_SatChart->addItems({QStringLiteral("增员"), QStringLiteral("减员")});
    RBtn_Day = new QRadioButton(QStringLiteral("按日"), this);
    RBtn_Day->setObjectName(QStringLiteral("RBtn_Day"));
    RBtn_Day->setChecked(true);
    RBtn_Month = new QRadioButton(QStringLiteral("按月"), this);
    RBtn_Month->setObjectName(QStringLiteral("RBtn_Month"));
    ChB_SHowData = new QCheckBox(QStringLiteral("显示值"), this);
    ChB_SHowData->setObjectName(QStringLiteral("ChB_SHowData"));
    ChB_SHowData->setChecked(true);

    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(SpinEditYear);
    rangeRow->addWidget(new QLabel(QStringLiteral("年"), this));
    rangeRow->addWidget(CbB_Month);
    rangeRow->addWidget(new QLabel(QStringLiteral("至"), this));
    rangeRow->addWidget(SE_EndYear);
    rangeRow->addWidget(CBB_EndMonth);
    rangeRow->addWidget(new QLabel(QStringLiteral("月"), this));
    rangeRow->addSpacing(16);
    rangeRow->addWidget(new QLabel(QStringLiteral("增减员："), this));
    rangeRow->addWidget(CbB_SatChart);
    rangeRow->addSpacing(16);
    rangeRow->addWidget(RBtn_Day);
    rangeRow->addWidget(RBtn_Month);
    rangeRow->addSpacing(16);
    rangeRow->addWidget(ChB_SHowData);
    rangeRow->addStretch();

    Pnl_Left = new QWidget(this);
    Pnl_Left->setObjectName(QStringLiteral("Pnl_Left"));
    Pnl_Left->setFixedWidth(kLeftWidth);
    CbB_HumSort = new QComboBox(Pnl_Left);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    for (const StatusFilter &filter : statusFilters())
        CbB_HumSort->addItem(filter.text);
    CbB_HumSort->setCurrentIndex(0);
    SBtn_CloseLeftTree = new QToolButton(Pnl_Left);
    SBtn_CloseLeftTree->setObjectName(QStringLiteral("SBtn_CloseLeftTree"));
    SBtn_CloseLeftTree->setText(QStringLiteral("×"));
    SBtn_CloseLeftTree->setToolTip(QStringLiteral("关闭部门导航树"));
    SBtn_CloseLeftTree->setAutoRaise(true);
    TV_Left = new QTreeWidget(Pnl_Left);
    TV_Left->setObjectName(QStringLiteral("TV_Left"));
    TV_Left->setHeaderHidden(true);
    auto *treeCaption = new QHBoxLayout;
    treeCaption->addWidget(new QLabel(QStringLiteral("部门导航树"), Pnl_Left), 1);
    treeCaption->addWidget(SBtn_CloseLeftTree);
    auto *leftLayout = new QVBoxLayout(Pnl_Left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(CbB_HumSort);
    leftLayout->addLayout(treeCaption);
    leftLayout->addWidget(TV_Left, 1);

    platform::ChartLook line;
    line.lineColour = QColor(0, 128, 0);
    line.pointMarkers = false;
    // The chart pages get four fill colours and a green line without point markers. The detail
    // list is added as a further tab after them.
    PC_Main = new StatChartPages({QColor(255, 223, 208), QColor(208, 232, 255), QColor(255, 255, 185),
                                  QColor(255, 206, 206)},
                                 line, this);
    LV_Main = new QTreeWidget(PC_Main);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("编号"), QStringLiteral("部门"),
                              QStringLiteral("在职状态"), QStringLiteral("职务"), QStringLiteral("职称"),
                              QStringLiteral("电话"), QStringLiteral("日期")});
    // One width for each of the eight header columns, in the same order as the header labels.
    const int widths[] = {68, 68, 98, 68, 68, 68, 110, 110};
    for (int c = 0; c < 8; ++c)
        LV_Main->setColumnWidth(c, widths[c]);
    LV_Main->header()->setSectionsClickable(true);
    platform::setListGridLines(LV_Main, true);
    DMhrms->InstallListInfoTip(LV_Main);
    PC_Main->addTab(LV_Main, QStringLiteral("名细列表"));
    LV_Bottom = makeChartTable(this);

    SB_Main = new QStatusBar(this);
    SB_Main->setObjectName(QStringLiteral("SB_Main"));
    SB_Main->setSizeGripEnabled(false);
    SB_Main->addWidget(new QLabel(QStringLiteral("提示信息"), SB_Main));
    SB_Count = new QLabel(SB_Main);
    SB_Count->setObjectName(QStringLiteral("SB_Count"));
    SB_Main->addWidget(SB_Count, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(PC_Main, 1);
    right->addWidget(LV_Bottom);
    auto *body = new QHBoxLayout;
    body->addWidget(Pnl_Left);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(bar);
    layout->addLayout(rangeRow);
    layout->addLayout(body, 1);
    layout->addWidget(SB_Main);

    // Every change of department, count kind, status or page ends in tbRefreshClick, so the shown
    // data follows the controls. The month and year boxes are not connected and only take effect
    // on the next refresh.
    connect(tbClose, &QToolButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(tbRefresh, &QToolButton::clicked, this, GuardedSlot(this, &TFmEmSat::tbRefreshClick));
    connect(MMN_Print_Char, &QAction::triggered, this, GuardedSlot(this, &TFmEmSat::MMN_Print_CharClick));
    connect(MMN_Print_SatList, &QAction::triggered, this, GuardedSlot(this, &TFmEmSat::MMN_Print_SatListClick));
    connect(MMN_Print_List, &QAction::triggered, this, GuardedSlot(this, &TFmEmSat::MMN_Print_ListClick));
    connect(Excel1, &QAction::triggered, this, GuardedSlot(this, &TFmEmSat::Excel1Click));
    connect(TBtn_SavePict, &QToolButton::clicked, this, GuardedSlot(this, &TFmEmSat::TBtn_SavePictClick));
    connect(ChB_SHowData, &QCheckBox::clicked, this, GuardedSlot(this, &TFmEmSat::ChB_SHowDataClick));
    connect(SBtn_CloseLeftTree, &QToolButton::clicked, this, GuardedSlot(this, &TFmEmSat::SBtn_CloseLeftTreeClick));
    connect(TV_Left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_LeftClick(); }));
    connect(TV_Left, &QTreeWidget::itemExpanded, this,
            GuardedSlot(this, [](QTreeWidgetItem *node) { setListImage(node, 0, kImageFolderOpen); }));
    connect(TV_Left, &QTreeWidget::itemCollapsed, this,
            GuardedSlot(this, [](QTreeWidgetItem *node) { setListImage(node, 0, kImageFolderClosed); }));
    platform::readOnChoice(CbB_SatChart, this, [this] { CbB_SatChartChange(); });
    platform::readOnChoice(CbB_HumSort, this, [this] { CbB_HumSortChange(); });
    platform::readOnChoice(PC_Main, this, [this] { PC_MainChange(); });
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, &TFmEmSat::LV_MainColumnClick));
}

// Closes the two shared data-module queries this window reads through: ADOQueryOA1 for the counts
// and ADOQueryHrm1 for the detail list.
TFmEmSat::~TFmEmSat()
{
    DMhrms->ADOQueryOA1.close();
    DMhrms->ADOQueryHrm1.close();
}

void TFmEmSat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown keeps FormShow to a single run. Shown events that come from the window system, such
    // as a restore, are skipped.
    if (!m_shown && !event->spontaneous())
        FormShow();
}

bool TFmEmSat::FormShow()
{
    // Set before the tree is read, so a failed read is not retried on a later show.
    m_shown = true;
    // Setting the defaults counts nothing.
    const QSignalBlocker blockKind(CbB_SatChart);
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_Left, DeptCodes))
        return false;
    // With no departments the range and kind defaults stay unset, and true is returned because the
    // tree itself was read.
    if (TV_Left->topLevelItemCount() == 0) {
        platform::dialogs().beep();
        platform::notice(kHint, QStringLiteral("您还没有新建任何【部门】!\n请到工具模块的【基本信息】设置部门信息"));
        return true;
    }
    QTreeWidgetItem *first = TV_Left->topLevelItem(0);
    first->setExpanded(true);
    TV_Left->setCurrentItem(first);
    const QDate today = platform::Clock::today();
    // The default range runs from this month to next month. In December, addMonths moves the end
    // to January of the following year.
    const QDate next = today.addMonths(1);
    SpinEditYear->setValue(today.year());
    CbB_Month->setCurrentIndex(today.month() - 1);
    SE_EndYear->setValue(next.year());
    CBB_EndMonth->setCurrentIndex(next.month() - 1);
    CbB_SatChart->setCurrentIndex(0);
    return true;
}

QTreeWidgetItem *TFmEmSat::selectedNode() const
{
    // Asked of the view's selection: an item's own flag misses a selection
    // put back without the view's signals.
    QTreeWidgetItem *node = TV_Left->currentItem();
    return node && TV_Left->selectionModel()->isSelected(TV_Left->indexFromItem(node)) ? node : nullptr;
}

// Department name, status in brackets, range, then kind, run together without spaces.
QString JoinLeaveSubject::title() const { return deptName + u'(' + status + u')' + range + kind; }

QString TFmEmSat::rangeText() const
{
    // The start parts are trimmed but the end parts are not, both here and where CountChanges and
    // ShowChangeList build the end month.
    return SpinEditYear->text().trimmed() + QStringLiteral("年") + CbB_Month->currentText().trimmed()
           + QStringLiteral("月 至 ") + SE_EndYear->text() + QStringLiteral("年") + CBB_EndMonth->currentText()
           + QStringLiteral("月");
}

QString TFmEmSat::kindText() const
{
    // Only index 1 means leaves. Index 0, and -1 when nothing is chosen, both mean joins.
    return changeKindText(CbB_SatChart->currentIndex() == 1 ? ChangeKind::Leaves : ChangeKind::Joins);
}

QString TFmEmSat::statusText() const { return CbB_HumSort->currentText(); }

JoinLeaveSubject TFmEmSat::chosenSubject() const
{
    // The department number and name stay empty when no department is selected.
    JoinLeaveSubject chosen{QString(), QString(), statusText(), rangeText(), kindText()};
    if (const QTreeWidgetItem *node = selectedNode()) {
        chosen.deptNo = TDMhrms::TreeNodeCode(DeptCodes, node);
        chosen.deptName = node->text(0);
    }
    return chosen;
}

JoinLeaveSubject TFmEmSat::countsTitled() const
{
    // Uses the subject ShownCounts reports as shown, or else the current choices. The chosen
    // subject can then have an empty department.
    return ShownCounts.isShown() ? *ShownCounts : chosenSubject();
}

std::optional<JoinLeaveSubject> TFmEmSat::listTitled() const
{
    // A list never read is titled after what the charts show.
    if (ShownList.isShown())
        return *ShownList;
    if (ShownCounts.isShown())
        return *ShownCounts;
    if (!selectedNode())
        return std::nullopt;
    return chosenSubject();
}

// Checks the kind, the start month and the department, then reads either counts or the list,
// depending on the current page. Without a selected department it returns silently.
void TFmEmSat::tbRefreshClick()
{
    if (CbB_SatChart->currentIndex() < 0) {
        platform::notice(QStringLiteral("提示！"), QStringLiteral("请您选择需要统计的项目!"),
                         platform::DialogIcon::Error);
        return;
    }
    if (CbB_Month->currentText().trimmed().isEmpty() || SpinEditYear->text().trimmed().isEmpty()) {
        platform::notice(QStringLiteral("提示！"), QStringLiteral("请您选择需要统计的月份!"),
                         platform::DialogIcon::Error);
        return;
    }
    if (!selectedNode())
        return;
    const JoinLeaveSubject next = chosenSubject();
    // The start month is the year text and the two-digit month item joined by "-", for example
    // "2005-03".
    const QString beginMonth = SpinEditYear->text().trimmed() + u'-' + CbB_Month->currentText().trimmed();
    const int kind = CbB_SatChart->currentIndex();
    const int page = PC_Main->currentIndex();
    const platform::BusyCursor busy;
    // Pages before ListPage are chart pages and get counts. ListPage and any later page get the
    // detail list.
    if (page < ListPage)
        ShownCounts.show(next, [&](const JoinLeaveSubject &s) {
            return CountChanges(s.deptNo, beginMonth, kind, s.title(), page);
        });
    else
        ShownList.show(next, [&](const JoinLeaveSubject &s) {
            return ShowChangeList(LV_Main, beginMonth, kind, s.deptNo);
        });
}

bool TFmEmSat::CountChanges(const QString &DeptNo, const QString &BeginMonth, int Kind, const QString &Title,
                            int Page)
{
    ChangeRange range;
    // The status is the index of CbB_HumSort, in the order statusFilters() gave when the box was
    // filled. RBtn_Month switches the statement to count by month instead of by day.
    range.kind = Kind == 1 ? ChangeKind::Leaves : ChangeKind::Joins;
    range.status = CbB_HumSort->currentIndex();
    range.deptNo = DeptNo;
    range.beginMonth = BeginMonth;
    range.endMonth = SE_EndYear->text() + u'-' + CBB_EndMonth->currentText();
    QList<CountRow> rows;
    try {
        rows = readCounts(DMhrms->ADOQueryOA1, changeCountStatement(range, RBtn_Month->isChecked()));
    } catch (const platform::DbError &) {
        // On a read failure neither the chart nor the bottom table is touched, and false is
        // returned.
        tellDatabaseFailure(CountOpenFailed);
        return false;
    }
    const CountPicture picture = countPicture(rows, TitleRule::Plain, Title, QStringLiteral("人"));
    // A page with no chart leaves the chart alone, but the bottom table is still filled.
    if (platform::StatChart *chart = PC_Main->chart(Page))
        chart->fill(picture.points, picture.chartTitle);
    platform::fillChartTable(LV_Bottom, picture.rowCaption, picture.columns);
    return true;
}

bool TFmEmSat::ShowChangeList(QTreeWidget *List, const QString &BeginMonth, int Kind, const QString &DeptNo)
{
    ChangeRange range;
    range.kind = Kind == 1 ? ChangeKind::Leaves : ChangeKind::Joins;
    range.status = CbB_HumSort->currentIndex();
    range.deptNo = DeptNo;
    range.beginMonth = BeginMonth;
    range.endMonth = SE_EndYear->text() + u'-' + CBB_EndMonth->currentText();
    QList<ChangedEmployee> people;
    // The read comes before the list is cleared, so a failed read leaves the previous rows and
    // count in place.
    try {
        people = readChangeList(DMhrms->ADOQueryHrm1, range);
    } catch (const platform::DbError &) {
        tellDatabaseFailure(DbMessages::AccessError);
        return false;
    }
    SB_Count->setText(QString::number(people.size()) + QStringLiteral("人"));
    List->setUpdatesEnabled(false);
    List->clear();
    // Column 7 is the date of the change, and its caption depends on whether joins or leaves are
    // listed.
    List->headerItem()->setText(7, changeDateCaption(range.kind));
    for (int i = 0; i < people.size(); ++i) {
        const ChangedEmployee &e = people[i];
        auto *row = new QTreeWidgetItem(
            List, {e.name, e.number, e.dept, e.post, e.title, e.techTitle, e.phone, e.date});
        // Column 0 carries the person's id in Qt::UserRole, next to a man or woman image.
        row->setData(0, Qt::UserRole, e.id);
        setListImage(row, 0, e.woman ? kImageWoman : kImageMan);
        // The second, fourth and later rows are tinted with kAlternate.
        if (i % 2 == 1)
            for (int c = 0; c < 8; ++c)
                row->setBackground(c, kAlternate);
    }
    // Painting was switched off during the fill, so it must be switched back on here or the list
    // stays frozen.
    List->setUpdatesEnabled(true);
    return true;
}

void TFmEmSat::TV_LeftClick() { tbRefreshClick(); }

void TFmEmSat::CbB_SatChartChange() { tbRefreshClick(); }

void TFmEmSat::CbB_HumSortChange() { tbRefreshClick(); }

void TFmEmSat::PC_MainChange() { tbRefreshClick(); }

void TFmEmSat::LV_MainColumnClick(int column)
{
    // The data module updates SortColumn and SortDescending and sorts the list. The image role is
    // then cleared on every header column so that only the clicked column carries a sort image.
    DMhrms->ListColumnClick(SortColumn, SortDescending, LV_Main, column);
    QTreeWidgetItem *header = LV_Main->headerItem();
    for (int c = 0; c < LV_Main->columnCount(); ++c)
        header->setData(c, TDMhrms::ImageIndexRole, -1);
    const int image = SortDescending ? kImageAscending : kImageDescending;
    header->setIcon(column, DMhrms->ilCommon.icon(image));
    header->setData(column, TDMhrms::ImageIndexRole, image);
}

void TFmEmSat::ChB_SHowDataClick() { PC_Main->setValuesShown(ChB_SHowData->isChecked()); }

// Narrows the panel to one pixel instead of hiding it. Nothing in this window widens it again.
void TFmEmSat::SBtn_CloseLeftTreeClick() { Pnl_Left->setFixedWidth(1); }

void TFmEmSat::TBtn_SavePictClick()
{
    platform::StatChart *chart = PC_Main->activeChart();
    if (!chart)
        return; // the detail page
    // The name comes from the shown counts, or from the current choices if no counts are shown. It
    // titles both the question and the default file name.
    const QString name = countsTitled().title();
    if (platform::ask(QStringLiteral("确认"), QStringLiteral("是否另存 【") + name + QStringLiteral("】,保存？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // An empty file name means the dialog was cancelled.
    const QString fileName =
        DMhrms->SavePictureDialog1Execute(name + QStringLiteral(".bmp"), TDMhrms::PictureFiles::ChartPicture);
    if (fileName.isEmpty())
        return;
    const platform::BusyCursor busy;
    if (!platform::saveChartPicture(chart, fileName))
        platform::notice(DbMessages::ErrorCaption, QStringLiteral("图片保存失败：") + fileName,
                         platform::DialogIcon::Error);
}

void TFmEmSat::MMN_Print_CharClick()
{
    if (platform::ask(QStringLiteral("确认"), QStringLiteral("是否打印统计图 ,打印？"), platform::DialogIcon::Question,
                      platform::Yes | platform::No)
        != platform::Yes)
        return;
    // The question comes first, so on the detail page the answer leads nowhere.
    platform::StatChart *chart = PC_Main->activeChart();
    if (!chart)
        return; // nothing on the detail page
    const platform::BusyCursor busy;
    if (!platform::printChart(chart))
        platform::notice(kHint, QStringLiteral("没有可用的打印机，图片没有打印"), platform::DialogIcon::Warning);
}

void TFmEmSat::MMN_Print_SatListClick()
{
    // An empty bottom table means no counts have been read yet.
    if (LV_Bottom->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("没有统计数据！"));
        return;
    }
    DMhrms->PreviewListView(LV_Bottom, countsTitled().title(), platform::shortDateText(platform::Clock::today()),
                            CurrentUser);
}

namespace {

// Without a subject, the title is only "未分类人员". Otherwise it is shaped like
// JoinLeaveSubject::title, with the kind in brackets and "列表" added.
QString listTitle(const std::optional<JoinLeaveSubject> &subject)
{
    if (!subject)
        return QStringLiteral("未分类人员");
    return subject->deptName + u'(' + subject->status + u')' + subject->range + QStringLiteral(" [") + subject->kind
           + QStringLiteral("]列表 ");
}

} // namespace

void TFmEmSat::MMN_Print_ListClick()
{
    // Without a department the title says only "未分类人员": the print is named after this window.
    const std::optional<JoinLeaveSubject> subject = listTitled();
    // The window title is passed only when there is no subject.
    DMhrms->PreviewListView(LV_Main, listTitle(subject), platform::shortDateText(platform::Clock::today()),
                            CurrentUser, nullptr, subject ? QString() : windowTitle());
}

void TFmEmSat::Excel1Click()
{
    // Nothing is exported from an empty list. A cancelled file dialog also exports nothing.
    if (LV_Main->topLevelItemCount() == 0) {
        platform::notice(kHint, QStringLiteral("人员列表中没有数据！"));
        return;
    }
    const QString title = listTitle(listTitled());
    const QString fileName = DMhrms->AskExcelFileName(title);
    if (fileName.isEmpty())
        return;
    const platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Main, title, fileName);
}
