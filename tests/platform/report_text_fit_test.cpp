// Texts fitted to their boxes when a report is laid out: made smaller,
// widened into the empty room of their cell, or marked as too wide; never cut.
#include "platform/report/grid_report.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "platform/report/text_fit.h"
#include "support/report_pdf_reading.h"
#include "support/report_wholeness.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every fit case measures and lays out this one amount, so the widths from widthAt hold for each
// box it goes into.
const QString kAmount = QStringLiteral("5003000.00");
constexpr double kBoxLeft = 300;
constexpr double kTop = 10;

// Each box asks for eight points, so a Kept box is expected to stay at exactly 8.
ReportFont eightPoint() { return ReportFont{FontFace::Song, 8}; }

// Box widths in the cases are derived from this measure rather than fixed numbers, so each case
// lands on the same side of the font's real metrics whatever they are.
double widthAt(double pointSize) { return measureTextWidth(kAmount, ReportFont{FontFace::Song, pointSize}); }

enum class FitOutcome { Kept, Shrunk, Widened, Marked };

// A negative room puts the rule inside the box: roomRight -1 gives a rule at kBoxLeft + boxWidth -
// 1, the box's last unit.
struct FitCase {
    const char *what;
    double boxWidth;
    double roomLeft;  // from the box to the rule on its left
    double roomRight; // from the box to the rule on its right
    Qt::Alignment alignment;
    // A framed box draws all four sides and is expected to count as its own cell, so the room up
    // to the rules is not used.
    bool framed;
    FitOutcome outcome;
};

// One text box between two vertical rules, laid out on its own.
PlacedObject laidOutBox(const FitCase &c)
{
    // A fresh report per case, so no fitting of one case can reach another.
    Report report;
    // The band is 40 high, as tall as the rules, so they run over the whole band next to the box.
    ReportBand &band = report.addPage().addBand(BandKind::Title, 40);
    ReportObject text = ReportObject::textObject("Box", QRectF(kBoxLeft, kTop, c.boxWidth, 14), kAmount, eightPoint(),
                                                 c.alignment | Qt::AlignVCenter);
    // With no padding the box's width is the room the text has, which is what widthAt is compared
    // against.
    text.padding = 0;
    text.literal = true;
    if (c.framed)
        text.frame.sides = FrameAll;
    // Left rule at kBoxLeft - roomLeft, right rule at kBoxLeft + boxWidth + roomRight; for
    // roomLeft 30 the left rule stands at 270.
    for (const double x : {kBoxLeft - c.roomLeft, kBoxLeft + c.boxWidth + c.roomRight}) {
        // A 1-wide rectangle with only its left side framed draws one vertical rule at x.
        ReportObject rule = ReportObject::rectObject(QString(), QRectF(x, 0, 1, 40));
        rule.frame.sides = FrameLeft;
        band.add(rule);
    }
    band.add(text);
    const LaidOutReport out = layoutReport(report, ReportData());
    // find gives null when the box is missing; a default PlacedObject is returned then, so the
    // assertions fail instead of the test crashing.
    const PlacedObject *box = out.pages.at(0).find("Box");
    return box ? *box : PlacedObject();
}

} // namespace

TEST(ReportTextFit, AWideTextIsShrunkThenWidenedIntoItsCellThenMarked)
{
    // Widths of the amount at 8 points and at the smallest size allowed, from which every box
    // width below is set.
    const double eight = widthAt(8);
    const double six = widthAt(kMinimumReadablePointSize);
    // The Shrunk case uses the midpoint of these widths, which only lies between the two sizes'
    // widths if six is narrower.
    ASSERT_LT(six, eight);
    const Qt::Alignment right = Qt::AlignRight;
    // Width eight + 1 fits at 8; the midpoint fits only below 8; six - 10 is 10 short even at the
    // smallest size, so it can only be widened or marked. Room 30 leaves 29 after the 1-unit
    // clearance, enough for 10; room 3 on both sides leaves 2 + 2 = 4, too little; a centred box
    // gets 7 + 7 = 14.
    const FitCase cases[] = {
        {"fits as it is", eight + 1, 10, 10, right, false, FitOutcome::Kept},
        {"fits a size smaller", (six + eight) / 2, 10, 10, right, false, FitOutcome::Shrunk},
        {"room on the left of a right-aligned amount", six - 10, 30, 3, right, false, FitOutcome::Widened},
        {"room on the right of a left-aligned amount", six - 10, 3, 30, Qt::AlignLeft, false, FitOutcome::Widened},
        {"room on both sides of a centred amount", six - 10, 8, 8, Qt::AlignHCenter, false, FitOutcome::Widened},
        {"no room in the cell", six - 10, 3, 3, right, false, FitOutcome::Marked},
        {"a framed box is its own cell", six - 10, 30, 30, right, true, FitOutcome::Marked},
        {"a rule on the box's last unit bounds it", six - 10, 3, -1, right, false, FitOutcome::Marked},
        {"and so does one on its first unit", six - 10, -1, 3, Qt::AlignLeft, false, FitOutcome::Marked},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.what);
        const PlacedObject box = laidOutBox(c);
        // Every outcome, the mark included, must be drawn within its box.
        EXPECT_TRUE(textFitsBox(box)) << "drawn whole";
        EXPECT_GE(box.font.pointSize, kMinimumReadablePointSize);
        // Clear of the rules of its cell; the band stands at the page's left margin.
        const double left = PageSetup().margins.left() + kBoxLeft;
        // A rule 1 wide at left - roomLeft covers up to left - roomLeft + 1; the box must start at
        // or after that.
        EXPECT_GE(box.rect.left(), left - c.roomLeft + 1);
        EXPECT_LE(box.rect.right(), left + c.boxWidth + c.roomRight - 1);
        switch (c.outcome) {
        case FitOutcome::Kept:
            EXPECT_EQ(box.text, kAmount);
            EXPECT_EQ(box.font.pointSize, 8);
            // A kept or shrunk box keeps its own width exactly; only widening changes it.
            EXPECT_EQ(box.rect.width(), c.boxWidth);
            break;
        case FitOutcome::Shrunk:
            EXPECT_EQ(box.text, kAmount);
            EXPECT_LT(box.font.pointSize, 8);
            EXPECT_EQ(box.rect.width(), c.boxWidth);
            break;
        case FitOutcome::Widened:
            EXPECT_EQ(box.text, kAmount);
            // Widening is expected only once the text is at the smallest size, never at a size in
            // between.
            EXPECT_EQ(box.font.pointSize, kMinimumReadablePointSize);
            EXPECT_GT(box.rect.width(), c.boxWidth);
            // A right-aligned amount grows leftward, so its right edge stays at the box's original
            // right edge.
            if (c.alignment == Qt::AlignRight) {
                EXPECT_EQ(box.rect.right(), left + c.boxWidth) << "the amount's right edge stays";
            }
            if (c.alignment == Qt::AlignLeft) {
                EXPECT_EQ(box.rect.left(), left) << "the text's left edge stays";
            }
            break;
        case FitOutcome::Marked:
            // The mark is expected to take no more than the original width, even with room to
            // spare in the cell.
            EXPECT_EQ(box.text, textTooWideMark());
            EXPECT_LE(box.rect.width(), c.boxWidth);
            break;
        }
    }
}

// A wrapped box and one with zero width are expected to go through layout untouched: same text and
// eight-point font, though the 20-wide wrapped box is far narrower than the amount.
TEST(ReportTextFit, WrappedTextsAndBoxesWithoutWidthStayAsLaidOut)
{
    Report report;
    ReportBand &band = report.addPage().addBand(BandKind::Title, 80);
    ReportObject wrapped = ReportObject::textObject("Wrapped", QRectF(10, 0, 20, 60), kAmount, eightPoint());
    wrapped.wordWrap = true;
    wrapped.literal = true;
    band.add(wrapped);
    // Zero width: no width to fit the text to.
    ReportObject unsized = ReportObject::textObject("Unsized", QRectF(10, 60, 0, 14), kAmount, eightPoint());
    unsized.literal = true;
    band.add(unsized);
    const LaidOutReport out = layoutReport(report, ReportData());
    for (const char *name : {"Wrapped", "Unsized"}) {
        const PlacedObject *o = out.pages.at(0).find(name);
        // ASSERT ends the test on a missing box, before the dereference below.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->text, kAmount) << name;
        EXPECT_EQ(o->font, eightPoint()) << name;
    }
}

// Letters next to digits, ID numbers ending in X and Chinese mixed with
// Latin text come out of the PDF as they were drawn.
TEST(ReportTextFit, LatinLettersAndDigitsCopyOutOfThePdfAsDrawn)
{
    // Digits next to letters, an ID ending in X, Chinese with Latin, and brackets around a
    // dash-joined number: strings a PDF text extraction could split or reorder.
    const QStringList printed = {QStringLiteral("X001"), QStringLiteral("11010119900101123X"),
                                 QStringLiteral("工资 A002 李四"), QStringLiteral("abcXYZ 5003000.00"),
                                 QStringLiteral("No.0012"), QStringLiteral("[2024-03]")};
    Report report;
    report.title = QStringLiteral("文字");
    ReportBand &band = report.addPage().addBand(BandKind::Title, 200);
    for (int i = 0; i < printed.size(); ++i) {
        // Rows 600 wide and 20 apart, so no string should need fitting; any break found comes from
        // how the PDF was written.
        ReportObject o = ReportObject::textObject(QStringLiteral("T%1").arg(i), QRectF(0, i * 20, 600, 20),
                                                  printed[i]);
        o.literal = true;
        band.add(o);
    }
    // The folder and the PDF in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath("latin.pdf");
    const LaidOutReport out = layoutReport(report, ReportData());
    ASSERT_TRUE(writeReportPdf(out, file));
    // An empty extraction is taken to mean pdftotext is missing, and the test is skipped rather
    // than failed.
    const QString text = report_pdf_reading::text(file);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (const QString &s : printed)
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in " << text.toStdString();
    // Compares what layout drew with the words read back from the PDF; an empty list means no
    // string came out broken.
    EXPECT_EQ(report_wholeness::brokenStrings(out, report_pdf_reading::words(file)), QStringList());
}

// A list printed as a grid: ID numbers, long names and ten-digit amounts in
// columns as narrow as a list window gives them.
TEST(ReportTextFit, AGridOfWideValuesPrintsEveryStringWhole)
{
    GridReportSpec spec;
    spec.reportTitle = QStringLiteral("员工名册");
    spec.title.center = QStringLiteral("员工名册");
    spec.pageFooter.right = QStringLiteral("第[_Rm_Page]页/共[_Rm_TotalPages]页");
    // Columns 40 to 60 wide, narrow for the values; the amount column is right-aligned and
    // formatted with two decimals.
    spec.columns = {GridColumn{QStringLiteral("编号"), 40, "sEmplyNo", Qt::AlignLeft, QString()},
                    GridColumn{QStringLiteral("姓名"), 40, "sName", Qt::AlignLeft, QString()},
                    GridColumn{QStringLiteral("身份证号"), 60, "sIDCard", Qt::AlignLeft, QString()},
                    GridColumn{QStringLiteral("银行卡号"), 60, "sBankNo", Qt::AlignLeft, QString()},
                    GridColumn{QStringLiteral("应发"), 50, "fTotal", Qt::AlignRight, QStringLiteral("0.00")}};
    std::vector<QVariantList> rows;
    // Three rows; the last gives the name ending in 2 and the amount 2501500000 + 2, printed as
    // 2501500002.00.
    for (int i = 0; i < 3; ++i)
        rows.push_back({QStringLiteral("X00%1").arg(i + 1), QStringLiteral("欧阳司马长孙慕容%1").arg(i),
                        QStringLiteral("11010119900101123X"), QStringLiteral("6222020200112233445"),
                        2501500000.0 + i});
    spec.data = DataSet({"sEmplyNo", "sName", "sIDCard", "sBankNo", "fTotal"}, rows);
    const LaidOutReport out = layoutGridReport(spec);
    // Strings as laid out, checked before the PDF is written, so a failure here is a layout fault,
    // not a PDF one.
    const QStringList drawn = report_wholeness::drawnStrings(out);
    for (const QString &wide : {QStringLiteral("X001"), QStringLiteral("11010119900101123X"),
                                QStringLiteral("6222020200112233445"), QStringLiteral("2501500002.00"),
                                QStringLiteral("欧阳司马长孙慕容2")})
        EXPECT_TRUE(drawn.contains(wide)) << wide.toStdString();

    QTemporaryDir dir;
    // Setting KEEP_REPORT_PDF to any non-empty value keeps the folder and the PDF for a look after
    // the test.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_REPORT_PDF"));
    const QString file = dir.filePath("grid.pdf");
    ASSERT_TRUE(writeReportPdf(out, file));
    const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
    // No words read back is taken as pdftotext missing, so the test is skipped.
    if (words.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(report_wholeness::brokenStrings(out, words), QStringList());
}

namespace {

// One wrap case: the text, the height of its framed row and whether it is expected to break over
// lines or get the mark.
struct WrapCase {
    const char *what;
    QString text;
    double rowHeight;
    bool broken; // false: marked as too wide
};

// A text box 48 wide in the middle of a framed row cell of its own width.
PlacedObject laidOutInRow(const WrapCase &c)
{
    Report report;
    // The band is 10 higher than the row so the cell's frame lies wholly inside it.
    ReportBand &band = report.addPage().addBand(BandKind::Title, c.rowHeight + 10);
    // The cell is 52 wide at x 100 and the text 48 wide at x 102, leaving 2 units on each side.
    ReportObject cell = ReportObject::rectObject("Cell", QRectF(100, 0, 52, c.rowHeight));
    cell.frame.sides = FrameAll;
    band.add(cell);
    // Centred on the row: for rowHeight 23 the box spans y 4.5 to 18.5.
    ReportObject text = ReportObject::textObject("Box", QRectF(102, c.rowHeight / 2 - 7, 48, 14), c.text, eightPoint(),
                                                 Qt::AlignRight | Qt::AlignVCenter);
    text.padding = 0;
    text.literal = true;
    band.add(text);
    const LaidOutReport out = layoutReport(report, ReportData());
    // No null check on find; a missing box ends the run here.
    return *out.pages.at(0).find("Box");
}

} // namespace

TEST(ReportTextFit, TextsThatAreNoAmountsBreakOverTheLinesTheirCellHolds)
{
    // A 23-high row is expected to hold two or more lines of text; a 12-high row holds one, so the
    // long name there is marked. Amounts are marked and never broken.
    const WrapCase cases[] = {
        {"a long name", QStringLiteral("欧阳司马长孙慕容"), 23, true},
        {"an ID card number", QStringLiteral("11010119900101123X"), 23, true},
        {"a bank account number", QStringLiteral("6222020200112233445"), 23, true},
        {"an amount", QStringLiteral("2501500000.00"), 23, false},
        {"an amount without decimals", QStringLiteral("25015000000"), 23, false},
        {"a name in a row one line high", QStringLiteral("欧阳司马长孙慕容"), 12, false},
    };
    // The band stands at the page's top margin and the cell at y 0, so the cell's page top is that
    // margin.
    const double cellTop = PageSetup().margins.top();
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.what);
        const PlacedObject box = laidOutInRow(c);
        EXPECT_TRUE(textFitsBox(box));
        EXPECT_GE(box.font.pointSize, kMinimumReadablePointSize);
        if (!c.broken) {
            EXPECT_EQ(box.text, textTooWideMark());
            continue;
        }
        const QStringList lines = box.text.split(QLatin1Char('\n'));
        EXPECT_GE(lines.size(), 2);
        // Joining the lines with nothing between gives back the text, so breaking only adds line
        // feeds and drops no character.
        EXPECT_EQ(lines.join(QString()), c.text) << "every character, in order";
        EXPECT_GT(box.fittedLineHeight, 0);
        // The lines stand inside the cell's frame.
        const double linesHeight = box.fittedLineHeight * double(lines.size());
        EXPECT_GE(box.rect.center().y() - linesHeight / 2, cellTop);
        EXPECT_LE(box.rect.center().y() + linesHeight / 2, cellTop + c.rowHeight);
        EXPECT_GE(box.rect.left(), PageSetup().margins.left() + 100);
        EXPECT_LE(box.rect.right(), PageSetup().margins.left() + 152);
    }
}

TEST(ReportTextFit, TextsOfOneFitGroupTakeOneSizeOverEveryPage)
{
    // Three boxes per page in their own cells: a short amount, a long one that
    // fits a size smaller, and a text too wide at any size. The first two
    // pages group their boxes, the third leaves them alone.
    const double eight = widthAt(8);
    // Long is a midpoint width only on the second page, so that one box forces the group's size
    // down for all pages.
    const double six = widthAt(kMinimumReadablePointSize);
    Report report;
    for (int p = 0; p < 3; ++p) {
        ReportBand &band = report.addPage().addBand(BandKind::Title, 40);
        const struct {
            const char *name;
            double width;
            QString text;
        } boxes[] = {{"Short", eight + 1, QStringLiteral("12.00")},
                     {"Long", p == 1 ? (six + eight) / 2 : eight + 1, kAmount},
                     {"Wide", six / 2, QStringLiteral("500300050030005003000.00")}};
        // Each box has a rule 3 before it and one 3 after its right edge; the next box starts 6
        // past that edge, so its opening rule falls on the same x as this closing one.
        double x = 20;
        for (const auto &b : boxes) {
            ReportObject rule = ReportObject::rectObject(QString(), QRectF(x - 3, 0, 1, 40));
            rule.frame.sides = FrameLeft;
            band.add(rule);
            ReportObject text = ReportObject::textObject(b.name, QRectF(x, kTop, b.width, 14), b.text, eightPoint(),
                                                         Qt::AlignRight | Qt::AlignVCenter);
            text.padding = 0;
            text.literal = true;
            // Only the first two pages join the group; the third keeps its boxes ungrouped.
            if (p < 2)
                text.fitGroup = QStringLiteral("values");
            band.add(text);
            x += b.width + 6;
            ReportObject closing = ReportObject::rectObject(QString(), QRectF(x - 3, 0, 1, 40));
            closing.frame.sides = FrameLeft;
            band.add(closing);
        }
    }
    const LaidOutReport out = layoutReport(report, ReportData());
    ASSERT_EQ(out.pageCount(), 3);
    // The group's size is read from the box that needed shrinking.
    const double groupSize = out.pages[1].find("Long")->font.pointSize;
    EXPECT_LT(groupSize, 8);
    EXPECT_GE(groupSize, kMinimumReadablePointSize);
    // On the first page Short and Long both fit at 8 by themselves, yet are expected at the
    // group's smaller size.
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p + 1);
        for (const char *name : {"Short", "Long"}) {
            const PlacedObject *box = out.pages[size_t(p)].find(name);
            EXPECT_EQ(box->font.pointSize, groupSize) << name << ": the size of the whole group, on every page";
            EXPECT_TRUE(textFitsBox(*box));
            EXPECT_NE(box->text, textTooWideMark());
        }
        // The wide box of the group is marked, while Short and Long in the same group stay
        // unmarked.
        EXPECT_EQ(out.pages[size_t(p)].find("Wide")->text, textTooWideMark()) << "too wide at any size";
    }
    // On the third page the same widths keep 8, so the shrink on the first page came from the
    // group alone.
    EXPECT_EQ(out.pages[2].find("Short")->font.pointSize, 8) << "texts of no group keep their own size";
    EXPECT_EQ(out.pages[2].find("Long")->font.pointSize, 8);
}
