// The status panels choose the class listed as the tree chooses the
// department: a press lists that class of the department shown, marks its
// panel, and every print and the workbook follow it together.
#include "browser_commands_fixture.h"
#include "browser_shown_list.h"
#include "support/going_on.h"
#include "support/user_clicks.h"

#include <QPushButton>

using namespace testing_support;

namespace {

TEST_F(BrowserCommandsTest, APanelPressMovesTheMarkTheListThePrintsAndTheWorkbookTogether)
{
    add(1, 2, "0101", 2);
    add(3, 3, "0101", 3);
    open();
    window->resize(1000, 700);
    window->show();
    choose("财务部");
    ASSERT_EQ(markedStatusPanels(*window), QStringList{"Pnl_zz"});
    BrowserPrintCapture prints(*window, dialogs, env.folder());
    const QMap<QString, QStringList> onTheJob = prints.capture();

    pressAndRelease(window->Pnl_Lz, window->Pnl_Lz->rect().center());
    settle();
    EXPECT_EQ(markedStatusPanels(*window), QStringList{"Pnl_Lz"});
    EXPECT_EQ(ids(), QList<int>{3});
    EXPECT_EQ(window->SBarPanels[2]->text(), "财务部人数");
    EXPECT_EQ(window->SBarPanels[3]->text(), "1 人");

    const QMap<QString, QStringList> left = prints.capture();
    ASSERT_EQ(left.keys(), onTheJob.keys());
    for (auto entry = left.cbegin(); entry != left.cend(); ++entry) {
        SCOPED_TRACE(entry.key().toStdString());
        const QString before = onTheJob.value(entry.key()).join(u'\n');
        const QString after = entry.value().join(u'\n');
        EXPECT_TRUE(before.contains("员工1") && !before.contains("员工3")) << before.toStdString();
        EXPECT_TRUE(after.contains("员工3") && !after.contains("员工1")) << after.toStdString();
    }
    EXPECT_EQ(left.value(BrowserPrintCapture::ExportEntry),
              (QStringList{"建议文件名：离职_财务部人员档案.xlsx", "工作簿【离职_财务部人员档案】：员工3"}));
    EXPECT_EQ(left.value("打印-员工档案 列表(表格式并可选项目打印)"), QStringList{"表格【财务部】类别3：员工3"});
    EXPECT_EQ(left.value("打印-员工通讯录(按部门分类并带照片)"), QStringList{"卡片第5页：员工3"});
}

// The marked panel is drawn anew after each read; every panel keeps the
// window's font however often.
TEST_F(BrowserCommandsTest, ThePanelsKeepTheWindowsFontAsTheyAreMarkedAnew)
{
    add(1, 1, "0101", 2);
    open();
    window->show();
    for (const char *node : {"财务部", "工厂", "财务部"})
        choose(node);
    window->StatusPanelMouseDown(5);
    for (const QPushButton *panel : {window->Pnl_zz, window->Pnl_Lz, window->Pnl_sy, window->Pnl_All, window->Pnl_wz})
        EXPECT_EQ(panel->font(), window->font()) << panel->objectName().toStdString();
    EXPECT_EQ(markedStatusPanels(*window), QStringList{"Pnl_All"});
}

} // namespace
