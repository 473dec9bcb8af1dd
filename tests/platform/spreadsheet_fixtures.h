#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <variant>
#include <vector>

// Workbooks made by hand for the reader tests, without any outside program.
namespace spreadsheet_fixtures {

// Writes a zip package holding the given parts (path -> content).
void writeZip(const QString &fileName, const std::map<QString, QByteArray> &parts);

// Reads one part of a zip package; empty when it is not there.
QByteArray zipPart(const QString &fileName, const QString &part);

// A legacy Excel 97-2003 (.xls, BIFF8) workbook, written record by record
// into an OLE compound file, the way Excel lays them out.
struct XlsCell {
    int row = 1;    // 1-based
    int column = 1; // 1-based
    std::variant<QString, double> value;
    enum Look { Plain, Date, DateTime } look = Plain; // dates are numbers shown with a date format
    bool inlineLabel = false; // a LABEL record instead of a shared string
};
struct XlsSheet {
    QString name;
    std::vector<XlsCell> cells;
};
QByteArray buildXls(const std::vector<XlsSheet> &sheets, bool date1904 = false);

void writeFile(const QString &fileName, const QByteArray &content);

} // namespace spreadsheet_fixtures
