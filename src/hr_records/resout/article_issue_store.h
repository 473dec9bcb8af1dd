#pragma once

#include "hr_records/insurance/insured_person.h"
#include "platform/db/database.h"
#include "platform/db/record_set.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <functional>

// Articles issued to employees (hrResOut): the register's statements and
// the editor's save, testable without their windows.
namespace article_issue {

inline constexpr int CounterId = 33;
inline constexpr int StateList = 272;
inline constexpr int NameList = 273;

// A condition of the register's search and the column it searches.
struct SearchCondition {
    QString caption;
    QString column;
};
const QList<SearchCondition> &searchConditions();

// The register's statement before a node is chosen: no rows.
QString emptySql();

enum class ListMode { Department = 0, Everyone = 1, Search = 2 };
// Opens the set, newest issue first (issues without a date last, ties by
// id): the department subtree of `textOrCode`, everyone, or the rows whose
// `searchColumn` begins with `textOrCode` (a number column by its text).
// Throws platform::DbError, the set left as it was.
void loadResOutList(platform::RecordSet &set, const QString &textOrCode, ListMode mode,
                    const QString &searchColumn = {});
// Deletes the issue as the list showed it (`listed`: its row as read). One
// another copy of the program changed or deleted since throws
// platform::RecordChangedError, nothing deleted; other failures
// platform::DbError.
void deleteIssue(platform::Database &db, const platform::RowVersion &listed);

// Writes the current row when it is new or edited or a picker changed: a
// new row takes its id from `nextId` (-1: the counter is missing), each
// changed picker its day (or nothing, unticked), the typed quantity its
// whole number; then the row is posted. One transaction: any failure stores
// nothing, leaves the row pending and gives "保存失败:" with what failed. A
// row another copy of the program changed or deleted since it was read, and
// a recipient newly chosen whom it deleted meanwhile, store nothing either
// and give RecordChangedError's notice.
platform::Done saveResOut(platform::Database &db, platform::RecordSet &set, const insurance::DayPicker &out,
                          const insurance::DayPicker &back, bool pickerChanged, const std::function<int()> &nextId);

} // namespace article_issue
