#pragma once

#include "hr_records/record_list/record_list_config.h"
#include "platform/db/sql_statement.h"
#include "platform/report/grid_report.h"
#include "platform/text/search_title.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The statements, pages and texts of the record list window, without the window.
namespace record_list {

// A filter: a column of the statement (fixed text of the configuration) and
// the LIKE pattern (platform::likePattern) the user's choice or typing gives
// (always bound).
struct Filter {
    QString column;
    QString value;
    bool operator==(const Filter &) const = default;
};

Filter deptFilter(const RecordListConfig &config, const QString &deptCode);
Filter topicFilter(const RecordListConfig &config, const QString &topic);
Filter monthFilter(const RecordListConfig &config, const QString &month);
// The search by a catalogue column, matching as `match` says; kind 5
// reads "撤消", "撤", "消" as the revoked flag 1 and "有效", "效", "有" as 0
// on its state column. The text matches as typed ("%" and "_" too).
Filter searchFilter(const RecordListConfig &config, const QString &catalogColumn, const QString &typed,
                    platform::SearchMatch match);

// Every record of the filter, in key order (the quick view).
platform::SqlStatement listSql(const RecordListConfig &config, const Filter &filter);
// The first pageEnd records of the filter (the paged views' last statement).
platform::SqlStatement firstRowsSql(const RecordListConfig &config, const Filter &filter, int pageEnd);

// What a page of the grid and list views shows: the first `fetched` records
// of the filter are read up to the page's end, and the last `shown` of them
// are listed (a whole page, or what the last page holds).
struct PagePlan {
    int total = 0;
    int fetched = 0;
    int shown = 0;
    int firstRow() const { return fetched - shown; }
    bool operator==(const PagePlan &) const = default;
};
PagePlan planPage(int total, int pageSize, int pageEnd);

struct Rows {
    QStringList fields;
    std::vector<QVariantList> values;
    // The field's position, letter case ignored; -1 when absent.
    int fieldIndex(const QString &name) const;
};

// Both throw platform::DbError.
int countRecords(platform::Database &db, const RecordListConfig &config, const Filter &filter);
// The plan's shown records, first to last.
Rows readPageRows(platform::Database &db, const RecordListConfig &config, const Filter &filter,
                  const PagePlan &plan);

// Deletes the record by its key (and its second key, for a kind that has
// one). A record another copy of the program deleted already throws
// platform::RecordChangedError; other failures platform::DbError.
void deleteRecord(platform::Database &db, const RecordListConfig &config, int recordId, int secondId = 0);
// A record as a delete's question names it, from its row as read: whose
// (name and number), its topic and its date ("张三(A001) 年度优秀员工 2026-01-08").
QString recordNamed(const RecordListConfig &config, const QStringList &fields, const QVariantList &record);

// Status texts: panel 2 ("第0-50条") and panel 3 ("120条").
QString pageRangeText(int pageEnd, int pageSize, int fetched);
QString countText(int count);
// A list item's number: two digits up to a page size of 100, three above.
QString itemNumberText(int number, int pageSize);

// The text of a field in the grid and list views, or in the quick view;
// kind 5's state flag shows as "有效" or "撤消" (the quick view gives
// "未定义" for another value and nothing for none).
QString fieldText(const RecordListConfig &config, const QString &field, const QVariant &value, bool quickView);

// Settings. A page size that is no whole number from 1 reads as 50.
int pageSizeFrom(const QString &text);
// "pvfListstyle": empty is 0; 0, 1, 2 that style; anything else none.
std::optional<int> styleFromSetting(const QString &stored);
// "pvfListColor": 1 orange, 2 grey, anything else blue (0).
int colourFromSetting(const QString &stored);

// The print caption's first line for each filter source, and the whole text.
QString treeCaption(const QString &nodeText, const QString &listTitle);
QString topicCaption(const QString &listTitle, const QString &topic);
QString monthCaption(const QString &listTitle, const QString &month);
QString printCaptionText(const QString &firstLine, const QString &userName, const QDate &today);

// What a read of the list selected, as the list's print and its text export
// name it: the export's title (the department node, the topic, the month, or
// what a search looked for, of no department) and the print caption's first
// line, which also names the export ("财务部[奖惩管理]").
struct ListSubject {
    QString title;
    QString caption;
    bool operator==(const ListSubject &) const = default;
};
ListSubject deptSubject(const QString &nodeText, const QString &listTitle);
ListSubject topicSubject(const QString &listTitle, const QString &topic);
ListSubject monthSubject(const QString &listTitle, const QString &month);
// "查询结果(姓名含“张”)" for a fuzzy search, "查询结果(姓名为“张三”)" for an exact one.
ListSubject searchSubject(const QString &columnCaption, const QString &typed, platform::SearchMatch match,
                          const QString &listTitle);

// The grid print of the quick view: caption, header and footer (page
// numbers appended) each at its chosen position (0 left, 1 centre, 2 right),
// the other positions empty; A4 portrait with margins of 38, title
// listTitle + "-[打印]".
enum class TextPosition { Left = 0, Center = 1, Right = 2 };
platform::GridReportSpec printSpec(const QString &listTitle, const QString &caption, TextPosition captionAt,
                                   const QString &header, TextPosition headerAt, const QString &footer,
                                   TextPosition footerAt);

} // namespace record_list
