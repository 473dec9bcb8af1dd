#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Worksheet;
}

namespace employee_commands {

struct ListTable {
    QStringList captions;        // one per column
    QList<QStringList> rows;     // caption then sub-items
};
// Title merged over the first row, captions in row 2, rows from row 3;
// column 2 and identity, number, time and date columns as text.
void writeEmployeeSheet(platform::Worksheet &sheet, const ListTable &table, const QString &title);

// The sheet above as a workbook under exactly `fileName`; throws
// platform::SpreadsheetError when it cannot be written.
void saveEmployeeSheet(const ListTable &table, const QString &title, const QString &fileName);

} // namespace employee_commands
