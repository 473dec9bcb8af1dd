/*
 * Tests how grid print settings become a report spec, how that spec is laid out into pages, and
 * how the result is read back as PDF words or gathered into spreadsheet sheets. settings() and
 * employeeFile() build Settings around a dataset. reportSpec() turns them into a GridReportSpec,
 * and layoutGridReport() places named objects into bands on pages. gridSheets() and the installed
 * spreadsheet exporter consume the same spec. inBand() and captionsByPage() find placed objects by
 * name and band or by left edge, so each test checks the positions and texts of the laid-out
 * result.
 */
#include "core/layouts/grid_print_report.h"
#include "core/layouts/grid_workbook_export.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "support/grid_print_reading.h"

#include <QTemporaryDir>
#include <numeric>
#include <gtest/gtest.h>

namespace {

// Builds a three-field dataset of `rows` rows numbered from 1, e.g. row 2 holds "员工2", "02" and
// 3.0. The third value is a double, and the alignment test checks that its column goes right.
platform::DataSet employees(int rows)
{
    std::vector<QVariantList> values;
    for (int i = 1; i <= rows; ++i)
        values.push_back({QStringLiteral("员工%1").arg(i), QStringLiteral("0%1").arg(i), 1.5 * i});
    return platform::DataSet({"sName", "sEmplyNo", "fCustom1"}, values);
}

// Gives default Settings with four columns unless `columns` is passed. The fourth default column
// names "sNone", a field the dataset lacks, so alignment and sheet captions also cover a missing
// field. The title carries a literal "[3]" whatever `rows` is.
grid_print::Settings settings(int rows, std::vector<grid_print::Column> columns = {})
{
    grid_print::Settings s;
    s.windowCaption = "人员名单";
    s.title = "人员名单\n共计[3]条记录";
    s.pageHeader = "人事部";
    s.pageFooter = "制表 ";
    s.columns = columns.empty() ? std::vector<grid_print::Column>{{"姓名", 80, "sName"}, {"编号", 60, "sEmplyNo"},
                                                                 {"身高", 50, "fCustom1"}, {"空", 40, "sNone"}}
                                : columns;
    s.data = employees(rows);
    return s;
}

// findAll can return several objects of one name on a page, so the band picks among them; the
// result is nullptr when none sits in that band.
const platform::PlacedObject *inBand(const platform::LaidOutPage &page, const QString &name, platform::BandKind kind)
{
    for (const platform::PlacedObject *o : page.findAll(name))
        if (o->band == kind)
            return o;
    return nullptr;
}

TEST(GridPrintReport, SettingsOfThePrinterAndPlacedTexts)
{
    grid_print::Settings s = settings(3);
    s.titlePosition = grid_print::PartPosition::Left;
    s.footerPosition = grid_print::PartPosition::Center;
    const platform::GridReportSpec spec = grid_print::reportSpec(s);
    EXPECT_EQ(spec.reportTitle, "人员名单-[打印]");
    EXPECT_EQ(spec.title.left, "人员名单\n共计[3]条记录");
    EXPECT_EQ(spec.pageHeader.left, "人事部");
    // The footer keeps the user's text and gets page and total-page fields appended, and the
    // Center position fills the center slot.
    EXPECT_EQ(spec.pageFooter.center, "制表 第[_Rm_Page]页/共[_Rm_TotalPages]页");
    EXPECT_EQ(spec.setup.orientation, platform::Orientation::Landscape);
    // Margins are left, top, right and bottom; the right margin of 57 is the one the scaling test
    // subtracts from the paper width.
    EXPECT_EQ(spec.setup.margins, QMarginsF(16, 22, 57, 22));
    EXPECT_FALSE(spec.colour);
    EXPECT_EQ(spec.rowNumberCaption, "序号");
    // The expected width works out to 32.5 + 6 = 38.5.
    EXPECT_NEAR(spec.rowNumberWidth, 5 * 13.0 / 2 + 6, 0.01);
    ASSERT_EQ(spec.columns.size(), 4u);
    // Numbers to the right, texts and a column the query lacks to the left.
    EXPECT_EQ(spec.columns[0].alignment, Qt::AlignLeft);
    EXPECT_EQ(spec.columns[2].alignment, Qt::AlignRight);
    EXPECT_EQ(spec.columns[3].alignment, Qt::AlignLeft);
}

TEST(GridPrintReport, LaidOutPagesRepeatTheHeaderAndNumberTheirPages)
{
    // 120 rows must need at least two pages, which the assertion below requires before repetition
    // is checked.
    const platform::LaidOutReport report = platform::layoutGridReport(grid_print::reportSpec(settings(120)));
    ASSERT_GE(report.pageCount(), 2);
    const int total = report.pageCount();
    for (int p = 0; p < total; ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        const platform::PlacedObject *number = inBand(page, "Caption0", platform::BandKind::ColumnHeader);
        ASSERT_NE(number, nullptr) << p;
        EXPECT_EQ(number->text, "序号");
        // Each page's footer has its own number and the same total, e.g. the second of three pages
        // shows 2 and 3.
        EXPECT_NE(page.findText(QStringLiteral("制表 第%1页/共%2页").arg(p + 1).arg(total)), nullptr) << p;
    }
    const platform::LaidOutPage &first = report.pages.front();
    // Cell0 is the row-number column and Cell1 the first data column, so the first detail row
    // shows 1 and the first name.
    EXPECT_EQ(inBand(first, "Cell0", platform::BandKind::Detail)->text, "1");
    EXPECT_EQ(inBand(first, "Cell1", platform::BandKind::Detail)->text, "员工1");
}

TEST(GridPrintReport, WideLayoutsAreScaledToThePage)
{
    std::vector<grid_print::Column> wide;
    // Thirty columns of 120 make 3600 units, far wider than the page, so the layout has to shrink
    // them rather than spill onto further pages.
    for (int i = 0; i < 30; ++i)
        wide.push_back({QStringLiteral("列%1").arg(i), 120, "sName"});
    const platform::GridReportSpec spec = grid_print::reportSpec(settings(2, wide));
    const platform::LaidOutReport report = platform::layoutGridReport(spec);
    const platform::LaidOutPage &page = report.pages.front();
    double right = 0;
    for (const platform::PlacedObject &o : page.objects)
        if (o.band == platform::BandKind::ColumnHeader)
            right = std::max(right, o.rect.right());
    // The rightmost header edge should end at the paper width minus the right margin of 57, within
    // one unit; the single page confirms nothing went across.
    EXPECT_NEAR(right, spec.setup.paperSize().width() - 57, 1.0);
    EXPECT_EQ(report.pageCount(), 1);
}

TEST(GridPrintReport, TenPagesGoOnOneSheet)
{
    // 700 rows give more than twenty pages, so the sheets split into several groups of ten.
    const platform::GridReportSpec spec = grid_print::reportSpec(settings(700));
    const int pages = platform::layoutGridReport(spec).pageCount();
    ASSERT_GT(pages, 20);
    const std::vector<grid_print::SheetContent> sheets = grid_print::gridSheets({spec});
    // Ten pages go on one sheet, rounded up: e.g. 23 pages give (23 + 9) / 10 = 3 sheets.
    ASSERT_EQ(int(sheets.size()), (pages + 9) / 10);
    size_t rows = 0;
    for (const grid_print::SheetContent &sheet : sheets) {
        // The title's line break splits it into two title lines on every sheet, and the captions
        // lead with the row-number caption.
        EXPECT_EQ(sheet.titleLines, QStringList({"人员名单", "共计[3]条记录"}));
        EXPECT_EQ(sheet.captions, QStringList({"序号", "姓名", "编号", "身高", "空"}));
        rows += sheet.rows.size();
    }
    EXPECT_EQ(rows, 700u);
    // Row numbers continue across sheets: the second sheet's first number is one past the first
    // sheet's row count.
    EXPECT_EQ(sheets[1].rows.front().front().toInt(), int(sheets[0].rows.size()) + 1);

    QTemporaryDir dir;
    const QString file = dir.filePath("名单.xlsx");
    // The opener records each file the export opens, so the test can check that only the written
    // file was opened.
    platform::RecordingWorkbookOpener opener;
    grid_print::installGridWorkbookExport();
    QString error;
    ASSERT_TRUE(platform::gridSpreadsheetExporter()({spec}, file, &error)) << error.toStdString();
    EXPECT_EQ(opener.opened(), QStringList({file}));
    // Clears the exporter installed above so later tests start without it.
    platform::setGridSpreadsheetExporter({});
}

// The employee list with the widest values a file holds: 18-character ID
// numbers, 19-digit bank numbers, eight-character names, a twelve-character
// department and ten-digit amounts; the user's layout gives `items` amount
// columns besides.
grid_print::Settings employeeFile(int rows, int items)
{
    grid_print::Settings s = settings(rows);
    s.columns = {{"编号", 68, "sEmplyNo"}, {"姓名", 68, "sName"}, {"部门", 68, "sDept"},
                 {"身份证号", 68, "sIDCard"}, {"银行卡号", 68, "sBankNo"}};
    QStringList fields{"sEmplyNo", "sName", "sDept", "sIDCard", "sBankNo"};
    for (int k = 1; k <= items; ++k) {
        s.columns.push_back({QStringLiteral("自定义%1").arg(k), 68, QStringLiteral("fCustom%1").arg(k)});
        fields << QStringLiteral("fCustom%1").arg(k);
    }
    std::vector<QVariantList> values;
    for (int r = 0; r < rows; ++r) {
        QVariantList row{QStringLiteral("0%1").arg(r + 1), QStringLiteral("欧阳司马长孙慕%1").arg(r),
                         QStringLiteral("华东区第一销售分公司财务部"), QStringLiteral("11010119900101123X"),
                         QStringLiteral("6222020200112233445")};
        for (int k = 1; k <= items; ++k)
            row << ((k + r) % 2 ? 1234567890.12 : -999999999.99);
        values.push_back(row);
    }
    s.data = platform::DataSet(fields, values);
    return s;
}

TEST(GridPrintReport, WideValuesArePrintedWholeInsideTheirCells)
{
    // Each pass widens the layout with more amount columns and repeats every check.
    for (const int items : {2, 8, 24}) {
        SCOPED_TRACE(items);
        const grid_print::Settings s = employeeFile(3, items);
        const platform::LaidOutReport report = platform::layoutGridReport(grid_print::reportSpec(s));
        QTemporaryDir dir;
        const QString file = dir.filePath("grid.pdf");
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        // Words come from an external text extractor; when none are read the test skips instead of
        // failing.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        const grid_print_reading::ReadGrid grid = grid_print_reading::read(report, words);
        EXPECT_EQ(grid.faults, QStringList());
        const QMap<int, QString> captions = grid.captions();
        // One caption per layout column, plus the row-number caption at index 0.
        ASSERT_EQ(captions.size(), int(s.columns.size()) + 1);
        EXPECT_EQ(captions.value(0), "序号");
        for (size_t i = 0; i < s.columns.size(); ++i)
            EXPECT_EQ(captions.value(int(i) + 1), s.columns[i].caption);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(grid.value(r, 0), QString::number(r + 1));
            for (size_t i = 0; i < s.columns.size(); ++i) {
                const QVariant v = s.data.value(r, s.columns[i].field);
                const QString expected =
                    v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString();
                EXPECT_EQ(grid.value(r, int(i) + 1), expected) << r << " " << s.columns[i].caption.toStdString();
            }
        }
        const std::set<double> sizes = grid.valueSizes();
        for (const grid_print_reading::ReadCell &c : grid.cells)
            if (c.row >= 0 && c.pointSize != *sizes.rbegin())
                ADD_FAILURE() << c.text.toStdString() << " " << c.pointSize << " vs " << *sizes.rbegin();
        // All values share one size, and it is not below 6.
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_GE(*sizes.begin(), 6.0);
        // Columns that go on across pages repeat the number and the name.
        for (const platform::LaidOutPage &page : report.pages) {
            EXPECT_NE(inBand(page, "Caption1", platform::BandKind::ColumnHeader), nullptr);
            EXPECT_NE(inBand(page, "Caption2", platform::BandKind::ColumnHeader), nullptr);
        }
    }
}

// The captions of each page's column header, left to right.
QList<QStringList> captionsByPage(const platform::LaidOutReport &report)
{
    QList<QStringList> pages;
    for (const platform::LaidOutPage &page : report.pages) {
        std::vector<const platform::PlacedObject *> heads;
        for (const platform::PlacedObject &o : page.objects)
            if (o.band == platform::BandKind::ColumnHeader)
                heads.push_back(&o);
        // Objects are ordered by left edge so the list reads left to right whatever the placement
        // order was.
        std::sort(heads.begin(), heads.end(), [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
        QStringList captions;
        for (const platform::PlacedObject *o : heads)
            captions << o->text;
        pages << captions;
    }
    return pages;
}

TEST(GridPrintReport, PagesAcrossStartWithTheRowNumberThenTheEmployee)
{
    struct Case {
        const char *what;
        QStringList leading; // the layout's columns before its amounts
        QStringList startOfEveryPage;
    };
    const Case cases[] = {
        {"name, then number", {"员工姓名", "员工编号", "部门"}, {"序号", "员工姓名", "员工编号"}},
        {"number, then name", {"员工编号", "员工姓名"}, {"序号", "员工编号", "员工姓名"}},
        {"name after other columns", {"部门", "身份证号", "员工姓名"}, {"序号", "员工姓名"}},
        {"no employee column", {"部门", "身份证号"}, {"序号"}},
    };
    // Maps each leading caption to its field; employeeFile's dataset holds all of these fields.
    const QMap<QString, QString> fields{{"员工姓名", "sName"}, {"员工编号", "sEmplyNo"}, {"部门", "sDept"},
                                        {"身份证号", "sIDCard"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Thirty amount columns make the layout wide enough for pages across, which the page-count
        // assertion below requires.
        grid_print::Settings s = employeeFile(3, 30);
        std::vector<grid_print::Column> columns;
        for (const QString &caption : c.leading)
            columns.push_back({caption, 68, fields.value(caption)});
        // Only the amount columns of employeeFile are kept, after the case's leading columns.
        for (const grid_print::Column &column : s.columns)
            if (column.field.startsWith("fCustom"))
                columns.push_back(column);
        s.columns = columns;
        const platform::LaidOutReport report = platform::layoutGridReport(grid_print::reportSpec(s));
        const QList<QStringList> pages = captionsByPage(report);
        ASSERT_GT(pages.size(), 1);
        QStringList printed;
        for (const QStringList &page : pages) {
            // Each page must start with the repeated prefix; what follows is collected to check
            // that every other column appears once.
            EXPECT_EQ(page.mid(0, c.startOfEveryPage.size()), c.startOfEveryPage);
            printed += page.mid(c.startOfEveryPage.size());
        }
        // Every other column once, in the layout's order.
        QStringList expected{"序号"};
        for (const grid_print::Column &column : columns)
            expected << column.caption;
        // Drops the repeated captions from the expected list, e.g. in the "no employee column"
        // case only the row-number caption goes and 部门, 身份证号 and the amounts stay in order.
        for (const QString &caption : c.startOfEveryPage)
            expected.removeOne(caption);
        EXPECT_EQ(printed, expected);
    }
}

TEST(GridPrintReport, AListPrintedOverPagesAcrossGoesOnTheSheetsOnce)
{
    // 24 amount columns and 60 rows spread the list over pages both down and across.
    const grid_print::Settings s = employeeFile(60, 24);
    const platform::GridReportSpec spec = grid_print::reportSpec(s);
    const platform::LaidOutReport report = platform::layoutGridReport(spec);
    ASSERT_GT(report.pages.back().sourcePage, 0); // more than one page across
    const std::vector<grid_print::SheetContent> sheets = grid_print::gridSheets({spec});
    std::vector<int> numbers;
    for (const grid_print::SheetContent &sheet : sheets)
        for (const QVariantList &row : sheet.rows)
            numbers.push_back(row.front().toInt());
    std::vector<int> expected(60);
    std::iota(expected.begin(), expected.end(), 1);
    // Each row number from 1 to 60 appears once and in order, so the pages across that repeat the
    // same rows add no duplicate sheet rows.
    EXPECT_EQ(numbers, expected);
}

} // namespace
