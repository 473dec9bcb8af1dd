// The record lists while their server stops: a press on a topic panel whose
// topics could not be read leaves the left side on the source of the records
// listed, and the records, their count, their print and their delete as they
// were; with the server answering the press turns the left side to the
// topics, and a topic's click then moves the records, the count and the
// print caption together.
#include "window_commands.h"

#include "record_list_office.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "hr_records/training/fm_trains_f.h"
#include "hr_records/widgets/click_panel.h"
#include "platform/registry.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;
using namespace record_list_office;

namespace {

// One case per topic panel: how to open its list window, which panel to press, the topic its side
// list must offer, and the SQL that seeds the records; the records are inserted before the window
// opens, through openOnTheOffice in SetUp.
struct TopicPanelCase {
    const char *name;
    std::function<std::unique_ptr<TFmMyFormModal_f>()> open;
    // Takes the window each time it is called, so panel() always reads the fixture's current
    // window, never a stale one.
    std::function<ClickPanel *(TFmMyFormModal_f &)> panel;
    QString topic;
    // Statements giving 张三 (财务部) and 李四 (销售部) one record each of the topic.
    QString records;
};

// gtest prints a parameter with this when a case fails, so only the case name appears instead of
// the lambdas and the SQL.
void PrintTo(const TopicPanelCase &c, std::ostream *out) { *out << c.name; }

// Gives two sthrRewPun rows, ids 7 and 8, to employees 1 and 2 in two different departments, both
// named by the same topic; %1 appears in both statements, so one arg fills the two.
QString rewards(const QString &topic)
{
    return QStringLiteral("INSERT INTO sthrRewPun (iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sEffectTime) "
                          "VALUES (7,1,'财务部',0,0,'%1','内容','2026-04-01 00:00:00');"
                          "INSERT INTO sthrRewPun (iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sEffectTime) "
                          "VALUES (8,2,'销售部',0,0,'%1','内容','2026-04-02 00:00:00')")
        .arg(topic);
}

// Rewards and Punishments seed the same rows under different topic names and press Pnl_LeftTop2
// and Pnl_LeftTop3; Training seeds two trains but links both employee rows to train 7, so its
// topic still lists the two records every case expects.
const TopicPanelCase Cases[] = {
    {"Rewards", [] { return recordList(5); }, [](TFmMyFormModal_f &w) { return w.Pnl_LeftTop2; },
     QStringLiteral("嘉奖"), rewards(QStringLiteral("嘉奖"))},
    {"Punishments", [] { return recordList(5); }, [](TFmMyFormModal_f &w) { return w.Pnl_LeftTop3; },
     QStringLiteral("罚款"), rewards(QStringLiteral("罚款"))},
    {"Evaluations", [] { return recordList(10); }, [](TFmMyFormModal_f &w) { return w.Pnl_LeftTop2; },
     QStringLiteral("年度考核"),
     QStringLiteral("INSERT INTO sthrEvaluate (iEvaluateID,iEmplyID,sDept,sEvaluateTopic,sEvaluateContent,"
                    "sEvaluateResult,sEvaluateMan,sEvaluateTime) VALUES (7,1,'财务部','年度考核','内容','合格',"
                    "'王经理','2026-01-10');"
                    "INSERT INTO sthrEvaluate (iEvaluateID,iEmplyID,sDept,sEvaluateTopic,sEvaluateContent,"
                    "sEvaluateResult,sEvaluateMan,sEvaluateTime) VALUES (8,2,'销售部','年度考核','内容','合格',"
                    "'王经理','2026-01-11')")},
    {"Training", trainingList,
     [](TFmMyFormModal_f &w) { return w.Pnl_LeftTop2; }, QStringLiteral("安全"),
     QStringLiteral("INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent) VALUES (7,'安全','内容');"
                    "INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent) VALUES (8,'财务','内容');"
                    "INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
                    "VALUES (7,1,'财务部','安全','内容','合格');"
                    "INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
                    "VALUES (7,2,'销售部','安全','内容','合格')")},
};

// The base supplies the server that is stopped and started and the record of boxes shown; the
// parameter supplies the record kind and the panel to press.
class TopicPanelServerLoss : public LostServerTest, public ::testing::WithParamInterface<TopicPanelCase> {
protected:
    // The window is opened only when setUpAsAdmin returns true, and always with the case's own
    // records and opener.
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        window = openOnTheOffice(dm().ADOConnectionHrms, GetParam().records, GetParam().open);
    }
    // The window is dropped at the end of each test, so no case carries a window into the next.
    void TearDown() override { window.reset(); }

    ClickPanel *panel() const { return GetParam().panel(*window); }
    // Looks only at column 1 of the side list's top-level items and returns the first match, or
    // null when the topic is not listed, which the second test asserts against.
    QTreeWidgetItem *topicItem(const QString &topic) const
    {
        for (int i = 0; i < window->LV_Left->topLevelItemCount(); ++i)
            if (window->LV_Left->topLevelItem(i)->text(1) == topic)
                return window->LV_Left->topLevelItem(i);
        return nullptr;
    }

    // The left side, the records and what the commands take.
    struct Shown {
        // The object name of the left stack's current page; after a working press it is "LV_Left".
        QString leftPage;
        QStringList sideList;
        // A panel counts as pressed only while its frame is drawn sunken.
        QStringList pressedPanels;
        // -1 is no mode the window reports, so a snapshot that was never filled cannot equal a
        // real one.
        int filterMode = -1;
        QStringList rows;
        QString count;
        QString caption;
        QMap<QString, bool> commands;
        QStringList printed;
        int deleted = -1;
        // Compares every field, so one EXPECT_EQ between two snapshots catches a change in any of
        // them.
        bool operator==(const Shown &) const = default;
        // Puts each field on its own line when a comparison fails, the enabled commands in the
        // form window_commands::describe gives them.
        friend void PrintTo(const Shown &s, std::ostream *out)
        {
            const QStringList parts = {s.leftPage,
                                       s.sideList.join(u'/'),
                                       s.pressedPanels.join(u'/'),
                                       QString::number(s.filterMode),
                                       s.rows.join(u'/'),
                                       s.count,
                                       s.caption,
                                       window_commands::describe(s.commands).join(u','),
                                       s.printed.join(u' '),
                                       QString::number(s.deleted)};
            *out << parts.join(QStringLiteral("\n  ")).toStdString();
        }
    };
    // Taking a snapshot clicks the print buttons itself, so the failed-press test starts the
    // server again before its second snapshot, and both snapshots print under the same conditions.
    Shown shown()
    {
        Shown s;
        s.leftPage = window->Nb_Left->currentWidget()->objectName();
        for (int i = 0; i < window->LV_Left->topLevelItemCount(); ++i)
            s.sideList << window->LV_Left->topLevelItem(i)->text(1);
        for (ClickPanel *p : {window->Pnl_LeftTop, window->Pnl_LeftTop2, window->Pnl_LeftTop3})
            if (p->frameShadow() == QFrame::Sunken)
                s.pressedPanels << p->objectName();
        s.filterMode = window->filterMode();
        const QAbstractItemModel *model = window->DB_Main->model();
        // Each row becomes its cells joined with '|', so rows compare as plain strings, cell order
        // included.
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->data(model->index(r, c)).toString();
            s.rows << cells.join(u'|');
        }
        // Status-bar panel 3 holds the record count, "2条" for two records.
        s.count = window->SB_Main.at(3)->text();
        s.caption = window->Mm_PrSetCapt->toPlainText();
        s.commands = window_commands::enabledStates(window.get());
        // Both print clicks happen inside previewed, which gives back what they previewed; the
        // test checks that list for the employee's name.
        s.printed = window_commands::previewed(window.get(), [this] {
            window->TBtn_Print->click();
            window->SBtn_PrintDBList->click();
        });
        // A nonzero id means the delete command has a record to take.
        s.deleted = window->recordForDelete().id;
        return s;
    }

    std::unique_ptr<TFmMyFormModal_f> window;
};

// One row of 销售部 is chosen first, so a press that changed anything would show up in the rows, the
// print, the pressed panel or the chosen record.
TEST_P(TopicPanelServerLoss, AFailedPressLeavesTheLeftSideTheRecordsAndTheirCommands)
{
    ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("销售部")));
    clickAt(window->DB_Main, window->DB_Main->model()->index(0, 0));
    const Shown before = shown();
    ASSERT_EQ(before.rows.size(), 1);
    ASSERT_TRUE(before.printed.join(u' ').contains(QStringLiteral("李四")));
    ASSERT_EQ(before.pressedPanels, QStringList{QStringLiteral("Pnl_LeftTop")});
    ASSERT_NE(before.deleted, 0); // 李四's record is chosen

    ASSERT_TRUE(server->stop());
    // The number of boxes seen before the press, so that only boxes raised by the press are
    // compared.
    const size_t boxes = dialogs.seen().size();
    // The Ok is queued before the press, so the error box raised by the lost server is answered
    // when it appears.
    dialogs.answer(platform::Ok);
    pressAndRelease(panel(), panel()->rect().center());
    settle();
    // Exactly one box, the database error, may come from the press.
    EXPECT_EQ(lostServerBoxesFrom(boxes), QStringList{QStringLiteral("访问数据库出现错误！")});
    ASSERT_TRUE(server->start());

    EXPECT_EQ(shown(), before);
}

TEST_P(TopicPanelServerLoss, WithTheServerUpThePressShowsTheTopicsAndATopicMovesTheRecordsTogether)
{
    ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("销售部")));
    clickAt(window->DB_Main, window->DB_Main->model()->index(0, 0));
    const Shown before = shown();

    // The press happens at the panel's centre, inside its rect, so the panel takes it as a press
    // on itself.
    pressAndRelease(panel(), panel()->rect().center());
    settle();
    Shown pressed = shown();
    EXPECT_EQ(pressed.leftPage, QStringLiteral("LV_Left"));
    EXPECT_TRUE(pressed.sideList.contains(GetParam().topic)) << pressed.sideList.join(u'/').toStdString();
    EXPECT_EQ(pressed.pressedPanels, QStringList{panel()->objectName()});
    // The window is now filtering by the side list, even though no topic has been read yet.
    EXPECT_EQ(pressed.filterMode, TFmMyFormModal_f::SideListMode);
    // Nothing was read for the records: they, their count, their print and
    // their delete stay those of 销售部.
    EXPECT_EQ(pressed.rows, before.rows);
    EXPECT_EQ(pressed.count, before.count);
    EXPECT_EQ(pressed.caption, before.caption);
    EXPECT_EQ(pressed.printed, before.printed);
    EXPECT_EQ(pressed.deleted, before.deleted);

    // The click must go to the item the side list really holds, so a missing topic stops the test
    // here rather than crashing.
    QTreeWidgetItem *topic = topicItem(GetParam().topic);
    ASSERT_NE(topic, nullptr);
    clickItem(window->LV_Left, topic);
    settle();
    const Shown listed = shown();
    // The topic covers both departments, so the two seeded records show together once 销售部 no
    // longer filters them.
    EXPECT_EQ(listed.rows.size(), 2);
    EXPECT_EQ(listed.count, QStringLiteral("2条"));
    // The caption starts with the list title followed by the topic in brackets; what follows the
    // bracket is not checked.
    EXPECT_TRUE(listed.caption.startsWith(window->ListTitle + QStringLiteral("[") + GetParam().topic + QStringLiteral("]")))
        << listed.caption.toStdString();
    const QString printed = listed.printed.join(u' ');
    EXPECT_TRUE(printed.contains(QStringLiteral("张三")) && printed.contains(QStringLiteral("李四")))
        << printed.toStdString();
}

// The empty prefix and the case name make each test read as, for example,
// TopicPanelServerLoss.<test>/Rewards.
INSTANTIATE_TEST_SUITE_P(, TopicPanelServerLoss, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TopicPanelCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
