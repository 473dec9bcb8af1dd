#pragma once

#include "core/layouts/grid_workbook_sheets.h"
#include "platform/report/grid_report.h"

#include <QString>
#include <vector>

// "Save as spreadsheet" of the grid print preview: each sheet holds ten
// printed pages (the title lines, the column header and those pages' rows, in
// the printed column order).
namespace grid_print {

inline constexpr int PagesPerSheet = 10;

// The sheets the workbook gets, ten printed pages each.
std::vector<SheetContent> gridSheets(const std::vector<platform::GridReportSpec> &grids);

// Writes the workbook; false with `error` set when it cannot be written.
bool writeGridWorkbook(const std::vector<platform::GridReportSpec> &grids, const QString &fileName, QString *error);

// Makes writeGridWorkbook, followed by showing the written file, the
// exporter of every grid preview. Called once at start-up.
void installGridWorkbookExport();

} // namespace grid_print
