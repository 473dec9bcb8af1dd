/*
 * Runs the piece-rate or time-wage statistics as a dialog. When first shown, it lists the
 * statistics of its StatKind as icons. The user picks one, a department through the department
 * picker and a date range, and the "统计" button runs that statistic's statement into ADOQy_Main. A
 * query model shows those rows through a sort proxy, and an after-open hook formats the amount
 * fields with SumMask. The columns, the caption list ColumnTitles, StatCode and the print title
 * change only after a read succeeds. The print tab builds a grid report from the columns in their
 * shown order and width, with the rows in the grid's sorted order.
 */
#include "wages_reports/wagestats/fm_generstatsear.h"

#include "core/datamodule/dm_hrms.h"
#include "core/layouts/grid_print_report.h"
#include "core/layouts/widgets/grid_print_page.h"
#include "core/pickers/frm_dept_select.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/query_grid_model.h"
#include "wages_reports/wagestats/wage_stat_catalog.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Hint = QStringLiteral("提示");
} // namespace

TFmgenerstatsear::TFmgenerstatsear(QWidget *parent)
    : QDialog(parent), ADOQy_Main(DMhrms->ADOConnectionHrms)
{
    setObjectName(QStringLiteral("Fmgenerstatsear"));
    setWindowTitle(QStringLiteral("统计"));
    resize(960, 620);

    // A single non-wrapping row of 32-pixel icons, its height fixed to one grid cell plus margins.
    LV_StatList = new QListWidget(this);
    LV_StatList->setObjectName(QStringLiteral("LV_StatList"));
    LV_StatList->setViewMode(QListView::IconMode);
    LV_StatList->setIconSize(QSize(32, 32));
    LV_StatList->setMovement(QListView::Static);
    LV_StatList->setFlow(QListView::LeftToRight);
    LV_StatList->setWrapping(false);
    LV_StatList->setGridSize(QSize(130, 64));
    LV_StatList->setFixedHeight(82);

    auto *bar = new QHBoxLayout;
    // Both dates start at today, so an unchanged range covers one day.
    DTP_BeginDate = new QDateEdit(platform::Clock::today(), this);
    DTP_BeginDate->setObjectName(QStringLiteral("DTP_BeginDate"));
    DTP_BeginDate->setCalendarPopup(true);
    DTP_BeginDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP_EndDate = new QDateEdit(platform::Clock::today(), this);
    DTP_EndDate->setObjectName(QStringLiteral("DTP_EndDate"));
    DTP_EndDate->setCalendarPopup(true);
    DTP_EndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The edit is read-only, so only the picker replaces this prompt. Until it does,
    // SpeedButton2Click refuses to run, which keeps the hidden code label's starting "00" out of
    // any statement.
    Edt_Dept = new QLineEdit(wage_stats::DeptPrompt, this);
    Edt_Dept->setObjectName(QStringLiteral("Edt_Dept"));
    Edt_Dept->setReadOnly(true);
    Lbl_DeptNo = new QLabel(QStringLiteral("00"), this);
    Lbl_DeptNo->setObjectName(QStringLiteral("Lbl_DeptNo"));
    Lbl_DeptNo->hide();
    sbDept = new QToolButton(this);
    sbDept->setObjectName(QStringLiteral("sbDept"));
    sbDept->setText(QStringLiteral("选择部门"));
    Sbtn_DoStat = new QToolButton(this);
    Sbtn_DoStat->setObjectName(QStringLiteral("Sbtn_DoStat"));
    Sbtn_DoStat->setText(QStringLiteral("统计"));
    bar->addWidget(new QLabel(QStringLiteral("从："), this));
    bar->addWidget(DTP_BeginDate);
    bar->addWidget(new QLabel(QStringLiteral("至："), this));
    bar->addWidget(DTP_EndDate);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("部门："), this));
    bar->addWidget(Edt_Dept, 1);
    bar->addWidget(sbDept);
    bar->addWidget(Sbtn_DoStat);

    auto *split = new QSplitter(Qt::Horizontal, this);
    DB_Main = new QTableView(split);
    DB_Main->setObjectName(QStringLiteral("DB_Main"));
    DB_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DB_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Main->verticalHeader()->setDefaultSectionSize(22);
    DB_Main->horizontalHeader()->setSectionsClickable(true);
    // The model reads ADOQy_Main directly. The proxy sits between it and the grid, so a grid row
    // is not the record set's row of the same number (see printReport).
    m_model = new platform::QueryTableModel(ADOQy_Main, this);
    auto *proxy = new platform::QuerySortProxy(this);
    proxy->setSourceModel(m_model);
    DB_Main->setModel(proxy);

    PC_Print = new QTabWidget(split);
    PC_Print->setObjectName(QStringLiteral("PC_Print"));
    GridPrintPageNames names;
    names.titleCaption = QStringLiteral("标题(可以单行或多行):");
    names.headerCaption = QStringLiteral("页眉:");
    names.footerCaption = QStringLiteral("页脚:");
    names.titleGroup = QStringLiteral("RGp_PrSetTitle");
    names.headerGroup = QStringLiteral("RGp_PrSetHead");
    names.footerGroup = QStringLiteral("RGp_PrSetFoot");
    PrintPage = new GridPrintPage(PC_Print, names);
    SBtn_PrintDBList = new QToolButton(PrintPage);
    SBtn_PrintDBList->setObjectName(QStringLiteral("SBtn_PrintDBList"));
    SBtn_PrintDBList->setText(QStringLiteral("预览打印(还可导为Excel)"));
    SBtn_PrintDBList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PrintPage->pageLayout()->addWidget(SBtn_PrintDBList);
    // Dragging a column head changes the header section size, and printReport takes each printed
    // column's width from that size.
    PrintPage->pageLayout()->addWidget(new QLabel(QStringLiteral("鼠标拖动列头可调整打印宽度"), PrintPage));
    PrintPage->pageLayout()->addStretch(1);
    PC_Print->addTab(PrintPage, QStringLiteral("打印"));
    split->setStretchFactor(0, 1);
    split->setSizes({680, 260});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LV_StatList);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    // Maker and today's date go into the print title. SumMask is derived from the stored
    // decimal-point setting "cSPPoint".
    Maker = CurrentUser;
    SumMask = wage_stats::sumMaskFrom(DMhrms->GetRegValue(QStringLiteral("cSPPoint")));
    // The hook's handle is kept so the destructor can take it off the record set.
    m_afterOpen = ADOQy_Main.addAfterOpen([this](platform::RecordSet &set) { FormatStatFields(set); });

    connect(sbDept, &QToolButton::clicked, this, GuardedSlot(this, &TFmgenerstatsear::sbDeptClick));
    connect(Sbtn_DoStat, &QToolButton::clicked, this, GuardedSlot(this, &TFmgenerstatsear::SpeedButton2Click));
    connect(SBtn_PrintDBList, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmgenerstatsear::SBtn_PrintDBListClick));
    connect(DB_Main->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmgenerstatsear::DB_MainTitleClick));
}

TFmgenerstatsear::~TFmgenerstatsear()
{
    // The hook captures this, so it goes first, before the model and the record set.
    ADOQy_Main.removeHook(m_afterOpen);
    // The grid's model watches the record set: it goes before the record set does.
    DB_Main->setModel(nullptr);
    delete m_model;
    ADOQy_Main.close();
}

void TFmgenerstatsear::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show; later shows keep the list and the rows as they are.
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TFmgenerstatsear::FormShow()
{
    // A window made without a positive StatKind shows no statistics and so cannot run one.
    if (StatKind <= 0)
        return;
    platform::BusyCursor busy;
    ListStats(LV_StatList, StatKind);
}

void TFmgenerstatsear::ListStats(QListWidget *list, int kind)
{
    list->clear();
    for (const wage_stats::StatEntry &entry : wage_stats::statsOf(kind)) {
        auto *item = new QListWidgetItem(DMhrms->ilCommon_32.icon(entry.icon), entry.caption, list);
        // The statistic's code rides on the item and is read back by SpeedButton2Click.
        item->setData(Qt::UserRole, entry.code);
    }
    // StatTitle is both the print window caption and the first part of the print title.
    StatTitle = wage_stats::statTitle(kind);
}

void TFmgenerstatsear::SetupStatColumns(int code)
{
    QStringList fields;
    // ColumnTitles is indexed by logical column: printReport takes the print captions from it and
    // the header-click sort is given it.
    ColumnTitles.clear();
    const QList<wage_stats::StatColumn> columns = wage_stats::statColumns(code);
    for (const wage_stats::StatColumn &c : columns) {
        fields << c.field;
        ColumnTitles << c.caption;
    }
    m_model->setColumns(fields, ColumnTitles);
    for (qsizetype i = 0; i < columns.size(); ++i)
        DB_Main->setColumnWidth(int(i), columns.at(i).width);
    // StatCode names the statistic whose columns are shown; printReport takes the fields to mask
    // from it.
    StatCode = code;
}

void TFmgenerstatsear::FormatStatFields(platform::RecordSet &dataSet)
{
    // m_readCode is used here rather than StatCode because the hook runs during the read, before
    // StatCode changes; fields the result lacks are skipped.
    for (const QString &field : wage_stats::maskedFields(m_readCode))
        if (dataSet.hasField(field))
            dataSet.setDisplayFormat(field, SumMask);
}

bool TFmgenerstatsear::RunStat(const QString &deptNo, const QDate &begin, int code, const QDate &end)
{
    // The after-open handler formats the rows being read by their own code;
    // a read that fails leaves the rows of the one before, and their code.
    const int shownCode = m_readCode;
    m_readCode = code;
    try {
        // The statement is built from the code, the department code and both dates, then applied
        // to ADOQy_Main.
        ADOQy_Main.openInstead([&] { wage_stats::statStatement(code, deptNo, begin, end).applyTo(ADOQy_Main); });
    } catch (const platform::DbError &) {
        m_readCode = shownCode;
        platform::notice(QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"), platform::DialogIcon::Error);
        // False makes the caller keep the previous columns and print title.
        return false;
    }
    return true;
}

void TFmgenerstatsear::sbDeptClick()
{
    TFrmDeptSelect picker(this);
    // A cancelled pick keeps the department chosen before.
    if (!picker.Pick())
        return;
    Edt_Dept->setText(picker.SelectedDeptName());
    Lbl_DeptNo->setText(picker.SelectedDeptCode());
}

void TFmgenerstatsear::SpeedButton2Click()
{
    QListWidgetItem *chosen = LV_StatList->currentItem();
    // An item can be current without being selected, so both are required.
    if (!chosen || !chosen->isSelected()) {
        platform::notice(Hint, QStringLiteral("请先选择统计项！"));
        return;
    }
    // The prompt the edit starts with is no department.
    const QString dept = Edt_Dept->text();
    if (dept.isEmpty() || dept == wage_stats::DeptPrompt) {
        platform::notice(Hint, QStringLiteral("请先选择相关部门！"));
        return;
    }
    // The statistic, its caption, the department name and code and the dates are taken together,
    // so the print title describes exactly what was read.
    WageStatShown next{chosen->data(Qt::UserRole).toInt(), chosen->text(), dept, Lbl_DeptNo->text(),
                       DTP_BeginDate->date(), DTP_EndDate->date()};
    platform::BusyCursor busy;
    // The columns and the print title change only with the rows they describe.
    const bool shown = m_shownStat.show(std::move(next), [this](const WageStatShown &stat) {
        if (!RunStat(stat.deptNo, stat.begin, stat.code, stat.end))
            return false;
        SetupStatColumns(stat.code);
        return true;
    });
    // After a failed read the print title keeps describing the rows still shown.
    if (!shown)
        return;
    PrintPage->Mm_PrSetCapt->setPlainText(wage_stats::printTitle(StatTitle, m_shownStat->caption, m_shownStat->deptName,
                                                                 m_shownStat->begin, m_shownStat->end, Maker,
                                                                 platform::Clock::today()));
}

void TFmgenerstatsear::DB_MainTitleClick(int column)
{
    // The sort is handed the flag, the column captions, the grid and the record set; its result is
    // not checked here.
    DMhrms->SortQueryByColumn(SortAscending, ColumnTitles, DB_Main, ADOQy_Main, column);
}

platform::GridReportSpec TFmgenerstatsear::printReport() const
{
    grid_print::Settings s;
    s.windowCaption = StatTitle;
    PrintPage->fillSettings(s);
    const QHeaderView *header = DB_Main->horizontalHeader();
    // Columns go in visual order, so a column dragged to the front prints first, and hidden
    // columns are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        s.columns.push_back({ColumnTitles.value(logical), header->sectionSize(logical), m_model->fieldName(logical)});
    }
    // With no open result the report carries only the columns, no data.
    if (ADOQy_Main.isActive()) {
        // The rows in the order the grid shows them.
        std::vector<QVariantList> rows;
        const QAbstractItemModel *shown = DB_Main->model();
        // The cast holds because the constructor always gives the grid the sort proxy.
        const auto *proxy = static_cast<const QSortFilterProxyModel *>(shown);
        for (int r = 0; r < shown->rowCount(); ++r)
            rows.push_back(ADOQy_Main.rows().at(std::size_t(proxy->mapToSource(shown->index(r, 0)).row())));
        s.data = platform::DataSet(ADOQy_Main.fields(), std::move(rows));
    }
    platform::GridReportSpec spec = grid_print::reportSpec(s);
    // A4 portrait with margins of 38 on every side.
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Portrait,
                                     QMarginsF(38, 38, 38, 38)};
    // The amount fields of the shown statistic get SumMask, matched to the column field ignoring
    // case, so print keeps the grid's decimals.
    const QStringList masked = wage_stats::maskedFields(StatCode);
    for (platform::GridColumn &column : spec.columns)
        if (masked.contains(column.field, Qt::CaseInsensitive))
            column.mask = SumMask;
    return spec;
}

void TFmgenerstatsear::SBtn_PrintDBListClick()
{
    // An earlier preview from this window is closed before a new one opens.
    if (m_preview)
        m_preview->close();
    m_preview = platform::previewGridReport({printReport()}, this);
}
