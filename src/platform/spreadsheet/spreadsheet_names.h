#pragma once

#include <QColor>
#include <QString>

namespace platform {

// Spreadsheet name of a 1-based column: 1 "A", 26 "Z", 27 "AA", 52 "AZ", 53 "BA"
// (base 26 without a zero digit). Empty for a number below 1.
QString columnLetters(int column);

// "A1"-style reference of a 1-based row and column.
QString cellReference(int row, int column);

// Colours are given as Excel colour numbers, which hold blue in the high byte
// and red in the low one (16711680 = 0xFF0000 is pure blue).
QColor colourFromExcel(quint32 excelColour);
quint32 rgbFromExcel(quint32 excelColour); // 0xRRGGBB

// The program writes .xlsx where the old design wrote .xls.
inline constexpr const char *WorkbookSuffix = ".xlsx";

// The name to propose in a save dialog for a workbook titled `title`: the
// title as a file name can hold it (platform::fileNameFromTitle), ".xlsx" after.
QString proposedWorkbookName(const QString &title);

// The chosen name made into the name of the file actually written: a name
// without extension gets ".xlsx"; a final ".xls" (any case) becomes ".xlsx",
// because the content is xlsx and a .xls name over it makes Excel complain;
// any other extension is kept.
QString workbookFileName(const QString &chosen);

// The chosen name without a final ".xls" or ".xlsx" in any letter case.
QString withoutWorkbookSuffix(const QString &chosen);

// Import windows accept only these extensions, compared as written
// (".xls" or ".xlsx", lower case), as the old ones accepted only ".xls".
bool hasReadableWorkbookSuffix(const QString &fileName);

// Filter for file dialogs choosing a workbook to read.
QString workbookOpenFilter();
// Filter for file dialogs choosing the name of a workbook to write.
QString workbookSaveFilter();

} // namespace platform
