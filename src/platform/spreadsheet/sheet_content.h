#pragma once

#include "platform/spreadsheet/spreadsheet_values.h"
#include "platform/spreadsheet/worksheet.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <unordered_map>

namespace platform {

// One cell as read from a workbook.
//   text   - the value as the program reads it: a text as stored; a number in
//            plain decimal form (at most 15 significant digits, whole numbers
//            stored with more digits keep them all); a date as "yyyy-mm-dd"
//            ("yyyy-mm-dd hh:mm:ss" with a time of day, "hh:mm:ss" for a time
//            alone); a truth value as "TRUE"/"FALSE"; an error as "#DIV/0!" etc.;
//            empty for an empty cell. Formulas give their cached result.
//   number - the stored number: the value of a number cell, the serial number
//            of a date (see SheetContent::dateSystem), 1/0 for a truth value.
struct SheetCell {
    enum class Kind { Empty, Text, Number, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;

    bool isEmpty() const { return kind == Kind::Empty; }
};

// The cells of one sheet of a workbook that was read. Rows and columns are 1-based.
class SheetContent {
public:
    SheetContent(QString name, DateSystem dateSystem) : m_name(std::move(name)), m_dateSystem(dateSystem) {}

    QString name() const { return m_name; }
    DateSystem dateSystem() const { return m_dateSystem; }

    // The smallest range holding every cell with a value; nullopt for an empty sheet.
    std::optional<CellRange> usedRange() const;
    int lastRow() const { return m_used ? m_range.lastRow : 0; }
    int lastColumn() const { return m_used ? m_range.lastColumn : 0; }

    // Any position may be asked for; outside the sheet's cells the cell is empty.
    const SheetCell &cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }
    // The date and time of a date cell; invalid for other cells.
    QDateTime dateTime(int row, int column) const;

    // For the readers.
    void set(int row, int column, SheetCell cell);
    void reserve(std::size_t cells) { m_cells.reserve(cells); }

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QString m_name;
    DateSystem m_dateSystem;
    std::unordered_map<quint64, SheetCell> m_cells;
    CellRange m_range;
    bool m_used = false;
};

} // namespace platform
