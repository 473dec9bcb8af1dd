// The ledger's text prints, asked for from the modal ledger window while the
// payroll window's text preview is open.
#include "core/text_print_preview.h"
#include "payroll/head_office_month.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/salary_manage_fixture.h"
#include "platform/clock.h"
#include "support/blocked_windows.h"
#include "support/text_print_reading.h"
#include "wages_reports/ledger/fm_sat_salary_item.h"
#include "wages_reports/wages_reports_windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Runs each test as an administrator on the standard month, with the wages-report windows
// registered and the clock fixed, so every run sees the same date.
class LedgerTextPreviewTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        CurrentUser = QStringLiteral("admin");
        CurrentGroup = QStringLiteral("系统管理员");
        standardMonth();
        RegisterWagesReportsWindows();
        platform::Clock::setFixed(QDateTime(QDate(2024, 12, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The preview goes first: by the end of a test its parent is the payroll window, which
        // would otherwise destroy it as a child; pending deferred deletes are then flushed so
        // nothing outlives the test.
        delete FmLVDatePrint;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // 3、工资单(文本), the column dialog closed unchanged.
    void printSalarySheet()
    {
        // Queued before the trigger because the column dialog opens modally inside the action;
        // rejecting it prints with the columns unchanged.
        dialogs.answerModal(QDialog::Rejected);
        for (QAction *a : window->MenuPrint->actions())
            if (a->text() == QStringLiteral("3、工资单(文本)"))
                a->trigger();
        QCoreApplication::processEvents();
    }
    static void choose(QTreeWidget *tree, const QString &text)
    {
        // Searches nested items too; a missing text fails the test and returns before
        // setCurrentItem.
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        tree->setCurrentItem(found.first());
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

// 统计 → 工资台帐统计 while the payroll sheet's text preview is open: the
// ledger's text comes up in that preview, active above the modal ledger and
// usable, captioned, saved and printed under the ledger print's own name,
// and stays open when the ledger closes.
TEST_F(LedgerTextPreviewTest, TheLedgersTextComesUpInFrontOfTheModalLedgerUnderItsOwnCaption)
{
    // Each case drives one ledger text print and gives the text it must begin with and the name it
    // must be saved and printed under.
    struct Case {
        const char *what;
        std::function<void(TFmSatSalaryItem &)> print;
        QString text; // the text begins so
        QString name; // the print's
    } cases[] = {
        {"打印(文本)",
         [](TFmSatSalaryItem &ledger) {
             ledger.CoBoxMonth->setCurrentText(QStringLiteral("03"));
             ledger.CoBoxMonthChange();
             ledger.SBtn_Sat->trigger();
             ledger.MMN_PrintText->trigger();
         },
         "   总部(2024年03)月工资统计", "总部(2024年03)月工资统计"},
        {"打印合计-本部门所有人员台账",
         [this](TFmSatSalaryItem &ledger) {
             // Second tab and second sort, then 总部 chosen and clicked so the department ledger
             // covers that node.
             ledger.PC_Left->setCurrentIndex(1);
             ledger.CbB_HumSort->setCurrentIndex(1);
             choose(ledger.TV_left, QStringLiteral("总部"));
             ledger.TV_leftClick();
             // Queued before the count so its yes/no question is answered Yes.
             dialogs.answer(platform::Yes);
             ledger.Tbtn_CouEmtz->trigger();
             ledger.MMN_PrinTTxtDeptEmTz->trigger();
         },
         "   制表人：admin", "总部所有人员2024年工资台账"},
    };
    window = openHeadOfficeMonth();
    window->show();
    for (const Case &c : cases) {
        // Each round first prints the payroll sheet, so the preview exists under the sheet's
        // caption before the ledger opens.
        printSalarySheet();
        // QPointer goes null if the preview is destroyed, which the checks after the ledger closes
        // detect.
        QPointer<TFmLVDatePrint> preview = FmLVDatePrint;
        ASSERT_TRUE(preview) << c.what;
        const QString sheetCaption = preview->windowTitle();
        ASSERT_TRUE(sheetCaption.startsWith("总部2024年")) << sheetCaption.toStdString();

        // Records the windows the modal ledger blocks: the preview must be blocked before the
        // print and free after it.
        BlockedWindows blocked;
        // Runs while N16Click holds the ledger open; the reference dynamic_cast throws if some
        // other dialog comes up.
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
            auto &ledger = dynamic_cast<TFmSatSalaryItem &>(d);
            ledger.setWindowModality(Qt::ApplicationModal); // as it runs
            ledger.show();
            ledger.activateWindow();
            QCoreApplication::processEvents();
            ASSERT_TRUE(blocked.contains(preview.data())) << c.what;
            ledger.SpinEditYear->setValue(2024);
            c.print(ledger);
            QCoreApplication::processEvents();
            ASSERT_EQ(FmLVDatePrint, preview.data()) << c.what; // the one preview, reused
            EXPECT_TRUE(preview->REM_Date->toPlainText().startsWith(c.text))
                << c.what << ": " << preview->REM_Date->toPlainText().left(40).toStdString();
            EXPECT_TRUE(preview->isVisible()) << c.what;
            EXPECT_EQ(QApplication::activeWindow(), preview.data()) << c.what;
            EXPECT_FALSE(blocked.contains(preview.data())) << c.what;
            EXPECT_FALSE(blocked.contains(preview->windowHandle())) << c.what;
            EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs(c.name))
                << c.what;
        });
        // Opens the ledger modally and returns once the callback has run and the dialog is
        // accepted; the preview must survive it.
        window->N16Click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(preview) << c.what << ": closed with the ledger";
        EXPECT_TRUE(preview->isVisible()) << c.what;
    }
    // The payroll's next print takes the preview back under its own caption.
    printSalarySheet();
    ASSERT_TRUE(FmLVDatePrint);
    EXPECT_TRUE(FmLVDatePrint->windowTitle().startsWith("总部2024年"));
    // The preview is parented back under the payroll window, which TearDown's delete order relies
    // on.
    EXPECT_EQ(FmLVDatePrint->parentWidget(), window.get());
}

} // namespace
