/*
 * Builds a payroll ledger dialog whose left tabs choose between department sums and personal
 * ledgers, with a department tree below them. On the department page, checked departments get one
 * row each with per-item sums for the chosen year, month and salary set. On the person page, an
 * employee's year ledger fills LV_Main and the checked salary items are totalled into LV_EmSalary.
 * The selectors cascade from year to months to sets, and the combo's item data and SuitBatchNos
 * share one index per set. m_mainList and m_summary record what each list shows, and the print and
 * export titles are built from them. The all-employee command repeats the personal ledger for
 * every listed employee and appends each summary to a text memo that one menu entry previews.
 */
#include "wages_reports/ledger/fm_sat_salary_item.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_search_single.h"
#include "core/text_print_preview.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "platform/text/gbk.h"
#include "platform/text/date_text.h"
#include "platform/text/file_name_text.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/window_front.h"
#include "wages_reports/ledger/ledger_summary.h"
#include "wages_reports/ledger/widgets/ledger_employee_list.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString Hint = QStringLiteral("提示");
// Placeholder put in the month box when no salary months exist; SBtn_SatClick compares against it
// to refuse, so both uses depend on this one string.
const QString NoMonth = QStringLiteral("无");
// Placeholder for an empty set box, matched the same way by SBtn_SatClick.
const QString NoSuit = QStringLiteral("未建任何工资");
// Key of the stored summary way: the radio buttons write "1" or "2", and FormCreate switches to
// way two only when it reads "2".
const QString RegSummaryWay = QStringLiteral("salarysatper");

// Tab indexes of PC_Left, in the order buildLeftSide adds the pages.
constexpr int PageDept = 0;
constexpr int PagePerson = 1;
// Fixed height that showRightPanels gives Pnl_Person each time the person panels show.
constexpr int PersonPanelHeight = 210;

// Indexes handed to setListImage: a root department, a department directly under a root, a name
// row of the personal ledger, a month row and the total row of summary way two.
constexpr int ImageRoot = 5;
constexpr int ImageRootChild = 32;
constexpr int ImageNameRow = 42;
constexpr int ImageMonthRow = 23;
constexpr int ImageTotal = 21;

// Row tints as the old program gave them, in Excel's colour numbers.
constexpr quint32 MainOddRows = 15134463; // E6EEFF
// Passed through platform::colourFromExcel in the same way as MainOddRows.
constexpr quint32 PickOddRows = 0xFFF0E1;
constexpr quint32 SummaryOddRows = 0xEEEEEE;

// Red text marks a selector that holds only its placeholder, so the user sees that no month or set
// exists for the choice.
void showSelector(QComboBox *box, bool empty)
{
    box->setStyleSheet(empty ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 0, 0);"));
}

// Reads the first columns cells of one item; columns the item lacks come back as empty strings
// from QTreeWidgetItem::text.
QStringList rowTexts(const QTreeWidgetItem *item, int columns)
{
    QStringList texts;
    for (int c = 0; c < columns; ++c)
        texts << item->text(c);
    return texts;
}

// Every top-level row as a list of cell texts, the form that the ledger summary and text functions
// take.
QList<QStringList> listTexts(const QTreeWidget *list)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // Cells beyond the columns are kept, as the summary reads sub-items.
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << rowTexts(item, std::max(item->columnCount(), list->columnCount()));
    }
    return rows;
}

// Header captions, one per list column, used as the heading of the appended text table.
QStringList headerTexts(const QTreeWidget *list)
{
    return rowTexts(list->headerItem(), list->columnCount());
}

// Replaces the columns with the captions and gives them all one width; callers widen single
// columns afterwards, as PrepareDeptColumns does for the department name.
void setColumns(QTreeWidget *list, const QStringList &captions, int width)
{
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    for (int c = 0; c < captions.size(); ++c)
        list->setColumnWidth(c, width);
}

// Creates the flat, row-selecting, read-only list used for the four tables; the department tree is
// made separately.
QTreeWidget *makeList(QWidget *parent, const QString &name, const QStringList &captions)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(captions);
    return list;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QAction *makeAction(QObject *parent, const QString &name, const QString &text)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

// Today's date as short text, stamped on printed lists and on the all-employee text ledger.
QString today() { return platform::shortDateText(platform::Clock::today()); }

// Name, then number in brackets: number "0012" and name "A" give "A(0012)".
QString employeeLabel(const QTreeWidgetItem &employee)
{
    return employee.text(1) + u'(' + employee.text(0) + u')';
}

// Builds a print title from a recorded list state: empty when nothing is recorded, a month title
// when a department is set, otherwise the employee, the year and the given ending. Department "D",
// year "Y" and month "M" give "D(Y年M)月工资统计".
QString ledgerTitle(const platform::ShownSubject<LedgerListShown> &list, const QString &personEnding)
{
    if (!list.isShown())
        return {};
    if (!list->department.isEmpty())
        return list->department + u'(' + list->year + QStringLiteral("年") + list->month
               + QStringLiteral(")月工资统计");
    return list->employee + list->year + personEnding;
}

} // namespace

TFmSatSalaryItem::TFmSatSalaryItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmSatSalaryItem"));
    setWindowTitle(QStringLiteral("工资台帐统计"));
    resize(800, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Must run after the QVBoxLayout above is set on the dialog, since buildMenu reaches it
    // through layout(); it must also precede buildToolBar, which attaches MMN_Print to TBtn_Print.
    buildMenu();
    layout->addWidget(buildToolBar());
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildLeftSide());
    // buildRightSide creates Pnl_Person before buildItemPanel parents its panel to it.
    splitter->addWidget(buildRightSide());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 570});
    layout->addWidget(splitter, 1);

    SB_Main = new QStatusBar(this);
    SB_Main->setObjectName(QStringLiteral("SB_Main"));
    // SB_MainPanel3 is handed to ledger::fillEmployeeList each time the employee list is filled.
    SB_MainPanel1 = new QLabel(QStringLiteral("提示信息"), SB_Main);
    SB_MainPanel2 =
        new QLabel(QStringLiteral("先在部门树中选择部门->再要统计的部门前打钩->选择统计的账套->统计即可"), SB_Main);
    SB_MainPanel3 = new QLabel(SB_Main);
    SB_Main->addWidget(SB_MainPanel1);
    SB_Main->addWidget(SB_MainPanel2, 1);
    SB_Main->addWidget(SB_MainPanel3);
    layout->addWidget(SB_Main);

    // Handlers are connected before FormCreate, which relies on the year box's change handler to
    // fill the months and sets when it sets a new year.
    connectHandlers();
    // Brings panels, menu entries and buttons into line with the first tab before any data loads.
    PC_LeftChange();
    FormCreate();
}

TFmSatSalaryItem::~TFmSatSalaryItem() = default;

// The first three entries act on LV_Main; the other four act on the person summary or the
// all-employee text, and PC_LeftChange shows them only on the person page.
void TFmSatSalaryItem::buildMenu()
{
    MMN_Print = new QMenu(QStringLiteral("打印导出"), this);
    MMN_Print->setObjectName(QStringLiteral("MMN_Print"));
    MMN_PrintText = makeAction(this, QStringLiteral("MMN_PrintText"), QStringLiteral("打印(文本)"));
    MMN_SaveAsExcel = makeAction(this, QStringLiteral("MMN_SaveAsExcel"), QStringLiteral("导为Excel"));
    MMN_PrintExcel = makeAction(this, QStringLiteral("MMN_PrintExcel"), QStringLiteral("直接打印Excel"));
    MMN_PrintTextPerC =
        makeAction(this, QStringLiteral("MMN_PrintTextPerC"), QStringLiteral("打印合计-个人台账(文本)"));
    MMN_ExcelPerC = makeAction(this, QStringLiteral("MMN_ExcelPerC"), QStringLiteral("导出合计-个人台账导为Excel"));
    MMN_PrintExcelPerC =
        makeAction(this, QStringLiteral("MMN_PrintExcelPerC"), QStringLiteral("打印合计-个人台账直接打印Ecel"));
    MMN_PrinTTxtDeptEmTz =
        makeAction(this, QStringLiteral("MMN_PrinTTxtDeptEmTz"), QStringLiteral("打印合计-本部门所有人员台账"));
    MMN_Print->addActions({MMN_PrintText, MMN_SaveAsExcel, MMN_PrintExcel});
    MMN_Print->addSeparator();
    MMN_Print->addActions({MMN_PrintTextPerC, MMN_ExcelPerC, MMN_PrintExcelPerC, MMN_PrinTTxtDeptEmTz});

    auto *bar = new QMenuBar(this);
    bar->addMenu(MMN_Print);
    // The cast holds because the constructor sets a QVBoxLayout on the dialog before calling this.
    static_cast<QVBoxLayout *>(layout())->setMenuBar(bar);
}

QWidget *TFmSatSalaryItem::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolButton1 = makeAction(this, QStringLiteral("ToolButton1"), QStringLiteral("退出"));
    bar->addAction(ToolButton1);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" 年份："), bar));
    SpinEditYear = new QSpinBox(bar);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    SpinEditYear->setRange(1900, 3000);
    bar->addWidget(SpinEditYear);
    bar->addWidget(new QLabel(QStringLiteral(" 月份："), bar));
    CoBoxMonth = new QComboBox(bar);
    CoBoxMonth->setObjectName(QStringLiteral("CoBoxMonth"));
    // Zero-pads each month to two digits: 7 gives "07" and "07", 12 gives "012" and then "12".
    // FillMonthCombo replaces these with the months that have salaries.
    for (int m = 1; m <= 12; ++m)
        CoBoxMonth->addItem(QString(QStringLiteral("0") + QString::number(m)).right(2));
    bar->addWidget(CoBoxMonth);
    bar->addWidget(new QLabel(QStringLiteral(" 账套："), bar));
    CbBoxSuitList = new QComboBox(bar);
    CbBoxSuitList->setObjectName(QStringLiteral("CbBoxSuitList"));
    CbBoxSuitList->setMinimumContentsLength(10);
    bar->addWidget(CbBoxSuitList);
    SBtn_Sat = makeAction(this, QStringLiteral("SBtn_Sat"), QStringLiteral("统计"));
    bar->addAction(SBtn_Sat);
    bar->addSeparator();
    TBtn_Print = new QToolButton(bar);
    TBtn_Print->setObjectName(QStringLiteral("TBtn_Print"));
    TBtn_Print->setText(QStringLiteral("打印导出"));
    // InstantPopup opens MMN_Print on any click, so the button has no action of its own.
    TBtn_Print->setMenu(MMN_Print);
    TBtn_Print->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(TBtn_Print);
    Tbtn_CouEmtz = makeAction(this, QStringLiteral("Tbtn_CouEmtz"), QStringLiteral("合计所有人员"));
    bar->addAction(Tbtn_CouEmtz);
    return bar;
}

QWidget *TFmSatSalaryItem::buildLeftSide()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(4, 4, 4, 4);

    PC_Left = new QTabWidget(side);
    PC_Left->setObjectName(QStringLiteral("PC_Left"));
    auto *deptPage = new QWidget(PC_Left);
    auto *deptLayout = new QVBoxLayout(deptPage);
    deptLayout->setContentsMargins(2, 2, 2, 2);
    // Column 0 carries the check box and image, column 1 the path text, and hidden column 2 the
    // department code that SBtn_SatClick passes to SumDeptItems.
    LV_Dept = makeList(deptPage, QStringLiteral("LV_Dept"), {QStringLiteral("选择"), QStringLiteral("部门名称"), {}});
    LV_Dept->setColumnWidth(0, 48);
    LV_Dept->setColumnHidden(2, true);
    ledger::tintListRows(LV_Dept, platform::colourFromExcel(PickOddRows));
    deptLayout->addWidget(LV_Dept, 1);
    auto *deptButtons = new QHBoxLayout;
    SBtn_SelAll = makeButton(deptPage, QStringLiteral("SBtn_SelAll"), QStringLiteral("全选"));
    SBtn_SelAllRe = makeButton(deptPage, QStringLiteral("SBtn_SelAllRe"), QStringLiteral("反选"));
    deptButtons->addWidget(SBtn_SelAll);
    deptButtons->addWidget(SBtn_SelAllRe);
    deptLayout->addLayout(deptButtons);
    PC_Left->addTab(deptPage, QStringLiteral("部门"));

    auto *personPage = new QWidget(PC_Left);
    auto *personLayout = new QVBoxLayout(personPage);
    personLayout->setContentsMargins(2, 2, 2, 2);
    auto *listPanel = new QHBoxLayout;
    listPanel->addWidget(new QLabel(QStringLiteral("员工列表"), personPage), 1);
    SBtn_SearchEm = makeButton(personPage, QStringLiteral("SBtn_SearchEm"), QStringLiteral("查询员工"));
    listPanel->addWidget(SBtn_SearchEm);
    personLayout->addLayout(listPanel);
    LV_Human = makeList(personPage, QStringLiteral("LV_Human"),
                        {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("职务")});
    ledger::tintListRows(LV_Human, platform::colourFromExcel(PickOddRows));
    personLayout->addWidget(LV_Human, 1);
    PC_Left->addTab(personPage, QStringLiteral("个人"));
    layout->addWidget(PC_Left, 3);

    // Its index is passed as the kind of employee list; activating it reruns TV_leftClick, and
    // FormCreate starts it at index 1.
    CbB_HumSort = new QComboBox(side);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    CbB_HumSort->addItems({QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
                           QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")});
    layout->addWidget(CbB_HumSort);
    // Filled by DMhrms->BuildDeptTree in FormCreate, with codes kept in DeptCodes and looked up
    // per node by TDMhrms::TreeNodeCode.
    TV_left = new QTreeWidget(side);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderLabel(QStringLiteral("部门资源树"));
    layout->addWidget(TV_left, 2);
    return side;
}

QWidget *TFmSatSalaryItem::buildRightSide()
{
    Pnl_EmS = new QWidget(this);
    Pnl_EmS->setObjectName(QStringLiteral("Pnl_EmS"));
    auto *layout = new QVBoxLayout(Pnl_EmS);
    layout->setContentsMargins(4, 4, 4, 4);

    QStringList captions{QStringLiteral("部门")};
    // Fifty numbered columns stand until PrepareDeptColumns or showPersonLedger sets the real
    // captions.
    for (int k = 1; k <= 50; ++k)
        captions << QString::number(k);
    LV_Main = makeList(Pnl_EmS, QStringLiteral("LV_Main"), captions);
    ledger::tintListRows(LV_Main, platform::colourFromExcel(MainOddRows), Qt::white);
    layout->addWidget(LV_Main, 1);

    Pnl_Person = new QWidget(Pnl_EmS);
    Pnl_Person->setObjectName(QStringLiteral("Pnl_Person"));
    auto *personLayout = new QHBoxLayout(Pnl_Person);
    personLayout->setContentsMargins(0, 4, 0, 0);
    LV_EmSalary = makeList(Pnl_Person, QStringLiteral("LV_EmSalary"),
                           {QStringLiteral("工资项目"), QStringLiteral("合计金额")});
    ledger::tintListRows(LV_EmSalary, platform::colourFromExcel(SummaryOddRows), Qt::white);
    personLayout->addWidget(LV_EmSalary, 1);
    personLayout->addWidget(buildItemPanel(), 1);
    layout->addWidget(Pnl_Person);

    Pnl_Emcou = new QWidget(Pnl_EmS);
    Pnl_Emcou->setObjectName(QStringLiteral("Pnl_Emcou"));
    auto *textLayout = new QVBoxLayout(Pnl_Emcou);
    textLayout->setContentsMargins(0, 0, 0, 0);
    Memo_info = new QPlainTextEdit(Pnl_Emcou);
    Memo_info->setObjectName(QStringLiteral("Memo_info"));
    Memo_info->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Uses the table font of TFmLVDatePrint, the preview that later shows this text.
    Memo_info->setFont(TFmLVDatePrint::tableFont(10));
    textLayout->addWidget(Memo_info, 1);
    // Progress of the all-employee ledger, one step per employee.
    PB_NewSalary = new QProgressBar(Pnl_Emcou);
    PB_NewSalary->setObjectName(QStringLiteral("PB_NewSalary"));
    PB_NewSalary->setValue(0);
    textLayout->addWidget(PB_NewSalary);
    layout->addWidget(Pnl_Emcou, 1);
    return Pnl_EmS;
}

QWidget *TFmSatSalaryItem::buildItemPanel()
{
    auto *panel = new QWidget(Pnl_Person);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Check list of salary item names; the checked names, in list order, are the items the summary
    // totals.
    ChLB_SalaryItem = new QListWidget(panel);
    ChLB_SalaryItem->setObjectName(QStringLiteral("ChLB_SalaryItem"));
    ChLB_SalaryItem->setMinimumWidth(140);
    layout->addWidget(ChLB_SalaryItem, 1);

    auto *buttons = new QVBoxLayout;
    RBtn_Count1 = new QRadioButton(QStringLiteral("合计方式一"), panel);
    RBtn_Count1->setObjectName(QStringLiteral("RBtn_Count1"));
    // Way one is the default; FormCreate switches to way two when that was stored.
    RBtn_Count1->setChecked(true);
    RBtn_Count2 = new QRadioButton(QStringLiteral("方式二"), panel);
    RBtn_Count2->setObjectName(QStringLiteral("RBtn_Count2"));
    auto *ways = new QHBoxLayout;
    ways->addWidget(RBtn_Count1);
    ways->addWidget(RBtn_Count2);
    buttons->addLayout(ways);
    SBtn_CountEm = makeButton(panel, QStringLiteral("SBtn_CountEm"), QStringLiteral("合计"));
    buttons->addWidget(SBtn_CountEm);
    auto *grid = new QHBoxLayout;
    BitBtn_SelAll = makeButton(panel, QStringLiteral("BitBtn_SelAll"), QStringLiteral("全选"));
    BitBtn_ReSelAll = makeButton(panel, QStringLiteral("BitBtn_ReSelAll"), QStringLiteral("反选"));
    grid->addWidget(BitBtn_SelAll);
    grid->addWidget(BitBtn_ReSelAll);
    buttons->addLayout(grid);
    auto *moves = new QHBoxLayout;
    BitBtn_Up = makeButton(panel, QStringLiteral("BitBtn_Up"), QStringLiteral("上移"));
    BitBtn_Down = makeButton(panel, QStringLiteral("BitBtn_Down"), QStringLiteral("下移"));
    moves->addWidget(BitBtn_Up);
    moves->addWidget(BitBtn_Down);
    buttons->addLayout(moves);
    auto *files = new QHBoxLayout;
    Btn_SaveItem = makeButton(panel, QStringLiteral("Btn_SaveItem"), QStringLiteral("保存项目"));
    Btn_SaveItem->setToolTip(
        QStringLiteral("为了便于今后统计，您可以将合计工资项目保存为文本，今后可以导入"));
    Btn_LoadItem = makeButton(panel, QStringLiteral("Btn_LoadItem"), QStringLiteral("导入项目"));
    Btn_LoadItem->setToolTip(QStringLiteral("导入您以前保存过的合计工资项目"));
    files->addWidget(Btn_SaveItem);
    files->addWidget(Btn_LoadItem);
    buttons->addLayout(files);
    // Checked by default, so LoadYearItemNames keeps the present item list, ticks and order
    // included, instead of rebuilding it for each employee.
    ChB_LockItem = new QCheckBox(QStringLiteral("固定统计项目"), panel);
    ChB_LockItem->setObjectName(QStringLiteral("ChB_LockItem"));
    ChB_LockItem->setChecked(true);
    buttons->addWidget(ChB_LockItem);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return panel;
}

void TFmSatSalaryItem::connectHandlers()
{
    using C = TFmSatSalaryItem;
    // Every slot is wrapped in GuardedSlot; the year, month and sort boxes go through platform
    // helpers that fire on a choice or on activation.
    connect(ToolButton1, &QAction::triggered, this, GuardedSlot(this, [this] { close(); }));
    platform::readOnChoice(SpinEditYear, this, [this] { SpinEditYearChange(); });
    platform::readOnActivated(CoBoxMonth, this, [this] { CoBoxMonthChange(); });
    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    // A new employee filter reruns the tree click, which refills the employee list on the person
    // page and refreshes the selectors on the department page.
    platform::readOnActivated(CbB_HumSort, this, [this] { TV_leftClick(); });
    connect(PC_Left, &QTabWidget::currentChanged, this, GuardedSlot(this, [this] { PC_LeftChange(); }));
    connect(SBtn_Sat, &QAction::triggered, this, GuardedSlot(this, [this] { SBtn_SatClick(); }));
    connect(SBtn_SelAll, &QPushButton::clicked, this, GuardedSlot(this, &C::SBtn_SelAllClick));
    connect(SBtn_SelAllRe, &QPushButton::clicked, this, GuardedSlot(this, &C::SBtn_SelAllReClick));
    connect(SBtn_SearchEm, &QPushButton::clicked, this, GuardedSlot(this, &C::SBtn_SearchEmClick));
    connect(LV_Human, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { LV_HumanClick(); }));
    connect(SBtn_CountEm, &QPushButton::clicked, this, GuardedSlot(this, &C::SBtn_CountEmClick));
    connect(RBtn_Count1, &QRadioButton::clicked, this, GuardedSlot(this, &C::RBtn_Count1Click));
    connect(RBtn_Count2, &QRadioButton::clicked, this, GuardedSlot(this, &C::RBtn_Count2Click));
    connect(BitBtn_SelAll, &QPushButton::clicked, this, GuardedSlot(this, &C::BitBtn_SelAllClick));
    connect(BitBtn_ReSelAll, &QPushButton::clicked, this, GuardedSlot(this, &C::BitBtn_ReSelAllClick));
    connect(BitBtn_Up, &QPushButton::clicked, this, GuardedSlot(this, &C::BitBtn_UpClick));
    connect(BitBtn_Down, &QPushButton::clicked, this, GuardedSlot(this, &C::BitBtn_DownClick));
    connect(Btn_SaveItem, &QPushButton::clicked, this, GuardedSlot(this, &C::Btn_SaveItemClick));
    connect(Btn_LoadItem, &QPushButton::clicked, this, GuardedSlot(this, &C::Btn_LoadItemClick));
    connect(Tbtn_CouEmtz, &QAction::triggered, this, GuardedSlot(this, [this] { Tbtn_CouEmtzClick(); }));
    connect(MMN_PrintText, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_PrintTextClick(); }));
    connect(MMN_SaveAsExcel, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_SaveAsExcelClick(); }));
    connect(MMN_PrintExcel, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_PrintExcelClick(); }));
    connect(MMN_PrintTextPerC, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_PrintTextPerCClick(); }));
    connect(MMN_ExcelPerC, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_ExcelPerCClick(); }));
    connect(MMN_PrintExcelPerC, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_PrintExcelPerCClick(); }));
    connect(MMN_PrinTTxtDeptEmTz, &QAction::triggered, this, GuardedSlot(this, [this] { MMN_PrinTTxtDeptEmTzClick(); }));
}

// --- opening, selectors and the department list

void TFmSatSalaryItem::FormCreate()
{
    // Column count of the department sums; zero until PrepareDeptColumns reads the set's items.
    ItemCount = 0;
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    if (TV_left->topLevelItemCount() == 0) {
        platform::notice(Hint, QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息"));
        return;
    }
    // The first root becomes current, so selectedDept has a node for the refreshes below.
    QTreeWidgetItem *root = TV_left->topLevelItem(0);
    root->setExpanded(true);
    TV_left->setCurrentItem(root);
    // Lists the root and every department beneath it, all checked.
    FillDeptList();

    // Setting the year refreshes the months and sets, as a change of it does.
    const int year = platform::Clock::today().year();
    // setValue with an unchanged value fires no change, so the handler is called directly to fill
    // the months and sets.
    if (SpinEditYear->value() == year)
        SpinEditYearChange();
    else
        SpinEditYear->setValue(year);
    // Index month-1 of the refilled box, e.g. the fourth entry for April.
    CoBoxMonth->setCurrentIndex(platform::Clock::today().month() - 1);
    {
        platform::BusyCursor busy;
        // The sets are loaded for the first entry of DeptCodes, not for the node made current
        // above.
        FillSuitCombo(selectedMonthKey(), DeptCodes.value(0));
    }

    DMhrms->InstallListInfoTip(LV_Main);
    // Starts the employee filter at its second entry before any list is built.
    CbB_HumSort->setCurrentIndex(1);
    if (DMhrms->GetRegValue(RegSummaryWay) == QStringLiteral("2")) {
        RBtn_Count2->setChecked(true);
        // Writes the same value back through the handler, keeping the stored way unchanged.
        RBtn_Count2Click();
    }
}

// Null when no tree node is current; callers check for it.
QTreeWidgetItem *TFmSatSalaryItem::selectedDept() const { return TV_left->currentItem(); }

QTreeWidgetItem *TFmSatSalaryItem::selectedEmployee() const
{
    QTreeWidgetItem *item = LV_Human->currentItem();
    // A current row counts only while it is still selected, so a row that lost its selection gives
    // null and the person handlers do nothing.
    return item && item->isSelected() ? item : nullptr;
}

QString TFmSatSalaryItem::selectedMonthKey() const
{
    // Key of the chosen year and month as ledger::monthKey builds it, used for loading sets and
    // for the sums.
    return ledger::monthKey(SpinEditYear->text(), CoBoxMonth->currentText());
}

void TFmSatSalaryItem::RefreshMonthsAndSuits()
{
    // Reloads the months for the selected department and year, then the sets for the month now
    // chosen; the sets must come second because FillMonthCombo moves the current month to its last
    // entry.
    QTreeWidgetItem *node = selectedDept();
    if (!node) {
        platform::notice(Hint, QStringLiteral("请选择部门！"));
        return;
    }
    platform::BusyCursor busy;
    const QString code = TDMhrms::TreeNodeCode(DeptCodes, node);
    FillMonthCombo(code, SpinEditYear->text());
    FillSuitCombo(selectedMonthKey(), code);
}

void TFmSatSalaryItem::FillMonthCombo(const QString &deptNo, const QString &year)
{
    QStringList months;
    try {
        // On a database error the box keeps its old entries and a message shows.
        months = payroll::loadSalaryMonths(DMhrms->ADOConnectionHrms, deptNo, year.trimmed());
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    CoBoxMonth->clear();
    if (months.isEmpty()) {
        CoBoxMonth->addItem(NoMonth);
        CoBoxMonth->setCurrentIndex(0);
        showSelector(CoBoxMonth, true);
        return;
    }
    // mid(5) keeps the characters from index 5 on, so a value of the form YYYY-MM leaves MM;
    // values with nothing there are skipped.
    for (const QString &month : months)
        if (!month.mid(5).isEmpty())
            CoBoxMonth->addItem(month.mid(5));
    showSelector(CoBoxMonth, false);
    // Selects the last month loaded.
    CoBoxMonth->setCurrentIndex(CoBoxMonth->count() - 1);
}

// The set number goes into the combo's item data and the batch number into SuitBatchNos at the
// same index, so both must be cleared and filled together; SBtn_SatClick reads both by the current
// index. On a database error both keep their old contents.
void TFmSatSalaryItem::FillSuitCombo(const QString &month, const QString &deptNo)
{
    QList<payroll::MonthSuitEntry> entries;
    try {
        entries = payroll::loadMonthSuits(DMhrms->ADOConnectionHrms, month, deptNo);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    SuitBatchNos.clear();
    CbBoxSuitList->clear();
    // The placeholder has no batch entry, so SuitBatchNos stays empty.
    if (entries.isEmpty()) {
        CbBoxSuitList->addItem(NoSuit);
        CbBoxSuitList->setCurrentIndex(0);
        showSelector(CbBoxSuitList, true);
        return;
    }
    for (const payroll::MonthSuitEntry &entry : entries) {
        CbBoxSuitList->addItem(entry.SuitName, entry.SuitNo);
        SuitBatchNos.append(QString::number(entry.BatchNo));
    }
    showSelector(CbBoxSuitList, false);
    CbBoxSuitList->setCurrentIndex(0);
}

void TFmSatSalaryItem::FillDeptList()
{
    // Updates are off during the bulk fill and turned back on at the end.
    LV_Dept->setUpdatesEnabled(false);
    LV_Dept->clear();
    QTreeWidgetItem *start = selectedDept();
    if (!start && TV_left->topLevelItemCount() > 0)
        start = TV_left->topLevelItem(0);
    // Remembers the start department's name as the department of the sums, whatever the tree
    // selection is later.
    m_sumsDept = start ? start->text(0) : QString();
    // The selected department and the departments below it, in tree order.
    QList<QTreeWidgetItem *> pending;
    if (start)
        pending << start;
    // A work list with children put at its front in their order gives depth-first pre-order: root
    // A with children B (holding C) and D lists A, B, C, D.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeFirst();
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.prepend(node->child(i));
        auto *row = new QTreeWidgetItem(LV_Dept);
        row->setCheckState(0, Qt::Checked);
        QTreeWidgetItem *parent = node->parent();
        // A root shows its plain name; any other node shows parent/name, e.g. C under B under A
        // reads "B/C". Only direct children of a root get an image.
        if (!parent) {
            setListImage(row, 0, ImageRoot);
            row->setText(1, node->text(0));
        } else {
            if (!parent->parent())
                setListImage(row, 0, ImageRootChild);
            row->setText(1, parent->text(0) + u'/' + node->text(0));
        }
        row->setText(2, TDMhrms::TreeNodeCode(DeptCodes, node));
    }
    LV_Dept->setUpdatesEnabled(true);
}

void TFmSatSalaryItem::SpinEditYearChange() { RefreshMonthsAndSuits(); }

void TFmSatSalaryItem::CoBoxMonthChange()
{
    // Only the sets depend on the month; with no department selected the change is ignored
    // silently.
    QTreeWidgetItem *node = selectedDept();
    if (!node)
        return;
    platform::BusyCursor busy;
    FillSuitCombo(selectedMonthKey(), TDMhrms::TreeNodeCode(DeptCodes, node));
}

void TFmSatSalaryItem::TV_leftClick()
{
    // On the department page a click refreshes the selectors and relists the departments under the
    // new node, but it leaves the existing sums untouched.
    if (PC_Left->currentIndex() == PageDept) {
        RefreshMonthsAndSuits();
        FillDeptList();
        return;
    }
    QTreeWidgetItem *node = selectedDept();
    if (!node)
        return;
    platform::BusyCursor busy;
    // The department code is wrapped as a statement; m_staffDept takes the department name only
    // when listing returns a value.
    if (ListEmployees(platform::SqlStatement(TDMhrms::TreeNodeCode(DeptCodes, node)), LV_Human,
                      CbB_HumSort->currentIndex()))
        m_staffDept.shown(node->text(0));
}

void TFmSatSalaryItem::PC_LeftChange()
{
    // Sums run only on the department page and the all-employee ledger only on the person page;
    // leaving the person page clears the text ledger that its print entry needs.
    const bool person = PC_Left->currentIndex() == PagePerson;
    showRightPanels(person ? RightPanels::Person : RightPanels::Department);
    for (QAction *item : {MMN_PrintTextPerC, MMN_ExcelPerC, MMN_PrintExcelPerC, MMN_PrinTTxtDeptEmTz})
        item->setVisible(person);
    SBtn_Sat->setEnabled(!person);
    Tbtn_CouEmtz->setEnabled(person);
    if (!person)
        Memo_info->clear();
}

void TFmSatSalaryItem::showRightPanels(RightPanels panels)
{
    // Department shows LV_Main alone, Person adds the summary and item panel below it, and Text
    // replaces both with the memo and progress bar.
    LV_Main->setVisible(panels != RightPanels::Text);
    Pnl_Person->setVisible(panels == RightPanels::Person);
    if (panels == RightPanels::Person)
        Pnl_Person->setFixedHeight(PersonPanelHeight);
    Pnl_Emcou->setVisible(panels == RightPanels::Text);
}

void TFmSatSalaryItem::SBtn_SelAllClick() { TDMhrms::CheckAllItems(LV_Dept, 0); }

void TFmSatSalaryItem::SBtn_SelAllReClick() { TDMhrms::InvertChecks(LV_Dept, 0); }

// --- department sums

void TFmSatSalaryItem::SBtn_SatClick()
{
    // Returns silently on either placeholder, an empty month or no selected department.
    const QString month = CoBoxMonth->currentText().trimmed();
    if (month == NoMonth || month.isEmpty() || CbBoxSuitList->currentText().trimmed() == NoSuit || !selectedDept())
        return;
    if (CbBoxSuitList->currentText().isEmpty()) {
        platform::notice(Hint, QStringLiteral("请选要统计的工资帐套"));
        return;
    }
    platform::BusyCursor busy;
    LV_Main->setUpdatesEnabled(false);
    LV_Main->clear();
    // The set number comes from the item data and the batch number from SuitBatchNos at the same
    // index; value() returns an empty string past the list's end, which converts to 0.
    const int entry = CbBoxSuitList->currentIndex();
    const int suitNo = CbBoxSuitList->itemData(entry).toInt();
    const int batchNo = SuitBatchNos.value(entry).toInt();
    const QString key = selectedMonthKey();
    // The sums are of the departments listed, which a click on the other page does not change.
    const LedgerListShown sums{m_sumsDept, CoBoxMonth->currentText(), {}, SpinEditYear->text()};
    // PrepareDeptColumns adds one row per checked department in list order, and this loop skips
    // the same rows while counting n, so row n of LV_Main matches the nth checked department.
    if (PrepareDeptColumns(suitNo, batchNo, key)) {
        int n = 0;
        for (int i = 0; i < LV_Dept->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *dept = LV_Dept->topLevelItem(i);
            if (dept->checkState(0) != Qt::Checked)
                continue;
            SumDeptItems(n++, batchNo, suitNo, key, dept->text(2));
        }
        // Recorded only after the sums are written, so the print titles describe what is shown.
        m_mainList.shown(sums);
    } else {
        m_mainList.clear(); // its rows were cleared for the sums
    }
    LV_Main->setUpdatesEnabled(true);
}

bool TFmSatSalaryItem::PrepareDeptColumns(int suitNo, int batchNo, const QString &month)
{
    // Reads the items of the chosen month and set, makes one column per item after the department
    // name, and adds an empty row for each checked department. ItemCount keeps the number of items
    // for SumDeptItems; a database error returns false with LV_Main left cleared.
    QList<payroll::SalaryMonthItem> items;
    try {
        items = payroll::loadSalaryMonthItems(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month});
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    }
    ItemCount = int(items.size());
    QStringList captions{QStringLiteral("部门")};
    for (const payroll::SalaryMonthItem &item : items)
        captions << item.ItemsName;
    setColumns(LV_Main, captions, 68);
    LV_Main->setColumnWidth(0, 160);
    for (int c = 1; c < captions.size(); ++c)
        LV_Main->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < LV_Dept->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *dept = LV_Dept->topLevelItem(i);
        if (dept->checkState(0) != Qt::Checked)
            continue;
        auto *row = new QTreeWidgetItem(LV_Main);
        // A row copies the department row's image index when that role holds a value, and gets -1
        // otherwise.
        setListImage(row, 0, dept->data(0, TDMhrms::ImageIndexRole).isValid()
                                 ? dept->data(0, TDMhrms::ImageIndexRole).toInt()
                                 : -1);
        row->setText(0, dept->text(1));
        for (int k = 1; k <= ItemCount; ++k)
            row->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    }
    return true;
}

void TFmSatSalaryItem::SumDeptItems(int row, int batchNo, int suitNo, const QString &month, const QString &deptNo)
{
    // A missing row leaves that department out without a message.
    QTreeWidgetItem *item = LV_Main->topLevelItem(row);
    if (!item)
        return;
    ledger::DeptItemSums sums;
    try {
        // A database error shows a message and leaves this row blank; the caller goes on with the
        // next department, so several failures give several messages.
        sums = ledger::sumDeptItems(DMhrms->ADOConnectionHrms, ItemCount, batchNo, suitNo, month, deptNo);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    const QString path = item->text(0);
    for (int k = 1; k <= ItemCount; ++k)
        item->setText(k, platform::formatFloat(SalaryNumberMask, sums.HasRow ? sums.Sums.at(size_t(k - 1)) : 0.0));
    // Appends the head count: "A/B" with 3 people becomes "A/B(3人)", and with no row it becomes
    // "A/B(人)".
    item->setText(0, path + u'(' + (sums.HasRow ? QString::number(sums.HeadCount) : QString()) +
                         QStringLiteral("人)"));
}

// --- employee list and personal ledger

std::optional<int> TFmSatSalaryItem::ListEmployees(const platform::SqlStatement &deptOrStatement, QTreeWidget *list,
                                                   int kind)
{
    // The search kind uses the statement as given; any other kind takes its text as a department
    // code and builds a list query filtered by that kind. Callers only test whether the result
    // holds a value.
    const platform::SqlStatement statement = kind == ledger::SearchKind
                                                 ? deptOrStatement
                                                 : ledger::employeeListStatement(deptOrStatement.text(), kind);
    return ledger::fillEmployeeList(list, SB_MainPanel3, statement, ledger::EmployeeListColumn::Title);
}

void TFmSatSalaryItem::SBtn_SearchEmClick()
{
    const std::optional<platform::SqlStatement> statement = RunSingleSearch(this);
    if (!statement)
        return;
    platform::BusyCursor busy;
    // A search has no department, so an empty department is recorded, and the all-employee ledger
    // name then starts with nothing.
    if (ListEmployees(*statement, LV_Human, ledger::SearchKind))
        m_staffDept.shown(QString());
}

void TFmSatSalaryItem::LV_HumanClick()
{
    QTreeWidgetItem *employee = selectedEmployee();
    if (!employee)
        return;
    showRightPanels(RightPanels::Person);
    Memo_info->clear();
    platform::BusyCursor busy;
    ledger::PersonLedgerReader reader(DMhrms->ADOConnectionHrms);
    // The reader is made per click; the all-employee ledger shares one across all employees.
    showPersonLedger(reader, *employee, SpinEditYear->text().trimmed());
}

void TFmSatSalaryItem::showPersonLedger(ledger::PersonLedgerReader &reader, const QTreeWidgetItem &employee,
                                        const QString &year)
{
    // Reads the id from the UserRole data of column 0; LoadYearItemNames and LoadPersonMonths use
    // it to find the employee.
    const int emplyId = employee.data(0, Qt::UserRole).toInt();
    LoadYearItemNames(reader, emplyId, year);
    LV_Main->setUpdatesEnabled(false);
    LV_Main->clear();
    bool read = true;
    // At most payroll::MaxSalaryItems columns. clear() removes rows only, so with no names the
    // columns of the previous list stay and no rows are added.
    const int count = std::min(int(YearItemNames.size()), payroll::MaxSalaryItems);
    if (count > 0) {
        QStringList captions{QStringLiteral("日期")};
        for (int k = 1; k <= count; ++k)
            captions << QStringLiteral("项目") + QString::number(k);
        setColumns(LV_Main, captions, 88);
        // A failed read leaves LV_Main empty and records nothing; with no names read stays true,
        // so the employee is still recorded.
        read = LoadPersonMonths(reader, emplyId, year);
        if (read)
            FillPersonLedger(reader);
    }
    LV_Main->setUpdatesEnabled(true);
    if (read)
        m_mainList.shown({{}, {}, employeeLabel(employee), year});
    else
        m_mainList.clear();
    // Runs even after a failed read, on whatever LV_Main now holds, so the summary never shows a
    // previous employee's totals.
    SumPersonLedger();
}

void TFmSatSalaryItem::LoadYearItemNames(ledger::PersonLedgerReader &reader, int emplyId, const QString &year)
{
    QStringList names;
    try {
        // On a database error nothing changes and no message shows, so YearItemNames keeps the
        // previous employee's names.
        names = reader.yearItemNames(emplyId, year);
    } catch (const platform::DbError &) {
        return;
    }
    YearItemNames = names;
    // With the lock on and a list present, the same chosen items are summed for each employee;
    // otherwise the list is rebuilt with every name checked.
    if (ChB_LockItem->isChecked() && ChLB_SalaryItem->count() > 0)
        return;
    ChLB_SalaryItem->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, ChLB_SalaryItem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

bool TFmSatSalaryItem::LoadPersonMonths(ledger::PersonLedgerReader &reader, int emplyId, const QString &year)
{
    // The old months lose their employee id before the read, so after a failed read they no longer
    // name an employee.
    for (ledger::TLedgerMonth &month : LedgerMonths)
        month.EmplyID = 0;
    try {
        LedgerMonths = reader.personMonths(emplyId, year);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    }
    return true;
}

void TFmSatSalaryItem::FillPersonLedger(ledger::PersonLedgerReader &reader)
{
    std::vector<ledger::LedgerRow> rows;
    try {
        // Uses the same capped item count as the columns, so each row's cells fit the columns made
        // in showPersonLedger.
        reader.fillLedger(LedgerMonths, std::min(int(YearItemNames.size()), payroll::MaxSalaryItems),
                          SalaryNumberMask, rows);
    } catch (const platform::DbError &) {
        // The rows read so far stay; the fill ends without a message.
    }
    for (const ledger::LedgerRow &ledgerRow : rows) {
        auto *item = new QTreeWidgetItem(LV_Main);
        // Name rows get an image and keep their cells left aligned; other rows are amounts aligned
        // right.
        if (ledgerRow.NameRow)
            setListImage(item, 0, ImageNameRow);
        item->setText(0, ledgerRow.Date);
        for (int k = 0; k < ledgerRow.Cells.size(); ++k) {
            item->setText(k + 1, ledgerRow.Cells[k]);
            if (!ledgerRow.NameRow)
                item->setTextAlignment(k + 1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void TFmSatSalaryItem::SumPersonLedger()
{
    // Copied before any early return, so the summary title names the ledger the totals came from,
    // even when the list stays empty.
    m_summary = m_mainList;
    // Without item names the summary is emptied; clear() keeps its old columns.
    if (ChLB_SalaryItem->count() == 0) {
        LV_EmSalary->clear();
        return;
    }
    QStringList chosen;
    for (int i = 0; i < ChLB_SalaryItem->count(); ++i)
        if (ChLB_SalaryItem->item(i)->checkState() == Qt::Checked)
            chosen << ChLB_SalaryItem->item(i)->text();
    LV_EmSalary->setUpdatesEnabled(false);
    LV_EmSalary->clear();
    // With nothing checked the summary stays empty, though it was cleared.
    if (!chosen.isEmpty()) {
        const QList<QStringList> ledgerRows = listTexts(LV_Main);
        const bool wayOne = RBtn_Count1->isChecked();
        // Both ways read LV_Main's rows and the chosen names. Only way two's rows get images, and
        // its last row is marked as the total, with -1 in UserRole, when table.TotalRow is set.
        const ledger::SummaryTable table = wayOne ? ledger::summaryWayOne(ledgerRows, chosen, SalaryNumberMask)
                                                  : ledger::summaryWayTwo(ledgerRows, chosen, SalaryNumberMask);
        setColumns(LV_EmSalary, table.Captions, 88);
        for (int r = 0; r < table.Rows.size(); ++r) {
            auto *item = new QTreeWidgetItem(LV_EmSalary);
            const QStringList &cells = table.Rows[r];
            for (int c = 0; c < cells.size(); ++c) {
                item->setText(c, cells[c]);
                if (c > 0)
                    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
            if (wayOne)
                continue;
            const bool total = table.TotalRow && r == table.Rows.size() - 1;
            setListImage(item, 0, total ? ImageTotal : ImageMonthRow);
            if (total)
                item->setData(0, Qt::UserRole, -1);
        }
    }
    LV_EmSalary->setUpdatesEnabled(true);
}

void TFmSatSalaryItem::SBtn_CountEmClick()
{
    platform::BusyCursor busy;
    // Recomputes from the ledger already in LV_Main and the current ticks; nothing is read again.
    SumPersonLedger();
}

// Only stores the way; the summary changes on the next count or ledger.
void TFmSatSalaryItem::RBtn_Count1Click() { DMhrms->SetRegValue(RegSummaryWay, QStringLiteral("1")); }

void TFmSatSalaryItem::RBtn_Count2Click() { DMhrms->SetRegValue(RegSummaryWay, QStringLiteral("2")); }

// --- the item check list

void TFmSatSalaryItem::BitBtn_SelAllClick()
{
    for (int i = 0; i < ChLB_SalaryItem->count(); ++i)
        ChLB_SalaryItem->item(i)->setCheckState(Qt::Checked);
}

void TFmSatSalaryItem::BitBtn_ReSelAllClick()
{
    for (int i = 0; i < ChLB_SalaryItem->count(); ++i) {
        QListWidgetItem *item = ChLB_SalaryItem->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Swaps the current item's text with its neighbour step rows away. Nothing happens without a
// selected current row or when the target falls outside the list, e.g. moving row 0 up gives to =
// -1.
void TFmSatSalaryItem::moveItem(int step, const QString &emptyNotice)
{
    if (ChLB_SalaryItem->count() == 0) {
        platform::notice(Hint, emptyNotice);
        return;
    }
    const int from = ChLB_SalaryItem->currentRow();
    const int to = from + step;
    if (from < 0 || !ChLB_SalaryItem->item(from)->isSelected() || to < 0 || to >= ChLB_SalaryItem->count())
        return;
    // Only the texts change places: the ticks stay where they are.
    QListWidgetItem *a = ChLB_SalaryItem->item(from);
    QListWidgetItem *b = ChLB_SalaryItem->item(to);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    // The moved text stays current, so repeated clicks keep moving the same item.
    ChLB_SalaryItem->setCurrentRow(to);
}

void TFmSatSalaryItem::BitBtn_UpClick() { moveItem(-1, QStringLiteral("请先选择要向上移动的工资项目！")); }

void TFmSatSalaryItem::BitBtn_DownClick() { moveItem(1, QStringLiteral("请先选择要向下移动的工资项目！")); }

void TFmSatSalaryItem::Btn_SaveItemClick()
{
    // The items are those of the summary shown, named after its employee and year.
    QString proposed = QStringLiteral(".txt");
    // Without a personal summary shown, the save dialog gets only ".txt".
    if (PC_Left->currentIndex() == PagePerson && m_summary.isShown() && !m_summary->employee.isEmpty())
        proposed = platform::proposedFileName(m_summary->employee + m_summary->year
                                                  + QStringLiteral("年工资合计-工资项目"),
                                              QStringLiteral(".txt"));
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    // The proposed name goes into the request's directory field.
    request.directory = proposed;
    const QString file = platform::dialogs().chooseFile(request);
    if (file.isEmpty())
        return;
    // One item name per line in list order; the ticks are not saved.
    QStringList lines;
    for (int i = 0; i < ChLB_SalaryItem->count(); ++i)
        lines << ChLB_SalaryItem->item(i)->text();
    bool written = false;
    {
        platform::BusyCursor busy;
        // Written through writeGbkTextFile; Btn_LoadItemClick reads through readGbkTextFile, so
        // files saved here load there.
        written = platform::writeGbkTextFile(file, lines);
    }
    if (!written)
        platform::notice(QStringLiteral("错误"), QStringLiteral("无法写入文件：") + file, platform::DialogIcon::Error);
}

void TFmSatSalaryItem::Btn_LoadItemClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    const QString file = platform::dialogs().chooseFile(request);
    if (file.isEmpty())
        return;
    std::optional<QStringList> lines;
    {
        platform::BusyCursor busy;
        lines = platform::readGbkTextFile(file);
    }
    if (!lines) {
        platform::notice(QStringLiteral("错误"), QStringLiteral("无法读取文件：") + file, platform::DialogIcon::Error);
        return;
    }
    // Loaded names replace the list unchecked, so the user ticks what to sum; with the lock on,
    // later ledgers keep this list.
    ChLB_SalaryItem->clear();
    for (const QString &name : *lines) {
        auto *item = new QListWidgetItem(name, ChLB_SalaryItem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// --- the ledger of all listed employees

void TFmSatSalaryItem::Tbtn_CouEmtzClick()
{
    if (LV_Human->topLevelItemCount() == 0) {
        platform::notice(Hint, QStringLiteral("请先在左面选择部门，并此部门至少有一个人！"));
        return;
    }
    if (platform::ask(QStringLiteral("确认"),
                      QStringLiteral("您真的合计当前部门所有人员一年工资台账\r由于数据量大，需要较长时间？确定"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // Switches to the text panel and starts a new memo.
    showRightPanels(RightPanels::Text);
    Memo_info->clear();
    // Used as the preview title by MMN_PrinTTxtDeptEmTzClick.
    m_peopleLedgerName =
        *m_staffDept + QStringLiteral("所有人员") + SpinEditYear->text().trimmed() + QStringLiteral("年工资台账");
    // Heading line with the maker and date, then a blank line, so the memo holds two blocks before
    // any employee.
    QStringList lines{QStringLiteral("   制表人：") + CurrentUser + QString(23, u' ') + QStringLiteral("制表日期：")
                          + today(),
                      QString()};
    Memo_info->setPlainText(lines.join(u'\n'));
    const int count = LV_Human->topLevelItemCount();
    PB_NewSalary->setMaximum(count);
    platform::BusyCursor busy;
    ledger::PersonLedgerReader reader(DMhrms->ADOConnectionHrms);
    const QString year = SpinEditYear->text().trimmed();
    // Each employee is made current and gets the ledger and summary a click would build, then that
    // summary is appended under a numbered title; the third employee's title starts " [3]".
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *employee = LV_Human->topLevelItem(i);
        LV_Human->setCurrentItem(employee);
        const QString title = QStringLiteral(" [") + QString::number(i + 1) + QStringLiteral("]编号：")
                              + employee->text(0) + QStringLiteral("姓名：") + employee->text(1);
        showPersonLedger(reader, *employee, year);
        AppendLedgerText(title);
        // Progress runs from 0 to count-1 and returns to 0 afterwards; repaint is called because
        // the loop does not return to the event loop.
        PB_NewSalary->setValue(i);
        PB_NewSalary->repaint();
    }
    PB_NewSalary->setValue(0);
}

void TFmSatSalaryItem::AppendLedgerText(const QString &title)
{
    // The whole memo is split and rejoined for every employee, so the cost grows with its length.
    QStringList lines = Memo_info->toPlainText().split(u'\n');
    // Appends the title and the summary table, built from LV_EmSalary's header and rows as the
    // last showPersonLedger left them.
    ledger::appendLedgerText(lines, title, headerTexts(LV_EmSalary), listTexts(LV_EmSalary));
    Memo_info->setPlainText(lines.join(u'\n'));
}

// --- prints and exports

QString TFmSatSalaryItem::mainListTitle() const { return ledgerTitle(m_mainList, QStringLiteral("年工资统计")); }

// The two titles differ in their person ending; this one reads m_summary, which SumPersonLedger
// copies from m_mainList.
QString TFmSatSalaryItem::summaryTitle() const { return ledgerTitle(m_summary, QStringLiteral("年工资合计")); }

void TFmSatSalaryItem::printList(QTreeWidget *list, const QString &title)
{
    // When the title is empty, the window title is passed as the last argument; otherwise an empty
    // string is.
    DMhrms->PreviewListView(list, title, today(), CurrentUser, nullptr, title.isEmpty() ? windowTitle() : QString());
}

void TFmSatSalaryItem::saveListAsWorkbook(QTreeWidget *list, const QString &title, bool show)
{
    // Does nothing for an empty list or a cancelled file choice; show opens the saved workbook,
    // which the "print Excel" entries use.
    if (list->topLevelItemCount() == 0)
        return;
    const QString file = DMhrms->AskExcelFileName(title);
    if (file.isEmpty())
        return;
    bool saved = false;
    {
        platform::BusyCursor busy;
        saved = DMhrms->ExportListToExcel(list, title, file);
    }
    if (saved && show)
        platform::showWorkbook(file);
}

void TFmSatSalaryItem::MMN_PrintTextClick()
{
    // Needs a selected tree node, whatever LV_Main currently holds.
    if (!selectedDept()) {
        platform::notice(Hint, QStringLiteral("请选择部门！"));
        return;
    }
    printList(LV_Main, mainListTitle());
}

void TFmSatSalaryItem::MMN_SaveAsExcelClick()
{
    saveListAsWorkbook(LV_Main, mainListTitle(), false);
}

void TFmSatSalaryItem::MMN_PrintExcelClick()
{
    saveListAsWorkbook(LV_Main, mainListTitle(), true);
}

void TFmSatSalaryItem::MMN_PrintTextPerCClick()
{
    // The summary print needs a selected employee row; the export entries have no such check.
    if (!selectedEmployee()) {
        platform::notice(Hint, QStringLiteral("请选择员工！"));
        return;
    }
    printList(LV_EmSalary, summaryTitle());
}

void TFmSatSalaryItem::MMN_ExcelPerCClick()
{
    saveListAsWorkbook(LV_EmSalary, summaryTitle(), false);
}

void TFmSatSalaryItem::MMN_PrintExcelPerCClick()
{
    saveListAsWorkbook(LV_EmSalary, summaryTitle(), true);
}

void TFmSatSalaryItem::MMN_PrinTTxtDeptEmTzClick()
{
    // An empty memo has one block, so this refuses when the text ledger was never built or
    // PC_LeftChange cleared it.
    if (Memo_info->document()->blockCount() <= 1) {
        platform::notice(Hint, QStringLiteral("请先合计所有人员台账！"));
        return;
    }
    // Owned by the application, so that it stays open after this window closes.
    TFmLVDatePrint *preview = TFmLVDatePrint::forPrint(nullptr, m_peopleLedgerName);
    // The text is copied, so later changes to Memo_info do not reach the open preview.
    preview->REM_Date->setPlainText(Memo_info->toPlainText());
    platform::showInFront(preview, this);
}
