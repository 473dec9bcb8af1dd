#pragma once

#include "core/searches/single_search_sql.h"
#include "platform/db/sql_statement.h"

#include <QString>

namespace platform {
class Database;
}

namespace searches {

// What the single-condition dialog holds when OK is pressed.
struct SingleSearchForm {
    int page = 0;        // 0 field, 1 date or age, 2 personal pair, 3 layout column
    int fieldIndex = 0;  // entry of the page-0 field list, -1 for none
    QString content;     // page 0
    int dateKind = 0;    // -1 for none
    QString numberOperator;
    QString dateOperator;
    QString numberText;  // the number spin's text; empty counts as 0
    int year = 0;
    QString month;
    QString day;
    QString pairName;
    QString pairValue;
    QString layoutColumn; // column of the chosen layout entry
    QString layoutText;
    SearchScope scope;
};

namespace SingleSearchMessages {
inline const QString Caption = QStringLiteral("提示");
inline const QString NoContent = QStringLiteral("请录入查询内容！");
inline const QString NoOperator = QStringLiteral("请选择运算符！");
inline const QString NoDateKind = QStringLiteral("请选择查询！");
inline const QString NoField = QStringLiteral("请选择查询条件！");
inline const QString BadStatement = QStringLiteral("定义的表达式(SQL)语法错误！");
} // namespace SingleSearchMessages

// The statement of the active page, or the refusal to show (and an empty
// statement). The statement is proved by preparing it, never run.
struct SingleSearchOutcome {
    platform::SqlStatement statement;
    QString refusal;
};
SingleSearchOutcome buildSingleSearch(platform::Database &db, const SingleSearchForm &form, int currentYear);

// What the search of the form looks for, as the title of its list names it
// (platform::searchCondition): `员工姓名含“五”`, `年龄<30`,
// `出生日期>1990-01-01`. `caption` is the field, kind or layout column as
// the dialog shows it; the pair page names its own.
QString singleSearchCondition(const SingleSearchForm &form, const QString &caption);

} // namespace searches
