/*
 * Checks that the shipped report templates load and that they are prepared into laid-out pages.
 * loadReportTemplate reads a template file into a Report. prepareTemplateReport combines that
 * report with a TemplateRequest, which gives up to five template pages (-1 where a slot is
 * unused), one data source per slot, a company name, and texts and pictures keyed by object name;
 * layout() then gives the printed pages. previewTemplateReport returns no window and shows one
 * error dialog when the template is missing or cannot be read. The tests read their templates from
 * a templates folder beside the SQL folder of the source tree.
 */
#include "platform/report/report_template.h"
#include "support/test_environment.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The shipped templates, read from the source tree next to db/.
QString shippedTemplate(const QString &name)
{
    // The path is taken relative to the SQL folder, so it breaks if the templates move.
    return QDir(testing_support::sqlFolder() + QStringLiteral("/../templates")).absoluteFilePath(name);
}

DataSet employees()
{
    // The second employee's score is 0, to check a zero value next to the 85.5 that the first page
    // prints.
    return DataSet({"iEmplyID", "sEmplyNo", "sName", "sSex", "sDept", "fTitleCount"},
                   {{1, "000001", "张三", "男", "财务部", 85.5}, {2, "000002", "李四", "女", "销售部", 0.0}});
}

TemplateRequest cardRequest()
{
    TemplateRequest r;
    r.templateFile = shippedTemplate("Hrms.frf");
    // Slot i names a template page fed by sources[i]; here only slot 0 is used, so only page 0
    // prints.
    r.pages = {0, -1, -1, -1, -1};
    r.sources[0] = employees();
    r.title = "员工信息";
    return r;
}

} // namespace

TEST(ReportTemplate, ShippedTemplatesHoldTheNumberedPagesAndNamedObjects)
{
    const TemplateLoadResult hrms = loadReportTemplate(shippedTemplate("Hrms.frf"));
    ASSERT_TRUE(hrms.ok) << hrms.error.toStdString();
    ASSERT_EQ(hrms.report.pages.size(), 26u);
    Report report = hrms.report;
    // Only the listed pages are checked for a company-name object named after their page index.
    for (int page : {0, 1, 2, 3, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25})
        EXPECT_NE(report.pages[size_t(page)].object(QStringLiteral("MM_companyName%1").arg(page)), nullptr) << page;
    // Page 10 holds a 7 × 7 grid of day cells named Mm_wc followed by column then row.
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 7; ++r)
            EXPECT_NE(report.pages[10].object(QStringLiteral("Mm_wc%1%2").arg(c).arg(r)), nullptr);
    EXPECT_NE(report.pages[10].object("Mm_wcDate"), nullptr);

    const TemplateLoadResult hrms2 = loadReportTemplate(shippedTemplate("Hrms2.frf"));
    ASSERT_TRUE(hrms2.ok) << hrms2.error.toStdString();
    ASSERT_EQ(hrms2.report.pages.size(), 5u);
    Report cards = hrms2.report;
    EXPECT_NE(cards.pages[0].object("Pbk_201"), nullptr);
    EXPECT_NE(cards.pages[4].object("Pbk_205"), nullptr);
    // Orientation is stored per page, so one template can mix landscape and portrait.
    EXPECT_EQ(cards.pages[0].setup.orientation, Orientation::Landscape);
    EXPECT_EQ(cards.pages[4].setup.orientation, Orientation::Portrait);
    EXPECT_NE(cards.pages[2].object("Mm_wc51"), nullptr);
}

TEST(ReportTemplate, EmployeeCardPrintsOnePagePerEmployeeWithTheCompanyName)
{
    TemplateRequest request = cardRequest();
    request.companyName = "东方机械有限公司";
    // The company name is filled into the page's MM_companyName object.
    const PreparedReport prepared = prepareTemplateReport(request);
    ASSERT_TRUE(prepared.ok) << prepared.error.toStdString();
    const LaidOutReport out = prepared.layout();
    ASSERT_EQ(out.pageCount(), 2); // page 0 only, one card per employee
    for (const LaidOutPage &p : out.pages)
        EXPECT_EQ(p.sourcePage, 0);
    const LaidOutPage &first = out.pages[0];
    EXPECT_EQ(first.find("MM_companyName0")->text, QStringLiteral("东方机械有限公司"));
    EXPECT_EQ(first.find("Caption")->text, QStringLiteral("员工档案卡"));
    EXPECT_EQ(first.find("EmployeeNo")->text, QStringLiteral("编号：000001"));
    EXPECT_NE(first.findText("张三"), nullptr);
    EXPECT_NE(first.findText("85.50"), nullptr); // post skill score with its mask
    EXPECT_NE(out.pages[1].findText("李四"), nullptr);
    EXPECT_EQ(out.pages[1].findText("张三"), nullptr);
    // The photo frame stands at the right edge of the printable width.
    EXPECT_NEAR(first.find("Photo")->rect.right(), PageSetup().paperSize().width() - 38, 0.1);
}

TEST(ReportTemplate, WithoutCompanyNameTheMemoPrintsEmptyAndNoRowsGiveAnEmptyForm)
{
    TemplateRequest request = cardRequest();
    // The fields are kept but there are no rows; the page still prints once, as a blank form.
    request.sources[0] = DataSet(employees().fields(), {}); // "iEmplyId=-10": the blank form
    request.pages = {1, -1, -1, -1, -1};
    const LaidOutReport out = prepareTemplateReport(request).layout();
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(out.pages[0].sourcePage, 1);
    // Without a company name the memo prints empty rather than keeping its template text.
    EXPECT_EQ(out.pages[0].find("MM_companyName1")->text, QString());
    // The label stays even though the employee number it precedes is empty.
    EXPECT_EQ(out.pages[0].find("EmployeeNo")->text, QStringLiteral("编号："));
}

TEST(ReportTemplate, FiveSourcesFeedTheirPagesAndAnUnusedSourceHasNoRows)
{
    TemplateRequest request = cardRequest();
    // The print "with work experience, training, relations, rewards and transfers".
    request.pages = {19, 20, 21, 22, 23};
    // sDept appears twice; the second column is the one the work-experience rows read.
    const QStringList joined = {"iEmplyID", "sName", "sEmplyNo", "sDept", "sBeginDate", "sWorkCorp", "sDept"};
    request.sources[0] = DataSet(joined, {{1, "张三", "000001", "财务部", "2001-09-01", "甲公司", "车间"},
                                          {1, "张三", "000001", "财务部", "2005-03-01", "乙公司", "办公室"}});
    // A duplicated name here too; the test expects the later, non-empty column to print.
    request.sources[1] = DataSet({"sName", "sTrainTitle", "sTrainTitle"}, {{"张三", "", "安全培训"}});
    request.sources[2] = DataSet(); // not bound: prints no rows
    request.companyName = "公司";
    const PreparedReport prepared = prepareTemplateReport(request);
    const LaidOutReport out = prepared.layout();
    std::vector<int> shown;
    for (const LaidOutPage &p : out.pages)
        shown.push_back(p.sourcePage);
    // Each requested page prints exactly once, in slot order.
    EXPECT_EQ(shown, (std::vector<int>{19, 20, 21, 22, 23}));
    const LaidOutPage &work = out.pages[0];
    EXPECT_EQ(work.bandsOf(BandKind::Detail).size(), 2u);
    EXPECT_NE(work.findText("乙公司"), nullptr);
    EXPECT_NE(work.findText("办公室"), nullptr); // "sDept#2": the work experience's own department
    // The head line takes its values from the first row of the source.
    EXPECT_EQ(work.find("HeadLine")->text, QStringLiteral("姓名：张三    编号：000001    部门：财务部"));
    EXPECT_NE(out.pages[1].findText("安全培训"), nullptr);
    // With no source the page prints no detail bands but still fills the company name.
    EXPECT_TRUE(out.pages[2].bandsOf(BandKind::Detail).empty());
    EXPECT_EQ(out.pages[2].find("MM_companyName21")->text, QStringLiteral("公司"));
    // Page numbers count the printed pages, not the template page indexes.
    EXPECT_EQ(out.pages[4].find("PageNumber")->text, QStringLiteral("第5页/共5页"));
}

TEST(ReportTemplate, CalendarMemosAndPicture)
{
    TemplateRequest request = cardRequest();
    request.pages = {10};
    // Texts are matched by object name; the name that is not in the template does not stop the
    // layout.
    request.texts = {{"Mm_wcDate", "2026年5月"}, {"Mm_wc51", "1"}, {"Mm_wc06", "31"}, {"Mm_wcMissing", "x"}};
    const LaidOutReport out = prepareTemplateReport(request).layout();
    ASSERT_GE(out.pageCount(), 1);
    const LaidOutPage &p = out.pages[0];
    EXPECT_EQ(p.find("Mm_wcDate")->text, QStringLiteral("2026年5月"));
    EXPECT_EQ(p.find("Mm_wc51")->text, "1");
    EXPECT_EQ(p.find("Mm_wc06")->text, "31");
    EXPECT_EQ(p.find("Mm_wc11")->text, QString()); // a cell no day reaches keeps the template's text

    QTemporaryDir dir;
    // The placed object carries the picture at its own pixel size, 40 × 20.
    QImage background(40, 20, QImage::Format_RGB32);
    background.fill(Qt::blue);
    const QString file = dir.filePath("bk.png");
    ASSERT_TRUE(background.save(file));
    TemplateRequest card = cardRequest();
    card.templateFile = shippedTemplate("Hrms2.frf");
    card.pages = {4};
    card.pictures = {{"Pbk_205", file}};
    const LaidOutReport cards = prepareTemplateReport(card).layout();
    ASSERT_FALSE(cards.pages.empty());
    EXPECT_EQ(cards.pages[0].setup.orientation, Orientation::Portrait);
    EXPECT_EQ(cards.pages[0].find("Pbk_205")->image.size(), QSize(40, 20));
}

TEST(ReportTemplate, MissingOrBrokenTemplateIsReportedAndNothingPrints)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("Hrms.frf");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file parses as JSON with the expected format tag, but an unknown band kind makes it fail
    // to load.
    f.write("{ \"format\": \"calvento-report-template\", \"pages\": [ {\"bands\": [ {\"kind\": \"nonsense\"} ] } ] }");
    f.close();
    struct Case {
        QString file;
        const char *part;
    } cases[] = {{dir.filePath("missing.frf"), "找不到报表模板文件"}, {broken, "有错误"}};
    for (const Case &c : cases) {
        TemplateRequest request = cardRequest();
        request.templateFile = c.file;
        // The scripted dialogs answer Ok and record what was shown, so exactly one error dialog is
        // expected per case.
        testing_support::ScriptedDialogs dialogs;
        dialogs.answer(Ok);
        EXPECT_EQ(previewTemplateReport(request), nullptr);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_TRUE(dialogs.last().text.contains(c.file)) << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(QString::fromUtf8(c.part)));
    }
    // The calling window's own message wins.
    TemplateRequest request = cardRequest();
    request.templateFile = dir.filePath("missing.frf");
    // A failure caption and text given by the caller replace the built-in message whole, so the
    // file path no longer appears.
    request.failureCaption = "错误！";
    request.failureText = "生成报表错误！";
    testing_support::ScriptedDialogs dialogs;
    dialogs.answer(Ok);
    EXPECT_EQ(previewTemplateReport(request), nullptr);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("生成报表错误！"));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
}
