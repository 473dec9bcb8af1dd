#include "platform/spreadsheet/sheet_content.h"

#include <algorithm>

namespace platform {

std::optional<CellRange> SheetContent::usedRange() const
{
    if (!m_used)
        return std::nullopt;
    return m_range;
}

const SheetCell &SheetContent::cell(int row, int column) const
{
    static const SheetCell empty;
    if (row < 1 || column < 1)
        return empty;
    const auto it = m_cells.find(key(row, column));
    return it == m_cells.end() ? empty : it->second;
}

QDateTime SheetContent::dateTime(int row, int column) const
{
    const SheetCell &c = cell(row, column);
    if (c.kind != SheetCell::Kind::Date)
        return {};
    return dateTimeFromSerial(c.number, m_dateSystem);
}

void SheetContent::set(int row, int column, SheetCell cell)
{
    if (row < 1 || column < 1)
        return;
    if (cell.isEmpty()) {
        m_cells.erase(key(row, column));
        return;
    }
    m_cells[key(row, column)] = std::move(cell);
    if (!m_used) {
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
