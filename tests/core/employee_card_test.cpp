/*
 * Tests the employee card print of the HRMS data module against a template copied from the shipped
 * templates folder. The fixture opens a database, places the template in the test environment and
 * seeds two employees with a generated PNG photo. Each test then passes up to five statement and
 * page pairs to PrintEmployeeCard. It inspects the laid-out pages of the returned preview, the
 * dialogs shown, and whether all five master queries were left closed.
 */
#include "core/datamodule/dm_hrms.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"
#include "support/data_module_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using platform::SqlStatement;

namespace {

using Preview = std::unique_ptr<platform::ReportPreviewWindow>;

QString shippedTemplate()
{
    // Tests read the copy placed in the environment, so removing or rewriting it leaves the
    // shipped file alone.
    return QDir(testing_support::sqlFolder() + QStringLiteral("/../templates")).absoluteFilePath("Hrms.frf");
}

QByteArray photoBytes()
{
    // The photo is a 40 by 50 solid red PNG; the card test checks exactly that size and a red
    // pixel, so both must change together.
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lists the source page behind each laid-out page in order, so a source page printed once per row
// shows up repeatedly, as {0, 0} for two employees.
std::vector<int> shownPages(const platform::LaidOutReport &report)
{
    std::vector<int> pages;
    for (const platform::LaidOutPage &p : report.pages)
        pages.push_back(p.sourcePage);
    return pages;
}

class EmployeeCardTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // QFile::copy refuses to overwrite, so this assertion fails if the environment already
        // holds a file of that name.
        ASSERT_TRUE(QFile::copy(shippedTemplate(), env.filePath("Hrms.frf")));
        addEmployee(1, "000001", "张三", "财务部");
        addEmployee(2, "000002", "李四", "销售部");
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addEmployee(int id, const QString &number, const QString &name, const QString &dept)
    {
        // The ID card number is a 17-character prefix followed by the id, so employee 1 gets the
        // 18-character number the card test expects; fTitleCount 85.5 shows as "85.50" on the
        // card.
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, sSex, iflag, fTitleCount, "
                     "sIDCard, sPhotoType, gPhoto) VALUES (:Id, :No, :Name, :Dept, '男', 2, 85.5, "
                     ":Card, 'png', :Photo)",
                     {{"Id", id},
                      {"No", number},
                      {"Name", name},
                      {"Dept", dept},
                      {"Card", QString("11010119800101123" + QString::number(id))},
                      {"Photo", photoBytes()}});
    }

    Preview print(const QString &s1, int p1, const QString &s2 = {}, int p2 = -1, const QString &s3 = {},
                  int p3 = -1, const QString &s4 = {}, int p4 = -1, const QString &s5 = {}, int p5 = -1)
    {
        // Regroups the statement and page pairs into the argument order of PrintEmployeeCard, five
        // statements then five pages; unused slots get an empty statement and page -1. A null
        // pointer means nothing was previewed.
        return Preview(dm().PrintEmployeeCard(s1, s2, s3, s4, s5, p1, p2, p3, p4, p5));
    }

    void expectQueriesClosed()
    {
        // Every print must leave all five queries inactive, whether it succeeded, met a failing
        // statement or found no template.
        for (platform::Query *q : {&dm().AQMaster, &dm().AQMaster2, &dm().AQMaster3, &dm().AQMaster4, &dm().AQMaster5})
            EXPECT_FALSE(q->isActive());
    }

    // A template of our own whose page 0 shows the first name of every source.
    void useSourceCountingTemplate()
    {
        // Builds one text object per source, Row1 to Row5, each showing sName of its own dataset,
        // 20 units below the previous one.
        QString objects;
        for (int k = 1; k <= 5; ++k)
            objects += QString(R"({"type": "text", "name": "Row%1", "x": 0, "y": %2, "w": 200, "h": 20,
                "text": "[frDBDataSet%1.sName]"},)")
                           .arg(k)
                           .arg(k * 20);
        objects.chop(1);
        const QString json = QString(R"({"format": "calvento-report-template", "version": 1, "pages": [
            {"page": 0, "bands": [{"kind": "title", "height": 200, "objects": [%1]}]},
            {"page": 1, "bands": []}]})")
                                 .arg(objects);
        QFile file(env.filePath("Hrms.frf"));
        // Truncate replaces the copied shipped template, so only this test's two pages exist.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json.toUtf8());
    }
};

// Ordered by id, so the first row and first card belong to employee 1.
const QString AllEmployees = "SELECT * FROM sthrEmployee ORDER BY iEmplyID";

TEST_F(EmployeeCardTest, OnlyThePagesOfTheGivenStatementsAreShown)
{
    {
        const Preview one = print(AllEmployees, 0);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(shownPages(one->report()), (std::vector<int>{0, 0})); // one card per employee
        EXPECT_EQ(one->report().title, "人员信息打印");
        EXPECT_NE(one->report().pages[1].findText("李四"), nullptr);
    }
    {
        const Preview two = print(AllEmployees, 14, "SELECT sName FROM sthrEmployee WHERE iEmplyID=2", 15);
        EXPECT_EQ(shownPages(two->report()), (std::vector<int>{14, 15}));
        // The second statement returns one row, so its page lays out one detail band.
        EXPECT_EQ(two->report().pages[1].bandsOf(platform::BandKind::Detail).size(), 1u);
    }
    {
        const Preview five = print(AllEmployees, 19, AllEmployees, 20, AllEmployees, 21, AllEmployees, 22,
                                   "SELECT * FROM sthrEmployee WHERE iEmplyID=1", 23);
        EXPECT_EQ(shownPages(five->report()), (std::vector<int>{19, 20, 21, 22, 23}));
        EXPECT_EQ(five->report().pages[4].bandsOf(platform::BandKind::Detail).size(), 1u);
    }
    {
        // An empty statement shows no page, whatever page it names.
        const Preview skipped = print(AllEmployees, 14, "", 15, " ", 16);
        // Both the empty and the blank statement are skipped, leaving only page 14.
        EXPECT_EQ(shownPages(skipped->report()), (std::vector<int>{14}));
    }
    expectQueriesClosed();
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(EmployeeCardTest, EmptyStatementsGiveSourcesWithoutRowsAndBoundStatementsTheirValues)
{
    useSourceCountingTemplate();
    const SqlStatement one("SELECT sName FROM sthrEmployee WHERE sName=:Name", {{"Name", "李四"}});
    // The three trailing empty statements still give datasets 3 to 5, only without rows, so their
    // Row objects print empty and only the second source's page 1 is added.
    const Preview preview(
        dm().PrintEmployeeCard(SqlStatement(AllEmployees), one,
                               SqlStatement(), SqlStatement(), SqlStatement(), 0, 1, 1, 1, 1));
    ASSERT_NE(preview, nullptr);
    const platform::LaidOutPage &page = preview->report().pages.at(0);
    EXPECT_EQ(page.find("Row1")->text, "张三");
    EXPECT_EQ(page.find("Row2")->text, "李四"); // the bound value chose the row
    for (const char *name : {"Row3", "Row4", "Row5"})
        EXPECT_EQ(page.find(name)->text, QString()) << name;
    EXPECT_EQ(shownPages(preview->report()), (std::vector<int>{0, 1}));
}

TEST_F(EmployeeCardTest, TheCompanyNameFillsTheMemoOfEveryShownPage)
{
    {
        const Preview without = print(AllEmployees, 14, AllEmployees, 15);
        // The memo's name ends with the page number, so each shown page has its own; with no
        // company name set, they stay empty.
        EXPECT_EQ(without->report().pages[0].find("MM_companyName14")->text, QString());
        EXPECT_EQ(without->report().pages[1].find("MM_companyName15")->text, QString());
    }
    platform::Registry::setValue("mycompanyName", "东方机械有限公司");
    const Preview with = print(AllEmployees, 0, AllEmployees, 5);
    // Page 0 repeats once per row of its source while page 5 is laid out once, giving three pages,
    // each with the company name in its memo.
    EXPECT_EQ(shownPages(with->report()), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(with->report().pages[0].find("MM_companyName0")->text, "东方机械有限公司");
    EXPECT_EQ(with->report().pages[1].find("MM_companyName0")->text, "东方机械有限公司");
    EXPECT_EQ(with->report().pages[2].find("MM_companyName5")->text, "东方机械有限公司");
}

TEST_F(EmployeeCardTest, AFailingStatementIsToldWhileTheOthersAreBoundAndThePreviewOpens)
{
    // The answer is queued ahead of the error box the failing statement raises.
    dialogs.answer(platform::Ok);
    const Preview preview = print(AllEmployees, 14, "SELECT * FROM NoSuchTable", 15,
                                  "SELECT sName FROM sthrEmployee WHERE iEmplyID=1", 16);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "打印数据出现错误！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    const platform::LaidOutReport &report = preview->report();
    EXPECT_EQ(shownPages(report), (std::vector<int>{14, 15, 16}));
    // Page 14 lists both employees, the failing statement's page 15 is still shown but empty, and
    // page 16 holds its one row: the failure is reported once and the other sources are still
    // filled.
    EXPECT_EQ(report.pages[0].bandsOf(platform::BandKind::Detail).size(), 2u);
    EXPECT_TRUE(report.pages[1].bandsOf(platform::BandKind::Detail).empty());
    EXPECT_EQ(report.pages[2].bandsOf(platform::BandKind::Detail).size(), 1u);
    expectQueriesClosed();
}

TEST_F(EmployeeCardTest, AMissingTemplateIsToldByNameAndNothingIsPreviewed)
{
    ASSERT_TRUE(QFile::remove(env.filePath("Hrms.frf")));
    dialogs.answer(platform::Ok);
    // With the template gone, no preview is returned, and the single error box names the path that
    // was looked for.
    EXPECT_EQ(print(AllEmployees, 0), nullptr);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_TRUE(dialogs.last().text.contains(env.filePath("Hrms.frf"))) << dialogs.last().text.toStdString();
    expectQueriesClosed();
}

TEST_F(EmployeeCardTest, TheCardOfASeededEmployeeHoldsItsFieldsAndPhotoAndRendersToPdf)
{
    // Fills the fields the card shows beside their captions below, so every value set here must
    // match one in the pairs list.
    db().execute("UPDATE sthrEmployee SET sBirthDay='1980-01-01', sPost='正式工', sReserved='1979-11-14', "
                 "sSignTimeFirst='2005-03-01', sNoSignTime='2028-02-29', sResume='2001年毕业' WHERE iEmplyID=1");
    platform::Registry::setValue("mycompanyName", "东方机械有限公司");
    const Preview preview = print("SELECT * FROM sthrEmployee WHERE iEmplyID=1", 0);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->report().pageCount(), 1);
    const platform::LaidOutPage &card = preview->report().pages[0];

    // Each caption with its value to the right of it, on the same line.
    const QList<std::pair<QString, QString>> pairs = {
        {"姓    名", "张三"},         {"出生年月", "1980-01-01"},   {"所属部门", "财务部"},
        {"岗位技能分数", "85.50"},    {"身份证号", "110101198001011231"}, {"员工类别", "正式工"},
        {"阴历生日", "1979-11-14"}, {"首次签合同日期", "2005-03-01"}, {"本次合同终止日期", "2028-02-29"},
        {"个人简历", "2001年毕业"},
    };
    for (const auto &[caption, value] : pairs) {
        const platform::PlacedObject *label = card.findText(caption);
        const platform::PlacedObject *field = card.findText(value);
        ASSERT_NE(label, nullptr) << caption.toStdString();
        ASSERT_NE(field, nullptr) << value.toStdString();
        // Each value starts exactly where its caption ends and shares its top edge.
        EXPECT_DOUBLE_EQ(field->rect.left(), label->rect.right()) << caption.toStdString();
        EXPECT_DOUBLE_EQ(field->rect.top(), label->rect.top()) << caption.toStdString();
    }
    EXPECT_EQ(card.find("MM_companyName0")->text, "东方机械有限公司");
    EXPECT_EQ(card.find("EmployeeNo")->text, "编号：000001");
    const platform::PlacedObject *photo = card.find("Photo");
    ASSERT_NE(photo, nullptr);
    // Matches the 40 by 50 red image the fixture stores as gPhoto, so the image reaches the card
    // at its stored size and color.
    EXPECT_EQ(photo->image.size(), QSize(40, 50));
    EXPECT_EQ(photo->image.pixelColor(5, 5), QColor(Qt::red));
    // The card fits on its page.
    for (const platform::PlacedObject &o : card.objects)
        EXPECT_LE(o.rect.bottom(), card.setup.paperSize().height() - 38 + 0.01) << o.text.toStdString();

    const QString pdf = env.filePath("card.pdf");
    ASSERT_TRUE(preview->savePdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the "%PDF-" header; the size floor checks that content was written
    // beyond a bare header.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 2000);
}

} // namespace
