// The training window while its server stops: a click on the item page's tab
// whose read found the server gone leaves the window on the records page with
// that page's commands, so its prints and deletes take the records listed.
#include "window_commands.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/fm_trains_f.h"
#include "platform/registry.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QAbstractItemModel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// Opens the training window as administrator over two items and three records. The server behind
// it can be stopped and restarted between steps.
class TrainingPageServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        // When the admin setup fails, nothing is seeded and no window is made.
        if (!setUpAsAdmin())
            return;
        // Two items; 张三 (财务部) took the first, 李四 (销售部) both.
        dm().ADOConnectionHrms.executeScript(QStringLiteral(
            "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '财务部');"
            "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('02', '销售部');"
            "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,iflag) VALUES (1,'A001','张三','男','01',2);"
            "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,iflag) VALUES (2,'A002','李四','男','02',2);"
            "INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent) VALUES (10,'安全培训','内容');"
            "INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent) VALUES (11,'财务培训','内容');"
            "INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
            "VALUES (10,1,'财务部','安全培训','内容','合格');"
            "INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
            "VALUES (10,2,'销售部','安全培训','内容','合格');"
            "INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
            "VALUES (11,2,'销售部','财务培训','内容','合格');"
            "UPDATE tUserPower SET iNew=1, iEdit=1, iDelete=1, iPrint=1 WHERE uRes='0105'"));
        platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("0"));
        // Made large enough for the tabs and grids to lay out, since clicks target real positions.
        window = std::make_unique<TFmTrains_f>();
        window->resize(1000, 700);
        window->show();
    }
    void TearDown() override { window.reset(); }

    // A real press and release at the tab's centre, so the tab bar's own handling runs rather than
    // setCurrentWidget; settle then lets the queued events run.
    void clickTab(QWidget *page)
    {
        QTabBar *bar = window->PC_Main->tabBar();
        pressAndRelease(bar, bar->tabRect(window->PC_Main->indexOf(page)).center());
        settle();
    }

    // The rows of the page shown, and what every command would take.
    struct Shown {
        QString page;
        QStringList rows;
        QMap<QString, bool> commands;
        QStringList printed;
        QStringList deleteQuestions;
        // The defaulted equality compares every member, so one EXPECT_EQ covers the page, rows,
        // enabled commands, printout and delete questions.
        bool operator==(const Shown &) const = default;
        // gtest calls this to print a Shown that failed a comparison, one part per line.
        friend void PrintTo(const Shown &s, std::ostream *out)
        {
            const QStringList parts = {s.page, s.rows.join(u'/'), window_commands::describe(s.commands).join(u','),
                                       s.printed.join(u' '), s.deleteQuestions.join(u'/')};
            *out << parts.join(QStringLiteral("\n  ")).toStdString();
        }
    };
    Shown shown()
    {
        Shown s;
        s.page = window->PC_Main->currentWidget()->objectName();
        // On the items tab the item grid is read; on any other page, the records grid DB_Main.
        const bool items = window->PC_Main->currentWidget() == window->TS_TrainItems;
        const QAbstractItemModel *model = (items ? window->DBGrid_TrainItem : window->DB_Main)->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->data(model->index(r, c)).toString();
            s.rows << cells.join(u'|');
        }
        s.commands = window_commands::enabledStates(window.get());
        // Prints through the toolbar button and, when no preview window opened, through the list
        // print button, collecting what the preview holds.
        s.printed = window_commands::previewed(window.get(), [this] {
            window->TBtn_Print->click();
            if (!window->findChild<platform::ReportPreviewWindow *>())
                window->SBtn_PrintDBList->click();
        });
        // Each delete entry that can be taken, its question answered 取消.
        for (QAction *entry : window->MM_Delete->actions()) {
            if (!entry->isEnabled() || !entry->isVisible())
                continue;
            // Only boxes raised by this entry are collected. The Cancel answer leaves the data
            // unchanged, so shown() can be called again and compared.
            const size_t before = dialogs.seen().size();
            dialogs.answer(platform::Cancel);
            entry->trigger();
            for (size_t i = before; i < dialogs.seen().size(); ++i)
                s.deleteQuestions << entry->text() + QStringLiteral(": ") + dialogs.seen()[i].text;
        }
        return s;
    }

    std::unique_ptr<TFmTrains_f> window;
};

// A tab click whose read finds the server gone must leave everything shown exactly as it was, down
// to the record the delete would take.
TEST_F(TrainingPageServerLoss, AFailedTabClickLeavesTheCommandsThePrintsAndTheDeletesToTheRecordsShown)
{
    // The items were shown once, so their list is open behind the records.
    clickTab(window->TS_TrainItems);
    ASSERT_EQ(window->DBGrid_TrainItem->model()->rowCount(), 2);
    clickTab(window->TS_EmplyTrains);
    // Selects the sales department and its second record, item 11 of employee 2, which the delete
    // question and recordForDelete name.
    ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("销售部")));
    clickAt(window->DB_Main, window->DB_Main->model()->index(1, 0));
    const Shown before = shown();
    ASSERT_EQ(before.page, QStringLiteral("TS_EmplyTrains"));
    ASSERT_EQ(before.rows.size(), 2);
    ASSERT_TRUE(before.printed.join(u' ').contains(QStringLiteral("李四")));
    ASSERT_EQ(before.deleteQuestions,
              QStringList{QStringLiteral("删除员工培训记录: 确认删除选中记录,删除后无法恢复？请确认\n李四(A002) 财务培训")});

    ASSERT_TRUE(server->stop());
    // Counting the boxes first lets lostServerBoxesFrom return only those raised by this click.
    const size_t boxes = dialogs.seen().size();
    // The read error raises a box, so its answer must be queued before the click.
    dialogs.answer(platform::Ok);
    clickTab(window->TS_TrainItems);
    EXPECT_EQ(lostServerBoxesFrom(boxes), QStringList{QStringLiteral("访问数据库出错：打开培训项目记录出错！")});
    ASSERT_TRUE(server->start());

    // After the restart nothing was re-read. The page, rows, commands, printout and delete
    // question all match the state before the stop.
    EXPECT_EQ(shown(), before);
    // The delete target still carries both keys of the selected record: train 11 and employee 2.
    EXPECT_EQ(window->recordForDelete().id, 11);
    EXPECT_EQ(window->recordForDelete().id2, 2);
}

// With the server up, switching tabs moves all of it at once. The items page enables the item
// commands and disables the record-only ones, prints the item list and asks the item delete
// question; switching back restores the records state exactly.
TEST_F(TrainingPageServerLoss, WithTheServerUpTheTabMovesTheRowsTheCommandsThePrintsAndTheDeletesTogether)
{
    ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("销售部")));
    clickAt(window->DB_Main, window->DB_Main->model()->index(0, 0));
    const Shown records = shown();

    clickTab(window->TS_TrainItems);
    // The second item row, 财务培训, so the delete question names that item.
    clickAt(window->DBGrid_TrainItem, window->DBGrid_TrainItem->model()->index(1, 0));
    const Shown items = shown();
    EXPECT_EQ(items.page, QStringLiteral("TS_TrainItems"));
    ASSERT_EQ(items.rows.size(), 2);
    EXPECT_TRUE(items.rows.at(1).startsWith(QStringLiteral("财务培训|")));
    for (const char *name : {"MMN_EditTrainItem", "MMN_DelTrainItem"})
        EXPECT_TRUE(items.commands.value(QString::fromLatin1(name))) << name;
    // Record editing and deleting, search, settings and list style do not apply to the item grid.
    for (const char *name : {"MMN_EditEmTrain", "MMN_DelEmTrain", "TBtn_Search", "TBtn_Set", "TBtn_ListViewStyle"})
        EXPECT_FALSE(items.commands.value(QString::fromLatin1(name))) << name;
    const QString printed = items.printed.join(u' ');
    EXPECT_TRUE(printed.contains(QStringLiteral("安全培训")) && printed.contains(QStringLiteral("财务培训")))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("李四"))) << printed.toStdString();
    EXPECT_EQ(items.deleteQuestions,
              QStringList{QStringLiteral("删除培训项目: 你正要删除培训项目：财务培训，请确认？")});

    clickTab(window->TS_EmplyTrains);
    EXPECT_EQ(shown(), records);
}

} // namespace
