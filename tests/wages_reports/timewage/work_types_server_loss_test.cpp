// The time-wage windows while their server stops: deleting and refreshing
// say that the server was lost, and the lists keep their rows; a card closed
// without saving reads nothing; a batch tick whose departments could not be
// read leaves the card as it was.
#include "core/datamodule/dm_hrms.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_time_salary.h"
#include "wages_reports/timewage/frm_time_salary_type.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using WorkTypesServerLoss = LostServerTest;

TEST_F(WorkTypesServerLoss, DeletingAndRefreshingNameTheLostServerAndTheListStays)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (1, '电焊工', '天', 180);"
                       "INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (2, '搬运工', '小时', 8)"));
    auto list = std::make_unique<TFrmTimeSalaryType>();
    list->show();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 2);

    ASSERT_TRUE(server->stop());
    dialogs.answer(platform::Ok).answer(platform::Ok);
    list->LV_Main->topLevelItem(0)->setSelected(true);
    list->BBtn_Delet->click(); // its box ends it: the list is not read again
    list->BBtn_Rush->click();
    EXPECT_EQ(lostServerBoxesFrom(0), (QStringList{"访问数据库出现错误！", "打开数据库出现错误！"}));
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 2);
}

TEST_F(WorkTypesServerLoss, ACardClosedWithoutSavingSaysNothing)
{
    dm().ADOConnectionHrms.executeScript(QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部')"));
    auto window = std::make_unique<TFrmTimeSalary>();
    window->show();
    ASSERT_GT(window->TV_Left->topLevelItemCount(), 0);
    window->TV_LeftClick(window->TV_Left->topLevelItem(0));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answerModal(QDialog::Rejected);
    window->NewClick();
    EXPECT_EQ(dialogs.seen().size(), before + 1); // the card, and no box after it
    EXPECT_EQ(dialogs.last().kind, SeenDialog::Modal);
    ASSERT_TRUE(server->start());
}

TEST_F(WorkTypesServerLoss, ABatchTickWhoseDepartmentsWereNotReadLeavesTheCardAsItWas)
{
    dm().ADOConnectionHrms.executeScript(QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部')"));
    auto card = std::make_unique<TFrmEditTimeSalary>();
    card->show();
    settle();
    const QSize size = card->size();

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    pressAndRelease(card->ChB_Emlist, card->ChB_Emlist->rect().center());
    settle();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    ASSERT_TRUE(server->start());

    EXPECT_FALSE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());
    EXPECT_FALSE(card->SBtn_SelectAllEm->isVisible());
    EXPECT_FALSE(card->SBtn_ReSelectAllEm->isVisible());
    EXPECT_EQ(card->size(), size);

    // Ticked again with the server back, the departments come with their panel.
    pressAndRelease(card->ChB_Emlist, card->ChB_Emlist->rect().center());
    settle();
    EXPECT_TRUE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->SBtn_SelectAllEm->isVisible());
    EXPECT_EQ(card->tvDept->topLevelItemCount(), 1);
}

// 删除 of a work type another computer deleted first deletes nothing: one box
// says so, and where the list's read again then finds the server stopped,
// its box does not say that a change was saved.
TEST_F(WorkTypesServerLoss, ADeleteThatDeletedNothingIsNoSavedChange)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (1, '电焊工', '天', 180);"
                       "INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (2, '搬运工', '小时', 8)"));
    auto list = std::make_unique<TFrmTimeSalaryType>();
    list->show();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 2);
    {
        platform::Database other;
        other.open(dm().ADOConnectionHrms.location());
        other.execute(QStringLiteral("DELETE FROM stTimeWorkType WHERE iD=1"));
    }

    // The server stops at the first statement after the delete.
    bool deleteSent = false;
    bool stopped = false;
    dm().ADOConnectionHrms.setBeforeStatement([&](const QString &statement) {
        if (stopped)
            return;
        if (deleteSent)
            stopped = server->stop();
        deleteSent = deleteSent || statement.startsWith(QStringLiteral("DELETE FROM stTimeWorkType"));
    });
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok).answer(platform::Ok);
    list->LV_Main->topLevelItem(0)->setSelected(true);
    list->BBtn_Delet->click();
    dm().ADOConnectionHrms.setBeforeStatement({});
    ASSERT_TRUE(stopped);

    ASSERT_EQ(dialogs.seen().size(), before + 2);
    EXPECT_EQ(dialogs.seen()[before].text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
    const SeenDialog &lost = dialogs.seen()[before + 1];
    EXPECT_EQ(lost.explanation, platform::explainFailure(platform::EngineFailure::ConnectionLost, false));
    // The row it could not delete, gone elsewhere, is taken out.
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 1);
    EXPECT_EQ(list->LV_Main->topLevelItem(0)->text(0), QStringLiteral("搬运工"));
    ASSERT_TRUE(server->start());
}

} // namespace
