/*
 * Exercises the grid report builder, the preview window and the PDF writer. layoutGridReport turns
 * a GridReportSpec of framing texts, columns and data into laid-out pages. previewGridReport and
 * showReportPreview open non-modal preview windows, and writeReportPdf writes a file that is read
 * back with helpers from the test support folder and, where installed, the pdfinfo tool.
 * repairPdfTextMapBytes rewrites character map ranges inside PDF bytes without changing their
 * length. Checks that need external PDF tools are skipped when those tools are missing, and the
 * spreadsheet exporter is a global hook that is set and cleared within one test.
 */
#include "platform/report/grid_report.h"
#include "platform/report/pdf_text_map.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_renderer.h"
#include "support/log_capture.h"
#include "support/qt_warning_watch.h"
#include "support/report_pdf_reading.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Page sizes in points as pdfinfo reports them.
QStringList pdfPageSizes(const QString &file, int pages)
{
    // When pdfinfo is not on the PATH the list comes back empty and callers skip the size check.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    // -f 1 -l pages makes pdfinfo print one size line per page; each size is rounded to whole
    // points, so 841.89 x 595.28 becomes "842x595".
    p.start(tool, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(pages), file});
    // The run may take up to 30 seconds; whatever output exists by then is parsed.
    p.waitForFinished(30000);
    QStringList sizes;
    const auto lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    static const QRegularExpression re(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (const QString &line : lines) {
        const auto m = re.match(line);
        if (m.hasMatch())
            sizes << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

GridReportSpec salaryGrid(int rows)
{
    std::vector<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data.push_back({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("张%1").arg(i), "财务部", 1000.0 + i});
    GridReportSpec spec;
    spec.reportTitle = "员工档案-[打印]";
    spec.title.center = "全体员工[人员档案]\n制表人:admin  制表日期:2026-01-15";
    spec.pageHeader.left = "人事部";
    spec.pageFooter.right = "东方公司 第[_Rm_Page]页/共[_Rm_TotalPages]页";
    const auto column = [](const char *caption, double width, const char *field,
                           Qt::Alignment alignment = Qt::AlignLeft, const char *mask = "") {
        return GridColumn{QString::fromUtf8(caption), width, QString::fromUtf8(field), alignment, QString::fromUtf8(mask)};
    };
    // The widths add up to 70 + 70 + 100 + 80 = 360, which layout scales to the printable width.
    spec.columns = {column("编号", 70, "sEmplyNo"), column("姓名", 70, "sName"), column("部门", 100, "sDept"),
                    column("工资", 80, "fTotal", Qt::AlignRight, "0.00")};
    spec.data = DataSet({"sEmplyNo", "sName", "sDept", "fTotal"}, data);
    return spec;
}

// Three pages, each on other paper.
Report mixedPaper()
{
    // Every page carries its own PageSetup, and the objects hold constant text, so an empty
    // ReportData is enough to lay it out.
    Report mixed;
    mixed.title = "纸张";
    mixed.addPage({PaperSize::A4, Orientation::Landscape})
        .addBand(BandKind::Title, 30)
        .add(ReportObject::textObject("T", QRectF(0, 0, 300, 30), "横向A4"));
    mixed.addPage({PaperSize::A3, Orientation::Portrait})
        .addBand(BandKind::Title, 30)
        .add(ReportObject::textObject("T", QRectF(0, 0, 300, 30), "纵向A3"));
    mixed.addPage({PaperSize::B4, Orientation::Portrait})
        .addBand(BandKind::Title, 30)
        .add(ReportObject::textObject("T", QRectF(0, 0, 300, 30), "纵向B4"));
    return mixed;
}

} // namespace

// Whichever of title, page header and footer a grid has, its column header
// and rows are there.
TEST(GridReport, EveryMixOfFramingTextsKeepsTheColumnHeader)
{
    // Bits 1, 2 and 4 keep the title, the page header and the page footer, so the eight values
    // cover every combination.
    for (int mix = 0; mix < 8; ++mix) {
        GridReportSpec spec = salaryGrid(3);
        if (!(mix & 1))
            spec.title = {};
        if (!(mix & 2))
            spec.pageHeader = {};
        if (!(mix & 4))
            spec.pageFooter = {};
        const LaidOutReport out = layoutGridReport(spec); // the page must not outlive its report
        const LaidOutPage &page = out.pages.at(0);
        // Caption0 is the row-number column that layout adds, so Caption1 is the first column of
        // the spec.
        ASSERT_NE(page.find("Caption1"), nullptr) << mix;
        EXPECT_EQ(page.find("Caption1")->text, QStringLiteral("编号")) << mix;
        EXPECT_EQ(page.bandsOf(BandKind::Detail).size(), 3u) << mix;
    }
}

TEST(GridReport, CaptionHeaderFooterColumnsAndRowNumbers)
{
    // At 100 rows the list needs at least three pages.
    const LaidOutReport out = layoutGridReport(salaryGrid(100));
    ASSERT_GE(out.pageCount(), 3);
    EXPECT_EQ(out.title, QStringLiteral("员工档案-[打印]"));
    const LaidOutPage &first = out.pages[0];
    // The title keeps its brackets; it is centred over the printable width.
    const PlacedObject *title = first.findText(QStringLiteral("全体员工[人员档案]\n制表人:admin  制表日期:2026-01-15"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->alignment & Qt::AlignHCenter);
    EXPECT_EQ(first.find("Left")->text, QStringLiteral("人事部"));
    // Columns are stretched to the printable width: 793.7 - 76 wide in all.
    const double width = PageSetup().paperSize().width() - 76;
    const auto captions = first.bandsOf(BandKind::ColumnHeader);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(first.find("Caption0")->text, QStringLiteral("序号"));
    // Caption0 to Caption4 are the row-number column and the four spec columns; together they span
    // the printable width.
    EXPECT_NEAR(first.find("Caption4")->rect.right() - first.find("Caption0")->rect.left(), width, 0.01);
    // Each column is scaled by the printable width over 360, so a 70-point column becomes 70 ×
    // 717.7 / 360, about 139.6.
    EXPECT_NEAR(first.find("Caption1")->rect.width(), 70 * width / 360, 0.01);
    // Cell4 is the salary column: 1001 through the 0.00 mask.
    EXPECT_EQ(first.findAll("Cell4")[0]->text, "1001.00");
    int rows = 0;
    for (int p = 0; p < out.pageCount(); ++p) {
        const LaidOutPage &page = out.pages[size_t(p)];
        EXPECT_EQ(page.findAll("Caption2").size(), 1u) << p; // the column header on every page
        EXPECT_EQ(page.find("Right")->text, QStringLiteral("东方公司 第%1页/共%2页").arg(p + 1).arg(out.pageCount()));
        EXPECT_EQ(page.findAll("Cell0")[0]->text, QString::number(rows + 1)); // numbering runs on
        rows += int(page.findAll("Cell0").size());
    }
    EXPECT_EQ(rows, 100);
}

// Without an exporter installed the preview cannot export; once one is set, the window offers
// export and passes the grids and the file name to the hook.
TEST(GridReport, ExportButtonWaitsForTheSpreadsheetWriter)
{
    ReportPreviewWindow *before = previewGridReport({salaryGrid(3)});
    EXPECT_FALSE(before->canExport());
    before->close();

    std::vector<QString> written;
    // The hook captures written by reference and stays global, so it is cleared at the end of the
    // test before written goes out of scope.
    setGridSpreadsheetExporter([&written](const std::vector<GridReportSpec> &grids, const QString &file, QString *) {
        written.push_back(file + ":" + grids.front().columns.front().caption);
        return true;
    });
    QPointer<ReportPreviewWindow> window = previewGridReport({salaryGrid(3)});
    ASSERT_TRUE(window->canExport());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->exportSpreadsheet("/tmp/x.xlsx"));
    EXPECT_EQ(written, std::vector<QString>{"/tmp/x.xlsx:编号"});
    bool closed = false;
    QObject::connect(window, &ReportPreviewWindow::closed, [&closed] { closed = true; });
    window->close();
    // close() only posts a deferred delete; flushing it lets the QPointer show whether the window
    // deleted itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(window.isNull()); // the preview deletes itself
    setGridSpreadsheetExporter({});
}

// The preview draws every page on the printer it began with, which takes no
// other paper once it prints: it is not asked to.
TEST(ReportPreview, PagesOfOneOrOfOtherPaperArePreviewedWithoutAQtWarning)
{
    // The first case spans more than two pages of one paper size; the second has three pages on
    // different papers.
    const std::pair<const char *, LaidOutReport> cases[] = {
        {"a list over four pages", layoutGridReport(salaryGrid(200))},
        {"three papers", layoutReport(mixedPaper(), ReportData())},
    };
    for (const auto &[what, report] : cases) {
        SCOPED_TRACE(what);
        ASSERT_GT(report.pageCount(), 2);
        // The captured lines are static, so they are cleared first to count only warnings raised
        // while this preview opens.
        testing_support::LogCapture::lines().clear();
        QPointer<ReportPreviewWindow> window;
        {
            // The capture lives only in this block, so it covers just the opening of the preview.
            testing_support::LogCapture log;
            window = showReportPreview(report, {});
        }
        const auto *view = window->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        // The preview widget shows one page for every laid-out page.
        EXPECT_EQ(view->pageCount(), report.pageCount());
        for (const QString &line : testing_support::LogCapture::lines())
            EXPECT_FALSE(testing_support::isWatchedQtWarning(line)) << line.toStdString();
        window->close();
    }
}

TEST(ReportRendering, TextCopiedOutOfAPdfIsTheTextPrinted)
{
    // Each of these shares its glyph with a radical of a lower code point.
    const QString printed = QStringLiteral("人员工资 入八页 长门");
    Report report;
    report.title = "文字";
    report.addPage({PaperSize::A4, Orientation::Portrait})
        .addBand(BandKind::Title, 30)
        .add(ReportObject::textObject("T", QRectF(0, 0, 600, 30), printed));
    QTemporaryDir dir;
    const QString file = dir.filePath("text.pdf");
    // The text is a constant, so an empty ReportData is enough.
    ASSERT_TRUE(writeReportPdf(layoutReport(report, ReportData()), file));
    const QString text = report_pdf_reading::text(file);
    // An empty result means the text could not be extracted, so the test is skipped rather than
    // failed.
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(printed)) << text.toStdString();
}

// Three codes are rewritten: two inside the bracketed array and the one-glyph range at 0004. The
// range covering the two source codes 0005 and 0006 keeps its value, as does the entry at 0000.
TEST(ReportRendering, OnlyRadicalCodesOfSingleGlyphsChangeInACharacterMap)
{
    QByteArray pdf = "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<2F08> <5458> <2EDA> ]\n"
                     "<0004> <0004> <2F0A>\n<0005> <0006> <2F00>\nendbfrange\n";
    const qsizetype size = pdf.size();
    EXPECT_EQ(repairPdfTextMapBytes(pdf), 3);
    // Each replacement has the same width as the code it replaces, so the byte count does not
    // change.
    EXPECT_EQ(pdf.size(), size) << "offsets of the file stay valid";
    EXPECT_TRUE(pdf.contains("[<4EBA> <5458> <9875> ]"));
    EXPECT_TRUE(pdf.contains("<0004> <0004> <5165>"));
    EXPECT_TRUE(pdf.contains("<0005> <0006> <2F00>"));
    // A character with no ideograph mapping comes back unchanged.
    EXPECT_EQ(ideographOfRadical(u'A'), u'A');
}

TEST(ReportRendering, PdfHasThePagesPaperAndChineseText)
{
    QTemporaryDir dir;
    const LaidOutReport grid = layoutGridReport(salaryGrid(100));
    const QString file = dir.filePath("grid.pdf");
    QString error;
    ASSERT_TRUE(writeReportPdf(grid, file, &error)) << error.toStdString();
    // The page count is read back from the file and must match the layout.
    EXPECT_EQ(report_pdf_reading::pageCount(file), grid.pageCount());
    const QString text = report_pdf_reading::text(file);
    // Text checks run only when extraction works on this machine.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("全体员工[人员档案]")));
        EXPECT_TRUE(text.contains(QStringLiteral("张100")));
        // The footer of page 3 shows that the page placeholders are filled per page in the PDF as
        // well.
        EXPECT_TRUE(text.contains(QStringLiteral("东方公司 第3页/共%1页").arg(grid.pageCount())));
    }

    // Pages of different paper and orientation in one document.
    const QString mixedFile = dir.filePath("mixed.pdf");
    ASSERT_TRUE(writeReportPdf(layoutReport(mixedPaper(), ReportData()), mixedFile));
    EXPECT_EQ(report_pdf_reading::pageCount(mixedFile), 3);
    const QStringList sizes = pdfPageSizes(mixedFile, 3);
    if (!sizes.isEmpty()) {
        // Sizes in whole points: A4 landscape, A3 portrait and B4 portrait, each on its own page
        // of the one file.
        EXPECT_EQ(sizes, (QStringList{"842x595", "842x1191", "709x1001"}));
    }
}

TEST(ReportRendering, UnwritablePdfIsReported)
{
    QString error;
    // The folder does not exist, so the write fails, and the error message names the path.
    EXPECT_FALSE(writeReportPdf(layoutGridReport(salaryGrid(1)), "/nonexistent-folder/x.pdf", &error));
    EXPECT_TRUE(error.contains("/nonexistent-folder/x.pdf"));
}
