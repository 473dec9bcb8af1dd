/*
 * Fills the pay slip or salary sheet layout on one worksheet and saves the workbook.
 * fillSalaryWorkbook loads the month's item names and writes the headings, then reads the ordered
 * rows and writes them cell by cell; any DbError or SpreadsheetError becomes the failed flag.
 * exportSalaryWorkbook then uses that flag and the kind to decide whether to save, and records the
 * saved name or the save error. The cell writers share three rules: empty text clears a cell,
 * employee numbers and long identity or bank numbers go in as text, and amounts go in as rounded
 * numbers.
 */
#include "wages_reports/report/salary_workbooks.h"

#include "platform/db/db_error.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/text/number_format.h"
#include "wages_reports/report/salary_workbook_rows.h"

namespace wages_reports {

namespace {

using platform::CellFormat;
using platform::CellRange;
using platform::Worksheet;

const QString kEmployeeNo = QStringLiteral("员工编号");
const QString kEmployeeName = QStringLiteral("员工姓名");
const QString kSignature = QStringLiteral("员工签字");

// A field as the database hands it over, made text: nothing for NULL,
// numbers of a REAL column in their general form.
QString fieldText(const QVariant &value)
{
    // NULL becomes empty text, which writeText then turns into a cleared cell.
    if (value.isNull())
        return {};
    // Only floating point values pass through floatToStr; integers, dates and strings take
    // QVariant's own text.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return platform::floatToStr(value.toDouble());
    return value.toString();
}

QVariant field(const platform::DataSet &rows, int row, const QString &name)
{
    // The column is looked up by name for every cell, so a missing field throws DbError, and
    // fillSalaryWorkbook counts that as a failed filling.
    const int column = rows.fieldIndex(name);
    if (column < 0)
        throw platform::DbError(QStringLiteral("no such column: ") + name);
    return rows.value(row, column);
}

// A text as it stands; nothing for an empty one.
void writeText(Worksheet &sheet, int row, int column, const QString &text)
{
    // Clearing instead of writing an empty string leaves the cell blank, so a NULL name or field
    // leaves no empty text behind.
    if (text.isEmpty())
        sheet.clearValue(row, column);
    else
        sheet.setText(row, column, text);
}

// Text formatted "@", so that leading zeros and long digit strings stay whole.
void writeTextCell(Worksheet &sheet, int row, int column, const QString &text)
{
    // The text format is set before the value so the spreadsheet keeps it as text: an employee
    // number 00123 stays 00123 and does not become 123.
    sheet.setNumberFormat(row, column, platform::TextFormat);
    writeText(sheet, row, column, text);
}

// The amount rounded as the mask shows it, kept as a number shown with
// thousands separators and cents. A mask whose text is no plain number
// gives what the spreadsheet reads from that text.
void writeAmount(Worksheet &sheet, int row, int column, const QVariant &value, const QString &mask)
{
    sheet.setNumberFormat(row, column, AmountNumberFormat);
    // The mask does the rounding: with "0.00", 1234.567 becomes "1234.57", which is stored as
    // 1234.57 and shown as 1,234.57. A NULL amount is written as 0 and shows 0.00.
    const QString shown = platform::formatFloat(mask, value.isNull() ? 0.0L : static_cast<long double>(value.toDouble()));
    // When the formatted text does not parse as a number, that text itself goes to setValue.
    if (const auto number = platform::strToFloat(shown))
        sheet.setNumber(row, column, double(*number));
    else
        sheet.setValue(row, column, shown);
}

void writeTitleRow(Worksheet &sheet, const QString &title, int lastColumn)
{
    sheet.setText(1, 1, title);
    // The title spans columns 1 to lastColumn, the same width as the heading row below it.
    sheet.merge({1, 1, 1, lastColumn});
    sheet.formatCell(1, 1, [](CellFormat &f) {
        f.horizontal = platform::HorizontalAlignment::Center;
        f.vertical = platform::VerticalAlignment::Center;
    });
    // Bold and the title colour apply to the whole of row 1, not only to the merged title cell.
    sheet.formatRow(1, [](CellFormat &f) {
        f.bold = true;
        f.fontColour = WorkbookTitleColour;
    });
    sheet.setRowHeight(1, WorkbookTitleHeight);
}

bool isLongNumberColumn(const QString &field)
{
    // Field names are compared trimmed and ignoring case, so " sbankno" also counts as a long
    // number column.
    const QString name = field.trimmed();
    return name.compare(QStringLiteral("sIDCard"), Qt::CaseInsensitive) == 0
           || name.compare(QStringLiteral("sBankNo"), Qt::CaseInsensitive) == 0;
}

} // namespace

void writePaySlipHeadings(Worksheet &sheet, const QString &title, const QStringList &itemNames)
{
    const int itemCount = int(itemNames.size());
    // The columns are number, name, one per item, then the signature, so N items end at N + 3;
    // with 4 items the signature is column 7.
    const int lastColumn = itemCount + 3;
    // Without items, neither the title nor the number and name headings are written; the loop
    // below writes nothing and the signature lands in column 3.
    if (itemCount > 0) {
        writeTitleRow(sheet, title, lastColumn);
        sheet.setText(2, 1, kEmployeeNo);
        sheet.setText(2, 2, kEmployeeName);
    }
    for (int k = 1; k <= itemCount; ++k)
        sheet.setText(2, k + 2, itemNames.at(k - 1));
    sheet.setText(2, lastColumn, kSignature);
    // Row 2 is bordered even without items, then across columns 1 to 3.
    sheet.setBorders({2, 1, 2, lastColumn});
}

void writePaySlips(Worksheet &sheet, const platform::DataSet &rows, int itemCount)
{
    const int lastColumn = itemCount + 3;
    // r is the sheet row of the current slip's values; the first slip goes directly under the
    // heading row 2.
    int r = 3;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Every slip after the first takes three rows: an empty row, a copied heading and the
        // values. The second slip's heading is row 5 and its values row 6; the third's are rows 8
        // and 9.
        if (r > 3) {
            ++r; // the empty row between two slips
            sheet.copyRow(2, r);
            ++r;
        }
        writeTextCell(sheet, r, 1, fieldText(field(rows, i, QStringLiteral("sEmplyNo"))));
        writeText(sheet, r, 2, fieldText(field(rows, i, QStringLiteral("sName"))));
        for (int k = 1; k <= itemCount; ++k)
            writeAmount(sheet, r, k + 2, field(rows, i, payroll::itemColumnName(k)), PaySlipMask);
        // The border spans the slip's heading row and its values row; for the first slip these are
        // rows 2 and 3.
        sheet.setBorders({r - 1, 1, r, lastColumn});
        ++r;
    }
}

QList<payroll::ListEmColumn> workbookEmployeeColumns(const payroll::ListEmColumns &columns)
{
    QList<payroll::ListEmColumn> chosen;
    // A column whose caption is blank or only spaces is left out. Headings and rows both call
    // this, so their column positions stay the same.
    for (const payroll::ListEmColumn &c : columns)
        if (!c.Caption.trimmed().isEmpty())
            chosen << c;
    return chosen;
}

void writeSalarySheetHeadings(Worksheet &sheet, const SalaryWorkbookRequest &request, const QStringList &itemNames)
{
    const QList<payroll::ListEmColumn> employeeColumns = workbookEmployeeColumns(request.employeeColumns);
    const int e = int(employeeColumns.size());
    const int itemCount = int(itemNames.size());
    // Columns 1 and 2 are number and name, employee columns follow from 3, items from e + 3, then
    // the remark and the signature. With 2 employee columns and 5 items, the items fill columns 5
    // to 9, the remark column 10 and the signature column 11 = 5 + 2 + 4.
    const int firstItem = e + 3;
    const int lastColumn = itemCount + e + 4;

    writeTitleRow(sheet, request.fileName, lastColumn);
    sheet.setText(2, 1, QStringLiteral("编    号: No") + request.sheetNo);
    sheet.merge({2, 1, 2, lastColumn});
    sheet.setText(3, 1, QStringLiteral("制 表 人:") + request.userName);
    sheet.merge({3, 1, 3, 2});
    sheet.setText(3, 3, QStringLiteral("制表日期:") + request.today.toString(QStringLiteral("yyyy-MM-dd")));
    sheet.merge({3, 3, 3, lastColumn});

    sheet.setText(4, 1, kEmployeeNo);
    sheet.setText(4, 2, kEmployeeName);
    for (int c = 0; c < e; ++c)
        sheet.setText(4, c + 3, employeeColumns.at(c).Caption);
    for (int k = 0; k < itemCount; ++k)
        sheet.setText(4, firstItem + k, itemNames.at(k));
    sheet.setText(4, firstItem + itemCount, QStringLiteral("备注说明"));
    sheet.setText(4, firstItem + itemCount + 1, kSignature);
    // The border covers the title, number, maker and heading rows alike.
    sheet.setBorders({1, 1, 4, lastColumn});
}

void writeSalarySheetRows(Worksheet &sheet, const SalaryWorkbookRequest &request, const platform::DataSet &rows,
                          int itemCount)
{
    // The chosen columns are worked out again with the same filter, so each value lines up under
    // its heading from writeSalarySheetHeadings.
    const QList<payroll::ListEmColumn> employeeColumns = workbookEmployeeColumns(request.employeeColumns);
    const int e = int(employeeColumns.size());
    const int firstItem = e + 3;
    const int lastColumn = itemCount + e + 4;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Data rows start under heading row 4; row i of the data set lands in sheet row 5 + i.
        const int r = 5 + i;
        writeTextCell(sheet, r, 1, fieldText(field(rows, i, QStringLiteral("sEmplyNo"))));
        writeText(sheet, r, 2, fieldText(field(rows, i, QStringLiteral("sName"))));
        for (int c = 0; c < e; ++c) {
            const QString &name = employeeColumns.at(c).Field;
            // The field name is trimmed before the lookup; isLongNumberColumn trims it on its own.
            const QString text = fieldText(field(rows, i, name.trimmed()));
            // Identity and bank numbers are forced to text so every digit stays. Other employee
            // columns go through setValue, which leaves the spreadsheet to read their text.
            if (isLongNumberColumn(name))
                writeTextCell(sheet, r, c + 3, text);
            else
                sheet.setValue(r, c + 3, text);
        }
        for (int k = 1; k <= itemCount; ++k)
            writeAmount(sheet, r, firstItem + k - 1, field(rows, i, payroll::itemColumnName(k)), request.numberMask);
        // The remark column takes the row's sServer5 field.
        sheet.setValue(r, firstItem + itemCount, fieldText(field(rows, i, QStringLiteral("sServer5"))));
        sheet.setBorders({r, 1, r, lastColumn});
        // Parity follows the sheet row, not the data row: the first data row, row 5, stays plain
        // and row 6 is filled.
        if (r % 2 == 0)
            sheet.formatRange({r, 1, r, lastColumn}, [](CellFormat &f) { f.fillColour = EvenRowFillColour; });
    }
}

FilledSalaryWorkbook fillSalaryWorkbook(platform::Database &db, SalaryWorkbookKind kind,
                                        const SalaryWorkbookRequest &request)
{
    const bool slips = kind == SalaryWorkbookKind::PaySlips;
    // The workbook exists even when filling fails. saveAfterFailure is true only for pay slips,
    // and exportSalaryWorkbook reads it to save them anyway.
    FilledSalaryWorkbook filled{platform::WorkbookWriter(request.fileName), false, slips};
    Worksheet &sheet = filled.workbook.addSheet();
    try {
        QStringList itemNames;
        // Item names come in the order loadSalaryMonthItems returns them; their count fixes how
        // many fItem columns are read and written.
        for (const payroll::SalaryMonthItem &item : payroll::loadSalaryMonthItems(db, request.source.month))
            itemNames << item.ItemsName;
        const int itemCount = int(itemNames.size());
        // Pay slip headings are written before the item check, so a month without items still
        // yields a saved workbook that holds only the signature heading.
        if (slips)
            writePaySlipHeadings(sheet, request.fileName, itemNames);
        // Without items there is no statement to read the rows with.
        if (itemCount == 0) {
            filled.failed = true;
            return filled;
        }
        if (slips) {
            writePaySlips(sheet, readPaySlipWorkbookRows(db, request.source, itemCount), itemCount);
        } else {
            writeSalarySheetHeadings(sheet, request, itemNames);
            writeSalarySheetRows(sheet, request, readSalarySheetWorkbookRows(db, request.source, itemCount),
                                 itemCount);
        }
    } catch (const platform::DbError &) {
        // Both error kinds only set the flag; cells written before the throw stay in the workbook.
        filled.failed = true;
    } catch (const platform::SpreadsheetError &) {
        filled.failed = true;
    }
    return filled;
}

QString salaryWorkbookFileName(const QString &folder, const QString &fileName)
{
    return folder + fileName + QLatin1String(platform::WorkbookSuffix);
}

SalaryWorkbookExport exportSalaryWorkbook(platform::Database &db, SalaryWorkbookKind kind,
                                          const SalaryWorkbookRequest &request, const QString &folder)
{
    SalaryWorkbookExport result;
    const FilledSalaryWorkbook filled = fillSalaryWorkbook(db, kind, request);
    result.fillFailed = filled.failed;
    // A failed salary sheet returns with no file and no save message; failed pay slips go on to be
    // saved.
    if (filled.failed && !filled.saveAfterFailure)
        return result;
    // The folder is joined as given, so it must end in a separator: folder "out/" and name "May"
    // give "out/May" followed by the workbook suffix.
    const QString fullName = salaryWorkbookFileName(folder, request.fileName);
    try {
        // savedFile is set only after save returns, so a failed save leaves it empty and carries
        // the error message instead.
        filled.workbook.save(fullName);
        result.savedFile = fullName;
    } catch (const platform::SpreadsheetError &e) {
        result.saveFailure = e.message();
    }
    return result;
}

QString workbookFailedText() { return QStringLiteral("创建Excel报表失败！"); }

QString workbookSavedText(const QString &fullName) { return QStringLiteral("数据已经写入") + fullName; }

} // namespace wages_reports
