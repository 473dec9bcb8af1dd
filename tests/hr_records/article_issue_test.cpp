/*
 * Drives the article-issue register and its editor against hrResOut, through the data module's
 * shared issue record set, with every message box and modal dialog answered from a script. The
 * fixture seeds three departments, six employees and five issues, and sets counter 33 to 100 so
 * the first issue saved is numbered 101. ArticleIssueTest opens the editor on an appended row or
 * on a located stored one. ResOutRegisterTest also shows the register window and makes it the
 * global FmResOutManage. Checks read stored cells back by the environment's location, apart from
 * the record set.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "hr_records/resout/article_issue_store.h"
#include "hr_records/resout/fm_edit_res_out.h"
#include "hr_records/resout/fm_res_out_manage.h"
#include "platform/widgets/checked_date_edit.h"
#include "support/data_module_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using State = platform::RecordSet::State;
using Editor = std::unique_ptr<TFmEditResOut>;

namespace {

// The tests expect the editor to offer this day as the default for new dates.
const QDate Today(2026, 1, 15);

class ArticleIssueTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        db().execute("UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=33");
        for (const auto &d : {std::pair{"01", "总部"}, {"0101", "财务部"}, {"02", "销售部"}})
            db().execute("INSERT INTO sthrDept (sDeptNo, sDept) VALUES (:No, :Name)", {{"No", d.first}, {"Name", d.second}});
        // The employees the issues and the picker name, on file.
        for (const auto &e : {std::pair{11, "张三"}, {12, "李四"}, {13, "王五"}, {14, "赵六"}, {15, "钱七"}, {16, "孙八"}})
            db().execute("INSERT INTO sthrEmployee (iEmplyID, sName, iflag) VALUES (:Id, :Name, 2)",
                         {{"Id", e.first}, {"Name", e.second}});
        // Issue 1 fills every column and has a quote in its memo for the search. Issues 2 and 1
        // share a day, 3 has no issue date, 4 has been returned, and 5 has no department.
        addIssue(1, "张三", "01", "A1", "电脑", 1, "2026-01-10 00:00:00", {}, "完好", "王经理", "备注'一");
        addIssue(2, "李四", "0101", "A2", "显示器", 10, "2026-01-10 00:00:00");
        addIssue(3, "王五", "02", "B1", "电钻", 12, {});
        addIssue(4, "赵六", "02", "B2", "电脑包", 2, "2025-12-01 00:00:00", "2025-12-20 00:00:00");
        addIssue(5, "钱七", {}, "C1", "手机", 21, "2026-01-12 00:00:00");
    }
    void TearDown() override { set().close(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    platform::RecordSet &set() { return dm().ADOQryResOut; }

    // Each issue belongs to employee id+10, so issues 1 to 5 belong to 张三 through 钱七. Every value
    // is a bound parameter, so a quote in a memo is stored as typed.
    void addIssue(int id, const QString &name, const QVariant &deptNo, const QString &resNo, const QString &resName,
                  int count, const QVariant &out, const QVariant &back = {}, const QVariant &state = {},
                  const QVariant &handler = {}, const QVariant &memo = {})
    {
        db().execute("INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount, "
                     "tmOutTime, tmBackTime, sResState, sHandleMan, sMemo) VALUES (:Id, :E, :N, :DN, :No, :R, :C, "
                     ":O, :B, :S, :H, :M)",
                     {{"Id", id}, {"E", id + 10}, {"N", name}, {"DN", deptNo}, {"No", resNo}, {"R", resName},
                      {"C", count}, {"O", out}, {"B", back}, {"S", state}, {"H", handler}, {"M", memo}});
    }
    // A null cell reads as the text "null", so an unticked date can be told apart from an empty
    // string.
    QString stored(int id, const QString &column)
    {
        return scalarOn(env.location(),
                        "SELECT COALESCE(CAST(" + column + " AS TEXT), 'null') FROM hrResOut WHERE iResOutID=:Id",
                        {{"Id", id}})
            .toString();
    }
    int count() { return scalarOn(env.location(), "SELECT COUNT(*) FROM hrResOut").toInt(); }
    QStringList names()
    {
        QStringList out;
        for (int r = 0; r < set().recordCount(); ++r)
            out << set().rows()[std::size_t(r)].value(set().fieldIndex("sEmplyName")).toString();
        return out;
    }

    // The list is loaded only when the set is closed, so a second new issue keeps the rows already
    // there. The append leaves the set in Insert before the editor is built on it.
    Editor newIssue()
    {
        if (!set().isActive())
            article_issue::loadResOutList(set(), {}, article_issue::ListMode::Everyone);
        set().append();
        auto editor = std::make_unique<TFmEditResOut>();
        editor->show();
        return editor;
    }
    // Reloads the full list and moves to the issue, then turns the recipient picker off, as the
    // register's edit leaves it.
    Editor storedIssue(int id)
    {
        article_issue::loadResOutList(set(), {}, article_issue::ListMode::Everyone);
        EXPECT_TRUE(set().locate({"iResOutID"}, {id}));
        auto editor = std::make_unique<TFmEditResOut>();
        editor->SBtn_SelectName->setEnabled(false);
        editor->show();
        return editor;
    }
    void pickEmployee(int id, const QString &name, const QString &deptNo = {}, const QString &dept = {})
    {
        // Queues an accept for the next modal dialog, which must be the employee picker, so this
        // has to be called before the click that opens the picker.
        dialogs.answerModal(QDialog::Accepted, [=](QDialog &d) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(d);
            picker.EmplyID = id;
            picker.EmplyName = name;
            picker.EmplyDeptNo = deptNo;
            picker.EmplyDept = dept;
        });
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        box->insert(text);
    }
    // Makes a new issue for 孙八 of 销售部 with quantity 3, so only the field under test can stop the
    // save.
    Editor readyNewIssue()
    {
        Editor editor = newIssue();
        pickEmployee(16, "孙八", "02", "销售部");
        editor->SBtn_SelectNameClick();
        type(editor->DBEdt_OutCount, "3");
        return editor;
    }
    bool save(TFmEditResOut &editor, int dialogsAnswered = 1)
    {
        // Queues one OK per message box the save is expected to show, before the click.
        for (int i = 0; i < dialogsAnswered; ++i)
            dialogs.answer(platform::Ok);
        return editor.BitBtn_SaveClick();
    }
};

class ResOutRegisterTest : public ArticleIssueTest {
protected:
    void SetUp() override
    {
        ArticleIssueTest::SetUp();
        reg = new TFmResOutManage;
        FmResOutManage = reg;
        reg->show();
    }
    void TearDown() override
    {
        // The QPointer is null if the window is already gone, and deleting null does nothing.
        delete reg.data();
        ArticleIssueTest::TearDown();
    }
    void choose(const QString &text)
    {
        // Walks every node and makes the first one whose text matches current. An unknown text
        // fails the test instead of silently keeping the previous node.
        for (QTreeWidgetItemIterator it(reg->TV_Dept); *it; ++it)
            if ((*it)->text(0) == text) {
                reg->TV_Dept->setCurrentItem(*it);
                return;
            }
        ADD_FAILURE() << text.toStdString();
    }
    QStringList shownNames()
    {
        QStringList out;
        for (int r = 0; r < reg->DBG_ResOut->model()->rowCount(); ++r)
            out << reg->DBG_ResOut->model()->index(r, 0).data().toString();
        return out;
    }
    QPointer<TFmResOutManage> reg;
};

} // namespace

TEST_F(ResOutRegisterTest, ListsNewestFirstByDepartmentOrEveryoneWithTheCount)
{
    EXPECT_EQ(reg->windowTitle(), "物品领用管理");
    EXPECT_FALSE(reg->TBtn_EditResOut->isEnabled());
    EXPECT_FALSE(reg->TBtn_DelResOut->isEnabled());
    // Before any node is chosen the grid is empty and edit and delete are off.
    EXPECT_EQ(shownNames(), QStringList());
    EXPECT_EQ(reg->CbB_SearchText->count(), 7);
    EXPECT_EQ(reg->CbB_SearchText->currentText(), "员工姓名");

    const struct {
        const char *node;
        QStringList names;
    } cases[] = {// Equal days by id, newest id first; no issue date last.
                 {"全体员工", {"钱七", "李四", "张三", "赵六", "王五"}},
                 {"总部", {"李四", "张三"}},
                 {"财务部", {"李四"}},
                 {"销售部", {"赵六", "王五"}}};
    for (const auto &c : cases) {
        choose(QString::fromUtf8(c.node));
        EXPECT_EQ(shownNames(), c.names) << c.node;
        EXPECT_EQ(reg->countPanel->text(), QString("  物品领用次数：%1").arg(c.names.size())) << c.node;
        EXPECT_TRUE(reg->TBtn_EditResOut->isEnabled());
        EXPECT_TRUE(reg->TBtn_DelResOut->isEnabled());
    }
}

TEST_F(ResOutRegisterTest, EachConditionSearchesItsColumnByPrefixWhateverTheNode)
{
    const struct {
        const char *condition;
        const char *text;
        QStringList names;
    } cases[] = {{"员工姓名", "张", {"张三"}},
                 {"物品编号", "B", {"赵六", "王五"}},
                 {"物品名称", "电脑", {"张三", "赵六"}},
                 {"领用数量", "1", {"李四", "张三", "王五"}},
                 {"经手人", "王", {"张三"}},
                 {"物品状态", "完", {"张三"}},
                 {"备注", "备注'", {"张三"}},
                 {"员工姓名", "'", {}}};
    for (const auto &c : cases) {
        choose("财务部");
        reg->CbB_SearchText->setCurrentText(QString::fromUtf8(c.condition));
        reg->Edt_SearchTxt->setText(QString::fromUtf8(c.text));
        reg->SBtn_Search->click();
        EXPECT_EQ(shownNames(), c.names) << c.condition << " " << c.text;
        EXPECT_EQ(reg->countPanel->text(), QString("  物品领用次数：%1").arg(c.names.size()));
        EXPECT_EQ(reg->TBtn_EditResOut->isEnabled(), !c.names.isEmpty());
    }
    // Enter in the text box searches as well; a node returns to its list.
    reg->CbB_SearchText->setCurrentIndex(0);
    EXPECT_EQ(reg->searchColumn(), "sEmplyName");
    reg->Edt_SearchTxt->setText("李");
    // Emits the line edit's returnPressed signal directly, as pressing Enter would.
    QMetaObject::invokeMethod(reg->Edt_SearchTxt, "returnPressed");
    EXPECT_EQ(shownNames(), QStringList({"李四"}));
    // Choosing a node shows its whole list again, not the last search.
    choose("销售部");
    EXPECT_EQ(shownNames(), QStringList({"赵六", "王五"}));
}

TEST_F(ResOutRegisterTest, DeleteAsksAndStandsOnTheNextRowOrTheOneBeforeTheLast)
{
    choose("全体员工");
    set().locate({"iResOutID"}, {2});
    // Cancel on the confirmation keeps issue 2 (李四) and all five rows.
    dialogs.answer(platform::Cancel);
    reg->TBtn_DelResOutClick();
    EXPECT_EQ(dialogs.last().text, "删除的记录无法恢复，请确认？\n李四 A2 显示器 2026-01-10 00:00:00");
    EXPECT_EQ(count(), 5);
    dialogs.answer(platform::Ok);
    reg->TBtn_DelResOutClick();
    // After 李四 is deleted the set stands on the next row, 张三.
    EXPECT_EQ(shownNames(), QStringList({"钱七", "张三", "赵六", "王五"}));
    EXPECT_EQ(set().asString("sEmplyName"), "张三");
    set().locate({"iResOutID"}, {3});
    dialogs.answer(platform::Ok);
    reg->TBtn_DelResOutClick();
    // 王五 was the last row, so the set moves back to 赵六 before it.
    EXPECT_EQ(set().asString("sEmplyName"), "赵六");
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(reg->countPanel->text(), "  物品领用次数：3");
}

TEST_F(ResOutRegisterTest, AddDiscardsWhatTheEditorLeftAndQueriesAgainAndTitleClicksSort)
{
    choose("销售部");
    const QString two = "  物品领用次数：2";
    ASSERT_EQ(reg->countPanel->text(), two);
    // Closing after a refused save leaves no half-filled issue behind; the
    // new row counts only once saved.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditResOut &>(d);
        EXPECT_EQ(reg->countPanel->text(), two);
        EXPECT_TRUE(editor.SBtn_SelectName->isEnabled());
        type(editor.DBEdt_OutCount, "2");
        EXPECT_FALSE(save(editor));
        EXPECT_EQ(dialogs.last().text, "领用人不能为空！");
    });
    // The editor is rejected after its save was refused for want of a recipient. The half-filled
    // row is discarded, nothing is stored, and the list and count stay at two.
    reg->TBtn_AddResOutClick();
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(shownNames(), QStringList({"赵六", "王五"}));
    EXPECT_EQ(reg->countPanel->text(), two);

    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditResOut &>(d);
        EXPECT_EQ(reg->countPanel->text(), two);
        pickEmployee(16, "孙八", "02", "销售部");
        editor.SBtn_SelectNameClick();
        type(editor.DBEdt_OutCount, "5");
        editor.DTP_OutTime->setChecked(true);
        EXPECT_EQ(reg->countPanel->text(), two);
        // The count moves from 2 to 3 while the editor is still open, once the save stores the
        // row. Because the ticked issue date is today, 孙八 lists first.
        EXPECT_TRUE(save(editor));
        EXPECT_EQ(reg->countPanel->text(), "  物品领用次数：3");
    });
    reg->TBtn_AddResOutClick();
    EXPECT_EQ(shownNames(), QStringList({"孙八", "赵六", "王五"}));
    EXPECT_EQ(reg->countPanel->text(), "  物品领用次数：3"); // the count follows the saved row

    // Editing a listed issue opens the editor with the recipient picker off.
    dialogs.answerModal(QDialog::Rejected,
                        [](QDialog &d) { EXPECT_FALSE(dynamic_cast<TFmEditResOut &>(d).SBtn_SelectName->isEnabled()); });
    reg->TBtn_EditResOutClick();

    // Column 4 is the quantity. The first click sorts ascending (2, 5, 12) and marks the title
    // with △, and the second click reverses the order.
    reg->DBG_ResOut->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(reg->DBG_ResOut->model()->headerData(4, Qt::Horizontal).toString(), "领用数量△");
    EXPECT_EQ(shownNames(), QStringList({"赵六", "孙八", "王五"}));
    reg->DBG_ResOut->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(shownNames(), QStringList({"王五", "孙八", "赵六"}));

    // The report takes the rows in the grid's present order, so 王五 with 12 comes first, and it
    // shows 孙八's issue date without its time.
    const platform::GridReportSpec spec = reg->listReport(QStringLiteral("物品领用数据"));
    EXPECT_EQ(spec.reportTitle, "物品领用管理[打印]");
    EXPECT_EQ(spec.pageHeader.center, "物品领用数据");
    ASSERT_EQ(spec.data.rowCount(), 3);
    EXPECT_EQ(spec.data.value(0, "sEmplyName").toString(), "王五");
    EXPECT_EQ(spec.data.value(1, "tmOutTime").toString(), "2026-01-15");
}

TEST_F(ArticleIssueTest, TheSaveRefusesAMissingRecipientOrQuantityAndANewIssueTakesCounter33)
{
    Editor editor = newIssue();
    // A new issue starts with both date pickers unticked and showing today.
    EXPECT_FALSE(editor->DTP_OutTime->isChecked());
    EXPECT_FALSE(editor->DTP_BackTime->isChecked());
    EXPECT_EQ(editor->DTP_OutTime->date(), Today);
    // The recipient is checked before the quantity. Each refusal is an error box captioned 错误, and
    // it stores nothing.
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "领用人不能为空！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    pickEmployee(16, "孙八", "02", "销售部");
    editor->SBtn_SelectNameClick();
    EXPECT_EQ(editor->DBEdt_EmplyName->text(), "孙八");
    EXPECT_EQ(editor->DBEdt_DeptName->text(), "销售部");
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "领用数量不能为空！");
    EXPECT_EQ(count(), 5);

    type(editor->DBEdt_OutCount, "4");
    type(editor->DBEdt_ResNo, "D9");
    editor->DBEdt_ResName->setEditText("打印机");
    editor->DBCBox_ResState->setEditText("新");
    editor->DBMemo->setPlainText("借用");
    // The handler is picked through the same picker, and only the name goes to sHandleMan.
    pickEmployee(12, "李四");
    editor->SBtn_SelectHandleManClick();
    EXPECT_TRUE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_FALSE(editor->SBtn_SelectName->isEnabled());
    // The issue is saved as 101 from counter 33. Both dates are null because neither picker was
    // ticked, and iOutType is left null.
    EXPECT_EQ(rowTexts(db(), "SELECT iResOutID, iEmplyID, sEmplyName, sDeptNo, sDeptName, sResNo, sResName, "
                             "iOutCount, sResState, sHandleMan, sMemo, COALESCE(tmOutTime, 'null'), "
                             "COALESCE(tmBackTime, 'null'), CASE WHEN iOutType IS NULL THEN 1 ELSE 0 END FROM hrResOut WHERE iResOutID=101"),
              QStringList({"101|16|孙八|02|销售部|D9|打印机|4|新|李四|借用|null|null|1"}));
}

TEST_F(ArticleIssueTest, AMissingCounterOrAQuantityThatIsNoWholeNumberStoresNothing)
{
    Editor editor = readyNewIssue();
    const struct {
        const char *typed;
        const char *told;
    } cases[] = {{"1.5", "保存失败:领用数量“1.5”不是整数"}, {"abc", "保存失败:领用数量“abc”不是数字"}};
    // A fractional quantity and a non-numeric one get different messages, and the set stays in
    // Insert.
    for (const auto &c : cases) {
        type(editor->DBEdt_OutCount, QString::fromUtf8(c.typed));
        EXPECT_FALSE(save(*editor));
        EXPECT_EQ(dialogs.last().caption, "错误");
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(set().state(), State::Insert);
    }
    // With counter 33 gone the save fails as well, and the row, the Insert state and the picked
    // recipient all stay.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=33");
    type(editor->DBEdt_OutCount, "2");
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "保存失败:编号计数器33不存在");
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(set().state(), State::Insert);
    EXPECT_EQ(editor->DBEdt_EmplyName->text(), "孙八");
}

TEST_F(ArticleIssueTest, PickersAreTickedUntickedAndChangedOnAStoredIssue)
{
    Editor editor = storedIssue(1);
    EXPECT_TRUE(editor->DTP_OutTime->isChecked());
    EXPECT_EQ(editor->DTP_OutTime->date(), QDate(2026, 1, 10));
    EXPECT_FALSE(editor->DTP_BackTime->isChecked());
    // The return is recorded; the flag is set on leaving and cleared by the save.
    editor->DTP_BackTime->setDateOrNone(QDate(2026, 1, 14));
    // Leaving the return picker sets only BackTimeChanged. The set stays in Browse, yet the save
    // below still writes the date.
    editor->DTP_BackTimeExit();
    EXPECT_TRUE(editor->BackTimeChanged);
    EXPECT_FALSE(editor->OutTimeChanged);
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_TRUE(save(*editor));
    EXPECT_FALSE(editor->BackTimeChanged);
    EXPECT_EQ(stored(1, "tmBackTime"), "2026-01-14 00:00:00");
    EXPECT_EQ(stored(1, "tmOutTime"), "2026-01-10 00:00:00");

    editor->DTP_OutTime->setDate(QDate(2026, 1, 11));
    EXPECT_TRUE(save(*editor));
    EXPECT_EQ(stored(1, "tmOutTime"), "2026-01-11 00:00:00");
    // Unticking both pickers stores null for both dates.
    editor->DTP_OutTime->setChecked(false);
    editor->DTP_BackTime->setChecked(false);
    EXPECT_TRUE(save(*editor));
    EXPECT_EQ(stored(1, "tmOutTime"), "null");
    EXPECT_EQ(stored(1, "tmBackTime"), "null");

    // A changed date alone is asked for on closing.
    editor->DTP_OutTime->setChecked(true);
    // Ticking the issue date again is a change the close asks about. No closes without storing, so
    // the date stays null.
    dialogs.answer(platform::No);
    editor->BitBtn_CloseClick();
    EXPECT_EQ(dialogs.last().text, "是否保存修改的记录？");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(1, "tmOutTime"), "null");
}

TEST_F(ArticleIssueTest, NewKeepsThePickerTicksWithTodayAndCloseAsksYesNoOrCancel)
{
    // Issue 4 has both dates, so both pickers start ticked.
    Editor editor = storedIssue(4);
    type(editor->DBEdt_ResNo, "B3");
    // Cancel on New's question keeps the edit of B3 open on issue 4.
    dialogs.answer(platform::Cancel);
    editor->BitBtn_NewClick();
    EXPECT_EQ(set().state(), State::Edit);
    // Yes saves B3, and the Ok answers the success box. A new row then starts with both pickers
    // still ticked and set to today, and with the recipient picker on.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_NewClick();
    EXPECT_EQ(stored(4, "sResNo"), "B3");
    EXPECT_EQ(set().state(), State::Insert);
    EXPECT_TRUE(editor->SBtn_SelectName->isEnabled());
    EXPECT_TRUE(editor->DTP_OutTime->isChecked());
    EXPECT_TRUE(editor->DTP_BackTime->isChecked());
    EXPECT_EQ(editor->DTP_OutTime->date(), Today);
    EXPECT_EQ(editor->DTP_BackTime->date(), Today);

    pickEmployee(16, "孙八", "02", "销售部");
    editor->SBtn_SelectNameClick();
    type(editor->DBEdt_OutCount, "1");
    // No discards the unsaved new issue and starts another, so nothing is stored and the recipient
    // is cleared.
    dialogs.answer(platform::No);
    editor->BitBtn_NewClick();
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(editor->DBEdt_EmplyName->text(), "");

    pickEmployee(16, "孙八", "02", "销售部");
    editor->SBtn_SelectNameClick();
    type(editor->DBEdt_OutCount, "1");
    // Cancel on close keeps the editor open. Yes then saves and closes, storing 101 with today for
    // both ticked dates.
    dialogs.answer(platform::Cancel);
    editor->BitBtn_CloseClick();
    EXPECT_TRUE(editor->isVisible());
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_CloseClick();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(rowTexts(db(), "SELECT sEmplyName, tmOutTime, tmBackTime FROM hrResOut WHERE iResOutID=101"),
              QStringList({"孙八|2026-01-15 00:00:00|2026-01-15 00:00:00"}));
}
