#pragma once

#include "platform/spreadsheet/spreadsheet_values.h"
#include "platform/spreadsheet/worksheet.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

// One cell as read from a workbook.
//   text()  - the value as the program reads it: a text as stored; a number in
//             plain decimal form (at most 15 significant digits; whole numbers
//             stored with more digits keep them all); a date as "yyyy-mm-dd"
//             ("yyyy-mm-dd hh:mm:ss" with a time of day, "hh:mm:ss" for a time
//             alone); a truth value as "TRUE"/"FALSE"; an error as "#DIV/0!" etc.;
//             empty for an empty cell. Formulas give their cached result.
//   number  - the stored number: the value of a number cell, the serial number
//             of a date in its workbook's date system, 1/0 for a truth value.
struct SheetCell {
    enum class Kind : quint8 { Empty, Text, Number, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    DateSystem dateSystem = DateSystem::Excel1900; // of a date
    double number = 0;
    QString stored; // the text of a text or error cell; the digits of a long whole number

    bool isEmpty() const { return kind == Kind::Empty; }
    QString text() const;

    static SheetCell ofText(const QString &text);
    static SheetCell ofNumber(double value, const QString &literal = {});
    static SheetCell ofDate(double serial, DateSystem system);
    static SheetCell ofBoolean(bool value);
    static SheetCell ofError(const QString &code);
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
    QString text(int row, int column) const { return cell(row, column).text(); }
    // The date and time of a date cell; invalid for other cells.
    QDateTime dateTime(int row, int column) const;

    // For the readers: cells may come in any order; a later one replaces an earlier one.
    void set(int row, int column, SheetCell cell);
    void reserve(std::size_t cells) { m_cells.reserve(cells); }

private:
    using Entry = std::pair<quint64, SheetCell>;
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    void sortCells() const;

    QString m_name;
    DateSystem m_dateSystem;
    mutable std::vector<Entry> m_cells; // by key once sorted
    mutable bool m_sorted = true;
    CellRange m_range;
    bool m_used = false;
};

} // namespace platform
