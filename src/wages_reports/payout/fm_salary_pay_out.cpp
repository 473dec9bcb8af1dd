/*
 * A wage payout window with two pages chosen by the tool bar's radio buttons. The first page
 * lists, per department and period, each employee's payable, paid and unpaid amounts, plus the
 * selected employee's payout history. The second page searches payout records by a typed
 * condition. m_listed keeps the period and department of the last list shown. Reading again, the
 * history, a payout and printing all use it, not the boxes as they stand. A payout checks the
 * stored rest against the row, runs the record dialog, then re-reads the list or patches the row.
 * The eight-panel status bar alternates captions and values, and the page switches rewrite both.
 */
#include "wages_reports/payout/fm_salary_pay_out.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/report/report_preview.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/rows_taken_out.h"
#include "wages_reports/payout/fm_pay_out_rec.h"
#include "wages_reports/payout/payout_reads.h"
#include "wages_reports/payout/payout_record.h"
#include "wages_reports/payout/widgets/payout_list_sort.h"
#include "platform/widgets/key_move_click.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Indexes into PageControl1, matching the order in which the constructor adds the pages: payout
// first, inquiry second.
constexpr int PayOutPage = 0;
constexpr int InquirePage = 1;
// Picture of the "全部员工" node that FillDeptTree appends after the department tree.
constexpr int kAllEmployeesImage = 4;
// The shared image list's salary picture: its picture 0 is the sort arrow.
constexpr int kRowImage = 21;

// LV_Salary's columns.
constexpr int PayableColumn = 2;
constexpr int PaidColumn = 3;
constexpr int UnpaidColumn = 4;
// LV_PayList's amount column.
constexpr int PayListAmountColumn = 5;

// Edt_Py starts with PyPrompt. Focus in clears it, and focus out puts PyLeft back.
const QString PyPrompt = QStringLiteral("拼音缩写查找");
const QString PyLeft = QStringLiteral("拼音查找");

// A column of makeList: caption in UTF-8, initial width, and whether the header caption is
// right-aligned as an amount.
struct Column {
    const char *caption;
    int width;
    bool amount;
};

// Builds a flat, single-selection, read-only list. The last section does not stretch, so each
// column keeps the width given until widenColumnsToContent runs. The odd-row tint arrives in the
// spreadsheet colour form that colourFromExcel converts.
QTreeWidget *makeList(QWidget *parent, const char *name, std::initializer_list<Column> columns, quint32 oddRowBgr)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(int(columns.size()));
    list->header()->setStretchLastSection(false);
    QTreeWidgetItem *header = list->headerItem();
    int c = 0;
    for (const Column &column : columns) {
        header->setText(c, QString::fromUtf8(column.caption));
        if (column.amount)
            header->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        list->setColumnWidth(c, column.width);
        ++c;
    }
    // Odd rows tinted, even rows in the window colour, by position.
    list->setAlternatingRowColors(true);
    QPalette palette = list->palette();
    palette.setColor(QPalette::AlternateBase, platform::colourFromExcel(oddRowBgr));
    list->setPalette(palette);
    return list;
}

// Appends a row at the end of the list, with the salary picture in column 0 and the given amount
// columns right-aligned.
QTreeWidgetItem *addRow(QTreeWidget *list, const QStringList &texts, const QList<int> &amountColumns)
{
    auto *item = new QTreeWidgetItem(list, texts);
    setListImage(item, 0, kRowImage);
    for (int c : amountColumns)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Sums a column from its shown text, so the totals follow what is on screen. Text that strToFloat
// cannot read counts as 0: rows "100.00", "" and "50.5" give 150.5. The sum is built in long
// double and narrowed at the end.
double columnSum(const QTreeWidget *list, int column)
{
    long double sum = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        sum += platform::strToFloat(list->topLevelItem(i)->text(column)).value_or(0);
    return double(sum);
}

// "01" to "12": each month is zero-padded to two digits, so 3 becomes "03", which is the text
// checkPeriod later receives.
QStringList monthEntries()
{
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return months;
}

} // namespace

// readBy makes readPayable the reader that m_listed uses both for show and for readAgainOr. It
// must be set before any list is shown.
TFmSalaryPayOut::TFmSalaryPayOut(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FmSalaryPayOut"));
    setWindowTitle(QStringLiteral("工资发放"));
    resize(1100, 700);
    m_listed.readBy([this](const ListedPayable &listed) { return readPayable(listed); });

    // Made in the order Tab goes: the tool bar, then the pages.
    QWidget *toolbar = buildToolBar();
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addWidget(buildPayOutPage());
    PageControl1->addWidget(buildInquirePage());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(buildStatusBar());
    // setChecked emits toggled, not clicked, so RadioButton1Click does not run. The payout page is
    // already current because it was added first.
    RadioButton1->setChecked(true);
    // Stays disabled until LV_SalarySelectItem sees a selected row.
    TB_PayOut->setEnabled(false);
}

// ToolButton2 pops up MMN_PntSalary until the radio handlers swap in MMN_PntPayList for the
// inquiry page. The radio buttons react to clicked, so only a user click switches pages.
QWidget *TFmSalaryPayOut::buildToolBar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BT_Exit = toolbar->addAction(QStringLiteral("退出"));
    BT_Exit->setObjectName(QStringLiteral("BT_Exit"));
    BT_Refresh = toolbar->addAction(QStringLiteral("刷新"));
    BT_Refresh->setObjectName(QStringLiteral("BT_Refresh"));
    TB_PayOut = toolbar->addAction(QStringLiteral("签领工资"));
    TB_PayOut->setObjectName(QStringLiteral("TB_PayOut"));

    MMN_PntSalary = new QMenu(this);
    MMN_PntSalary->setObjectName(QStringLiteral("MMN_PntSalary"));
    MMN_1 = MMN_PntSalary->addAction(QStringLiteral("打印本部门工资发放表"));
    MMN_1->setObjectName(QStringLiteral("MMN_1"));
    MMN_2 = MMN_PntSalary->addAction(QStringLiteral("打印本部门及下属部门工资发放表"));
    MMN_2->setObjectName(QStringLiteral("MMN_2"));
    MMN_PntPayList = new QMenu(this);
    MMN_PntPayList->setObjectName(QStringLiteral("MMN_PntPayList"));
    MMN_3 = MMN_PntPayList->addAction(QStringLiteral("打印员工发放记录"));
    MMN_3->setObjectName(QStringLiteral("MMN_3"));
    ToolButton2 = new QToolButton(toolbar);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setText(QStringLiteral("打印"));
    ToolButton2->setPopupMode(QToolButton::InstantPopup);
    ToolButton2->setMenu(MMN_PntSalary);
    toolbar->addWidget(ToolButton2);
    toolbar->addSeparator();

    RadioButton1 = new QRadioButton(QStringLiteral("工资发放"), toolbar);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("发放记录查询"), toolbar);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    toolbar->addWidget(RadioButton1);
    toolbar->addWidget(RadioButton2);
    toolbar->addSeparator();
    toolbar->addWidget(new QLabel(QStringLiteral(" 员工记录快速检索  "), toolbar));
    Edt_Py = new QLineEdit(PyPrompt, toolbar);
    Edt_Py->setObjectName(QStringLiteral("Edt_Py"));
    Edt_Py->setFixedWidth(120);
    Edt_Py->installEventFilter(this);
    toolbar->addWidget(Edt_Py);

    connect(BT_Exit, &QAction::triggered, this, &QWidget::close);
    connect(BT_Refresh, &QAction::triggered, this, GuardedSlot(this, &TFmSalaryPayOut::BT_RefreshClick));
    connect(TB_PayOut, &QAction::triggered, this, GuardedSlot(this, &TFmSalaryPayOut::TB_PayOutClick));
    connect(MMN_1, &QAction::triggered, this, GuardedSlot(this, &TFmSalaryPayOut::MMN_1Click));
    connect(MMN_2, &QAction::triggered, this, GuardedSlot(this, &TFmSalaryPayOut::MMN_2Click));
    connect(MMN_3, &QAction::triggered, this, GuardedSlot(this, &TFmSalaryPayOut::MMN_3Click));
    connect(RadioButton1, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RadioButton1Click(); }));
    connect(RadioButton2, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RadioButton2Click(); }));
    // textChanged also fires for clear() and setText() from the focus handlers, so the prompt
    // texts are searched for too.
    connect(Edt_Py, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { Edt_PyChange(); }));
    return toolbar;
}

QWidget *TFmSalaryPayOut::buildPayOutPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PayOut"));
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, page);
    split->setObjectName(QStringLiteral("Splitter1"));
    TV_Dept = new QTreeWidget(split);
    TV_Dept->setObjectName(QStringLiteral("TV_Dept"));
    TV_Dept->setHeaderHidden(true);
    TV_Dept->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Dept->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Dept->setAllColumnsShowFocus(true);

    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *periodBar = new QHBoxLayout;
    periodBar->setContentsMargins(4, 4, 4, 4);
    const auto yearBox = [right](const char *name) {
        auto *box = new QSpinBox(right);
        box->setObjectName(QString::fromLatin1(name));
        // The year boxes accept 1900 to 3000. FormShow sets both to the current year.
        box->setRange(1900, 3000);
        return box;
    };
    const auto monthBox = [right](const char *name) {
        auto *box = new QComboBox(right);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(monthEntries());
        // No month is chosen at first, so currentText is empty until the user picks one.
        box->setCurrentIndex(-1);
        box->setMinimumContentsLength(3);
        return box;
    };
    SpinEditYear1 = yearBox("SpinEditYear1");
    CoBoxMonth1 = monthBox("CoBoxMonth1");
    SpinEditYear2 = yearBox("SpinEditYear2");
    CoBoxMonth2 = monthBox("CoBoxMonth2");
    periodBar->addWidget(new QLabel(QStringLiteral("日期从："), right));
    periodBar->addWidget(SpinEditYear1);
    periodBar->addWidget(new QLabel(QStringLiteral("年"), right));
    periodBar->addWidget(CoBoxMonth1);
    periodBar->addWidget(new QLabel(QStringLiteral("月"), right));
    periodBar->addSpacing(12);
    periodBar->addWidget(new QLabel(QStringLiteral("到"), right));
    periodBar->addSpacing(12);
    periodBar->addWidget(SpinEditYear2);
    periodBar->addWidget(new QLabel(QStringLiteral("年"), right));
    periodBar->addWidget(CoBoxMonth2);
    periodBar->addWidget(new QLabel(QStringLiteral("月"), right));
    periodBar->addStretch();
    rightLayout->addLayout(periodBar);

    auto *lists = new QSplitter(Qt::Vertical, right);
    lists->setObjectName(QStringLiteral("Splitter2"));
    LV_Salary = makeList(lists, "LV_Salary",
                         {{"员工编号", 90, false},
                          {"员工姓名", 100, false},
                          {"应发工资", 120, true},
                          {"已领工资", 120, true},
                          {"未发工资", 120, true}},
                         16773345);
    LV_PayOut = makeList(lists, "LV_PayOut",
                         {{"领取时间", 135, false},
                          {"结算年月", 150, false},
                          {"领 取 人", 100, false},
                          {"领取金额", 100, true},
                          {"经办人", 100, false},
                          {"备注说明", 150, false}},
                         15134463);
    // The payable list gets three parts of the height and the history one.
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 1);
    rightLayout->addWidget(lists, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 900});
    pageLayout->addWidget(split);

    // Sorting is set on the amount columns: the three amounts of LV_Salary, and column 3 (领取金额) of
    // LV_PayOut.
    SalarySort = new PayoutListSort(LV_Salary, {PayableColumn, PaidColumn, UnpaidColumn});
    PayOutSort = new PayoutListSort(LV_PayOut, {3});
    platform::readOnSelection(LV_Salary, this, [this] { LV_SalarySelectItem(); });
    // A double-click on a row does the same as the "签领工资" action, including its checks.
    connect(LV_Salary, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { TB_PayOutClick(); }));
    return page;
}

// The condition box is editable but never stores what is typed. Enter in it, through the event
// filter, and the "开始查找" button both run QueryPayouts.
QWidget *TFmSalaryPayOut::buildInquirePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Inquire"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    CB_Condition = new QComboBox(page);
    CB_Condition->setObjectName(QStringLiteral("CB_Condition"));
    CB_Condition->setEditable(true);
    CB_Condition->setInsertPolicy(QComboBox::NoInsert);
    CB_Condition->setMinimumWidth(200);
    CB_Condition->setToolTip(QStringLiteral("按员工编号或员工姓名查找工资发放记录"));
    CB_Condition->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("开始查找"), page);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bar->addWidget(new QLabel(QStringLiteral("查询条件"), page));
    bar->addWidget(CB_Condition);
    bar->addWidget(BitBtn1);
    bar->addStretch();
    layout->addLayout(bar);
    LV_PayList = makeList(page, "LV_PayList",
                          {{"员工编号", 100, false},
                           {"员工姓名", 100, false},
                           {"领取时间", 120, false},
                           {"结算年月", 150, false},
                           {"领 取 人", 100, false},
                           {"领取金额", 100, true},
                           {"经办人", 100, false},
                           {"备注说明", 150, false}},
                          16773345);
    layout->addWidget(LV_PayList, 1);
    PayListSort = new PayoutListSort(LV_PayList, {PayListAmountColumn});
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtn1Click(); }));
    return page;
}

// Eight panels: even indexes hold captions with a minimum width of 60, odd indexes hold
// right-aligned values with a minimum width of 110. Panel 1 is the count, and panels 3, 5 and 7
// are the payable, paid and unpaid totals on the payout page.
QWidget *TFmSalaryPayOut::buildStatusBar()
{
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    const QStringList starts = {QStringLiteral("  记录数 "), QString(), QStringLiteral("应发合计"), QString(),
                                QStringLiteral("已领合计"), QString(), QStringLiteral("未发合计"), QString()};
    for (int i = 0; i < int(starts.size()); ++i) {
        auto *panel = new QLabel(starts[i], status);
        panel->setObjectName(QStringLiteral("StatusPanel") + QString::number(i));
        panel->setMinimumWidth(i % 2 == 0 ? 60 : 110);
        if (i % 2 == 1)
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        status->addWidget(panel);
        m_panels.append(panel);
    }
    return status;
}

// An index outside the panels gives an empty string, because value() returns nullptr there.
QString TFmSalaryPayOut::statusText(int panel) const
{
    const QLabel *label = m_panels.value(panel);
    return label ? label->text() : QString();
}

// An index outside the panels is ignored.
void TFmSalaryPayOut::setStatus(int panel, const QString &text)
{
    if (QLabel *label = m_panels.value(panel))
        label->setText(text);
}

// FormShow runs only on the first show; later show events, such as a restore, do not reset the
// years or reload the tree.
void TFmSalaryPayOut::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

// Focus events on Edt_Py run their handlers but still pass on to the box. Enter in Edt_Py moves
// focus to the current list, and Enter in CB_Condition runs the search; both are consumed.
bool TFmSalaryPayOut::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (watched == Edt_Py) {
        if (event->type() == QEvent::FocusIn)
            RunGuarded([this] { Edt_PyEnter(); });
        else if (event->type() == QEvent::FocusOut)
            RunGuarded([this] { Edt_PyExit(); });
        else if (enter) {
            RunGuarded([this] { Edt_PyKeyDown(); });
            return true;
        }
    } else if (watched == CB_Condition && enter) {
        RunGuarded([this] { QueryPayouts(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Both years are set to this year, while the months stay unchosen, so a period must be picked
// before listing.
void TFmSalaryPayOut::FormShow()
{
    const int year = platform::Clock::today().year();
    SpinEditYear1->setValue(year);
    SpinEditYear2->setValue(year);
    FillDeptTree();
}

// Signals are blocked while the tree is filled, so no selection handler runs on a half-filled
// tree. The all-employees node is added last, and its code is appended to DeptNoList after the
// department codes, in the same order. An empty tree returns early and gets no all-employees node.
void TFmSalaryPayOut::FillDeptTree()
{
    platform::BusyCursor busy;
    const QSignalBlocker quiet(TV_Dept);
    DMhrms->FillCodeTree(TV_Dept, nullptr, QStringLiteral("sDeptNo"), QStringLiteral("sDept"),
                         QStringLiteral("Select * from sthrDept  order by sDeptNo"), DeptNoList);
    if (TV_Dept->topLevelItemCount() == 0)
        return;
    TV_Dept->topLevelItem(0)->setExpanded(true);
    DeptNoList.append(payout::AllEmployeesCode);
    auto *all = new QTreeWidgetItem(TV_Dept, {QStringLiteral("全部员工")});
    setListImage(all, 0, kAllEmployeesImage);
}

// The list of the visible page; it is the one the pinyin search locates in and focuses.
QTreeWidget *TFmSalaryPayOut::currentList() const
{
    return PageControl1->currentIndex() == PayOutPage ? LV_Salary : LV_PayList;
}

QTreeWidgetItem *TFmSalaryPayOut::selectedSalaryRow() const { return LV_Salary->selectedItems().value(0); }

// Refresh repeats the visible page's work: the payable list reads from the boxes and the tree, and
// the inquiry runs with the current condition text.
void TFmSalaryPayOut::BT_RefreshClick()
{
    if (PageControl1->currentIndex() == PayOutPage)
        ListPayable();
    else
        QueryPayouts();
}

// An invalid period stops here and leaves the old list and m_listed unchanged. With no tree node
// selected, the department code is empty and readPayable lists nothing. The box texts are stored
// with the period for the printed heading.
void TFmSalaryPayOut::ListPayable()
{
    const platform::Outcome<payout::PayoutPeriod> period = payout::checkPeriod(
        SpinEditYear1->text(), CoBoxMonth1->currentText(), SpinEditYear2->text(), CoBoxMonth2->currentText());
    if (!platform::succeeded(period))
        return;
    platform::BusyCursor busy;
    const QTreeWidgetItem *node = TV_Dept->selectedItems().value(0);
    const QString deptCode = node ? TDMhrms::TreeNodeCode(DeptNoList, node) : QString();
    m_listed.show({*period, SpinEditYear1->text(), CoBoxMonth1->currentText(), SpinEditYear2->text(),
                   CoBoxMonth2->currentText(), deptCode});
}

// An empty department code gives no rows, so the list, the history and the totals go to empty and
// zero. The unpaid total is payable minus paid: payable 3000 + 2500 and paid 1000 + 2500 give
// 2000. Each row's employee id is kept in UserRole for the history and for rowOf. Returns true in
// every case.
bool TFmSalaryPayOut::readPayable(const ListedPayable &listed)
{
    // No department marked: nothing to list.
    QList<payout::PayableRow> rows;
    if (!listed.deptCode.isEmpty())
        rows = payout::readPayable(DMhrms->ADOConnectionHrms, listed.period, listed.deptCode);
    double payable = 0;
    double paid = 0;
    LV_Salary->setUpdatesEnabled(false);
    LV_Salary->clear();
    // The history belonged to a row of the old list.
    LV_PayOut->clear();
    for (const payout::PayableRow &row : rows) {
        QTreeWidgetItem *item =
            addRow(LV_Salary,
                   {row.emplyNo, row.name, payout::amountText(row.payable), payout::amountText(row.paid),
                    payout::amountText(row.unpaid())},
                   {PayableColumn, PaidColumn, UnpaidColumn});
        item->setData(0, Qt::UserRole, row.emplyId);
        payable += row.payable;
        paid += row.paid;
    }
    platform::widenColumnsToContent(LV_Salary);
    LV_Salary->setUpdatesEnabled(true);
    setStatus(1, QString::number(rows.size()));
    setStatus(3, payout::totalText(payable));
    setStatus(5, payout::totalText(paid));
    setStatus(7, payout::totalText(payable - paid));
    return true;
}

// The payout action follows the selection, and the history is read only when a row is selected.
void TFmSalaryPayOut::LV_SalarySelectItem()
{
    QTreeWidgetItem *row = selectedSalaryRow();
    TB_PayOut->setEnabled(row != nullptr);
    if (row)
        ListPayoutHistory();
}

// The history is read for the employee in the row and for the period stored in m_listed, not for
// the period boxes.
void TFmSalaryPayOut::ListPayoutHistory()
{
    const QTreeWidgetItem *row = selectedSalaryRow();
    if (!row)
        return;
    // The payouts of the period the row's amounts were read for.
    const QList<payout::PayoutRow> payouts =
        payout::readHistory(DMhrms->ADOConnectionHrms, row->data(0, Qt::UserRole).toInt(), m_listed->period);
    LV_PayOut->setUpdatesEnabled(false);
    LV_PayOut->clear();
    for (const payout::PayoutRow &p : payouts)
        addRow(LV_PayOut,
               {p.operateDt, p.settlement(), p.receiver, payout::totalText(p.total), p.payer, p.remark}, {3});
    platform::widenColumnsToContent(LV_PayOut);
    LV_PayOut->setUpdatesEnabled(true);
}

// The condition is used untrimmed, exactly as typed. m_searched keeps it, so the printed record
// list repeats the search that filled LV_PayList. Only the count and the amount total are set
// here; the other panels are left as RadioButton2Click set them.
void TFmSalaryPayOut::QueryPayouts()
{
    platform::BusyCursor busy;
    const QString condition = CB_Condition->currentText();
    const QList<payout::PayoutRow> payouts = payout::searchPayouts(DMhrms->ADOConnectionHrms, condition);
    m_searched.shown(condition);
    double total = 0;
    LV_PayList->setUpdatesEnabled(false);
    LV_PayList->clear();
    for (const payout::PayoutRow &p : payouts) {
        addRow(LV_PayList,
               {p.emplyNo, p.name, p.operateDt, p.settlement(), p.receiver, payout::totalText(p.total), p.payer,
                p.remark},
               {PayListAmountColumn});
        total += p.total;
    }
    platform::widenColumnsToContent(LV_PayList);
    LV_PayList->setUpdatesEnabled(true);
    setStatus(1, QString::number(payouts.size()));
    setStatus(3, payout::totalText(total));
}

// Nothing happens without a selected row. The unpaid text offered to the dialog comes from the
// stored amounts, not from the row, and a rest that is already paid in full can only be paid out
// as a negative amount after a Yes.
void TFmSalaryPayOut::TB_PayOutClick()
{
    const QTreeWidgetItem *row = selectedSalaryRow();
    if (!row)
        return;
    const int emplyId = row->data(0, Qt::UserRole).toInt();
    const payout::PayoutPeriod period = m_listed->period;
    // The payout settles the period whose rest the row shows, offered and
    // checked as stored now: another computer may have paid since the list
    // was read, or a read after a payout here may have failed.
    payout::PayableRow stored;
    {
        platform::BusyCursor busy;
        stored = payout::storedPayable(DMhrms->ADOConnectionHrms, emplyId, period);
    }
    // A stored rest that differs from the row's unpaid text stops the payout before the dialog
    // opens; the message then re-reads the list.
    if (!payout::restAsShown(stored.unpaid(), row->text(UnpaidColumn))) {
        tellRestChanged(stored);
        return;
    }
    const QString unpaid = payout::amountText(stored.unpaid());
    const bool negative = payout::paidInFull(stored.unpaid());
    if (negative
        && platform::ask(QStringLiteral("确认"), QStringLiteral("该员工的工资已经领取完毕，如果一定要发，只能为负？确定"),
                         platform::DialogIcon::Question, platform::Yes | platform::No)
               != platform::Yes)
        return;
    const PayOutDone done = OpenPayOutRec(
        PayOutPreset{emplyId, row->text(0), row->text(1), unpaid, period.begin, period.end, negative, CurrentUser});
    // Without a written payout, stored amounts mean payOut found a different rest at write time.
    // With no stored amounts, the user left the dialog.
    if (!done.written) {
        if (done.stored)
            tellRestChanged(*done.stored);
        return;
    }
    // The period and department the list was read for, not the boxes or
    // the tree as they stand now; where that read fails, the amounts the
    // payout was written over, with it.
    const payout::PayoutRecord written = *done.written;
    // The paid amount is raised by the payout itself: stored paid 1000 and a payout of 2000 give
    // 3000. These are the values the row shows only if the re-read fails.
    payout::PayableRow after = done.stored.value_or(stored);
    after.paid += written.total;
    readAgainShowingRest(after, &written);
}

// The name and the shown rest come from the row if the employee is still listed; otherwise they
// are left empty in the message. The list is then read again with the stored amounts as the
// fallback.
void TFmSalaryPayOut::tellRestChanged(const payout::PayableRow &stored)
{
    const QTreeWidgetItem *row = rowOf(stored.emplyId);
    platform::notice(QStringLiteral("提示"),
                     QStringLiteral("%1的未发工资已变为%2，与窗口中显示的%3不同（工资或发放记录刚被更改），本次没有发放。"
                                    "请您核实后重新签领。")
                         .arg(row ? row->text(1) : QString(), payout::amountText(stored.unpaid()),
                              row ? row->text(UnpaidColumn) : QString()),
                     platform::DialogIcon::Warning);
    readAgainShowingRest(stored, nullptr);
}

// readAgainOr repeats the last list read and runs putInRest only as the fallback. Afterwards, the
// employee's row, if listed, becomes current and is scrolled into view.
void TFmSalaryPayOut::readAgainShowingRest(const payout::PayableRow &stored, const payout::PayoutRecord *written)
{
    {
        platform::BusyCursor busy;
        m_listed.readAgainOr([&] { putInRest(stored, written); });
    }
    if (QTreeWidgetItem *item = rowOf(stored.emplyId)) {
        LV_Salary->setCurrentItem(item);
        LV_Salary->scrollToItem(item);
    }
}

// Patches the listed row with the stored payable, paid and unpaid amounts, then recomputes the
// three totals from the shown columns. An employee who is not listed is skipped entirely. The
// written payout is added to the history only when that employee's row is the one selected.
void TFmSalaryPayOut::putInRest(const payout::PayableRow &stored, const payout::PayoutRecord *written)
{
    const QTreeWidgetItem *row = rowOf(stored.emplyId);
    if (!row)
        return;
    // All three as stored: the net pay may have changed too, with the rest
    // kept by a payout of the same amount.
    platform::putInRow(LV_Salary, stored.emplyId,
                       {row->text(0), row->text(1), payout::amountText(stored.payable),
                        payout::amountText(stored.paid), payout::amountText(stored.unpaid())});
    setStatus(3, payout::totalText(columnSum(LV_Salary, PayableColumn)));
    setStatus(5, payout::totalText(columnSum(LV_Salary, PaidColumn)));
    setStatus(7, payout::totalText(columnSum(LV_Salary, UnpaidColumn)));
    // The history shown is the row's: the payout joins it.
    if (written && selectedSalaryRow() == row)
        addRow(LV_PayOut,
               {written->operateDt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                written->beginDt + QStringLiteral("-->") + written->endDt, written->receiver.trimmed(),
                payout::totalText(written->total), written->payer.trimmed(), written->remark.trimmed()},
               {3});
}

// Callers treat a null result as the employee not being in the payable list.
QTreeWidgetItem *TFmSalaryPayOut::rowOf(int emplyId) const { return platform::rowKeyed(LV_Salary, emplyId); }

// The panels are rebuilt from the list's own text, because the inquiry page overwrote panels 2 to
// 7. The payout action again follows the selection.
void TFmSalaryPayOut::RadioButton1Click()
{
    PageControl1->setCurrentIndex(PayOutPage);
    ToolButton2->setMenu(MMN_PntSalary);
    TB_PayOut->setEnabled(selectedSalaryRow() != nullptr);
    setStatus(1, QString::number(LV_Salary->topLevelItemCount()));
    setStatus(2, QStringLiteral("应发合计"));
    setStatus(3, payout::totalText(columnSum(LV_Salary, PayableColumn)));
    setStatus(4, QStringLiteral("已领合计"));
    setStatus(5, payout::totalText(columnSum(LV_Salary, PaidColumn)));
    setStatus(6, QStringLiteral("未发合计"));
    setStatus(7, payout::totalText(columnSum(LV_Salary, UnpaidColumn)));
}

// The payout action is off on this page. Panel 2 becomes the paid caption for the record amounts,
// and panels 4 to 7 are blanked.
void TFmSalaryPayOut::RadioButton2Click()
{
    ToolButton2->setMenu(MMN_PntPayList);
    TB_PayOut->setEnabled(false);
    PageControl1->setCurrentIndex(InquirePage);
    CB_Condition->setFocus();
    setStatus(1, QString::number(LV_PayList->topLevelItemCount()));
    setStatus(2, QStringLiteral("已领合计"));
    setStatus(3, payout::totalText(columnSum(LV_PayList, PayListAmountColumn)));
    for (int panel = 4; panel <= 7; ++panel)
        setStatus(panel, QString());
}

void TFmSalaryPayOut::BitBtn1Click() { QueryPayouts(); }

// Locates in the visible page's list with the trimmed text, so spaces typed around the letters do
// not matter.
void TFmSalaryPayOut::Edt_PyChange() { DMhrms->LocateByPinyin(currentList(), Edt_Py->text().trimmed()); }

void TFmSalaryPayOut::Edt_PyEnter() { Edt_Py->clear(); }

void TFmSalaryPayOut::Edt_PyExit() { Edt_Py->setText(PyLeft); }

void TFmSalaryPayOut::Edt_PyKeyDown() { currentList()->setFocus(); }

// A mode of 0 or more prints the payable summary, with mode 0 for the exact department and any
// other for its subtree. A negative mode prints the records of the last search and refuses when
// LV_PayList is empty. The rows come from the shared AQMaster query, which is closed before use
// and closed again after copying.
std::optional<platform::TemplateRequest> TFmSalaryPayOut::PayoutReportRequest(int mode)
{
    platform::TemplateRequest request;
    request.templateFile = platform::ProgramFolder::file(QStringLiteral("Hrms.frf"));
    request.companyName = DMhrms->GetRegValue(QStringLiteral("mycompanyName"));
    platform::SqlStatement statement;
    if (mode >= 0) {
        const std::optional<ListedPayable> printed = payableToPrint();
        if (!printed)
            return std::nullopt;
        statement = payout::payableStatement(printed->period, printed->deptCode,
                                             mode == 0 ? payout::DeptScope::Exact : payout::DeptScope::Subtree);
        // Each report type uses its own page of the template, with the pages differing between the
        // summary and the record list.
        request.pages = {2};
        request.texts.insert(QStringLiteral("PayoutPeriod"),
                             printed->beginYear + QStringLiteral("年") + printed->beginMonth + QStringLiteral("月 到 ")
                                 + printed->endYear + QStringLiteral("年") + printed->endMonth + QStringLiteral("月"));
        request.texts.insert(QStringLiteral("PayoutMaker"), CurrentUser);
        request.title = QStringLiteral("员工工资发放汇总表");
    } else {
        if (LV_PayList->topLevelItemCount() == 0) {
            platform::notice(payout::ErrorCaption, QStringLiteral("您需要先进行查询。"), platform::DialogIcon::Error);
            return std::nullopt;
        }
        statement = payout::searchStatement(*m_searched);
        request.pages = {3};
        request.texts.insert(QStringLiteral("PayoutMaker"), CurrentUser);
        request.title = QStringLiteral("员工工资发放记录表");
    }
    platform::BusyCursor busy;
    platform::Query &rows = DMhrms->AQMaster;
    rows.close();
    statement.applyTo(rows);
    rows.open();
    // The report keeps its own copy: a refresh of the lists leaves an open preview as it is.
    request.sources[0] = platform::DataSet::fromQuery(rows);
    rows.close();
    return request;
}

// Prefers the period and department of the list on screen. Only when nothing has been listed does
// it read the boxes and the tree as they stand. It refuses when no department is chosen.
std::optional<TFmSalaryPayOut::ListedPayable> TFmSalaryPayOut::payableToPrint()
{
    std::optional<ListedPayable> printed;
    if (m_listed.isShown()) {
        printed = *m_listed;
    } else {
        const platform::Outcome<payout::PayoutPeriod> period = payout::checkPeriod(
            SpinEditYear1->text(), CoBoxMonth1->currentText(), SpinEditYear2->text(), CoBoxMonth2->currentText());
        if (!platform::succeeded(period))
            return std::nullopt;
        const QTreeWidgetItem *node = TV_Dept->selectedItems().value(0);
        printed = ListedPayable{*period,
                                SpinEditYear1->text(),
                                CoBoxMonth1->currentText(),
                                SpinEditYear2->text(),
                                CoBoxMonth2->currentText(),
                                node ? TDMhrms::TreeNodeCode(DeptNoList, node) : QString()};
    }
    if (printed->deptCode.isEmpty()) {
        platform::notice(payout::ErrorCaption, QStringLiteral("请您选择部门。"), platform::DialogIcon::Error);
        return std::nullopt;
    }
    return printed;
}

// The preview is kept in m_preview, so it stays open after this returns. A refused request shows
// nothing new.
void TFmSalaryPayOut::PrintPayoutReport(int mode)
{
    const std::optional<platform::TemplateRequest> request = PayoutReportRequest(mode);
    if (!request)
        return;
    m_preview = platform::previewTemplateReport(*request);
}
