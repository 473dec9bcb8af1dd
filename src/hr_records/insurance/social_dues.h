#pragma once

#include "platform/db/database.h"
#include "platform/db/sql_statement.h"
#include "platform/outcome.h"
#include "platform/text/search_title.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

// The monthly social insurance dues (hrSocInsItem): generating and deleting a
// month, the statements that list a period, and its totals, testable without
// the window that shows them.
namespace insurance {

// A period of months, both ends included.
struct DuesPeriod {
    int beginYear = 0;
    int beginMonth = 0;
    int endYear = 0;
    int endMonth = 0;
};

// The persons with their dues of the period in the department subtree,
// listed by person, year and month.
platform::SqlStatement duesViewStatement(const QString &deptNo, const DuesPeriod &period);

// The search conditions, in the order of the condition list, and the column
// each searches from its start.
QStringList duesSearchConditions();
QString duesSearchColumn(int condition);
// A search takes the rows whose condition column begins with the text; its
// statement and its title are both built from this value.
inline constexpr platform::SearchMatch DuesSearchMatch = platform::SearchMatch::BeginsWith;
// The rows whose condition column matches the text, of any department;
// within the period too when one is given.
platform::SqlStatement duesSearchStatement(int condition, const QString &text,
                                           const std::optional<DuesPeriod> &period);

// The page header of a list's print, after the read that filled the list:
// a department's dues of a period ("销售部2026年1月 － 2026年3月投保数据",
// no name for every department), or what a search looked for, of any
// department, followed by the period it was searched within, if any
// ("查询结果(投保人姓名以“张”开头)").
QString duesViewHeader(const QString &deptName, const DuesPeriod &period);
QString duesSearchHeader(int condition, const QString &text, const std::optional<DuesPeriod> &period);

// The fifteen due columns the grid shows with two decimals.
QStringList dueColumns();

struct MonthGeneration {
    enum Kind { Generated, Exists, Failed } kind = Generated;
    // Exists after a failing check, and Failed: the engine's text.
    QString error;
};
// Gives every insured person ("在保") one row of dues for the month, unless
// the month has rows already. The check and the insert run in one
// transaction that holds the month's lock, so two copies of the program
// cannot both generate it; a failure leaves nothing.
MonthGeneration generateMonth(platform::Database &db, int year, int month);

// The employees with dues or commercial month items (iFlag 0) of the month,
// ascending: what a delete of the month takes. Throws platform::DbError.
QList<int> holdersOfMonth(platform::Database &db, int year, int month);

// Deletes the month's dues and its month items of the commercial insurance
// (iFlag 0), all or nothing, while the month still holds the employees it
// held when the delete was asked (`holdersAsAsked`, of holdersOfMonth):
// otherwise (another copy of the program generated, deleted or changed the
// month since) nothing is deleted and the notice is RecordChangedError's. The
// check and the delete hold the month as a generation does, and its rows, so
// that nothing comes in between. Any other failure's notice carries the
// engine's text.
platform::Done deleteMonth(platform::Database &db, int year, int month, const QList<int> &holdersAsAsked);
// The insured persons whose records deleteMonth takes, by name (with the
// insurance number where two bear the same name). Throws platform::DbError.
QStringList personsOfMonth(platform::Database &db, int year, int month);

// The sums of a period and department, in the order of the totals text:
// YaLC, YaLP, YiLC, YiLP, SiYC, SiYP, SeYC, SeYP, GoSC, GoSP, ZuFC, ZuFP,
// YiJC, YiJP, YJHJ (empty for a sum over no rows). Throws platform::DbError.
using DuesTotals = std::array<QVariant, 15>;
DuesTotals readDuesTotals(platform::Database &db, const QString &deptNo, const DuesPeriod &period);
// The lines of the totals text.
QStringList duesTotalsText(const QString &deptName, const DuesPeriod &period, const DuesTotals &totals);

} // namespace insurance
