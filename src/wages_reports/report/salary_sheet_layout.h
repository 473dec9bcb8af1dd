#pragma once

#include "payroll/month/salary_month_view.h"
#include "platform/report/report_model.h"
#include "wages_reports/report/salary_print_choice.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// The salary sheet (工资单) of a month laid out as a report: a page header
// with the title, the sheet's texts and the heading row, one detail row per
// employee, a total row and a page footer with the page number. Its data set
// is "AQMaster"; the layout does not read the database.
namespace wages_reports {

// What one salary sheet print lays out.
struct SalarySheetRequest {
    QString month; // "yyyy-mm"
    QString deptName;
    QString userName;
    QString sheetNo;
    QDate today;
    // The form's stored settings.
    int itemWidth = 55;
    int rowHeight = 23;
    int fontSize = 8;
    QString signOffText;
    QString footerText;
    QString numberMask = QStringLiteral("0.00"); // SalaryNumberMask of this print
    // The standard layout or the dialog's, with the shift of narrow columns.
    SalaryPrintLayout layout;
    // The employee columns of the salary list (SalaryListEmCols).
    payroll::ListEmColumns employeeColumns;
    // The month's item captions in item order (the standard layout's items).
    QStringList monthItems;
    // The widths the fields' values need (itemValueWidths); a column
    // narrower than its values is widened, the columns after it move right.
    QHash<QString, double> valueWidths;
};

// A salary print laid out: the report, the item fields its statement
// selects, and the title label that gets the head count once the rows are read.
struct SalaryReportLayout {
    platform::Report report;
    QStringList itemFields; // "fItem1", ... in the order laid out
    QString titleObject;    // "QRLabel1", "QRLabel10"
    QString titleText;      // its text before the head count
};

// DeptName + yyyy + "年" + mm + "月 工资单": the sheet's title and the preview's caption.
QString salarySheetTitle(const QString &deptName, const QString &month);

// The employee columns that print: the entries with a caption, in order.
QList<payroll::ListEmColumn> chosenEmployeeColumns(const payroll::ListEmColumns &columns);

// Lays the sheet out for the request (QuickRep3 with its generated columns).
SalaryReportLayout layoutSalarySheet(const SalarySheetRequest &request);

// The title label's text with " 共 N 人" once the rows are known.
void setHeadCount(SalaryReportLayout &layout, int rows);

} // namespace wages_reports
