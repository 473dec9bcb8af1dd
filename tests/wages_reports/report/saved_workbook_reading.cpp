/*
 * Opens a saved workbook with the program's reader and hands tests its first sheet: rowTexts as a
 * grid of texts from row 1 and column A up to the last used row and column, isNumber as the kind
 * of one cell; each call opens the file anew.
 */
#include "saved_workbook_reading.h"

#include "platform/spreadsheet/workbook_reader.h"

namespace saved_workbook {

QList<QStringList> rowTexts(const QString &fileName)
{
    const std::unique_ptr<platform::WorkbookReader> book = platform::openWorkbook(fileName);
    const platform::SheetContent &sheet = book->firstSheet();
    QList<QStringList> rows;
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        QStringList row;
        for (int c = 1; c <= sheet.lastColumn(); ++c)
            row << sheet.text(r, c);
        rows << row;
    }
    return rows;
}

bool isNumber(const QString &fileName, int row, int column)
{
    const std::unique_ptr<platform::WorkbookReader> book = platform::openWorkbook(fileName);
    return book->firstSheet().cell(row, column).kind == platform::SheetCell::Kind::Number;
}

} // namespace saved_workbook
