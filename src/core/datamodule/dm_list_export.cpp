// Lists saved as spreadsheet workbooks.
#include "core/datamodule/dm_hrms.h"

#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "platform/ui/dialogs.h"

#include <QTreeWidget>

namespace {

constexpr quint32 TitleColour = 0xFF0000; // blue in Excel's colour order
constexpr double TitleRowHeight = 300.0 / 7.0;

} // namespace

// Forwards to the platform helper, which turns a column number into the sheet's column letters.
QString ExcelColLetters(int column) { return platform::columnLetters(column); }

// Rows and sheet columns count from 1, and list columns from 0. Row 1 holds the title, bold in the
// title colour across the row and centred in cell (1,1); row 2 holds the header texts; top-level
// item i goes to row i + 3. List column c lands in sheet column c + 1, and child items are not
// written.
void TDMhrms::WriteListToSheet(platform::Worksheet &sheet, const QTreeWidget *list, const QString &title)
{
    const int columns = list->columnCount();
    sheet.setValue(1, 1, title);
    sheet.formatRow(1, [](platform::CellFormat &f) {
        f.bold = true;
        f.fontColour = TitleColour;
    });
    sheet.formatCell(1, 1, [](platform::CellFormat &f) {
        f.horizontal = platform::HorizontalAlignment::Center;
        f.vertical = platform::VerticalAlignment::Center;
    });
    // With zero columns the merge range would end before it starts, so none is requested.
    if (columns > 0)
        sheet.merge({1, 1, 1, columns});
    sheet.setRowHeight(1, TitleRowHeight);

    const QTreeWidgetItem *header = list->headerItem();
    for (int c = 0; c < columns; ++c)
        sheet.setValue(2, c + 1, header->text(c));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        for (int c = 0; c < columns; ++c)
            sheet.setValue(i + 3, c + 1, item->text(c));
    }
}

// Only a SpreadsheetError from save is caught: it is shown with the file name and the error's
// message on a new line, and the call returns false.
bool TDMhrms::ExportListToExcel(const QTreeWidget *list, const QString &title, const QString &fileName)
{
    platform::WorkbookWriter writer(title);
    WriteListToSheet(writer.addSheet(), list, title);
    try {
        writer.save(fileName);
    } catch (const platform::SpreadsheetError &e) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::ExcelExportFailed + fileName + u'\n' + e.message(),
                         platform::DialogIcon::Error);
        return false;
    }
    return true;
}

// A cancelled dialog gives an empty string, which callers can test before exporting. A chosen name
// passes through workbookFileName, and the name proposed from the title goes in the request's
// directory field.
QString TDMhrms::AskExcelFileName(const QString &title)
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    request.directory = platform::proposedWorkbookName(title);
    request.filter = platform::workbookSaveFilter();
    request.defaultSuffix = QStringLiteral("xlsx");
    const QString chosen = platform::dialogs().chooseFile(request);
    return chosen.isEmpty() ? QString() : platform::workbookFileName(chosen);
}
