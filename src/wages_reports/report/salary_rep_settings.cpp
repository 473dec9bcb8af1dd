/*
 * Copies the payroll print settings into the report form's settings. It turns the stored order
 * choice into an order field and an ORDER BY clause, and gives the shift that keeps narrow item
 * columns where the designed width puts the first one.
 */
#include "wages_reports/report/salary_rep_settings.h"

namespace wages_reports {

namespace {

constexpr int DesignedItemWidth = 55;

} // namespace

QString SalaryRepSettings::defaultSignOffText() { return payroll::SalaryPrintSettings::defaultTitle(); }

QString SalaryRepSettings::defaultFooterText() { return payroll::SalaryPrintSettings::defaultReportFooter(); }

SalaryRepSettings readSalaryRepSettings()
{
    payroll::SalaryPrintSettings stored;
    // A stored number that is not a whole number throws here, before any member of s is filled.
    payroll::loadPrintSettings(stored, payroll::BadStoredNumber::Throw);
    SalaryRepSettings s;
    s.ItemWidth = stored.itemWidth;
    s.RowHeight = stored.rowHeight;
    s.ItemsPerLine = stored.itemsPerLine;
    s.FontSize = stored.fontSize;
    s.PageOrientation = stored.pageOrientation;
    s.SignOffText = stored.title;
    s.SlipSpacing = stored.spacing;
    s.FooterText = stored.footerText;
    s.OrderField = orderFieldOf(stored.sortField, stored.sortDirection);
    return s;
}

QString orderFieldOf(int choice, int descending)
{
    static const char16_t *const fields[] = {u"sName", u"sEmplyNo", u"sDeptNo", u"sPost"};
    // A choice out of range, such as -1 or 4, falls back to sEmplyNo. Choice 3 with descending 1
    // gives "sPost DESC".
    QString field = choice >= 0 && choice < 4 ? QString::fromUtf16(fields[choice]) : QStringLiteral("sEmplyNo");
    if (descending == 1)
        field += QStringLiteral(" DESC");
    return field;
}

QString orderClause(const QString &employeeTable, const QString &orderField)
{
    // The order field is appended as it stands, so its " DESC" becomes part of the clause.
    return QStringLiteral(" ORDER BY ") + employeeTable + QLatin1Char('.') + orderField;
}

int narrowColumnOffset(int storedItemWidth)
{
    // A stored width of 40 gives 15; any width of 55 or more gives 0.
    return storedItemWidth < DesignedItemWidth ? DesignedItemWidth - storedItemWidth : 0;
}

} // namespace wages_reports
