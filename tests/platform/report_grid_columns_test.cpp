// The columns of a list printed as a grid: texts wrap inside their cell,
// figures stand whole on one line, and the sheet fits the paper's width.
#include "platform/report/grid_columns.h"
#include "platform/report/grid_report.h"
#include "platform/report/report_renderer.h"
#include "platform/report/text_fit.h"
#include "support/grid_print_reading.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

using namespace platform;

namespace {

// Each case pairs a cell text with whether isFigureText must take it for a figure.
struct FigureCase {
    const char *text;
    bool figure;
};

class FigureTextTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureTextTest, AmountsAndIdentifyingNumbersAreFigures)
{
    // The case texts are UTF-8 literals, so they are converted with fromUtf8 before the call.
    EXPECT_EQ(isFigureText(QString::fromUtf8(GetParam().text)), GetParam().figure) << GetParam().text;
}

// Figures include a sign, thousands commas, a percent, surrounding spaces, leading zeros and long
// digit runs. A trailing X in either case passes on the 18-character string but fails on the
// 17-character one, and a leading X fails. Dates, a lone sign or point, the empty text and a space
// between digits are not figures.
INSTANTIATE_TEST_SUITE_P(Cases, FigureTextTest,
                         ::testing::Values(FigureCase{"1234567890.12", true}, FigureCase{"-999999999.99", true},
                                           FigureCase{"1,234,567.50", true}, FigureCase{"+12", true},
                                           FigureCase{"12.5%", true}, FigureCase{" 0 ", true},
                                           FigureCase{"0001", true}, FigureCase{"6222020200112233445", true},
                                           FigureCase{"11010119900101123X", true},
                                           FigureCase{"11010119900101123x", true}, FigureCase{"X001", false},
                                           FigureCase{"张三", false}, FigureCase{"2026-01-15", false},
                                           FigureCase{"-", false}, FigureCase{".", false}, FigureCase{"", false},
                                           FigureCase{"1 234", false}, FigureCase{"1101011990010112X", false}));

// Cell and caption fonts share face and size and differ only in the third constructor argument.
const ReportFont kCell{FontFace::Song, 9.75};
const ReportFont kCaption{FontFace::Song, 9.75, true};
// The padding is applied on both sides of a cell, so a cell needs its text width plus 2 ×
// kPadding.
constexpr double kPadding = 3;

double sum(const QList<double> &widths) { return std::accumulate(widths.begin(), widths.end(), 0.0); }

// The aggregate is filled in the order caption, values, width, repeated, which differs from this
// helper's parameter order.
GridColumnTexts column(const QString &caption, double width, const QStringList &values, bool repeated = false)
{
    return GridColumnTexts{caption, values, width, repeated};
}

// This is the smallest cell width that shows the text on one line in the cell font.
double figureWidth(const QString &text) { return measureTextWidth(text, kCell) + 2 * kPadding; }

TEST(GridColumns, AFigureWidensToItsWidestValueTakingRoomFromTheTexts)
{
    // The two figure columns are given only 30, far narrower than their values, so they must take
    // width from the two text columns.
    const QList<GridColumnTexts> columns{
        column("姓名", 100, {"欧阳司马长孙慕容", "张三"}),
        column("部门", 100, {"华东区第一销售分公司财务部", "总部"}),
        column("实发", 30, {"1234567890.12", "-999999999.99"}),
        column("身份证号", 30, {"11010119900101123X", ""}),
    };
    // With the third argument true, the widths are expected to fill the printable 400 exactly, as
    // the sum check below shows.
    const GridColumnFit fit = fitGridColumns(columns, 400, true, kCell, kCaption, kPadding);
    // The ID column counts as a figure even though one of its values is empty.
    EXPECT_EQ(fit.figures, (QList<bool>{false, false, true, true}));
    // Because the widths are made to sum to the printable width, no scaling or split is needed.
    EXPECT_EQ(fit.plan.scale, 1.0);
    EXPECT_EQ(fit.plan.pages, (QList<QList<int>>{{0, 1, 2, 3}}));
    EXPECT_NEAR(sum(fit.widths), 400, 0.01);
    EXPECT_GE(fit.widths[2], figureWidth("1234567890.12"));
    EXPECT_GE(fit.widths[3], figureWidth("11010119900101123X"));
    // The two texts gave the same share of what they had beyond three characters.
    EXPECT_LT(fit.widths[0], 100);
    EXPECT_NEAR(fit.widths[0], fit.widths[1], 0.01);
}

TEST(GridColumns, TextsGiveRoomDownToThreeCharactersOrFourOfTheirsAndTheirWidestWord)
{
    // The floor a text column shrinks to is three CJK characters plus both paddings plus 1.5 of
    // slack.
    const double threeCharacters = measureTextWidth("字字字", kCell) + 2 * kPadding + 1.5;
    // The columns are two wide texts, one of them a single unbroken word, a code narrower than the
    // floor, three amounts starved at 10, and a one-character column at 100.
    const QList<GridColumnTexts> columns{
        column("姓名", 100, {"欧阳司马长孙慕容"}),
        column("Mail", 100, {"someone.with.a.long.address@example.com"}),
        column("代码", 10, {"AB"}),
        column("实发", 10, {"1234567890.12"}),
        column("应发", 10, {"1234567890.12"}),
        column("扣款", 10, {"1234567890.12"}),
        column("性别", 100, {"男", "女"}),
    };
    const GridColumnFit fit = fitGridColumns(columns, 450, true, kCell, kCaption, kPadding);
    // The name keeps four characters on a line at the sheet's scale.
    ReportFont scaled = kCell;
    // Widths are checked at the printed size, which means multiplying the point size by the plan's
    // scale.
    scaled.pointSize *= fit.plan.scale;
    EXPECT_GE(fit.widths[0] * fit.plan.scale, measureTextWidth("欧阳司马", scaled) + 2 * kPadding * fit.plan.scale);
    // The name still gave up width: it ends below the floor plus two more characters, which is
    // about five characters.
    EXPECT_LT(fit.widths[0], threeCharacters + 2 * measureTextWidth("字", kCell));
    // The one-character column drops exactly to the floor, because its values ask for less.
    EXPECT_NEAR(fit.widths[6], threeCharacters, 0.01);
    // The unbroken address cannot wrap, so its column keeps the whole word on one line.
    EXPECT_GE(fit.widths[1], measureTextWidth("someone.with.a.long.address@example.com", kCell) + 2 * kPadding);
    // A column narrower than three characters keeps what it was given.
    EXPECT_LT(fit.widths[2], threeCharacters);
    EXPECT_GE(fit.widths[2], measureTextWidth("AB", kCell) + 2 * kPadding);
    EXPECT_GE(fit.widths[2], measureTextWidth("代", kCaption) + 2 * kPadding); // its caption wraps
    // Then the whole sheet is scaled to the paper.
    EXPECT_LT(fit.plan.scale, 1.0);
    EXPECT_EQ(fit.plan.pages.size(), 1);
    EXPECT_NEAR(sum(fit.widths) * fit.plan.scale, 450, 0.01);
}

TEST(GridColumns, ANameOfFourCharactersStandsOnOneLineWhateverWidthTheGridShows)
{
    // A name column shown as narrow as its caption, beside the widest amounts.
    for (const double printable : {1047.0, 718.0}) {
        SCOPED_TRACE(printable);
        // A 41-wide name column beside 17 amounts of 80 sums to 1421, which is wider than either
        // printable width, so each run is scaled.
        QList<GridColumnTexts> columns{column("投保人", 41, {"张三", "欧阳修文", "李"}),
                                       column("性别", 20, {"男", "女", "男"})};
        for (int i = 0; i < 17; ++i)
            columns << column(QStringLiteral("养老/单位%1").arg(i), 80, {"1234570239.66", ".00", "12.50"});
        const GridColumnFit fit = fitGridColumns(columns, printable, true, kCell, kCaption, kPadding);
        const double scale = fit.plan.scale;
        ReportFont scaled = kCell;
        scaled.pointSize *= scale;
        // At whatever scale results, the four-character name still fits on one printed line.
        EXPECT_GE(fit.widths[0] * scale, measureTextWidth("欧阳修文", scaled) + 2 * kPadding * scale);
        EXPECT_GE(fit.widths[1] * scale, measureTextWidth("男", scaled) + 2 * kPadding * scale);
        // The one-character column must not be widened up to the three-character floor.
        EXPECT_LT(fit.widths[1], measureTextWidth("字字", kCell) + 2 * kPadding) << "no wider than its values ask";
    }
}

TEST(GridColumns, BelowTheReadableSizeColumnsGoOnAcrossWithTheRepeatedOnes)
{
    // There are two repeated columns and 30 amount columns of 60, about 1920 in all against 700
    // printable.
    QList<GridColumnTexts> columns{column("员工编号", 60, {"A001"}, true), column("员工姓名", 60, {"张三"}, true)};
    for (int i = 0; i < 30; ++i)
        columns << column(QStringLiteral("项目%1").arg(i), 60, {"1234567890.12"});
    const double printable = 700;
    // With the third argument false the widths are not stretched, and only scaling and splitting
    // apply here.
    const GridColumnFit fit = fitGridColumns(columns, printable, false, kCell, kCaption, kPadding);
    // The scale stops where the cell's 9.75-point font reaches the minimum readable size, and the
    // rest is split across pages.
    EXPECT_NEAR(fit.plan.scale, kMinimumReadablePointSize / kCell.pointSize, 1e-9);
    ASSERT_GT(fit.plan.pages.size(), 1);
    QList<int> seen;
    for (const QList<int> &page : fit.plan.pages) {
        // Every page across begins with the two repeated columns.
        EXPECT_EQ(page.mid(0, 2), (QList<int>{0, 1}));
        double width = 0;
        for (int c : page) {
            width += fit.widths[c] * fit.plan.scale;
            if (!seen.contains(c))
                seen << c;
        }
        EXPECT_LE(width, printable + 0.01);
    }
    EXPECT_EQ(seen.size(), columns.size());
}

TEST(GridColumns, AnUnstretchedGridNarrowerThanThePaperStaysAsItIs)
{
    // The widths sum to 170 against 700 printable and are not stretched, so the plan keeps them as
    // given at scale 1.
    const GridColumnFit fit = fitGridColumns({column("姓名", 80, {"张三"}), column("工资", 90, {"3000.00"})}, 700,
                                             false, kCell, kCaption, kPadding);
    EXPECT_EQ(fit.widths, (QList<double>{80, 90}));
    EXPECT_EQ(fit.plan.scale, 1.0);
}

// The list of the tester's salary month: ten-digit amounts, ID card and bank
// numbers, eight-character names and a twelve-character department.
struct SheetCase {
    // Each case chooses how many amount columns to add, the paper orientation, whether rows are
    // numbered, whether the employee number and name columns lead, and whether the layout must
    // spill onto pages across.
    const char *what;
    int amountColumns;
    Orientation orientation;
    bool rowNumbers;
    bool employeeColumns;
    bool split; // the columns go on over pages across
};

GridReportSpec salaryList(const SheetCase &c, int rows)
{
    GridReportSpec spec;
    spec.reportTitle = QStringLiteral("工资管理");
    spec.title.center = QStringLiteral("总部 2026-03");
    spec.pageHeader.center = QStringLiteral("总部2026-03\n签字 人事：        财务：        领导：");
    spec.pageFooter.center = QStringLiteral("第[_Rm_Page]页/共[_Rm_TotalPages]页");
    spec.setup = PageSetup{PaperSize::A4, c.orientation, QMarginsF(38, 38, 38, 38)};
    // Clearing the caption drops the row-number column, which is why the test below offsets the
    // column indices only when rows are numbered.
    if (!c.rowNumbers)
        spec.rowNumberCaption.clear();
    QStringList fields;
    if (c.employeeColumns) {
        spec.columns.push_back({QStringLiteral("员工编号"), 68, "sEmplyNo", Qt::AlignLeft, QString()});
        spec.columns.push_back({QStringLiteral("员工姓名"), 78, "sName", Qt::AlignLeft, QString()});
        fields << "sEmplyNo" << "sName";
    }
    spec.columns.push_back({QStringLiteral("部门"), 78, "sDept", Qt::AlignLeft, QString()});
    spec.columns.push_back({QStringLiteral("身份证号"), 78, "sIDCard", Qt::AlignLeft, QString()});
    spec.columns.push_back({QStringLiteral("银行账号"), 78, "sBankNo", Qt::AlignLeft, QString()});
    fields << "sDept" << "sIDCard" << "sBankNo";
    // Amount columns are right aligned; even k gets the "0.00" mask, and odd k has none.
    for (int k = 1; k <= c.amountColumns; ++k) {
        // Half as texts the way a list shows them, half as numbers with a mask.
        spec.columns.push_back({QStringLiteral("项目%1").arg(k), 68, QStringLiteral("fItem%1").arg(k), Qt::AlignRight,
                                k % 2 ? QString() : QStringLiteral("0.00")});
        fields << QStringLiteral("fItem%1").arg(k);
    }
    // Each row's values are appended in the same order as fields, which DataSet pairs by position.
    std::vector<QVariantList> data;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        if (c.employeeColumns)
            row << QStringLiteral("A%1").arg(r + 1, 3, 10, QLatin1Char('0')) << QStringLiteral("欧阳司马长孙慕%1").arg(r);
        row << QStringLiteral("华东区第一销售分公司财务部") << QStringLiteral("11010119900101123X")
            << QStringLiteral("6222020200112233445");
        for (int k = 1; k <= c.amountColumns; ++k) {
            // The sign alternates with the parity of k + r, so each column shows both the
            // ten-digit positive and the negative amount.
            const double amount = (k + r) % 2 ? 1234567890.12 : -999999999.99;
            // Odd k stores preformatted text and even k stores a double, matching the mask rule
            // above.
            row << (k % 2 ? QVariant(QString::number(amount, 'f', 2)) : QVariant(amount));
        }
        data.push_back(row);
    }
    spec.data = DataSet(fields, data);
    return spec;
}

class GridSheetTest : public ::testing::TestWithParam<SheetCase> {};

// The test lays the list out, writes a PDF, extracts positioned words from it and rebuilds the
// printed grid from the layout plus those words.
TEST_P(GridSheetTest, EveryCaptionAndValueIsPrintedWholeInsideItsCell)
{
    const SheetCase &c = GetParam();
    constexpr int rows = 4;
    const GridReportSpec spec = salaryList(c, rows);
    const LaidOutReport out = layoutGridReport(spec);
    QTemporaryDir dir;
    // The PDF is kept on disk when KEEP_REPORT_PDF is set to a non-empty value.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_REPORT_PDF"));
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_TRUE(writeReportPdf(out, file));
    const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
    // If no words come back, the PDF cannot be read here, so the test is skipped rather than
    // failed.
    if (words.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    const grid_print_reading::ReadGrid grid = grid_print_reading::read(out, words);
    EXPECT_EQ(grid.faults, QStringList());

    // Every column's caption, and every value as the list holds it.
    const int first = c.rowNumbers ? 1 : 0;
    const QMap<int, QString> captions = grid.captions();
    ASSERT_EQ(captions.size(), int(spec.columns.size()) + first);
    for (size_t i = 0; i < spec.columns.size(); ++i)
        EXPECT_EQ(captions.value(int(i) + first), spec.columns[i].caption);
    for (int r = 0; r < rows; ++r) {
        if (c.rowNumbers) {
            EXPECT_EQ(grid.value(r, 0), QString::number(r + 1));
        }
        for (size_t i = 0; i < spec.columns.size(); ++i) {
            const QVariant v = spec.data.value(r, spec.columns[i].field);
            // A double is expected as fixed with two decimals, for example -999999999.99, and text
            // is expected as stored.
            const QString expected = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString();
            EXPECT_EQ(grid.value(r, int(i) + first), expected) << "row " << r << ", " << spec.columns[i].caption.toStdString();
        }
    }
    // One size for the values of the sheet, never below the readable one.
    const std::set<double> sizes = grid.valueSizes();
    // All values on the sheet share one point size, which the floor check bounds from below.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_GE(*sizes.begin(), kMinimumReadablePointSize - 1e-9);

    // Pages across begin with the employee's number and name, or the row number.
    std::set<int> pagesAcross;
    // Pages cut from the same source page count once, so the set's size is the number of pages
    // across.
    for (const LaidOutPage &page : out.pages)
        pagesAcross.insert(page.sourcePage);
    EXPECT_EQ(pagesAcross.size() > 1, c.split);
    for (const LaidOutPage &page : out.pages) {
        QStringList heads;
        for (const PlacedObject &o : page.objects)
            if (o.band == BandKind::ColumnHeader)
                heads << o.text;
        const QStringList repeated = c.employeeColumns ? QStringList{"员工编号", "员工姓名"} : QStringList{"序号"};
        // The employee captions, or the row-number caption, must lead the header on every printed
        // page.
        EXPECT_EQ(heads.mid(0, repeated.size()), repeated);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridSheetTest,
    ::testing::Values(SheetCase{"a short list, portrait", 2, Orientation::Portrait, false, true, false},
                      SheetCase{"twelve items, landscape, scaled to the width", 12, Orientation::Landscape, false,
                                true, false},
                      SheetCase{"thirty items, portrait, over pages across", 30, Orientation::Portrait, false, true,
                                true},
                      SheetCase{"numbered rows without employee columns, over pages across", 30,
                                Orientation::Landscape, true, false, true}),
    [](const ::testing::TestParamInfo<SheetCase> &info) { return std::to_string(info.index); });

TEST(GridSheet, RowsAreAsHighAsTheirTallestWrappedText)
{
    // Eight amounts in portrait with employee columns, expected to fit without a split.
    SheetCase c{"", 8, Orientation::Portrait, false, true, false};
    const LaidOutReport out = layoutGridReport(salaryList(c, 2));
    const LaidOutPage &page = out.pages.front();
    for (const PlacedObject &o : page.objects) {
        if (o.band != BandKind::Detail || !o.wordWrap)
            continue;
        // A wrapped text's needed height is measured in the cell's inner width and then given both
        // paddings back. The cell must be at least that tall.
        const double needed = measureTextHeight(o.text, o.font, o.rect.width() - 2 * o.padding, true) + 2 * o.padding;
        EXPECT_LE(needed, o.rect.height() + 0.01) << o.text.toStdString();
    }
    // The twelve-character department is broken over lines: its row is taller
    // than one line.
    const PlacedObject *department = page.findText(QStringLiteral("华东区第一销售分公司财务部"));
    ASSERT_NE(department, nullptr);
    EXPECT_TRUE(department->wordWrap);
    // Twelve characters do not fit the 78-wide department cell, so its height exceeds one and a
    // half single lines.
    EXPECT_GT(department->rect.height(), 1.5 * measureTextHeight("字", department->font, 100, false));
}

} // namespace
