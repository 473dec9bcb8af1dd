// The grade window while its server stops: a department click whose list
// could not be read leaves the list and the title of its text export to the
// department and status class whose employees are listed.
#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "payroll/grades/fm_rank_salary.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

class SalaryGradesServerLoss : public LostServerTest {
protected:
    void TearDown() override
    {
        window.reset();
        delete FmLVDatePrint;
        LostServerTest::TearDown();
    }

    // The export's title line, then the numbers of the employees listed.
    QStringList exported()
    {
        delete FmLVDatePrint;
        window->MI_ExportText->trigger();
        QStringList made{FmLVDatePrint ? FmLVDatePrint->REM_Date->toPlainText().section(u'\n', 0, 0).trimmed()
                                       : QString()};
        for (int r = 0; r < window->LV_Main->topLevelItemCount(); ++r)
            made << window->LV_Main->topLevelItem(r)->text(0);
        return made;
    }

    std::unique_ptr<TFmRankSalary> window;
};

TEST_F(SalaryGradesServerLoss, AFailedDepartmentClickLeavesTheListedDepartmentToTheExport)
{
    CurrentUser = QStringLiteral("admin");
    dm().ADOConnectionHrms.executeScript(QStringLiteral(
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '总部');"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '02', '工厂');"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag) VALUES"
        " (1, 'A001', '张三', '01', '总部', '男', 2), (2, 'B001', '李四', '02', '工厂', '女', 2),"
        " (3, 'B002', '王五', '02', '工厂', '男', 3)"));
    window = std::make_unique<TFmRankSalary>();
    window->show();
    ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("工厂")));
    const QStringList made = exported();
    ASSERT_EQ(made, (QStringList{"员工等级工资(工厂(在职人员))", "B001"}));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("总部")));
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"访问数据库出现错误！"});
    ASSERT_TRUE(server->start());

    EXPECT_EQ(window->TV_left->currentItem()->text(0), QStringLiteral("工厂"));
    EXPECT_EQ(exported(), made);
    // A status class chosen is read at the next click.
    window->CbB_HumSort->setCurrentIndex(2);
    EXPECT_EQ(exported(), made);
    ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("工厂")));
    EXPECT_EQ(exported(), (QStringList{"员工等级工资(工厂(离职人员))", "B002"}));
}

} // namespace
