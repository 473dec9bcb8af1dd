#pragma once

#include "payroll/month/salary_month.h"
#include "platform/outcome.h"
#include "platform/report/report_data.h"
#include "platform/report/report_model.h"
#include "wages_reports/report/pay_slip_layout.h"
#include "wages_reports/report/salary_sheet_layout.h"

#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// The rows of the salary sheet and of the pay slips, and the two prints made
// ready for their preview: laid out, their rows read and copied, the head
// count in the title.
namespace wages_reports {

// The month, batch and set, the department with its sub-departments, and
// the employee order of a print (TFmSalaryRep.OrderField).
struct SalaryReportSource {
    payroll::SalaryMonth month;
    QString deptCode;
    QString orderField = QStringLiteral("sEmplyNo");
};

// A print ready for its preview: the report and its data set "AQMaster".
struct PreparedSalaryReport {
    platform::Report report;
    platform::ReportData data;
    int rows = 0;
};

// A layout without any salary item has nothing to print.
const platform::Notice &noItemToPrint();
// An employee column that names no column of the employee table.
const platform::Notice &employeeColumnUnknown();

// Every employee column and the item fields of each employee with a row of
// the month in the department's subtree, whatever the employee's status, in
// the print's order. Throws platform::DbError when the engine refuses.
platform::DataSet loadSalarySheetRows(platform::Database &db, const SalaryReportSource &source,
                                      const QStringList &itemFields);

// Id, number, name and sex of the same employees and the slip's fields (item
// columns, or employee columns the settings dialog offers). A field that is
// neither an item column nor a column of the employee table is refused with
// platform::DbError, as the engine would.
platform::DataSet loadPaySlipRows(platform::Database &db, const SalaryReportSource &source, const QStringList &fields);

// The salary sheet of the request: the standard layout takes the month's
// items. Refused without any item to print, and when an employee column of
// the salary list names no employee column. Throws platform::DbError.
platform::Outcome<PreparedSalaryReport> prepareSalarySheet(platform::Database &db, SalarySheetRequest request,
                                                           const SalaryReportSource &source);

// The pay slips of the request: the standard layout takes the month's items.
// Refused when the month has none. Throws platform::DbError.
platform::Outcome<PreparedSalaryReport> preparePaySlips(platform::Database &db, PaySlipRequest request,
                                                        const SalaryReportSource &source);

} // namespace wages_reports
