/*
 * Reads the rows of the two salary workbooks. Each function names the item columns fItem1 onward
 * for the month's item count. It loads the rows with the printed report's statement for the same
 * month, department and order field, and sorts them as the report does.
 */
#include "wages_reports/report/salary_workbook_rows.h"

#include "wages_reports/report/report_order.h"
#include "wages_reports/report/salary_report_data.h"

namespace wages_reports {

namespace {

// One column name per item, numbered 1 to itemCount; none when the count is zero or below.
QStringList itemFields(int itemCount)
{
    QStringList fields;
    for (int k = 1; k <= itemCount; ++k)
        fields << payroll::itemColumnName(k);
    return fields;
}

SalaryReportSource reportSource(const SalaryWorkbookSource &source)
{
    return {source.month, source.deptCode, source.orderField};
}

} // namespace

platform::DataSet readPaySlipWorkbookRows(platform::Database &db, const SalaryWorkbookSource &source, int itemCount)
{
    return orderedForReport(loadPaySlipRows(db, reportSource(source), itemFields(itemCount)), source.orderField);
}

platform::DataSet readSalarySheetWorkbookRows(platform::Database &db, const SalaryWorkbookSource &source,
                                              int itemCount)
{
    return orderedForReport(loadSalarySheetRows(db, reportSource(source), itemFields(itemCount)),
                            source.orderField);
}

} // namespace wages_reports
