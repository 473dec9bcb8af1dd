/*
 * Checks how raw cell text becomes a bound import value for each column kind. importDateText,
 * importInteger and importNumber parse a string. importValue applies the same acceptance per kind
 * and wraps the result in a typed variant, or gives nothing when the text is refused. The last
 * test writes the same cells to a program-written .xlsx and to a fixture-built .xls, reads each
 * back through openWorkbook, and checks that importCellText renders numbers, dates and blanks
 * alike in both formats before importValue converts them.
 */
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "spreadsheet_fixtures.h"
#include "statistics_import/excel_import/import_values.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace statistics_import;

namespace {

// Blank and seven-character texts pass with their spaces kept. Other texts must be a four-digit
// year, month and day joined by hyphens, naming a real calendar day; they come back trimmed and
// zero-padded, so " 2005-12-31 " and "2005-3-1" both store ten characters.
TEST(ImportValues, DatesPassBlankAndMonthTextsAndNormaliseRealDates)
{
    // std::nullopt in stored means the text is refused as a date.
    const struct {
        const char *value;
        std::optional<QString> stored;
    } cases[] = {
        {"", QString("")},
        {"  ", QString("  ")},
        {"2005-03", QString("2005-03")},       // a month passes as it stands
        {"abcdefg", QString("abcdefg")},       // any 7 characters do
        {"2005-3-1", QString("2005-03-01")},   // short month and day
        {"2005-03-01", QString("2005-03-01")},
        {" 2005-12-31 ", QString("2005-12-31")},
        {"2004-02-29", QString("2004-02-29")},
        {"2005-02-29", std::nullopt},          // no such day
        {"2005-13-01", std::nullopt},
        {"2005-3", std::nullopt},              // six characters, no day
        {"05-3-1", std::nullopt},              // short year
        {"2005/3/1", std::nullopt},
        {"2005-03-01 10:30:00", std::nullopt},
        {"一九九零", std::nullopt},
    };
    for (const auto &c : cases) {
        // Each failure is labelled with its input, so one bad case among the many can be told
        // apart.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(importDateText(c.value), c.stored);
        // importValue with DateKind must accept exactly what importDateText accepts; here only
        // presence and type are compared, not the text.
        const auto bound = importValue(c.value, DateKind);
        ASSERT_EQ(bound.has_value(), c.stored.has_value());
        if (bound) {
            EXPECT_EQ(bound->typeId(), QMetaType::QString);
            // Even the empty input binds a non-null QString, so a blank date stays empty text.
            EXPECT_FALSE(bound->toString().isNull());
        }
    }
}

// Blank or whitespace-only text is zero for both kinds. Integers take an optional sign and digits
// within int range, so 3000000000 is refused as an integer yet read as 3e9. Numbers also take a
// fraction or an exponent, but not a thousands separator, trailing letters, "inf" or an exponent
// that overflows a double.
TEST(ImportValues, IntegersAndNumbersTakeBlankAsZeroAndRefuseOtherText)
{
    const struct {
        const char *value;
        std::optional<int> integer;
        std::optional<double> number;
    } cases[] = {
        {"", 0, 0.0},
        {"   ", 0, 0.0},
        {"12", 12, 12.0},
        {" -3 ", -3, -3.0},
        {"+4", 4, 4.0},
        {"0012", 12, 12.0},
        {"1.5", std::nullopt, 1.5},
        {".5", std::nullopt, 0.5},
        {"1.5E-7", std::nullopt, 1.5e-7},
        {"2e3", std::nullopt, 2000.0},
        {"3000000000", std::nullopt, 3e9}, // beyond an integer column
        {"1,000", std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"十二", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(importInteger(c.value), c.integer);
        EXPECT_EQ(importNumber(c.value), c.number);
        // The bound variant must carry the column's own type, Int for integers and Double for
        // numbers, not the text it came from.
        const auto integer = importValue(c.value, IntegerKind);
        ASSERT_EQ(integer.has_value(), c.integer.has_value());
        if (integer) {
            EXPECT_EQ(integer->typeId(), QMetaType::Int);
        }
        const auto number = importValue(c.value, NumberKind);
        ASSERT_EQ(number.has_value(), c.number.has_value());
        if (number) {
            EXPECT_EQ(number->typeId(), QMetaType::Double);
        }
    }
}

// Leading zeros and surrounding spaces survive, and the empty text still binds a non-null string.
TEST(ImportValues, TextsStayAsTheyStandAndAreNeverNull)
{
    for (const char *text : {"", " 张三 ", "0012", "abc"}) {
        const auto bound = importValue(text, TextKind);
        ASSERT_TRUE(bound.has_value());
        EXPECT_EQ(bound->toString(), QString(text));
        EXPECT_FALSE(bound->toString().isNull());
    }
}

// The same cells read from an .xlsx written by the program and from a
// legacy .xls, then converted as a column of each kind would.
TEST(ImportValues, CellsOfBothFormatsReadAsTheImportNeedsThem)
{
    // Both workbooks live in a directory removed when the test ends.
    QTemporaryDir dir;
    platform::WorkbookWriter writer;
    platform::Worksheet &sheet = writer.addSheet();
    sheet.setText(1, 1, "0012");
    sheet.setNumber(1, 2, 3.25);
    sheet.setNumber(1, 3, 123456789012345.0);
    sheet.setDate(1, 4, QDate(2005, 3, 1));
    sheet.setText(1, 5, "2005-3-1");
    // Column 6 is never written in either file, leaving a gap in row 1 that is read below as an
    // empty cell.
    sheet.setText(1, 7, "2005-03");
    // 18 digits exceed the 2^53 (about 9.0e15) up to which a double holds every whole number, so
    // the checks below look only at length, the leading digits and the absence of an exponent.
    sheet.setNumber(1, 8, 110101198001011234.0);
    const QString xlsx = dir.filePath("cells.xlsx");
    writer.save(xlsx);

    using spreadsheet_fixtures::XlsCell;
    const QString xls = dir.filePath("cells.xls");
    // The .xls is assembled from cell descriptions mirroring the .xlsx. Its date is a plain number
    // flagged XlsCell::Date, so the reader has to apply the date format itself.
    spreadsheet_fixtures::writeFile(
        xls, spreadsheet_fixtures::buildXls({{"Sheet1",
                                              {{1, 1, QString("0012")},
                                               {1, 2, 3.25},
                                               {1, 3, 123456789012345.0},
                                               {1, 4, 38412.0, XlsCell::Date}, // 2005-03-01
                                               {1, 5, QString("2005-3-1")},
                                               {1, 7, QString("2005-03")},
                                               {1, 8, 110101198001011234.0}}}}));

    // The same expectations run against each file, so a reading difference between the formats
    // fails under that file's trace.
    for (const QString &file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        const auto workbook = platform::openWorkbook(file);
        const platform::SheetContent &cells = workbook->firstSheet();
        EXPECT_EQ(importCellText(cells, 1, 1), "0012");
        // The text cell keeps its leading zeros, and only the integer conversion turns "0012" into
        // 12.
        EXPECT_EQ(importValue(importCellText(cells, 1, 1), IntegerKind)->toInt(), 12);
        EXPECT_EQ(importCellText(cells, 1, 2), "3.25");
        EXPECT_EQ(importValue(importCellText(cells, 1, 2), NumberKind)->toDouble(), 3.25);
        // 3.25 is refused for an integer column rather than cut down to 3.
        EXPECT_FALSE(importValue(importCellText(cells, 1, 2), IntegerKind).has_value());
        EXPECT_EQ(importCellText(cells, 1, 3), "123456789012345"); // never in exponent form
        // A date-formatted cell reads as padded ISO text, the same form DateKind produces from
        // "2005-3-1".
        EXPECT_EQ(importCellText(cells, 1, 4), "2005-03-01");
        EXPECT_EQ(importValue(importCellText(cells, 1, 4), DateKind)->toString(), "2005-03-01");
        EXPECT_EQ(importValue(importCellText(cells, 1, 5), DateKind)->toString(), "2005-03-01");
        EXPECT_EQ(importCellText(cells, 1, 6), "");
        EXPECT_FALSE(importCellText(cells, 1, 6).isNull());
        // The unwritten cell gives empty, non-null text, which NumberKind takes as 0.
        EXPECT_EQ(importValue(importCellText(cells, 1, 6), NumberKind)->toDouble(), 0.0);
        EXPECT_EQ(importValue(importCellText(cells, 1, 7), DateKind)->toString(), "2005-03");
        // An 18-digit number cell is written out in digits (as far as the stored number holds them).
        const QString id = importCellText(cells, 1, 8);
        EXPECT_EQ(id.size(), 18);
        EXPECT_TRUE(id.startsWith("1101011980010"));
        EXPECT_FALSE(id.contains(u'E'));
    }
}

} // namespace
