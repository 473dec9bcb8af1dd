/*
 * Writes the sheets collected by WorkbookWriter::addSheet into an .xlsx file through the
 * xlsxwriter calls, loaded on first save. save builds the whole workbook in a hidden partial file
 * beside the target, writes each sheet with a SheetWriter that takes its cell formats from one
 * FormatCache shared by all sheets, and renames the partial file over the target only once the
 * library has closed it without error. Rows and columns are 1-based here, range-checked, then
 * passed on 0-based; any failure throws SpreadsheetError naming the target and deletes the partial
 * file.
 */
#include "platform/spreadsheet/workbook_writer.h"

#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/write_failures.h"
#include "platform/spreadsheet/xlsxwriter_calls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <map>

namespace platform {

namespace {

constexpr int MaxCellText = 32767;
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// A4 and any value the switch does not list get the A4 code.
uint8_t excelPaperCode(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A3: return 8;
    case PaperSize::B4: return 12;
    case PaperSize::A4: break;
    }
    return 9;
}

// Report units as the file's inches, to a thousandth: the usual 0.7 stays 0.7.
double inches(double units) { return std::round(units / kReportUnitsPerInch * 1000) / 1000; }

QString sheetNameFrom(const QString &wanted, int number)
{
    // Characters a sheet name may not hold become '_', then the name is cut to 31 characters; a
    // blank result becomes "Sheet" plus the sheet's number, and "Q1/Q2" gives "Q1_Q2".
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = wanted;
    name.replace(forbidden, QStringLiteral("_"));
    name = name.left(31);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Sheet%1").arg(number);
    return name;
}

lxw_format_alignments horizontalOf(HorizontalAlignment a)
{
    switch (a) {
    case HorizontalAlignment::Left: return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Center: return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right: return LXW_ALIGN_RIGHT;
    // General, and any unlisted value, leaves alignment to the library; get() asks only for values
    // other than General.
    default: return LXW_ALIGN_NONE;
    }
}

lxw_format_alignments verticalOf(VerticalAlignment a)
{
    switch (a) {
    case VerticalAlignment::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case VerticalAlignment::Top: return LXW_ALIGN_VERTICAL_TOP;
    default: return LXW_ALIGN_NONE;
    }
}

// One lxw_format per distinct CellFormat; none for the default look.
class FormatCache {
public:
    FormatCache(const XlsxWriterCalls &lxw, lxw_workbook *workbook) : m_lxw(lxw), m_workbook(workbook) {}

    lxw_format *get(const CellFormat &f)
    {
        // Cells with the default look are written with a null format, so only cells that differ
        // from it create formats.
        if (f == CellFormat{})
            return nullptr;
        const QString key = keyOf(f);
        if (auto it = m_formats.find(key); it != m_formats.end())
            return it->second;
        // The workbook owns each format it creates, so the cache keeps plain pointers that stay
        // valid until workbook_close and shares them across every sheet of the workbook.
        lxw_format *format = m_lxw.workbook_add_format(m_workbook);
        if (f.bold)
            m_lxw.format_set_bold(format);
        if (!f.fontName.isEmpty())
            m_lxw.format_set_font_name(format, f.fontName.toUtf8().constData());
        if (f.fontSize > 0)
            m_lxw.format_set_font_size(format, f.fontSize);
        if (f.fontColour)
            m_lxw.format_set_font_color(format, rgbFromExcel(*f.fontColour));
        if (f.fillColour) {
            m_lxw.format_set_pattern(format, LXW_PATTERN_SOLID);
            m_lxw.format_set_bg_color(format, rgbFromExcel(*f.fillColour));
        }
        if (f.thinBorder) {
            m_lxw.format_set_border(format, LXW_BORDER_THIN);
            m_lxw.format_set_border_color(format, LXW_COLOR_BLACK);
        }
        // format_set_align takes horizontal and vertical values alike, so two calls set both on
        // one format.
        if (f.horizontal != HorizontalAlignment::General)
            m_lxw.format_set_align(format, horizontalOf(f.horizontal));
        if (f.vertical != VerticalAlignment::Bottom)
            m_lxw.format_set_align(format, verticalOf(f.vertical));
        if (f.wrapText)
            m_lxw.format_set_text_wrap(format);
        if (!f.numberFormat.isEmpty())
            m_lxw.format_set_num_format(format, f.numberFormat.toUtf8().constData());
        m_formats.emplace(key, format);
        return format;
    }

private:
    static QString keyOf(const CellFormat &f)
    {
        // Every field goes into the key, with an unset colour as -1; the number format is appended
        // after the last '|' rather than substituted.
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
                   .arg(int(f.bold))
                   .arg(f.fontName)
                   .arg(f.fontSize)
                   .arg(f.fontColour ? qint64(*f.fontColour) : -1)
                   .arg(f.fillColour ? qint64(*f.fillColour) : -1)
                   .arg(int(f.thinBorder))
                   .arg(int(f.horizontal))
                   .arg(int(f.vertical))
                   .arg(int(f.wrapText))
               + f.numberFormat;
    }

    const XlsxWriterCalls &m_lxw;
    lxw_workbook *m_workbook;
    std::map<QString, lxw_format *> m_formats;
};

class SheetWriter {
public:
    SheetWriter(const XlsxWriterCalls &lxw, lxw_worksheet *sheet, FormatCache &formats, const QString &fileName)
        : m_lxw(lxw), m_sheet(sheet), m_formats(formats), m_fileName(fileName) {}

    void write(const Worksheet &source)
    {
        // The -1 on every index turns the program's 1-based rows and columns into the library's
        // 0-based ones; each is range-checked first, so an out-of-range one fails with its own
        // message.
        for (const auto &[column, width] : source.columnWidths()) {
            checkColumn(column);
            check(m_lxw.worksheet_set_column(m_sheet, column - 1, column - 1, width, nullptr));
        }
        // Rows with a height, a format or both are gathered into one ordered set, so each row gets
        // a single worksheet_set_row call; a formatted row without a height keeps the default
        // height.
        std::map<int, bool> rows;
        for (const auto &[row, height] : source.rowHeights())
            rows[row] = true;
        for (const auto &[row, format] : source.rowFormats())
            rows[row] = true;
        for (const auto &[row, unused] : rows) {
            checkRow(row);
            const auto height = source.rowHeights().find(row);
            const auto format = source.rowFormats().find(row);
            check(m_lxw.worksheet_set_row(m_sheet, row - 1,
                                    height == source.rowHeights().end() ? LXW_DEF_ROW_HEIGHT : height->second,
                                    format == source.rowFormats().end() ? nullptr : m_formats.get(format->second)));
        }
        // Merges go before the cells: merge_range writes empty text into the top-left cell with
        // that cell's format, and the cells loop then writes the real value over it.
        for (const CellRange &m : source.merges()) {
            checkRow(m.lastRow);
            checkColumn(m.lastColumn);
            const Worksheet::Cell *first = source.cell(m.firstRow, m.firstColumn);
            check(m_lxw.worksheet_merge_range(m_sheet, m.firstRow - 1, m.firstColumn - 1, m.lastRow - 1,
                                        m.lastColumn - 1, "", first ? m_formats.get(first->format) : nullptr));
        }
        for (const auto &[row, cells] : source.rows()) {
            checkRow(row);
            for (const auto &[column, cell] : cells) {
                checkColumn(column);
                writeCell(row - 1, column - 1, cell);
            }
        }
        writePageSetup(source.pageSetup());
    }

private:
    void writeCell(lxw_row_t row, lxw_col_t column, const Worksheet::Cell &cell)
    {
        lxw_format *format = m_formats.get(cell.format);
        if (const auto *text = std::get_if<QString>(&cell.value)) {
            // The writer takes C strings, and a workbook holds no NUL: it is
            // left out, as the database layer leaves it out of stored texts.
            const QString whole = text->contains(QChar(u'\0')) ? QString(*text).remove(QChar(u'\0')) : *text;
            // Text is cut to MaxCellText UTF-16 units before it is encoded as UTF-8.
            check(m_lxw.worksheet_write_string(m_sheet, row, column, whole.left(MaxCellText).toUtf8().constData(),
                                         format));
        } else if (const auto *number = std::get_if<double>(&cell.value)) {
            check(m_lxw.worksheet_write_number(m_sheet, row, column, *number, format));
        } else if (const auto *moment = std::get_if<QDateTime>(&cell.value)) {
            const QDate d = moment->date();
            const QTime t = moment->time();
            // Years outside 1900 to 9999 are written as "yyyy-MM-dd" text, keeping the cell's
            // format, instead of a date value.
            if (d.year() < 1900 || d.year() > 9999) {
                check(m_lxw.worksheet_write_string(
                    m_sheet, row, column, moment->toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(), format));
                return;
            }
            // Milliseconds become a fraction of the second: 10:30:15.250 is written with seconds
            // 15.25.
            lxw_datetime value{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            check(m_lxw.worksheet_write_datetime(m_sheet, row, column, &value, format));
        } else if (format) {
            check(m_lxw.worksheet_write_blank(m_sheet, row, column, format));
        }
    }

    void writePageSetup(const PageSetup &page)
    {
        if (page.orientation == Orientation::Landscape)
            m_lxw.worksheet_set_landscape(m_sheet);
        if (page.paper)
            m_lxw.worksheet_set_paper(m_sheet, excelPaperCode(*page.paper));
        const QMarginsF &m = page.margins;
        m_lxw.worksheet_set_margins(m_sheet, inches(m.left()), inches(m.right()), inches(m.top()), inches(m.bottom()));
        // Repeated rows need a positive first row and a last row not before it; otherwise none are
        // set.
        if (page.repeatFirstRow > 0 && page.repeatLastRow >= page.repeatFirstRow)
            check(m_lxw.worksheet_repeat_rows(m_sheet, page.repeatFirstRow - 1, page.repeatLastRow - 1));
        if (page.fitToPageWidth)
            m_lxw.worksheet_fit_to_pages(m_sheet, 1, 0);
    }

    void checkRow(int row) const
    {
        if (row < 1 || row > MaxRows)
            fail(QStringLiteral("第%1行超出了工作表的范围").arg(row));
    }
    void checkColumn(int column) const
    {
        if (column < 1 || column > MaxColumns)
            fail(QStringLiteral("第%1列超出了工作表的范围").arg(column));
    }
    // Every library error becomes a SpreadsheetError with the library's own text, named after the
    // target file, not the partial file.
    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            fail(QString::fromUtf8(m_lxw.lxw_strerror(error)));
    }
    [[noreturn]] void fail(const QString &why) const
    {
        throw write_failures::cannotWrite(m_fileName, why);
    }

    const XlsxWriterCalls &m_lxw;
    lxw_worksheet *m_sheet;
    FormatCache &m_formats;
    QString m_fileName;
};

} // namespace

Worksheet &WorkbookWriter::addSheet(const QString &name)
{
    // Names are compared without letter case; each retry appends "(2)", "(3)" and so on to the
    // cleaned name, cut short enough to stay within 31 characters, so a second "Report" becomes
    // "Report(2)" and a blank name on the third sheet gives "Sheet3".
    QString sheetName = sheetNameFrom(name, sheetCount() + 1);
    const auto taken = [this](const QString &candidate) {
        for (const Worksheet &s : m_sheets)
            if (s.name().compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (int n = 2; taken(sheetName); ++n) {
        const QString suffix = QStringLiteral("(%1)").arg(n);
        sheetName = sheetNameFrom(name, sheetCount() + 1).left(31 - suffix.size()) + suffix;
    }
    // m_sheets is a deque, so the reference returned here stays valid when later sheets are added.
    return m_sheets.emplace_back(sheetName);
}

void WorkbookWriter::save(const QString &fileName) const
{
    const QFileInfo target(fileName);
    // The workbook is built in a hidden file beside the target, "/out/r.xlsx" building
    // "/out/.r.xlsx.part", and renamed over the target only when complete, so a failure before the
    // rename leaves any earlier file under that name as it was.
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    const QByteArray partialPath = QFile::encodeName(partial);
    // Each error built here first deletes the partial file; callers throw what it returns.
    const auto cannotWrite = [&](const QString &why) {
        QFile::remove(partial);
        return write_failures::cannotWrite(fileName, why);
    };
    if (!target.absoluteDir().exists())
        throw cannotWrite(QStringLiteral("文件夹不存在"));
    // The folder is checked before the library is loaded; xlsxWriterLibrary throws its own error
    // naming the file if the library cannot be used.
    const XlsxWriterCalls &lxw = xlsxWriterLibrary(fileName);

    lxw_workbook_options options{};
    lxw_workbook *workbook = lxw.workbook_new_opt(partialPath.constData(), &options);
    if (!workbook)
        throw cannotWrite(QStringLiteral("无法创建文件"));

    // title must outlive the properties, which point into it; they are applied only for a
    // non-empty title.
    const QByteArray title = m_title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    if (!m_title.isEmpty())
        lxw.workbook_set_properties(workbook, &properties);

    try {
        FormatCache formats(lxw, workbook);
        // A workbook with no sheets still gets one empty "Sheet1".
        std::deque<Worksheet> fallback;
        const std::deque<Worksheet> &sheets = m_sheets.empty() ? fallback : m_sheets;
        if (m_sheets.empty())
            fallback.emplace_back(QStringLiteral("Sheet1"));
        for (const Worksheet &source : sheets) {
            lxw_worksheet *sheet = lxw.workbook_add_worksheet(workbook, source.name().toUtf8().constData());
            if (!sheet)
                throw cannotWrite(QStringLiteral("工作表名称“%1”无效").arg(source.name()));
            SheetWriter(lxw, sheet, formats, fileName).write(source);
        }
    } catch (...) {
        // The workbook is closed even on failure, so the library releases it before the partial
        // file is removed and the original exception goes on.
        lxw.workbook_close(workbook);
        QFile::remove(partial);
        throw;
    }
    // workbook_close is where the library writes the file, so errors found while writing show up
    // here.
    const lxw_error closed = lxw.workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        throw cannotWrite(QString::fromUtf8(lxw.lxw_strerror(closed)));
    if (std::rename(partialPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw cannotWrite(QStringLiteral("文件可能正被其他程序使用"));
}

} // namespace platform
