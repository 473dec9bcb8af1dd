// The record lists while their server stops: refreshing says that the server
// was lost and the department tree keeps its rows; a department click that
// found the server gone leaves the list, its count and its commands as they
// were.
#include "record_list_office.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "hr_records/training/fm_trains_f.h"
#include "platform/registry.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;
using namespace record_list_office;

namespace {

using RecordListServerLoss = LostServerTest;

// Walks every item of the tree in QTreeWidgetItemIterator order, children after their parent, and
// collects each item's column-0 text, so nested departments come out as one flat list.
QStringList treeTexts(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << (*it)->text(0);
    return out;
}

// Rewards list (kind 5) in list style 1 over 总部 and 财务部: stopping the server and refreshing must
// raise exactly one lost-server box with that text, and the tree must still hold both rows.
TEST_F(RecordListServerLoss, ARefreshNamesTheLostServerAndTheTreeKeepsItsRows)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部');"
                       "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('0101', '财务部')"));
    platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("1"));
    auto window = std::make_unique<TFmMyFormModal_f>();
    window->RecKind = 5;
    window->show();
    ASSERT_EQ(treeTexts(window->TV_Left), (QStringList{"总部", "财务部"}));

    ASSERT_TRUE(server->stop());
    // Counting the dialogs already seen lets lostServerBoxesFrom look only at boxes raised after
    // the stop.
    const size_t before = dialogs.seen().size();
    // Queues the Ok answer for the box the refresh is expected to raise.
    dialogs.answer(platform::Ok);
    window->TBtn_ReFreshClick();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    EXPECT_EQ(treeTexts(window->TV_Left), (QStringList{"总部", "财务部"}));
}

// One list kind under test: its name for the test name and printout, a factory for its window, and
// an insert run after the office rows so record key 7 belongs to employee 2.
struct RecordKind {
    const char *name;
    std::function<std::unique_ptr<TFmMyFormModal_f>()> open;
    // The record of 李四 (销售部) with key 7.
    QString record;
};

// Lets gtest print a parameter as its name instead of the struct's bytes.
void PrintTo(const RecordKind &kind, std::ostream *out) { *out << kind.name; }

// Rewards and evaluations open the shared window with RecKind 5 and 10; training opens
// TFmTrains_f. Each inserts one 销售部 record of 李四 with key 7.
const RecordKind Kinds[] = {
    {"Rewards", [] { return recordList(5); },
     QStringLiteral("INSERT INTO sthrRewPun (iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sEffectTime) "
                    "VALUES (7,2,'销售部',0,0,'罚款','内容','2026-04-01 00:00:00')")},
    {"Evaluations", [] { return recordList(10); },
     QStringLiteral("INSERT INTO sthrEvaluate (iEvaluateID,iEmplyID,sDept,sEvaluateTopic,sEvaluateContent,"
                    "sEvaluateResult,sEvaluateMan,sEvaluateTime) VALUES (7,2,'销售部','年终','内容','合格','王经理',"
                    "'2026-01-10')")},
    {"Training", trainingList,
     QStringLiteral("INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
                    "VALUES (7,2,'销售部','安全','内容','合格')")},
};

// Opens the office window before each test in list style 0. If setUpAsAdmin returns false, SetUp
// returns without opening it.
class RecordKindServerLoss : public LostServerTest, public ::testing::WithParamInterface<RecordKind> {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        window = openOnTheOffice(dm().ADOConnectionHrms, GetParam().record, GetParam().open);
    }
    // The window is destroyed here, before the base fixture's own teardown runs.
    void TearDown() override { window.reset(); }

    QTreeWidgetItem *node(const QString &text) const { return itemNamed(window->TV_Left, text); }
    void click(const QString &text)
    {
        ASSERT_TRUE(clickItemNamed(window->TV_Left, text)) << text.toStdString();
    }
    // The texts of the quick view's rows.
    QStringList shownRows() const
    {
        // Reads the quick view through its model and joins each row's cells with '|', so rows
        // compare as plain strings before and after the failed click.
        const QAbstractItemModel *model = window->DB_Main->model();
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->data(model->index(r, c)).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    std::unique_ptr<TFmMyFormModal_f> window;
};

// Records the 销售部 list's rows, count panel, last statement and print caption, then clicks 财务部 with
// the server stopped. Exactly one lost-server box must appear. The server is restarted before the
// checks, so edit, delete and print run against a live server and must still take record 7.
TEST_P(RecordKindServerLoss, AFailedClickKeepsTheRowsTheirCountAndTheirCommands)
{
    ASSERT_EQ(window->currentView(), TFmMyFormModal_f::QuickView);
    click(QStringLiteral("销售部"));
    const QStringList rows = shownRows();
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(rows.constFirst().contains(QStringLiteral("李四")));
    // Panel 3 of the status bar holds the record count text.
    const QString count = window->SB_Main.at(3)->text();
    const platform::SqlStatement statement = window->LastStatement;
    const QString caption = window->Mm_PrSetCapt->toPlainText();

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    click(QStringLiteral("财务部"));
    EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
    ASSERT_TRUE(server->start());

    EXPECT_EQ(window->TV_Left->currentItem(), node(QStringLiteral("销售部")));
    EXPECT_EQ(shownRows(), rows);
    EXPECT_EQ(window->SB_Main.at(3)->text(), count);
    EXPECT_EQ(window->LastStatement, statement);
    EXPECT_EQ(window->Mm_PrSetCapt->toPlainText(), caption);
    // Makes the only row current so the edit and delete lookups have a row to take.
    window->DB_Main->setCurrentIndex(window->DB_Main->model()->index(0, 0));
    EXPECT_EQ(window->recordForEdit().id, 7);
    EXPECT_EQ(window->recordForDelete().id, 7);
    EXPECT_EQ(window->printReport().data.rowCount(), 1);
}

// No prefix, so each instance is named only by its kind's name.
INSTANTIATE_TEST_SUITE_P(, RecordKindServerLoss, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<RecordKind> &info) { return std::string(info.param.name); });

} // namespace
