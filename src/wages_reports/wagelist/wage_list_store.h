#pragma once

#include "platform/db/database.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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

// A record as a write stored it: its key and the values it wrote, by the
// field names the list reads (the employee's number, name and department as
// the writer found them on file). A write of a few fields (a new price and
// the amount it gives) holds only those.
struct WrittenRecord {
    int id = 0;
    QVariantMap values;
    bool operator==(const WrittenRecord &) const = default;
};

// Adds a record written to what a run of writes wrote; a record written
// again takes the place of its earlier values.
void noteWritten(QList<WrittenRecord> &written, const WrittenRecord &record);

// The list row of a written record as the list's read would give it: each
// column's text from the written values, in the mask; a column whose field
// the write did not write keeps its text in `kept` (the row as listed).
WageRow writtenRow(const WageTableSpec &spec, const QString &mask, const WrittenRecord &record,
                   const QStringList &kept = {});

// The mask of the table's amounts: its setting, "0.0000" when missing or empty.
QString readMask(const WageTableSpec &spec);

// The records of employees of the department subtree dated from `begin` to
// `end` ("yyyy-mm-dd", both included). A failure: "打开数据库出现错误！".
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

// The records of all departments whose field is LIKE the text (numbers
// compared through their shortest text). A failure, or a field outside the
// fixed list: "打开数据库出现错误！".
platform::Outcome<QList<WageRow>> searchRecords(platform::Database &db, const WageTableSpec &spec,
                                                const QString &mask, const WageSearch &search);

// Deletes the record; a failure: "访问数据库出现错误！" with a beep.
platform::Done deleteRecord(platform::Database &db, const WageTableSpec &spec, int id);

// The cells of the "合计" row over the listed rows' cells: the sum of each
// summed column (an empty or unreadable cell counts 0) in the shortest
// number text, every other cell empty; the caption cell is left empty too.
QStringList sumCells(const WageTableSpec &spec, const QList<QStringList> &rows);

} // namespace wagelist
