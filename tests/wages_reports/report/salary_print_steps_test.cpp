/*
 * Checks the window-free steps behind the salary prints. The paper tests cover each report model's
 * designed paper and orientation, and how the dialog's paper and orientation indexes override
 * them. The order test covers how orderedForReport sorts employee rows for name-like fields. The
 * choice tests cover how choosePrintLayout picks between the dialog's settings and the standard
 * layout, from SysSalaryPrint and the stored item width. The choice fixture points the registry at
 * a file in a temporary folder in SetUp and restores the default location in TearDown, so stored
 * values never carry between tests.
 */
#include "platform/registry.h"
#include "wages_reports/report/report_order.h"
#include "wages_reports/report/salary_paper.h"
#include "wages_reports/report/salary_print_choice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Orientation;
using platform::PaperSize;
using platform::Registry;
using namespace wages_reports;

namespace {

TEST(SalaryPaperTest, TheReportsAndTheModelsHaveTheirDesignedPaper)
{
    const struct {
        SalaryReportModel model;
        PaperSize paper;
        Orientation orientation;
        int width; // report units: millimetres * 96 / 25.4, rounded
    } cases[] = {
        {SalaryReportModel::PaySlips, PaperSize::A4, Orientation::Landscape, 1123},
        {SalaryReportModel::YearStatistics, PaperSize::A4, Orientation::Landscape, 1123},
        {SalaryReportModel::SalarySheet, PaperSize::A4, Orientation::Landscape, 1123},
        {SalaryReportModel::PaySignBank, PaperSize::A4, Orientation::Portrait, 794},
        {SalaryReportModel::PaySignDept, PaperSize::A4, Orientation::Portrait, 794},
        {SalaryReportModel::PageA3, PaperSize::A3, Orientation::Landscape, 1587},
        {SalaryReportModel::PageB4, PaperSize::B4, Orientation::Portrait, 945},
    };
    // A4 landscape: 297 × 96 / 25.4 = 1122.5, rounded to 1123; A4 portrait 210 mm gives 794, A3
    // landscape 420 mm gives 1587 and B4 portrait 250 mm gives 945.
    for (const auto &c : cases) {
        const platform::PageSetup page = designedPage(c.model);
        EXPECT_EQ(page.paper, c.paper) << int(c.model);
        EXPECT_EQ(page.orientation, c.orientation) << int(c.model);
        EXPECT_EQ(pageWidthUnits(page), c.width) << int(c.model);
        // Every model keeps the same margins: 37.8 is 10 mm and 18.9 is 5 mm at 96 units per 25.4
        // mm.
        EXPECT_NEAR(page.margins.top(), 37.8, 0.01);
        EXPECT_NEAR(page.margins.left(), 18.9, 0.01);
    }
}

// Paper index 0, 1, 2 picks A4, A3, B4, and orientation 1 picks portrait. Indexes outside these,
// such as -1 or 7/3, leave the sheet's designed A4 landscape, and the margins stay the designed
// ones in every case. B4 landscape is 353 mm, hence 1334.
TEST(SalaryPaperTest, TheDialogsPaperAndOrientationComeFromTheModels)
{
    const platform::PageSetup sheet = designedPage(SalaryReportModel::SalarySheet);
    const struct {
        int paper;
        int orientation;
        PaperSize expectedPaper;
        Orientation expectedOrientation;
        int width;
    } cases[] = {
        {0, 0, PaperSize::A4, Orientation::Landscape, 1123}, {1, 0, PaperSize::A3, Orientation::Landscape, 1587},
        {2, 0, PaperSize::B4, Orientation::Landscape, 1334}, {2, 1, PaperSize::B4, Orientation::Portrait, 945},
        {0, 1, PaperSize::A4, Orientation::Portrait, 794},   {-1, -1, PaperSize::A4, Orientation::Landscape, 1123},
        {7, 3, PaperSize::A4, Orientation::Landscape, 1123},
    };
    for (const auto &c : cases) {
        const platform::PageSetup page = pageForPrint(sheet, c.paper, c.orientation);
        EXPECT_EQ(page.paper, c.expectedPaper) << c.paper << "/" << c.orientation;
        EXPECT_EQ(page.orientation, c.expectedOrientation) << c.paper << "/" << c.orientation;
        EXPECT_EQ(pageWidthUnits(page), c.width) << c.paper << "/" << c.orientation;
        EXPECT_EQ(page.margins, sheet.margins);
    }
    // A sign-off sheet keeps its portrait page when no orientation is chosen.
    EXPECT_EQ(pageForPrint(designedPage(SalaryReportModel::PaySignBank), 1, 0).orientation, Orientation::Portrait);
}

// Rows in database order with ids 5, 2, 9, 1, 4, 3. The two 张三 rows (ids 3 and 5) test the id
// tie-break, and Latin names in both cases sit among the Chinese ones.
platform::DataSet employees()
{
    return platform::DataSet({QStringLiteral("iEmplyID"), QStringLiteral("sName"), QStringLiteral("sPost")},
                             {{5, QStringLiteral("张三"), QStringLiteral("在职")},
                              {2, QStringLiteral("王五"), QStringLiteral("离职")},
                              {9, QStringLiteral("bob"), QStringLiteral("试用")},
                              {1, QStringLiteral("李四"), QStringLiteral("在职")},
                              {4, QStringLiteral("Anna"), QStringLiteral("在职")},
                              {3, QStringLiteral("张三"), QStringLiteral("试用")}});
}

QList<int> ids(const platform::DataSet &rows)
{
    QList<int> out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, QStringLiteral("iEmplyID")).toInt();
    return out;
}

// GBK puts the common characters in pinyin order, so 李 (li) < 王 (wang) < 张 (zhang) and 离 < 试 < 在,
// with the Latin names before them. Under DESC the groups reverse but ties stay ascending by id:
// 张三 gives 3 then 5.
TEST(ReportOrderTest, NamesGoInGbkOrderWithLatinCaseFoldedAndTiesByEmployeeId)
{
    const struct {
        const char *orderField;
        QList<int> expected;
    } cases[] = {
        // Anna, bob, 李四, 王五, 张三 (3), 张三 (5)
        {"sName", {4, 9, 1, 2, 3, 5}},
        {"sName DESC", {3, 5, 2, 1, 9, 4}},
        // 离职 (2), 试用 (3, 9), 在职 (1, 4, 5)
        {"sPost", {2, 3, 9, 1, 4, 5}},
        {"sPost DESC", {1, 4, 5, 3, 9, 2}},
        // Other fields keep the database's order.
        {"sEmplyNo", {5, 2, 9, 1, 4, 3}},
        {"sDeptNo DESC", {5, 2, 9, 1, 4, 3}},
    };
    for (const auto &c : cases) {
        const QString field = QString::fromUtf8(c.orderField);
        EXPECT_EQ(ids(orderedForReport(employees(), field)), c.expected) << c.orderField;
        // ordersByName is expected true exactly for fields that start with "s" and hold no "No":
        // sName and sPost, with or without DESC, but not sEmplyNo or sDeptNo.
        EXPECT_EQ(ordersByName(field), field.startsWith(QStringLiteral("s")) && !field.contains(QStringLiteral("No")))
            << c.orderField;
    }
    // Sorting moves whole rows and keeps the field list: the first row by name is Anna's, whose
    // sPost is 在职.
    const platform::DataSet sorted = orderedForReport(employees(), QStringLiteral("sName"));
    EXPECT_EQ(sorted.fields(), employees().fields());
    EXPECT_EQ(sorted.value(0, QStringLiteral("sPost")).toString(), "在职");
}

class SalaryPrintChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Registry::useFile(dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { Registry::useDefaultLocation(); }
    QTemporaryDir dir;
};

// choosePrintLayout calls the dialog callback only when SysSalaryPrint is missing or "1". A
// confirmed result becomes layout.dialog and a cancelled one falls back to the standard layout,
// while "0" or "2" never ask.
TEST_F(SalaryPrintChoiceTest, TheDialogDecidesOnlyWhileSysSalaryPrintAsksAndItIsConfirmed)
{
    DialogPrintSettings confirmed;
    confirmed.itemWidth = 80;
    confirmed.columns = {{QStringLiteral("基本工资"), QStringLiteral("fItem1"), QStringLiteral("Sum(fItem1)"), 80}};
    const struct {
        const char *stored; // nullptr: missing
        bool ok;
        bool asked;
        bool dialogLayout;
    } cases[] = {
        {nullptr, true, true, true},  {nullptr, false, true, false}, {"1", true, true, true},
        {"1", false, true, false},    {"0", true, false, false},     {"2", true, false, false},
    };
    for (const auto &c : cases) {
        // Removed first so no case inherits the value stored by the one before.
        Registry::remove(QStringLiteral("SysSalaryPrint"));
        if (c.stored)
            Registry::setValue(QStringLiteral("SysSalaryPrint"), QString::fromUtf8(c.stored));
        int asked = 0;
        const SalaryPrintLayout layout = choosePrintLayout(55, [&]() -> std::optional<DialogPrintSettings> {
            ++asked;
            if (c.ok)
                return confirmed;
            return std::nullopt;
        });
        const char *label = c.stored ? c.stored : "missing";
        EXPECT_EQ(asked, c.asked ? 1 : 0) << label;
        EXPECT_EQ(layout.standard(), !c.dialogLayout) << label;
        if (c.dialogLayout) {
            EXPECT_EQ(*layout.dialog, confirmed) << label;
        }
    }
}

// The offset depends only on the stored width passed in: 55 − 40 = 15, 55 − 54 = 1, and 0 from 55
// up, the same as narrowColumnOffset. The width the dialog returns, or a cancelled dialog, changes
// nothing.
TEST_F(SalaryPrintChoiceTest, NarrowColumnsMoveByTheStoredWidthWhateverTheDialogChose)
{
    const struct {
        int stored;
        std::optional<int> dialogWidth;
        int offset;
    } cases[] = {{40, std::nullopt, 15}, {54, std::nullopt, 1}, {55, std::nullopt, 0}, {70, std::nullopt, 0},
                 {40, 70, 15},           {55, 30, 0},           {70, 40, 0}};
    for (const auto &c : cases) {
        const SalaryPrintLayout layout = choosePrintLayout(c.stored, [&]() -> std::optional<DialogPrintSettings> {
            if (!c.dialogWidth)
                return std::nullopt;
            DialogPrintSettings d;
            d.itemWidth = *c.dialogWidth;
            return d;
        });
        EXPECT_EQ(layout.columnOffset, c.offset) << c.stored << " " << c.dialogWidth.value_or(-1);
    }
}

} // namespace
