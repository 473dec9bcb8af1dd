/*
 * Exercises the insured-person editor against a seeded test database and the shared insurance
 * record set that the editor edits in place. The fixture seeds two employees and two insurance
 * rows (ids 2 and 3) and opens that set. Each test first puts the set in the state the register
 * would leave it in: an appended row for a new person, or a located row for a stored one. It then
 * creates and shows the editor, calls its handlers directly and answers its message boxes from the
 * scripted dialogs queue. Results are checked on the widgets, the set's state, the table rows and
 * the registry keys that hold the boxes' defaults.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "hr_records/insurance/fm_edit_ins_man.h"
#include "platform/registry.h"
#include "platform/widgets/checked_date_edit.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using InsManEditor = std::unique_ptr<TFmEditInsMan>;
using State = platform::RecordSet::State;

namespace {

// The day a new person starts on. The first test expects the start picker to show it, and a save
// stores it as 2026-01-15 00:00:00.
const QDate InsManToday(2026, 1, 15);

class InsuredPersonEditorTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        addEmployee(1, "E001", "张三", "0001", "财务部");
        addEmployee(2, "E002", "李四", "000101", "会计科");
        // Employee 2 already has a full row with both dates, some rates and a memo. It serves as
        // the stored person and as the duplicate that a pick must refuse.
        db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState, iBaseMoney, iInsYears, "
                     "fBasicEndowmentInsRateU, fHouseRateCom, tmStartTime, tmEndTime, sMemo) VALUES "
                     "(2, '李四', '000101', '退保', 3000, 4, 20, 0.5, '2020-03-01 00:00:00', "
                     "'2025-12-31 00:00:00', '旧备注')");
        // Row 3 has no employee record and no dates, and its state is not one of the state box's
        // three entries.
        db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState, iBaseMoney) "
                     "VALUES (3, '王五', '0001', '停保', 1000)");
        set().setSql("select * from hrInsManInfo order by iEmplyID");
        set().open();
    }

    // The editor reads and writes this same connection and query. The tests move and inspect the
    // set to see what the editor did to it.
    platform::Database &db() { return dm().ADOConnectionHrms; }
    platform::RecordSet &set() { return dm().ADOQryInsMan; }

    void addEmployee(int id, const QString &no, const QString &name, const QString &deptNo, const QString &dept)
    {
        // The sex, birthday, ID card, insurance number and household values are the same for every
        // employee. The pick test expects exactly these values in the copied row.
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sBirthDay, "
                     "sIDCard, sInsuranceNo, sHuKou, iflag) VALUES (:Id, :No, :Name, :DeptNo, :Dept, '男', "
                     "'1980-01-01', '110101198001011237', 'SB01', '北京', 2)",
                     {{"Id", id}, {"No", no}, {"Name", name}, {"DeptNo", deptNo}, {"Dept", dept}});
    }

    // The register's protocol: a new person is an appended row.
    InsManEditor newPerson()
    {
        set().append();
        // The row is appended before the editor exists, so the editor opens on a set in insert
        // state. The first test shows that as state 在保 with the start picker ticked on today.
        auto editor = std::make_unique<TFmEditInsMan>();
        editor->show();
        return editor;
    }

    // The register's protocol for an edit: the set on the row, no person choice.
    InsManEditor storedPerson(int id)
    {
        // Locating must succeed, or the editor would open on whatever row was current.
        EXPECT_TRUE(set().locate({"iEmplyID"}, {id}));
        auto editor = std::make_unique<TFmEditInsMan>();
        // The editor does not disable the person choice itself when it opens on a stored row, so
        // the fixture does it here, as the register would.
        editor->SBtn_SelectName->setEnabled(false);
        editor->show();
        return editor;
    }

    void pick(int id, const QString &name, const QString &dept)
    {
        // This queues the answer for the next modal dialog, so it must come before the click that
        // opens the picker. The callback checks that the picker is the employee selector opened
        // with AddAllNode 1, then fills in its results as a choice would.
        dialogs.answerModal(QDialog::Accepted, [=](QDialog &d) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(d);
            EXPECT_EQ(picker.AddAllNode, 1);
            picker.EmplyID = id;
            picker.EmplyName = name;
            picker.EmplyDept = dept;
        });
    }

    // Chooses employee 1 and types a base: a new person ready to save.
    InsManEditor readyNewPerson()
    {
        // A chosen person and a typed base are the two fields the save insists on; see the
        // empty-name and empty-base test.
        InsManEditor editor = newPerson();
        pick(1, "张三", "财务部");
        editor->SBtn_SelectNameClick();
        type(editor->DBCBox_BaseMoney, "3000");
        return editor;
    }

    // Replaces the text as typing does, so that the row takes it.
    static void type(QLineEdit *box, const QString &text)
    {
        // Selecting everything first makes the insert replace the whole text, so inserting an
        // empty string clears the box.
        box->selectAll();
        box->insert(text);
    }
    // This works only on editable boxes, because a non-editable QComboBox has no line edit.
    static void type(QComboBox *box, const QString &text) { type(box->lineEdit(), text); }

    static QStringList entries(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    QString stored(int id, const QString &column)
    {
        // This reads the table rather than the set, so it sees only what a save actually posted.
        // The column is spliced into the SQL, which lets callers pass expressions such as
        // COALESCE(tmEndTime, 'null').
        return scalarOn(env.location(), "SELECT " + column + " FROM hrInsManInfo WHERE iEmplyID=:Id", {{"Id", id}})
            .toString();
    }
    // After SetUp this is 2, the seeded rows for ids 2 and 3.
    int rows() { return scalarOn(env.location(), "SELECT COUNT(*) FROM hrInsManInfo").toInt(); }
};

void setDefaults()
{
    // These are the registry keys behind the editor's default boxes, in the same order as
    // defaultBoxes(). The first test compares them position by position. The empty value for
    // hrins_seyp shows that an empty default leaves its column null.
    const char *values[][2] = {{"hrins_tbjs", "2800"}, {"hrins_yalc", "20"}, {"hrins_yalP", "8"},
                               {"hrins_yilc", "10"},   {"hrins_yilp", "2"},  {"hrins_siyc", "1"},
                               {"hrins_siyp", "0.5"},  {"hrins_seyc", "0.8"}, {"hrins_seyp", ""},
                               {"hrins_gosc", "0.6"},  {"hrins_gosp", "0"},  {"hrins_zfjs", "3200"},
                               {"hrins_zufc", "12"},   {"hrins_zufp", "12"}};
    for (const auto &v : values)
        platform::Registry::setValue(QString::fromLatin1(v[0]), QString::fromUtf8(v[1]));
}

} // namespace

TEST_F(InsuredPersonEditorTest, APersonFromTheRegisterStartsInsuredTodayAndOneFromNewWithTheDefaults)
{
    // The defaults are in place before the editor opens, yet the register's new row shows empty
    // boxes. Only a row made by 新增 takes the defaults.
    setDefaults();
    InsManEditor editor = newPerson();
    EXPECT_EQ(FmEditInsMan, editor.get());
    EXPECT_EQ(editor->windowTitle(), "投保人");
    EXPECT_EQ(editor->DBCBox_State->currentText(), "在保");
    EXPECT_EQ(set().value("sState").toString(), "在保");
    EXPECT_TRUE(editor->DTP_StartTime->isChecked());
    EXPECT_EQ(editor->DTP_StartTime->date(), InsManToday);
    EXPECT_FALSE(editor->DTP_EndTime->isChecked());
    for (QComboBox *box : editor->defaultBoxes())
        EXPECT_EQ(box->currentText(), "") << box->objectName().toStdString();
    EXPECT_EQ(editor->DBEdit_Name->text(), "");
    EXPECT_TRUE(editor->SBtn_SelectName->isEnabled());

    // "新增" on the untouched new row asks first; No drops it.
    const int before = set().recordCount();
    // Even an untouched new row triggers the save prompt. No discards the row before the editor
    // appends the next one.
    dialogs.answer(platform::No);
    editor->BitBtn_NewClick();
    EXPECT_EQ(dialogs.last().text, "是否保存修改的记录？");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No | platform::Cancel);
    // The count is unchanged because the dropped row is replaced by a newly appended one.
    EXPECT_EQ(set().recordCount(), before); // one dropped, one appended
    EXPECT_EQ(set().state(), State::Insert);
    // A row from 新增 has no state at all, unlike the register's new row, which starts as 在保.
    EXPECT_EQ(editor->DBCBox_State->currentIndex(), -1);
    EXPECT_TRUE(set().isNull("sState"));
    const QStringList expected = {"2800", "20", "8", "10", "2", "1", "0.5", "0.8", "", "0.6", "0", "3200", "12", "12"};
    QStringList shown;
    for (QComboBox *box : editor->defaultBoxes())
        shown << box->currentText();
    EXPECT_EQ(shown, expected);
    // The defaults are written into the row's columns, not only into the boxes.
    EXPECT_EQ(set().value("iBaseMoney").toString(), "2800");
    EXPECT_EQ(set().value("fBasicEndowmentInsRateP").toString(), "8");
    EXPECT_TRUE(set().isNull("fMaternityInsRateP")); // an empty default leaves the column empty
    // Destroying the editor must clear the global FmEditInsMan pointer, which the editor had set
    // to itself.
    editor.reset();
    EXPECT_EQ(FmEditInsMan, nullptr);
}

TEST_F(InsuredPersonEditorTest, AStoredPersonShowsItsDatesAndStateOrNoneOfThem)
{
    {
        // The braces destroy this editor before the one for row 3 is created.
        InsManEditor editor = storedPerson(2);
        EXPECT_EQ(editor->DBEdit_Name->text(), "李四");
        EXPECT_EQ(editor->DBEdit_InsYears->text(), "4");
        EXPECT_EQ(editor->DBCBox_State->currentText(), "退保");
        EXPECT_TRUE(editor->DTP_StartTime->isChecked());
        EXPECT_EQ(editor->DTP_StartTime->date(), QDate(2020, 3, 1));
        EXPECT_TRUE(editor->DTP_EndTime->isChecked());
        EXPECT_EQ(editor->DTP_EndTime->date(), QDate(2025, 12, 31));
        EXPECT_EQ(editor->DBCBox_BaseMoney->currentText(), "3000");
        EXPECT_EQ(editor->DBCBox_BasicEndowmentInsRateU->currentText(), "20");
        EXPECT_EQ(editor->DBCBox_HouseBMComRate->currentText(), "0.5");
        // The box is empty because the seeded row has no housing base.
        EXPECT_EQ(editor->DBCBox_HouseBaseMoney->currentText(), "");
        EXPECT_EQ(editor->DBMemo->toPlainText(), "旧备注");
        EXPECT_FALSE(editor->SBtn_SelectName->isEnabled());
        EXPECT_EQ(set().state(), State::Browse);
    }
    InsManEditor editor = storedPerson(3);
    // With no stored dates, both pickers open unticked.
    EXPECT_FALSE(editor->DTP_StartTime->isChecked());
    EXPECT_FALSE(editor->DTP_EndTime->isChecked());
    EXPECT_EQ(editor->DBCBox_State->currentIndex(), -1); // "停保" is none of the three
    EXPECT_EQ(set().state(), State::Browse);
    // Closing an untouched stored person asks nothing.
    editor->BitBtn_CloseClick();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(InsuredPersonEditorTest, ChoosingAPersonCopiesTheEmployeeOrRefusesOneAlreadyInsured)
{
    InsManEditor editor = newPerson();
    // A rejected picker leaves both the name and the employee id untouched.
    dialogs.answerModal(QDialog::Rejected);
    editor->SBtn_SelectNameClick();
    EXPECT_EQ(editor->DBEdit_Name->text(), "");
    EXPECT_TRUE(set().isNull("iEmplyID"));

    pick(1, "张三", "财务部");
    editor->SBtn_SelectNameClick();
    EXPECT_EQ(editor->DBEdit_Name->text(), "张三");
    // sEmNo is filled from the employee's sEmplyNo, and the other columns keep their employee
    // names.
    const QStringList copied = {"iEmplyID", "sName", "sEmNo", "sDeptNo", "sSex", "sBirthDay",
                                "sIDCard",  "sInsuranceNo", "sHuKou"};
    QStringList values;
    for (const QString &column : copied)
        values << set().value(column).toString();
    EXPECT_EQ(values, QStringList({"1", "张三", "E001", "0001", "男", "1980-01-01", "110101198001011237", "SB01",
                                   "北京"}));

    // Someone with a row: told, and the name box emptied so that the save refuses.
    pick(2, "李四", "会计科");
    dialogs.answer(platform::Ok);
    editor->SBtn_SelectNameClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "[李四/会计科]社保设置已经存在,不能重复设置\r如果需要修改，请在列表中重新选择修改");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok);
    EXPECT_EQ(editor->DBEdit_Name->text(), "");
    // A typed base is not enough: the emptied name alone makes the save refuse.
    type(editor->DBCBox_BaseMoney, "3000");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(editor->BitBtn_SaveClick());
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "投保人不能为空！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(rows(), 2);
}

TEST_F(InsuredPersonEditorTest, ANewPersonIsSavedWithTheDayAndTypedNumbers)
{
    InsManEditor editor = readyNewPerson();
    type(editor->DBEdit_InsYears, "3");
    type(editor->DBCBox_BasicHospInsRateP, "2.5");
    // The memo's line break is stored unchanged.
    editor->DBMemo->setPlainText("第一行\n第二行");
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(editor->BitBtn_SaveClick());
    EXPECT_EQ(dialogs.last().caption, "信息");
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);
    // rowTexts joins each row's columns with "|". COALESCE makes the null end date visible as the
    // word null.
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, sEmNo, sState, iBaseMoney, iInsYears, fBasicHospInsRateP, "
                             "tmStartTime, COALESCE(tmEndTime, 'null'), sMemo FROM hrInsManInfo WHERE iEmplyID=1"),
              QStringList({"1|E001|在保|3000|3|2.5|2026-01-15 00:00:00|null|第一行\n第二行"}));
    // A successful save returns the set to browse, disables the person choice and clears the
    // start-change flag.
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_FALSE(editor->SBtn_SelectName->isEnabled());
    EXPECT_FALSE(editor->StartTimeChanged);
}

TEST_F(InsuredPersonEditorTest, TheSaveRefusesAnEmptyNameOrBaseWithoutWritingTheDefaults)
{
    // The registry value "old" reveals whether a refused save writes the boxes' defaults. This box
    // is the one backed by hrins_yalc.
    platform::Registry::setValue("hrins_yalc", "old");
    InsManEditor editor = newPerson();
    type(editor->DBCBox_BasicEndowmentInsRateU, "20");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(editor->BitBtn_SaveClick());
    EXPECT_EQ(dialogs.last().text, "投保人不能为空！");

    pick(1, "张三", "财务部");
    editor->SBtn_SelectNameClick();
    // A base made only of spaces counts as empty.
    type(editor->DBCBox_BaseMoney, "  ");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(editor->BitBtn_SaveClick());
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "投保基数金额不能为空！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    // A save refused for an empty field writes no defaults. A save that fails on a number does
    // write them; see the next test.
    EXPECT_EQ(platform::Registry::value("hrins_yalc"), "old");
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(editor->SBtn_SelectName->isEnabled());
}

TEST_F(InsuredPersonEditorTest, ABoxThatHoldsNoNumberFailsTheSaveAndKeepsTheRowPending)
{
    // Each case names the box through a member pointer, the text to type and the exact error. The
    // base must be an integer, the other boxes any number, and an overflowing value gets its own
    // range message.
    struct Case {
        QComboBox *TFmEditInsMan::*box;
        const char *text;
        const char *message;
    } cases[] = {
        {&TFmEditInsMan::DBCBox_BaseMoney, "12.5", "保存失败:投保基数“12.5”不是整数"},
        {&TFmEditInsMan::DBCBox_HouseBaseMoney, "3千", "保存失败:住房公积金基数“3千”不是数字"},
        {&TFmEditInsMan::DBCBox_LabourInsRateP, "-", "保存失败:工伤保险(个人%)“-”不是数字"},
        {&TFmEditInsMan::DBCBox_HouseBMComRate, "1.2.3", "保存失败:住房公积金(单位%)“1.2.3”不是数字"},
        {&TFmEditInsMan::DBCBox_HouseBaseMoney, "1e400", "保存失败:数值超出范围：住房公积金基数"},
        {&TFmEditInsMan::DBCBox_LabourInsRateP, "-1e999", "保存失败:数值超出范围：工伤保险(个人%)"},
    };
    InsManEditor editor = readyNewPerson();
    for (const Case &c : cases) {
        // The member pointer is applied to the editor to get the box under test.
        QComboBox *box = (*editor).*c.box;
        type(box, QString::fromUtf8(c.text));
        dialogs.answer(platform::Ok);
        EXPECT_FALSE(editor->BitBtn_SaveClick()) << c.text;
        EXPECT_EQ(dialogs.last().caption, "错误");
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
        EXPECT_EQ(rows(), 2);
        EXPECT_EQ(set().state(), State::Insert);
        EXPECT_EQ(editor->DBEdit_Name->text(), "张三");
        EXPECT_TRUE(editor->SBtn_SelectName->isEnabled());
        // The failed save still wrote the boxes as defaults.
        EXPECT_EQ(platform::Registry::value("hrins_tbjs"), editor->DBCBox_BaseMoney->currentText());
        // Each bad box is put back (the base to 3000, the others cleared) so that the next case
        // fails only on its own box.
        type(box, box == editor->DBCBox_BaseMoney ? QStringLiteral("3000") : QString());
    }
    // The spaces are trimmed. The column stores 7, the box shows 7, and hrins_zufp, the key behind
    // this box, becomes 7.
    type(editor->DBCBox_HouseBMPerRate, " 7 ");
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(editor->BitBtn_SaveClick());
    EXPECT_EQ(stored(1, "iBaseMoney"), "3000");
    EXPECT_EQ(stored(1, "fHouseRatePer"), "7");
    // A cleared rate box leaves its column null, which the COALESCE turns into -1.
    EXPECT_EQ(stored(1, "COALESCE(fLabourInsRateP, -1)"), "-1");
    EXPECT_EQ(editor->DBCBox_HouseBMPerRate->currentText(), "7"); // the stored value shown
    EXPECT_EQ(platform::Registry::value("hrins_zufp"), "7");
}

TEST_F(InsuredPersonEditorTest, AFailedWriteIsToldRolledBackAndCanBeSavedAgain)
{
    // Every insert into the table now fails with the given message, which the editor's error text
    // must carry.
    refuseWrites(db(), "no_insert", "INSERT", "hrInsManInfo", {}, "磁盘已满");
    InsManEditor editor = readyNewPerson();
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(editor->BitBtn_SaveClick());
    EXPECT_TRUE(dialogs.last().text.startsWith("保存失败:")) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains("磁盘已满"));
    EXPECT_EQ(set().state(), State::Insert);
    // A depth of 0 after the failure shows that the save's transaction was rolled back, not left
    // open.
    EXPECT_EQ(db().transactionDepth(), 0);
    allowWrites(db(), "no_insert", "hrInsManInfo");
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(editor->BitBtn_SaveClick());
    // Once writes are allowed, the same pending row saves, making three rows.
    EXPECT_EQ(rows(), 3);
}

TEST_F(InsuredPersonEditorTest, TickingAndUntickingThePickersOfAStoredPerson)
{
    InsManEditor editor = storedPerson(2);
    editor->DTP_EndTime->setChecked(false);
    // Leaving the picker compares it with the stored date. Unticking a stored end date counts as a
    // change, while the start date stays unflagged.
    editor->DTP_EndTimeExit();
    EXPECT_TRUE(editor->EndTimeChanged);
    EXPECT_FALSE(editor->StartTimeChanged);
    dialogs.answer(platform::Ok);
    // The save stores the end date as null, clears its flag and leaves the start date as it was.
    EXPECT_TRUE(editor->BitBtn_SaveClick());
    EXPECT_FALSE(editor->EndTimeChanged);
    EXPECT_EQ(stored(2, "COALESCE(tmEndTime, 'null')"), "null");
    EXPECT_EQ(stored(2, "tmStartTime"), "2020-03-01 00:00:00");

    editor->DTP_EndTime->setChecked(true);
    editor->DTP_EndTime->setDate(QDate(2026, 2, 28));
    editor->DTP_StartTime->setChecked(false);
    dialogs.answer(platform::Ok);
    // Neither picker was left, so the flags were never set here, yet both changes are stored.
    EXPECT_TRUE(editor->BitBtn_SaveClick()); // compared again in the save, without leaving the pickers
    EXPECT_EQ(stored(2, "tmEndTime"), "2026-02-28 00:00:00");
    EXPECT_EQ(stored(2, "COALESCE(tmStartTime, 'null')"), "null");

    editor->DTP_StartTime->setChecked(true);
    editor->DTP_StartTime->setDate(QDate(2021, 7, 9));
    editor->DTP_StartTimeExit();
    EXPECT_TRUE(editor->StartTimeChanged);
    // The start was stored as null by the last save, so unticking it matches the stored value
    // again.
    editor->DTP_StartTime->setChecked(false); // back as stored: no longer a change
    editor->DTP_StartTimeExit();
    EXPECT_FALSE(editor->StartTimeChanged);
}

TEST_F(InsuredPersonEditorTest, AnUnchangedPersonPostsNothingYetReportsSuccessAndWritesTheDefaults)
{
    // Any update of the table now fails. The save below still succeeds, which shows that an
    // unchanged row posts no update.
    refuseWrites(db(), "no_update", "UPDATE", "hrInsManInfo");
    InsManEditor editor = storedPerson(2);
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(editor->BitBtn_SaveClick());
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    // The defaults come from row 2's boxes: the base 3000, the rate 20 and the housing rate 0.5.
    // The empty housing base is still written as a key with an empty value.
    EXPECT_EQ(platform::Registry::value("hrins_tbjs"), "3000");
    EXPECT_EQ(platform::Registry::value("hrins_yalc"), "20");
    EXPECT_EQ(platform::Registry::value("hrins_zufc"), "0.5");
    EXPECT_EQ(platform::Registry::value("hrins_zfjs"), "");
    EXPECT_TRUE(platform::Registry::contains("hrins_zfjs"));

    // A typed change now reaches the refusing table and fails.
    type(editor->DBEdit_InsYears, "5");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(editor->BitBtn_SaveClick());
    // The failed update leaves the set in edit state and the stored years at 4.
    EXPECT_EQ(set().state(), State::Edit);
    EXPECT_EQ(stored(2, "iInsYears"), "4");
}

TEST_F(InsuredPersonEditorTest, NewAndCloseAskAboutUnsavedChanges)
{
    // A date change alone on a stored person: Cancel keeps everything.
    InsManEditor editor = storedPerson(2);
    // A changed date on its own is enough to count as an unsaved change.
    editor->DTP_EndTime->setDate(QDate(2026, 3, 31));
    dialogs.answer(platform::Cancel);
    editor->BitBtn_CloseClick();
    EXPECT_EQ(dialogs.last().caption, "确认");
    EXPECT_EQ(dialogs.last().text, "是否保存修改的记录？");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Question);
    EXPECT_TRUE(editor->isVisible());
    // Cancel on 新增 appends nothing and stays on row 2.
    dialogs.answer(platform::Cancel);
    editor->BitBtn_NewClick();
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_EQ(set().value("iEmplyID").toInt(), 2);

    // Yes on "新增" saves, then a new row takes the defaults.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_NewClick();
    EXPECT_EQ(stored(2, "tmEndTime"), "2026-03-31 00:00:00");
    EXPECT_EQ(set().state(), State::Insert);
    EXPECT_TRUE(editor->SBtn_SelectName->isEnabled());
    // The new row shows 3000 because the save of row 2 had just written hrins_tbjs as 3000.
    EXPECT_EQ(editor->DBCBox_BaseMoney->currentText(), "3000"); // written by that save

    // Yes with a refused save keeps the window and the new row.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_CloseClick();
    EXPECT_EQ(dialogs.last().text, "投保人不能为空！");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(set().state(), State::Insert);
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_NewClick();
    EXPECT_EQ(dialogs.last().text, "投保人不能为空！");
    EXPECT_EQ(set().state(), State::Insert);
    // The refused 新增 leaves the pending row in place and appends no second one: three rows, two of
    // them stored.
    EXPECT_EQ(set().recordCount(), 3);

    // No drops the new row and closes.
    dialogs.answer(platform::No);
    // close() asks the same question as the close button. No drops the new row and lets the window
    // close.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_EQ(set().recordCount(), 2);
    EXPECT_EQ(rows(), 2);
}

TEST_F(InsuredPersonEditorTest, YesOnCloseSavesANewPersonAndCloses)
{
    InsManEditor editor = readyNewPerson();
    // Yes answers the save prompt, and Ok answers the success box, after which the window closes.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_CloseClick();
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(1, "sName"), "张三");
}

TEST_F(InsuredPersonEditorTest, TheBoxesOfferTheCodeListsOrTheirDesignedEntries)
{
    {
        InsManEditor editor = newPerson();
        // With the code table present, the boxes list its entries. The housing base offers the
        // same entries as the insurance base.
        EXPECT_EQ(entries(editor->DBCBox_BaseMoney), QStringList({"3000", "4000", "5000", "6000", "8000"}));
        EXPECT_EQ(entries(editor->DBCBox_HouseBaseMoney), entries(editor->DBCBox_BaseMoney));
        EXPECT_EQ(entries(editor->DBCBox_LabourInsRateU).value(1), "0.5");
        EXPECT_EQ(editor->DBCBox_State->count(), 3);
        set().cancel();
    }
    // The table is renamed away only while the editor opens, so that only the loading of its
    // entries finds the table missing.
    db().execute("ALTER TABLE sthrmsBaseInfo RENAME TO sthrmsBaseInfoGone");
    InsManEditor editor = newPerson();
    db().execute("ALTER TABLE sthrmsBaseInfoGone RENAME TO sthrmsBaseInfo");
    // Without the table, both base boxes fall back to fifteen fixed entries from 800 to 3600 in
    // steps of 200, and the rate boxes stay empty.
    EXPECT_EQ(entries(editor->DBCBox_BaseMoney),
              QStringList({"800", "1000", "1200", "1400", "1600", "1800", "2000", "2200", "2400", "2600", "2800",
                           "3000", "3200", "3400", "3600"}));
    EXPECT_EQ(entries(editor->DBCBox_HouseBaseMoney).size(), 15);
    EXPECT_EQ(editor->DBCBox_BasicEndowmentInsRateU->count(), 0);
    EXPECT_EQ(editor->DBCBox_BaseMoney->currentText(), "");
    // The missing table is not reported; no message box appears.
    EXPECT_TRUE(dialogs.seen().empty()); // no message
}

TEST_F(InsuredPersonEditorTest, TheOpenerAppendsForANewPersonAndDropsWhatWasLeftUnsaved)
{
    set().locate({"iEmplyID"}, {3});
    // The opener shows the editor modally. Rejecting it stands in for closing it, after the
    // callback has checked the appended row and the enabled person choice.
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditInsMan &>(d);
        EXPECT_EQ(FmEditInsMan, &editor);
        EXPECT_TRUE(editor.SBtn_SelectName->isEnabled());
        EXPECT_EQ(set().state(), State::Insert);
        EXPECT_EQ(set().recordCount(), 3);
    });
    // With true, the opener appends a row, even though row 3 is current. After the window closes,
    // the opener drops the unsaved row and clears the global pointer.
    ShowEditInsMan(nullptr, true);
    EXPECT_EQ(FmEditInsMan, nullptr);
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_EQ(set().recordCount(), 2);

    // With false, the opener edits the current row 3 without appending and opens with the person
    // choice disabled.
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        EXPECT_FALSE(dynamic_cast<TFmEditInsMan &>(d).SBtn_SelectName->isEnabled());
        EXPECT_EQ(set().value("iEmplyID").toInt(), 3);
    });
    ShowEditInsMan(nullptr, false);
}
