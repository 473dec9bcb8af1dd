#pragma once

#include "platform/db/row_version.h"
#include "payroll/tax/tax_brackets.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// The user's bracket tables: rows of sthrmsBaseInfo of type 202, one table
// per sName (its threshold as text). Reads throw platform::DbError.
namespace payroll::tax {

inline constexpr int CessRowType = 202;
// The counter the rows' ids are drawn from, shared with the code lists.
inline constexpr int CessIdCounter = 9;

// One stored bracket as the editor shows and saves it.
struct CessRow {
    int id = 0;
    QString name;    // sName, the table's threshold
    int level = 0;   // fValue
    long double rate = 0;          // fPara1, percent
    long double quickDeduction = 0; // fPara2
    QString start;   // sPara1
    QString end;     // sPara2, empty for the highest level
    platform::RowVersion version; // the row as read (empty for a new one)
};

// The row of that id, nothing when there is none.
std::optional<CessRow> loadCessRow(platform::Database &db, int id);

// Replaces the row of `row.id` (delete, then insert) in one transaction:
// nothing changes when either step fails ("保存数据出现错误！", caption "错误"),
// nor when another copy changed or deleted the row since `row.version` was
// read (RecordChangedError's notice); after the save `row.version` is the
// row as written.
platform::Done saveCessRow(platform::Database &db, CessRow &row);

// Deletes the bracket as the list shows it (loadCessTable); a failure gives
// "删除数据出现错误！" (caption "错误"), a bracket another copy changed or
// deleted since it was listed RecordChangedError's notice.
platform::Done deleteCessRow(platform::Database &db, const TaxBracket &listed);

// The names of the bracket tables, in name order.
QStringList loadCessTableNames(platform::Database &db);

// The brackets of the table of that name, in ascending level (equal levels
// by id), with their stored rates.
QList<TaxBracket> loadCessTable(platform::Database &db, const QString &name);

} // namespace payroll::tax
