#pragma once

namespace platform {

// The C libraries behind workbooks (xlsxwriter_calls.h, libzip_calls.h,
// freexl_calls.h) are opened the first time a workbook is written or read.

// For tests: the next of them to be loaded is looked for under `fileName`
// (a literal) instead of its own file name, once.
void lookForNextSpreadsheetLibraryUnder(const char *fileName);

} // namespace platform
