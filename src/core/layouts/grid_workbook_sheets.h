#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

// The sheets of a grid report saved as a spreadsheet, free of the report
// model (its page set-up and the workbook's share a name).
namespace grid_print {

struct SheetContent {
    QStringList titleLines;
    QStringList captions;      // the column header, "序号" first when numbered
    std::vector<double> widths; // pixels, as printed before scaling
    std::vector<QVariantList> rows;
};

// Throws platform::SpreadsheetError when the file cannot be written.
void writeSheets(const std::vector<SheetContent> &sheets, const QString &title, const QString &fileName);

} // namespace grid_print
