/*
 * Manages monthly social insurance dues in one window with two modes. The view mode lists the dues
 * of a department subtree over a month range, or the results of a text search, in a grid over
 * DMhrms's shared ADOQrySocData record set. The make mode generates or deletes one month's data
 * for all departments. m_shownList remembers the listing now shown and reads it through readFor,
 * so a generate or delete can read that listing again. Hooks added to the shared record set set
 * number formats on open and close ADOQryBusData before open; the destructor removes them. The
 * statistics button writes totals into a memo below the grid, and print builds a report from the
 * grid and the shown listing's header.
 */
#include "hr_records/insurance/fm_ins_data_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/widgets/tinted_grid.h"
#include "platform/clock.h"
#include "platform/db/record_set.h"
#include "platform/db/row_version.h"
#include "platform/report/report_preview.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/query_grid_model.h"
#include "platform/widgets/key_move_click.h"
#include "platform/widgets/listed_count.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each pair is a field name and its grid caption, in column order. Columns from index 2
// (iBaseMoney) on hold amounts and are right-aligned.
const char *const GridFields[][2] = {
    {"sName", "投保人"},
    {"sInsuranceNo", "保险号"},
    {"iBaseMoney", "社保基数"},
    {"iHouseBaseMoney", "住房公积金基数"},
    {"fInsValSum", "单位个人应交合计"},
    {"fInsValSumU", "单位应交小计"},
    {"fInsValSumP", "个人应交小计"},
    {"fBasicEndowmentInsValU", "养老/单位"},
    {"fBasicEndowmentInsValP", "养老/个人"},
    {"fBasicHospInsValU", "医疗/单位"},
    {"fBasicHospInsValP", "医疗/个人"},
    {"fJoblessInsValU", "失业/单位"},
    {"fJoblessInsValP", "失业/个人"},
    {"fMaternityInsValU", "生育/单位"},
    {"fMaternityInsValP", "生育/个人"},
    {"fLabourInsValU", "工伤/单位"},
    {"fLabourInsValP", "工伤/个人"},
    {"fHousePayCom", "住房共计金/单位"},
    {"fHousePayPer", "住房共计金/个人"},
};

// The plain message boxes of this window: "提示", never the program's name.
const QString kPlainCaption = QStringLiteral("提示");

// The page indexes have to match the order in which buildWindow adds the pages.
constexpr int ViewPage = 0;
constexpr int MakePage = 1;
constexpr int ViewTreeWidth = 150;
// One pixel squeezes the tree almost out of sight while the make page is shown.
constexpr int MakeTreeWidth = 1;

// Twelve entries, so an entry's index plus one is its month.
QStringList monthEntries()
{
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("%1月").arg(m);
    return months;
}

// Enter in the search text starts the search.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                RunGuarded(m_onEnter);
                // Returning true keeps Enter from reaching the line edit after it has started the
                // search.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

TFmInsDataManage::TFmInsDataManage(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FmInsDataManage"));
    setWindowTitle(QStringLiteral("社保数据管理"));
    resize(1100, 700);
    // The boxes have to exist before InitYearMonth fills them.
    buildWindow();
    setWindowState(Qt::WindowMaximized);
    InitYearMonth();
    // m_shownList reads a listing through readFor whenever it shows or reads one again.
    m_shownList.readBy([this](const DuesListing &listing) { return readFor(listing); });
    platform::RecordSet &set = dataset();
    // The hook handles are kept so the destructor can remove them from the shared record set.
    m_afterOpen = set.addAfterOpen([this](platform::RecordSet &) { SocDataAfterOpen(); });
    m_beforeOpen = set.addBeforeOpen([this](platform::RecordSet &) { SocDataBeforeOpen(); });
}

TFmInsDataManage::~TFmInsDataManage()
{
    // Without DMhrms there is no record set left to remove the hooks from.
    if (!DMhrms)
        return;
    dataset().removeHook(m_afterOpen);
    dataset().removeHook(m_beforeOpen);
}

platform::RecordSet &TFmInsDataManage::dataset() const { return DMhrms->ADOQrySocData; }

QWidget *TFmInsDataManage::buildViewPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_View"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(4, 0, 4, 0);
    const auto yearBox = [page](const char *name) {
        auto *box = new QSpinBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(1900, 9999);
        return box;
    };
    const auto monthBox = [page](const char *name) {
        auto *box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(monthEntries());
        return box;
    };
    SE_YearViewbeg = yearBox("SE_YearViewbeg");
    CbB_MonthViewbeg = monthBox("CbB_MonthViewbeg");
    SE_YearViewEnd = yearBox("SE_YearViewEnd");
    CbB_MonthViewEnd = monthBox("CbB_MonthViewEnd");
    auto *buttons = new QToolBar(page);
    SBtn_ViewInsData = buttons->addAction(QStringLiteral("查看"));
    SBtn_ViewInsData->setObjectName(QStringLiteral("SBtn_ViewInsData"));
    SBtn_Sat = buttons->addAction(QStringLiteral("统计"));
    SBtn_Sat->setObjectName(QStringLiteral("SBtn_Sat"));
    row->addWidget(SE_YearViewbeg);
    row->addWidget(new QLabel(QStringLiteral("年"), page));
    row->addWidget(CbB_MonthViewbeg);
    row->addWidget(new QLabel(QStringLiteral("至"), page));
    row->addWidget(SE_YearViewEnd);
    row->addWidget(new QLabel(QStringLiteral("年"), page));
    row->addWidget(CbB_MonthViewEnd);
    row->addWidget(buttons);
    row->addStretch();
    return page;
}

QWidget *TFmInsDataManage::buildMakePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Make"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(4, 0, 4, 0);
    Edt_Year = new QLineEdit(page);
    Edt_Year->setObjectName(QStringLiteral("Edt_Year"));
    // The mask lets the field hold at most four digits.
    Edt_Year->setInputMask(QStringLiteral("9999"));
    Edt_Year->setMaxLength(4);
    Edt_Year->setFixedWidth(60);
    CBox_Month = new QComboBox(page);
    CBox_Month->setObjectName(QStringLiteral("CBox_Month"));
    auto *buttons = new QToolBar(page);
    SBtn_MakeInsData = buttons->addAction(QStringLiteral("生成"));
    SBtn_MakeInsData->setObjectName(QStringLiteral("SBtn_MakeInsData"));
    SBtn_DeletData = buttons->addAction(QStringLiteral("删除"));
    SBtn_DeletData->setObjectName(QStringLiteral("SBtn_DeletData"));
    row->addWidget(Edt_Year);
    row->addWidget(new QLabel(QStringLiteral("年"), page));
    row->addWidget(CBox_Month);
    row->addWidget(buttons);
    row->addStretch();
    return page;
}

QWidget *TFmInsDataManage::buildLeftPanel()
{
    Pnl_Left = new QWidget;
    Pnl_Left->setObjectName(QStringLiteral("Pnl_Left"));
    auto *left = new QVBoxLayout(Pnl_Left);
    left->setContentsMargins(0, 0, 0, 0);
    Pnl_Search = new QWidget(Pnl_Left);
    Pnl_Search->setObjectName(QStringLiteral("Pnl_Search"));
    auto *search = new QVBoxLayout(Pnl_Search);
    search->setContentsMargins(2, 2, 2, 2);
    CbB_SearchText = new QComboBox(Pnl_Search);
    CbB_SearchText->setObjectName(QStringLiteral("CbB_SearchText"));
    CbB_SearchText->addItems(insurance::duesSearchConditions());
    Edt_SearchTxt = new QLineEdit(Pnl_Search);
    Edt_SearchTxt->setObjectName(QStringLiteral("Edt_SearchTxt"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(Edt_SearchTxt, 1);
    auto *searchButton = new QToolButton(Pnl_Search);
    SBtn_Search = new QAction(QStringLiteral("查询"), searchButton);
    SBtn_Search->setObjectName(QStringLiteral("SBtn_Search"));
    searchButton->setDefaultAction(SBtn_Search);
    searchRow->addWidget(searchButton);
    ChB_DateSearch = new QCheckBox(QStringLiteral("关联日期查询"), Pnl_Search);
    ChB_DateSearch->setObjectName(QStringLiteral("ChB_DateSearch"));
    search->addWidget(CbB_SearchText);
    search->addLayout(searchRow);
    search->addWidget(ChB_DateSearch);
    // The search panel stays hidden until TBtn_Search toggles it.
    Pnl_Search->hide();
    left->addWidget(Pnl_Search);
    left->addWidget(new QLabel(QStringLiteral("部门导航树"), Pnl_Left));
    TV_left = new QTreeWidget(Pnl_Left);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    TV_left->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(TV_left, 1);
    return Pnl_Left;
}

void TFmInsDataManage::buildWindow()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Close = toolbar->addAction(QStringLiteral("退出"));
    TBtn_Close->setObjectName(QStringLiteral("TBtn_Close"));
    TBtn_Search = toolbar->addAction(QStringLiteral("查询"));
    TBtn_Search->setObjectName(QStringLiteral("TBtn_Search"));
    toolbar->addSeparator();
    RBtn_MakeDate = new QRadioButton(QStringLiteral("生成社保数据"), toolbar);
    RBtn_MakeDate->setObjectName(QStringLiteral("RBtn_MakeDate"));
    RBtn_ViewDate = new QRadioButton(QStringLiteral("查看社保数据"), toolbar);
    RBtn_ViewDate->setObjectName(QStringLiteral("RBtn_ViewDate"));
    RBtn_ViewDate->setChecked(true);
    toolbar->addWidget(RBtn_MakeDate);
    toolbar->addWidget(RBtn_ViewDate);
    PageControl = new QStackedWidget(toolbar);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addWidget(buildViewPage());
    PageControl->addWidget(buildMakePage());
    PageControl->setCurrentIndex(ViewPage);
    toolbar->addWidget(PageControl);
    TBtn_Print = toolbar->addAction(QStringLiteral("打印"));
    TBtn_Print->setObjectName(QStringLiteral("TBtn_Print"));

    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(buildLeftPanel());
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    DBG_SocData = new QTableView(right);
    DBG_SocData->setObjectName(QStringLiteral("DBG_SocData"));
    m_model = new platform::QueryTableModel(dataset(), this);
    QStringList fields;
    QStringList titles;
    for (const auto &f : GridFields) {
        fields << QString::fromLatin1(f[0]);
        titles << QString::fromUtf8(f[1]);
    }
    m_model->setColumns(fields, titles);
    // The proxy sits between the record set model and the view and is built with a tint colour.
    // The status count is also read from the proxy.
    m_proxy = new TintedGridProxy(QColor(255, 238, 230), this);
    m_proxy->setSourceModel(m_model);
    for (int c = 2; c < int(std::size(GridFields)); ++c)
        m_proxy->setColumnAlignment(c, Qt::AlignRight);
    DBG_SocData->setModel(m_proxy);
    DBG_SocData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_SocData->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_SocData->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_SocData->verticalHeader()->setDefaultSectionSize(22);
    DBG_SocData->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    m_model->followCurrentRecord(DBG_SocData);
    // Every reset of the proxy, for example a new read, widens the value columns to fit their
    // content.
    connect(m_proxy, &QAbstractItemModel::modelReset, this,
            [this] { platform::widenValueColumnsToContent(DBG_SocData); });
    Memo_Main = new QPlainTextEdit(right);
    Memo_Main->setObjectName(QStringLiteral("Memo_Main"));
    Memo_Main->setReadOnly(true);
    Memo_Main->setMaximumHeight(260);
    Memo_Main->hide();
    rightLayout->addWidget(DBG_SocData, 1);
    rightLayout->addWidget(Memo_Main);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ViewTreeWidth, 950});

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    StatusHint = new QLabel(QStringLiteral("提示信息"), status);
    StatusCount = new QLabel(status);
    StatusError = new QLabel(status);
    // Fixed panel widths, so the count does not squeeze when it changes.
    StatusHint->setMinimumWidth(100);
    StatusCount->setMinimumWidth(120);
    // The callback writes the row count into StatusCount each time ListedCount is read, which
    // openList does after each successful read.
    ListedCount = new platform::ListedCount(
        m_proxy,
        [this](const platform::ListedCount::Numbers &numbers) {
            StatusCount->setText(QString::number(numbers.rows) + QStringLiteral(" 条记录"));
        },
        this);
    status->addWidget(StatusHint);
    status->addWidget(StatusCount);
    status->addWidget(StatusError, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    connect(TBtn_Close, &QAction::triggered, this, &QWidget::close);
    connect(TBtn_Search, &QAction::triggered, this, GuardedSlot(this, &TFmInsDataManage::TBtn_SearchClick));
    connect(RBtn_ViewDate, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RBtn_ViewDateClick(); }));
    connect(RBtn_MakeDate, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RBtn_MakeDateClick(); }));
    connect(SBtn_ViewInsData, &QAction::triggered, this, GuardedSlot(this, &TFmInsDataManage::SBtn_ViewInsDataClick));
    connect(SBtn_Sat, &QAction::triggered, this, GuardedSlot(this, &TFmInsDataManage::SBtn_SatClick));
    connect(SBtn_MakeInsData, &QAction::triggered, this,
            GuardedSlot(this, &TFmInsDataManage::SBtn_MakeInsDataClick));
    connect(SBtn_DeletData, &QAction::triggered, this, GuardedSlot(this, &TFmInsDataManage::SBtn_DeletDataClick));
    connect(SBtn_Search, &QAction::triggered, this, GuardedSlot(this, &TFmInsDataManage::SBtn_SearchClick));
    Edt_SearchTxt->installEventFilter(new EnterFilter(this, [this] { SBtn_SearchClick(); }));
    connect(TBtn_Print, &QAction::triggered, this, GuardedSlot(this, &TFmInsDataManage::TBtn_PrintClick));
    // Changing the tree's current node only records the department; the grid is read when a button
    // asks for it.
    platform::readOnCurrentItem(TV_left, this, [this](QTreeWidgetItem *, QTreeWidgetItem *) { TV_leftChange(); });
    connect(DBG_SocData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmInsDataManage::DBG_SocDataTitleClick));
}

void TFmInsDataManage::InitYearMonth()
{
    const QDate today = platform::Clock::today();
    Edt_Year->setText(QString::number(today.year()));
    CBox_Month->clear();
    for (int m = 1; m <= 12; ++m)
        CBox_Month->addItem(QStringLiteral("%1月").arg(m), m);
    CBox_Month->setCurrentIndex(today.month() - 1);
    SE_YearViewbeg->setValue(today.year());
    SE_YearViewEnd->setValue(today.year());
    // The view month boxes hold the month as index plus one, so index month - 1 picks the current
    // month.
    CbB_MonthViewbeg->setCurrentIndex(today.month() - 1);
    CbB_MonthViewEnd->setCurrentIndex(today.month() - 1);
    CbB_SearchText->setCurrentIndex(0);
    DeptNo = QStringLiteral("00");
}

void TFmInsDataManage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TFmInsDataManage::closeEvent(QCloseEvent *event)
{
    // FormClose closes both record sets before the base class handles the close.
    RunGuarded([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TFmInsDataManage::FormShow()
{
    SortAscending = true;
    // The captions are read from the proxy headers and used later by the column sort and by
    // printing.
    GridCaptions.clear();
    for (int c = 0; c < m_proxy->columnCount(); ++c)
        GridCaptions.append(m_proxy->headerData(c, Qt::Horizontal).toString());
    // Blocking the tree's signals keeps the tree build from firing TV_leftChange.
    const QSignalBlocker quiet(TV_left);
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    if (TV_left->topLevelItemCount() > 0) {
        TV_left->topLevelItem(0)->setExpanded(true);
        return;
    }
    platform::notice(QStringLiteral("提示"),
                     QStringLiteral("您还没有新建任何【部门】!\r请到部门组织管理中设置部门信息"));
}

void TFmInsDataManage::FormClose()
{
    GridCaptions.clear();
    dataset().close();
    DMhrms->ADOQryBusData.close();
}

void TFmInsDataManage::SocDataAfterOpen()
{
    // Each due column is shown with two decimal places after every open of the shared set.
    for (const QString &field : insurance::dueColumns())
        dataset().setDisplayFormat(field, QStringLiteral("#.00"));
}

void TFmInsDataManage::SocDataBeforeOpen() { DMhrms->ADOQryBusData.close(); }

void TFmInsDataManage::TBtn_SearchClick() { Pnl_Search->setVisible(!Pnl_Search->isVisible()); }

void TFmInsDataManage::RBtn_ViewDateClick()
{
    PageControl->setCurrentIndex(ViewPage);
    // The view page lifts the width cap that the make page sets on the panel.
    Pnl_Left->setMaximumWidth(QWIDGETSIZE_MAX);
    giveTreeWidth(ViewTreeWidth);
}

void TFmInsDataManage::RBtn_MakeDateClick()
{
    PageControl->setCurrentIndex(MakePage);
    Pnl_Left->setMaximumWidth(MakeTreeWidth);
    giveTreeWidth(MakeTreeWidth);
}

// The splitter hands the rest of its width to the grid; a narrowed panel
// alone would leave the space it gave up empty.
void TFmInsDataManage::giveTreeWidth(int width)
{
    // This only works when the panel's parent is a splitter. For example, sizes of 150 and 950 add
    // up to 1100, so giving the tree a width of 1 leaves 1099 for the grid. The grid always gets
    // at least 1.
    if (auto *splitter = qobject_cast<QSplitter *>(Pnl_Left->parentWidget())) {
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({width, std::max(total - width, 1)});
    }
}

void TFmInsDataManage::TV_leftChange()
{
    const QTreeWidgetItem *node = TV_left->currentItem();
    if (!node)
        return;
    // Only the department code and name are recorded; the grid is not read here.
    DeptNo = TDMhrms::TreeNodeCode(DeptCodes, node);
    DeptName = node->text(0);
}

insurance::DuesPeriod TFmInsDataManage::viewPeriod() const
{
    // A month combo box's index plus one is its month.
    return {SE_YearViewbeg->value(), CbB_MonthViewbeg->currentIndex() + 1, SE_YearViewEnd->value(),
            CbB_MonthViewEnd->currentIndex() + 1};
}

std::optional<int> TFmInsDataManage::chosenYear() const
{
    // toInt gives 0 for an empty or non-numeric text, so such a year is refused with a warning.
    const int year = Edt_Year->text().trimmed().toInt();
    if (year >= 1)
        return year;
    platform::notice(kPlainCaption, QStringLiteral("请输入年份！"), platform::DialogIcon::Warning);
    return std::nullopt;
}

int TFmInsDataManage::chosenMonth() const { return CBox_Month->currentData().toInt(); }

void TFmInsDataManage::openList(const platform::SqlStatement &sql)
{
    platform::BusyCursor busy;
    // Updates stay off during the read. If the read throws, they are turned back on before the
    // exception goes on, and the count is not read.
    DBG_SocData->setUpdatesEnabled(false);
    platform::RecordSet &set = dataset();
    // A read that fails leaves the rows shown before, as its box promises.
    try {
        set.openInstead([&] { sql.applyTo(set); });
    } catch (...) {
        DBG_SocData->setUpdatesEnabled(true);
        throw;
    }
    DBG_SocData->setUpdatesEnabled(true);
    ListedCount->read();
}

void TFmInsDataManage::LoadInsData(const QString &deptNo, int mode, const insurance::DuesPeriod &period)
{
    DuesListing next;
    // Mode 0 lists one department over the period. Any other mode lists a search, which uses the
    // period only when ChB_DateSearch is ticked and does not use deptNo. The header stored with
    // the listing is later used as the printed page header.
    if (mode == 0) {
        next.header = insurance::duesViewHeader(DeptName, period);
        next.deptNo = deptNo;
        next.period = period;
    } else {
        next.search = true;
        if (ChB_DateSearch->isChecked())
            next.within = period;
        next.condition = CbB_SearchText->currentIndex();
        next.text = Edt_SearchTxt->text();
        next.header = insurance::duesSearchHeader(next.condition, next.text, next.within);
    }
    m_shownList.show(next);
}

bool TFmInsDataManage::readFor(const DuesListing &listing)
{
    // This always returns true; a failed read reaches the caller as the exception thrown by
    // openList.
    openList(listing.search ? insurance::duesSearchStatement(listing.condition, listing.text, listing.within)
                            : insurance::duesViewStatement(listing.deptNo, listing.period));
    return true;
}

// What is listed, read again after a write: nothing when nothing is listed
// (the tree's mark and the boxes were never read).
void TFmInsDataManage::readAgainWhatIsListed() { m_shownList.readAgain(); }

void TFmInsDataManage::SBtn_ViewInsDataClick() { LoadInsData(DeptNo, 0, viewPeriod()); }

void TFmInsDataManage::SBtn_SearchClick() { LoadInsData(DeptNo, 1, viewPeriod()); }

void TFmInsDataManage::SBtn_MakeInsDataClick()
{
    const std::optional<int> chosen = chosenYear();
    if (!chosen)
        return;
    const int year = *chosen;
    const int month = chosenMonth();
    const insurance::MonthGeneration made = insurance::generateMonth(DMhrms->ADOConnectionHrms, year, month);
    // When the month already exists, the error text is shown only if one came back. A failure only
    // writes the status and does not read again. A successful generation reads the listing again
    // before its notice, so the new rows are already in the grid behind the box.
    switch (made.kind) {
    case insurance::MonthGeneration::Exists:
        if (!made.error.isEmpty())
            StatusError->setText(made.error);
        platform::notice(kPlainCaption, QStringLiteral("%1年%2月的社保数据已经存在，生成失败！").arg(year).arg(month));
        readAgainWhatIsListed();
        return;
    case insurance::MonthGeneration::Failed:
        StatusError->setText(QStringLiteral(" 生成失败: ") + made.error);
        return;
    case insurance::MonthGeneration::Generated:
        readAgainWhatIsListed();
        platform::notice(kPlainCaption, QStringLiteral("%1年%2月的社保数据生成成功!").arg(year).arg(month));
        return;
    }
}

void TFmInsDataManage::SBtn_DeletDataClick()
{
    const std::optional<int> chosen = chosenYear();
    if (!chosen)
        return;
    const int year = *chosen;
    const int month = chosenMonth();
    // Whose records of the month go, of every department.
    QList<int> holders;
    QStringList persons;
    try {
        // Both reads happen before the question; the person names are listed inside it.
        holders = insurance::holdersOfMonth(DMhrms->ADOConnectionHrms, year, month);
        persons = insurance::personsOfMonth(DMhrms->ADOConnectionHrms, year, month);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
        return;
    }
    if (platform::ask(QStringLiteral("确认"),
                      platform::questionAbout(
                          QStringLiteral("删除%1年%2月的投保记录，且无法恢复，请确认？").arg(year).arg(month),
                          platform::namesInAll(persons, QStringLiteral("人"))),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    // The list lets go of its rows for the delete, then reads again what it
    // listed (nothing when it listed nothing).
    const std::optional<DuesListing> listed =
        m_shownList.isShown() ? std::optional<DuesListing>(*m_shownList) : std::nullopt;
    // The record set is closed and the shown listing cleared before the delete. Afterwards the
    // saved listing is shown again whether or not the delete succeeded.
    dataset().close();
    m_shownList.clear();
    DMhrms->ADOQryBusData.close();
    const platform::Done deleted = insurance::deleteMonth(DMhrms->ADOConnectionHrms, year, month, holders);
    // A month another computer generated, deleted or changed since the
    // question: nothing deleted, one box.
    const bool refused = !deleted && deleted.notice() == platform::RecordChangedError::notice();
    if (refused)
        platform::tell(deleted.notice());
    else if (!deleted)
        StatusError->setText(QStringLiteral(" 删除错误:") + deleted.notice().text);
    if (listed)
        m_shownList.show(*listed);
    if (deleted)
        platform::notice(kPlainCaption, QStringLiteral("删除%1年%2月的投保记录成功!").arg(year).arg(month));
}

void TFmInsDataManage::ShowInsTotals(const QString &deptName, const QString &deptNo,
                                     const insurance::DuesPeriod &period)
{
    insurance::DuesTotals totals;
    try {
        platform::BusyCursor busy;
        // The totals cover one department code and the view period.
        totals = insurance::readDuesTotals(DMhrms->ADOConnectionHrms, deptNo, period);
    } catch (const platform::DbError &) {
        return; // the memo stays as it was, shown or not
    }
    // The totals lines are joined with line breaks into the memo, which is then shown.
    Memo_Main->setPlainText(insurance::duesTotalsText(deptName, period, totals).join(u'\n'));
    Memo_Main->show();
}

void TFmInsDataManage::SBtn_SatClick() { ShowInsTotals(DeptName, DeptNo, viewPeriod()); }

void TFmInsDataManage::DBG_SocDataTitleClick(int column)
{
    // The sort is given the grid captions read in FormShow, along with the shared record set and
    // the clicked column.
    DMhrms->SortQueryByColumn(SortAscending, GridCaptions, DBG_SocData, dataset(), column);
}

platform::GridReportSpec TFmInsDataManage::printSpec() const
{
    platform::GridReportSpec spec = gridReportOf(DBG_SocData, GridCaptions);
    // The centred page header is the header of the listing now shown.
    spec.pageHeader.center = m_shownList->header;
    spec.reportTitle = windowTitle() + QStringLiteral("[打印]");
    spec.rowNumberCaption = QStringLiteral("No");
    // Nineteen columns: across the page.
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Landscape,
                                     QMarginsF(38, 38, 38, 38)};
    return spec;
}

// The preview is kept in m_preview.
void TFmInsDataManage::TBtn_PrintClick() { m_preview = platform::previewGridReport({printSpec()}, this); }
