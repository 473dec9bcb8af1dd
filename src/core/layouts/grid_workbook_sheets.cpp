/*
 * Writes sheet contents into a workbook. Each sheet gets its title lines, bold and centred across
 * the columns, then a bold header row that sets the column widths, then data rows typed as numbers
 * or text, with borders round the header and data. writeSheets adds the sheets in the given order
 * and saves once at the end.
 */
#include "core/layouts/grid_workbook_sheets.h"

#include "platform/spreadsheet/workbook_writer.h"

#include <algorithm>

namespace grid_print {

namespace {

bool isNumber(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong
           || t == QMetaType::Double || t == QMetaType::Float;
}

void writeSheet(platform::Worksheet &sheet, const SheetContent &content)
{
    // The column count comes from the captions; it decides the merge width and the bordered area.
    const int columnCount = int(content.captions.size());
    int line = 1;
    for (const QString &text : content.titleLines) {
        sheet.setText(line, 1, text);
        // Title lines are merged across the columns only when there are at least two.
        if (columnCount > 1)
            sheet.merge({line, 1, line, columnCount});
        sheet.formatCell(line, 1, [](platform::CellFormat &f) {
            f.bold = true;
            f.horizontal = platform::HorizontalAlignment::Center;
        });
        ++line;
    }
    const int headerLine = line;
    sheet.formatRow(line, [](platform::CellFormat &f) { f.bold = true; });
    for (int c = 0; c < columnCount; ++c) {
        sheet.setText(line, c + 1, content.captions.at(c));
        if (size_t(c) < content.widths.size())
            sheet.setColumnWidth(c + 1, std::max(4.0, content.widths[size_t(c)] / 7.0));
    }
    ++line;
    // Null values and empty texts leave the cell blank.
    for (const QVariantList &row : content.rows) {
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row.at(c);
            // A text as the list shows it is read as a spreadsheet reads a
            // typed value: amounts become numbers, ID card and bank numbers stay text.
            if (isNumber(v))
                sheet.setNumber(line, c + 1, v.toDouble());
            else if (!v.isNull() && !v.toString().isEmpty())
                sheet.setValue(line, c + 1, v.toString());
        }
        ++line;
    }
    // Borders run from the header to the last data line written; with no rows only the header row
    // is framed.
    if (columnCount > 0)
        sheet.setBorders({headerLine, 1, line - 1, columnCount});
}

} // namespace

void writeSheets(const std::vector<SheetContent> &sheets, const QString &title, const QString &fileName)
{
    platform::WorkbookWriter workbook(title);
    for (const SheetContent &content : sheets)
        writeSheet(workbook.addSheet(), content);
    // Saving comes after every sheet is written; a failure here throws platform::SpreadsheetError
    // to the caller.
    workbook.save(fileName);
}

} // namespace grid_print
