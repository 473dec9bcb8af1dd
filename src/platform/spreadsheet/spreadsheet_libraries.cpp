#include "platform/spreadsheet/spreadsheet_libraries.h"

#include "platform/spreadsheet/freexl_calls.h"
#include "platform/spreadsheet/libzip_calls.h"
#include "platform/spreadsheet/read_failures.h"
#include "platform/spreadsheet/write_failures.h"
#include "platform/spreadsheet/xlsxwriter_calls.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {

namespace {

std::atomic<const char *> nextFileNameForTests{nullptr};

using Failure = SpreadsheetError (*)(const QString &workbook, const QString &why);

// A library and its calls; `problem` says why they cannot be used.
template <typename Calls>
struct LoadedLibrary {
    explicit LoadedLibrary(const char *fileName) : library(fileName)
    {
        const QString name = QString::fromStdString(library.fileName());
        if (!library.isLoaded()) {
            problem = QStringLiteral("无法加载电子表格组件%1，请安装它后再试。").arg(name);
            return;
        }
        CallResolver resolve(library);
        calls.resolveWith(resolve);
        if (!resolve.missing().empty())
            problem = QStringLiteral("电子表格组件%1缺少%2，请安装它的新版本后再试。")
                          .arg(name, QString::fromStdString(resolve.missing()));
    }

    SharedLibrary library;
    Calls calls;
    QString problem;
};

// Loaded on first use and kept for the life of the program. A library that
// cannot be used is looked for again the next time, so that installing it
// (as the message asks) needs no restart.
template <typename Calls>
const Calls &loaded(const char *fileName, const QString &workbook, Failure failure)
{
    if (const char *instead = nextFileNameForTests.exchange(nullptr)) {
        const LoadedLibrary<Calls> attempt(instead);
        if (!attempt.problem.isEmpty())
            throw failure(workbook, attempt.problem);
    }
    static std::mutex loading;
    static std::unique_ptr<const LoadedLibrary<Calls>> library;
    const std::lock_guard lock(loading);
    if (!library) {
        auto attempt = std::make_unique<const LoadedLibrary<Calls>>(fileName);
        if (!attempt->problem.isEmpty())
            throw failure(workbook, attempt->problem);
        library = std::move(attempt);
    }
    return library->calls;
}

} // namespace

void lookForNextSpreadsheetLibraryUnder(const char *fileName)
{
    nextFileNameForTests = fileName;
}

const XlsxWriterCalls &xlsxWriterLibrary(const QString &workbook)
{
    return loaded<XlsxWriterCalls>(CALVENTO_XLSXWRITER_FILE, workbook, &write_failures::cannotWrite);
}

const LibZipCalls &libZipLibrary(const QString &workbook)
{
    return loaded<LibZipCalls>(CALVENTO_LIBZIP_FILE, workbook, &read_failures::cannotRead);
}

const FreeXlCalls &freeXlLibrary(const QString &workbook)
{
    return loaded<FreeXlCalls>(CALVENTO_FREEXL_FILE, workbook, &read_failures::cannotRead);
}

} // namespace platform
