/*
 * Exercises the insured-person management window against a real database seeded with four
 * departments and five persons. Tests make tree nodes current, read the grid through its proxy and
 * the data module's record set, and call the toolbar slots with dialog answers queued beforehand.
 * They then check the stored rows, the cursor and the status labels. The last tests let another
 * connection change a person between listing and writing, and expect one refusal box and the list
 * reread from what is stored.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "hr_records/insurance/fm_edit_ins_man.h"
#include "hr_records/insurance/fm_edit_ins_man_batch.h"
#include "hr_records/insurance/fm_ins_man_manage.h"
#include "hr_records/insurance/insured_register.h"
#include "hr_records/widgets/tinted_grid.h"
#include "platform/db/record_set.h"
#include "platform/report/report_preview.h"
#include "other_copy_mid_write.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QFontMetrics>
#include <QStyle>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace testing_support;

namespace {

// Tree nodes by absolute index: 总部 0, 财务部 1, 工厂 2, 空部门 3, 全体员工 4.
enum Node { Head, Finance, Factory, EmptyDept, Everyone };

// The window is created after the rows are seeded, so its tree is built from them and no node is
// current yet.
class InsuredRegisterTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Departments are cleared first so the tree holds only these four; 0101 starts with 01, so
        // 财务部 lists under 总部.
        db().execute("DELETE FROM sthrDept");
        db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '总部'), "
                     "(2, '0101', '财务部'), (3, '02', '工厂'), (4, '03', '空部门')");
        // The five persons cover each case the stop button cares about: 在保 twice, 退保, a null state
        // and 未保. 钱七's department number 99 matches no department, so only 全体员工 lists him.
        person(1, "张三", "01", "在保");
        person(2, "李四", "0101", "退保");
        person(3, "王五", "02", "在保");
        person(4, "赵六", "0101", QVariant());
        person(5, "钱七", "99", "未保");
        window = std::make_unique<TFmInsManManage>();
        window->show();
    }
    void TearDown() override
    {
        // The record set lives in the data module rather than the window, so it is closed
        // explicitly once the window is gone.
        window.reset();
        set().close();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    platform::RecordSet &set() { return dm().ADOQryInsMan; }

    void person(int id, const QString &name, const QString &deptNo, const QVariant &state)
    {
        // Every person gets base 3000, rates with more digits than the grid shows, and an end time
        // that the stop test expects to be kept.
        db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState, iBaseMoney, "
                     "fBasicEndowmentInsRateU, fHouseRateCom, tmEndTime) VALUES (:Id, :Name, :Dept, :State, 3000, "
                     "20.123456, 12.345678, '2030-01-01 00:00:00')",
                     {{"Id", id}, {"Name", name}, {"Dept", deptNo}, {"State", state}});
    }

    // Walks the whole tree in pre-order, collapsed items included, so the index matches the Node
    // enum (总部 0, its child 财务部 1, and so on); an index past the end gives null.
    QTreeWidgetItem *node(int index)
    {
        QTreeWidgetItemIterator it(window->TV_Dept);
        for (int i = 0; *it; ++it, ++i)
            if (i == index)
                return *it;
        return nullptr;
    }
    // Making a node current is what lists its persons; no click is needed.
    void choose(int index) { window->TV_Dept->setCurrentItem(node(index)); }

    // The ids the grid shows, in its order.
    QList<int> shownIds()
    {
        QList<int> ids;
        const int idColumn = set().fieldIndex("iEmplyID");
        auto *proxy = window->gridProxy();
        for (int r = 0; r < proxy->rowCount(); ++r)
            ids << set().rows()[size_t(proxy->mapToSource(proxy->index(r, 0)).row())].value(idColumn).toInt();
        return ids;
    }
    // The id under the record set's cursor, used to see where the cursor lands after a delete or
    // stop.
    int currentId() { return set().value("iEmplyID").toInt(); }
    // The states the grid shows, in its order.
    QStringList shownStates()
    {
        QStringList states;
        auto *proxy = window->gridProxy();
        for (int r = 0; r < proxy->rowCount(); ++r)
            states << proxy->index(r, 7).data().toString();
        return states;
    }
    // The list of 总部 shown afresh, as a user sees it before a press.
    void listHeadAfresh()
    {
        // Moving away and back makes the window query 总部 again, picking up anything another
        // connection changed since it was last listed.
        choose(Factory);
        choose(Head);
    }
    // Fails the test when the id is not among the currently listed rows.
    void goTo(int id) { ASSERT_TRUE(set().locate({"iEmplyID"}, {id})); }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    std::unique_ptr<TFmInsManManage> window;
};

TEST_F(InsuredRegisterTest, OpensWithTheTreeAndAnEmptyClosedList)
{
    EXPECT_EQ(window->windowTitle(), "投保人管理");
    EXPECT_TRUE(window->isMaximized());
    // Four top-level items because 财务部 is nested; the fourth is the 全体员工 node with image index 4.
    ASSERT_EQ(window->TV_Dept->topLevelItemCount(), 4);
    EXPECT_EQ(window->TV_Dept->topLevelItem(3)->text(0), "全体员工");
    EXPECT_EQ(window->TV_Dept->topLevelItem(3)->data(0, TDMhrms::ImageIndexRole).toInt(), 4);
    EXPECT_TRUE(window->TV_Dept->topLevelItem(0)->isExpanded());
    EXPECT_EQ(window->TV_Dept->currentItem(), nullptr);
    EXPECT_FALSE(set().isActive());
    // Until a node is chosen, the set holds a where 1=2 query and is not opened, so every per-row
    // action stays off.
    EXPECT_EQ(set().sql(), "select  *  from hrInsManInfo where 1=2 order by iEmplyID");
    EXPECT_EQ(window->gridProxy()->rowCount(), 0);
    for (QAction *a : {window->TBtn_EditInsMan, window->TBtn_DelInsMan, window->TBtn_NoIns})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(window->StatusHint->text(), "提示信息");
    EXPECT_GE(window->Pnl_Left->minimumWidth(), 121);
    // 24 captions, from 投保人 to the housing fund personal rate; the print test expects the same 24
    // columns.
    EXPECT_EQ(window->GridCaptions.size(), 24);
    EXPECT_EQ(window->GridCaptions.front(), "投保人");
    EXPECT_EQ(window->GridCaptions.back(), "住房公积金/个人%");
}

TEST_F(InsuredRegisterTest, ANodeListsItsSubtreeOrEveryPerson)
{
    // A real department also named 全体员工 is added, and the refresh rebuilds the tree to include it
    // as node 4; both it and the node after it list every person.
    db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (5, '04', '全体员工')");
    window->TBtn_RefreshClick();
    const struct {
        int node;
        QList<int> ids;
    } cases[] = {
        {Head, {1, 2, 4}}, {Finance, {2, 4}}, {Factory, {3}}, {EmptyDept, {}},
        {4, {1, 2, 3, 4, 5}}, // the department named "全体员工"
        {5, {1, 2, 3, 4, 5}},
    };
    // For each node, the count label and the edit and delete buttons follow the number of listed
    // rows; 空部门 lists none and turns both buttons off.
    for (const auto &c : cases) {
        choose(c.node);
        EXPECT_EQ(shownIds(), c.ids) << c.node;
        EXPECT_EQ(window->StatusCount->text(), QStringLiteral("  投保人记录数：%1").arg(c.ids.size()));
        EXPECT_EQ(window->TBtn_EditInsMan->isEnabled(), !c.ids.isEmpty()) << c.node;
        EXPECT_EQ(window->TBtn_DelInsMan->isEnabled(), !c.ids.isEmpty()) << c.node;
    }
}

TEST_F(InsuredRegisterTest, DatesNumbersNamesAndStatesAreListedWhole)
{
    // Long values for person 3 make several cells wider than their headings.
    db().execute("UPDATE hrInsManInfo SET sName='欧阳修文', sBirthDay='1985-01-02', sIDCard='11010119850102123X', "
                 "sInsuranceNo='0123456789012345', sHuKou='北京市海淀区' WHERE iEmplyID=3");
    QTableView *grid = window->DBG_InsMan;
    // As wide as their headings, the columns were before they fitted their values.
    grid->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    choose(Factory);
    ASSERT_EQ(shownIds(), QList<int>({3}));
    const QFontMetricsF metrics(grid->font());
    // The room a cell leaves its text: the grid line and the focus frame's margin on each side.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const auto *model = grid->model();
    const auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    int checked = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        // As the grid draws it.
        const QString text = delegate->displayText(model->index(0, c).data(), grid->locale());
        // Empty cells need no room and are not counted.
        if (text.isEmpty())
            continue;
        ++checked;
        // The width left after the margins must hold the text rounded up to whole pixels.
        EXPECT_GE(grid->columnWidth(c) - margins, std::ceil(metrics.horizontalAdvance(text)))
            << c << " " << text.toStdString();
    }
    // At least ten non-empty cells must be compared, so a nearly blank row cannot pass.
    EXPECT_GE(checked, 10);
}

TEST_F(InsuredRegisterTest, RefreshBuildsTheTreeAgainAndKeepsTheNodeByPosition)
{
    choose(Factory);
    // Department 0001 sorts before 01, so it becomes the first top-level node and shifts each
    // later position down by one.
    db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (6, '0001', '新部门')");
    person(6, "孙八", "0001", "在保");
    window->TBtn_RefreshClick();
    // The new department comes first, so position 2 is now 财务部.
    EXPECT_EQ(window->TV_Dept->currentItem()->text(0), "财务部");
    EXPECT_EQ(shownIds(), QList<int>({2, 4}));
    // Five top-level items: 新部门, 总部, 工厂, 空部门 and 全体员工.
    EXPECT_EQ(window->TV_Dept->topLevelItemCount(), 5);

    window->TV_Dept->setCurrentItem(nullptr);
    window->TBtn_RefreshClick();
    EXPECT_EQ(window->TV_Dept->currentItem()->text(0), "新部门"); // none counts as position 0
}

TEST_F(InsuredRegisterTest, DeleteTakesThePersonWithItsItemsAndDuesOfEveryMonth)
{
    // Both 李四 and 赵六 get two business items (one with iFlag 99 and year 0) and dues for three
    // months. This shows that all of 李四's rows go whatever their month or flag, and only his.
    for (int id : {2, 4}) {
        db().execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, fItemVal, iFlag, iYear, iMonth) VALUES "
                     "(:Id, 1, 10, 99, 0, 0), (:Id, 1, 10, 0, 2026, 1)",
                     {{"Id", id}});
        db().execute("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth, fInsValSum) VALUES "
                     "(:Id, 2025, 12, 1), (:Id, 2026, 1, 1), (:Id, 2026, 2, 1)",
                     {{"Id", id}});
    }
    choose(Head);
    goTo(2);
    // The confirmation is answered before the press; the queued answer is returned when the window
    // asks.
    dialogs.answer(platform::Ok);
    window->TBtn_DelInsManClick();
    EXPECT_EQ(dialogs.last().caption, "确认");
    // The question names the person and says all his insurance records go too.
    EXPECT_EQ(dialogs.last().text, "删除的记录无法恢复，请确认？\n李四的投保人信息及其全部投保记录");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrInsManInfo WHERE iEmplyID=2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrBusInsItem WHERE iEmplyID=2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iEmplyID=2"), 0);
    // 赵六's two items and three dues stay untouched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrBusInsItem WHERE iEmplyID=4"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iEmplyID=4"), 3);
    EXPECT_EQ(shownIds(), QList<int>({1, 4}));
    EXPECT_EQ(currentId(), 4); // the row after the deleted one
    // An empty error label means the delete went through.
    EXPECT_EQ(window->StatusError->text(), "");
}

TEST_F(InsuredRegisterTest, AfterADeleteTheListStandsOnTheNextRowThePreviousOneOrNone)
{
    choose(Head);
    goTo(4); // the last row
    dialogs.answer(platform::Ok);
    window->TBtn_DelInsManClick();
    EXPECT_EQ(shownIds(), QList<int>({1, 2}));
    // With the last of three rows deleted, the cursor moves to the row before, now grid row 1.
    EXPECT_EQ(currentId(), 2);
    EXPECT_EQ(window->DBG_InsMan->currentIndex().row(), 1);

    choose(Factory); // the only row
    dialogs.answer(platform::Ok);
    window->TBtn_DelInsManClick();
    // Deleting the only row leaves nothing current, so all three row actions turn off.
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_FALSE(window->TBtn_EditInsMan->isEnabled());
    EXPECT_FALSE(window->TBtn_DelInsMan->isEnabled());
    EXPECT_FALSE(window->TBtn_NoIns->isEnabled());

    choose(Head);
    goTo(1);
    // Cancel deletes nothing: three persons remain stored after the two deletes above, and the
    // cursor stays on 张三.
    dialogs.answer(platform::Cancel);
    window->TBtn_DelInsManClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrInsManInfo"), 3);
    EXPECT_EQ(currentId(), 1);
}

TEST_F(InsuredRegisterTest, TheCountIsOfThePersonsListedAfterEachDelete)
{
    // A trigger refuses deleting 赵六 with the message locked.
    refuseWrites(db(), "refuse_zhao", "DELETE", "hrInsManInfo", "OLD.iEmplyID = 4", "locked");
    const struct {
        int node;
        int person; // deleted
        QList<int> listed;
    } cases[] = {
        {Head, 2, {1, 4}}, {Head, 4, {1, 4}}, // a refused delete counts what stays listed
        {Factory, 3, {}},  {Everyone, 1, {4, 5}},
    };
    // The cases run in order on one database, so each starts from what the previous ones left; for
    // example, 全体员工 lists 1, 4 and 5 before 张三 is deleted.
    for (const auto &c : cases) {
        choose(c.node);
        goTo(c.person);
        dialogs.answer(platform::Ok);
        window->TBtn_DelInsManClick();
        EXPECT_EQ(shownIds(), c.listed) << c.person;
        EXPECT_EQ(window->StatusCount->text(), QStringLiteral("  投保人记录数：%1").arg(c.listed.size())) << c.person;
    }
    allowWrites(db(), "refuse_zhao", "hrInsManInfo");
}

TEST_F(InsuredRegisterTest, AFailedDeleteKeepsAllThreeKindsOfRowsAndSaysWhy)
{
    // 李四 gets one row of each child kind, and deleting dues is refused, so the whole delete must
    // be undone, person and items included.
    db().execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, iFlag) VALUES (2, 1, 99)");
    db().execute("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth) VALUES (2, 2026, 1)");
    refuseWrites(db(), "refuse_dues", "DELETE", "hrSocInsItem", {}, "dues locked");
    choose(Head);
    goTo(2);
    dialogs.answer(platform::Ok);
    window->TBtn_DelInsManClick();
    // The label starts with the delete-error prefix and carries the engine's message.
    EXPECT_TRUE(window->StatusError->text().startsWith(" 删除错误:")) << window->StatusError->text().toStdString();
    EXPECT_TRUE(window->StatusError->text().contains("dues locked"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrInsManInfo WHERE iEmplyID=2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrBusInsItem WHERE iEmplyID=2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iEmplyID=2"), 1);
    EXPECT_EQ(shownIds(), QList<int>({1, 2, 4}));
    EXPECT_EQ(currentId(), 4); // placed by the same rule
    allowWrites(db(), "refuse_dues", "hrSocInsItem");
}

TEST_F(InsuredRegisterTest, StoppingIsOfferedOnlyForInsuredPersonsAndKeepsTheEndDate)
{
    choose(Everyone);
    const struct {
        int id;
        bool enabled;
    } cases[] = {{1, true}, {2, false}, {3, true}, {4, false}, {5, false}};
    for (const auto &c : cases) {
        goTo(c.id);
        EXPECT_EQ(window->TBtn_NoIns->isEnabled(), c.enabled) << c.id;
    }
    goTo(3);
    // Stopping 王五 sets his state to 退保 but leaves tmEndTime as it was.
    window->TBtn_NoInsClick();
    EXPECT_EQ(db().scalar("SELECT sState FROM hrInsManInfo WHERE iEmplyID=3").toString(), "退保");
    EXPECT_EQ(db().scalar("SELECT tmEndTime FROM hrInsManInfo WHERE iEmplyID=3").toString(), "2030-01-01 00:00:00");
    EXPECT_EQ(currentId(), 3);
    // The record set is updated in place, the cursor stays, and the button turns off since he is
    // no longer 在保.
    EXPECT_EQ(set().asString("sState"), "退保");
    EXPECT_FALSE(window->TBtn_NoIns->isEnabled());
    // Only the current person changes.
    EXPECT_EQ(db().scalar("SELECT sState FROM hrInsManInfo WHERE iEmplyID=1").toString(), "在保");
}

TEST_F(InsuredRegisterTest, ANewPersonSavedInTheEditorStaysVisibleAndAnUnsavedOneGoes)
{
    // 周九 exists as an employee but is not yet insured, so the picker can offer him.
    db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, iflag) "
                 "VALUES (9, 'E009', '周九', '02', '工厂', 2)");
    // The editor's answer carries a callback that runs while it is modal. The person choice must
    // be enabled for a new record, the picker's answer is queued inside it, and the base is typed
    // before saving.
    dialogs.answerModal(QDialog::Accepted, [this](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditInsMan &>(d);
        EXPECT_TRUE(editor.SBtn_SelectName->isEnabled());
        dialogs.answerModal(QDialog::Accepted, [](QDialog &p) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(p);
            picker.EmplyID = 9;
            picker.EmplyName = "周九";
            picker.EmplyDept = "工厂";
        });
        editor.SBtn_SelectNameClick();
        editor.DBCBox_BaseMoney->lineEdit()->selectAll();
        editor.DBCBox_BaseMoney->lineEdit()->insert("3000");
        // Ok is queued for the box the save raises.
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(editor.BitBtn_SaveClick());
    });
    window->TBtn_AddInsManClick(); // no node chosen: the list was closed
    // Although no node was chosen, the saved person is listed alone, so he stays visible.
    EXPECT_EQ(shownIds(), QList<int>({9}));
    EXPECT_TRUE(window->TBtn_EditInsMan->isEnabled());
    EXPECT_TRUE(window->TBtn_DelInsMan->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrInsManInfo WHERE iEmplyID=9"), 1);

    choose(Factory);
    // A rejected editor stores nothing and leaves the set browsing, with no half-made record.
    dialogs.answerModal(QDialog::Rejected);
    window->TBtn_AddInsManClick();
    EXPECT_EQ(shownIds(), QList<int>({3, 9})); // the new person belongs to 工厂
    EXPECT_EQ(set().state(), platform::RecordSet::State::Browse);
}

TEST_F(InsuredRegisterTest, AnEditHasNoPersonChoiceAndADoubleClickOpensItOnlyWithRows)
{
    choose(EmptyDept);
    window->DBG_InsManDblClick(); // nothing to edit: no dialog
    choose(Head);
    goTo(2);
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        // An edit cannot change whom it is about, and the cursor still stands on 李四 while the
        // editor is open.
        EXPECT_FALSE(dynamic_cast<TFmEditInsMan &>(d).SBtn_SelectName->isEnabled());
        EXPECT_EQ(currentId(), 2);
    });
    window->DBG_InsManDblClick();
    // Only one dialog was seen, so the double click on the empty list opened none.
    EXPECT_EQ(dialogs.seen().size(), 1u);

    // The batch button opens a different editor; rejecting it leaves the list as it was.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) { EXPECT_NE(dynamic_cast<TFmEditInsManBatch *>(&d), nullptr); });
    window->TBtn_NewBatchClick();
    EXPECT_EQ(shownIds(), QList<int>({1, 2, 4}));
}

TEST_F(InsuredRegisterTest, TitleClicksSortWithAMarkAndOddRowsAreTinted)
{
    choose(Everyone);
    window->DBG_InsManTitleClick(0); // 投保人, ascending in pinyin order
    // The pinyin li, qian, wang, zhang, zhao gives ids 2, 5, 3, 1, 4.
    EXPECT_EQ(shownIds(), QList<int>({2, 5, 3, 1, 4}));
    EXPECT_EQ(window->gridProxy()->headerData(0, Qt::Horizontal).toString(), "投保人△");
    // A second click on the same title reverses the order and the mark becomes ▽.
    window->DBG_InsManTitleClick(0);
    EXPECT_EQ(shownIds(), QList<int>({4, 1, 3, 5, 2}));
    EXPECT_EQ(window->gridProxy()->headerData(0, Qt::Horizontal).toString(), "投保人▽");
    // Sorting by another column removes the mark from the first.
    window->DBG_InsManTitleClick(7);
    EXPECT_EQ(window->gridProxy()->headerData(0, Qt::Horizontal).toString(), "投保人");

    auto *proxy = window->gridProxy();
    // Rows 0, 2 and 4 of the proxy are light blue and the others white, counted in displayed
    // order.
    for (int r = 0; r < proxy->rowCount(); ++r)
        EXPECT_EQ(proxy->data(proxy->index(r, 3), Qt::BackgroundRole).value<QColor>(),
                  r % 2 == 0 ? QColor(225, 240, 255) : QColor(Qt::white))
            << r;
    // The name column is centred and column 21 is right-aligned.
    EXPECT_EQ(proxy->data(proxy->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignHCenter));
    EXPECT_EQ(proxy->data(proxy->index(0, 21), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    // The social rates show five significant digits, the housing rates all of theirs.
    EXPECT_EQ(proxy->data(proxy->index(0, 11)).toString(), "20.123");
    EXPECT_EQ(proxy->data(proxy->index(0, 22)).toString(), "12.345678");
}

TEST_F(InsuredRegisterTest, ThePrintShowsTheNodeTheTitleTheColumnsAndNumbers)
{
    choose(Finance);
    window->TBtn_PrintClick();
    ASSERT_NE(window->preview(), nullptr);
    // The spec the window built for its preview is laid out again here so its placed texts can be
    // searched.
    const platform::GridReportSpec printed = window->printSpec();
    EXPECT_EQ(printed.columns.size(), 24u);
    EXPECT_EQ(printed.rowNumberCaption, "No");
    EXPECT_TRUE(printed.stretchColumns);
    EXPECT_EQ(printed.setup.paper, platform::PaperSize::A4);
    EXPECT_EQ(printed.setup.margins, QMarginsF(38, 38, 38, 38));
    const platform::LaidOutReport report = platform::layoutGridReport(printed);
    ASSERT_GE(report.pageCount(), 1);
    const platform::LaidOutPage &page = report.pages[0];
    const QStringList texts = page.texts();
    // The first page holds the node name joined to the title, both persons of 财务部, and the rates
    // as the grid formats them.
    for (const char *text : {"财务部投保人数据", "李四", "赵六", "20.123", "12.345678"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    const struct {
        const char *name;
        const char *caption;
    } captions[] = {{"Caption0", "No"}, {"Caption1", "投保人"}, {"Caption24", "住房公积金/个人%"}};
    for (const auto &c : captions) {
        const platform::PlacedObject *caption = page.find(QString::fromLatin1(c.name));
        ASSERT_NE(caption, nullptr) << c.name;
        EXPECT_EQ(caption->text, QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(window->preview()->windowTitle(), "投保人管理[打印]");
    window->preview()->close();
}

// 张三 is listed 在保; another computer sets him 未保, before the press or
// as the stop's own statement is about to run: nothing is stopped, one box
// says that another user changed him, and the list shows him as stored.
TEST_F(InsuredRegisterTest, AStopOverAnotherComputersChangeStopsNothingAndListsThePersonAsStored)
{
    const QString setOtherwise = QStringLiteral("UPDATE hrInsManInfo SET sState='未保' WHERE iEmplyID=1");
    // The first pass changes 张三 before the press; the second changes him right as the stop's
    // update statement is about to reach the engine.
    for (const bool asTheStopIsWritten : {false, true}) {
        SCOPED_TRACE(asTheStopIsWritten ? "as the stop is written" : "before the press");
        // Each pass resets 张三 to 在保 and lists 总部 afresh, so the stop button is offered again.
        db().execute("UPDATE hrInsManInfo SET sState='在保' WHERE iEmplyID=1");
        listHeadAfresh();
        goTo(1);
        ASSERT_TRUE(window->TBtn_NoIns->isEnabled());
        std::optional<OtherCopyMidWrite> other;
        if (asTheStopIsWritten)
            other.emplace(db(), env.location(), "update hrInsManInfo set sState",
                          [&](platform::Database &o) { o.execute(setOtherwise); });
        else
            runOn(env.location(), setOtherwise);
        // Dialogs are counted so that exactly one new box can be required.
        const size_t before = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        window->TBtn_NoIns->trigger();
        if (other) {
            // finish waits for the other thread, and came confirms the hook fired, so this pass
            // really met the mid-write case.
            other->finish();
            EXPECT_TRUE(other->came());
        }
        EXPECT_EQ(dialogs.seen().size(), before + 1);
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        // The other computer's 未保 stands and the list shows it, so the stop button is off.
        EXPECT_EQ(db().scalar("SELECT sState FROM hrInsManInfo WHERE iEmplyID=1").toString(), "未保");
        EXPECT_EQ(shownIds(), QList<int>({1, 2, 4}));
        // 赵六's null state shows as empty text.
        EXPECT_EQ(shownStates(), QStringList({"未保", "退保", ""}));
        EXPECT_EQ(currentId(), 1);
        EXPECT_FALSE(window->TBtn_NoIns->isEnabled());
    }
}

// 李四 is listed; another computer changes or deletes him before the
// delete's question is answered: nothing of him is deleted (his dues stay),
// one box says so, and the list shows what is stored.
TEST_F(InsuredRegisterTest, ADeleteOverAnotherComputersChangeDeletesNothingAndListsWhatIsStored)
{
    // 李四 gets one due so the test can see that it survives.
    db().execute("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth, fInsValSum) VALUES (2, 2026, 1, 1)");
    const struct {
        const char *otherComputer;
        QList<int> listed;
    } cases[] = {
        {"UPDATE hrInsManInfo SET iBaseMoney=5000 WHERE iEmplyID=2", {1, 2, 4}},
        {"DELETE FROM hrInsManInfo WHERE iEmplyID=2", {1, 4}},
    };
    // Both a change and a delete made by another computer between listing and answering must stop
    // the delete.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.otherComputer);
        listHeadAfresh();
        goTo(2);
        runOn(env.location(), QString::fromUtf8(c.otherComputer));
        // One Ok is for the confirmation and one for the refusal box that follows.
        dialogs.answer(platform::Ok).answer(platform::Ok);
        window->TBtn_DelInsManClick();
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iEmplyID=2"), 1);
        // After the update 李四 is still listed; after the delete he is gone.
        EXPECT_EQ(shownIds(), c.listed);
        // The refusal comes as a box, not in the error label.
        EXPECT_EQ(window->StatusError->text(), "");
    }
    // The row was deleted by the second case, so the query yields no value, which reads as 0.
    EXPECT_EQ(count("SELECT iBaseMoney FROM hrInsManInfo WHERE iEmplyID=2"), 0);
}

// The editor of 李四 saves a base another computer changed meanwhile: one
// box, nothing stored, the editor keeps what was typed; once it is closed the
// list shows the base as stored.
TEST_F(InsuredRegisterTest, AnEditRefusedOverAnotherComputersChangeIsFollowedByTheListReadAgain)
{
    choose(Head);
    goTo(2);
    dialogs.showModalWindows();
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditInsMan &>(d);
        editor.DBCBox_BaseMoney->lineEdit()->selectAll();
        editor.DBCBox_BaseMoney->lineEdit()->insert("3600");
        // The other computer writes 4000 after the editor has read 李四 and before it saves.
        runOn(env.location(), "UPDATE hrInsManInfo SET iBaseMoney=4000 WHERE iEmplyID=2");
        const size_t before = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        // The save returns false, exactly one box names the other change, and the typed 3600 stays
        // in the box.
        EXPECT_FALSE(editor.BitBtn_SaveClick());
        EXPECT_EQ(dialogs.seen().size(), before + 1);
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_EQ(editor.DBCBox_BaseMoney->currentText(), "3600");
    });
    window->TBtn_EditInsManClick();
    // Nothing of 3600 was stored; once the editor closes, the set is browsing and reread to show
    // 4000.
    EXPECT_EQ(count("SELECT iBaseMoney FROM hrInsManInfo WHERE iEmplyID=2"), 4000);
    EXPECT_EQ(set().state(), platform::RecordSet::State::Browse);
    EXPECT_EQ(currentId(), 2);
    EXPECT_EQ(set().value("iBaseMoney").toInt(), 4000);
}

TEST(InsuredRegisterRules, TheRowToReturnToAfterADelete)
{
    // Rows are numbered as before the delete. Deleting row 1 of 3 gives the next row, 2. Deleting
    // row 2 of 3, the last, gives 1. Deleting the only row gives -1.
    EXPECT_EQ(insurance::rowAfterDelete(0, 3), 1);
    EXPECT_EQ(insurance::rowAfterDelete(1, 3), 2);
    EXPECT_EQ(insurance::rowAfterDelete(2, 3), 1);
    EXPECT_EQ(insurance::rowAfterDelete(0, 1), -1);
    // Only 在保 allows a stop.
    EXPECT_TRUE(insurance::canStopInsurance("在保"));
    for (const char *state : {"退保", "未保", ""})
        EXPECT_FALSE(insurance::canStopInsurance(QString::fromUtf8(state)));
}

} // namespace
