/*
 * Writes an employee list to a spreadsheet and saves it as a workbook. writeEmployeeSheet puts the
 * title in the first row in bold and colour, merges it across every caption column, writes the
 * captions in row 2 and the table rows from row 3. saveEmployeeSheet creates a workbook named
 * after the title, has writeEmployeeSheet fill its one sheet, then saves it under the given name.
 */
#include "employees/browser/employee_sheet.h"

#include "platform/spreadsheet/cell_format.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "platform/spreadsheet/worksheet.h"

namespace employee_commands {

namespace {

constexpr quint32 TitleColour = 0xFF0000; // blue in Excel's colour order
// Height of the title row, 300 / 7 ≈ 42.86 in the worksheet's row-height unit.
constexpr double TitleRowHeight = 300.0 / 7.0;

// True when the caption holds any of the four fragments anywhere, so "身份证号码" and "出生日期" both
// match. Their cells get the text format.
bool keepsText(const QString &caption)
{
    for (const char *part : {"身份", "号", "时间", "日"})
        if (caption.contains(QString::fromUtf8(part)))
            return true;
    return false;
}

} // namespace

void writeEmployeeSheet(platform::Worksheet &sheet, const ListTable &table, const QString &title)
{
    const int columns = int(table.captions.size());
    sheet.setValue(1, 1, title);
    sheet.formatRow(1, [](platform::CellFormat &f) {
        f.bold = true;
        f.fontColour = TitleColour;
    });
    sheet.formatCell(1, 1, [](platform::CellFormat &f) {
        f.horizontal = platform::HorizontalAlignment::Center;
        f.vertical = platform::VerticalAlignment::Center;
    });
    // With no captions there is no range to merge, so the title stays in a single cell.
    if (columns > 0)
        sheet.merge({1, 1, 1, columns});
    sheet.setRowHeight(1, TitleRowHeight);
    for (int c = 0; c < columns; ++c)
        sheet.setValue(2, c + 1, table.captions.at(c));
    int row = 3;
    for (const QStringList &item : table.rows) {
        // Each row is cut at the caption count, and a short row leaves its remaining cells unset.
        for (int c = 0; c < int(item.size()) && c < columns; ++c) {
            // Column 2 is always text, whatever its caption. The format is set before the value is
            // written.
            if (c == 1 || keepsText(table.captions.at(c)))
                sheet.setNumberFormat(row, c + 1, platform::TextFormat);
            sheet.setValue(row, c + 1, item.at(c));
        }
        ++row;
    }
}

void saveEmployeeSheet(const ListTable &table, const QString &title, const QString &fileName)
{
    platform::WorkbookWriter writer(title);
    writeEmployeeSheet(writer.addSheet(), table, title);
    writer.save(fileName);
}

} // namespace employee_commands
