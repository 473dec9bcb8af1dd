/*
 * Keeps the registered maker of the salary report form. Also builds the report's default settings
 * and the module values used when no maker is registered.
 */
#include "core/yearsalary/salary_report_form.h"

namespace {

SalaryReportFormMaker &maker()
{
    // A function-local static is built on first use, so a registration at start-up finds it
    // constructed whatever order static objects are initialised in.
    static SalaryReportFormMaker registered;
    return registered;
}

} // namespace

YearReportSettings YearReportSettings::designed()
{
    YearReportSettings s;
    QStringList totals;
    s.expressions << QString(); // the row total, filled below
    for (int month = 1; month <= 12; ++month) {
        const QString field = QStringLiteral("Total") + QString::number(month);
        s.monthFields << field;
        s.expressions << QStringLiteral("Sum(") + field + QStringLiteral(")");
        totals << field;
    }
    // With all twelve months the row total reads "Total1+Total2+...+Total12", and the last entry,
    // index 13, sums that whole expression.
    s.expressions[0] = totals.join(u'+');
    s.expressions << QStringLiteral("Sum(") + s.expressions[0] + QStringLiteral(")");
    s.firstColumnLabel = QStringLiteral("部   门");
    return s;
}

QVariantMap YearReportArgs(const YearReportSettings &s)
{
    QVariantMap args{{QStringLiteral("ReportTitle"), s.reportTitle},
                     {QStringLiteral("QRLabel11"), s.titleLabel},
                     {QStringLiteral("QRLabel12"), s.firstColumnLabel},
                     {QStringLiteral("ReportKind"), s.ReportKind}};
    for (int i = 0; i < s.monthFields.size(); ++i)
        args.insert(QStringLiteral("QRDBText%1").arg(i + 6), s.monthFields[i]);
    for (int i = 0; i < s.expressions.size(); ++i)
        args.insert(QStringLiteral("QRExpr%1").arg(i), s.expressions[i]);
    return args;
}

QVariantMap SalaryReportMonthArgs(const SalaryReportMonth &m)
{
    return {{QStringLiteral("Month"), m.month},       {QStringLiteral("Batch"), m.batch},
            {QStringLiteral("Suit"), m.suit},         {QStringLiteral("DeptName"), m.deptName},
            {QStringLiteral("DeptCode"), m.deptCode}, {QStringLiteral("User"), m.user},
            {QStringLiteral("SheetNo"), m.sheetNo}};
}

void RegisterSalaryReportForm(SalaryReportFormMaker made) { maker() = std::move(made); }

bool IsSalaryReportFormRegistered() { return bool(maker()); }

SalaryReportForm *MakeSalaryReportForm() { return maker() ? maker()() : nullptr; }
