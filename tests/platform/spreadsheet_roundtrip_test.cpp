/*
 * Writes workbooks with WorkbookWriter and checks them two ways: by reading them back through
 * openWorkbook, and by searching the raw XML parts taken from the saved zip. Worksheets from
 * addSheet() take texts, numbers, typed values, dates, formats, merges, widths and page setup, and
 * save() writes them all to one file. Further tests cover sheet-name cleaning, fitted column
 * widths, a failed save leaving the old file as it was, the read time of a large sheet, the
 * replaceable workbook opener, and NUL characters in text.
 */
#include "platform/report/report_model.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "spreadsheet_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>

using namespace platform;
using Kind = SheetCell::Kind;

namespace {

// Each test gets its own temporary folder, which is deleted along with the fixture.
class SpreadsheetRoundTrip : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A list export as the program writes it: merged bold blue title, captions,
// one row per list row with an ID column kept as text.
void fillList(Worksheet &sheet)
{
    const int columns = 7;
    sheet.setText(1, 1, QStringLiteral("人员档案"));
    sheet.formatRow(1, [](CellFormat &f) {
        f.bold = true;
        f.fontColour = 16711680;
    });
    sheet.formatCell(1, 1, [](CellFormat &f) {
        f.horizontal = HorizontalAlignment::Center;
        f.vertical = VerticalAlignment::Center;
    });
    // A CellRange is first row, first column, last row, last column, so {1, 1, 1, 7} merges A1:G1.
    sheet.merge({1, 1, 1, columns});
    // 300 / 7 points, which the file holds as ht="42.857142857142…".
    sheet.setRowHeight(1, 300.0 / 7);
    const QStringList captions = {"员工编号", "员工姓名", "工资", "入职时间", "身份证号", "工号", "奖金"};
    for (int c = 1; c <= columns; ++c)
        sheet.setValue(2, c, captions[c - 1]);
    // The text format is put on A3 before its value, so 0012 is stored as text and keeps its
    // zeros.
    sheet.setNumberFormat(3, 1, TextFormat);
    sheet.setValue(3, 1, QStringLiteral("0012"));
    sheet.setValue(3, 2, QStringLiteral("张三"));
    // setValue chooses the kind from the text: 3500.50 and 1,234.5 become numbers and 2005-03-01 a
    // date, while 00345 and the 18-digit ID stay text.
    sheet.setValue(3, 3, QStringLiteral("3500.50"));
    sheet.setValue(3, 4, QStringLiteral("2005-03-01"));
    sheet.setValue(3, 5, QStringLiteral("110101198001011234"));
    sheet.setValue(3, 6, QStringLiteral("00345"));
    sheet.setValue(3, 7, QStringLiteral("1,234.5"));
    sheet.setValue(4, 1, QStringLiteral("13"));
    sheet.setValue(4, 2, QStringLiteral("李四"));
    sheet.setValue(4, 3, QString()); // an empty cell stays empty
    // A date with a time of day, read back as 2024-02-29 08:05:09.
    sheet.setDateTime(4, 4, QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9)));
}

} // namespace

TEST_F(SpreadsheetRoundTrip, WhatTheWriterWritesTheReaderReadsBack)
{
    WorkbookWriter writer(QStringLiteral("人员档案"));
    fillList(writer.addSheet(QStringLiteral("名单")));
    Worksheet &second = writer.addSheet(QStringLiteral("汇总"));
    second.setNumber(2, 3, -7.25);
    second.setText(5, 1, QStringLiteral("第二页"));
    writer.save(path("list.xlsx"));

    auto reader = openWorkbook(path("list.xlsx"));
    EXPECT_EQ(reader->sheetNames(), QStringList({"名单", "汇总"}));
    const SheetContent &list = reader->firstSheet();
    // C4 got an empty string and holds nothing, but row 3 and D4 still keep the range at four rows
    // by seven columns.
    EXPECT_EQ(list.usedRange(), (CellRange{1, 1, 4, 7}));

    struct Expect {
        int row, column;
        Kind kind;
        const char *text;
    } cases[] = {
        {1, 1, Kind::Text, "人员档案"},     // merged range: the first cell holds the value
        {1, 2, Kind::Empty, ""},
        {2, 5, Kind::Text, "身份证号"},
        {3, 1, Kind::Text, "0012"},         // "@" keeps the leading zeros
        {3, 2, Kind::Text, "张三"},
        {3, 3, Kind::Number, "3500.5"},
        {3, 4, Kind::Date, "2005-03-01"},
        {3, 5, Kind::Text, "110101198001011234"},
        {3, 6, Kind::Text, "00345"},
        {3, 7, Kind::Number, "1234.5"},
        {4, 1, Kind::Number, "13"},
        {4, 3, Kind::Empty, ""},
        {4, 4, Kind::Date, "2024-02-29 08:05:09"},
        {9, 9, Kind::Empty, ""},
    };
    // A cell outside the used range, such as 9,9, reads as Empty.
    for (const Expect &e : cases) {
        const SheetCell &cell = list.cell(e.row, e.column);
        EXPECT_EQ(cell.kind, e.kind) << e.row << "," << e.column;
        EXPECT_EQ(cell.text(), QString::fromUtf8(e.text)) << e.row << "," << e.column;
    }
    // 3500.50 is stored as the number 3500.5, and D3 comes back as midnight of its date.
    EXPECT_DOUBLE_EQ(list.cell(3, 3).number, 3500.5);
    EXPECT_EQ(list.dateTime(3, 4), QDateTime(QDate(2005, 3, 1), QTime(0, 0)));

    const SheetContent &sums = reader->sheet(1);
    EXPECT_EQ(sums.name(), QStringLiteral("汇总"));
    EXPECT_EQ(sums.text(2, 3), QStringLiteral("-7.25"));
    EXPECT_EQ(sums.text(5, 1), QStringLiteral("第二页"));
    // Nothing is written in row 1 of this sheet, so its range starts at row 2; column 3 comes from
    // C2.
    EXPECT_EQ(sums.usedRange(), (CellRange{2, 1, 5, 3}));
}

TEST_F(SpreadsheetRoundTrip, FormatsReachTheFileAsTheExportsSetThem)
{
    WorkbookWriter writer;
    Worksheet &sheet = writer.addSheet();
    fillList(sheet);
    // Thin borders go round every cell of A2:G4, and row 4 gets the light grey fill that
    // styles.xml holds as ARGB FFDDDDDD.
    sheet.setBorders({2, 1, 4, 7});
    sheet.formatRange({4, 1, 4, 7}, [](CellFormat &f) { f.fillColour = 14540253; });
    sheet.setNumberFormat(3, 3, QStringLiteral("#,##0.00"));
    sheet.copyRow(2, 6); // the heading pasted again further down, with its formats
    sheet.setColumnWidth(2, 20);
    sheet.pageSetup().orientation = Orientation::Landscape;
    // Row 2 repeats on each printed page and reaches workbook.xml as the range $2:$2.
    sheet.pageSetup().repeatFirstRow = 2;
    sheet.pageSetup().repeatLastRow = 2;
    writer.save(path("formats.xlsx"));

    // zipPart reads one part out of the saved package, so these checks see the XML as it was
    // written.
    const QString xml = QString::fromUtf8(spreadsheet_fixtures::zipPart(path("formats.xlsx"), "xl/worksheets/sheet1.xml"));
    const QString styles = QString::fromUtf8(spreadsheet_fixtures::zipPart(path("formats.xlsx"), "xl/styles.xml"));
    const QString book = QString::fromUtf8(spreadsheet_fixtures::zipPart(path("formats.xlsx"), "xl/workbook.xml"));
    EXPECT_TRUE(xml.contains(QLatin1String("<mergeCell ref=\"A1:G1\"/>")));
    EXPECT_TRUE(xml.contains(QLatin1String("ht=\"42.857142857142")));
    // A width of 20 may be stored with padding added (20.7109375) or as given; either is accepted.
    EXPECT_TRUE(xml.contains(QLatin1String("<col min=\"2\" max=\"2\" width=\"20.7109375\"")) ||
                xml.contains(QLatin1String("<col min=\"2\" max=\"2\" width=\"20")));
    EXPECT_TRUE(xml.contains(QLatin1String("orientation=\"landscape\"")));
    EXPECT_TRUE(book.contains(QLatin1String("$2:$2")));
    EXPECT_TRUE(styles.contains(QLatin1String("<color rgb=\"FF0000FF\"/>"))); // 16711680 is blue
    EXPECT_TRUE(styles.contains(QLatin1String("<fgColor rgb=\"FFDDDDDD\"/>")));
    EXPECT_TRUE(styles.contains(QLatin1String("formatCode=\"#,##0.00\"")));
    EXPECT_TRUE(styles.contains(QLatin1String("<alignment horizontal=\"center\" vertical=\"center\"/>")));
    EXPECT_TRUE(styles.contains(QLatin1String("<left style=\"thin\">")));

    auto reader = openWorkbook(path("formats.xlsx"));
    const SheetContent &read = reader->firstSheet();
    // The copied row 6 reads the same texts as row 2.
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(read.text(6, c), read.text(2, c)) << c;
    // The #,##0.00 format changes how the cell is shown, not the text read back.
    EXPECT_EQ(read.text(3, 3), QStringLiteral("3500.5"));
}

// A sheet's page and a report's page are one type: the sheet starts with the
// printer's paper and the spreadsheet's usual margins, and a chosen paper
// reaches the file as its spreadsheet code.
TEST_F(SpreadsheetRoundTrip, TheSheetPageReachesTheFileAsItIsSet)
{
    struct Case {
        std::optional<PaperSize> paper;
        const char *paperAttribute; // nullptr: none written
    };
    const Case cases[] = {{std::nullopt, nullptr},
                          {PaperSize::A4, "paperSize=\"9\""},
                          {PaperSize::A3, "paperSize=\"8\""},
                          {PaperSize::B4, "paperSize=\"12\""}};
    int n = 0;
    for (const Case &c : cases) {
        WorkbookWriter writer;
        Worksheet &sheet = writer.addSheet();
        sheet.setText(1, 1, QStringLiteral("工资"));
        // A new sheet has no paper of its own until one is set.
        EXPECT_FALSE(sheet.pageSetup().paper.has_value());
        sheet.pageSetup().paper = c.paper;
        const QString file = path(QStringLiteral("page%1.xlsx").arg(++n));
        writer.save(file);
        const QString xml = QString::fromUtf8(spreadsheet_fixtures::zipPart(file, "xl/worksheets/sheet1.xml"));
        // The 0.7 and 0.75 margins are written whatever the paper, and with no paper set no
        // paperSize attribute appears at all.
        EXPECT_TRUE(xml.contains(QLatin1String("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\"")))
            << n;
        if (c.paperAttribute)
            EXPECT_TRUE(xml.contains(QLatin1String(c.paperAttribute))) << n;
        else
            EXPECT_FALSE(xml.contains(QLatin1String("paperSize"))) << n;
    }
    // A report page keeps its own paper and margins.
    const PageSetup reportPage;
    EXPECT_EQ(reportPage.paper, PaperSize::A4);
    EXPECT_EQ(reportPage.margins, QMarginsF(19, 38, 19, 38));
}

TEST_F(SpreadsheetRoundTrip, FittedWidthsFollowTheWidestShownText)
{
    Worksheet sheet(QStringLiteral("s"));
    sheet.setText(1, 1, QStringLiteral("一个很长的标题会被合并"));
    sheet.merge({1, 1, 1, 3});
    sheet.setText(2, 1, QStringLiteral("张三"));
    sheet.setText(3, 1, QStringLiteral("abcdefghijkl"));
    sheet.setText(2, 2, QStringLiteral("中文中文中文中文中文中文中文")); // 28 columns wide
    sheet.setNumber(2, 3, 1);
    sheet.setColumnWidth(4, 3);
    // Each width here is the widest shown text plus 2, with a CJK character counting as 2. So
    // abcdefghijkl gives 12 + 2 = 14, and the 14 CJK characters give 28 + 2 = 30; 张三 at 4 + 2
    // loses. Column 3 holds only "1" and stays at the 8.43 default, and column 4 keeps its set
    // width of 3 even below that floor.
    const auto widths = sheet.columnWidths();
    EXPECT_DOUBLE_EQ(widths.at(1), 14); // the merged title does not count
    EXPECT_DOUBLE_EQ(widths.at(2), 30);
    EXPECT_DOUBLE_EQ(widths.at(3), 8.43); // never narrower than the default
    EXPECT_DOUBLE_EQ(widths.at(4), 3);
}

TEST_F(SpreadsheetRoundTrip, SavingReplacesTheFileOnlyWhenTheWholeWorkbookIsWritten)
{
    WorkbookWriter first;
    first.addSheet().setText(1, 1, QStringLiteral("旧"));
    first.save(path("book.xlsx"));
    WorkbookWriter second;
    second.addSheet().setText(1, 1, QStringLiteral("新"));
    second.save(path("book.xlsx"));
    EXPECT_EQ(openWorkbook(path("book.xlsx"))->firstSheet().text(1, 1), QStringLiteral("新"));

    WorkbookWriter failing;
    // Column 20000 lies beyond XFD (16384), so this save fails after the earlier saves have
    // already made book.xlsx.
    failing.addSheet().setText(1, 20000, QStringLiteral("beyond the last column"));
    try {
        failing.save(path("book.xlsx"));
        FAIL() << "a cell beyond the last column was written";
    } catch (const SpreadsheetError &e) {
        EXPECT_TRUE(e.message().contains(path("book.xlsx"))) << e.what();
    }
    EXPECT_EQ(openWorkbook(path("book.xlsx"))->firstSheet().text(1, 1), QStringLiteral("新"));
    // No temporary or hidden file is left beside the workbook after the failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"book.xlsx"}));

    WorkbookWriter nowhere;
    nowhere.addSheet();
    // Saving into a folder that does not exist throws.
    EXPECT_THROW(nowhere.save(path("missing-folder/book.xlsx")), SpreadsheetError);
}

TEST_F(SpreadsheetRoundTrip, SheetNamesAreMadeValidAndUnique)
{
    WorkbookWriter writer;
    writer.addSheet(QStringLiteral("2024/03 工资:汇总"));
    writer.addSheet(QStringLiteral("2024/03 工资:汇总"));
    writer.addSheet();
    writer.save(path("names.xlsx"));
    // '/' and ':' become '_', a repeated name gets "(2)", and an unnamed sheet is named after its
    // position, here Sheet3.
    EXPECT_EQ(openWorkbook(path("names.xlsx"))->sheetNames(),
              QStringList({"2024_03 工资_汇总", "2024_03 工资_汇总(2)", "Sheet3"}));
}

TEST_F(SpreadsheetRoundTrip, ALargeSheetIsWrittenAndReadQuickly)
{
    const int rows = 10000, columns = 80;
    WorkbookWriter writer;
    Worksheet &sheet = writer.addSheet();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            // Odd columns hold numbers r·100 + c + 0.25 and even columns hold text. So in the last
            // row, column 79 is 1000000 + 79 + 0.25 = 1000079.25.
            if (c % 2)
                sheet.setNumber(r, c, r * 100 + c + 0.25);
            else
                sheet.setText(r, c, QStringLiteral("员工%1").arg(r));
        }
    writer.save(path("large.xlsx"));

    // Processor time, so that other work on the machine does not count.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Seconds and nanoseconds folded into milliseconds.
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 start = cpuMs();
    // Only opening the file and parsing the first sheet are timed; writing the file is not.
    auto reader = openWorkbook(path("large.xlsx"));
    const SheetContent &read = reader->firstSheet();
    const qint64 elapsed = cpuMs() - start;
    EXPECT_EQ(read.usedRange(), (CellRange{1, 1, rows, columns}));
    EXPECT_EQ(read.text(rows, columns - 1), QStringLiteral("1000079.25"));
    EXPECT_EQ(read.text(rows, columns), QStringLiteral("员工10000"));
    // RecordProperty puts the time into the test report even when the test passes.
    RecordProperty("read_ms", int(elapsed));
    EXPECT_LT(elapsed, 3000) << "reading 10,000 rows of 80 columns took " << elapsed << " ms";
}

TEST(SpreadsheetViewer, WrittenWorkbooksOpenThroughTheReplaceableOpener)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shown.xlsx");
    // showWorkbook is never handed the recorder, yet the saved file shows up in its opened() list.
    RecordingWorkbookOpener opener;
    EXPECT_FALSE(showWorkbook(file)); // not written yet
    WorkbookWriter writer;
    writer.addSheet();
    writer.save(file);
    EXPECT_TRUE(showWorkbook(file));
    // The earlier call for the missing file is not recorded; only the saved file appears.
    EXPECT_EQ(opener.opened(), QStringList({file}));
}

// A cell's text is written whole: a NUL (which no workbook can hold) is left
// out rather than ending the text there.
TEST_F(SpreadsheetRoundTrip, ATextWithNulIsWrittenWholeWithoutIt)
{
    const QChar nul(u'\0');
    const struct {
        QString text;
        const char *read;
    } cases[] = {
        {QStringLiteral("前") + nul + QStringLiteral("后"), "前后"},
        {nul + QStringLiteral("开头"), "开头"},
        {QStringLiteral("末尾") + nul, "末尾"},
        {QStringLiteral("多") + nul + nul + QStringLiteral("个") + nul + QStringLiteral("空"), "多个空"},
    };
    WorkbookWriter writer;
    Worksheet &sheet = writer.addSheet(QStringLiteral("名单"));
    int row = 1;
    // One text per row, starting at row 1.
    for (const auto &c : cases)
        sheet.setText(row++, 1, c.text);
    writer.save(path("nul.xlsx"));

    auto reader = openWorkbook(path("nul.xlsx"));
    row = 1;
    for (const auto &c : cases) {
        // Every NUL is dropped, whether leading, trailing or repeated, and the rest of the text is
        // kept in order.
        EXPECT_EQ(reader->firstSheet().text(row, 1), QString::fromUtf8(c.read)) << row;
        ++row;
    }
}
