#pragma once

#include "platform/db/sql_statement.h"
#include "platform/text/search_title.h"

#include <QString>
#include <QStringList>
#include <array>

// The statements of the single-condition search: one condition on the
// employee file, narrowed by a department subtree and a status class.
namespace searches {

// How a text condition (a field, a pair, a layout column) matches: its
// statement and the title of its list are built from this one value.
inline constexpr platform::SearchMatch TextSearchMatch = platform::SearchMatch::Contains;

// Where the suggestions of a page-0 field come from.
enum class Suggestions { None, Sexes, MarriageStates, CodeList };

struct EmployeeSearchField {
    const char *caption;
    const char *column;
    Suggestions suggestions = Suggestions::None;
    int codeListType = 0;
};

// The 44 fields of the first page, in list order.
const std::array<EmployeeSearchField, 44> &employeeSearchFields();
QStringList sexSuggestions();
QStringList marriageSuggestions();

// Entries of the status box and of the date-kind box.
QStringList statusCaptions();
QStringList dateKindCaptions();
QStringList numberOperators(); // "<", "=", ">", "<>"
QStringList dateOperators();   // the same symbols, mirrored: ">", "=", "<", "<>"
constexpr int kTrialStatus = 3;
constexpr int kInTimeField = 25;
constexpr int kOutTimeField = 26;
constexpr int kInTimeKind = 4;
constexpr int kOutTimeKind = 5;
// Captions of the entry/leaving dates: trial dates for trial staff.
QString inTimeCaption(int status);
QString outTimeCaption(int status);

// The status text with its blanks, " iflag<>1 " for the first entry.
QString statusText(int status);

struct SearchScope {
    QString deptCode = QStringLiteral("00");
    int status = 0;
};

platform::SqlStatement BuildFieldSQL(const QString &column, const QString &content, const SearchScope &scope);

struct DateCondition {
    int kind = 0;           // 0 age, 1 work age, 2 work age in the company, 3-10 dates
    QString numberOperator; // used by kinds 1 and 2
    QString dateOperator;   // used by age and the dates
    int number = 0;         // age or work age
    int year = 0;
    QString month; // "" or "01".."12"
    QString day;   // "" or "01".."31"
};
platform::SqlStatement BuildDateSQL(const DateCondition &condition, int currentYear, const SearchScope &scope);

platform::SqlStatement BuildPairSQL(const QString &name, const QString &value, const SearchScope &scope);
platform::SqlStatement BuildLayoutFieldSQL(const QString &column, const QString &text, const SearchScope &scope);

} // namespace searches
