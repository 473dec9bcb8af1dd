#pragma once

#include "platform/spreadsheet/sheet_content.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace platform {

// A workbook opened for reading, .xlsx or legacy .xls alike. Sheets are read
// on first use and kept. Failures raise SpreadsheetError naming the file.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    QString fileName() const { return m_fileName; }
    virtual QStringList sheetNames() const = 0;
    int sheetCount() const { return int(sheetNames().size()); }

    // 0-based; a sheet that is not there is an error naming the file.
    const SheetContent &sheet(int index);
    const SheetContent &firstSheet() { return sheet(0); }

protected:
    explicit WorkbookReader(QString fileName) : m_fileName(std::move(fileName)) {}
    virtual SheetContent load(int index) = 0;

private:
    QString m_fileName;
    std::map<int, std::unique_ptr<SheetContent>> m_loaded;
};

// Opens a workbook, choosing the reader by the file's content (an .xlsx file
// is a zip package, a .xls file an OLE compound file), whatever its name says.
std::unique_ptr<WorkbookReader> openWorkbook(const QString &fileName);

} // namespace platform
