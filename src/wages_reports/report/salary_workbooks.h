#pragma once

#include "platform/report/report_data.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "platform/spreadsheet/worksheet.h"
#include "wages_reports/report/salary_workbook_export.h"

#include <QStringList>

namespace platform {
class Database;
}

// The layouts of the pay slip and salary sheet workbooks on their first
// worksheet, and the two workbooks filled from the database.
namespace wages_reports {

inline constexpr quint32 WorkbookTitleColour = 16711680; // blue, as Excel numbers colours
inline constexpr quint32 EvenRowFillColour = 14540253;   // light grey DD DD DD
inline constexpr double WorkbookTitleHeight = 400.0 / 7.0;
inline const QString AmountNumberFormat = QStringLiteral("#,##0.00");
// The slips round every amount to cents, whatever SalaryNumberMask says.
inline const QString PaySlipMask = QStringLiteral("0.00");

// --- pay slips: N items, the last column N + 3

// With items: the title in row 1, merged over the slip's width, centred,
// bold, blue and tall; always the heading row 2 ("员工编号", "员工姓名", the
// item names, "员工签字"), bordered. Without items only "员工签字" in C2.
void writePaySlipHeadings(platform::Worksheet &sheet, const QString &title, const QStringList &itemNames);

// One slip per row of `rows` (sEmplyNo, sName, fItem1 .. fItem<itemCount>):
// the first in row 3 under the heading row; each later one after an empty
// row, below a copy of row 2 (rows 3j - 2, 3j - 1 and 3j for the j-th).
void writePaySlips(platform::Worksheet &sheet, const platform::DataSet &rows, int itemCount);

// --- salary sheet: E chosen employee columns, items from column E + 3, the
// last column N + E + 4

// The employee columns of the salary list that have a caption, in order.
QList<payroll::ListEmColumn> workbookEmployeeColumns(const payroll::ListEmColumns &columns);

// Rows 1 to 3 (title, sheet number, maker and date, merged) and the heading
// row 4 with the employee columns' captions, the item names, "备注说明" and
// "员工签字"; rows 1 to 4 bordered.
void writeSalarySheetHeadings(platform::Worksheet &sheet, const SalaryWorkbookRequest &request,
                              const QStringList &itemNames);

// One bordered row per employee from row 5, even rows filled grey. An
// employee column that `rows` lacks throws platform::DbError, as the
// database would when the field is asked for.
void writeSalarySheetRows(platform::Worksheet &sheet, const SalaryWorkbookRequest &request,
                          const platform::DataSet &rows, int itemCount);

// --- the workbooks

struct FilledSalaryWorkbook {
    platform::WorkbookWriter workbook;
    bool failed = false; // a database or writer error, or a month without items
    bool saveAfterFailure = false; // the pay slips keep what was written
};

// The month's items and rows read and written into the workbook's one sheet.
FilledSalaryWorkbook fillSalaryWorkbook(platform::Database &db, SalaryWorkbookKind kind,
                                        const SalaryWorkbookRequest &request);

} // namespace wages_reports
