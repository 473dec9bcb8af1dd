#pragma once

#include "employees/browser/status_writes.h"
#include "platform/db/sql_statement.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

class TDMhrms;

namespace platform {
class Database;
} // namespace platform

// The commands of the employee browser that touch data: the statements and
// layouts of its prints and exports (its status writes: status_writes.h).
// Nothing here shows a window.
namespace employee_commands {

// --- prints
// A source of the employee-card printer: statement and page of "Hrms.frf"
// (no statement and page -1: unused).
struct CardSource {
    platform::SqlStatement sql;
    int page = -1;
    bool operator==(const CardSource &) const = default;
};
using CardPrint = std::array<CardSource, 5>;
CardPrint cardPrint(std::initializer_list<CardSource> sources);

enum class RelatedTable { WorkExperience, RewardsPunishments, Relations, Training, Transfers };
// "Select * from sthrEmployee where iEmplyId=" + id, the id bound.
platform::SqlStatement employeeStatement(int emplyId);
// The employee joined to the rows of the related table.
platform::SqlStatement relatedStatement(int emplyId, RelatedTable table);
// The statement of the blank forms: the employee columns without a row.
platform::SqlStatement blankFormStatement();

// The card entries of the single-employee and blank-form menus, by their
// captions; the single ones need an id.
enum class CardEntry {
    StyleOne,
    StyleTwo,
    WithWorkExperience,
    WithWorkExperienceTwo,
    WithRelationsRewards,
    WithFullHistory,
    BlankStyleOne,
    BlankWorkExperienceTwo,
    BlankRelationsRewards,
    BlankFullHistory,
};
CardPrint cardEntryPrint(CardEntry entry, int emplyId);

// The condition of a list status for the department prints: 0, 2, 3, 4 that
// iflag, 5 all but the deleted, 1 (a search result) none.
QString deptPrintCondition(int listStatus);
// The address list of the department (code "00" for all): the list's own
// statement for a search result.
platform::SqlStatement deptAddressStatement(int listStatus, const QString &deptCode,
                                            const platform::SqlStatement &listSql);
// Work experience of the department's employees of the status.
platform::SqlStatement deptWorkExperienceStatement(int listStatus, const QString &deptCode);

// The attendance calendar of a month: weekday headings, "Mm_wcDate" and
// the memo of each day ("Mm_wc" + weekday column + row).
QMap<QString, QString> attendanceCalendar(int year, int month);

// --- spreadsheet export
// The class word of the title: 2 "在职", 3 "离职", 4 "试用", 5 "所有类别".
QString exportTitle(bool hasNode, const QString &nodeText, int listStatus);

} // namespace employee_commands
