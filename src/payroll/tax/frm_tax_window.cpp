/*
 * Shared base of the tax dialogs: it places the hidden month labels and both panels, and reads a
 * month's income while remembering exactly what was read. readMonthIncome keeps month, positions,
 * department and rows in m_listedIncome, which listedIncomeCheck and incomeAsRead later use so
 * that a write can be refused once the stored income differs. showEvent runs FormShow on
 * programmatic shows until the subclass sets m_shown.
 */
#include "payroll/tax/frm_tax_window.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/tax/tax_windows.h"

#include <QLabel>
#include <QShowEvent>

namespace tax = payroll::tax;

void TaxWindow::placePanelsAndLabels()
{
    tax::addMonthLabels(this, {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_Posit, Lbl_DeptNo});
    tax::placePanels(this, Pnl_Left, Pnl_Right);
}

std::vector<payroll::tax::MonthIncomeRow> TaxWindow::readMonthIncome(const payroll::SalaryMonth &month, int position,
                                                                     int secondPosition, const QString &deptCode)
{
    std::vector<payroll::tax::MonthIncomeRow> rows =
        payroll::tax::loadMonthIncome(DMhrms->ADOConnectionHrms, month, position, secondPosition, deptCode);
    // Replaced on each successful read, even an empty one; a failed load throws before this line
    // and keeps the earlier record.
    m_listedIncome = ListedIncome{month, position, secondPosition, deptCode, rows};
    return rows;
}

std::function<void()> TaxWindow::listedIncomeCheck() const
{
    if (!m_listedIncome)
        return {};
    // Works on a copy, so later reads do not change what this check compares against the fresh
    // load.
    return [listed = *m_listedIncome] {
        payroll::requireListedAsStored(listed.rows,
                                       payroll::tax::loadMonthIncome(DMhrms->ADOConnectionHrms, listed.month,
                                                                     listed.position, listed.secondPosition,
                                                                     listed.deptCode));
    };
}

QList<payroll::ItemAsRead> TaxWindow::incomeAsRead(int employeeId) const
{
    if (!m_listedIncome)
        return {};
    for (const payroll::tax::MonthIncomeRow &row : m_listedIncome->rows) {
        if (row.employeeId != employeeId)
            continue;
        QList<payroll::ItemAsRead> read{{m_listedIncome->position, row.amount}};
        // The second item is added only for a position above 0; -1 means none was read.
        if (m_listedIncome->secondPosition > 0)
            read.append({m_listedIncome->secondPosition, row.second});
        return read;
    }
    // An employee not in the listed rows gets an empty list.
    return {};
}

payroll::SalaryMonth TaxWindow::month() const
{
    return payroll::SalaryMonth{Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), Lbl_Date->text()};
}

int TaxWindow::itemPosition(const QString &itemName) const
{
    const payroll::SalaryMonth m = month();
    return payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, itemName, m.Date, m.BatchNo, m.SuitNo);
}

void TaxWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and do not run FormShow.
    if (!m_shown && !event->spontaneous())
        FormShow();
}
