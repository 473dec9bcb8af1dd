#include "core/layouts/grid_print_report.h"
#include "core/layouts/grid_workbook_export.h"
#include "platform/report/report_layout.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

platform::DataSet employees(int rows)
{
    std::vector<QVariantList> values;
    for (int i = 1; i <= rows; ++i)
        values.push_back({QStringLiteral("员工%1").arg(i), QStringLiteral("0%1").arg(i), 1.5 * i});
    return platform::DataSet({"sName", "sEmplyNo", "fCustom1"}, values);
}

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
    EXPECT_EQ(spec.pageFooter.center, "制表 第[_Rm_Page]页/共[_Rm_TotalPages]页");
    EXPECT_EQ(spec.setup.orientation, platform::Orientation::Landscape);
    EXPECT_EQ(spec.setup.margins, QMarginsF(16, 22, 57, 22));
    EXPECT_FALSE(spec.colour);
    EXPECT_EQ(spec.rowNumberCaption, "序号");
    EXPECT_NEAR(spec.rowNumberWidth, 5 * 13.0 / 2 + 6, 0.01);
    ASSERT_EQ(spec.columns.size(), 4u);
    // Numbers to the right, texts and a column the query lacks to the left.
    EXPECT_EQ(spec.columns[0].alignment, Qt::AlignLeft);
    EXPECT_EQ(spec.columns[2].alignment, Qt::AlignRight);
    EXPECT_EQ(spec.columns[3].alignment, Qt::AlignLeft);
}

TEST(GridPrintReport, LaidOutPagesRepeatTheHeaderAndNumberTheirPages)
{
    const platform::LaidOutReport report = platform::layoutGridReport(grid_print::reportSpec(settings(120)));
    ASSERT_GE(report.pageCount(), 2);
    const int total = report.pageCount();
    for (int p = 0; p < total; ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        const platform::PlacedObject *number = inBand(page, "Caption0", platform::BandKind::ColumnHeader);
        ASSERT_NE(number, nullptr) << p;
        EXPECT_EQ(number->text, "序号");
        EXPECT_NE(page.findText(QStringLiteral("制表 第%1页/共%2页").arg(p + 1).arg(total)), nullptr) << p;
    }
    const platform::LaidOutPage &first = report.pages.front();
    EXPECT_EQ(inBand(first, "Cell0", platform::BandKind::Detail)->text, "1");
    EXPECT_EQ(inBand(first, "Cell1", platform::BandKind::Detail)->text, "员工1");
}

TEST(GridPrintReport, WideLayoutsAreScaledToThePage)
{
    std::vector<grid_print::Column> wide;
    for (int i = 0; i < 30; ++i)
        wide.push_back({QStringLiteral("列%1").arg(i), 120, "sName"});
    const platform::GridReportSpec spec = grid_print::reportSpec(settings(2, wide));
    const platform::LaidOutReport report = platform::layoutGridReport(spec);
    const platform::LaidOutPage &page = report.pages.front();
    double right = 0;
    for (const platform::PlacedObject &o : page.objects)
        if (o.band == platform::BandKind::ColumnHeader)
            right = std::max(right, o.rect.right());
    EXPECT_NEAR(right, spec.setup.paperSize().width() - 57, 1.0);
    EXPECT_EQ(report.pageCount(), 1);
}

TEST(GridPrintReport, TenPagesGoOnOneSheet)
{
    const platform::GridReportSpec spec = grid_print::reportSpec(settings(700));
    const int pages = platform::layoutGridReport(spec).pageCount();
    ASSERT_GT(pages, 20);
    const std::vector<grid_print::SheetContent> sheets = grid_print::gridSheets({spec});
    ASSERT_EQ(int(sheets.size()), (pages + 9) / 10);
    size_t rows = 0;
    for (const grid_print::SheetContent &sheet : sheets) {
        EXPECT_EQ(sheet.titleLines, QStringList({"人员名单", "共计[3]条记录"}));
        EXPECT_EQ(sheet.captions, QStringList({"序号", "姓名", "编号", "身高", "空"}));
        rows += sheet.rows.size();
    }
    EXPECT_EQ(rows, 700u);
    EXPECT_EQ(sheets[1].rows.front().front().toInt(), int(sheets[0].rows.size()) + 1);

    QTemporaryDir dir;
    const QString file = dir.filePath("名单.xlsx");
    platform::RecordingWorkbookOpener opener;
    grid_print::installGridWorkbookExport();
    QString error;
    ASSERT_TRUE(platform::gridSpreadsheetExporter()({spec}, file, &error)) << error.toStdString();
    EXPECT_EQ(opener.opened(), QStringList({file}));
    platform::setGridSpreadsheetExporter({});
}

} // namespace
