// 工资发放 when the server stops right after a payout is written: the window
// cannot read its list again, so it shows what it knows is stored, the
// payout on the employee's row, history and sums, every other row kept.
#include "core/datamodule/dm_hrms.h"
#include "platform/ui/dialogs.h"
#include "support/lost_server.h"
#include "support/stop_once_written.h"
#include "support/tree_rows.h"
#include "wages_reports/payout/fm_pay_out_rec.h"
#include "wages_reports/payout/fm_salary_pay_out.h"
#include "wages_reports/payout/payout_reads.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

using namespace testing_support;

namespace {

// Sets up one department, 总部, with two employees: net pay 3000 for 张三 in 2006-01 and 1000 for 李四
// in 2006-02. It opens the payout window over 2006-01 to 2006-03, selects the department's node
// and refreshes, so LV_Salary lists both employees unpaid.
class PayOutServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        platform::Database &db = dm().ADOConnectionHrms;
        db.execute("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部')");
        for (const auto &[id, no, name] : {std::tuple{11, "A01", "张三"}, std::tuple{12, "A02", "李四"}})
            db.execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sSex, sDeptNo, sDept, iflag) "
                       "VALUES (:Id, :No, :Name, '男', '01', '总部', 2)",
                       {{"Id", id}, {"No", no}, {"Name", name}});
        db.execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                   "VALUES (11, '2006-01', 1, 1, 3000), (12, '2006-02', 1, 1, 1000)");
        window = std::make_unique<TFmSalaryPayOut>();
        window->show();
        window->SpinEditYear1->setValue(2006);
        window->CoBoxMonth1->setCurrentText("01");
        window->SpinEditYear2->setValue(2006);
        window->CoBoxMonth2->setCurrentText("03");
        // Selects the last department node whose text contains 总部.
        for (QTreeWidgetItemIterator it(window->TV_Dept); *it; ++it)
            if ((*it)->text(0).contains(QStringLiteral("总部")))
                window->TV_Dept->setCurrentItem(*it);
        window->BT_Refresh->trigger();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<TFmSalaryPayOut> window;
};

TEST_F(PayOutServerLoss, APayoutWhoseListCannotBeReadAgainShowsWhatItStored)
{
    // Each row reads number|name|net pay|paid|rest.
    ASSERT_EQ(treeRows(window->LV_Salary), (QStringList{"A01|张三|3000.00|0.00|3000.00", "A02|李四|1000.00|0.00|1000.00"}));
    window->LV_Salary->setCurrentItem(window->LV_Salary->topLevelItem(1));
    ASSERT_EQ(window->LV_PayOut->topLevelItemCount(), 0);

    // The index of the first box after the payout dialog, used to count the lost-server boxes that
    // the payout raised.
    const size_t before = dialogs.seen().size() + 1; // after the payout dialog
    {
        // Stops the server as soon as another connection sees a payout row, so the write lands but
        // the window's rereading of its list fails.
        const StopOnceWritten stop(dm().ADOConnectionHrms, *server, [](platform::Database &other) {
            return other.scalar("SELECT COUNT(*) FROM stSalaryPayOut").toInt() > 0;
        });
        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
            auto &rec = dynamic_cast<TFmPayOutRec &>(d);
            rec.Ed_Money->setText("600");
            rec.BBT_OK->click();
        });
        // Answers the box that reports the payout was saved and then the server was lost.
        dialogs.answer(platform::Ok);
        window->TB_PayOut->trigger();
        ASSERT_TRUE(stop.stopped());
    }
    EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
    EXPECT_EQ(dialogs.last().explanation, platform::savedThenServerLost());

    // 李四's row is worked out from what was written: 600 paid, 1000 - 600 = 400 left. The other row
    // is kept and his row stays selected.
    EXPECT_EQ(treeRows(window->LV_Salary), (QStringList{"A01|张三|3000.00|0.00|3000.00", "A02|李四|1000.00|600.00|400.00"}));
    EXPECT_EQ(window->LV_Salary->currentItem(), window->LV_Salary->topLevelItem(1));
    EXPECT_EQ(treeRows(window->LV_PayOut), QStringList{"2026-01-15 09:30:00|2006-01-->2006-03|李四|600.00|admin|"});
    // The status bar shows 2 rows, net pay 3000 + 1000 = 4000, 600 paid and 4000 - 600 = 3400
    // unpaid.
    EXPECT_EQ(window->statusText(1), "2");
    EXPECT_EQ(window->statusText(3), "4000.00");
    EXPECT_EQ(window->statusText(5), "600.00");
    EXPECT_EQ(window->statusText(7), "3400.00");
    EXPECT_TRUE(window->LV_Salary->updatesEnabled());

    // What it shows is what is stored.
    ASSERT_TRUE(server->start());
    const QList<payout::PayableRow> stored =
        payout::readPayable(dm().ADOConnectionHrms, {"2006-01", "2006-03"}, QStringLiteral("01"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(payout::amountText(stored[1].paid), "600.00");
    EXPECT_EQ(payout::amountText(stored[1].unpaid()), "400.00");
}

// Another computer added 200 to 李四's net pay and paid 200 since the list
// was read: the rest offered still holds, the payout is written, and where
// the list cannot be read again his row shows the net pay and the paid
// amount as stored with it, not the net pay shown less the rest.
TEST_F(PayOutServerLoss, APayoutWhoseListCannotBeReadAgainShowsTheAmountsAsStored)
{
    {
        // The other connection adds 200 net pay and a 200 payout after the list was read. The list
        // still shows 1000/0/1000, and the stored rest, 1200 - 200 = 1000, equals the rest
        // offered, so the payout is written.
        platform::Database other;
        other.open(dm().ADOConnectionHrms.location());
        other.execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                      "VALUES (12, '2006-03', 1, 1, 200)");
        other.execute("INSERT INTO stSalaryPayOut (iEmplyID, sEmployee, sBeginDt, sEndDt, fTotal, sOperator) "
                      "VALUES (12, '李四', '2006-03', '2006-03', 200, 'other')");
    }
    ASSERT_EQ(treeRows(window->LV_Salary).at(1), "A02|李四|1000.00|0.00|1000.00");
    window->LV_Salary->setCurrentItem(window->LV_Salary->topLevelItem(1));
    {
        // Only admin's rows are counted, since the other connection's payout already exists before
        // the dialog opens.
        const StopOnceWritten stop(dm().ADOConnectionHrms, *server, [](platform::Database &other) {
            return other.scalar("SELECT COUNT(*) FROM stSalaryPayOut WHERE sOperator='admin'").toInt() > 0;
        });
        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
            auto &rec = dynamic_cast<TFmPayOutRec &>(d);
            rec.Ed_Money->setText("600");
            rec.BBT_OK->click();
        });
        dialogs.answer(platform::Ok);
        window->TB_PayOut->trigger();
        ASSERT_TRUE(stop.stopped());
    }
    EXPECT_EQ(dialogs.last().explanation, platform::savedThenServerLost());
    // 李四's row shows the stored net pay of 1200 and 200 + 600 = 800 paid, leaving 400. The totals
    // become 4200 net, 800 paid and 3400 unpaid.
    EXPECT_EQ(treeRows(window->LV_Salary), (QStringList{"A01|张三|3000.00|0.00|3000.00", "A02|李四|1200.00|800.00|400.00"}));
    EXPECT_EQ(window->statusText(3), "4200.00");
    EXPECT_EQ(window->statusText(5), "800.00");
    EXPECT_EQ(window->statusText(7), "3400.00");

    ASSERT_TRUE(server->start());
    const QList<payout::PayableRow> stored =
        payout::readPayable(dm().ADOConnectionHrms, {"2006-01", "2006-03"}, QStringLiteral("01"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(payout::amountText(stored[1].payable), "1200.00");
    EXPECT_EQ(payout::amountText(stored[1].paid), "800.00");
}

} // namespace
