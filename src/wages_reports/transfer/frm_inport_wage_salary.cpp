/*
 * Builds the dialog that lists per-employee piece-rate or time-wage totals for a date range and
 * writes the checked ones into the payroll month's item. Hidden labels carry the month, batch, set
 * and department that ApplyArgs hands over, and the first show sets the pay-period dates and lists
 * once. ListWageTotals reads the totals, repeats each one per matching row of the payroll window's
 * list, and records in m_listed what was read. BitBtn_InportClick finds the item's column and
 * writes the checked rows against m_listed; it closes with accept on success and reads the list
 * again when it is stale. RegisterWageTransferWindows registers both kinds, each tracked by its
 * own global pointer.
 */
#include "wages_reports/transfer/frm_inport_wage_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/manage/month_handover.h"
#include "payroll/month/salary_month_view.h"
#include "platform/db/db_error.h"
#include "platform/db/row_version.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"

#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using wages_reports::WageKind;

// Indices into the shared list images, used for the woman and man rows.
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;

QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    bar->addWidget(button);
    return button;
}

QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

} // namespace

// m_listed starts with the kind but with an empty department and empty dates, until the first
// successful listing fills them.
TFrmInportWageSalary::TFrmInportWageSalary(WageKind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_listed{kind, {}, {}, {}}
{
    const QString item = wages_reports::wageItemName(kind);
    setObjectName(kind == WageKind::PieceRate ? QStringLiteral("FrmInportCountSalary")
                                              : QStringLiteral("FrmInportTimeSalary"));
    setWindowTitle(item);
    resize(460, 420);

    // The labels hold these defaults until ApplyArgs overwrites them, and each label's object name
    // is also its argument key.
    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"), QStringLiteral("0"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"), QStringLiteral("0"));
    Lbl_Date = platform::hiddenLabel(this, QStringLiteral("Lbl_Date"), QStringLiteral("0000-00"));
    Lbl_Posit = platform::hiddenLabel(this, QStringLiteral("Lbl_Posit"), QStringLiteral("0"));
    Lbl_deptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_deptNo"), QStringLiteral("00"));

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Close = toolButton(tools, QStringLiteral("TBtn_Close"), QStringLiteral(" 退出"));
    TBtn_Rush = toolButton(tools, QStringLiteral("TBtn_Rush"), QStringLiteral(" 刷新"));
    tools->addSeparator();
    BitBtn_Inport = toolButton(tools, QStringLiteral("BitBtn_Inport"), QStringLiteral(" 导入工资单"));
    layout->addWidget(tools);

    auto *range = new QToolBar(this);
    range->addWidget(new QLabel(QStringLiteral("从"), range));
    DTP_BeginDate = datePicker(range, QStringLiteral("DTP_BeginDate"));
    range->addWidget(DTP_BeginDate);
    range->addWidget(new QLabel(QStringLiteral("到"), range));
    DTP_EndDate = datePicker(range, QStringLiteral("DTP_EndDate"));
    range->addWidget(DTP_EndDate);
    layout->addWidget(range);

    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("姓名"), item});
    LV_Main->setColumnWidth(NumberColumn, 110);
    LV_Main->setColumnWidth(NameColumn, 110);
    LV_Main->setColumnWidth(AmountColumn, 110);
    LV_Main->headerItem()->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(LV_Main, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *caption = new QLabel(QStringLiteral(" 人数"), status);
    caption->setMinimumWidth(60);
    StatusCount = new QLabel(status);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    status->addWidget(caption);
    status->addWidget(StatusCount, 1);
    layout->addWidget(status);

    connect(TBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(TBtn_Rush, &QToolButton::clicked, this, GuardedSlot(this, &TFrmInportWageSalary::TBtn_RushClick));
    connect(BitBtn_Inport, &QToolButton::clicked, this, GuardedSlot(this, &TFrmInportWageSalary::BitBtn_InportClick));
}

void TFrmInportWageSalary::ApplyArgs(const ModuleArgs &args)
{
    // Only keys present in the arguments change a label; any other label keeps its earlier text,
    // so an update with partial arguments leaves the rest as they were.
    for (QLabel *label : {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_Posit, Lbl_deptNo})
        if (args.contains(label->objectName()))
            label->setText(args.value(label->objectName()).toString());
}

void TFrmInportWageSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, and m_shown limits FormShow to the first one, so showing the
    // dialog again keeps the dates the user chose.
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TFrmInportWageSalary::FormShow()
{
    // The dates must be set before the refresh, because the refresh reads them from the pickers.
    DMhrms->SetPayPeriodDates(DTP_BeginDate, DTP_EndDate);
    TBtn_RushClick();
}

void TFrmInportWageSalary::TBtn_RushClick()
{
    ListWageTotals(Lbl_deptNo->text(), DTP_BeginDate->date(), DTP_EndDate->date(), LV_Main);
}

bool TFrmInportWageSalary::ListWageTotals(const QString &deptNo, const QDate &begin, const QDate &end,
                                          QTreeWidget *list)
{
    QList<wages_reports::WageTotal> totals;
    {
        const platform::BusyCursor busy;
        try {
            totals = wages_reports::listWageTotals(DMhrms->ADOConnectionHrms, m_kind, deptNo, begin, end);
        } catch (const platform::DbError &) {
            // On failure the function returns before the list is cleared and before m_listed
            // changes, so both still describe the earlier read.
            totals.clear();
            platform::tell({QStringLiteral("错误"), QStringLiteral("打开数据库出现错误！"),
                            platform::NoticeKind::DatabaseError, true});
            return false;
        }
    }
    // m_listed changes only for LV_Main and only after a successful read, so a transfer is
    // compared against what this list shows.
    if (list == LV_Main)
        m_listed = {m_kind, deptNo, begin, end};
    // The count is taken before the payroll list's filter.
    StatusCount->setText(QString::number(totals.size()));

    // How many rows of the payroll window's list each employee has (the
    // total row holds -1 and matches nobody).
    QHash<int, int> payrollRows;
    // Without the payroll window, payrollRows stays empty, so no row is listed, although the count
    // above still shows every total read.
    if (FrmSalaryManage) {
        const QTreeWidget *salaryList = FrmSalaryManage->LVSalaryTable;
        for (int r = 0; r < salaryList->topLevelItemCount(); ++r)
            ++payrollRows[salaryList->topLevelItem(r)->data(0, Qt::UserRole).toInt()];
    }
    // The blocker suppresses the list's signals while it is cleared and refilled, and lifts them
    // when it goes out of scope.
    const QSignalBlocker block(list);
    list->clear();
    for (const wages_reports::WageTotal &t : totals) {
        // Each total gets one row per row of that employee in the payroll list; for example,
        // payrollRows {7: 2} lists employee 7 twice, both rows checked, and an employee with no
        // payroll row is left out.
        for (int n = payrollRows.value(t.employeeId); n > 0; --n) {
            auto *row = new QTreeWidgetItem(list, {t.number, t.name, wages_reports::wageAmountText(t.total)});
            row->setData(0, Qt::UserRole, t.employeeId);
            row->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
            row->setCheckState(0, Qt::Checked);
            // Only the text "女" picks the woman image; any other value gets the man image.
            setListImage(row, 0, t.sex == QStringLiteral("女") ? kImageWoman : kImageMan);
        }
    }
    return true;
}

// Asks the open payroll window for the item's column in the labels' month, batch and set, and
// otherwise asks the database; the caller treats 0 or less as a missing item.
int TFrmInportWageSalary::itemPosition() const
{
    const QString item = wages_reports::wageItemName(m_kind);
    const int batchNo = Lbl_BatchNo->text().toInt();
    const int suitNo = Lbl_SuitNo->text().toInt();
    if (FrmSalaryManage)
        return FrmSalaryManage->GetItemColumnIndex(item, Lbl_Date->text(), batchNo, suitNo);
    return payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, item, Lbl_Date->text(), batchNo, suitNo);
}

void TFrmInportWageSalary::BitBtn_InportClick()
{
    const QString item = wages_reports::wageItemName(m_kind);
    // `written` stays empty when the item has no column, and that leads to the missing-item notice
    // below.
    std::optional<platform::Done> written;
    {
        const platform::BusyCursor busy;
        const int position = itemPosition();
        if (position > 0) {
            QList<wages_reports::WageWrite> writes;
            for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
                const QTreeWidgetItem *row = LV_Main->topLevelItem(r);
                // Only checked rows are written, each with its amount text exactly as shown,
                // because writeWageTotals parses that text and also compares it with the stored
                // totals.
                if (row->checkState(0) == Qt::Checked)
                    writes.append({row->data(0, Qt::UserRole).toInt(), row->text(AmountColumn)});
            }
            const payroll::SalaryMonth month{Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(),
                                             Lbl_Date->text()};
            // m_listed, not the current date pickers, defines what must still be stored for the
            // write to proceed.
            written = wages_reports::writeWageTotals(DMhrms->ADOConnectionHrms, month, position, writes, m_listed);
        }
    }
    if (!written) {
        platform::notice(QStringLiteral("提醒:不能导入"),
                         payroll::handover::missingItemText(payroll::handover::MissingItemForm::Item, item));
        return;
    }
    // Success closes the dialog with accept, and a stale list is read again for the department and
    // dates it was read for; any other failure leaves the dialog and list as they are.
    if (platform::succeeded(*written))
        accept();
    else if (platform::RecordChangedError::tells(written->notice()))
        ListWageTotals(m_listed.deptCode, m_listed.begin, m_listed.end, LV_Main);
}

void RegisterWageTransferWindows()
{
    // `global` is captured by reference and refers to the inline QPointer globals, which outlive
    // the lambdas; the pointer becomes null once its window is deleted, so `living` then gives
    // null.
    const auto factory = [](QPointer<TFrmInportWageSalary> &global, WageKind kind) {
        ModuleWindowFactory f;
        f.living = [&global]() -> QWidget * { return global.data(); };
        f.create = [&global, kind](const ModuleArgs &args) -> QWidget * {
            auto *window = new TFrmInportWageSalary(kind);
            window->ApplyArgs(args);
            global = window;
            return window;
        };
        // For a window that is already open, `update` only applies the new arguments; it neither
        // re-lists nor resets the dates.
        f.update = [](QWidget *window, const ModuleArgs &args) {
            static_cast<TFrmInportWageSalary *>(window)->ApplyArgs(args);
        };
        return f;
    };
    // These registered class names differ from the object names set in the constructor.
    RegisterModuleWindow(QStringLiteral("TFrmInportCountSalary"), factory(FrmInportCountSalary, WageKind::PieceRate));
    RegisterModuleWindow(QStringLiteral("TFrmInportTimeSalary"), factory(FrmInportTimeSalary, WageKind::TimeWage));
}
