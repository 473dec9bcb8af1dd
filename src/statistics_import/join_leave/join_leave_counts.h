#pragma once

#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>

namespace platform {
class Query;
}

namespace statistics_import {

// Joins are counted by the joining date sInTime, leaves by sOutTime.
enum class ChangeKind { Joins = 0, Leaves = 1 };

// The employees of a department subtree and status filter whose joining or
// leaving date lies in a range of months "yyyy-mm". Each bound is the month
// followed by "%" and compared as text with the date "yyyy-mm-dd"; "%" sorts
// below "-" and the digits, so the range runs from the first day of the
// begin month up to the last day of the month before the end month.
struct ChangeRange {
    ChangeKind kind = ChangeKind::Joins;
    int status = 0; // entry of the status filter
    QString deptNo;
    QString beginMonth;
    QString endMonth;
};

// The count of Title (the date, or its month "yyyy-mm") and Num.
platform::SqlStatement changeCountStatement(const ChangeRange &range, bool perMonth);

// The employees concerned, by date.
platform::SqlStatement changeListStatement(const ChangeRange &range);

// One employee of the detail list.
struct ChangedEmployee {
    int id = 0;
    QString name;
    QString number;
    QString dept;
    QString post;
    QString title;
    QString techTitle;
    QString phone;
    QString date; // of joining or of leaving
    bool woman = false;
};
// Throws platform::DbError when the list cannot be read; the query is closed afterwards.
QList<ChangedEmployee> readChangeList(platform::Query &query, const ChangeRange &range);

QString changeKindText(ChangeKind kind);    // "增员" / "减员"
QString changeDateCaption(ChangeKind kind); // "入单位日期" / "离职日期"

} // namespace statistics_import
