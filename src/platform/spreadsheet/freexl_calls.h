#pragma once

#include "platform/shared_library.h"

#include <QString>
#include <freexl.h>

// The calls of FreeXL the .xls reader makes.
#define CALVENTO_FREEXL_CALLS(CALL)                                                                                    \
    CALL(freexl_open)                                                                                                  \
    CALL(freexl_close)                                                                                                 \
    CALL(freexl_get_info)                                                                                              \
    CALL(freexl_get_worksheet_name)                                                                                    \
    CALL(freexl_select_active_worksheet)                                                                               \
    CALL(freexl_worksheet_dimensions)                                                                                  \
    CALL(freexl_get_cell_value)

namespace platform {

CALVENTO_LIBRARY_CALLS(FreeXlCalls, CALVENTO_FREEXL_CALLS);

// FreeXL, loaded on first use; throws SpreadsheetError about reading
// `workbook` when it cannot be loaded or lacks a call.
const FreeXlCalls &freeXlLibrary(const QString &workbook);

} // namespace platform
