/*
 * Turns the rows of a grouped count into chart points, table columns and totals. readCounts runs a
 * statement on a query and reads each row's Title and Num into a CountRow, giving numeric titles
 * the same general text as the counts. countPicture walks those rows once, labelling each through
 * chartLabel and tableColumn under one TitleRule and summing Num into the total that both captions
 * show. statusFilters holds the fixed list of status conditions, and statusFilter clamps an entry
 * to it.
 */
#include "statistics_import/statistics/stat_counts.h"

#include "platform/db/query.h"
#include "platform/text/number_format.h"

namespace statistics_import {

namespace {

QString titleText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Numeric titles, such as an age or a code column, go through floatToStr so they read like the
    // counts; every other type uses its string form.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::floatToStr(value.toDouble());
    default:
        return value.toString();
    }
}

QString rewardKindText(const QString &trimmed)
{
    if (trimmed == QStringLiteral("0"))
        return QStringLiteral("奖励");
    if (trimmed == QStringLiteral("1"))
        return QStringLiteral("惩罚");
    return {};
}

platform::ChartTableColumn tableColumn(const CountRow &row, TitleRule rule)
{
    const QString value = platform::floatToStr(row.num);
    const QString trimmed = row.title.trimmed();
    // A known reward code gets a fixed width of 36; any other code falls through to the plain
    // caption. Unlike chartLabel, an empty title stays empty here.
    if (rule == TitleRule::RewardKind && !rewardKindText(trimmed).isEmpty())
        return {rewardKindText(trimmed), value, 36};
    const QString caption = rule == TitleRule::Age ? row.title + QStringLiteral("岁") : row.title;
    return {caption, value, platform::chartColumnWidth(caption)};
}

} // namespace

const QList<StatusFilter> &statusFilters()
{
    static const QList<StatusFilter> filters{
        {QStringLiteral("所有在离职类别"), QStringLiteral(" a.iflag<>1 ")},
        {QStringLiteral("在职人员"), QStringLiteral(" a.iflag=2 ")},
        {QStringLiteral("离职人员"), QStringLiteral(" a.iflag=3 ")},
        {QStringLiteral("试用人员"), QStringLiteral(" a.iflag=4 ")},
        {QStringLiteral("未填写在离职类别人员"), QStringLiteral(" a.iflag=0 ")},
    };
    return filters;
}

const StatusFilter &statusFilter(int index)
{
    const QList<StatusFilter> &filters = statusFilters();
    // An entry out of range, for example -1 or 5, gives entry 0, the filter of all status
    // categories.
    return filters[index >= 0 && index < filters.size() ? index : 0];
}

QList<CountRow> readCounts(platform::Query &query, const platform::SqlStatement &statement)
{
    // Closing first lets one query be reused for count after count; the statement is applied
    // before the query is opened.
    query.close();
    statement.applyTo(query);
    query.open();
    QList<CountRow> rows;
    query.forEachRow([&] {
        rows << CountRow{titleText(query.value(QStringLiteral("Title"))), query.asFloat(QStringLiteral("Num"))};
    });
    query.close();
    return rows;
}

QString chartLabel(const QString &title, TitleRule rule)
{
    const QString trimmed = title.trimmed();
    // Checked before the rule, so an empty age title becomes "未填写" and not "岁" alone; the age and
    // plain labels keep the untrimmed title.
    if (trimmed.isEmpty())
        return QStringLiteral("未填写");
    if (rule == TitleRule::RewardKind && !rewardKindText(trimmed).isEmpty())
        return rewardKindText(trimmed);
    if (rule == TitleRule::Age)
        return title + QStringLiteral("岁");
    return title;
}

CountPicture countPicture(const QList<CountRow> &rows, TitleRule rule, const QString &title, const QString &unit)
{
    CountPicture picture;
    for (const CountRow &row : rows) {
        picture.points << platform::ChartPoint{chartLabel(row.title, rule), row.num};
        picture.columns << tableColumn(row, rule);
        // Example: rows (20, 3) and (30, 2) give a total of 5, shown in both the chart title and
        // the row caption.
        picture.total += row.num;
    }
    const QString total = platform::floatToStr(picture.total);
    picture.chartTitle = title + QStringLiteral(" 共计:") + total + u' ' + unit;
    picture.rowCaption = QStringLiteral("共") + total + unit;
    return picture;
}

} // namespace statistics_import
