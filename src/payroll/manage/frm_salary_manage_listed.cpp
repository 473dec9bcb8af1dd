// The payroll window's month listed: read whole before anything of the list
// changes, then the list, its total, the count and the sums are that month's
// and the commands act on it.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/salary_list_globals.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/action_scope.h"
#include "platform/ui/busy_cursor.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void TFrmSalaryManage::RefreshSalaryView(int mode)
{
    if (mode == 2) {
        // After an entry window: the month it wrote into, with the employee
        // selected before still selected.
        const QTreeWidgetItem *selected = selectedRow();
        readAgainWhatIsListed(false, selected ? selected->data(0, Qt::UserRole).toInt() : 0);
        return;
    }
    std::optional<payroll::ListedSalaryMonth> chosen = ChosenMonth();
    if (!chosen)
        return;
    const bool bySearch = mode == 1;
    if (bySearch) {
        chosen->searched = platform::searchCondition(QStringLiteral("编号或姓名"), Edt_Py->text(),
                                                      payroll::SalarySearchMatch);
        chosen->typed = Edt_Py->text();
    }
    // A search in the month listed keeps its columns; another month brings its own.
    const bool buildColumns = !bySearch || !m_listed.isShown() || !m_listed->sameMonthAs(*chosen);
    showMonth(*chosen, buildColumns, bySearch, 0);
}

void TFrmSalaryManage::ShowListedMonthAgain()
{
    if (!m_listed.isShown())
        return;
    SalaryNumberMask = ReadSalaryNumberMask();
    readAgainWhatIsListed(true, 0);
}

bool TFrmSalaryManage::readAgainWhatIsListed(bool buildColumns, int keptEmployee)
{
    const bool read = m_listed.readAgain([&](const payroll::ListedSalaryMonth &month) {
        return readAndFillMonth(month, buildColumns, month.search);
    });
    if (!read)
        return false;
    followShownMonth(keptEmployee);
    return true;
}

bool TFrmSalaryManage::showMonth(const payroll::ListedSalaryMonth &month, bool buildColumns, bool bySearch,
                                 int keptEmployee)
{
    // Rows read by the selectors without the search are the department's.
    payroll::ListedSalaryMonth listed = month;
    listed.search = bySearch;
    if (!bySearch) {
        listed.searched.clear();
        listed.typed.clear();
    }
    const bool shown = m_listed.show(listed, [&](const payroll::ListedSalaryMonth &next) {
        return readAndFillMonth(next, buildColumns, bySearch);
    });
    if (!shown)
        return false;
    followShownMonth(keptEmployee);
    return true;
}

void TFrmSalaryManage::followShownMonth(int keptEmployee)
{
    CurSuitNo = m_listed->suitNo;
    CurBatchNo = m_listed->batchNo;
    CurSalaryDate = m_listed->date();
    if (keptEmployee > 0)
        selectEmployeeRow(keptEmployee);
    markListedDepartment();
    followListedMonthInGroupTool();
}

bool TFrmSalaryManage::readAndFillMonth(const payroll::ListedSalaryMonth &month, bool buildColumns, bool bySearch)
{
    platform::BusyCursor busy;
    platform::Database &db = DMhrms->ADOConnectionHrms;
    payroll::ListEmColumns employeeColumns = SalaryListEmCols;
    int chosenColumns = EmColCount;
    QList<payroll::SalaryMonthItem> items;
    std::vector<payroll::SalaryListRow> rows;
    try {
        if (buildColumns) {
            DMhrms->EnsureUserColumns(CurrentUser);
            employeeColumns = payroll::loadListOptions(db, CurrentUser, 201, chosenColumns);
            items = payroll::loadSalaryMonthItems(db, month.salaryMonth());
        }
        rows = payroll::loadSalaryRows(db, month.salaryMonth(), buildColumns ? int(items.size()) : ItemCount,
                                       employeeColumns, month.deptCode, bySearch, month.typed);
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    const QString sums = sumsText(month);
    if (platform::stopIfServerLost())
        return false;

    LVSalaryTable->setUpdatesEnabled(false);
    if (buildColumns) {
        SalaryListEmCols = employeeColumns;
        EmColCount = chosenColumns;
        fillColumns(items);
    }
    fillRows(rows);
    AddTotalRow(FirstItemColumn, LVSalaryTable);
    LVSalaryTable->setUpdatesEnabled(true);
    LVSalaryTable->setHeaderHidden(false);
    Pnl_LeftSalinfo->show();
    setToolButtonsEnabled(true);
    showRowCount();
    Lbl_MySumSalshow->setText(sums);
    return true;
}

void TFrmSalaryManage::clearListedMonth()
{
    m_listed.clear();
    LVSalaryTable->clear();
    LVSalaryTable->setColumnCount(0);
    LVSalaryTable->setHeaderHidden(true);
    setToolButtonsEnabled(false);
    // The panel keeps its place above the tree, empty: hidden, it would pull
    // the tree up under the pointer between the two clicks of a double-click.
    Lbl_MySumSalshow->clear();
    SB_mainPanel1->clear();
}

QString TFrmSalaryManage::sumsText(const payroll::ListedSalaryMonth &month) const
{
    platform::Database &db = DMhrms->ADOConnectionHrms;
    const auto itemSum = [&](const QString &itemName) {
        return payroll::sumItemByName(db, itemName, month.monthEntries, month.date(), month.deptCode);
    };
    QString sums = QStringLiteral("部门所有帐套合计：");
    // A sum is told when it is at least a cent, not a hair the sums leave.
    const double earned = itemSum(QStringLiteral("应发工资"));
    if (platform::amountAbove(earned, 0))
        sums += QStringLiteral("\n应发工资：") + platform::formatFloat(SalaryNumberMask, earned);
    const double deducted = itemSum(QStringLiteral("应扣工资"));
    if (platform::amountAbove(deducted, 0))
        sums += QStringLiteral("\n应扣工资：") + platform::formatFloat(SalaryNumberMask, deducted);
    sums += QStringLiteral("\n实发工资：")
            + platform::formatFloat(SalaryNumberMask, payroll::sumDeptNetPay(db, month.deptCode, month.date()));
    return sums;
}

void TFrmSalaryManage::showRowCount()
{
    const int rows = LVSalaryTable->topLevelItemCount();
    SB_mainPanel1->setText(rows == 0 ? QStringLiteral("0 人") : QString::number(rows - 1) + QStringLiteral(" 人"));
}

void TFrmSalaryManage::followDeletedRow(const payroll::ListedSalaryMonth &month)
{
    delete takeTotalRow();
    AddTotalRow(FirstItemColumn, LVSalaryTable);
    showRowCount();
    const QString sums = sumsText(month);
    if (platform::actionLostServer()) {
        // The row is gone; sums that could not be read are not shown. The
        // panel keeps its place, empty, as when a department is chosen: the
        // tree below it does not move.
        Lbl_MySumSalshow->clear();
        platform::stopIfServerLost();
        return;
    }
    Lbl_MySumSalshow->setText(sums);
}

QTreeWidgetItem *TFrmSalaryManage::deptNode(const QString &deptCode) const
{
    for (QTreeWidgetItemIterator it(TViewMain); *it; ++it)
        if (TDMhrms::TreeNodeCode(DeptCodes, *it) == deptCode)
            return *it;
    return nullptr;
}

void TFrmSalaryManage::markListedDepartment()
{
    LabelDept->setText(m_listed->deptName);
    QTreeWidgetItem *node = deptNode(m_listed->deptCode);
    if (node && TViewMain->currentItem() != node)
        TViewMain->setCurrentItem(node);
}
