#pragma once

#include "platform/spreadsheet/worksheet.h"

#include <QString>
#include <deque>

namespace platform {

// A new .xlsx workbook: sheets are filled in memory and written in one go by
// save(), which replaces the target only once the whole file is written.
class WorkbookWriter {
public:
    // The title goes into the document's properties (where Excel showed it as
    // the window caption of the automation session).
    explicit WorkbookWriter(QString title = {}) : m_title(std::move(title)) {}

    // A new sheet at the end. An empty name gives "Sheet1", "Sheet2", ...; characters a
    // sheet name cannot hold ([]:*?/\) become "_", and it is cut to 31 characters.
    Worksheet &addSheet(const QString &name = {});
    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet &sheet(int index) { return m_sheets.at(index); } // 0-based
    const Worksheet &sheet(int index) const { return m_sheets.at(index); }

    // Throws SpreadsheetError naming the file when it cannot be written; an
    // older file of that name is then left as it was.
    void save(const QString &fileName) const;

private:
    QString m_title;
    std::deque<Worksheet> m_sheets;
};

} // namespace platform
