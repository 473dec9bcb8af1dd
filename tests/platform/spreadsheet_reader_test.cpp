/*
 * Checks the workbook reader on files built byte by byte: a hand-assembled xlsx package covering
 * every form of cell, BIFF8 .xls files from the fixture writer, files whose suffix disagrees with
 * their content, and broken or foreign files. openWorkbook picks the reader from the content and
 * returns an object whose sheetNames(), firstSheet() and sheet(index) give SheetContent. That
 * SheetContent is then queried through cell(), text(), dateTime(), dateSystem() and usedRange().
 * Failures arrive as SpreadsheetError, whose message and fileName() are checked for the file that
 * failed.
 */
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "spreadsheet_fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace spreadsheet_fixtures;
using Kind = SheetCell::Kind;

namespace {

// The package's root relationship, which leads the reader to xl/workbook.xml.
const QByteArray RootRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// Three sheets, the middle one a chart sheet; date1904 switches the whole workbook to the 1904
// date system.
QByteArray workbookXml(bool date1904)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr)") + (date1904 ? " date1904=\"1\"" : "") + R"(/>
<sheets><sheet name="工资" sheetId="1" r:id="rId1"/><sheet name="图表" sheetId="2" r:id="rId9"/><sheet name="空" sheetId="3" r:id="rId4"/></sheets>
</workbook>)";
}

// The chart sheet's relationship is rId9. Sheet 空 reaches sheet2.xml through an absolute target
// with a '..' step, which the reader resolves to xl/worksheets/sheet2.xml.
const QByteArray WorkbookRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/../worksheets/sheet2.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";

// Holds four strings although count and uniqueCount say 3, and index 3 is still read. Index 1 is
// two rich runs joined into 张三, with the phonetic run left out. Index 2 keeps its spaces through
// xml:space. Index 3 ends in the escape _x000D_, which reads as a carriage return.
const QByteArray SharedStrings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>员工姓名</t></si>
<si><r><rPr><b/></rPr><t>张</t></r><r><t>三</t></r><rPh sb="0" eb="1"><t>zhang</t></rPh></si>
<si><t xml:space="preserve"> 0012 </t></si>
<si><t>line_x000D_</t></si>
</sst>)";

// A cell's s attribute picks an entry of cellXfs by index. Entry 1 uses built-in format 14 and
// entry 2 a custom format with quoted literals, and both make dates. Entry 3 is built-in format 4,
// a number format. Entry 4 has its letters only inside quotes, so it is no date format.
const QByteArray Styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>
<numFmt numFmtId="165" formatCode="&quot;days&quot;\ 0.00;[Red]\-0.00"/></numFmts>
<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="4"/><xf numFmtId="165"/></cellXfs>
</styleSheet>)";

// Cells in every form a workbook may hold them: shared, rich and inline
// strings, a formula with its cached value, dates by built-in and custom
// formats, truth values, errors, rows and cells without a reference.
const QByteArray Sheet1 = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:dimension ref="A1:Z99"/><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c t="inlineStr"><x:is><x:t>应发工资</x:t></x:is></x:c></x:row>
<x:row><x:c r="A2" t="s"><x:v>1</x:v></x:c><x:c><x:v>3500.5</x:v></x:c><x:c t="str"><x:f>A1</x:f><x:v>员工姓名</x:v></x:c>
<x:c r="D2" s="1"><x:v>38412</x:v></x:c><x:c s="2"><x:v>38412.5</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c>
<x:c t="e"><x:f>1/0</x:f><x:v>#DIV/0!</x:v></x:c><x:c><x:v>110101198001011234</x:v></x:c><x:c s="3"/>
<x:c s="3"><x:f>B2*2</x:f><x:v>7001</x:v></x:c><x:c><x:v>1.5E-7</x:v></x:c><x:c s="4"><x:v>2.5</x:v></x:c></x:row>
<x:row r="5"><x:c r="C5" t="s"><x:v>2</x:v></x:c><x:c t="s"><x:v>3</x:v></x:c><x:c t="d"><x:v>2005-03-01T00:00:00</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)";

// A worksheet with no rows, so its used range is empty.
const QByteArray Sheet2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";

// [Content_Types].xml is a bare stub; the other parts sit at the paths the relationships name.
void writeHandMadeXlsx(const QString &file, bool date1904)
{
    writeZip(file, {{"[Content_Types].xml", "<Types/>"},
                    {"_rels/.rels", RootRels},
                    {"xl/workbook.xml", workbookXml(date1904)},
                    {"xl/_rels/workbook.xml.rels", WorkbookRels},
                    {"xl/sharedStrings.xml", SharedStrings},
                    {"xl/styles.xml", Styles},
                    {"xl/worksheets/sheet1.xml", Sheet1},
                    {"xl/worksheets/sheet2.xml", Sheet2}});
}

// One expected cell: its one-based row and column, its kind and its shown text.
struct Expect {
    int row, column;
    Kind kind;
    const char *text;
};

// Checks the kind and text of each listed cell, tagging any failure with its row and column.
void expectCells(const SheetContent &sheet, std::initializer_list<Expect> cases)
{
    for (const Expect &e : cases) {
        EXPECT_EQ(sheet.cell(e.row, e.column).kind, e.kind) << e.row << "," << e.column;
        EXPECT_EQ(sheet.text(e.row, e.column), QString::fromUtf8(e.text)) << e.row << "," << e.column;
    }
}

} // namespace

TEST(XlsxReader, ReadsEveryFormOfCellAWorkbookHolds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("hand.xlsx");
    writeHandMadeXlsx(file, false);
    auto reader = openWorkbook(file);
    // sheetNames() lists only the two worksheets.
    EXPECT_EQ(reader->sheetNames(), QStringList({"工资", "空"})); // the chart sheet holds no cells
    const SheetContent &sheet = reader->firstSheet();
    // Cells without r take the column after the previous cell, and a row without r takes the row
    // after the previous row, so the row-2 cells run from A to L. The 18-digit number stays a
    // Number yet shows every digit it was stored with. The styled cell with no value reads as
    // Empty.
    expectCells(sheet, {
                           {1, 1, Kind::Text, "员工姓名"},
                           {1, 2, Kind::Text, "应发工资"},
                           {2, 1, Kind::Text, "张三"},
                           {2, 2, Kind::Number, "3500.5"},
                           {2, 3, Kind::Text, "员工姓名"},
                           {2, 4, Kind::Date, "2005-03-01"},
                           {2, 5, Kind::Date, "2005-03-01 12:00:00"},
                           {2, 6, Kind::Boolean, "TRUE"},
                           {2, 7, Kind::Error, "#DIV/0!"},
                           {2, 8, Kind::Number, "110101198001011234"},
                           {2, 9, Kind::Empty, ""},
                           {2, 10, Kind::Number, "7001"},
                           {2, 11, Kind::Number, "0.00000015"},
                           {2, 12, Kind::Number, "2.5"}, // "days" in quotes is no date format
                           {5, 3, Kind::Text, " 0012 "},
                           {5, 4, Kind::Text, "line\r"},
                           {5, 5, Kind::Date, "2005-03-01"},
                       });
    EXPECT_EQ(sheet.usedRange(), (CellRange{1, 1, 5, 12})); // from the cells, not the stale dimension
    // The date cell keeps its serial in number while text() shows the date.
    EXPECT_DOUBLE_EQ(sheet.cell(2, 4).number, 38412);
    EXPECT_EQ(sheet.dateTime(2, 5), QDateTime(QDate(2005, 3, 1), QTime(12, 0)));
    // Index 1 is 空, because the chart sheet is not counted; its sheetData is empty, so there is no
    // used range.
    EXPECT_FALSE(reader->sheet(1).usedRange().has_value());
}

TEST(XlsxReader, DatesOfA1904WorkbookCountFrom1904)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mac.xlsx");
    // The same package with date1904 set: serial cells shift by 1462 days, while the ISO t="d"
    // cell does not.
    writeHandMadeXlsx(file, true);
    auto reader = openWorkbook(file);
    const SheetContent &sheet = reader->firstSheet();
    EXPECT_EQ(sheet.dateSystem(), DateSystem::Excel1904);
    EXPECT_EQ(sheet.text(2, 4), QStringLiteral("2009-03-02")); // serial 38412 from 1904-01-01
    EXPECT_EQ(sheet.text(5, 5), QStringLiteral("2005-03-01")); // an ISO date cell is what it says
    EXPECT_EQ(sheet.dateTime(5, 5).date(), QDate(2005, 3, 1));
}

TEST(XlsReader, ReadsALegacyWorkbookThroughTheSameInterface)
{
    // Made by the BIFF8 writer of spreadsheet_fixtures.cpp: records written
    // one by one into a compound file, as Excel 97-2003 lays them out.
    QTemporaryDir dir;
    const QString file = dir.filePath("old.xls");
    // Each cell is a row, a column, a value and optionally a kind; Date and DateTime mark a number
    // as a date serial. Sheet2 holds one number at row 4, column 2.
    writeFile(file, buildXls({
                        {QStringLiteral("员工"),
                         {
                             {1, 1, QStringLiteral("员工姓名")},
                             {1, 2, QStringLiteral("员工编号")},
                             {1, 3, QStringLiteral("生日")},
                             {2, 1, QStringLiteral("张三")},
                             {2, 2, QStringLiteral("0012")},
                             {2, 3, 38412.0, XlsCell::Date},
                             {2, 4, 3500.5},
                             {2, 5, 38412.75, XlsCell::DateTime},
                             {3, 1, QStringLiteral("李四"), XlsCell::Plain, true},
                             {3, 2, QStringLiteral("110101198001011234")},
                             {3, 4, 1.5e-7},
                         }},
                        {QStringLiteral("Sheet2"), {{4, 2, 12.0}}},
                    }));
    auto reader = openWorkbook(file);
    EXPECT_EQ(reader->sheetNames(), QStringList({"员工", "Sheet2"}));
    const SheetContent &sheet = reader->firstSheet();
    // Here 0012 and the 18-digit ID are string cells, so both come back as Text, unlike the
    // 18-digit number in the xlsx. The fraction .75 puts 18:00 on the date.
    expectCells(sheet, {
                           {1, 1, Kind::Text, "员工姓名"},
                           {2, 1, Kind::Text, "张三"},
                           {2, 2, Kind::Text, "0012"},
                           {2, 3, Kind::Date, "2005-03-01"},
                           {2, 4, Kind::Number, "3500.5"},
                           {2, 5, Kind::Date, "2005-03-01 18:00:00"},
                           {3, 1, Kind::Text, "李四"},
                           {3, 2, Kind::Text, "110101198001011234"},
                           {3, 3, Kind::Empty, ""},
                           {3, 4, Kind::Number, "0.00000015"},
                       });
    EXPECT_DOUBLE_EQ(sheet.cell(2, 3).number, 38412);
    // Row 2 reaches column 5, so the range ends at E, and the empty C3 lies inside it.
    EXPECT_EQ(sheet.usedRange(), (CellRange{1, 1, 3, 5}));
    // 12.0 is shown without a fraction.
    EXPECT_EQ(reader->sheet(1).text(4, 2), QStringLiteral("12"));
}

TEST(XlsReader, A1904LegacyWorkbookGivesTheDatesItShows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mac.xls");
    // The trailing true gives a 1904 workbook: 36950 plus the 1462-day offset is serial 38412 of
    // the 1900 system, 2005-03-01.
    writeFile(file, buildXls({{QStringLiteral("S"), {{1, 1, 36950.0, XlsCell::Date}}}}, true));
    auto reader = openWorkbook(file);
    const SheetContent &sheet = reader->firstSheet();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("2005-03-01"));
    EXPECT_EQ(sheet.dateTime(1, 1).date(), QDate(2005, 3, 1));
}

TEST(WorkbookReader, TheContentChoosesTheReaderNotTheName)
{
    QTemporaryDir dir;
    // The writer's xlsx output is saved under an .xls name and still opens.
    const QString xlsxNamedXls = dir.filePath("really-xlsx.xls");
    WorkbookWriter writer;
    writer.addSheet().setText(1, 1, QStringLiteral("新格式"));
    writer.save(xlsxNamedXls);
    EXPECT_EQ(openWorkbook(xlsxNamedXls)->firstSheet().text(1, 1), QStringLiteral("新格式"));

    const QString xlsNamedXlsx = dir.filePath("really-xls.xlsx");
    // BIFF8 bytes saved under an .xlsx name.
    writeFile(xlsNamedXlsx, buildXls({{QStringLiteral("S"), {{1, 1, QStringLiteral("旧格式")}}}}));
    EXPECT_EQ(openWorkbook(xlsNamedXlsx)->firstSheet().text(1, 1), QStringLiteral("旧格式"));
}

TEST(WorkbookReader, BrokenFilesAreRefusedWithAMessageNamingThem)
{
    QTemporaryDir dir;
    const auto make = [&](const char *name, const QByteArray &content) {
        const QString file = dir.filePath(QString::fromUtf8(name));
        writeFile(file, content);
        return file;
    };
    // The compound file cut to its first 600 bytes, which the reader refuses as no workbook.
    QByteArray brokenXls = buildXls({{QStringLiteral("S"), {{1, 1, 1.0}}}});
    brokenXls.truncate(600);
    const QString zipWithoutWorkbook = dir.filePath("other.xlsx");
    writeZip(zipWithoutWorkbook, {{"word/document.xml", "<document/>"}});
    // A package whose workbook part opens but whose first sheet's XML is cut off; it has no styles
    // or shared strings part.
    const QString brokenSheetXml = dir.filePath("badxml.xlsx");
    writeZip(brokenSheetXml, {{"_rels/.rels", RootRels},
                              {"xl/workbook.xml", workbookXml(false)},
                              {"xl/_rels/workbook.xml.rels", WorkbookRels},
                              {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"}});

    // A missing path and a folder give the not-found message. An empty file, CSV text, a zip
    // without a workbook and the cut .xls give the not-a-workbook message. A zip signature
    // followed by filler gives the damaged message.
    const std::pair<QString, const char *> cases[] = {
        {dir.filePath("缺少的文件.xlsx"), "找不到文件"},
        {dir.path(), "找不到文件"},
        {make("empty.xls", {}), "不是Excel工作簿"},
        {make("text.xlsx", "员工姓名,员工编号\n张三,0012\n"), "不是Excel工作簿"},
        {make("damaged.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x')), "已损坏"},
        {zipWithoutWorkbook, "不是Excel工作簿"},
        {make("cut.xls", brokenXls), "不是Excel工作簿"},
    };
    for (const auto &[file, words] : cases) {
        try {
            openWorkbook(file);
            ADD_FAILURE() << "opened " << file.toStdString();
        } catch (const SpreadsheetError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(words))) << e.what();
            // The message shows the path with native separators, while fileName() keeps it exactly
            // as passed.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.what();
            EXPECT_EQ(e.fileName(), file);
        }
    }

    // Opening succeeds, and the broken sheet XML only raises an error once firstSheet() asks for
    // that sheet.
    auto reader = openWorkbook(brokenSheetXml);
    try {
        reader->firstSheet();
        ADD_FAILURE() << "read a sheet that is not well-formed";
    } catch (const SpreadsheetError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("已损坏"))) << e.what();
    }
    try {
        // sheet() counts from zero and the message from one, so index 5 is reported as the sixth
        // sheet.
        reader->sheet(5);
        ADD_FAILURE() << "read a sheet that is not there";
    } catch (const SpreadsheetError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("没有第6个工作表"))) << e.what();
    }
}
