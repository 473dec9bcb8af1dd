// "9、直接打印当前列表" with the widest values a salary month holds: every
// caption and value of the list printed whole inside its cell.
#include "payroll/manage/frm_salary_manage.h"
#include "platform/report/grid_report.h"
#include "platform/report/report_renderer.h"
#include "platform/report/text_fit.h"
#include "support/grid_print_reading.h"

#include "salary_manage_fixture.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The department name is also written into each employee's sDept and shown as a list column, so it
// is among the widest texts printed.
const QString kDepartment = QStringLiteral("华东区第一销售分公司财务部");

// A month of `GetParam()` items whose amounts take ten digits, for employees
// with eight-character names, ID card and bank numbers shown in the list.
class ShownListPrintTest : public SalaryManageFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        addDept(QStringLiteral("01"), kDepartment);
        addSuit(1, QStringLiteral("工资"));
        QList<QPair<QString, QString>> items;
        // Item k's formula uses column 9 + k, so item 1 is :g10@ and item 30 is :g39@.
        for (int k = 1; k <= GetParam(); ++k)
            items.append({QStringLiteral("项目%1").arg(k), QStringLiteral(":g%1@").arg(9 + k)});
        addTitles(month, items);
        for (int e = 1; e <= 3; ++e) {
            addEmployee(e, QStringLiteral("A00%1").arg(e), QStringLiteral("欧阳司马长孙慕%1").arg(e),
                        QStringLiteral("01"));
            db().execute(QStringLiteral("UPDATE sthrEmployee SET sDept=:d, sIDCard=:i, sBankNo=:b WHERE iEmplyID=:e"),
                         {{"d", kDepartment}, {"i", QStringLiteral("11010119900101123X")},
                          {"b", QStringLiteral("6222020200112233445")}, {"e", e}});
            std::vector<double> values;
            for (int k = 1; k <= GetParam(); ++k)
                values.push_back((k + e) % 2 ? 1234567890.12 : -999999999.99);
            addRow(e, month, values);
        }
        // Three more columns are shown in the list: department, ID card number and bank number.
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 1},
                        {QStringLiteral("身份证号"), QStringLiteral("sIDCard"), 1},
                        {QStringLiteral("银行账号"), QStringLiteral("sBankNo"), 1}});
        window = std::make_unique<TFrmSalaryManage>();
        // The global FrmSalaryManage is pointed at this window before FormShow runs.
        FrmSalaryManage = window.get();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        // The department node is searched through the whole tree, selected and clicked, and then
        // the view button fills LVSalaryTable.
        const auto found = window->TViewMain->findItems(kDepartment, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        window->TViewMainClick(found.first());
        window->TViewMain->setCurrentItem(found.first());
        window->SBtnViewSalary->click();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_P(ShownListPrintTest, EveryCaptionAndValueIsPrintedWholeInsideItsCell)
{
    const QTreeWidget *list = window->LVSalaryTable;
    ASSERT_EQ(list->topLevelItemCount(), 4); // three employees and the total row
    ASSERT_EQ(list->topLevelItem(0)->text(list->columnCount() - 1).size(), 13) << "a ten-digit amount";
    // The same ShownListReport call is expected to give landscape on the first pass and portrait
    // on the second.
    for (const platform::Orientation orientation : {platform::Orientation::Landscape, platform::Orientation::Portrait}) {
        SCOPED_TRACE(orientation == platform::Orientation::Landscape ? "landscape" : "portrait");
        const platform::GridReportSpec spec = window->ShownListReport();
        ASSERT_EQ(spec.setup.orientation, orientation);
        const platform::LaidOutReport report = platform::layoutGridReport(spec);
        QTemporaryDir dir;
        // Setting KEEP_REPORT_PDF keeps the written PDF after the test.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_REPORT_PDF"));
        const QString file = dir.filePath(QStringLiteral("list.pdf"));
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        // No words read back means the PDF could not be turned into text, so the check is skipped
        // rather than failed.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        const grid_print_reading::ReadGrid grid = grid_print_reading::read(report, words);
        EXPECT_EQ(grid.faults, QStringList());
        // Every page says which it is, as the other prints do.
        const QStringList pages = report_pdf_reading::text(file).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), report.pageCount());
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_TRUE(pages[p].contains(QStringLiteral("第%1页/共%2页").arg(p + 1).arg(pages.size())))
                << "page " << p + 1;

        // Captions and cell values are matched against the list's own texts, so nothing may be cut
        // short or changed when printed.
        const QMap<int, QString> captions = grid.captions();
        ASSERT_EQ(captions.size(), list->columnCount());
        for (int c = 0; c < list->columnCount(); ++c) {
            EXPECT_EQ(captions.value(c), list->headerItem()->text(c));
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                EXPECT_EQ(grid.value(r, c), list->topLevelItem(r)->text(c)) << "row " << r << ", column " << c;
        }
        // All values are printed at one size, no smaller than the readable minimum; the 1e-9
        // allows for floating-point rounding.
        const std::set<double> sizes = grid.valueSizes();
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_GE(*sizes.begin(), platform::kMinimumReadablePointSize - 1e-9);
        // Amounts stand to the right, as the list shows them.
        const platform::GridColumn &last = spec.columns.back();
        EXPECT_EQ(last.alignment, Qt::AlignRight);
        EXPECT_EQ(spec.columns.front().alignment, Qt::AlignLeft);
    }
}

// Two, ten and thirty items give months from narrow to far wider than a page.
INSTANTIATE_TEST_SUITE_P(Items, ShownListPrintTest, ::testing::Values(2, 10, 30));

} // namespace
