/*
 * Lists the libxlsxwriter functions the workbook writer uses as an X-macro,
 * CALVENTO_XLSXWRITER_CALLS, which expands its CALL argument once for each function name, and
 * hands that list under the name XlsxWriterCalls to CALVENTO_LIBRARY_CALLS from the shared-library
 * header. The list is the one place where the set of calls is named, so a libxlsxwriter function
 * the writer starts to use has to be added here too. Including xlsxwriter.h makes the declarations
 * of those functions visible where the list is expanded. xlsxWriterLibrary is the way in to the
 * loaded calls, and it takes the workbook name only to put it into its error.
 */
#pragma once

#include "platform/shared_library.h"

#include <QString>
#include <xlsxwriter.h>

// The calls of libxlsxwriter the workbook writer makes.
#define CALVENTO_XLSXWRITER_CALLS(CALL)                                                                                \
    CALL(workbook_new_opt)                                                                                             \
    CALL(workbook_set_properties)                                                                                      \
    CALL(workbook_add_worksheet)                                                                                       \
    CALL(workbook_add_format)                                                                                          \
    CALL(workbook_close)                                                                                               \
    CALL(format_set_bold)                                                                                              \
    CALL(format_set_font_name)                                                                                         \
    CALL(format_set_font_size)                                                                                         \
    CALL(format_set_font_color)                                                                                        \
    CALL(format_set_pattern)                                                                                           \
    CALL(format_set_bg_color)                                                                                          \
    CALL(format_set_border)                                                                                            \
    CALL(format_set_border_color)                                                                                      \
    CALL(format_set_align)                                                                                             \
    CALL(format_set_text_wrap)                                                                                         \
    CALL(format_set_num_format)                                                                                        \
    CALL(worksheet_set_column)                                                                                         \
    CALL(worksheet_set_row)                                                                                            \
    CALL(worksheet_merge_range)                                                                                        \
    CALL(worksheet_write_string)                                                                                       \
    CALL(worksheet_write_number)                                                                                       \
    CALL(worksheet_write_datetime)                                                                                     \
    CALL(worksheet_write_blank)                                                                                        \
    CALL(worksheet_set_landscape)                                                                                      \
    CALL(worksheet_set_paper)                                                                                          \
    CALL(worksheet_set_margins)                                                                                        \
    CALL(worksheet_repeat_rows)                                                                                        \
    CALL(worksheet_fit_to_pages)                                                                                       \
    CALL(lxw_strerror)

namespace platform {

// Each name reaches CALL as a bare identifier, so an entry has to be spelled exactly as the
// function is declared in xlsxwriter.h, with no prefix or arguments. The backslashes join the
// entries into one macro, so a line added to the list needs one as well, except when it becomes
// the last entry. At present that last entry is lxw_strerror.
CALVENTO_LIBRARY_CALLS(XlsxWriterCalls, CALVENTO_XLSXWRITER_CALLS);

// libxlsxwriter, loaded on first use; throws SpreadsheetError about writing
// `workbook` when it cannot be loaded or lacks a call.
const XlsxWriterCalls &xlsxWriterLibrary(const QString &workbook);

} // namespace platform
