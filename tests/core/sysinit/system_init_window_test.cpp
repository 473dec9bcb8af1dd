/*
 * Drives the system-initialisation window over a freshly seeded database, using the `dialogs`
 * recorder to script answers and inspect the boxes shown. The tests check several paths. Showing
 * the window resets it, and "确认" is enabled only while the confirmation box is ticked. Answering
 * No deletes nothing, answering Yes empties only the checked groups, and the department box keeps
 * departments. A failing statement leaves data, cursor and drawing as they were. A last test
 * checks that the dispatcher makes, shows modally and releases a new window on each call.
 */
#include "core/modules/module_registry.h"
#include "core/sysinit/fm_system_init.h"
#include "core/sysinit/init_groups.h"
#include "support/scoped_core_windows.h"
#include "system_init_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace sysinit_test;
using platform::DialogIcon;

namespace {

// The exact text the confirmation question must show.
const QString kQuestion = "系统将进行数据初始化，初始化过程中删除的数据将无法恢复。\r您确认要进行数据初始化吗?";

// Also a `SeededDatabase`, so each test gets a freshly seeded database before `SetUp` creates the
// window.
class SystemInitWindowTest : public ::testing::Test, public SeededDatabase {
protected:
    void SetUp() override
    {
        w = std::make_unique<TFmSystemInit>();
        w->show();
    }
    void TearDown() override { w.reset(); }

    QStringList captions() const
    {
        QStringList out;
        for (int i = 0; i < w->LV_DataItem->topLevelItemCount(); ++i)
            out << w->LV_DataItem->topLevelItem(i)->text(0);
        return out;
    }
    int checkedCount() const { return TDMhrms::CheckedCount(w->LV_DataItem); }
    // Item `i` is checked only when `i` is in `groups`, so list position equals group index.
    void keepOnly(const QList<int> &groups)
    {
        for (int i = 0; i < w->LV_DataItem->topLevelItemCount(); ++i)
            w->LV_DataItem->topLevelItem(i)->setCheckState(0, groups.contains(i) ? Qt::Checked : Qt::Unchecked);
    }

    std::unique_ptr<TFmSystemInit> w;
};

TEST_F(SystemInitWindowTest, OnShowingNothingIsConfirmedAndEveryGroupIsChecked)
{
    EXPECT_EQ(w->windowTitle(), "系统初始化");
    EXPECT_EQ(w->Label1->text(), "警告！\n  操作前请您一定要先备份数据");
    EXPECT_EQ(w->Label2->text(), "    您的所有数据将在系统初始化过程中被清除，并且是不可恢复的。");
    EXPECT_EQ(w->LV_DataItem->headerItem()->text(0), "可初始化数据项");
    EXPECT_EQ(captions(), QStringList({"员工人事档案", "员工奖惩记录", "员工考评记录", "员工调动记录", "员工培训记录",
                                       "培训方案记录", "员工工资记录", "工资套帐及输出模板"}));
    EXPECT_EQ(checkedCount(), 8);
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_EQ(w->CheckBox1->text(), "我已经知道了本操作的危险性，我坚持要初始化！");
    EXPECT_EQ(w->ChB_UnIniDept->text(), "不初始化部门导航树(保留部门信息)");
    EXPECT_FALSE(w->BBT_OK->isEnabled());
    EXPECT_EQ(w->BBT_OK->text(), "确认");
    EXPECT_EQ(w->BBT_Cancel->text(), "取消");

    // "确认" follows the confirmation box both ways.
    w->CheckBox1->click();
    // The button follows the confirmation box in both directions.
    EXPECT_TRUE(w->BBT_OK->isEnabled());
    w->CheckBox1->click();
    EXPECT_FALSE(w->BBT_OK->isEnabled());

    // Showing again starts over.
    w->CheckBox1->click();
    keepOnly({2});
    w->hide();
    // Hiding and showing again must reset the box and re-check all eight groups.
    w->show();
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_FALSE(w->BBT_OK->isEnabled());
    EXPECT_EQ(checkedCount(), 8);
    EXPECT_EQ(captions().size(), 8);
}

TEST_F(SystemInitWindowTest, NoToTheQuestionDeletesNothing)
{
    const auto rows = rowCounts();
    const auto serials = counters();
    w->CheckBox1->click();
    dialogs.answer(platform::No);
    w->BBT_OK->click();
    // Only the question appears; no second box follows a No.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    const testing_support::SeenDialog &q = dialogs.last();
    EXPECT_EQ(q.caption, "警告！");
    EXPECT_EQ(q.text, kQuestion);
    EXPECT_EQ(q.icon, DialogIcon::Question);
    EXPECT_EQ(q.buttons, platform::Yes | platform::No);
    EXPECT_EQ(q.defaultButton, platform::No);
    EXPECT_EQ(rowCounts(), rows);
    EXPECT_EQ(counters(), serials);
}

TEST_F(SystemInitWindowTest, YesEmptiesTheCheckedGroupsThenTellsAndStaysOpen)
{
    keepOnly({6, 7}); // the salary groups only
    w->CheckBox1->click();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_OK->click();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.last().caption, "提示！");
    EXPECT_EQ(dialogs.last().text, "数据初始化完成！");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_TRUE(w->isVisible());
    // A result of 0 shows the window was neither accepted nor closed.
    EXPECT_EQ(w->result(), 0);

    const auto rows = rowCounts();
    for (const char *table : {"stsySalaryDetail", "stsyTitle", "stsysuit", "stsyEmandSuit"})
        EXPECT_EQ(rows.value(table), 0) << table;
    for (const char *table : {"sthrEmployee", "sthrDept", "sthrRewPun", "stIni"})
        EXPECT_GT(rows.value(table), 0) << table;
    // Group 6 zeroes counter 3, so it restarts at 1; counter 5 belongs to group 1, which did not
    // run, so it stays at 105 and yields 106.
    EXPECT_EQ(dm().NextSerialNo(3), 1);
    EXPECT_EQ(dm().NextSerialNo(5), 106);

    // Then everything: the employee list empties, the accounts stay.
    w->LV_DataItem->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_OK->click();
    EXPECT_EQ(rowCounts().value("sthrEmployee"), 0);
    EXPECT_EQ(rowCounts().value("sthrDept"), 0);
    EXPECT_GT(rowCounts().value("tLogin"), 0);
    EXPECT_GT(rowCounts().value("tUserPower"), 0);
}

TEST_F(SystemInitWindowTest, TheDepartmentBoxKeepsTheDepartments)
{
    keepOnly({0});
    w->ChB_UnIniDept->click();
    w->CheckBox1->click();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_OK->click();
    EXPECT_EQ(rowCounts().value("sthrEmployee"), 0);
    EXPECT_GT(rowCounts().value("sthrDept"), 0);
    // Counter 8 keeps its seeded value of 108 along with the departments.
    EXPECT_EQ(counters().value(8), 108);
}

TEST_F(SystemInitWindowTest, AFailureShowsTheEngineTextDeletesNothingAndGivesBackCursorAndDrawing)
{
    // Dropping the last group's table makes the run fail only after the earlier groups have run.
    db().execute("DROP TABLE stSalaryFormat");
    const auto rows = rowCounts();
    const auto serials = counters();
    w->CheckBox1->click();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_OK->click();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(dialogs.last().text.contains("stSalaryFormat", Qt::CaseInsensitive)) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
    EXPECT_EQ(rowCounts(), rows);
    EXPECT_EQ(counters(), serials);
    // No override cursor left means the busy cursor was restored after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_TRUE(w->isVisible());
}

TEST(SystemInitDispatch, TheDispatcherMakesTheWindowAnewShowsItModallyAndReleasesIt)
{
    SeededDatabase t;
    const testing_support::ScopedCoreWindows registered;
    // Two runs show that each call makes a new window rather than reusing the first.
    for (int run = 0; run < 2; ++run) {
        QPointer<TFmSystemInit> seen;
        t.dialogs.answerModal(QDialog::Rejected, [&seen](QDialog &d) {
            seen = qobject_cast<TFmSystemInit *>(&d);
            ASSERT_NE(seen, nullptr);
            EXPECT_EQ(TDMhrms::CheckedCount(seen->LV_DataItem), 8);
            EXPECT_FALSE(seen->BBT_OK->isEnabled());
        });
        t.dm().OpenModule("FmSystemInit", "1005");
        EXPECT_EQ(t.dialogs.last().caption, "系统初始化");
        // A null `QPointer` shows the window was deleted after its modal run.
        EXPECT_TRUE(seen.isNull()) << "released after the modal run";
    }
}

} // namespace
