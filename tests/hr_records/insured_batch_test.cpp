/*
 * Tests the batch window that creates insured-person rows in hrInsManInfo for the employees ticked
 * in its list. The fixture opens a database, seeds departments and employees, and drives the
 * window through its public handlers. A test picks a category and a department node, ticks rows,
 * fills the boxes, queues answers for the dialogs it expects and then checks the list, the dialogs
 * seen, the stored rows and the registry. A node must be clicked before ticking or saving, because
 * only TV_leftClick or a search fills LV_Main. Each dialog's answer must be queued before the call
 * that raises it.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/searches/fm_search_single.h"
#include "hr_records/insurance/fm_edit_ins_man_batch.h"
#include "platform/registry.h"
#include "platform/widgets/checked_date_edit.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using Batch = std::unique_ptr<TFmEditInsManBatch>;

namespace {

// The stored text of the date the end picker shows when the window opens; the defaults test checks
// the picker against that same date.
const QString TodayStored = QStringLiteral("2026-01-15 00:00:00");

// dm(), dialogs and env come from DataModuleTest: dialogs replays queued answers and records every
// box shown, and env.location() is handed to the runOn and scalarOn helpers.
class InsuredBatchTest : public ::testing::Test, public DataModuleTest {
protected:
    // Runs before each test, so every seed and window below reads this fresh database.
    void SetUp() override { openDatabase(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addDepartments()
    {
        // Four departments: the refresh test expects "01" and "02" as the two top-level nodes,
        // with "0101" and "0102" below "01".
        const char *depts[][2] = {{"01", "总部"}, {"0101", "财务部"}, {"0102", "人事部"}, {"02", "工厂"}};
        // Pre-incremented, so the departments get ids 1 to 4 in array order.
        int id = 0;
        for (const auto &d : depts)
            db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:Id, :No, :Name)",
                         {{"Id", ++id}, {"No", QString::fromUtf8(d[0])}, {"Name", QString::fromUtf8(d[1])}});
    }

    void addEmployee(int id, const QString &deptNo, int flag, const QString &name = {})
    {
        // Derived fields, traced for id 12: number "E012" (three digits), card
        // "310101199002030012" (two digits), insurance "S12", name "员工12", department text
        // "部门0101" when deptNo is "0101".
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sSex, sDept, sDeptNo, sTitle, sIDCard, "
                     "sInsuranceNo, sBirthDay, sHuKou, iflag) VALUES (:Id, :No, :Name, '女', :Dept, :DeptNo, '会计', "
                     ":Card, :Ins, '1990-02-03', '上海', :Flag)",
                     {{"Id", id},
                      {"No", QStringLiteral("E%1").arg(id, 3, 10, QLatin1Char('0'))},
                      {"Name", name.isEmpty() ? QStringLiteral("员工%1").arg(id) : name},
                      {"Dept", QStringLiteral("部门") + deptNo},
                      {"DeptNo", deptNo},
                      {"Card", QStringLiteral("3101011990020300%1").arg(id, 2, 10, QLatin1Char('0'))},
                      {"Ins", QStringLiteral("S%1").arg(id)},
                      {"Flag", flag}});
    }

    // Departments and employees of every category; 15 is deleted.
    void addStaff()
    {
        // By the category cases below, flag 2 is category 1, flag 3 is category 2, flag 4 is
        // category 3 and flag 0 is category 4, while category 0 lists every flag but 1. Employee
        // 21 sits under "02", outside the "01" subtree.
        addDepartments();
        addEmployee(11, "01", 2);
        addEmployee(12, "0101", 2);
        addEmployee(13, "0101", 3);
        addEmployee(14, "0102", 4);
        addEmployee(15, "0101", 1);
        addEmployee(16, "0101", 0);
        addEmployee(21, "02", 2);
    }

    // Showing the window runs its creation steps. The returned pointer owns it, and resetting that
    // pointer clears the FmEditInsManBatch global.
    Batch open()
    {
        auto batch = std::make_unique<TFmEditInsManBatch>();
        batch->show();
        return batch;
    }

    // Lists the department of that code with the category chosen.
    void list(TFmEditInsManBatch &batch, const QString &code, int kind = 1)
    {
        // The category is set first because changing it alone does not relist; only the node click
        // reads employees.
        batch.CbB_HumSort->setCurrentIndex(kind);
        batch.TV_left->setCurrentItem(nodeOf(batch, code));
        batch.TV_leftClick();
    }

    // Walks every node depth-first and returns the first whose code, looked up through DeptCodes,
    // equals code; null if none does.
    static QTreeWidgetItem *nodeOf(TFmEditInsManBatch &batch, const QString &code)
    {
        QTreeWidgetItemIterator it(batch.TV_left);
        for (; *it; ++it)
            if (TDMhrms::TreeNodeCode(batch.DeptCodes, *it) == code)
                return *it;
        return nullptr;
    }

    // Column 0 holds the employee number and column 1 the name.
    static QStringList listed(const TFmEditInsManBatch &batch, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < batch.LV_Main->topLevelItemCount(); ++i)
            out << batch.LV_Main->topLevelItem(i)->text(column);
        return out;
    }

    // Sets the tick on every row whose number matches; a number that isn't listed changes nothing.
    static void tick(TFmEditInsManBatch &batch, const QString &number, bool on)
    {
        for (int i = 0; i < batch.LV_Main->topLevelItemCount(); ++i)
            if (batch.LV_Main->topLevelItem(i)->text(0) == number)
                batch.LV_Main->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    // Confirms the save; a state must be chosen.
    void save(TFmEditInsManBatch &batch)
    {
        // Queues only the Ok for the confirmation. A prompt raised later, such as the
        // missing-state one, needs its own answer, so callers choose a state first.
        dialogs.answer(platform::Ok);
        batch.TBtn_SaveClick();
    }

    QStringList insured(const QString &columns)
    {
        // Ordered by employee id, so each expected list can compare row by row.
        return rowTexts(db(), "SELECT " + columns + " FROM hrInsManInfo ORDER BY iEmplyID");
    }
};

} // namespace

TEST_F(InsuredBatchTest, WithoutDepartmentsTheWindowSaysSoAtCreationAndRefresh)
{
    // This Ok answers the no-department prompt that creation raises; creation stops there, as the
    // next two checks show.
    dialogs.answer(platform::Ok);
    Batch batch = open();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
    EXPECT_EQ(batch->CbB_HumSort->currentIndex(), -1);
    EXPECT_EQ(batch->CbB_InsBaseMoney->count(), 0); // the rest of the creation is left out
    dialogs.answer(platform::Ok);
    // A refresh with still no departments raises the same prompt again, which makes two dialogs in
    // all.
    batch->TBtn_RushClick();
    EXPECT_EQ(dialogs.seen().size(), 2u);
    addDepartments();
    batch->TBtn_RushClick();
    // Departments added after creation show up on refresh, with DeptCodes in insertion order.
    EXPECT_EQ(batch->TV_left->topLevelItemCount(), 2);
    EXPECT_EQ(batch->DeptCodes, QStringList({"01", "0101", "0102", "02"}));
}

TEST_F(InsuredBatchTest, TheWindowStartsWithTheCategoryTodayAndTheDefaults)
{
    addDepartments();
    // These registry keys preload the base-money, personal pension and personal housing boxes; a
    // box with no key set, like YaL_Com, opens empty.
    platform::Registry::setValue("hrins_tbjs", "3000");
    platform::Registry::setValue("hrins_yalP", "8");
    platform::Registry::setValue("hrins_zufp", "12");
    Batch batch = open();
    // The window registers itself in the global pointer while it lives.
    EXPECT_EQ(FmEditInsManBatch, batch.get());
    EXPECT_EQ(batch->windowTitle(), "批量增加人员社保");
    EXPECT_EQ(batch->CbB_HumSort->count(), 5);
    EXPECT_EQ(batch->CbB_HumSort->currentText(), "在职人员");
    EXPECT_TRUE(batch->TV_left->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(batch->DTP_StartTime->isChecked());
    EXPECT_TRUE(batch->DTP_EndTime->isChecked());
    EXPECT_EQ(batch->DTP_EndTime->date(), QDate(2026, 1, 15));
    // No state is chosen at start, so a save must raise the state prompt until one is picked.
    EXPECT_EQ(batch->CbB_Sate->currentIndex(), -1);
    EXPECT_EQ(batch->SpinEdit_InsYears->value(), 0);
    EXPECT_EQ(batch->Memo_Main->toPlainText(), "备注说明：");
    EXPECT_FALSE(batch->ChB_SNameMemo->isChecked());
    EXPECT_EQ(batch->CbB_InsBaseMoney->count(), 5); // code list 256
    EXPECT_EQ(batch->CbB_Gos_Per->itemText(1), "0.5"); // code list 258
    EXPECT_EQ(batch->CbB_InsBaseMoney->currentText(), "3000");
    EXPECT_EQ(batch->CbB_YaL_Per->currentText(), "8");
    EXPECT_EQ(batch->CbB_Zuf_Per->currentText(), "12");
    EXPECT_EQ(batch->CbB_YaL_Com->currentText(), "");
    batch.reset();
    EXPECT_EQ(FmEditInsManBatch, nullptr);
}

TEST_F(InsuredBatchTest, EachCategoryListsItsEmployeesOfTheSubtreeTicked)
{
    addStaff();
    Batch batch = open();
    // Each case names a node, a category and the numbers expected. "0101" leaves out E011 of its
    // parent "01", so a node lists only its own subtree; the last case lists nobody and shows "0
    // 人".
    struct Case {
        const char *dept;
        int kind;
        QStringList numbers;
    } cases[] = {
        {"01", 0, {"E011", "E012", "E013", "E014", "E016"}},
        {"01", 1, {"E011", "E012"}},
        {"0101", 1, {"E012"}},
        {"01", 2, {"E013"}},
        {"01", 3, {"E014"}},
        {"01", 4, {"E016"}},
        {"02", 0, {"E021"}},
        {"0102", 2, {}},
    };
    for (const Case &c : cases) {
        list(*batch, QString::fromLatin1(c.dept), c.kind);
        EXPECT_EQ(listed(*batch), c.numbers) << c.dept << " " << c.kind;
        EXPECT_EQ(batch->StatusPanel2->text(), QString::number(c.numbers.size()) + " 人");
        // Every row comes in ticked, so the ticked count equals the listed count.
        EXPECT_EQ(TDMhrms::CheckedCount(batch->LV_Main), int(c.numbers.size()));
    }
    list(*batch, "01", 0);
    const QTreeWidgetItem *item = batch->LV_Main->topLevelItem(1);
    QStringList texts;
    // The nine columns run number, name, sex, department text, title, card, insurance number,
    // birthday and household register.
    for (int c = 0; c < 9; ++c)
        texts << item->text(c);
    EXPECT_EQ(texts, QStringList({"E012", "员工12", "女", "部门0101", "会计", "310101199002030012", "S12", "1990-02-03",
                                  "上海"}));
    // The employee id rides in column 0's UserRole data.
    EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), 12);
    EXPECT_EQ(batch->LV_Main->columnCount(), 9);

    // Changing the category alone lists nothing new.
    batch->CbB_HumSort->setCurrentIndex(2);
    EXPECT_EQ(listed(*batch).size(), 5);
}

TEST_F(InsuredBatchTest, TheSearchListsItsStatementAndAFailingReadKeepsTheList)
{
    addStaff();
    Batch batch = open();
    // The accepted search hands back a bound statement; E021 lies outside any ticked node, so a
    // search ignores the tree.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        dynamic_cast<TFmsearchsingle &>(d).ResultSQL = platform::SqlStatement(
            "  select * from sthrEmployee where sName=:Name or iEmplyID=21 order by iEmplyID ", {{"Name", "员工13"}});
    });
    batch->TBtn_SearchEmClick();
    EXPECT_EQ(listed(*batch), QStringList({"E013", "E021"}));
    // A rejected search leaves the list as it was.
    dialogs.answerModal(QDialog::Rejected);
    batch->TBtn_SearchEmClick();
    EXPECT_EQ(listed(*batch), QStringList({"E013", "E021"}));

    // Renaming the table makes the next node click's read fail; it is renamed back before the
    // checks run.
    db().execute("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeGone");
    dialogs.answer(platform::Ok);
    list(*batch, "01");
    db().execute("ALTER TABLE sthrEmployeeGone RENAME TO sthrEmployee");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    // The failed read shows the error box and keeps both the previous list and its count.
    EXPECT_EQ(listed(*batch), QStringList({"E013", "E021"}));
    EXPECT_EQ(batch->StatusPanel2->text(), "2 人");
}

TEST_F(InsuredBatchTest, NumberBoxesTakeOnlyTheirKeysAndABlankBoxBecomesZero)
{
    addDepartments();
    Batch batch = open();
    const QChar backspace = TFmEditInsManBatch::Backspace;
    struct Case {
        const char *text;
        QChar key;
        bool rateTakes;
        bool baseTakes;
    } cases[] = {
        {"12", u'7', true, true},  {"12", u'-', true, true},  {"12", u'.', true, false},
        {"1.2", u'.', false, false}, {"12", u'a', false, false}, {"12", u' ', false, false},
        {"12", u'，', false, false}, {"12", backspace, true, true},
    };
    for (const Case &c : cases) {
        batch->CbB_Sey_Com->setEditText(QString::fromUtf8(c.text));
        // All rate boxes share one handler, which takes the box as its first argument.
        EXPECT_EQ(batch->CbB_YaL_ComKeyPress(batch->CbB_Sey_Com, c.key), c.rateTakes) << c.text << " " << int(c.key.unicode());
        batch->CbB_InsBaseMoney->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(batch->CbB_InsBaseMoneyKeyPress(c.key), c.baseTakes) << c.text << " " << int(c.key.unicode());
        batch->CbB_HouseBaseMoney->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(batch->CbB_HouseBaseMoneyKeyPress(c.key), c.baseTakes) << c.text << " " << int(c.key.unicode());
    }

    // A blank box becomes 0 on any key, refused or not, and when left.
    batch->CbB_Gos_Per->setEditText(" ");
    // The blank " " is turned into "0" even though 'x' itself is refused.
    EXPECT_FALSE(batch->CbB_YaL_ComKeyPress(batch->CbB_Gos_Per, u'x'));
    EXPECT_EQ(batch->CbB_Gos_Per->currentText(), "0");
    batch->CbB_InsBaseMoney->setEditText("");
    batch->CbB_InsBaseMoneyExit();
    EXPECT_EQ(batch->CbB_InsBaseMoney->currentText(), "0");
    batch->CbB_Zuf_Com->setEditText("");
    batch->CbB_YaL_ComExit(batch->CbB_Zuf_Com);
    EXPECT_EQ(batch->CbB_Zuf_Com->currentText(), "0");

    // Typed keys go through the filters: the digit takes the place of the 0.
    const auto press = [](QComboBox *box, Qt::Key key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box->lineEdit(), &event);
    };
    // Traced: "" becomes "0" and the digit replaces it to give "5"; 'a' is refused; the first '.'
    // gives "5."; the second is refused; '2' gives "5.2".
    batch->CbB_YiL_Com->setEditText("");
    press(batch->CbB_YiL_Com, Qt::Key_5, "5");
    press(batch->CbB_YiL_Com, Qt::Key_A, "a");
    press(batch->CbB_YiL_Com, Qt::Key_Period, ".");
    press(batch->CbB_YiL_Com, Qt::Key_Period, ".");
    press(batch->CbB_YiL_Com, Qt::Key_2, "2");
    EXPECT_EQ(batch->CbB_YiL_Com->currentText(), "5.2");
    batch->CbB_HouseBaseMoney->setEditText("");
    // The base box refuses '.', yet the blank has already become "0".
    press(batch->CbB_HouseBaseMoney, Qt::Key_Period, ".");
    EXPECT_EQ(batch->CbB_HouseBaseMoney->currentText(), "0");
    // A rate box keeps the 0 and appends the dot, which gives "0.".
    batch->CbB_Sey_Per->setEditText("");
    press(batch->CbB_Sey_Per, Qt::Key_Period, ".");
    EXPECT_EQ(batch->CbB_Sey_Per->currentText(), "0.");
}

TEST_F(InsuredBatchTest, TheTickedEmployeesGetFreshRowsFromTheSettings)
{
    addStaff();
    // Old values for employee 12 plus an item row in each item table; the save must overwrite the
    // first and leave the other two alone.
    db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, sState, iBaseMoney, fHouseRateCom, sMemo, tmEndTime, "
                 "iInsYears) VALUES (12, '旧名', '退保', 999, 9, '旧备注', '2020-01-01 00:00:00', 9)");
    db().execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, iFlag) VALUES (12, 1, 99)");
    db().execute("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth) VALUES (12, 2025, 12)");
    Batch batch = open();
    list(*batch, "01", 0);
    // With 13 and 14 unticked, only 11, 12 and 16 are saved.
    tick(*batch, "E013", false);
    tick(*batch, "E014", false);
    batch->SpinEdit_InsYears->setValue(3);
    // Index 0 is stored as the state "在保".
    batch->CbB_Sate->setCurrentIndex(0);
    // An unticked end picker stores a null end time, and the start date is stored with a zero
    // time.
    batch->DTP_EndTime->setChecked(false);
    batch->DTP_StartTime->setDate(QDate(2026, 2, 1));
    // With this box ticked, the memo text is stored as the remark; unticked, the remark is null,
    // as the second save shows.
    batch->ChB_SNameMemo->setChecked(true);
    batch->CbB_InsBaseMoney->setEditText("3000");
    batch->CbB_YaL_Com->setEditText("20");
    batch->CbB_YaL_Per->setEditText("8.5");
    batch->CbB_HouseBaseMoney->setEditText("");
    batch->CbB_Zuf_Com->setEditText(" ");
    save(*batch);
    EXPECT_EQ(dialogs.last().caption, "确认");
    EXPECT_EQ(dialogs.last().text, "确认要批量保存投保人员设定？确认");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(batch->CbB_HouseBaseMoney->currentText(), "0");
    // Employee 12's old name, state, years, end time and memo are all gone, so his row is rebuilt
    // from the employee record and the boxes.
    EXPECT_EQ(insured("iEmplyID, sName, sEmNo, sDeptNo, sSex, sBirthDay, sIDCard, sHuKou, sInsuranceNo, sState, "
                      "iInsYears, tmStartTime, COALESCE(tmEndTime, 'null'), sMemo"),
              QStringList({"11|员工11|E011|01|女|1990-02-03|310101199002030011|上海|S11|在保|3|2026-02-01 00:00:00|null|备注说明：",
                           "12|员工12|E012|0101|女|1990-02-03|310101199002030012|上海|S12|在保|3|2026-02-01 00:00:00|null|备注说明：",
                           "16|员工16|E016|0101|女|1990-02-03|310101199002030016|上海|S16|在保|3|2026-02-01 00:00:00|null|备注说明："}));
    // The blank housing base and the blank " " housing rate were both stored as 0.
    EXPECT_EQ(insured("iBaseMoney, fBasicEndowmentInsRateU, fBasicEndowmentInsRateP, fBasicHospInsRateU, "
                      "iHouseBaseMoney, fHouseRateCom, fHouseRatePer"),
              QStringList({"3000|20|8.5|0|0|0|0", "3000|20|8.5|0|0|0|0", "3000|20|8.5|0|0|0|0"}));
    // The item rows for 12 survive the save.
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM hrBusInsItem WHERE iEmplyID=12").toInt(), 1);
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM hrSocInsItem WHERE iEmplyID=12").toInt(), 1);
    EXPECT_EQ(batch->StatusPanel1->text(), "已保存 3 人的社保设定");
    // Box values are written back to the registry as defaults, including the blank turned to "0".
    EXPECT_EQ(platform::Registry::value("hrins_yalP"), "8.5");
    EXPECT_EQ(platform::Registry::value("hrins_zfjs"), "0");

    // Both pickers ticked and no memo: today's end date and no remark.
    batch->DTP_EndTime->setChecked(true);
    batch->ChB_SNameMemo->setChecked(false);
    batch->DTP_StartTime->setChecked(false);
    save(*batch);
    // Row 1 is employee 12: a ticked end picker stores today, an unticked start picker stores
    // null.
    EXPECT_EQ(insured("COALESCE(tmStartTime, 'null'), tmEndTime, COALESCE(sMemo, 'null')").value(1),
              "null|" + TodayStored + "|null");
}

TEST_F(InsuredBatchTest, TheSaveIsRefusedInTheOrderOfItsChecks)
{
    addStaff();
    platform::Registry::setValue("hrins_yalc", "old");
    Batch batch = open();
    batch->CbB_YaL_Com->setEditText("20");

    // Cancelling the confirmation writes no defaults.
    dialogs.answer(platform::Cancel);
    batch->TBtn_SaveClick();
    EXPECT_EQ(platform::Registry::value("hrins_yalc"), "old");
    EXPECT_EQ(batch->CbB_YaL_Per->currentText(), "0"); // the blanks became 0 before the question

    // The first Ok confirms and the second dismisses the state prompt; the registry still holds
    // "old", so the state check comes before the defaults are written.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    batch->TBtn_SaveClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请选择投保状态！");
    EXPECT_EQ(platform::Registry::value("hrins_yalc"), "old");

    batch->CbB_Sate->setCurrentIndex(2);
    dialogs.answer(platform::Ok).answer(platform::Ok);
    batch->TBtn_SaveClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请先选择部门及员工(打勾即可)！");
    // The defaults are written before the tick check refuses, and the list is still empty because
    // no node was clicked.
    EXPECT_EQ(platform::Registry::value("hrins_yalc"), "20");

    // Nothing ticked: nothing saved, nothing said, the defaults written.
    list(*batch, "01");
    // Inverting an all-ticked list leaves nothing ticked; the save then raises only the
    // confirmation and stores nobody.
    batch->TBtn_ReSelectAllClick();
    batch->CbB_YaL_Com->setEditText("21");
    const std::size_t told = dialogs.seen().size();
    save(*batch);
    EXPECT_EQ(dialogs.seen().size(), told + 1);
    EXPECT_EQ(insured("iEmplyID"), QStringList());
    EXPECT_EQ(platform::Registry::value("hrins_yalc"), "21");

    // A box that holds no number: nobody is touched.
    batch->TBtn_SelectAllClick();
    db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, iBaseMoney) VALUES (12, '旧名', 999)");
    // '-' gets past the key filter but is not a number, so the prompt names the box and nothing is
    // written; its registry default was already written.
    batch->CbB_Gos_Per->setEditText("-");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    batch->TBtn_SaveClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "工伤保险(个人%)“-”不是数字");
    EXPECT_EQ(insured("iEmplyID, sName, iBaseMoney"), QStringList({"12|旧名|999"}));
    EXPECT_EQ(platform::Registry::value("hrins_gosp"), "-");
}

TEST_F(InsuredBatchTest, AFailedEmployeeKeepsHisRowAndStopsTheBatch)
{
    addStaff();
    db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, iBaseMoney) VALUES (12, '旧名', 999)");
    db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, iBaseMoney) VALUES (16, '旧名', 999)");
    Batch batch = open();
    list(*batch, "01", 0); // 11, 12, 13, 14, 16
    batch->CbB_Sate->setCurrentIndex(0);
    batch->CbB_InsBaseMoney->setEditText("3000");
    // The trigger refuses only 12's insert. Rows are written in listed order, so 11 is stored, 12
    // keeps his old row and nobody after him is touched.
    refuseWrites(db(), "refuse_12", "INSERT", "hrInsManInfo", "NEW.iEmplyID = 12");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    batch->TBtn_SaveClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "保存数据出错！");
    EXPECT_EQ(insured("iEmplyID, sName, iBaseMoney"), QStringList({"11|员工11|3000", "12|旧名|999", "16|旧名|999"}));
    allowWrites(db(), "refuse_12", "hrInsManInfo");

    // Now 16's old row can't be removed, so 11 to 14 are stored, 16 keeps his row and the same
    // error shows.
    refuseWrites(db(), "refuse_16", "DELETE", "hrInsManInfo", "OLD.iEmplyID = 16");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    batch->TBtn_SaveClick();
    EXPECT_EQ(dialogs.last().text, "保存数据出错！");
    EXPECT_EQ(insured("iEmplyID, sName, iBaseMoney"),
              QStringList({"11|员工11|3000", "12|员工12|3000", "13|员工13|3000", "14|员工14|3000", "16|旧名|999"}));
}

// After the list showed them, another computer renamed 员工12 and deleted
// 员工14: the batch stores nothing, one box says so, and the list is read
// again, each employee it still lists ticked as he was.
TEST_F(InsuredBatchTest, ABatchOverEmployeesAnotherComputerChangedStoresNothingAndListsThemAgain)
{
    addStaff();
    Batch batch = open();
    list(*batch, "01", 0); // 11, 12, 13, 14, 16
    tick(*batch, "E013", false);
    batch->CbB_Sate->setCurrentIndex(0);
    // These changes go through runOn after the list was read.
    runOn(env.location(), "UPDATE sthrEmployee SET sName='员工十二' WHERE iEmplyID=12");
    runOn(env.location(), "UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=14");
    const std::size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok).answer(platform::Ok);
    batch->TBtn_SaveClick();
    // Two dialogs: the confirmation and the refusal. Nothing is stored, not even the unchanged 11
    // and 16.
    EXPECT_EQ(dialogs.seen().size(), before + 2);
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    EXPECT_EQ(insured("iEmplyID"), QStringList());
    // The relisting drops 14, whose flag of 1 the category leaves out, and shows the new name for
    // 12.
    EXPECT_EQ(listed(*batch), QStringList({"E011", "E012", "E013", "E016"}));
    EXPECT_EQ(listed(*batch, 1).value(1), "员工十二");
    QStringList ticks;
    for (int i = 0; i < batch->LV_Main->topLevelItemCount(); ++i)
        ticks << (batch->LV_Main->topLevelItem(i)->checkState(0) == Qt::Checked ? "✓" : "");
    // Ticks carry over by employee, so 13 stays unticked.
    EXPECT_EQ(ticks, QStringList({"✓", "✓", "", "✓"}));
}

TEST_F(InsuredBatchTest, ColumnsSortBothWaysAndTheTicksCanBeSetOrTurned)
{
    addStaff();
    addEmployee(17, "01", 2, "阿明");
    Batch batch = open();
    list(*batch, "01", 0);
    // The first click on a column sorts it descending.
    batch->LV_MainColumnClick(1);
    EXPECT_FALSE(batch->SortAscending);
    EXPECT_EQ(batch->SortColumn, 1);
    EXPECT_EQ(listed(*batch, 1).first(), "员工16");
    // Ascending puts 阿明 first, ahead of every 员工 name.
    EXPECT_EQ(listed(*batch, 1).last(), "阿明");
    batch->LV_MainColumnClick(1);
    EXPECT_TRUE(batch->SortAscending);
    EXPECT_EQ(listed(*batch, 1).first(), "阿明");
    // Tinted by place: the second, fourth, ... row, whatever the order.
    EXPECT_TRUE(batch->LV_Main->alternatingRowColors());

    tick(*batch, "E011", false);
    // Inverting after unticking E011 leaves only E011 ticked; select all then ticks all six rows.
    batch->TBtn_ReSelectAllClick();
    EXPECT_EQ(TDMhrms::CheckedCount(batch->LV_Main), 1);
    batch->TBtn_SelectAllClick();
    EXPECT_EQ(TDMhrms::CheckedCount(batch->LV_Main), 6);
}
