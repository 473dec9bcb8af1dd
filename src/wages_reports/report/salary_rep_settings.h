#pragma once

#include "payroll/options/salary_print_settings.h"

#include <QString>

// The stored print settings of the salary reports (string settings of this
// computer, numbers as decimal text, kept by the payroll print settings
// store) as the report form reads them at its creation, and the steps its
// layouts share.
namespace wages_reports {

// A stored setting that should hold a whole number but does not. The form is
// not made; the top-level handler shows the text.
using payroll::SettingConversionError;

struct SalaryRepSettings {
    int ItemWidth = 55;       // "printsw"
    int RowHeight = 23;       // "printsh"
    int ItemsPerLine = 16;    // "printsic"
    int FontSize = 8;         // "printsfont"
    int PageOrientation = 0;  // "Pageorie": 0 landscape, 1 portrait (the dialog's)
    QString SignOffText = defaultSignOffText(); // "printst"
    int SlipSpacing = 5;      // "printsp"
    QString FooterText = defaultFooterText();   // "printstsbfoot"
    QString OrderField = QStringLiteral("sEmplyNo"); // "pritorder" and "pritdesc"

    static QString defaultSignOffText();
    static QString defaultFooterText();
    bool operator==(const SalaryRepSettings &) const = default;
};

// The defaults, replaced by every stored value in the designed order. Throws
// SettingConversionError for a stored number that is not a whole number.
SalaryRepSettings readSalaryRepSettings();

// The employee column of an order choice: 0 "sName", 1 "sEmplyNo",
// 2 "sDeptNo", 3 "sPost", anything else "sEmplyNo"; " DESC" when `descending` is 1.
QString orderFieldOf(int choice, int descending);

// " ORDER BY <table>.<field>", the end of every report and workbook query.
QString orderClause(const QString &employeeTable, const QString &orderField);

// How far every item column moves right so that narrow columns keep the
// place the first item has at width 55 (the stored width, not a dialog's).
int narrowColumnOffset(int storedItemWidth);

// "SysSalaryPrint" "1" or missing: the settings dialog opens before a salary
// sheet or pay slip print; any other text: the stored layout is used.
using payroll::customPrintWanted;

} // namespace wages_reports
