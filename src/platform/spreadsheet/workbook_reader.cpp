/*
 * Loads each sheet of a WorkbookReader subclass at most once, and picks the subclass for a file
 * from its first eight bytes.
 */
#include "platform/spreadsheet/workbook_reader.h"

#include "platform/spreadsheet/read_failures.h"
#include "platform/spreadsheet/xls_reader.h"
#include "platform/spreadsheet/xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

const SheetContent &WorkbookReader::sheet(int index)
{
    if (index < 0 || index >= sheetCount())
        throw read_failures::noSuchSheet(m_fileName, index);
    // operator[] creates an empty slot on first use; the sheet is loaded once, and the returned
    // reference stays valid for the reader's life because the map keeps the unique_ptr.
    auto &slot = m_loaded[index];
    if (!slot)
        slot = std::make_unique<SheetContent>(load(index));
    return *slot;
}

std::unique_ptr<WorkbookReader> openWorkbook(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.trimmed().isEmpty() || !info.exists() || info.isDir())
        throw read_failures::missing(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw read_failures::unreadable(fileName);
    // The zip check needs only the first four bytes and the compound-file check all eight;
    // anything else, including a shorter file, ends as notWorkbook.
    const QByteArray head = file.read(8);
    file.close();

    static const QByteArray zipPackage("PK\x03\x04", 4);
    static const QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(zipPackage))
        return std::make_unique<XlsxReader>(fileName);
    if (head == compoundFile)
        return std::make_unique<XlsReader>(fileName);
    throw read_failures::notWorkbook(fileName);
}

} // namespace platform
