/*
 * Lists the employees whose birthday falls in the month picked in the toolbar, and writes one
 * typed amount per checked employee into a chosen item of the salary month that the hidden labels
 * carry. The list is filled from birthdayPeople on first show and on refresh. Each row keeps the
 * employee id in column 0's user data, a check state and an amount column that the count button
 * fills. The import button opens an AllowanceImport for the month, looks up the item, writes every
 * checked row, commits, and only then shows its notices. The item text and the amount are stored
 * on each edit and read back when the dialog is built.
 */
#include "statistics_import/allowance/fm_birht_day_sub.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "payroll/month/salary_month_view.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/text/date_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/hidden_label.h"
#include "statistics_import/allowance/birthday_allowance.h"
#include "platform/db/row_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// Reminder kind passed to ListEventPeople together with the date; the rows always come from
// birthdayPeople, whatever kind is given.
constexpr int kBirthdaysOfTheMonth = 21;
// Image indexes: 0 and 1 are the header's sort arrows, taken from DMhrms->ilCommon; 2 and 3 go to
// setListImage for a row's sex.
constexpr int kImageAscending = 0;
constexpr int kImageDescending = 1;
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;
// Background of every second list row, given as red, green and blue.
const QColor kAlternateRow(0xE1, 0xF0, 0xFF);
// Keys under which the amount and the item text are kept between openings, through GetRegValue and
// SetRegValue.
const QString kPriceKey = QStringLiteral("birthdaysubprice");
const QString kItemKey = QStringLiteral("birthdaysub");

// Puts "0" in front and keeps the last two characters, so 7 gives "07" and 12 gives "012", then
// "12"; the callers pass only 1 to 31.
QString twoDigits(int n) { return QString(QStringLiteral("0") + QString::number(n)).right(2); }

// Fills the combo with "01" up to the last number, so index i holds the number i + 1; the
// constructor relies on this when it selects today with month - 1 and day - 1.
QComboBox *numberBox(QWidget *parent, const QString &name, int last)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int n = 1; n <= last; ++n)
        box->addItem(twoDigits(n));
    return box;
}

} // namespace

TFmBirhtDaySub::TFmBirhtDaySub(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmBirhtDaySub"));
    setWindowTitle(QStringLiteral("导入补贴"));
    resize(747, 472);

    // These hidden labels hold the salary month handed over. ApplyArgs finds them by object name,
    // and the import reads the suit, batch and date labels.
    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"));
    Lbl_Date = platform::hiddenLabel(this, QStringLiteral("Lbl_Date"));
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"));

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Close = platform::addToolBarButton(tools, QStringLiteral("TBtn_Close"), QStringLiteral("退出"));
    TBtn_Rush = platform::addToolBarButton(tools, QStringLiteral("TBtn_Rush"), QStringLiteral("刷新"));
    tools->addSeparator();
    SpinEditYear = new QSpinBox(tools);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    // The spin box's text, trimmed, becomes the year of the birthday query.
    SpinEditYear->setRange(1900, 3000);
    CbB_Month = numberBox(tools, QStringLiteral("CbB_Month"), 12);
    CbB_Day = numberBox(tools, QStringLiteral("CbB_Day"), 31);
    tools->addWidget(SpinEditYear);
    tools->addWidget(new QLabel(QStringLiteral("年"), tools));
    tools->addWidget(CbB_Month);
    tools->addWidget(new QLabel(QStringLiteral("月"), tools));
    tools->addWidget(CbB_Day);
    tools->addWidget(new QLabel(QStringLiteral("日"), tools));
    tools->addSeparator();
    SBtn_SelA = platform::addToolBarButton(tools, QStringLiteral("SBtn_SelA"), QStringLiteral("全选"));
    SBtn_SelAr = platform::addToolBarButton(tools, QStringLiteral("SBtn_SelAr"), QStringLiteral("反选"));
    TBtn_Print = platform::addToolBarButton(tools, QStringLiteral("TBtn_Print"), QStringLiteral("打印"));
    auto *printMenu = new QMenu(TBtn_Print);
    QAction *printList = printMenu->addAction(QStringLiteral("打印员工名细列表"));
    printList->setObjectName(QStringLiteral("MMN_P_EMlist"));
    QAction *exportList = printMenu->addAction(QStringLiteral("人员列表导为Excel"));
    exportList->setObjectName(QStringLiteral("MMN_P_EMlistExcel"));
    TBtn_Print->setMenu(printMenu);
    // The print button has no action of its own: a click only opens the menu with the print and
    // Excel choices.
    TBtn_Print->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(tools);

    auto *settings = new QToolBar(this);
    settings->setToolButtonStyle(Qt::ToolButtonTextOnly);
    settings->addWidget(new QLabel(QStringLiteral("每人补贴金额"), settings));
    CbB_Price = new QComboBox(settings);
    CbB_Price->setObjectName(QStringLiteral("CbB_Price"));
    CbB_Price->setEditable(true);
    // These are preset amounts only. The box stays editable, so any text can be typed, and a text
    // that is no number makes that row's write fail.
    CbB_Price->addItems({QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("80"),
                         QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("200"),
                         QStringLiteral("300")});
    CbB_Price->setMinimumWidth(70);
    settings->addWidget(CbB_Price);
    settings->addWidget(new QLabel(QStringLiteral("元 "), settings));
    SBtn_Count = platform::addToolBarButton(settings, QStringLiteral("SBtn_Count"), QStringLiteral("核算"));
    settings->addSeparator();
    settings->addWidget(new QLabel(QStringLiteral("导入工资项目"), settings));
    CbB_Item = new QComboBox(settings);
    CbB_Item->setObjectName(QStringLiteral("CbB_Item"));
    CbB_Item->setEditable(true);
    CbB_Item->addItem(QStringLiteral("生日补贴"));
    CbB_Item->setMinimumWidth(110);
    settings->addWidget(CbB_Item);
    SBtn_Inport = platform::addToolBarButton(settings, QStringLiteral("SBtn_Inport"), QStringLiteral("导入"));
    ChB_AutoCount = new QCheckBox(QStringLiteral("导入自动重新计算工资"), settings);
    ChB_AutoCount->setObjectName(QStringLiteral("ChB_AutoCount"));
    settings->addWidget(ChB_AutoCount);
    layout->addWidget(settings);

    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("编号"), QStringLiteral("部门"),
                              QStringLiteral("出生年月"), QStringLiteral("入单位日期"), QStringLiteral("离职日期"),
                              QStringLiteral("补贴额")});
    // There is one width per header label; the seven values match the seven columns, so the loop
    // over columnCount stays inside the array.
    const int widths[] = {92, 68, 88, 88, 88, 88, 90};
    for (int c = 0; c < LV_Main->columnCount(); ++c)
        LV_Main->setColumnWidth(c, widths[c]);
    LV_Main->header()->setSectionsClickable(true);
    layout->addWidget(LV_Main, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *hint = new QLabel(QStringLiteral("提示信息"), status);
    hint->setMinimumWidth(100);
    StatusCount = new QLabel(status);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    status->addWidget(hint);
    status->addWidget(StatusCount, 1);
    layout->addWidget(status);

    // FormCreate: today's date, the tips, the remembered item and amount.
    const QDate today = platform::Clock::today();
    SpinEditYear->setValue(today.year());
    // Index month - 1 holds the text of the month itself, for example index 2 holds "03".
    CbB_Month->setCurrentIndex(today.month() - 1);
    CbB_Day->setCurrentIndex(today.day() - 1);
    DMhrms->InstallListInfoTip(LV_Main);
    CbB_Item->setCurrentIndex(0);
    // An empty stored value means nothing was kept, and the first preset item stays selected.
    const QString item = DMhrms->GetRegValue(kItemKey);
    if (!item.isEmpty())
        CbB_Item->setEditText(item);
    const QString price = DMhrms->GetRegValue(kPriceKey);
    // With no stored amount, the box shows 50.
    CbB_Price->setEditText(price.isEmpty() ? QStringLiteral("50") : price);
    ChB_AutoCount->setFocus();

    connect(TBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(TBtn_Rush, &QToolButton::clicked, this, GuardedSlot(this, &TFmBirhtDaySub::TBtn_RushClick));
    connect(SBtn_Count, &QToolButton::clicked, this, GuardedSlot(this, &TFmBirhtDaySub::SBtn_CountClick));
    connect(SBtn_Inport, &QToolButton::clicked, this, GuardedSlot(this, &TFmBirhtDaySub::SBtn_InportClick));
    connect(SBtn_SelA, &QToolButton::clicked, this, GuardedSlot(this, &TFmBirhtDaySub::SBtn_SelAClick));
    connect(SBtn_SelAr, &QToolButton::clicked, this, GuardedSlot(this, &TFmBirhtDaySub::SBtn_SelArClick));
    connect(printList, &QAction::triggered, this, GuardedSlot(this, &TFmBirhtDaySub::MMN_P_EMlistClick));
    connect(exportList, &QAction::triggered, this, GuardedSlot(this, &TFmBirhtDaySub::MMN_P_EMlistExcelClick));
    // Connected after the boxes were filled: loading stores nothing.
    connect(CbB_Item, &QComboBox::editTextChanged, this, GuardedSlot(this, &TFmBirhtDaySub::CbB_ItemChange));
    connect(CbB_Price, &QComboBox::editTextChanged, this, GuardedSlot(this, &TFmBirhtDaySub::CbB_PriceChange));
    // The lambda passes the clicked section index on to LV_MainColumnClick.
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, [this](int column) { LV_MainColumnClick(column); }));
}

// Copies each value whose key equals a label's object name into that label. Labels with no
// matching key keep their earlier text, which is empty until the first call.
void TFmBirhtDaySub::ApplyArgs(const ModuleArgs &args)
{
    for (QLabel *label : {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_DeptNo})
        if (args.contains(label->objectName()))
            label->setText(args.value(label->objectName()).toString());
}

// Loads the list on the first show only; later shows keep the list as it is, and the refresh
// button reloads it.
void TFmBirhtDaySub::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

statistics_import::ReminderDate TFmBirhtDaySub::chosenDate() const
{
    // Gives the year as the trimmed spin-box text, and the month and day as the two-digit texts of
    // the combos.
    return {SpinEditYear->text().trimmed(), CbB_Month->currentText(), CbB_Day->currentText()};
}

void TFmBirhtDaySub::FormShow()
{
    const statistics_import::ReminderDate date = chosenDate();
    // The department "00" is passed along, but the rows cover the whole company.
    ListEventPeople(LV_Main, date.dayText(), kBirthdaysOfTheMonth, QStringLiteral("00"), date.day, date.month,
                    date.year);
}

// Only Y, MM and DD reach birthdayPeople; the other arguments do not change which rows are listed.
void TFmBirhtDaySub::ListEventPeople(QTreeWidget *List, const QString &D, int ReminderKind, const QString &DeptNo,
                                     const QString &DD, const QString &MM, const QString &Y)
{
    Q_UNUSED(D);
    Q_UNUSED(ReminderKind);
    Q_UNUSED(DeptNo);
    const platform::BusyCursor busy;
    QList<statistics_import::ReminderPerson> people;
    try {
        people = statistics_import::birthdayPeople(DMhrms->ADOConnectionHrms, {Y, MM, DD});
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::notice(QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"), platform::DialogIcon::Error);
        return;
    }
    // The count is set before the rebuild, for example "12人" for twelve people.
    StatusCount->setText(QString::number(people.size()) + QStringLiteral("人"));
    // Blocks the list's signals, so that clearing and refilling it sends nothing to other
    // listeners.
    const QSignalBlocker block(List);
    List->clear();
    for (const auto &p : people) {
        auto *row = new QTreeWidgetItem(List, {p.name, p.number, p.dept, p.birthDay, p.inTime, p.outTime,
                                               QStringLiteral("0")});
        // The import reads the employee id from here. Each row starts checked with the amount text
        // "0", so importing before counting passes "0" for every checked row.
        row->setData(0, Qt::UserRole, p.id);
        row->setCheckState(0, Qt::Checked);
        // Only the exact text 女 selects the woman image; any other value, empty included, shows
        // the man image.
        setListImage(row, 0, p.sex == QStringLiteral("女") ? kImageWoman : kImageMan);
        setListImage(row, 1, employeeStatusImage(p.flag));
        // After the append, the new row's index is count - 1. Rows at odd indexes get the tint:
        // the first row (index 0) stays plain and the second (index 1) is tinted.
        if ((List->topLevelItemCount() - 1) % 2 == 1)
            for (int c = 0; c < row->columnCount(); ++c)
                row->setBackground(c, kAlternateRow);
    }
}

void TFmBirhtDaySub::TBtn_RushClick() { FormShow(); }

void TFmBirhtDaySub::SBtn_CountClick()
{
    // The trimmed amount is copied as text into every row, checked or not. Only an empty amount is
    // refused here; whether it is a number is checked at write time.
    const QString amount = CbB_Price->currentText().trimmed();
    if (amount.isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("补贴额不能为空！"));
        return;
    }
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r)
        LV_Main->topLevelItem(r)->setText(AmountColumn, amount);
}

void TFmBirhtDaySub::SBtn_InportClick()
{
    const platform::BusyCursor busy;
    const QString typed = CbB_Item->currentText();
    // The month comes from the hidden labels; toInt gives 0 for a text that is not a number.
    const payroll::SalaryMonth month{Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), Lbl_Date->text()};
    // The item is looked up in the month as stored, inside the import. No
    // box shows while the import's transaction holds the database: each
    // waits until it has ended.
    std::optional<statistics_import::AllowanceImport> import(std::in_place, DMhrms->ADOConnectionHrms, month);
    int itemPos = -1;
    bool monthGone = false;
    try {
        // The item is looked up trimmed, while the notice below quotes the text as typed.
        itemPos = import->ItemPosition(typed.trimmed());
    } catch (const platform::RecordChangedError &) {
        monthGone = true;
    }
    // A month deleted since the window opened, and a missing or unreadable item, both drop the
    // import first. Only then do they tell the user, and the deleted month also reloads the list.
    if (monthGone || itemPos < 0) {
        import.reset(); // nothing written
        if (monthGone) {
            platform::tell(platform::RecordChangedError::notice());
            FormShow();
        } else {
            platform::notice(QStringLiteral("提醒"), QStringLiteral("不能导入：此工资套帐没有指定【") + typed
                                                        + QStringLiteral("】\r请您请先到[套帐维护]指定【") + typed
                                                        + QStringLiteral("】工资项！"));
        }
        return;
    }
    // Counts only the rows whose write failed. Rows that return NotWritten and unchecked rows are
    // not counted.
    int failedRows = 0;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = LV_Main->topLevelItem(r);
        if (row->checkState(0) != Qt::Checked)
            continue;
        // A row without an id gives 0 from toInt.
        if (import->WriteAllowance(row->text(AmountColumn), row->data(0, Qt::UserRole).toInt(), itemPos)
            == statistics_import::AllowanceWrite::Failed)
            ++failedRows;
    }
    // Commits before the reset. A refused commit means nothing was written, including rows that
    // reported Written.
    const bool committed = import->commit();
    import.reset();
    // One box for each row that failed, then for a refused commit.
    for (int told = 0; told < failedRows + (committed ? 0 : 1); ++told)
        platform::notice(QStringLiteral("错误"), QStringLiteral("保存数据出现错误！"), platform::DialogIcon::Error);
    // OK is used only when recomputing is ticked, which tells the payroll window to recompute.
    // Otherwise the dialog stays open for another import.
    if (ChB_AutoCount->isChecked())
        accept();
}

// Works on the check states of column 0, the same column the import reads.
void TFmBirhtDaySub::SBtn_SelAClick() { TDMhrms::CheckAllItems(LV_Main, 0); }

void TFmBirhtDaySub::SBtn_SelArClick() { TDMhrms::InvertChecks(LV_Main, 0); }

// Every edit is stored at once, so the next opening shows the last text even when no import
// happened.
void TFmBirhtDaySub::CbB_ItemChange() { DMhrms->SetRegValue(kItemKey, CbB_Item->currentText()); }

void TFmBirhtDaySub::CbB_PriceChange() { DMhrms->SetRegValue(kPriceKey, CbB_Price->currentText()); }

void TFmBirhtDaySub::MMN_P_EMlistClick()
{
    // An empty list makes printing do nothing and show nothing, while the Excel export shows a
    // notice.
    if (LV_Main->topLevelItemCount() == 0)
        return;
    // The list has no heading: the print is named after this window.
    DMhrms->PreviewListView(LV_Main, QString(), platform::shortDateText(platform::Clock::today()), CurrentUser,
                            nullptr, windowTitle());
}

void TFmBirhtDaySub::MMN_P_EMlistExcelClick()
{
    if (LV_Main->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("人员列表中没有数据！"));
        return;
    }
    const QString file = DMhrms->AskExcelFileName(QString());
    // An empty file name means the user cancelled the file dialog.
    if (file.isEmpty())
        return;
    const platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Main, QString(), file);
}

void TFmBirhtDaySub::LV_MainColumnClick(int column)
{
    // ListColumnClick gets the sort state and the clicked column; the header marks below read
    // SortAscending after it returns.
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    QTreeWidgetItem *header = LV_Main->headerItem();
    // Clears the image role of every column, then gives the clicked column the ascending or
    // descending image, both as its icon and its role.
    for (int c = 0; c < LV_Main->columnCount(); ++c)
        header->setData(c, TDMhrms::ImageIndexRole, -1);
    const int image = SortAscending ? kImageAscending : kImageDescending;
    header->setIcon(column, DMhrms->ilCommon.icon(image));
    header->setData(column, TDMhrms::ImageIndexRole, image);
}
