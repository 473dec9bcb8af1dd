/*
 * Turns an open department-year salary result into one twelve-value series per row, and supplies
 * the month labels, chart title and mark text that go with those series.
 */
#include "wages_reports/chart/month_salary_series.h"

#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <QStringList>

namespace salary_chart {

QList<MonthSeries> readMonthSeries(const platform::Query &query)
{
    // Column indexes are looked up once by name; monthColumns holds Total1 to Total12 in month
    // order.
    const int nameColumn = query.fieldIndex(QStringLiteral("sItemName"));
    QList<int> monthColumns;
    for (int month = 1; month <= MonthCount; ++month)
        monthColumns << query.fieldIndex(QStringLiteral("Total") + QString::number(month));

    QList<MonthSeries> series;
    for (const QVariantList &row : query.rows()) {
        MonthSeries one;
        // The first row's name is replaced by the fixed title; every later row keeps its
        // sItemName.
        one.title = series.isEmpty() ? QStringLiteral("本部直属") : row.value(nameColumn).toString();
        for (const int column : monthColumns)
            one.months << row.value(column).toDouble(); // NULL and absent give 0
        series << one;
    }
    return series;
}

QString monthLabel(int month) { return QString::number(month) + QStringLiteral("月"); }

QStringList monthLabels()
{
    QStringList labels;
    for (int month = 1; month <= MonthCount; ++month)
        labels << monthLabel(month);
    return labels;
}

QString chartTitle(const QString &deptName, const QString &year)
{
    return deptName + year + QStringLiteral("年工资统计图表");
}

// Formats with the pattern "0.##".
QString markText(double value) { return platform::formatFloat(QStringLiteral("0.##"), value); }

} // namespace salary_chart
