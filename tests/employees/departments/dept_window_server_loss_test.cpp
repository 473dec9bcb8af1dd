// The department window while its server stops: saving and refreshing say
// that the server was lost, the tree keeps the departments it showed, and once
// the server answers again the same buttons work.
#include "core/datamodule/dm_hrms.h"
#include "employees/departments/fm_dept_manage.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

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
        if (!setUpWith(QStringLiteral("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (1,'0001','总部','Z01');"
                                      "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (2,'000101','财务科','C01')")))
            return;
        window = std::make_unique<TFmDeptManage>();
        window->show();
    }
    void TearDown() override { window.reset(); }

    QTreeWidgetItem *node(const QString &text) const { return itemNamed(window->TV_left, text); }
    // A click on the department's row, its boxes answered, then what it posted.
    void click(const QString &text)
    {
        ASSERT_TRUE(clickItemNamed(window->TV_left, text)) << text.toStdString();
    }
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

// A click that finds the server gone leaves the panel on the department it
// showed; once the server answers, 保存 and 删除部门 act on that department,
// whatever the tree marks.
TEST_F(DeptWindowServerLoss, AfterAFailedClickSaveAndDeleteTakeTheDepartmentThePanelShows)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (3,'0002','销售部','X01');"
                       "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (4,'0003','财务部','F01')"));
    window->RefreshTree();
    click("销售部");
    ASSERT_EQ(window->Edt_sDept->text(), QStringLiteral("销售部"));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    click("财务部");
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"访问数据库出现错误！"});
    EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("销售部"));
    EXPECT_EQ(window->Edt_sNo->text(), QStringLiteral("X01"));
    EXPECT_EQ(window->ShownDeptCode, QStringLiteral("0002"));
    EXPECT_EQ(window->TV_left->currentItem(), node("销售部"));

    ASSERT_TRUE(server->start());
    // A mark on another department (as a mark left behind would be) decides nothing.
    window->TV_left->setCurrentItem(node("财务部"));
    window->Edt_sMgr->setText(QStringLiteral("王五"));
    dialogs.answer(platform::Ok);
    window->BBtn_SaveDept->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("部门机构信息更新成功"));
    platform::Database &db = dm().ADOConnectionHrms;
    EXPECT_EQ(rowTexts(db, QStringLiteral("SELECT sDept, sMgr FROM sthrDept WHERE iDeptID IN (3,4) ORDER BY iDeptID")),
              (QStringList{"销售部|王五", "财务部|"}));

    dialogs.answer(platform::Yes);
    window->TBtn_DeleteDept->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请确信要删除此部门【销售部】及下属部门?"));
    EXPECT_EQ(rowTexts(db, QStringLiteral("SELECT sDept FROM sthrDept ORDER BY sDeptNo")),
              (QStringList{"总部", "财务科", "财务部"}));
    EXPECT_EQ(treeTexts(), (QStringList{"总部", "财务科", "财务部"}));
    EXPECT_TRUE(window->Edt_sDept->text().isEmpty());
}

} // namespace
