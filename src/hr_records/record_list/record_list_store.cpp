/*
 * Turns a RecordListConfig and a Filter into SQL text whose only parameter, the filter's LIKE
 * pattern, is always bound rather than written into the text. The usual path for paged views is a
 * filter builder (department, topic, month or search), then countRecords for the total, then
 * planPage, then readPageRows for the page's rows. listSql and firstRowsSql give the same
 * statement unpaged or cut to a page's end. The rest is pure text work with no database: status,
 * item-number and field texts, setting parsers, print and export captions, the grid print
 * specification, and the name a delete question shows.
 */
#include "hr_records/record_list/record_list_store.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/text/date_text.h"
#include "platform/text/search_title.h"

#include <QRegularExpression>

namespace record_list {

namespace {

// The one parameter name shared by likeCondition and bound. The condition text and the binding
// must use the same name, or the statement has an unbound parameter.
const QString FilterParam = QStringLiteral("Filter");

// Integer columns are compared as text: LIKE takes text on both engines.
// Every filter's value is a pattern of platform::likePattern.
QString likeCondition(const QString &column)
{
    // The test runs on the field name without its alias. "iStateFlag" matches and is cast to text,
    // while "b.sSex" (field "sSex") is compared as it is.
    static const QRegularExpression numberName(QStringLiteral("^[ib][A-Z]"));
    const QString compared = numberName.match(fieldNameOf(column)).hasMatch()
                                 ? QStringLiteral("CAST(") + column + QStringLiteral(" AS TEXT)")
                                 : column;
    return platform::likeCondition(compared, FilterParam);
}

QString fromWhere(const RecordListConfig &c, const Filter &filter)
{
    // The filter condition sits in its own parentheses before JoinClause, which begins with "AND".
    // This gives "WHERE (cond) AND (a.iEmplyID=b.iEmplyID)", so the join always applies to the
    // whole condition.
    return QStringLiteral(" FROM ") + c.FromTables + QStringLiteral(" WHERE (") + likeCondition(filter.column)
           + QStringLiteral(") ") + c.JoinClause;
}

platform::SqlStatement bound(const QString &text, const Filter &filter)
{
    platform::SqlStatement sql(text);
    sql.bind(FilterParam, filter.value);
    return sql;
}

QString orderBy(const RecordListConfig &c) { return QStringLiteral(" ORDER BY ") + c.OrderFields; }

// Copies the field names and all rows out before closing the query, so the returned Rows does not
// depend on the query staying open.
Rows readAll(platform::Database &db, const platform::SqlStatement &sql)
{
    platform::Query q(db);
    sql.applyTo(q);
    q.open();
    Rows rows;
    rows.fields = q.fields();
    rows.values = q.rows();
    q.close();
    return rows;
}

// Compares whole texts exactly, so "撤消x" matches none of the words.
bool oneOf(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (text == QString::fromUtf16(w))
            return true;
    return false;
}

} // namespace

// Codes are digits: the department's pattern has nothing to escape.
Filter deptFilter(const RecordListConfig &config, const QString &deptCode)
{
    return {config.DeptField, deptSubtreePattern(deptCode)};
}

// A topic is a stored text, matched whole as it is written.
Filter topicFilter(const RecordListConfig &config, const QString &topic)
{
    return {config.TopicField, platform::likePattern(topic, platform::SearchMatch::Equals)};
}

Filter monthFilter(const RecordListConfig &config, const QString &month)
{
    return {config.DateField, platform::likePattern(month, platform::SearchMatch::BeginsWith)};
}

// The pattern is built from the typed text first. For kind 5's state column, a trimmed word from
// either list replaces it with the pattern of "1" or "0" under the same match, so " 撤 " searches
// iStateFlag for 1. Other text stays as typed.
Filter searchFilter(const RecordListConfig &config, const QString &catalogColumn, const QString &typed,
                    platform::SearchMatch match)
{
    Filter filter{catalogColumn, platform::likePattern(typed, match)};
    if (config.hasStateFlag && catalogColumn.compare(QLatin1String("iStateFlag"), Qt::CaseInsensitive) == 0) {
        const QString word = typed.trimmed();
        if (oneOf(word, {u"撤消", u"撤", u"消"}))
            filter.value = platform::likePattern(QStringLiteral("1"), match);
        else if (oneOf(word, {u"有效", u"效", u"有"}))
            filter.value = platform::likePattern(QStringLiteral("0"), match);
    }
    // Remaps only the column; the pattern is unchanged. Kind 5's "EmName" becomes "b.sName", and
    // kind 10's "sMemo" becomes "a.sMemo". If several pairs match, the last one wins.
    for (const auto &[shown, searched] : config.searchColumns)
        if (catalogColumn.compare(shown, Qt::CaseInsensitive) == 0)
            filter.column = searched;
    return filter;
}

platform::SqlStatement listSql(const RecordListConfig &config, const Filter &filter)
{
    return bound(QStringLiteral("SELECT ") + config.SelectFields + fromWhere(config, filter) + orderBy(config), filter);
}

// A negative pageEnd is clamped to 0, which gives LIMIT 0.
platform::SqlStatement firstRowsSql(const RecordListConfig &config, const Filter &filter, int pageEnd)
{
    return bound(QStringLiteral("SELECT ") + config.SelectFields + fromWhere(config, filter) + orderBy(config)
                     + QStringLiteral(" LIMIT %1").arg(std::max(pageEnd, 0)),
                 filter);
}

// fetched is pageEnd cut to the total, and shown is the remainder of a page. With total 120, size
// 50 and pageEnd 150: fetched 120, shown 20, firstRow 100. With pageEnd 100: fetched 100, shown
// 50, firstRow 50. A total or pageEnd of 0, or a size below 1, leaves shown at 0.
PagePlan planPage(int total, int pageSize, int pageEnd)
{
    PagePlan plan;
    plan.total = total;
    plan.fetched = std::max(0, std::min(total, pageEnd));
    if (plan.fetched == 0 || pageSize < 1)
        return plan;
    const int rest = plan.fetched % pageSize;
    plan.shown = rest == 0 ? pageSize : rest;
    plan.shown = std::min(plan.shown, plan.fetched);
    return plan;
}

int Rows::fieldIndex(const QString &name) const
{
    // Returns the first match when several fields share a name.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int countRecords(platform::Database &db, const RecordListConfig &config, const Filter &filter)
{
    // Counting needs no ORDER BY. An empty result counts as 0.
    const Rows rows = readAll(db, bound(QStringLiteral("SELECT COUNT(*)") + fromWhere(config, filter), filter));
    return rows.values.empty() ? 0 : rows.values.front().value(0).toInt();
}

Rows readPageRows(platform::Database &db, const RecordListConfig &config, const Filter &filter, const PagePlan &plan)
{
    // Reads only the shown rows. For the plan above this is "LIMIT 20 OFFSET 100". A plan with
    // shown 0 gives LIMIT 0 and no rows.
    return readAll(db, bound(QStringLiteral("SELECT ") + config.SelectFields + fromWhere(config, filter)
                                 + orderBy(config)
                                 + QStringLiteral(" LIMIT %1 OFFSET %2").arg(plan.shown).arg(plan.firstRow()),
                             filter));
}

void deleteRecord(platform::Database &db, const RecordListConfig &config, int recordId, int secondId)
{
    QString sql = QStringLiteral("DELETE FROM ") + config.TableName + QStringLiteral(" WHERE ") + config.KeyField
                  + QStringLiteral("=:Id");
    QVariantMap values{{QStringLiteral("Id"), recordId}};
    // Only kind 4 sets KeyField2. For the other kinds, secondId is never bound.
    if (!config.KeyField2.isEmpty()) {
        sql += QStringLiteral(" AND ") + config.KeyField2 + QStringLiteral("=:Id2");
        values.insert(QStringLiteral("Id2"), secondId);
    }
    // The statement finds the record only while it is there: nothing
    // deleted is no delete.
    if (db.execute(sql, values) == 0)
        throw platform::RecordChangedError();
}

QString pageRangeText(int pageEnd, int pageSize, int fetched)
{
    // The range starts at pageEnd minus one page size. With pageEnd 150, size 50 and fetched 120,
    // the text is "第100-120条".
    return QStringLiteral("第%1-%2条").arg(pageEnd - pageSize).arg(fetched);
}

QString countText(int count) { return QString::number(count) + QStringLiteral("条"); }

QString itemNumberText(int number, int pageSize)
{
    // Pads with two zeros and keeps the rightmost digits: 7 gives "07" for a page size of 50, and
    // "007" for a page size of 200.
    const QString padded = QStringLiteral("00") + QString::number(number);
    return padded.right(pageSize <= 100 ? 2 : 3);
}

QString fieldText(const RecordListConfig &config, const QString &field, const QVariant &value, bool quickView)
{
    // A null value is an empty text. Every field but kind 5's state flag is returned unchanged.
    const QString text = value.isNull() ? QString() : value.toString();
    if (!config.hasStateFlag || field.compare(QLatin1String("iStateFlag"), Qt::CaseInsensitive) != 0)
        return text;
    if (quickView && text.isEmpty())
        return {};
    bool isNumber = false;
    const int flag = text.toInt(&isNumber);
    if (isNumber && flag == 0)
        return QStringLiteral("有效");
    if (isNumber && flag == 1)
        return QStringLiteral("撤消");
    // A value that is not 0 or 1 stays as read in the grid and list views. In the grid view an
    // empty flag also comes back empty, because toInt fails on it.
    return quickView ? QStringLiteral("未定义") : text;
}

int pageSizeFrom(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are allowed: " 30 " gives 30, while "0" or "abc" give 50.
    const int size = text.trimmed().toInt(&ok);
    return ok && size >= 1 ? size : 50;
}

std::optional<int> styleFromSetting(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int style = text.toInt(&ok);
    if (ok && style >= 0 && style <= 2)
        return style;
    return std::nullopt;
}

int colourFromSetting(const QString &stored)
{
    // The stored text must match exactly, without trimming, so " 1" reads as 0.
    if (stored == QLatin1String("1"))
        return 1;
    if (stored == QLatin1String("2"))
        return 2;
    return 0;
}

QString treeCaption(const QString &nodeText, const QString &listTitle)
{
    // "财务部" and "奖惩管理" give "财务部[奖惩管理]". monthCaption, unlike the other captions, puts no brackets
    // around the month.
    return nodeText + u'[' + listTitle + u']';
}

QString topicCaption(const QString &listTitle, const QString &topic) { return listTitle + u'[' + topic + u']'; }

QString monthCaption(const QString &listTitle, const QString &month) { return listTitle + month; }

ListSubject deptSubject(const QString &nodeText, const QString &listTitle)
{
    return {nodeText, treeCaption(nodeText, listTitle)};
}

ListSubject topicSubject(const QString &listTitle, const QString &topic)
{
    return {topic, topicCaption(listTitle, topic)};
}

ListSubject monthSubject(const QString &listTitle, const QString &month)
{
    return {month, monthCaption(listTitle, month)};
}

ListSubject searchSubject(const QString &columnCaption, const QString &typed, platform::SearchMatch match,
                          const QString &listTitle)
{
    // The title is the search's own description, which also names the export. The caption adds the
    // list title in brackets after it.
    const QString searched = platform::searchResultTitle(platform::searchCondition(columnCaption, typed, match));
    return {searched, searched + u'[' + listTitle + u']'};
}

QString printCaptionText(const QString &firstLine, const QString &userName, const QDate &today)
{
    return firstLine + u'\n' + QStringLiteral("制表人:") + userName + QStringLiteral("  制表日期:")
           + platform::shortDateText(today);
}

namespace {

// Puts the text in one of the three slots only; the other two stay empty.
platform::TextParts placed(const QString &text, TextPosition at)
{
    platform::TextParts parts;
    switch (at) {
    case TextPosition::Left: parts.left = text; break;
    case TextPosition::Center: parts.center = text; break;
    case TextPosition::Right: parts.right = text; break;
    }
    return parts;
}

} // namespace

platform::GridReportSpec printSpec(const QString &listTitle, const QString &caption, TextPosition captionAt,
                                   const QString &header, TextPosition headerAt, const QString &footer,
                                   TextPosition footerAt)
{
    platform::GridReportSpec spec;
    spec.reportTitle = listTitle + QStringLiteral("-[打印]");
    spec.title = placed(caption, captionAt);
    spec.pageHeader = placed(header, headerAt);
    // The page number and page total text is always appended after the footer, even when the
    // footer itself is empty.
    spec.pageFooter = placed(footer + QStringLiteral("第[_Rm_Page]页/共[_Rm_TotalPages]页"), footerAt);
    spec.rowNumberCaption = QStringLiteral("序号");
    spec.stretchColumns = true;
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Portrait,
                                     QMarginsF(38, 38, 38, 38)};
    return spec;
}

QString recordNamed(const RecordListConfig &config, const QStringList &fields, const QVariantList &record)
{
    const auto value = [&](const QString &field) {
        // Strips the alias from the last dot, so "a.sName" is looked up as "sName" among the row's
        // field names, with letter case ignored. A field the row lacks gives an empty text.
        const QString bare = field.section(u'.', -1);
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].compare(bare, Qt::CaseInsensitive) == 0)
                return record.value(i).toString().trimmed();
        return QString();
    };
    // The employee's name: under its own name where the record has a name
    // of its own (a reward's title).
    QString name = value(QStringLiteral("EmName"));
    if (name.isEmpty())
        name = value(config.NameField.isEmpty() ? QStringLiteral("sName") : config.NameField);
    QStringList parts;
    const QString number = value(QStringLiteral("sEmplyNo"));
    // The number is added in parentheses only when present. A name that is empty but has a number
    // still gives "(A001)".
    parts << name + (number.isEmpty() ? QString() : u'(' + number + u')');
    parts << value(config.TopicField);
    // Kinds without a DateField use sBeginDate. For kind 4 the result reads like "张三(A001) 培训主题
    // 开始日期".
    parts << value(config.DateField.isEmpty() ? QStringLiteral("sBeginDate") : config.DateField);
    // Drops empty parts, which compare equal to a null QString, so a missing topic or date leaves
    // no double space.
    parts.removeAll(QString());
    return parts.join(u' ');
}

} // namespace record_list
