#pragma once

#include "platform/report/report_data.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace platform {

// Number formatting and user functions of the report expressions. The
// program sets them once: the shared number formatter can replace the
// built-in one, and the salary mask follows `SalaryNumberMask`.
struct ReportFormatting {
    // Delphi FormatFloat rules: "0.00", "#0.00", "#,##0.00", "0"; halves away from zero.
    std::function<QString(double value, const QString &mask)> formatFloat;
    // The mask of the report function "MyFrFormatfloat_f"; "0.00" unless set.
    std::function<QString()> salaryNumberMask;
};
ReportFormatting &reportFormatting();
QString formatReportNumber(double value, const QString &mask); // through reportFormatting()
QString builtinFormatFloat(double value, const QString &mask);

// A function a template may call besides the built-in ones (Sum, Count,
// FormatFloat, MyFrFormatfloat_f). Names match regardless of case.
using ReportFunction = std::function<QVariant(const QVariantList &arguments)>;
void registerReportFunction(const QString &name, ReportFunction function);

// Where the names of an expression are looked up: the current row of the
// band's source, the rows that Sum() covers, the other bound sources (their
// first row) and named variables (page number, row number).
struct ExpressionScope {
    const ReportData *data = nullptr;
    const DataSet *current = nullptr;
    int row = -1;
    std::vector<int> aggregateRows; // rows of `current` that Sum() and Count() cover
    QHash<QString, QVariant> variables; // lower-case name -> value
    // Reports print a name that no source has as empty text (a template
    // still prints without its data); otherwise the bracket stays as written.
    bool unknownNamesEmpty = false;
};

struct ExpressionResult {
    bool ok = false;
    QVariant value;
    QString error;
};

// One expression: "sName", "Sum(fItem1)", "Total1+Total2", "0.00", "'text'",
// "MyFrFormatfloat_f([fItem1])", "ds.field".
ExpressionResult evaluateExpression(const QString &expression, const ExpressionScope &scope);

// A text with expressions in square brackets. A numeric value is written with
// the mask when one is given, else in its shortest form. A bracket whose
// content is no valid expression, or names nothing known, stays as written.
QString evaluateText(const QString &text, const ExpressionScope &scope, const QString &mask = {});

// Only "[_Rm_Page]" and "[_Rm_TotalPages]" (any letter case) replaced.
QString replacePageFields(const QString &text, const QString &page, const QString &totalPages);

QString displayText(const QVariant &value, const QString &mask);
bool toReportNumber(const QVariant &value, double *number); // null and "" read as 0

} // namespace platform
