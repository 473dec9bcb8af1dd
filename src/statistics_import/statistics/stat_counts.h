#pragma once

#include "platform/chart/chart_data.h"
#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>

namespace platform {
class Query;
}

namespace statistics_import {

// The status filter of the statistics windows: its text and the condition it
// adds on sthrEmployee (alias a).
struct StatusFilter {
    QString text;
    QString condition;
};
const QList<StatusFilter> &statusFilters();
// The filter of the entry (entry 0 for one out of range).
const StatusFilter &statusFilter(int index);

// One group of a count: its title as read (a number in its general text,
// NULL as empty) and how many it holds.
struct CountRow {
    QString title;
    double num = 0;
    bool operator==(const CountRow &) const = default;
};

// Runs a count of the columns Title and Num on the query and reads its rows
// in the order the database gives them; the query is closed afterwards.
// Throws platform::DbError when the statement cannot be opened.
QList<CountRow> readCounts(platform::Query &query, const platform::SqlStatement &statement);

// How a group's title becomes its label.
enum class TitleRule {
    Plain,      // the title
    RewardKind, // "0" rewards, "1" punishments
    Age,        // an age, followed by "岁"
};

// A count as the chart and the table under it show it.
struct CountPicture {
    QList<platform::ChartPoint> points;
    QList<platform::ChartTableColumn> columns;
    double total = 0;
    QString chartTitle; // title + " 共计:" + total + " " + unit
    QString rowCaption; // "共" + total + unit
};

// `unit` is "人" or "次".
CountPicture countPicture(const QList<CountRow> &rows, TitleRule rule, const QString &title, const QString &unit);

// The chart label of a group: "未填写" for an empty title, then the rule's text.
QString chartLabel(const QString &title, TitleRule rule);

// The message of a count that cannot be opened, caption "错误".
inline const QString CountOpenFailed = QStringLiteral("打开数据库出现错误！");

} // namespace statistics_import
