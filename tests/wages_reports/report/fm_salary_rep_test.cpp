/*
 * Tests the salary report form: creating it from the registered factory reads its print settings
 * and the number mask from the registry, a stored value that is not a number makes no form, and a
 * print through previewReport keeps the form busy while its preview is open. SalaryRepFormTest
 * points the registry at a file in a temporary folder and saves the global number mask in SetUp.
 * TearDown deletes any form left in FmSalaryRep, runs the pending deletions, registers an empty
 * factory and restores the mask and the registry location. TestLayoutForm gives previewReport a
 * builder of its own, so a print needs no data from a query.
 */
#include "wages_reports/report/fm_salary_rep.h"

#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "platform/report/report_model.h"
#include "platform/report/report_preview.h"
#include "support/scripted_dialogs.h"
#include "wages_reports/wages_reports_windows.h"
#include "report_form_fixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::Registry;
using namespace testing_support;

using namespace report_form_testing;

namespace {

// A print of the form with a layout of its own, as the salary layouts use it.
class TestLayoutForm : public TFmSalaryRep {
public:
    // fail makes the builder throw before it builds anything; released is set by the callback
    // handed to previewReport, which the tests below expect to run both after the preview closes
    // and after a failed build.
    void print(bool fail, bool *released)
    {
        previewReport(
            [fail]() {
                // Throwing inside the builder checks previewReport's cleanup: the busy flag
                // cleared, the cursor restored, the form freed and the exception passed on to the
                // caller.
                if (fail)
                    throw std::runtime_error("the query failed");
                platform::Report report;
                report.title = QStringLiteral("工资单");
                report.addPage({platform::PaperSize::A4, platform::Orientation::Landscape})
                    .addBand(platform::BandKind::Title, 30)
                    .add(platform::ReportObject::textObject(QStringLiteral("T"), QRectF(0, 0, 300, 30),
                                                            QStringLiteral("工资单")));
                // Empty ReportData is enough because the only object is fixed text that reads no
                // field.
                return platform::layoutReport(report, platform::ReportData());
            },
            true, [released]() { *released = true; });
    }
};

class SalaryRepFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Registry::useFile(dir.filePath(QStringLiteral("registry.ini")));
        savedMask = SalaryNumberMask;
        RegisterWagesReportsWindows();
    }
    void TearDown() override
    {
        // FmSalaryRep is already null when a test has freed the form, and deleting a null pointer
        // does nothing.
        delete FmSalaryRep.data();
        flushDeletes();
        // SetUp registers the factory again through RegisterWagesReportsWindows, so each test
        // starts from a freshly registered one.
        RegisterSalaryReportForm({});
        SalaryNumberMask = savedMask;
        Registry::useDefaultLocation();
    }

    static SalaryReportMonth month()
    {
        return {QStringLiteral("2026-01"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("财务部"),
                QStringLiteral("01"),      QStringLiteral("admin"), QString()};
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QString savedMask;
};

// pritorder 0 with pritdesc 1 gives the order "sName DESC"; RowHeight comes out 23 with no printsh
// stored.
TEST_F(SalaryRepFormTest, CreationReadsTheStoredSettingsAndTheNumberMask)
{
    SalaryNumberMask = QStringLiteral("0.0000");
    Registry::setValue(QStringLiteral("printsw"), QStringLiteral("40"));
    Registry::setValue(QStringLiteral("printsfont"), QStringLiteral("11"));
    Registry::setValue(QStringLiteral("pritorder"), QStringLiteral("0"));
    Registry::setValue(QStringLiteral("pritdesc"), QStringLiteral("1"));
    Registry::setValue(QStringLiteral("SSPPoint"), QStringLiteral("0.0"));
    ASSERT_TRUE(IsSalaryReportFormRegistered());
    std::unique_ptr<SalaryReportForm> made(MakeSalaryReportForm());
    auto *form = qobject_cast<TFmSalaryRep *>(made.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "报表");
    EXPECT_EQ(form->ItemWidth, 40);
    EXPECT_EQ(form->RowHeight, 23);
    EXPECT_EQ(form->FontSize, 11);
    EXPECT_EQ(form->OrderField, "sName DESC");
    EXPECT_FALSE(form->ReportBusy());
    // The stored SSPPoint replaces the "0.0000" mask set above, so creating the form rewrites the
    // global.
    EXPECT_EQ(SalaryNumberMask, "0.0");

    // With no SSPPoint stored the form falls back to "0.00" instead of keeping the previous mask.
    Registry::remove(QStringLiteral("SSPPoint"));
    made.reset(MakeSalaryReportForm());
    EXPECT_EQ(SalaryNumberMask, "0.00");
}

TEST_F(SalaryRepFormTest, ABadStoredNumberMakesNoFormAndLeavesNothing)
{
    // "abc" cannot be converted, so MakeSalaryReportForm throws, the assignment never runs and
    // FmSalaryRep stays null; no wait cursor may be left set.
    Registry::setValue(QStringLiteral("printsh"), QStringLiteral("abc"));
    EXPECT_THROW(FmSalaryRep = MakeSalaryReportForm(), wages_reports::SettingConversionError);
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SalaryRepFormTest, APrintIsBusyWhileItsPreviewIsOpenAndFreesTheFormWhenItCloses)
{
    auto *form = new TestLayoutForm;
    FmSalaryRep = form;
    bool released = false;
    form->print(false, &released);
    platform::ReportPreviewWindow *preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->report().title, "工资单");
    EXPECT_TRUE(FmSalaryRep->ReportBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Closing the preview schedules the form's deletion, and flushDeletes runs it, which is what
    // makes FmSalaryRep read null.
    preview->close();
    flushDeletes();
    EXPECT_TRUE(released);
    EXPECT_TRUE(FmSalaryRep.isNull());
}

TEST_F(SalaryRepFormTest, AFailedBuildClearsTheFormAndTheCursorAndThrowsOn)
{
    auto *form = new TestLayoutForm;
    FmSalaryRep = form;
    bool released = false;
    // print does not catch the builder's exception, so it reaches the test after the cleanup has
    // run.
    EXPECT_THROW(form->print(true, &released), std::runtime_error);
    EXPECT_FALSE(form->ReportBusy());
    EXPECT_TRUE(released);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(openPreview(), nullptr);
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
}

} // namespace
