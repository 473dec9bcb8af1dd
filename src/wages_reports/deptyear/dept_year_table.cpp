/*
 * Reads a department-year salary result into rows of code, name and twelve monthly totals, builds
 * the report title from a tree node's text and the year, and sums figure texts that may contain
 * thousands separators.
 */
#include "wages_reports/deptyear/dept_year_table.h"

#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <numeric>

namespace dept_year {

// Adds the twelve months starting from 0.0, so the sum is taken in double.
double DeptYearRow::yearTotal() const { return std::accumulate(months.begin(), months.end(), 0.0); }

QList<DeptYearRow> deptYearRows(const platform::Query &query)
{
    const int no = query.fieldIndex(QStringLiteral("sItemNo"));
    const int name = query.fieldIndex(QStringLiteral("sItemName"));
    std::array<int, 12> totals{};
    for (int m = 0; m < 12; ++m)
        totals[std::size_t(m)] = query.fieldIndex(QStringLiteral("Total%1").arg(m + 1));
    QList<DeptYearRow> rows;
    for (const QVariantList &record : query.rows()) {
        DeptYearRow row;
        row.deptNo = record.value(no).toString();
        row.name = record.value(name).toString();
        for (int m = 0; m < 12; ++m)
            row.months[std::size_t(m)] = record.value(totals[std::size_t(m)]).toDouble();
        rows.append(row);
    }
    return rows;
}

QString reportTitle(const QString *nodeText, const QString &year)
{
    // Without a node, the fixed title "未分类" is used in place of the department.
    if (!nodeText)
        return QStringLiteral("未分类");
    return *nodeText + QStringLiteral("工资") + year + QStringLiteral("年统计");
}

double sumOfFigureTexts(const QStringList &texts)
{
    double sum = 0;
    for (const QString &text : texts) {
        QString plain = text;
        // Commas are removed before parsing, and a text that does not parse counts as 0; for
        // example "1,200.5" and "x" together give 1200.5.
        plain.remove(u',');
        sum += double(platform::strToFloat(plain).value_or(0));
    }
    return sum;
}

} // namespace dept_year
