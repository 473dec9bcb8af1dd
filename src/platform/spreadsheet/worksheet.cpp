/*
 * Holds one worksheet as a map of rows to maps of columns, and creates a cell only when something
 * writes or formats it. cellAt is the only place that makes cells, and it seeds each new cell's
 * format from any format laid on its row. The value setters store one variant alternative each:
 * setValue reads typed text, and setDate/setDateTime add a default number format. Format changes
 * are callbacks run on each affected cell's format. merge keeps the merge list free of overlaps,
 * copyRow reuses it, and columnWidths estimates widths from the shown text.
 */
#include "platform/spreadsheet/worksheet.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Width of a text in columns of a fixed-width font: 2 for a Chinese (or any
// other non-ASCII) character, 1 otherwise; the longest line counts.
int textWidth(const QString &text)
{
    // widest holds the longest finished line and width the line being counted, so "ab\n中文x" gives
    // max(2, 2+2+1) = 5.
    int widest = 0;
    int width = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            widest = std::max(widest, width);
            width = 0;
        } else if (!c.isLowSurrogate()) {
            width += c.unicode() < 0x80 ? 1 : 2;
        }
    }
    return std::max(widest, width);
}

// Estimates how many columns a cell's shown value needs: text through textWidth, numbers as
// formatted, dates by their default format's length, and empty cells as 0.
int shownWidth(const Worksheet::Cell &cell)
{
    if (const auto *text = std::get_if<QString>(&cell.value))
        return textWidth(*text);
    if (const auto *number = std::get_if<double>(&cell.value)) {
        const QString &format = cell.format.numberFormat;
        const qsizetype point = format.indexOf(u'.');
        // Counts every character after the first '.', so "0.00" gives 2 and "#,##0.000" gives 3; a
        // format without a point gives 0.
        const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
        QString shown = format.isEmpty() ? plainNumberText(*number) : QString::number(*number, 'f', decimals);
        int width = int(shown.size());
        if (format.contains(u','))
            width += int(std::log10(std::max(1.0, std::fabs(*number))) / 3);
        return width;
    }
    if (std::holds_alternative<QDateTime>(cell.value))
        return cell.dateHasTime ? 19 : 10;
    return 0;
}

// Fitted widths are clamped between these two values in columnWidths.
constexpr double DefaultColumnWidth = 8.43;
constexpr double WidestFittedColumn = 60;

} // namespace

// Finds or creates a cell. The row's format is copied only when the cell is created, so a later
// formatRow reaches existing cells through its own loop. References stay valid because std::map
// nodes never move.
Worksheet::Cell &Worksheet::cellAt(int row, int column)
{
    auto &cells = m_rows[row];
    auto it = cells.find(column);
    if (it != cells.end())
        return it->second;
    Cell fresh;
    if (auto rowFormat = m_rowFormats.find(row); rowFormat != m_rowFormats.end())
        fresh.format = rowFormat->second;
    return cells.emplace(column, std::move(fresh)).first->second;
}

// A read-only lookup that creates nothing; it returns nullptr for any cell never written or
// formatted.
const Worksheet::Cell *Worksheet::cell(int row, int column) const
{
    const auto r = m_rows.find(row);
    if (r == m_rows.end())
        return nullptr;
    const auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

void Worksheet::setValue(int row, int column, const QString &shown)
{
    // The cell is created before the empty check, so clearing a never-touched cell still creates
    // it, and its format is kept.
    Cell &cell = cellAt(row, column);
    if (shown.isEmpty()) {
        cell.value = std::monostate{};
        return;
    }
    if (cell.format.numberFormat == TextFormat) {
        cell.value = shown;
        return;
    }
    // Numbers are tried before dates, so text that reads as both becomes a number.
    if (const auto number = numberFromTyped(shown)) {
        cell.value = *number;
        return;
    }
    if (const auto date = dateFromTyped(shown)) {
        // Goes through setDate/setDateTime so that the default date format is applied as well.
        if (date->hasTime)
            setDateTime(row, column, date->moment);
        else
            setDate(row, column, date->moment.date());
        return;
    }
    cell.value = shown;
}

void Worksheet::setText(int row, int column, const QString &text)
{
    cellAt(row, column).value = text;
}

void Worksheet::setNumber(int row, int column, double value)
{
    cellAt(row, column).value = value;
}

void Worksheet::setDate(int row, int column, const QDate &date)
{
    Cell &cell = cellAt(row, column);
    // A plain date is stored at midnight, and dateHasTime = false marks the time part as not
    // shown.
    cell.value = QDateTime(date, QTime(0, 0));
    cell.dateHasTime = false;
    if (cell.format.numberFormat.isEmpty())
        cell.format.numberFormat = QStringLiteral("yyyy-mm-dd");
}

void Worksheet::setDateTime(int row, int column, const QDateTime &moment)
{
    Cell &cell = cellAt(row, column);
    cell.value = moment;
    cell.dateHasTime = true;
    if (cell.format.numberFormat.isEmpty())
        cell.format.numberFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
}

void Worksheet::clearValue(int row, int column)
{
    cellAt(row, column).value = std::monostate{};
}

// The callback gets the stored format by reference, and the cell is created even if it never gets
// a value.
void Worksheet::formatCell(int row, int column, const std::function<void(CellFormat &)> &change)
{
    change(cellAt(row, column).format);
}

void Worksheet::formatRange(const CellRange &range, const std::function<void(CellFormat &)> &change)
{
    // Both ends are inclusive; a range whose last row or column is before its first changes
    // nothing.
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            change(cellAt(r, c).format);
}

void Worksheet::formatRow(int row, const std::function<void(CellFormat &)> &change)
{
    // The change is recorded for the row first, so cells created in the row later start from it;
    // it is then applied to each cell already in the row.
    change(m_rowFormats[row]);
    if (auto it = m_rows.find(row); it != m_rows.end())
        for (auto &[column, cell] : it->second)
            change(cell.format);
}

void Worksheet::setNumberFormat(int row, int column, const QString &format)
{
    cellAt(row, column).format.numberFormat = format;
}

void Worksheet::setBorders(const CellRange &range)
{
    formatRange(range, [](CellFormat &f) { f.thinBorder = true; });
}

void Worksheet::merge(const CellRange &range)
{
    // Two rectangles overlap unless one lies wholly above, below, left or right of the other.
    const auto overlaps = [&range](const CellRange &other) {
        return !(other.lastRow < range.firstRow || other.firstRow > range.lastRow
                 || other.lastColumn < range.firstColumn || other.firstColumn > range.lastColumn);
    };
    // Every earlier merge touching the new range is removed, an identical one included, so
    // re-merging does not duplicate.
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(), overlaps), m_merges.end());
    // A single-cell range is not stored, but it still removes any merge that overlaps it.
    if (range.lastRow > range.firstRow || range.lastColumn > range.firstColumn)
        m_merges.push_back(range);
    // Ensures the anchor cell, whose value and format show over the merge, exists.
    cellAt(range.firstRow, range.firstColumn);
}

// The target row is replaced entirely: if the source has no cells, format or height, the target's
// are erased too.
void Worksheet::copyRow(int fromRow, int toRow)
{
    if (fromRow == toRow)
        return;
    const auto source = m_rows.find(fromRow);
    if (source == m_rows.end())
        m_rows.erase(toRow);
    else
        m_rows[toRow] = source->second;
    if (auto f = m_rowFormats.find(fromRow); f != m_rowFormats.end())
        m_rowFormats[toRow] = f->second;
    else
        m_rowFormats.erase(toRow);
    if (auto h = m_rowHeights.find(fromRow); h != m_rowHeights.end())
        m_rowHeights[toRow] = h->second;
    else
        m_rowHeights.erase(toRow);
    // Only merges lying wholly within fromRow are copied. They are collected first because merge()
    // erases from m_merges, which would break iterating over it.
    std::vector<CellRange> copied;
    for (const CellRange &m : m_merges)
        if (m.firstRow == fromRow && m.lastRow == fromRow)
            copied.push_back({toRow, m.firstColumn, toRow, m.lastColumn});
    for (const CellRange &m : copied)
        merge(m);
}

void Worksheet::setRowHeight(int row, double points)
{
    m_rowHeights[row] = points;
}

void Worksheet::setColumnWidth(int column, double characters)
{
    m_columnWidths[column] = characters;
}

std::map<int, double> Worksheet::columnWidths() const
{
    const auto merged = [this](int row, int column) {
        return std::any_of(m_merges.begin(), m_merges.end(),
                           [&](const CellRange &m) { return m.contains(row, column); });
    };
    std::map<int, int> widest;
    for (const auto &[row, cells] : m_rows)
        for (const auto &[column, cell] : cells) {
            // Columns with a given width are not fitted, and merged cells are skipped because
            // their text spans several columns.
            if (m_columnWidths.count(column) || merged(row, column))
                continue;
            const int width = shownWidth(cell);
            if (width > 0)
                widest[column] = std::max(widest[column], width);
        }
    std::map<int, double> widths = m_columnWidths;
    for (const auto &[column, width] : widest)
        widths[column] = std::clamp(width + 2.0, DefaultColumnWidth, WidestFittedColumn);
    return widths;
}

} // namespace platform
