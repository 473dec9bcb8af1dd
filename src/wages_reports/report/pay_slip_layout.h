#pragma once

#include "wages_reports/report/salary_print_choice.h"
#include "wages_reports/report/salary_sheet_layout.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The pay slips (工资条) of a month laid out as a report: the title on every
// page and one slip per employee, a shaded line of captions over a line of
// values, wrapping onto a second and a third pair of lines when the slip
// holds more items than one line. A slip is one detail band, so a page
// break never splits it. Its data set is "AQMaster".
namespace wages_reports {

struct PaySlipRequest {
    QString month; // "yyyy-mm"
    QString title; // the department's name
    // The form's stored settings.
    int itemWidth = 55;
    int rowHeight = 23;
    int fontSize = 8;
    int slipSpacing = 5;
    int itemsPerLine = 16;
    QString numberMask = QStringLiteral("0.00"); // SalaryNumberMask of this print
    // The standard layout or the dialog's, with the shift of narrow columns.
    SalaryPrintLayout layout;
    // The month's item captions in item order (the standard layout's items).
    QStringList monthItems;
    // The widths the item fields' values need (itemValueWidths); an item
    // narrower than its values is widened, the items after it on its line
    // move right and the slip's frames grow with the widest line.
    QHash<QString, double> valueWidths;
};

// The wrap position used: below 2 it counts as 2, so that every item stays inside its slip.
int effectiveItemsPerLine(int itemsPerLine);

// "[yyyy-mm]" of the month, as the slip prints it below the employee number.
QString slipMonthText(const QString &month);

// Lays the slips out for the request (QuickRep1 with its generated items).
// The item fields are the item columns and, in the dialog layout, the
// employee fields of the ticked rows, in the order laid out.
SalaryReportLayout layoutPaySlips(const PaySlipRequest &request);

} // namespace wages_reports
