/*
 * Tests the TDMhrms list exports to workbooks. WriteListToSheet fills an in-memory worksheet with
 * a merged title row, a caption row and the list's rows. ExportListToExcel writes such a sheet to
 * a file, which the tests read back with openWorkbook, and AskExcelFileName picks the file name
 * through the save dialog. The fixture's `dialogs` answers and records dialogs, so tests check
 * both that failures show an error and that successes show none.
 */
#include "core/datamodule/dm_hrms.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/worksheet.h"
#include "support/data_module_fixture.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::CellRange;
using platform::SheetCell;
using Kind = platform::SheetCell::Kind;

namespace {

// Combines the gtest fixture with DataModuleTest, which supplies `env`, `dm()` and `dialogs`;
// path() puts files in the test's directory.
class ListExportTest : public ::testing::Test, public DataModuleTest {
protected:
    QString path(const QString &name) const { return env.filePath(name); }

    // Sets the column count before the header labels and appends each row as a top-level item; an
    // empty `rows` leaves only the captions.
    static void fillList(QTreeWidget &list, const QStringList &captions, const QList<QStringList> &rows)
    {
        list.setColumnCount(int(captions.size()));
        list.setHeaderLabels(captions);
        for (const QStringList &row : rows)
            new QTreeWidgetItem(&list, row);
    }
};

TEST_F(ListExportTest, TheSheetHoldsTheTitleRowTheCaptionsAndTheRowsInListOrder)
{
    QTreeWidget list;
    fillList(list, {"姓名", "编号", "部门"}, {{"张三", "A01", "财务部"}, {"李四", "B02", "销售部"}});
    list.setColumnHidden(2, true); // a hidden column is written all the same
    platform::Worksheet sheet("s");
    TDMhrms::WriteListToSheet(sheet, &list, "员工名单");

    // The title merges row 1 from column 1 to column 3, the hidden third column included.
    EXPECT_EQ(sheet.merges(), std::vector<CellRange>({{1, 1, 1, 3}}));
    // The title row's height works out to about 42.86.
    EXPECT_DOUBLE_EQ(sheet.rowHeights().at(1), 300.0 / 7.0);
    const platform::CellFormat &title = sheet.cell(1, 1)->format;
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fontColour, 0xFF0000u);
    EXPECT_EQ(title.horizontal, platform::HorizontalAlignment::Center);
    EXPECT_EQ(title.vertical, platform::VerticalAlignment::Center);
    // The whole title row is bold and blue; only A1 is centred.
    EXPECT_TRUE(sheet.rowFormats().at(1).bold);
    EXPECT_EQ(sheet.rowFormats().at(1).fontColour, 0xFF0000u);
    // The row's alignment stays General, so the centring comes only from A1's own format.
    EXPECT_EQ(sheet.rowFormats().at(1).horizontal, platform::HorizontalAlignment::General);
    // The caption and data rows keep the plain look.
    EXPECT_EQ(sheet.cell(2, 1)->format, platform::CellFormat());
    EXPECT_EQ(sheet.cell(3, 1)->format, platform::CellFormat());

    ASSERT_TRUE(dm().ExportListToExcel(&list, "员工名单", path("list.xlsx")));
    const auto reader = platform::openWorkbook(path("list.xlsx"));
    const platform::SheetContent &read = reader->firstSheet();
    // Four rows (title, captions, two data rows) by three columns.
    EXPECT_EQ(read.usedRange(), (CellRange{1, 1, 4, 3}));
    // The merged B1 and C1 read as empty, hence the trailing separators in the first line.
    const QStringList expected = {"员工名单||", "姓名|编号|部门", "张三|A01|财务部", "李四|B02|销售部"};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(QStringList({read.text(r, 1), read.text(r, 2), read.text(r, 3)}).join(u'|'), expected[r - 1]) << r;
    // A successful export shows no dialog.
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(ListExportTest, TheTitleMergesAcrossEveryColumnWhateverTheLettersItTakes)
{
    struct Case {
        int columns;
        const char *lastLetters;
    } cases[] = {{2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}};
    for (const Case &c : cases) {
        QTreeWidget list;
        list.setColumnCount(c.columns);
        platform::Worksheet sheet("s");
        TDMhrms::WriteListToSheet(sheet, &list, "标题");
        ASSERT_EQ(sheet.merges().size(), 1u) << c.columns;
        EXPECT_EQ(ExcelColLetters(sheet.merges()[0].lastColumn), QString::fromLatin1(c.lastLetters));
        EXPECT_EQ(sheet.merges()[0], (CellRange{1, 1, 1, c.columns}));
    }
    // Column 0 has no letters; 703 is the first three-letter column because 26 + 26 × 26 = 702.
    EXPECT_EQ(ExcelColLetters(0), QString());
    EXPECT_EQ(ExcelColLetters(703), QStringLiteral("AAA"));
}

TEST_F(ListExportTest, OneColumnWritesA1UnmergedAndAListWithoutColumnsTheTitleAlone)
{
    QTreeWidget one;
    fillList(one, {"姓名"}, {{"张三"}});
    ASSERT_TRUE(dm().ExportListToExcel(&one, "单列", path("one.xlsx")));
    {
        const auto reader = platform::openWorkbook(path("one.xlsx"));
        const platform::SheetContent &read = reader->firstSheet();
        // One column gives rows 1 to 3 in column A: title, caption and data.
        EXPECT_EQ(read.usedRange(), (CellRange{1, 1, 3, 1}));
        EXPECT_EQ(read.text(1, 1), "单列");
        EXPECT_EQ(read.text(3, 1), "张三");
    }
    platform::Worksheet sheet("s");
    TDMhrms::WriteListToSheet(sheet, &one, "单列");
    // A one-column title has no other cell to merge with, so no merge is written.
    EXPECT_TRUE(sheet.merges().empty());

    QTreeWidget empty;
    empty.setColumnCount(0);
    platform::Worksheet bare("s");
    TDMhrms::WriteListToSheet(bare, &empty, "空表");
    EXPECT_TRUE(bare.merges().empty());
    ASSERT_TRUE(dm().ExportListToExcel(&empty, "空表", path("empty.xlsx")));
    const auto reader = platform::openWorkbook(path("empty.xlsx"));
    // With no columns only A1 holds the title.
    EXPECT_EQ(reader->firstSheet().usedRange(), (CellRange{1, 1, 1, 1}));
    EXPECT_EQ(reader->firstSheet().text(1, 1), "空表");

    // Columns but no rows: the title and the captions.
    QTreeWidget noRows;
    fillList(noRows, {"姓名", "部门"}, {});
    ASSERT_TRUE(dm().ExportListToExcel(&noRows, "无人", path("norows.xlsx")));
    // The title and the captions fill two columns, with no data rows below them.
    EXPECT_EQ(platform::openWorkbook(path("norows.xlsx"))->firstSheet().usedRange(), (CellRange{1, 1, 2, 2}));
}

TEST_F(ListExportTest, ShownTextsBecomeNumbersDatesOrTextsAsTheSpreadsheetReadsThem)
{
    QTreeWidget list;
    fillList(list, {"身份证号", "编号", "入职", "工资", "姓名"},
             {{"110101198001011234", "007250", "2005-03-01", "3500.50", "张三"}});
    ASSERT_TRUE(dm().ExportListToExcel(&list, "名单", path("values.xlsx")));
    const auto reader = platform::openWorkbook(path("values.xlsx"));
    const platform::SheetContent &read = reader->firstSheet();
    struct Expect {
        int column;
        Kind kind;
        const char *text;
    } cases[] = {
        {1, Kind::Text, "110101198001011234"}, // more than 15 digits keeps every digit
        {2, Kind::Text, "007250"},             // the leading zeros stay
        {3, Kind::Date, "2005-03-01"},
        {4, Kind::Number, "3500.5"},
        {5, Kind::Text, "张三"},
    };
    for (const Expect &e : cases) {
        // Row 3 is the first data row, after the title and caption rows.
        EXPECT_EQ(read.cell(3, e.column).kind, e.kind) << e.column;
        EXPECT_EQ(read.text(3, e.column), QString::fromUtf8(e.text)) << e.column;
    }
}

TEST_F(ListExportTest, AFailedSaveIsToldGivesFalseAndLeavesTheOldFile)
{
    QTreeWidget small;
    fillList(small, {"姓名"}, {{"旧"}});
    // This earlier good save makes the file whose content must survive the failed save.
    ASSERT_TRUE(dm().ExportListToExcel(&small, "旧表", path("book.xlsx")));

    // Wider than a worksheet (16,384 columns): the writer refuses it.
    QTreeWidget wide;
    wide.setColumnCount(16385);
    // Queues the answer for the error box the failed export shows.
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(dm().ExportListToExcel(&wide, "新表", path("book.xlsx")));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_TRUE(dialogs.last().text.startsWith("导出Excel文件失败：" + path("book.xlsx"))) << dialogs.last().text.toStdString();
    // The old file still holds the old title, so the failed save did not overwrite it.
    EXPECT_EQ(platform::openWorkbook(path("book.xlsx"))->firstSheet().text(1, 1), "旧表");

    dialogs.answer(platform::Ok);
    // A path in a folder that does not exist fails the same way and names that path in the
    // message.
    EXPECT_FALSE(dm().ExportListToExcel(&small, "旧表", path("no-such-folder/book.xlsx")));
    EXPECT_TRUE(dialogs.last().text.startsWith("导出Excel文件失败：" + path("no-such-folder/book.xlsx")));
}

TEST_F(ListExportTest, TheSaveDialogProposesTheTitleAndTheChosenNameGetsXlsx)
{
    struct Case {
        const char *chosen;
        const char *written;
    } cases[] = {
        {"/tmp/名单", "/tmp/名单.xlsx"},
        {"/tmp/名单.xls", "/tmp/名单.xlsx"},
        {"/tmp/名单.XLSX", "/tmp/名单.XLSX"},
        {"", ""}, // cancelled
    };
    // Each case queues the chosen name. The dialog always proposes the title plus .xlsx; an .xls
    // name gets .xlsx, an upper-case .XLSX stays, and a cancelled dialog gives an empty name.
    for (const Case &c : cases) {
        dialogs.answerFile(QString::fromUtf8(c.chosen));
        EXPECT_EQ(dm().AskExcelFileName("员工名单"), QString::fromUtf8(c.written)) << c.chosen;
        EXPECT_EQ(dialogs.last().kind, SeenDialog::File);
        EXPECT_EQ(dialogs.last().text, "员工名单.xlsx");
    }
}

} // namespace

namespace {

// A list text holding NUL reaches the workbook whole, only without the NUL.
TEST_F(ListExportTest, AListTextWithNulIsExportedWhole)
{
    QTreeWidget list;
    const QString nul(QChar(u'\0'));
    // NUL sits inside a text, at its start and at its end, so each position is covered.
    fillList(list, {"姓名", "备注"}, {{"张三", "前" + nul + "后"}, {nul + "李四", "末尾" + nul}});
    ASSERT_TRUE(dm().ExportListToExcel(&list, "员工名单", path("nul.xlsx")));
    const auto reader = platform::openWorkbook(path("nul.xlsx"));
    const platform::SheetContent &read = reader->firstSheet();
    // Rows 3 and 4 are the two data rows; each text loses only its NUL.
    EXPECT_EQ(read.text(3, 2), "前后");
    EXPECT_EQ(read.text(4, 1), "李四");
    EXPECT_EQ(read.text(4, 2), "末尾");
    EXPECT_TRUE(dialogs.seen().empty());
}

} // namespace
