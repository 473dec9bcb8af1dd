/*
 * Reads a legacy workbook through the FreeXL function table. The constructor opens the file,
 * checks it, and records the sheet names and date system, leaving the handle open for later load
 * calls. On any failure the constructor closes the handle before throwing; otherwise the
 * destructor closes it. load selects one sheet, visits every cell within its reported dimensions,
 * and turns each one into a SheetCell. Date cells arrive as text, so load rebuilds their date
 * serials from that text.
 */
#include "platform/spreadsheet/xls_reader.h"

#include "platform/spreadsheet/freexl_calls.h"
#include "platform/spreadsheet/read_failures.h"

#include <QFile>

namespace platform {

XlsReader::XlsReader(const QString &fileName) : WorkbookReader(fileName), m_calls(&freeXlLibrary(fileName))
{
    const int opened = m_calls->freexl_open(QFile::encodeName(fileName).constData(), &m_handle);
    // Throwing from a constructor skips the destructor, so fail closes the handle itself and nulls
    // it before throwing.
    const auto fail = [this](const SpreadsheetError &error) {
        if (m_handle)
            m_calls->freexl_close(m_handle);
        m_handle = nullptr;
        throw error;
    };
    // A missing file gets its own error; any other open failure is reported as not being a
    // workbook.
    if (opened == FREEXL_FILE_NOT_FOUND)
        fail(read_failures::missing(fileName));
    if (opened != FREEXL_OK)
        fail(read_failures::notWorkbook(fileName));

    unsigned int info = 0;
    if (m_calls->freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        fail(read_failures::protectedByPassword(fileName));
    // Sheets of a workbook in 1904 date mode carry that date system, so its serials are counted
    // from the other base.
    if (m_calls->freexl_get_info(m_handle, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK && info == FREEXL_BIFF_DATEMODE_1904)
        m_dateSystem = DateSystem::Excel1904;
    unsigned int sheets = 0;
    if (m_calls->freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        fail(read_failures::damaged(fileName));
    for (unsigned int i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        if (m_calls->freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            fail(read_failures::damaged(fileName));
        // A null name becomes an empty string, keeping one name per sheet index.
        m_sheetNames << QString::fromUtf8(name ? name : "");
    }
}

XlsReader::~XlsReader()
{
    if (m_handle)
        m_calls->freexl_close(m_handle);
}

SheetContent XlsReader::load(int index)
{
    // m_sheetNames.at throws for an index outside the sheet list.
    SheetContent content(m_sheetNames.at(index), m_dateSystem);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (m_calls->freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK
        || m_calls->freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        throw read_failures::damaged(fileName());
    // Reserves space for the full rectangle, which is the most cells the loops can set.
    content.reserve(std::size_t(rows) * columns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            // One unreadable cell fails the whole sheet with a damaged-file error.
            if (m_calls->freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK)
                throw read_failures::damaged(fileName());
            SheetCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = SheetCell::ofNumber(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell = SheetCell::ofNumber(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell = SheetCell::ofText(QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                // FreeXL hands dates over as text; the serial number is made again from it.
                const QString shown = QString::fromUtf8(value.value.text_value);
                QDateTime moment;
                // DATE text is read as a date at midnight and DATETIME text as a date with time.
                // TIME text leaves moment invalid and is read as a time of day below.
                if (value.type == FREEXL_CELL_DATE)
                    moment = QDateTime(QDate::fromString(shown, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
                else if (value.type == FREEXL_CELL_DATETIME)
                    moment = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                if (moment.isValid()) {
                    cell = SheetCell::ofDate(serialFromDateTime(moment, m_dateSystem), m_dateSystem);
                } else if (const QTime time = QTime::fromString(shown, QStringLiteral("hh:mm:ss")); time.isValid()) {
                    // A time alone becomes a fraction of a day: 12:00:00 is 43200000 ms, divided
                    // by 86400000 gives 0.5.
                    cell = SheetCell::ofDate(time.msecsSinceStartOfDay() / 86400000.0, m_dateSystem);
                } else {
                    // Date text that fits none of the patterns is kept as text rather than lost.
                    cell = SheetCell::ofText(shown);
                }
                break;
            }
            default:
                // Other cell types, empty cells among them, are left out of the content entirely.
                continue;
            }
            // FreeXL's 0-based row and column become the 1-based positions SheetContent uses.
            content.set(int(r) + 1, int(c) + 1, std::move(cell));
        }
    }
    return content;
}

} // namespace platform
