#pragma once

#include "platform/spreadsheet/workbook_reader.h"

namespace platform {

struct FreeXlCalls;

// Reads legacy .xls workbooks (BIFF5 and BIFF8 in an OLE compound file) through FreeXL.
class XlsReader final : public WorkbookReader {
public:
    explicit XlsReader(const QString &fileName); // throws SpreadsheetError
    ~XlsReader() override;

    QStringList sheetNames() const override { return m_sheetNames; }

protected:
    SheetContent load(int index) override;

private:
    const FreeXlCalls *m_calls;
    const void *m_handle = nullptr;
    QStringList m_sheetNames;
    DateSystem m_dateSystem = DateSystem::Excel1900;
};

} // namespace platform
