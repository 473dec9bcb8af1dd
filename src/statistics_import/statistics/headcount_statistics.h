#pragma once

#include "platform/db/sql_statement.h"
#include "statistics_import/statistics/stat_counts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace statistics_import {

// What the personnel statistics count in each mode: 1 employees, 4 training
// records, 5 rewards and punishments, 10 evaluations.
struct StatModeInfo {
    int mode = 1;
    QString caption;   // the window's caption
    QString unit;      // of the totals
    QString dateTitle; // the caption of the ticked date range (record modes)
};
// The mode's facts; mode 1's for a mode it does not know.
StatModeInfo statModeInfo(int mode);
bool isRecordMode(int mode);

// A statistic item: its caption and its column ("amyage" for the age).
struct StatItem {
    QString caption;
    QString column;
};
inline const QString AgeColumn = QStringLiteral("amyage");
// The items of the mode, in the order the item list shows them.
const QList<StatItem> &statItems(int mode);
// The item chosen when the window is prepared for the mode.
int defaultStatItem(int mode);
bool isStatColumn(int mode, const QString &column);

// One count the window asks for.
struct HeadcountRequest {
    int mode = 1;
    QString field;   // a column of the mode's items, or AgeColumn
    int status = 0;  // entry of the status filter (department counts)
    QString deptNo;  // the department, counted with all below it
    // Instead of the department: the statement of a general query (mode 1).
    std::optional<platform::SqlStatement> query;
    // Record modes: only records dated in the range, both ends included.
    bool dateRange = false;
    QDate begin;
    QDate end;
};

// The count of Title and Num per group of the field, all values bound; the
// age is `thisYear` less the birth year. Empty when the field is not one of
// the mode's items.
platform::SqlStatement headcountStatement(const HeadcountRequest &request, int thisYear);

// How the titles of the field's groups become labels.
TitleRule headcountTitleRule(int mode, const QString &field);

} // namespace statistics_import
