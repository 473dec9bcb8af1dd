#pragma once

#include "platform/db/sql_statement.h"
#include "platform/text/search_title.h"

#include <QString>
#include <QVariantList>
#include <QStringList>
#include <optional>
#include <vector>

class TDMhrms;

// The statements and rows of the employee browser's list: one page of a
// department subtree and status class, or a search result.
namespace employee_page {

// The condition of a status class: 0, 2, 3, 4 that iflag, 5 all but the deleted.
QString statusCondition(int status);
// Whether the status class lists one iflag (0, 2, 3, 4), not all.
bool listsOneStatus(int status);

// A stored page size that is no positive whole number reads as 50.
int pageSizeFrom(const QString &stored);

struct Selection {
    int status = 2;
    QString deptCode; // empty: all departments
};

// The selection of the count (panel 3): department pattern code + "%", also
// for all departments (which leaves out employees without a code).
platform::SqlStatement fullListSql(const Selection &selection);
// The first `pageEnd` rows of the selection, as the page query reads them
// (without a code: every employee of the class).
platform::SqlStatement listSql(const Selection &selection, int pageEnd);

// What a page shows, the same as reading the first pageEnd rows and keeping
// the last n of them.
struct PagePlan {
    int returned = 0; // rows the page query returns: min(count, pageEnd)
    int shown = 0;    // rows listed: the last `shown` of those
    int firstRow() const { return returned - shown; } // 0-based offset of the first row listed
};
PagePlan planPage(int selectionCount, int pageSize, int pageEnd);

// How a page's ids are read: a page in the second half of the selection is
// read from its end, so no page skips more than half of the selection.
struct IdRead {
    bool fromEnd = false; // ORDER BY the id descending
    int offset = 0;
    int limit = 0;
};
IdRead idReadOf(const PagePlan &plan, int selectionCount);

struct Rows {
    QStringList fields;
    std::vector<QVariantList> values;
};

// The page's rows only: a count of the selection capped at pageEnd, then
// those rows. Throws platform::DbError.
struct Page {
    PagePlan plan;
    Rows rows;
};
// `knownCount`: the selection's count when the caller has just read it.
Page readPage(TDMhrms &dm, const Selection &selection, int pageSize, int pageEnd,
              std::optional<int> knownCount = std::nullopt);

// COUNT(*) of a selection. Throws platform::DbError.
int countOf(TDMhrms &dm, const platform::SqlStatement &selection);

// The two counts of a selection without a department, in one read: its rows
// (the pages') and those of them the full list keeps, whose department code
// matches the subtree condition of no department (the count shown for
// "全体员工"). Throws platform::DbError.
struct StatusCounts {
    int rows = 0;
    int listed = 0;
};
StatusCounts countsOfStatus(TDMhrms &dm, int status);

// Every row of a statement. Throws platform::DbError.
Rows readAll(TDMhrms &dm, const platform::SqlStatement &sql);

// The quick search: name or number matching the text as `match` says.
platform::SqlStatement quickSearchSql(const QString &typed, platform::SearchMatch match);

} // namespace employee_page
