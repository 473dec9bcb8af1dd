#pragma once

#include "platform/report/report_data.h"
#include "wages_reports/report/salary_workbook_export.h"

namespace platform {
class Database;
}

// The rows of the two salary workbooks, read with the statements of the
// printed salary sheet and pay slips and in the same order.
namespace wages_reports {

// Id, number, name and sex with fItem1 .. fItem<itemCount>. Throws platform::DbError.
platform::DataSet readPaySlipWorkbookRows(platform::Database &db, const SalaryWorkbookSource &source, int itemCount);

// Every employee column with fItem1 .. fItem<itemCount>. Throws platform::DbError.
platform::DataSet readSalarySheetWorkbookRows(platform::Database &db, const SalaryWorkbookSource &source,
                                              int itemCount);

} // namespace wages_reports
