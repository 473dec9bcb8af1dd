// The status bar's range and counts beside the employee list go with the
// rows it lists, after a read and after a delete that takes rows out.
#include "employees/browser/frm_human.h"
#include "core/text_print_preview.h"
#include "browser_commands_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <algorithm>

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

// A delete of several rows reads again what the list shows: a search's
// rows, or the page of a department it lists, never the tree's node as it
// stands now (chosen since without a read) nor its first page.
TEST_F(BrowserCommandsTest, ADeleteOfSeveralRowsReadsAgainWhatIsListedNotTheTree)
{
    struct Case {
        const char *what;
        std::function<void()> list;
        QList<int> deleted;
        QStringList panels; // 1, 2 and 3 after the delete
        QList<int> kept;
    };
    const auto search = [this] {
        choose("财务部");
        window->ChB_SearchEmLike->setChecked(true);
        window->CBB_SearchEm->setEditText("欧阳");
        window->SBtn_SearchEmClick();
    };
    const auto secondPage = [this] {
        choose("财务部");
        window->Tbtn_NexViewClick();
    };
    QList<int> pageKept{151};
    for (int i = 154; i <= 160; ++i)
        pageKept << i;
    const Case cases[] = {
        {"a search", search, {10, 101}, {"2 人", "查询结果", "2 人"}, {1, 102}},
        {"the second page", secondPage, {152, 153}, {"第 51-58 人", "财务部人数", "58 人"}, pageKept},
    };
    add(1, 1, "02", 2);
    add(10, 10, "02", 2);
    add(101, 160, "0101", 2);
    const auto nameOf = [](int id) {
        switch (id) {
        case 1: return QStringLiteral("欧阳甲");
        case 10: return QStringLiteral("欧阳乙");
        case 101: return QStringLiteral("欧阳丙");
        case 102: return QStringLiteral("欧阳丁");
        default: return QStringLiteral("员工%1").arg(id);
        }
    };
    for (int id : {1, 10, 101, 102})
        db().execute("UPDATE sthrEmployee SET sName=:n WHERE iEmplyID=:i", {{"n", nameOf(id)}, {"i", id}});
    const auto sorted = [](QList<int> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    // The text print's page; the preview goes again, giving the focus back.
    const auto printed = [this] {
        window->PrintTextClick();
        const QString text = FmLVDatePrint ? FmLVDatePrint->REM_Date->toPlainText() : QString();
        delete FmLVDatePrint;
        return text;
    };
    for (const Case &c : cases) {
        open();
        window->resize(1000, 600);
        window->show();
        window->activateWindow();
        c.list();
        const QString title = printed().section(u'\n', 0, 0);
        {
            // The tree now stands on another node, never read.
            const QSignalBlocker blocker(window->tvDept);
            choose("工厂");
        }
        window->lvEmply->clearSelection();
        for (int r = 0; r < window->lvEmply->topLevelItemCount(); ++r)
            if (c.deleted.contains(window->lvEmply->topLevelItem(r)->data(0, Qt::UserRole).toInt()))
                window->lvEmply->topLevelItem(r)->setSelected(true);
        // The rows were picked in the list: it has the focus, where the
        // platform gives it.
        QApplication::setActiveWindow(window.get());
        window->lvEmply->setFocus();
        QApplication::processEvents();
        dialogs.answer(platform::Ok);
        window->DeleteEmployeeClick();
        EXPECT_EQ(sorted(ids()), c.kept) << c.what;
        EXPECT_EQ((QStringList{window->SBarPanels[1]->text(), window->SBarPanels[2]->text(),
                               window->SBarPanels[3]->text()}),
                  c.panels)
            << c.what;
        const QString text = printed();
        EXPECT_EQ(text.section(u'\n', 0, 0), title) << c.what;
        for (int id : c.kept)
            EXPECT_TRUE(text.contains(nameOf(id))) << c.what << " " << id;
        for (int id : c.deleted)
            EXPECT_FALSE(text.contains(nameOf(id))) << c.what << " " << id;
        db().execute("UPDATE sthrEmployee SET iflag=2");
    }
}

} // namespace
