// The department window while its server stops: saving and refreshing say
// that the server was lost, the tree keeps the departments it showed, and once
// the server answers again the same buttons work.
#include "core/datamodule/dm_hrms.h"
#include "employees/departments/fm_dept_manage.h"
#include "support/lost_server.h"

#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

class DeptWindowServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        LostServerTest::SetUp();
        if (IsSkipped())
            return;
        dm().ADOConnectionHrms.executeScript(
            QStringLiteral("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (1,'0001','总部','Z01');"
                           "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (2,'000101','财务科','C01')"));
        window = std::make_unique<TFmDeptManage>();
        window->show();
    }
    void TearDown() override { window.reset(); }

    QStringList treeTexts() const
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(window->TV_left); *it; ++it)
            out << (*it)->text(0);
        return out;
    }

    std::unique_ptr<TFmDeptManage> window;
};

TEST_F(DeptWindowServerLoss, SaveAndRefreshNameTheLostServerAndTheTreeKeepsItsRows)
{
    ASSERT_EQ(treeTexts(), (QStringList{"总部", "财务科"}));
    QTreeWidgetItem *finance = window->TV_left->findItems("财务科", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(finance, nullptr);
    window->TV_left->setCurrentItem(finance);
    window->TV_leftClick();
    window->Edt_sDept->setText(QStringLiteral("财务部"));

    ASSERT_TRUE(server->stop());
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->TBtn_SaveDept->click();
    window->TBtn_Refresh->click();
    EXPECT_EQ(lostServerBoxesFrom(0), (QStringList{"保存数据库出现错误！", "打开数据库出现错误！"}));
    for (const SeenDialog &box : dialogs.seen())
        EXPECT_EQ(box.caption, QStringLiteral("错误"));
    EXPECT_EQ(treeTexts(), (QStringList{"总部", "财务科"}));
    EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("财务部"));

    ASSERT_TRUE(server->start());
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDept->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("部门机构信息更新成功"));
    window->TBtn_Refresh->click();
    EXPECT_EQ(treeTexts(), (QStringList{"总部", "财务部"}));
}

} // namespace
