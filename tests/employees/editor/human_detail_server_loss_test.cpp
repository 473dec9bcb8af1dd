// The employee record editor on a server that stops while the record is
// open and starts again: the save is refused with the cause in Chinese, the
// typed values stay in the window, and saving again once the server answers
// writes them without restarting the program.
#include "core/datamodule/dm_hrms.h"
#include "employees/editor/frm_human_detail.h"
#include "support/lost_server.h"

#include <QLineEdit>
#include <memory>

using namespace testing_support;

namespace {

class HumanDetailServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        setUpWith(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, sDeptNo, sSex, iflag, "
                                 "fTitleCount) VALUES (1, '000001', '张三', '财务部', '0001', '男', 2, 0)"));
    }

    // The record open in the editor, its name changed and not yet saved.
    std::unique_ptr<TFrmHumanDetail> renamedInTheEditor()
    {
        auto w = std::make_unique<TFrmHumanDetail>();
        w->setRecordId(1);
        w->show();
        w->edtName->setText(QStringLiteral("改名"));
        return w;
    }

    QString storedName()
    {
        return dm().ADOConnectionHrms.scalar(QStringLiteral("SELECT sName FROM sthrEmployee WHERE iEmplyID=1"))
            .toString();
    }
};

TEST_F(HumanDetailServerLoss, TheTypedValuesStayAndAreSavedOnceTheServerAnswersAgain)
{
    auto w = renamedInTheEditor();

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(w->SBtn_SaveClick());
    // The save stopped at its first read (the check of the number): the user
    // saved, and is told that nothing was saved.
    ASSERT_EQ(lostServerBoxesFrom(before), QStringList{"访问数据库出现错误！"});
    EXPECT_TRUE(dialogs.seen()[before].explanation.contains(QStringLiteral("没有保存")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtName->text(), QStringLiteral("改名"));

    ASSERT_TRUE(server->start());
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("信息已经保存！"));
    EXPECT_EQ(storedName(), QStringLiteral("改名"));
}

// 关闭 with the record changed asks whether to save it; 是 saves, and a
// server lost there is a failed save too, the window staying open.
TEST_F(HumanDetailServerLoss, SavingOnClosingWithTheServerGoneSaysNothingWasSaved)
{
    auto w = renamedInTheEditor();

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->SBtn_CloseClick();
    const QStringList boxes = lostServerBoxesFrom(before + 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(dialogs.seen()[before + 1].explanation.contains(QStringLiteral("没有保存")));
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(server->start());
}

} // namespace
