#pragma once

#include "core/yearsalary/year_report_settings.h"
#include "platform/report/report_data.h"
#include "platform/report/report_model.h"
#include "wages_reports/report/salary_report_data.h"

#include <QDate>
#include <QString>

// The yearly statistics report (QuickRep2), A4 landscape: one row per
// department or per year with a caption, twelve month values and the row
// total, then the month totals and the grand total. Its callers set the
// captions, the month fields and the expressions; every number prints with
// the fixed mask "0.00". The row captions, the values and the totals print
// in one size over the report: the designed one, or the largest below it at
// which each of them fits its cell. Its data set is "AQMaster".
namespace wages_reports {

// The caption of a row (QRExpr0Print): "本部直属" for the first row of the
// report unless the report kind is "Employee", otherwise the row's sItemName.
QString yearRowCaption(const platform::DataSet &rows, int row, const QString &reportKind);

// The report laid out with the caller's settings, dated `today`.
platform::Report layoutYearReport(const YearReportSettings &settings, const QDate &today);

// The report and its rows, each row with its caption, ready for the preview.
PreparedSalaryReport prepareYearReport(const YearReportSettings &settings, const platform::DataSet &rows,
                                       const QDate &today);

} // namespace wages_reports
