#pragma once

#include <QList>
#include <QString>

namespace platform {
class Query;
}

namespace salary_chart {

constexpr int MonthCount = 12;

// One department's net pay of each month of a year, as one series of the chart.
struct MonthSeries {
    QString title;
    QList<double> months; // January first, always twelve values
    bool operator==(const MonthSeries &) const = default;
};

// The series of an open department year result (sItemNo, sItemName, Total1 ..
// Total12) in the order of its rows: the first row is the department itself,
// titled "本部直属"; an empty month is 0.
QList<MonthSeries> readMonthSeries(const platform::Query &query);

// "1月" .. "12月".
QString monthLabel(int month);
QStringList monthLabels();

// The chart's title and the window's caption: department, year, "年工资统计图表".
QString chartTitle(const QString &deptName, const QString &year);

// The text of a value mark.
QString markText(double value);

} // namespace salary_chart
