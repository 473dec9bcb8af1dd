/*
 * Builds the department salary year window: a department tree on the left, and on the right a list
 * with one row per department, twelve month columns, a year subtotal and a total row. Clicking a
 * tree node, or the refresh button, reads the department year statement for that node's code and
 * the spin box year. It rebuilds the list and appends the total row inside m_table.show, whose
 * build reports false when the read fails. paintRows and fitColumns run after every rebuild and
 * again after the total row, so colours and widths follow the rows. The text print and the
 * workbook take their title from what m_table holds, not from the current tree selection or year.
 */
#include "wages_reports/deptyear/fm_stat_dept_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/yearsalary/year_salary_sql.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/text/date_text.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/escape_closes.h"
#include "platform/widgets/list_grid_lines.h"
#include "wages_reports/deptyear/dept_year_table.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These are the fills paintRows gives to odd rows and to the total row.
const QColor OddRow = platform::colourFromExcel(15134463);
const QColor TotalRow = platform::colourFromExcel(3257087);
// paintRows tells the total row apart from department rows only by this text in column 0.
const QString TotalCaption = QStringLiteral("合计");
// The list image index that AddYearTotalRow sets on the total row's first cell.
constexpr int TotalImage = 21;

// The parent must not be null, because its style supplies the standard icon shown beside the
// caption.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// Every month, year subtotal and total cell is formatted with this one mask, and AddYearTotalRow
// reads these texts back as numbers through sumOfFigureTexts.
QString figure(double value) { return platform::formatFloat(SalaryNumberMask, value); }

// These are starting widths only; fitColumns widens a column whose content is wider.
constexpr Qt::Alignment FigureAlignment = Qt::AlignRight | Qt::AlignVCenter;
constexpr int NameColumnWidth = 110;
constexpr int FigureColumnWidth = 68;
constexpr int YearColumnWidth = 78;

// Fills each cell with its row colour before the item itself is drawn.
class RowColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a brush with a real style is filled. Rows that paintRows leaves with an empty QBrush
    // keep the view's own background, and the default painting then draws the text and the
    // selection on top.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant brush = index.data(Qt::BackgroundRole);
        if (brush.canConvert<QBrush>() && brush.value<QBrush>().style() != Qt::NoBrush)
            painter->fillRect(option.rect, brush.value<QBrush>());
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

// Lays out the top bar, the tree panel, the list panel and the status label, sets the year to
// today's, routes every handler through GuardedSlot and centres the window.
TFmStatDeptSalary::TFmStatDeptSalary(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FmStatDeptSalary"));
    setWindowTitle(QStringLiteral("部门工资年报统计"));
    platform::closeOnEscape(this);
    resize(800, 578);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Pnl_Top"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    SBtn_Close = toolButton(top, QStringLiteral("SBtn_Close"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    SBtn_Rush = toolButton(top, QStringLiteral("SBtn_Rush"), QStringLiteral("刷新"), QStyle::SP_BrowserReload);
    SpinEditYear = new QSpinBox(top);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    SpinEditYear->setRange(1900, 3000);
    SpinEditYear->setValue(platform::Clock::today().year());
    topLayout->addWidget(SBtn_Close);
    topLayout->addWidget(SBtn_Rush);
    topLayout->addSpacing(16);
    topLayout->addWidget(new QLabel(QStringLiteral("日期："), top));
    topLayout->addWidget(SpinEditYear);
    topLayout->addWidget(new QLabel(QStringLiteral("年"), top));
    topLayout->addStretch(1);

    Pnl_left = new QWidget(this);
    Pnl_left->setObjectName(QStringLiteral("Pnl_left"));
    auto *leftLayout = new QVBoxLayout(Pnl_left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    Lbl_showinfoLTV = new QLabel(QStringLiteral("部门导航树"), Pnl_left);
    Lbl_showinfoLTV->setObjectName(QStringLiteral("Lbl_showinfoLTV"));
    Lbl_showinfoLTV->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Lbl_showinfoLTV->setMinimumHeight(26);
    Lbl_showinfoLTV->setIndent(8);
    TV_Left = new QTreeWidget(Pnl_left);
    TV_Left->setObjectName(QStringLiteral("TV_Left"));
    TV_Left->setHeaderHidden(true);
    TV_Left->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(Lbl_showinfoLTV);
    leftLayout->addWidget(TV_Left, 1);

    auto *centre = new QWidget(this);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    SBtn_ExportListText =
        toolButton(centre, QStringLiteral("SBtn_ExportListText"), QStringLiteral("导文本"), QStyle::SP_FileIcon);
    SpeedButton4 = toolButton(centre, QStringLiteral("SpeedButton4"), QStringLiteral("导Excel"),
                              QStyle::SP_DialogSaveButton);
    buttons->addWidget(SBtn_ExportListText);
    buttons->addWidget(SpeedButton4);
    buttons->addStretch(1);
    LV_Main = new QTreeWidget(centre);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Until BuildYearTable sets them, the list has no columns and no header, so an export before
    // the first click finds no rows and stops.
    LV_Main->setColumnCount(0);
    LV_Main->setHeaderHidden(true);
    platform::setListGridLines(LV_Main, true);
    LV_Main->setItemDelegate(new RowColourDelegate(LV_Main));
    centreLayout->addLayout(buttons);
    centreLayout->addWidget(LV_Main, 1);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->setChildrenCollapsible(false);
    split->addWidget(Pnl_left);
    split->addWidget(centre);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 630});

    SB_Main = new QLabel(QStringLiteral("提示信息"), this);
    SB_Main->setObjectName(QStringLiteral("SB_Main"));
    SB_Main->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(split, 1);
    layout->addWidget(SB_Main);

    DMhrms->InstallListInfoTip(LV_Main);
    connect(SBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, [this] { close(); }));
    connect(SBtn_Rush, &QToolButton::clicked, this, GuardedSlot(this, &TFmStatDeptSalary::SBtn_RushClick));
    connect(TV_Left, &QTreeWidget::itemClicked, this, GuardedSlot(this, &TFmStatDeptSalary::TV_LeftClick));
    connect(SBtn_ExportListText, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmStatDeptSalary::SBtn_ExportListTextClick));
    connect(SpeedButton4, &QToolButton::clicked, this, GuardedSlot(this, &TFmStatDeptSalary::SpeedButton4Click));

    // Centring compares the size set by resize above with the primary screen's available area.
    // With no primary screen the window is left where the system places it.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The tree is built only on the first show. A later show after a hide keeps the tree, the codes
// and the list as they are.
void TFmStatDeptSalary::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { InitDeptTree(); });
}

// BuildDeptTree fills both the tree and DeptCodes, and TreeNodeCode later turns a clicked node
// into a code through them. No node is left current, so nothing is read until the user picks one.
void TFmStatDeptSalary::InitDeptTree()
{
    platform::BusyCursor busy;
    DMhrms->BuildDeptTree(TV_Left, DeptCodes);
    if (TV_Left->topLevelItemCount() > 0)
        TV_Left->topLevelItem(0)->setExpanded(true);
    TV_Left->setCurrentItem(nullptr);
    TV_Left->clearSelection();
}

// With no current node, as when refresh is pressed before any click, nothing happens. Updates are
// off during the rebuild so that the list repaints once, at the end.
void TFmStatDeptSalary::TV_LeftClick()
{
    QTreeWidgetItem *node = TV_Left->currentItem();
    if (!node)
        return;
    platform::BusyCursor busy;
    LV_Main->setUpdatesEnabled(false);
    // A failed build keeps the list as it was, its total row included.
    const QString code = TDMhrms::TreeNodeCode(DeptCodes, node);
    // The node text and the spin box text form the candidate. The total row is added only after a
    // successful build, and it starts at column 1 so the name column is not summed.
    m_table.show({node->text(0), SpinEditYear->text()}, [&](const DeptYearShown &next) {
        if (!BuildYearTable(LV_Main, code, next.year))
            return false;
        AddYearTotalRow(1, LV_Main);
        return true;
    });
    LV_Main->setUpdatesEnabled(true);
}

// Refresh repeats the click on the current node, so a year changed in the spin box is read for the
// same department.
void TFmStatDeptSalary::SBtn_RushClick() { TV_LeftClick(); }

// The statement's parameters are bound by name on a new query of the data module's connection. Any
// DbError returns false before list->clear, which is what keeps the old list. The list then gets
// 14 columns: name, twelve months and the year subtotal.
bool TFmStatDeptSalary::BuildYearTable(QTreeWidget *list, const QString &deptNo, const QString &year)
{
    // The data module's department year statement, on a query of this window.
    QList<dept_year::DeptYearRow> rows;
    try {
        const YearSalarySql::Statement statement = YearSalarySql::DeptYear(deptNo, year);
        platform::Query query(DMhrms->ADOConnectionHrms);
        query.setSql(statement.sql);
        for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
            query.bind(it.key(), it.value());
        query.open();
        rows = dept_year::deptYearRows(query);
    } catch (const platform::DbError &) {
        return false;
    }
    QStringList titles{QStringLiteral("部  门")};
    for (int m = 1; m <= 12; ++m)
        titles << QStringLiteral("%1月").arg(m);
    titles << QStringLiteral("年小计");
    // The list is cleared only after the rows have been read, never before.
    list->clear();
    list->setHeaderHidden(false);
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->setColumnWidth(0, NameColumnWidth);
    for (int c = 1; c <= 12; ++c) {
        list->setColumnWidth(c, FigureColumnWidth);
        list->headerItem()->setTextAlignment(c, FigureAlignment);
    }
    // Column 13 is "年小计", right after the name column and the twelve months.
    list->setColumnWidth(13, YearColumnWidth);
    list->headerItem()->setTextAlignment(13, FigureAlignment);
    for (const dept_year::DeptYearRow &row : rows) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, row.name);
        for (int m = 0; m < 12; ++m)
            item->setText(m + 1, figure(row.months[std::size_t(m)]));
        item->setText(13, figure(row.yearTotal()));
        for (int c = 1; c <= 13; ++c)
            item->setTextAlignment(c, FigureAlignment);
    }
    paintRows();
    fitColumns();
    return true;
}

// The rows are counted before the total row is appended, so the total row never adds itself. Every
// column from firstColumn to the last, the year subtotal included, is summed. For example, cells
// reading "1,200.00" and "300.50" give 1500.5, which figure formats again.
void TFmStatDeptSalary::AddYearTotalRow(int firstColumn, QTreeWidget *list)
{
    const int others = list->topLevelItemCount();
    auto *total = new QTreeWidgetItem(list);
    total->setText(0, TotalCaption);
    total->setData(0, Qt::UserRole, -1);
    setListImage(total, 0, TotalImage);
    for (int c = firstColumn; c < list->columnCount(); ++c) {
        QStringList texts;
        for (int r = 0; r < others; ++r)
            texts << list->topLevelItem(r)->text(c);
        total->setText(c, figure(dept_year::sumOfFigureTexts(texts)));
        total->setTextAlignment(c, FigureAlignment);
    }
    paintRows();
    fitColumns();
}

// Every amount shows whole, the widest of its column included (the total
// row's, as a rule), and every department's name.
void TFmStatDeptSalary::fitColumns()
{
    // widenValueColumnsToContent handles the figure columns. The name column is widened to the
    // name with the greatest pixel width in the list font, and the column count check skips a list
    // that has not been built yet.
    platform::widenValueColumnsToContent(LV_Main);
    const QFontMetrics metrics(LV_Main->font());
    QString longest;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r)
        if (const QString name = LV_Main->topLevelItem(r)->text(0);
            metrics.horizontalAdvance(name) > metrics.horizontalAdvance(longest))
            longest = name;
    if (LV_Main->columnCount() > 0)
        platform::widenColumnToFit(LV_Main, 0, longest);
}

// Every row is repainted each time, so a row added later still gets the right parity. The caption
// test comes before the parity test. For example, with three departments and the total row at
// index 3, row 1 gets OddRow and row 3 gets TotalRow.
void TFmStatDeptSalary::paintRows()
{
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        const QBrush brush = item->text(0) == TotalCaption ? QBrush(TotalRow)
                             : r % 2 == 1                  ? QBrush(OddRow)
                                                           : QBrush();
        for (int c = 0; c < LV_Main->columnCount(); ++c)
            item->setBackground(c, brush);
    }
}

// When no department is shown, reportTitle gets a null node text and gives its "未分类" form.
QString TFmStatDeptSalary::title() const
{
    return dept_year::reportTitle(m_table.isShown() ? &m_table->department : nullptr, m_table->year);
}

// The print covers whatever LV_Main holds, the total row included, and is dated with today's short
// date text.
void TFmStatDeptSalary::SBtn_ExportListTextClick()
{
    // Before a department is shown the title says only "未分类": the print is named after this window.
    DMhrms->PreviewListView(LV_Main, title(), platform::shortDateText(platform::Clock::today()), CurrentUser, nullptr,
                            m_table.isShown() ? QString() : windowTitle());
}

// The title serves both as the suggested file name and as the workbook title. An empty file name,
// such as from a cancelled dialog, ends the export quietly.
void TFmStatDeptSalary::SpeedButton4Click()
{
    if (LV_Main->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("列表中没有数据！"));
        return;
    }
    const QString name = title();
    const QString fileName = DMhrms->AskExcelFileName(name);
    if (fileName.isEmpty())
        return;
    platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Main, name, fileName);
}
