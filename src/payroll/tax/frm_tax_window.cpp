#include "payroll/tax/frm_tax_window.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/tax/tax_windows.h"

#include <QLabel>
#include <QShowEvent>

namespace tax = payroll::tax;

void TaxWindow::placePanelsAndLabels()
{
    tax::addMonthLabels(this, {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_Posit, Lbl_DeptNo});
    tax::placePanels(this, Pnl_Left, Pnl_Right);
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
    if (!m_shown && !event->spontaneous())
        FormShow();
}
