/*
 * Tests the training window TFmTrains_f on a seeded database. The checks cover opening it through
 * the module dispatcher, the record lists under the side tree and the topic list, and which editor
 * the edit command opens. They also cover rights checks, item and record deletes, page switching,
 * the shared sort direction and printing. Each test makes a fresh window with open(), which writes
 * the list style to the registry first. The style decides which records view the tests read: "1"
 * the SG_Main grid, "2" the LV_Main list. Handlers are called directly, and each box they raise
 * needs an answer queued in dialogs before the call, one per box.
 */
#include "record_list_fixture.h"
#include "support/another_copy.h"

#include "hr_records/training/fm_trains_f.h"
#include "hr_records/training/frm_edit_emply_train.h"
#include "hr_records/training/frm_edit_train.h"
#include "hr_records/training/frm_emply_trains.h"
#include "hr_records/widgets/click_panel.h"
#include "hr_records/widgets/fixed_column_grid.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using Window = std::unique_ptr<TFmTrains_f>;

namespace {

// Two items: 10 "安全培训" taken by 张三 (0101) and 李四 (02), 11 "财务培训"
// taken by nobody.
class TrainingWindowTest : public RecordListTest {
protected:
    // Grants new, edit and delete on resource 0105 to the current group and names the user admin,
    // which the print caption shows. Then seeds items 10 and 11, with two records of item 10.
    void SetUp() override
    {
        RecordListTest::SetUp();
        run("UPDATE tUserPower SET iNew=1, iEdit=1, iDelete=1 WHERE uRes='0105' AND uID=:g", {{"g", CurrentGroup}});
        CurrentUser = QStringLiteral("admin");
        item(10, "安全培训", 300);
        item(11, "财务培训", 0);
        taken(10, 1, "财务部");
        taken(10, 2, "销售部");
    }

    // Fixed content, dates, trainer and note; only the id, title and cost vary.
    void item(int id, const QString &title, double money)
    {
        run("INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,iMoney,sResult) "
            "VALUES (:i,:t,'内容','2026-03-01','2026-03-05','王老师',:m,'说明')",
            {{"i", id}, {"t", title}, {"m", money}});
    }
    // Copies the title and content from the item's row, so a seeded record matches its item. If
    // the item id is absent, nothing is inserted.
    void taken(int trainId, int emplyId, const QString &dept)
    {
        run("INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
            "SELECT iTrainID,:e,:d,sTrainTitle,sTrainContent,'合格' FROM sthrTrains WHERE iTrainID=:t",
            {{"t", trainId}, {"e", emplyId}, {"d", dept}});
    }

    Window open(const QString &style = QStringLiteral("1"))
    {
        platform::Registry::setValue("pvfListstyle", style);
        auto w = std::make_unique<TFmTrains_f>();
        w->show();
        return w;
    }
    // Requires exactly one node with the text anywhere in the tree, makes it current, then runs
    // the click handler as a click would.
    static void chooseNode(TFmTrains_f &w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = w.TV_Left->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        w.TV_Left->setCurrentItem(found.front());
        w.TV_LeftClick();
    }
    // Display text of one column, including any sort mark the window adds to the model.
    static QStringList column(const QTableView *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->data(grid->model()->index(r, c)).toString();
        return out;
    }
    static QStringList titles(const QTableView *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Makes the item row current, then loads that item's participants into the lower grid.
    static void chooseItem(TFmTrains_f &w, int row)
    {
        const QModelIndex cell = w.DBGrid_TrainItem->model()->index(row, 0);
        w.DBGrid_TrainItem->setCurrentIndex(cell);
        w.LoadItemParticipants();
    }

    // What the edit command opened: the editor's class and the values it was given.
    struct Opened {
        QString editor;
        int trainId = -1;
        int emplyId = -1;
        QString name;
        bool operator==(const Opened &) const = default;
    };
    // Reads the editor's keys inside the modal handler, before it is answered Rejected. When
    // neither editor opens, seen keeps an empty editor name and the -1 defaults.
    Opened editFrom(TFmTrains_f &w)
    {
        Opened seen;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            if (auto *record = dynamic_cast<TFrmEditEmplyTrain *>(&d))
                seen = {"TFrmEditEmplyTrain", record->TrainID, record->EmplyID, record->edtEmply->text()};
            else if (auto *train = dynamic_cast<TFrmEditTrain *>(&d))
                seen = {"TFrmEditTrain", train->TrainID, -1, {}};
        });
        w.MMN_EditEmTrainClick();
        return seen;
    }
};

} // namespace

// Opening the module twice shows a single window held in FmTrains_f. After close, once deferred
// deletions run, that pointer reads null, so the window deletes itself.
TEST_F(TrainingWindowTest, TheDispatcherOpensOneTrainingWindowWithItsConfiguration)
{
    dm().OpenModule("FrmTrains", "0105");
    dm().OpenModule("FrmTrains", "0105");
    QList<TFmTrains_f *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TFmTrains_f *>(w); t && t->isVisible())
            windows << t;
    ASSERT_EQ(windows.size(), 1);
    TFmTrains_f *w = windows.front();
    EXPECT_EQ(w, FmTrains_f.data());
    EXPECT_EQ(w->windowTitle(), "培训管理");
    EXPECT_FALSE(RecordWindowKinds && RecordWindowKinds->contains("4"));
    EXPECT_TRUE(w->CanNew && w->CanEdit && w->CanDelete);
    QStringList catalogue;
    // The search field list holds the record columns in display order.
    for (int i = 0; i < w->CbB_ListTitleTextSet->count(); ++i)
        catalogue << w->CbB_ListTitleTextSet->itemText(i);
    EXPECT_EQ(catalogue, QStringList({"编号", "姓名", "性别", "人员所属部门", "培训主题", "培训内容", "开始日期",
                                      "结束日期", "培训师", "培训结果", "个人说明"}));
    EXPECT_TRUE(w->Pnl_Month->isHidden());
    EXPECT_TRUE(w->Pnl_LeftTop3->isHidden());
    EXPECT_EQ(w->Pnl_LeftTop2->text(), "按[培训项目]主题察看");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmTrains_f.isNull());
}

TEST_F(TrainingWindowTest, EveryFilterSourceListsTheRecordsWithBothKeys)
{
    Window w = open();
    chooseNode(*w, "总部");
    ASSERT_EQ(w->SG_Main->rowCount(), 2); // heading and 张三 of 财务部
    const QTableWidgetItem *first = w->SG_Main->item(1, 0);
    // Each row carries the train id under Qt::UserRole and the employee id and name under the
    // window's extra roles, so one row names one record by both keys.
    EXPECT_EQ(first->data(Qt::UserRole).toInt(), 10);
    EXPECT_EQ(first->data(TFmMyFormModal_f::SecondKeyRole).toInt(), 1);
    EXPECT_EQ(first->data(TFmMyFormModal_f::NameRole).toString(), "张三");

    // The topic list is the items, read once.
    w->Pnl_LeftTop2MouseDown();
    ASSERT_EQ(w->LV_Left->topLevelItemCount(), 2);
    EXPECT_EQ(w->LV_Left->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(w->LV_Left->topLevelItem(1)->text(1), "财务培训");
    EXPECT_EQ(w->LV_Left->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 11);
    // Item 12 is added after the topic list was read. Switching to the other side panel and back
    // does not pick it up.
    item(12, "新项目", 0);
    w->Pnl_LeftTopMouseDown();
    w->Pnl_LeftTop2MouseDown();
    EXPECT_EQ(w->LV_Left->topLevelItemCount(), 2);

    w->LV_Left->setCurrentItem(w->LV_Left->topLevelItem(0));
    w->LV_LeftClick();
    // Only the clicked topic gets image index 25; the other has no image index at all.
    EXPECT_EQ(w->LV_Left->topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 25);
    EXPECT_FALSE(w->LV_Left->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).isValid());
    // The print caption names the chosen topic and the current user.
    EXPECT_TRUE(w->Mm_PrSetCapt->toPlainText().startsWith("培训管理[安全培训]\n制表人:admin"));
    // The heading row plus the two records of item 10.
    EXPECT_EQ(w->SG_Main->rowCount(), 3);
    // No heading sort on the side list.
    w->LV_LeftColumnClick(1);
    EXPECT_EQ(w->LV_Left->topLevelItem(0)->text(1), "安全培训");

    // Switches to the list view and searches the name column for "李". Only the second employee
    // matches, and the listed row keeps both keys.
    w->MM_LVS_LVClick();
    w->CbB_ListTitleTextSet->setCurrentIndex(1); // 姓名
    w->CbB_SearchTxt->setEditText("李");
    w->SBtn_ListSearchClick();
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 1);
    const QTreeWidgetItem *listed = w->LV_Main->topLevelItem(0);
    EXPECT_EQ(listed->data(0, Qt::UserRole).toInt(), 10);
    EXPECT_EQ(listed->data(0, TFmMyFormModal_f::SecondKeyRole).toInt(), 2);
    EXPECT_EQ(listed->text(2), "李四");
}

TEST_F(TrainingWindowTest, EditingOpensTheEditorThePageAndSelectionCallFor)
{
    Window w = open("2");
    EXPECT_EQ(editFrom(*w), (Opened{"TFrmEditTrain", 0, -1, {}})); // nothing chosen: a new item
    chooseNode(*w, "总部");
    // Under the top node only the first employee's record is listed.
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 1);
    w->LV_Main->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(editFrom(*w), (Opened{"TFrmEditEmplyTrain", 10, 1, "张三"}));

    // In the DB_Main view the current index, not a selection, picks the record.
    w->MM_LVS_DBClick();
    chooseNode(*w, "销售部");
    w->DB_Main->setCurrentIndex(w->DB_Main->model()->index(0, 0));
    EXPECT_EQ(editFrom(*w), (Opened{"TFrmEditEmplyTrain", 10, 2, "李四"}));

    // The grid's row counts only while the grid has the focus.
    w->MM_LVS_SGClick();
    chooseNode(*w, "总部");
    w->SG_Main->setCurrentCell(1, 1);
    EXPECT_EQ(editFrom(*w), (Opened{"TFrmEditTrain", 0, -1, {}}));

    // On the items page the chosen item row opens the item editor with that item's id.
    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    chooseItem(*w, 1);
    EXPECT_EQ(editFrom(*w), (Opened{"TFrmEditTrain", 11, -1, {}}));
    run("DELETE FROM sthrEmplyTrain");
    run("DELETE FROM sthrTrains");
    // After the refresh the item grid is empty, so the command falls back to a new item.
    w->TBtn_ReFreshClick();
    EXPECT_EQ(editFrom(*w), (Opened{"TFrmEditTrain", 0, -1, {}})); // an empty item grid: a new item
}

// With all three rights off, each command shows its refusal and changes nothing. The item delete
// is tried on the items page, the only page where it is enabled.
TEST_F(TrainingWindowTest, MissingRightsRefuseEveryCommand)
{
    run("UPDATE tUserPower SET iNew=0, iEdit=0, iDelete=0 WHERE uRes='0105'");
    Window w = open();
    const std::vector<std::pair<QAction *, const char *>> commands = {
        {w->MMN_NewTrainItem, "您没有被授予[新增]的权限！"},
        {w->MMN_BatchEmTrain, "您没有被授予[新增]的权限！"},
        {w->MMN_EditEmTrain, "您没有被授予[编辑]的权限！"},
        {w->MMN_DelEmTrain, "您没有被授予[删除]的权限！"}};
    for (const auto &[command, text] : commands) {
        // An Ok answer is queued each time because every refusal shows a box.
        dialogs.answer(platform::Ok);
        command->trigger();
        EXPECT_EQ(dialogs.last().text, text);
        EXPECT_EQ(dialogs.last().caption, "提示");
    }
    dialogs.answer(platform::Ok);
    w->TBtn_EmTrainSet->click();
    EXPECT_EQ(dialogs.last().text, "您没有被授予[新增]的权限！");
    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    dialogs.answer(platform::Ok);
    w->MMN_DelTrainItem->trigger();
    EXPECT_EQ(dialogs.last().text, "您没有被授予[删除]的权限！");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrTrains").toInt(), 2);
}

// The assignment window is shown modally, so the modal handler sees a TFrmEmplyTrains.
TEST_F(TrainingWindowTest, TheAssignmentWindowOpensModally)
{
    Window w = open();
    bool shown = false;
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) { shown = dynamic_cast<TFrmEmplyTrains *>(&d) != nullptr; });
    w->TBtn_EmTrainSet->click();
    EXPECT_TRUE(shown);
}

TEST_F(TrainingWindowTest, AnItemCanGoOnlyAfterTheRecordsOfItsEmployees)
{
    Window w = open();
    chooseNode(*w, "总部");
    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    chooseItem(*w, 0);
    // Two answers: one for the confirmation, one for the refusal that follows.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->MMN_DelTrainItem->trigger();
    ASSERT_GE(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, "你正要删除培训项目：安全培训，请确认？");
    EXPECT_EQ(dialogs.last().text, "删除失败，请先删除[员工培训记录表]中此培训的所有记录！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrTrains").toInt(), 2);

    // Delete 张三's and 李四's records on the first page (both keys).
    w->PC_Main->setCurrentWidget(w->TS_EmplyTrains);
    // Each pass selects row 1, the first record under the heading. The top node lists the first
    // employee and the sales department the second, so both records of item 10 are deleted.
    for (int pass = 0; pass < 2; ++pass) {
        chooseNode(*w, pass == 0 ? "总部" : "销售部");
        w->SG_Main->setCurrentCell(1, 2);
        // Confirmation, then the success box.
        dialogs.answer(platform::Ok).answer(platform::Ok);
        w->MMN_DelEmTrain->trigger();
        EXPECT_EQ(dialogs.last().text, "删除成功");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrEmplyTrain").toInt(), 0);

    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    chooseItem(*w, 0);
    // Cancel at the confirmation leaves both items.
    dialogs.answer(platform::Cancel);
    w->MMN_DelTrainItem->trigger();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrTrains").toInt(), 2);
    dialogs.answer(platform::Ok);
    w->MMN_DelTrainItem->trigger();
    EXPECT_EQ(rows("SELECT iTrainID FROM sthrTrains"), QStringList({"11"}));
    EXPECT_EQ(column(w->DBGrid_TrainItem, 0), QStringList({"财务培训"}));
}

// Another computer renamed 财务培训 after the page listed it: its delete
// deletes nothing, one box says so, and the page lists the item renamed.
TEST_F(TrainingWindowTest, AnItemAnotherComputerChangedIsNotDeletedAndIsListedAgain)
{
    Window w = open();
    chooseNode(*w, "总部");
    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    chooseItem(*w, 1);
    // Written through another connection to the same database, so the window's item list is stale.
    testing_support::runOn(env.location(), "UPDATE sthrTrains SET sTrainTitle='财务培训班' WHERE iTrainID=11");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->MMN_DelTrainItem->trigger();
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, "你正要删除培训项目：财务培训，请确认？");
    // The delete refuses with the changed-record text and lists the items again, now with the new
    // title.
    EXPECT_EQ(dialogs.last().text, testing_support::RecordChangedRefusal);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrTrains").toInt(), 2);
    EXPECT_EQ(column(w->DBGrid_TrainItem, 0), QStringList({"安全培训", "财务培训班"}));
}

TEST_F(TrainingWindowTest, DeletingARecordTakesOnlyThatEmployeesRow)
{
    taken(11, 1, "财务部");
    Window w = open("2");
    chooseNode(*w, "财务部");
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 2);
    w->LV_Main->topLevelItem(0)->setSelected(true); // last first: item 11
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->TBtn_DeletClick();
    // Only row (11,1) goes; employee 1's record of item 10 and employee 2's record stay.
    EXPECT_EQ(rows("SELECT iTrainID || '/' || iEmplyID FROM sthrEmplyTrain ORDER BY iTrainID, iEmplyID"),
              QStringList({"10/1", "10/2"}));
    // The deleted record left the list; the other employee's stays.
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 1);

    refuse("DELETE", "sthrEmplyTrain");
    w->LV_Main->clearSelection();
    w->LV_Main->topLevelItem(0)->setSelected(true);
    // With deletes refused, a database error box comes before the failure box, so three answers
    // are queued: confirmation, error, failure.
    dialogs.answer(platform::Ok).answer(platform::Ok).answer(platform::Ok);
    w->TBtn_DeletClick();
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().text, "删除失败");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrEmplyTrain").toInt(), 2);
}

TEST_F(TrainingWindowTest, SwitchingPagesSwapsTheCommandsAndReloadsTheItems)
{
    // The records page opens first, so the record commands and the search, settings and style
    // buttons start enabled and the item commands disabled.
    Window w = open();
    EXPECT_TRUE(w->MMN_EditEmTrain->isEnabled() && w->MMN_DelEmTrain->isEnabled());
    EXPECT_FALSE(w->MMN_EditTrainItem->isEnabled() || w->MMN_DelTrainItem->isEnabled());
    EXPECT_TRUE(w->TBtn_Search->isEnabled() && w->TBtn_Set->isEnabled() && w->TBtn_ListViewStyle->isEnabled());
    EXPECT_TRUE(w->MMN_NewEmTrain->isVisible() == false);

    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    EXPECT_FALSE(w->MMN_EditEmTrain->isEnabled() || w->MMN_DelEmTrain->isEnabled());
    EXPECT_TRUE(w->MMN_EditTrainItem->isEnabled() && w->MMN_DelTrainItem->isEnabled());
    EXPECT_FALSE(w->TBtn_Search->isEnabled() || w->TBtn_Set->isEnabled() || w->TBtn_ListViewStyle->isEnabled());
    EXPECT_EQ(titles(w->DBGrid_TrainItem),
              QStringList({"主题", "开始日期", "结束日期", "培训内容", "培训人", "培训费用", "培训说明"}));
    EXPECT_EQ(column(w->DBGrid_TrainItem, 0), QStringList({"安全培训", "财务培训"}));
    // The content column is given a width of 200.
    EXPECT_EQ(w->DBGrid_TrainItem->columnWidth(3), 200);

    chooseItem(*w, 0);
    EXPECT_EQ(column(w->DBGrid_ItemTrainEmlist, 1), QStringList({"张三", "李四"}));
    EXPECT_EQ(column(w->DBGrid_ItemTrainEmlist, 3), QStringList({"财务部", "销售部"}));
    chooseItem(*w, 1);
    // Item 11 has no records, so the lower grid is empty.
    EXPECT_EQ(w->DBGrid_ItemTrainEmlist->model()->rowCount(), 0);

    // An item written elsewhere shows after 刷新.
    item(12, "新项目", 0);
    w->TBtn_ReFreshClick();
    EXPECT_EQ(w->DBGrid_TrainItem->model()->rowCount(), 3);

    // Renaming the records table makes loading participants fail with a box. Renaming the item
    // table then makes the refresh fail, close the items query and empty the grid. Both tables are
    // renamed back at the end.
    run("ALTER TABLE sthrEmplyTrain RENAME TO sthrEmplyTrainGone");
    dialogs.answer(platform::Ok);
    chooseItem(*w, 0);
    EXPECT_EQ(dialogs.last().text, "访问数据库出错！");
    EXPECT_EQ(dialogs.last().caption, "提示");
    run("ALTER TABLE sthrTrains RENAME TO sthrTrainsGone");
    dialogs.answer(platform::Ok);
    w->TBtn_ReFreshClick();
    EXPECT_EQ(dialogs.last().text, "访问数据库出错：打开培训项目记录出错！");
    EXPECT_FALSE(dm().ADOQryTrains.isActive());
    EXPECT_EQ(w->DBGrid_TrainItem->model()->rowCount(), 0);
    run("ALTER TABLE sthrTrainsGone RENAME TO sthrTrains");
    run("ALTER TABLE sthrEmplyTrainGone RENAME TO sthrEmplyTrain");
}

// One sort direction is shared and flips on every header click, whichever grid or column. A new
// column drops the old column's mark, and the other grid's first click continues the sequence, so
// it sorts descending.
TEST_F(TrainingWindowTest, BothGridsShareOneSortDirection)
{
    Window w = open();
    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    chooseItem(*w, 0);
    w->DBGrid_TrainItem->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(titles(w->DBGrid_TrainItem).at(0), "主题△");
    EXPECT_EQ(column(w->DBGrid_TrainItem, 0), QStringList({"安全培训", "财务培训"}));
    w->DBGrid_TrainItem->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(titles(w->DBGrid_TrainItem).at(0), "主题▽");
    EXPECT_EQ(column(w->DBGrid_TrainItem, 0), QStringList({"财务培训", "安全培训"}));
    w->DBGrid_TrainItem->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(titles(w->DBGrid_TrainItem).at(0), "主题"); // restored
    EXPECT_EQ(titles(w->DBGrid_TrainItem).at(4), "培训人△");
    // The other grid continues the shared direction: descending now.
    w->DBGrid_ItemTrainEmlist->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(titles(w->DBGrid_ItemTrainEmlist).at(1), "姓名▽");
    EXPECT_EQ(column(w->DBGrid_ItemTrainEmlist, 1), QStringList({"张三", "李四"}));
}

// On the records page printing switches Nb_Main to page 0 and builds the report from DB_Main. On
// the items page it opens a preview window as a child of the window.
TEST_F(TrainingWindowTest, EachPagePrintsItsOwnGrid)
{
    Window w = open();
    chooseNode(*w, "总部");
    w->TBtn_PrintClick();
    EXPECT_EQ(w->Nb_Main->currentIndex(), 0);
    EXPECT_EQ(w->DB_Main->model()->rowCount(), 1);
    // printReport takes its columns and data from the records grid; column 1 is the name.
    const platform::GridReportSpec records = w->printReport();
    EXPECT_EQ(records.columns.at(1).caption, "姓名");
    EXPECT_EQ(records.data.value(0, records.columns.at(1).field).toString(), "张三");

    w->PC_Main->setCurrentWidget(w->TS_TrainItems);
    w->TBtn_PrintClick();
    platform::ReportPreviewWindow *preview = w->findChild<platform::ReportPreviewWindow *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    preview->close();
}
