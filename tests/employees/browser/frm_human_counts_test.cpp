// The status bar's range and counts beside the employee list go with the
// rows it lists, after a read and after a delete that takes rows out.
#include "employees/browser/frm_human.h"
#include "browser_commands_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <functional>

using namespace testing_support;

namespace {

TEST_F(BrowserCommandsTest, ADeleteOfOneRowTakesItOutOfTheRangeAndTheCounts)
{
    struct Case {
        const char *what;
        std::function<void()> list;
        int row; // the row deleted
        QStringList read, deleted; // panels 1, 2 and 3
    };
    const auto search = [this] {
        choose("工厂");
        window->ChB_SearchEmLike->setChecked(true);
        window->CBB_SearchEm->setEditText("欧阳");
        window->SBtn_SearchEmClick();
    };
    const Case cases[] = {
        {"a department", [this] { choose("工厂"); }, 1,
         {"第 1-3 人", "工厂人数", "3 人"}, {"第 1-2 人", "工厂人数", "2 人"}},
        {"a search", search, 0, {"2 人", "查询结果", "2 人"}, {"1 人", "查询结果", "1 人"}},
        {"the second page", [this] {
             choose("财务部");
             window->Tbtn_NexViewClick();
         }, 3,
         {"第 51-60 人", "财务部人数", "60 人"}, {"第 51-59 人", "财务部人数", "59 人"}},
    };
    add(1, 1, "02", 2);
    add(10, 10, "02", 2);
    add(20, 20, "02", 2);
    add(101, 160, "0101", 2);
    db().execute("UPDATE sthrEmployee SET sName='欧阳' || sName WHERE iEmplyID IN (1, 10)");
    for (const Case &c : cases) {
        open();
        c.list();
        const auto panels = [this] {
            return QStringList{window->SBarPanels[1]->text(), window->SBarPanels[2]->text(),
                               window->SBarPanels[3]->text()};
        };
        EXPECT_EQ(panels(), c.read) << c.what;
        const int listed = window->lvEmply->topLevelItemCount();
        select({c.row});
        dialogs.answer(platform::Ok);
        window->DeleteEmployeeClick();
        EXPECT_EQ(window->lvEmply->topLevelItemCount(), listed - 1) << c.what;
        EXPECT_EQ(panels(), c.deleted) << c.what;
        db().execute("UPDATE sthrEmployee SET iflag=2");
    }
}

} // namespace
