/*
 * Keeps a sheet's cells as a flat vector of (position key, cell) pairs that readers append in any
 * order. The first lookup after appends sorts the vector and drops duplicates, then each lookup
 * binary-searches it. The used range grows with every non-empty cell set. The SheetCell factories
 * set the kind and the fields that text() later renders.
 */
#include "platform/spreadsheet/sheet_content.h"

#include <algorithm>

namespace platform {

QString SheetCell::text() const
{
    switch (kind) {
    case Kind::Text:
    case Kind::Error:
        return stored;
    case Kind::Number:
        // stored is filled only for long whole numbers; every other number is formatted from the
        // double.
        return stored.isEmpty() ? plainNumberText(number) : stored;
    case Kind::Date:
        return dateTextFromSerial(number, dateSystem);
    case Kind::Boolean:
        // Any nonzero number reads as TRUE.
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return {};
    }
}

SheetCell SheetCell::ofText(const QString &text)
{
    SheetCell c;
    // An empty text makes an Empty cell, which set() then drops.
    c.kind = text.isEmpty() ? Kind::Empty : Kind::Text;
    c.stored = text;
    return c;
}

namespace {

// Whole numbers with more digits than a double holds keep them as stored.
bool isLongWholeNumber(const QString &literal)
{
    // Minus signs are allowed anywhere, and any other character, such as a point or an exponent,
    // rules the literal out: "1234567890123456" (16 digits) counts, "12.5" does not.
    int digits = 0;
    for (const QChar ch : literal) {
        if (ch.isDigit())
            ++digits;
        else if (ch != u'-')
            return false;
    }
    return digits > 15;
}

} // namespace

SheetCell SheetCell::ofNumber(double value, const QString &literal)
{
    SheetCell c;
    c.kind = Kind::Number;
    c.number = value;
    if (!literal.isEmpty() && isLongWholeNumber(literal))
        c.stored = plainNumberText(literal);
    return c;
}

SheetCell SheetCell::ofDate(double serial, DateSystem system)
{
    SheetCell c;
    c.kind = Kind::Date;
    c.number = serial;
    c.dateSystem = system;
    return c;
}

SheetCell SheetCell::ofBoolean(bool value)
{
    SheetCell c;
    c.kind = Kind::Boolean;
    c.number = value ? 1 : 0;
    return c;
}

SheetCell SheetCell::ofError(const QString &code)
{
    SheetCell c;
    c.kind = Kind::Error;
    c.stored = code;
    return c;
}

std::optional<CellRange> SheetContent::usedRange() const
{
    if (!m_used)
        return std::nullopt;
    return m_range;
}

void SheetContent::sortCells() const
{
    // Stable, so that of two cells at one place the later one stays.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const Entry &a, const Entry &b) { return a.first < b.first; });
    // Keeps the last of equal keys: set(2,3,A) then set(2,3,B) leaves B.
    std::vector<Entry> unique;
    unique.reserve(m_cells.size());
    for (Entry &e : m_cells) {
        if (!unique.empty() && unique.back().first == e.first)
            unique.back() = std::move(e);
        else
            unique.push_back(std::move(e));
    }
    m_cells = std::move(unique);
    m_sorted = true;
}

const SheetCell &SheetContent::cell(int row, int column) const
{
    static const SheetCell empty;
    // Non-positive positions get the shared empty cell instead of a lookup.
    if (row < 1 || column < 1)
        return empty;
    if (!m_sorted)
        sortCells();
    // The row sits in the high 32 bits, so the order is row by row: (1,9) comes before (2,1).
    const quint64 k = key(row, column);
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), k,
                                     [](const Entry &e, quint64 wanted) { return e.first < wanted; });
    return it != m_cells.end() && it->first == k ? it->second : empty;
}

QDateTime SheetContent::dateTime(int row, int column) const
{
    const SheetCell &c = cell(row, column);
    // Only cells read as dates convert; a plain number gives an invalid QDateTime.
    if (c.kind != SheetCell::Kind::Date)
        return {};
    return dateTimeFromSerial(c.number, m_dateSystem);
}

void SheetContent::set(int row, int column, SheetCell cell)
{
    // An empty cell is dropped, so it never clears a value set earlier at that place.
    if (row < 1 || column < 1 || cell.isEmpty())
        return;
    const quint64 k = key(row, column);
    // An equal key also marks the vector unsorted, so that sortCells() later removes the
    // duplicate.
    if (!m_cells.empty() && m_cells.back().first >= k)
        m_sorted = false;
    m_cells.emplace_back(k, std::move(cell));
    if (!m_used) {
        // The first cell seeds the range; later ones only widen it.
        m_range = {row, column, row, column};
        m_used = true;
        return;
    }
    m_range.firstRow = std::min(m_range.firstRow, row);
    m_range.lastRow = std::max(m_range.lastRow, row);
    m_range.firstColumn = std::min(m_range.firstColumn, column);
    m_range.lastColumn = std::max(m_range.lastColumn, column);
}

} // namespace platform
