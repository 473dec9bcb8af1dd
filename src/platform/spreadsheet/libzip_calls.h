#pragma once

#include "platform/shared_library.h"

#include <QString>
#include <zip.h>

// The calls of libzip the .xlsx reader makes, and those the tests make to
// build and open packages of their own.
#define CALVENTO_LIBZIP_CALLS(CALL)                                                                                    \
    CALL(zip_open)                                                                                                     \
    CALL(zip_discard)                                                                                                  \
    CALL(zip_name_locate)                                                                                              \
    CALL(zip_stat_init)                                                                                                \
    CALL(zip_stat_index)                                                                                               \
    CALL(zip_fopen_index)                                                                                              \
    CALL(zip_fread)                                                                                                    \
    CALL(zip_fclose)                                                                                                   \
    CALL(zip_source_buffer)                                                                                            \
    CALL(zip_file_add)                                                                                                 \
    CALL(zip_close)                                                                                                    \
    CALL(zip_stat)                                                                                                     \
    CALL(zip_fopen)

namespace platform {

CALVENTO_LIBRARY_CALLS(LibZipCalls, CALVENTO_LIBZIP_CALLS);

// libzip, loaded on first use; throws SpreadsheetError about reading
// `workbook` when it cannot be loaded or lacks a call.
const LibZipCalls &libZipLibrary(const QString &workbook);

} // namespace platform
