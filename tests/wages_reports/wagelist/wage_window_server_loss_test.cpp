// The piece-rate and the time-wage windows while their server stops: a
// department click that found the server gone leaves the list and its titles
// to the department shown, so the text print does not name the department
// clicked over another one's rows.
#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"
#include "wages_reports/piecework/frm_count_salary.h"
#include "wages_reports/timewage/frm_time_salary.h"

#include "../two_wage_departments.h"

#include <QAction>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// One parameter of the suite: a label for the test names, a factory for the window, and the SQL
// for its single record.
struct WageWindowKind {
    const char *name;
    std::function<std::unique_ptr<WageModuleWindow>()> open;
    // One record of employee 11 (生产部) on 2026-01-05.
    QString record;
};

// Lets googletest print a parameter by its name in failure messages.
void PrintTo(const WageWindowKind &kind, std::ostream *out) { *out << kind.name; }

// Both records fall inside the January period, so clicking the first department lists one record
// and the sum row.
const WageWindowKind Kinds[] = {
    {"PieceRate", [] { return std::unique_ptr<WageModuleWindow>(std::make_unique<TFrmCountSalary>()); },
     QStringLiteral("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,sProductName,fPrice,iAmount,fSum,sDate,"
                    "iGetmatrl,iWorkRub,iMatrlRub,iSecond,iSeqNo,iIFSec,fSecRate) VALUES (1,11,'N-1','螺丝',2,3,6,"
                    "'2026-01-05',0,0,0,0,1,0,0)")},
    {"TimeWage", [] { return std::unique_ptr<WageModuleWindow>(std::make_unique<TFrmTimeSalary>()); },
     QStringLiteral("INSERT INTO sttimesalary (iTimeSalaryID,iEmplyId,sNo,sWorkType,sUnit,fTime,fPrice,fTimeSalary,"
                    "sDate) VALUES (1,11,'N-1','焊工','小时',3,2,6,'2026-01-05')")},
};

class WageWindowServerLoss : public LostServerTest, public ::testing::WithParamInterface<WageWindowKind> {
protected:
    void SetUp() override
    {
        // When setUpAsAdmin fails, SetUp seeds nothing and opens no window. TearDown then resets
        // an empty pointer.
        if (!setUpAsAdmin())
            return;
        seedTwoWageDepartments(dm().ADOConnectionHrms);
        dm().ADOConnectionHrms.execute(GetParam().record);
        window = GetParam().open();
        window->resize(1000, 700);
        window->show();
        window->DTP_BeginDate->setDate(QDate(2026, 1, 1));
        window->DTP_EndDate->setDate(QDate(2026, 1, 31));
    }
    void TearDown() override
    {
        // The export in the test creates this global preview, so it is deleted along with the
        // window.
        delete FmLVDatePrint;
        window.reset();
    }

    QTreeWidgetItem *node(const QString &text) const { return itemNamed(window->TV_Left, text); }
    void click(const QString &text)
    {
        ASSERT_TRUE(clickItemNamed(window->TV_Left, text)) << text.toStdString();
    }

    std::unique_ptr<WageModuleWindow> window;
};

TEST_P(WageWindowServerLoss, TheTextPrintAfterAFailedClickNamesTheDepartmentShown)
{
    click(QStringLiteral("生产部"));
    ASSERT_EQ(window->LV_Main->topLevelItemCount(), 2); // the record and 合计
    const QString title = window->printTitle();
    ASSERT_TRUE(title.startsWith(QStringLiteral("生产部"))) << title.toStdString();

    // With the server stopped, the second click's read fails. One Ok is queued for the lost-server
    // box, and counting boxes from before picks out only those that this click raised.
    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    click(QStringLiteral("销售部"));
    EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
    ASSERT_TRUE(server->start());

    // After the failed click, the tree mark, the rows and the print title all stay those of the
    // first department.
    EXPECT_EQ(window->TV_Left->currentItem(), node(QStringLiteral("生产部")));
    EXPECT_EQ(window->LV_Main->topLevelItemCount(), 2);
    EXPECT_EQ(window->printTitle(), title);
    // The titles follow the rows, even under a mark on another department.
    window->TV_Left->setCurrentItem(node(QStringLiteral("销售部")));
    EXPECT_EQ(window->printTitle(), title);
    EXPECT_TRUE(window->exportTitle().startsWith(QStringLiteral("生产部")));
    window->MMN_ExportText->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    const QString printed = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(printed.contains(title)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("张三")));
    EXPECT_FALSE(printed.contains(QStringLiteral("销售部")));
}

// With an empty prefix, the instances are named WageWindowServerLoss/PieceRate and
// WageWindowServerLoss/TimeWage.
INSTANTIATE_TEST_SUITE_P(, WageWindowServerLoss, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<WageWindowKind> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
