#pragma once

#include "platform/page_setup.h"
#include "platform/spreadsheet/cell_format.h"
#include "platform/spreadsheet/spreadsheet_values.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <variant>
#include <vector>

namespace platform {

// A rectangle of cells, 1-based and inclusive.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool operator==(const CellRange &) const = default;
};

// One worksheet being written, held in memory until the workbook is saved,
// so that formats can be laid over ranges and rows copied, as the program's
// rules do with a live spreadsheet. Rows and columns are 1-based.
class Worksheet {
public:
    using Value = std::variant<std::monostate, QString, double, QDateTime>;
    struct Cell {
        Value value;
        CellFormat format;
        bool dateHasTime = false;
    };

    explicit Worksheet(QString name) : m_name(std::move(name)) {}

    QString name() const { return m_name; }

    // The spreadsheet's usual reading of a shown text: a cell formatted "@"
    // keeps it as text; otherwise a number or a date (see numberFromTyped and
    // dateFromTyped) becomes one, anything else stays text. Empty text clears
    // the value and keeps the format.
    void setValue(int row, int column, const QString &shown);
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    // A date cell; it gets "yyyy-mm-dd" (or with the time) unless it has a number format.
    void setDate(int row, int column, const QDate &date);
    void setDateTime(int row, int column, const QDateTime &moment);
    void clearValue(int row, int column);

    // Formats: a change applied to one cell, a range, or a whole row. A row's
    // change also becomes the starting format of cells later written in it.
    void formatCell(int row, int column, const std::function<void(CellFormat &)> &change);
    void formatRange(const CellRange &range, const std::function<void(CellFormat &)> &change);
    void formatRow(int row, const std::function<void(CellFormat &)> &change);
    void setNumberFormat(int row, int column, const QString &format);
    void setBorders(const CellRange &range); // thin black lines around every cell

    // Merges a range; its first cell's value and format show over it.
    // Overlapping an earlier merge replaces that one.
    void merge(const CellRange &range);

    // Copies a whole row (values, formats, height) over another row.
    void copyRow(int fromRow, int toRow);

    void setRowHeight(int row, double points);
    // Width in characters of the default font. Columns never given a width are
    // fitted to their contents when the workbook is saved.
    void setColumnWidth(int column, double characters);

    PageSetup &pageSetup() { return m_page; }
    const PageSetup &pageSetup() const { return m_page; }

    // Reading back what was put in (for the writer and for tests).
    const Cell *cell(int row, int column) const;
    const std::map<int, std::map<int, Cell>> &rows() const { return m_rows; }
    const std::vector<CellRange> &merges() const { return m_merges; }
    const std::map<int, double> &rowHeights() const { return m_rowHeights; }
    const std::map<int, CellFormat> &rowFormats() const { return m_rowFormats; }
    // Given widths, and fitted widths for the other columns that hold values.
    std::map<int, double> columnWidths() const;

private:
    Cell &cellAt(int row, int column);

    QString m_name;
    std::map<int, std::map<int, Cell>> m_rows;
    std::map<int, CellFormat> m_rowFormats;
    std::map<int, double> m_rowHeights;
    std::map<int, double> m_columnWidths;
    std::vector<CellRange> m_merges;
    PageSetup m_page = worksheetPageDefaults();
};

} // namespace platform
