#pragma once

#include "platform/db/database.h"
#include "platform/db/listed_writes.h"
#include "platform/db/listing_read.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The wage record lists of the piece-rate and time-wage windows: one shape,
// told apart by a WageTableSpec (the table, its statements, its list columns
// and its search fields), testable without a window.
namespace wagelist {

// How a list cell shows the value of its field.
enum class CellKind {
    Text,     // as stored (an empty NULL)
    Masked,   // a number in the window's mask
    YesNo,    // "是" for 1, else "否"
    SecRate,  // the rate's shortest text where "iIFSec" is 1, else "0"
};

struct WageColumn {
    QString title;
    QString field;
    CellKind kind = CellKind::Text;
    bool summed = false; // the sum row holds the column's sum
    int width = 80;
};

// What a search field compares: texts as they are, numbers through their text.
enum class FieldKind { Text, Whole, Float };

struct SearchField {
    QString caption;
    QString column; // qualified by its table
    FieldKind kind = FieldKind::Text;
};

struct WageTableSpec {
    QString table;
    QString keyColumn;
    // The department listing, with :DeptNo (the subtree's pattern), :BegDate
    // and :EndDate; complete with its order.
    QString listSql;
    // The search up to its condition ("... WHERE <join> AND "), and its end.
    QString searchHead;
    QString searchOrder;
    QList<SearchField> searchFields; // by the index of CbB_SearchText
    QList<WageColumn> columns;       // column 0 is the caption (the employee number)
    QString maskKey;                 // the setting of the number mask
};

// stCountSalary and sttimesalary.
const WageTableSpec &countSalaryTable();
const WageTableSpec &timeSalaryTable();

// One listed record: its key, the employee's sex (for the picture) and the
// texts of the list's columns.
struct WageRow {
    int id = 0;
    QString sex;
    QStringList cells;
    bool operator==(const WageRow &) const = default;
};

// A record a write stored, with its row as the window's listing lists it
// (none where it does not), and the question that answers it inside the
// write's transaction (see platform::ListedWrite).
using StoredRecord = platform::ListedWrite<WageRow>;
using ListedRecords = platform::ListedRowsOf<QList<WageRow>>;

// The mask of the table's amounts: its setting, "0.0000" when missing or empty.
QString readMask(const WageTableSpec &spec);

// The read of the records of employees of the department subtree dated
// from `begin` to `end` ("yyyy-mm-dd", both included), in entry order.
platform::ListingRead departmentRead(const WageTableSpec &spec, const QString &deptCode, const QString &begin,
                                     const QString &end);

// The records departmentRead reads. A failure: "打开数据库出现错误！".
platform::Outcome<QList<WageRow>> listDepartment(platform::Database &db, const WageTableSpec &spec,
                                                 const QString &mask, const QString &deptCode, const QString &begin,
                                                 const QString &end);

struct WageSearch {
    int field = 0;    // index into the spec's search fields
    QString text;     // LIKE pattern, as typed (no wildcard added; platform::likeTypedPattern)
    bool withDates = false;
    QString begin;
    QString end;
};

// The read of the records of all departments whose field is LIKE the text
// (numbers compared through their shortest text), in entry order; none for
// a field outside the fixed list.
std::optional<platform::ListingRead> searchRead(const WageTableSpec &spec, const WageSearch &search);

// The records searchRead reads. A failure, or a field outside the fixed
// list: "打开数据库出现错误！".
platform::Outcome<QList<WageRow>> searchRecords(platform::Database &db, const WageTableSpec &spec,
                                                const QString &mask, const WageSearch &search);

// The records a read lists (none: a search of a field outside the fixed
// list). A failure: "打开数据库出现错误！".
platform::Outcome<QList<WageRow>> listRecords(platform::Database &db, const WageTableSpec &spec, const QString &mask,
                                              const std::optional<platform::ListingRead> &read);

// Of the records keyed `ids`, those the read lists, as it lists them; asked
// inside a write's transaction (see ListingRead::prepareKeptTo). Throws
// platform::DbError.
QList<WageRow> listedRecords(platform::Database &db, const WageTableSpec &spec, const QString &mask,
                             const platform::ListingRead &read, const QList<int> &ids);

// Deletes the record; a record gone already (another copy deleted it since
// it was listed): RecordChangedError's notice; a failure: "访问数据库出现错误！"
// with a beep.
platform::Done deleteRecord(platform::Database &db, const WageTableSpec &spec, int id);

// The cells of the "合计" row over the listed rows' cells: the sum of each
// summed column (an empty or unreadable cell counts 0) in the shortest
// number text, every other cell empty; the caption cell is left empty too.
QStringList sumCells(const WageTableSpec &spec, const QList<QStringList> &rows);

} // namespace wagelist
