#pragma once

#include "platform/spreadsheet/workbook_reader.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <vector>

struct zip;

namespace platform {

struct LibZipCalls;

// Reads .xlsx (Office Open XML) packages: shared and inline strings, numbers,
// truth values, errors, cached results of formulas, dates recognised by their
// number format in either date system.
class XlsxReader final : public WorkbookReader {
public:
    explicit XlsxReader(const QString &fileName); // throws SpreadsheetError
    ~XlsxReader() override;

    QStringList sheetNames() const override { return m_sheetNames; }

protected:
    SheetContent load(int index) override;

private:
    std::optional<QByteArray> entry(const QString &path) const;
    void readWorkbook();
    void readSharedStrings(const QString &path);
    void readStyles(const QString &path);

    const LibZipCalls *m_calls;
    ::zip *m_zip = nullptr;
    QStringList m_sheetNames;
    QStringList m_sheetPaths;
    std::vector<QString> m_sharedStrings;
    std::vector<bool> m_dateStyles; // by cell style index
    DateSystem m_dateSystem = DateSystem::Excel1900;
};

} // namespace platform
