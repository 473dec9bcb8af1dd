#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A saved workbook read back through the program's reader, for tests whose
// own headers may not meet the spreadsheet's.
namespace saved_workbook {

// The texts of the first sheet, row by row from row 1 to its last used row,
// each row from column A to the last used column.
QList<QStringList> rowTexts(const QString &fileName);

// Whether the cell holds a number (rather than a text, or nothing).
bool isNumber(const QString &fileName, int row, int column);

} // namespace saved_workbook
