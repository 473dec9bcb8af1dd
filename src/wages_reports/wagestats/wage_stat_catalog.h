#pragma once

#include "platform/db/sql_statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The piece-rate (kind 12) and time-wage (kind 13) statistics: which ones
// there are, their statements, their grid columns and their number formats.
namespace wage_stats {

inline const QString DefaultSumMask = QStringLiteral("0.0000");
inline const QString DeptPrompt = QStringLiteral("请选择相关部门");

struct StatEntry {
    QString caption;
    int code = 0;
    int icon = 0; // in the large common images
};
// The five statistics of the kind, in list order; none for another kind.
QList<StatEntry> statsOf(int kind);
// "有关计件工资统计", "有关计时工资统计", or "统计" for a kind of 0 or less.
QString statTitle(int kind);

struct StatColumn {
    QString caption;
    QString field;
    int width = 0; // the caption's GBK byte length times the caption's factor
};
QList<StatColumn> statColumns(int code);

// The statement of the code with the department subtree (code + "%") and
// the dates ("yyyy-mm-dd", both ends included) bound; empty for an unknown code.
platform::SqlStatement statStatement(int code, const QString &deptNo, const QDate &begin, const QDate &end);

// The sum fields shown with the sum mask.
QStringList maskedFields(int code);
// The stored "cSPPoint", or DefaultSumMask when it is empty.
QString sumMaskFrom(const QString &stored);

// The two lines of the print title.
QString printTitle(const QString &statTitle, const QString &statCaption, const QString &deptName,
                   const QDate &begin, const QDate &end, const QString &maker, const QDate &today);

} // namespace wage_stats
