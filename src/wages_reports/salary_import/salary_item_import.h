#pragma once

#include "payroll/month/salary_month.h"
#include "platform/outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class Database;
class SheetContent;
}

// Salary item values from a workbook into a salary month: row 1 holds the
// key heading and the item names, each further row an employee's key (name
// or number) and his values. Read, check, match and write; the window and
// the benchmark both go through here.
namespace wages_reports {

enum class ImportKey { ByName, ByNumber };

// "员工姓名" / "员工编号", the heading row 1, column 1 must hold.
QString keyHeading(ImportKey key);

// Headings are read from columns 1 to this one (the key and 48 items).
constexpr int LastHeadingColumn = 49;

// Told each time a pass has done a further hundredth of its work, with the
// share done (0 to 100), and with 0 when it ends.
using ImportProgress = std::function<void(int percent)>;

struct ItemHeadings {
    bool passed = false;
    QString refusal;      // the line telling a wrong key heading
    QStringList captions; // the list's columns: the key heading, then the items
    QList<int> columns;   // of each item (captions from the second on): its column on the sheet
    int itemCount() const { return int(columns.size()); }
    // "符合要求可以导入  共 n 工资项目"
    QString acceptedLine() const;
};

// Checks the key heading and takes each non-empty heading of columns 1 to 49
// as a column of the list; an empty heading leaves its column out.
ItemHeadings readItemHeadings(const platform::SheetContent &sheet, ImportKey key);

struct ItemRow {
    QString key;
    int employeeId = 0;
    QStringList values; // one per item, "0" for an empty cell
    bool inMonth = false; // the employee had a row of the month when the list was read
};

struct ItemRows {
    QList<ItemRow> rows;     // the matched employees, in sheet order
    QStringList lines;       // for the memo: keys not found, several found
    bool matchFailed = false; // the employees could not be read: nothing matched
    // "共计 n 人"
    QString countLine() const;
};

// The not-deleted employees, read once, matched by name or number as the
// database compares (Latin letters without regard to case, values as
// stored). Throws platform::DbError.
class ImportEmployees {
public:
    ImportEmployees(platform::Database &db, ImportKey key);
    // The id of the one employee with that key; 0 when several have it (their
    // department/name lines, in id order, go to `lines`), -1 when none has.
    int find(const QString &key, QStringList &lines) const;

private:
    struct Employee {
        int id = 0;
        QString name;
        QString dept;
    };
    QList<Employee> m_employees;
    QHash<QString, QList<qsizetype>> m_byKey;
};

// The rows from row 2 down to the first empty key cell (or the sheet's last
// row); rows whose key matches no one or several are left out with their
// lines.
ItemRows readItemRows(platform::Database &db, const platform::SheetContent &sheet, const ItemHeadings &headings,
                      ImportKey key, const ImportProgress &progress = {});

// Marks the rows whose employee has a row of the month now (ItemRow::inMonth).
// Throws platform::DbError.
void markRowsInMonth(platform::Database &db, const payroll::SalaryMonth &month, QList<ItemRow> &rows);

// Writes the rows' values into the items of the month named by `items`,
// by name, as the month stores them: all in one transaction under the
// month's lock, which reads the month's item list first. An item the month
// lacks gets its line and is passed over. Every value is checked first; one
// that is no number writes nothing, each such value getting its line. Then
// one UPDATE per row: a failure writes nothing (the engine's words go to the
// lines). An employee without a row of the month changes nothing, but a row
// marked inMonth that is gone (another copy deleted it, or made the month
// anew) writes nothing at all and answers with RecordChangedError's notice.
platform::Done importSalaryItems(platform::Database &db, const payroll::SalaryMonth &month, const QStringList &items,
                                 const QList<ItemRow> &rows, QStringList &lines,
                                 const ImportProgress &progress = {});

} // namespace wages_reports
