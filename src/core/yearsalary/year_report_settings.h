#pragma once

#include <QString>
#include <QStringList>

// What the yearly statistics report of the salary report form is doing.
enum class YearReportState { Idle, Preparing, Previewing, Printing };

// The texts a caller sets on the yearly statistics report before its preview.
// The expressions are kept as texts; the report form evaluates them.
struct YearReportSettings {
    QString reportTitle;     // the report's title (the preview's caption)
    QString titleLabel;      // QRLabel11
    QString firstColumnLabel; // QRLabel12
    QStringList monthFields; // data fields of QRDBText6 .. QRDBText17 (empty: no field)
    QStringList expressions; // QRExpr0 (row total), QRExpr1 .. QRExpr12 (month totals), QRExpr13 (grand total)
    QString ReportKind;      // "Employee": every row captioned by its sItemName

    // The report as designed: months Total1 .. Total12, their sums, "部   门".
    static YearReportSettings designed();
    bool operator==(const YearReportSettings &) const = default;
};
