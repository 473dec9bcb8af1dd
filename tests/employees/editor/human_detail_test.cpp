/*
 * Drives the employee record editor against a test database, one behaviour per test: the proposed
 * employee number, the ID card check, work ages and the lunar birthday, the refusals of a save
 * (headcount, rights, duplicate number, missing fields, another copy's change) and the round trip
 * of every column and the name/value pairs. SetUp opens the database with version 8.6 and the
 * administrators' group before every test. Editors come from open or newRecord, and the answers to
 * the boxes a step will raise are queued in order before that step runs. Results are checked
 * against the recorded boxes and against rows read back with scalarOn or rowTexts.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/frm_dept_select.h"
#include "employees/editor/frm_human_detail.h"
#include "employees/employee_table.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/date_mask_edit.h"
#include "support/blocked_windows.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using Window = std::unique_ptr<TFrmHumanDetail>;

namespace {

// Encodes a solid 12 by 15 image in the given format, so passing "JPG" gives JPEG bytes despite
// the function's name. Tests compare a stored photo byte for byte with a second call using the
// same colour and format.
QByteArray pngBytes(QColor colour, const char *format = "PNG")
{
    QImage image(12, 15, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so the array holds the encoded image once save
    // returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Each test starts from SetUp's globals. A test that changes DbVersion or CurrentGroup, as the
// refusal test does, relies on the next SetUp to restore them.
class HumanDetailTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // At 8.6 the group's rights apply. The refusal test lowers it to 8.0, where the editor
        // grants no right at all.
        DbVersion = 8.6;
        // Saves need this group's rights to pass. The numbering test switches to a group without
        // rights to force a refusal.
        CurrentGroup = "系统管理员";
    }

    // The connection the editor itself uses. stored and employees read through scalarOn on
    // env.location() instead, apart from this connection.
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Id 0 gives a blank new record. Showing the window lets the closing tests check isVisible.
    Window open(int id)
    {
        auto w = std::make_unique<TFrmHumanDetail>();
        w->setRecordId(id);
        w->show();
        return w;
    }

    // Inserts with bound values. Flag 2, the default, is the on-the-job state; flag 1 marks a
    // deleted row, which the card and duplicate-number checks pass over.
    void addEmployee(int id, const QString &number, const QString &name, int flag = 2, const QString &card = {})
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, sDeptNo, sSex, iflag, sIDCard, "
                     "fTitleCount) VALUES (:Id, :No, :Name, '财务部', '0001', '男', :Flag, :Card, 0)",
                     {{"Id", id}, {"No", number}, {"Name", name}, {"Flag", flag}, {"Card", card}});
    }

    // A new record ready to save: number, name, sex and department.
    Window newRecord(const QString &number = "900001")
    {
        Window w = open(0);
        w->edtEmplyNo->setText(number);
        w->edtName->setText("王五");
        // Sex and department are two boxes that a save refuses when empty, as the refusal cases
        // show.
        w->setBoxText("sSex", "男");
        w->edtDept->setText("财务部");
        // The department code shown here is what ends up in sDeptNo, as the round-trip test
        // checks.
        w->Lbl_sSortNo->setText("0001");
        return w;
    }

    // Counts every row whatever its iflag, so deleted rows are included.
    int employees() { return scalarOn(env.location(), "SELECT COUNT(*) FROM sthrEmployee").toInt(); }
    // The column name is concatenated into the SQL, so only fixed names from the tests are passed;
    // the id is bound. Results are returned as text.
    QString stored(int id, const QString &column)
    {
        return scalarOn(env.location(), "SELECT " + column + " FROM sthrEmployee WHERE iEmplyID=:Id", {{"Id", id}})
            .toString();
    }
};

// Without a setting, the proposal is the greatest iEmplyID plus one, padded to six digits. Worked
// case: 1233 gives 1234, shown as 001234. Once 1234566 is the greatest, the next is 1234567, which
// is cut to its last six digits, 234567.
TEST_F(HumanDetailTest, TheProposedNumberFollowsTheSettingAndTheSeedAdvancesOnlyAfterASave)
{
    addEmployee(1233, "A", "甲");
    EXPECT_EQ(open(0)->edtEmplyNo->text(), "001234"); // one above the greatest id
    addEmployee(1234566, "B", "乙");
    EXPECT_EQ(open(0)->edtEmplyNo->text(), "234567"); // the last six digits

    // Setting emautno to 1 switches to the seed kept in emnobeg. NewEmployeeNo pads 25 to 000025.
    platform::Registry::setValue("emautno", "1");
    platform::Registry::setValue("emnobeg", "25");
    {
        // Under the seed setting a new record opens with no number proposed, so the test fills it
        // by calling NewEmployeeNo.
        Window w = newRecord("");
        EXPECT_EQ(w->edtEmplyNo->text(), "");
        w->edtEmplyNo->setText(w->NewEmployeeNo());
        EXPECT_EQ(w->edtEmplyNo->text(), "000025");
        // LoadUserRights reloads the rights for the new group, which here removes the right to
        // add. The save is therefore refused before the seed is touched.
        CurrentGroup = "没有权限的组";
        w->LoadUserRights();
        dialogs.answer(platform::Ok);
        EXPECT_FALSE(w->SBtn_SaveClick()); // refused: the seed stays
        EXPECT_EQ(platform::Registry::value("emnobeg"), "25");
        CurrentGroup = "系统管理员";
        w->LoadUserRights();
        dialogs.answer(platform::Ok);
        // Only this successful save moves the seed from 25 to 26.
        EXPECT_TRUE(w->SBtn_SaveClick());
        EXPECT_EQ(platform::Registry::value("emnobeg"), "26");
    }
    // A blank seed is read as 0 and gives 000000. The save succeeds, yet the setting keeps its
    // blank value.
    platform::Registry::setValue("emnobeg", " ");
    Window empty = newRecord();
    empty->edtEmplyNo->setText(empty->NewEmployeeNo());
    EXPECT_EQ(empty->edtEmplyNo->text(), "000000");
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(empty->SBtn_SaveClick());
    EXPECT_EQ(platform::Registry::value("emnobeg"), " "); // a seed of 0 is not advanced
}

TEST_F(HumanDetailTest, TheCardCheckFillsBirthdayAndSexAndWarnsOfOtherHolders)
{
    // The stored card ends in an upper-case X. The fresh record below types a lower-case x and
    // still finds this holder.
    addEmployee(1, "000001", "张三", 2, "11010119800101123X");
    addEmployee(2, "000002", "李四", 1, "320102198512311248"); // deleted: never a holder
    Window w = open(1);
    // The record itself is no duplicate; a final x matches a stored X.
    w->CheckIDCard("11010119800101123X");
    EXPECT_TRUE(dialogs.seen().empty());
    // This card is held only by deleted record 2, so no box appears. The card fills the birthday
    // from its digits 7 to 14, so 19851231 becomes 1985-12-31, and it also fills the sex.
    w->CheckIDCard("320102198512311248");
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(w->boxText("sBirthDay"), "1985-12-31");
    EXPECT_EQ(w->boxText("sSex"), "女");

    Window fresh = open(0);
    dialogs.answer(platform::Ok);
    // For a new record the stored holder does count. The box names that holder's number, name and
    // department, and the birthday and sex are still filled from the card.
    fresh->CheckIDCard("11010119800101123x");
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "此身份证号与[000001/张三/财务部]重复");
    EXPECT_EQ(fresh->boxText("sBirthDay"), "1980-01-01");
    EXPECT_EQ(fresh->boxText("sSex"), "男");

    // An empty card and a 7-digit card are both refused with the same error box. The birthday
    // filled before is left as it was.
    for (const QString &wrong : {QString(), QStringLiteral("1234567")}) {
        dialogs.answer(platform::Ok);
        fresh->CheckIDCard(wrong);
        EXPECT_EQ(dialogs.last().caption, "错误");
        EXPECT_EQ(dialogs.last().text, "身份证号码有误！");
    }
    EXPECT_EQ(fresh->boxText("sBirthDay"), "1980-01-01");
}

TEST_F(HumanDetailTest, LeavingDateBoxesComputesWorkAgesAndTheLunarBirthday)
{
    Window w = open(0);
    // Work age is counted in whole years from sWorkTime to the current date.
    w->setBoxText("sWorkTime", "2000-05-01");
    w->DEdt_WorkTimeExit();
    EXPECT_EQ(w->boxText("iWorkAge"), "26"); // the clock says 2026
    // The company age is counted the same way from the joining date: 2015-03-01 gives 11.
    w->setBoxText("sInTime", "2015-03-01");
    w->DEdt_InTimeExit();
    EXPECT_EQ(w->boxText("iWorkAgeInCorp"), "11");
    // Leaving the exit date recomputes the company age. Here the exit lies five years before
    // joining, and the result is held at 0.
    w->setBoxText("sOutTime", "2010-03-01");
    w->DEdt_OutTimeExit();
    EXPECT_EQ(w->boxText("iWorkAgeInCorp"), "0"); // left before joining

    // With both auto switches cleared, leaving the boxes and edtWorkAgeInCorpEnter keep the typed
    // ages, 9 and 8, instead of recomputing them.
    w->ChB_AutoQA->setChecked(false);
    w->ChB_AutoQAA->setChecked(false);
    w->setBoxText("iWorkAge", "9");
    w->setBoxText("iWorkAgeInCorp", "8");
    w->setBoxText("sWorkTime", "1990-01-01");
    w->DEdt_WorkTimeExit();
    w->edtWorkAgeInCorpEnter();
    EXPECT_EQ(w->boxText("iWorkAge"), "9");
    EXPECT_EQ(w->boxText("iWorkAgeInCorp"), "8");
    w->setBoxText("sWorkTime", "");
    w->DEdt_WorkTimeExit();
    EXPECT_EQ(w->boxText("iWorkAge"), "0"); // an empty start gives 0 whatever the switch

    // Each case fills the lunar box first, then leaves the birthday box and reads the lunar date
    // back as yyyy-mm-dd. A birthday early in a solar year can fall in the previous lunar year:
    // 1901-01-01 gives 1900-11-11, and 2051-02-10 gives 2050-12-29.
    struct Case {
        const char *birthday;
        const char *lunarBefore;
        const char *lunarAfter;
    } cases[] = {
        {"2026-02-17", "", "2026-01-01"},
        {"2020-05-23", "", "2020-04-01"},
        {"1901-01-01", "", "1900-11-11"},
        {"2051-02-10", "", "2050-12-29"},
        {"1900-12-31", "1900-01-01", "1900-01-01"}, // outside the tables: left as it is
    };
    for (const Case &c : cases) {
        w->setBoxText("sReserved", QString::fromUtf8(c.lunarBefore));
        w->setBoxText("sBirthDay", QString::fromUtf8(c.birthday));
        w->DEdt_BirthDayExit();
        EXPECT_EQ(w->boxText("sReserved"), QString::fromUtf8(c.lunarAfter)) << c.birthday;
    }
    // None of the valid birthdays raised a box. An impossible date such as 30 February raises an
    // error box naming the text and leaves the lunar box untouched.
    EXPECT_TRUE(dialogs.seen().empty());
    w->setBoxText("sReserved", "1999-09-09");
    w->setBoxText("sBirthDay", "2005-02-30");
    dialogs.answer(platform::Ok);
    w->DEdt_BirthDayExit();
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_TRUE(dialogs.last().text.contains("2005-02-30"));
    EXPECT_EQ(w->boxText("sReserved"), "1999-09-09");
}

TEST_F(HumanDetailTest, TheHeadcountLimitStopsOnlyNewRecords)
{
    struct Case {
        int limit;
        int count;
        bool refused;
    } cases[] = {{5, 5, true}, {5, 4, false}, {0, 0, true}, {-1, 100, false}};
    int number = 100;
    for (const Case &c : cases) {
        // Each case gets its own number, 101 to 104, so the duplicate-number question never comes
        // up.
        Window w = newRecord(QString::number(++number));
        w->DeptEmLimit = c.limit;
        w->DeptEmCount = c.count;
        const int before = employees();
        dialogs.answer(platform::Ok);
        EXPECT_EQ(w->SBtn_SaveClick(), !c.refused) << c.limit << "/" << c.count;
        if (c.refused) {
            EXPECT_EQ(dialogs.last().caption, "提示：人数达到编制");
            EXPECT_EQ(dialogs.last().text, QString("本部门的编制限制为:%1人;实际人数(仅限在职人员)已经达到:%2人,所以不能"
                                                   "再增加人员\r如要增加,请先设置部门机构编制信息")
                                               .arg(c.limit)
                                               .arg(c.count));
            // A refusal also clears the department box, so the department must be picked again
            // before the next save.
            EXPECT_EQ(w->edtDept->text(), "");
            EXPECT_EQ(employees(), before);
        } else {
            EXPECT_EQ(employees(), before + 1);
        }
    }
    // An existing record is never checked.
    addEmployee(7, "000007", "赵六");
    Window existing = open(7);
    existing->DeptEmLimit = 0;
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(existing->SBtn_SaveClick());
}

// The picker found a place left; another copy took it before the save: a new
// employee on the job is counted again as stored and refused with the same
// box alone. On probation he takes no place and is saved.
TEST_F(HumanDetailTest, ANewEmployeeOnTheJobIsCountedAgainAsStoredWhenSaved)
{
    // A department whose limit is one person. The picker values set below say that nobody holds
    // the place yet.
    db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept, iDeptEmCount, iConFirmEC) "
                 "VALUES (1, '0001', '财务部', 1, 1)");
    struct Case {
        int flag;
        bool refused;
    };
    int number = 900000;
    // Flag 2 is on the job and flag 4 on probation. The status box is set by its item data,
    // CB_PostTypeChange applies the choice, and statusCode confirms the flag took.
    for (const Case &c : {Case{2, true}, Case{4, false}}) {
        SCOPED_TRACE(c.flag);
        // Clearing the table each round keeps the other copy's insert of id 7 from clashing with
        // the row left by the round before.
        db().execute("DELETE FROM sthrEmployee");
        Window w = newRecord(QString::number(++number));
        w->CB_PostType->setCurrentIndex(w->CB_PostType->findData(c.flag));
        w->CB_PostTypeChange();
        ASSERT_EQ(w->statusCode(), c.flag);
        w->DeptEmLimit = 1; // as the picker read them
        w->DeptEmCount = 0;
        // The other copy writes after the picker values were set, so only a count taken at save
        // time can see this row.
        runOn(env.location(), "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, iflag) "
                              "VALUES (7, '000007', '别人', '0001', 2)");
        const size_t seen = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        EXPECT_EQ(w->SBtn_SaveClick(), !c.refused);
        // Exactly one box appears in both cases. The refusal replaces the saved message; no
        // failure box is added after it.
        ASSERT_EQ(dialogs.seen().size(), seen + 1);
        if (c.refused) {
            EXPECT_EQ(dialogs.last().caption, "提示：人数达到编制");
            EXPECT_EQ(dialogs.last().text, "本部门的编制限制为:1人;实际人数(仅限在职人员)已经达到:1人,所以不能"
                                           "再增加人员\r如要增加,请先设置部门机构编制信息");
            EXPECT_EQ(employees(), 1);
        } else {
            EXPECT_EQ(dialogs.last().text, "信息已经保存！");
            EXPECT_EQ(employees(), 2);
        }
    }
}

TEST_F(HumanDetailTest, ADuplicateNumberIsSavedOnlyAfterYes)
{
    addEmployee(9001, "000001", "张三");
    addEmployee(9002, "000002", "李四", 1); // deleted: its number is free
    {
        // Number 000002 belongs only to a deleted row, so the save asks nothing and the only box
        // is the saved message.
        Window w = newRecord("000002");
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(w->SBtn_SaveClick());
        EXPECT_EQ(dialogs.last().text, "信息已经保存！");
    }
    Window w = newRecord("000001");
    // Answering No makes the save return false and write nothing. The question names the holder's
    // department and name and offers Yes and No.
    dialogs.answer(platform::No);
    const int before = employees();
    EXPECT_FALSE(w->SBtn_SaveClick());
    EXPECT_EQ(dialogs.last().text, "您输入的员工编号[000001]已经被[财务部/张三]使用\r您是否仍然要保存?确定");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(employees(), before);
    // Yes carries on with the save, and the queued Ok answers its saved message.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    EXPECT_EQ(employees(), before + 1);
    // Saved again, the first holder in id order is the record itself: no question.
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    EXPECT_EQ(employees(), before + 1);
}

TEST_F(HumanDetailTest, EveryColumnRoundTripsThroughInsertAndUpdate)
{
    // JPEG bytes are written to a file that PhotoFile points the save at. The stored gPhoto must
    // equal these bytes exactly, and sPhotoType must come back as jpg.
    const QByteArray photo = pngBytes(Qt::blue, "JPG");
    {
        QFile file(env.filePath("me.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    // Fills every column the editor has a box for, skipping the four that newRecord set. Dates get
    // one shared value and integer boxes the first character of number (7 from 7.25). Decimal
    // boxes get the whole number, and any other box gets the mark followed by the column name, so
    // each text column holds a distinct value.
    const auto fill = [](TFrmHumanDetail &w, const QString &mark, const QString &date, const QString &number) {
        for (const EmployeeColumn &c : EmployeeEditorColumns()) {
            if (!w.box(c.name) || c.name == "sSex" || c.name == "sDept" || c.name == "sName" || c.name == "sEmplyNo")
                continue;
            switch (c.type) {
            case EmployeeColumnType::Date: w.setBoxText(c.name, date); break;
            case EmployeeColumnType::Integer: w.setBoxText(c.name, number.left(1)); break;
            case EmployeeColumnType::Number: w.setBoxText(c.name, number); break;
            default: w.setBoxText(c.name, mark + c.name); break;
            }
        }
    };
    Window w = newRecord();
    fill(*w, "中文", "2001-02-03", "7.25");
    w->setBoxText("sMarried", "再婚"); // typed, outside the list
    w->setBoxText("sNoSignTime", "");  // untouched
    w->ChB_RemindByYl->setChecked(true);
    w->ChB_RemindByYlClick();
    w->PhotoFile = env.filePath("me.jpg");
    // The first custom pair: a field name typed into the combo box and a value with spaces around
    // it, which sthrEmplyDefine keeps exactly as typed.
    w->DCB_Field[0]->setEditText("爱好");
    w->DBedtValue[0]->setText(" 围棋 ");
    dialogs.answer(platform::Ok);
    ASSERT_TRUE(w->SBtn_SaveClick());
    // After the insert the editor holds the new row's id, and DefineRowId must equal it as well.
    const int id = w->recordId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(stored(id, "sDeptNo"), "0001");
    EXPECT_EQ(stored(id, "sName"), "王五");
    EXPECT_EQ(stored(id, "sTitle"), "中文sTitle");
    EXPECT_EQ(stored(id, "sDCustCom9"), "2001-02-03");
    EXPECT_EQ(stored(id, "sNoSignTime"), "");
    EXPECT_EQ(stored(id, "sMarried"), "再婚");
    EXPECT_DOUBLE_EQ(stored(id, "fCustom4").toDouble(), 7.25);
    EXPECT_EQ(stored(id, "iWorkAge").toInt(), 7);
    EXPECT_EQ(stored(id, "iflag").toInt(), 2);
    EXPECT_EQ(stored(id, "iImageindex").toInt(), 1);
    EXPECT_EQ(stored(id, "sPhotoType"), "jpg");
    EXPECT_EQ(scalarOn(env.location(), "SELECT gPhoto FROM sthrEmployee WHERE iEmplyID=:Id", {{"Id", id}}).toByteArray(),
              photo);
    // rowTexts joins the columns with a bar, so the empty sField02 leaves a trailing bar after "
    // 围棋 ".
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, sField01, sValue01, sField02 FROM sthrEmplyDefine"),
              QStringList({QString::number(id) + "|爱好| 围棋 |"}));
    EXPECT_EQ(w->DefineRowId, id);

    // Shown again, the boxes hold what was written; then every column changes.
    Window again = open(id);
    // Only plain text boxes are compared here. Dates and numbers were given shared values, and
    // sMarried and sNoSignTime hold special ones.
    for (const EmployeeColumn &c : EmployeeEditorColumns()) {
        if (again->box(c.name) && c.name != "sMarried" && c.name != "sNoSignTime" && c.type == EmployeeColumnType::Text
            && c.name != "sSex" && c.name != "sDept" && c.name != "sEmplyNo" && c.name != "sName") {
            EXPECT_EQ(again->boxText(c.name), "中文" + c.name) << c.name.toStdString();
        }
    }
    // The decimal column comes back as 7.25, the same text that was typed.
    EXPECT_EQ(again->boxText("fTitleCount"), "7.25");
    EXPECT_EQ(again->boxText("sMarried"), "再婚");
    EXPECT_EQ(again->DBedtValue[0]->text(), " 围棋 ");
    fill(*again, "改", "2010-11-12", "3.5");
    again->DBedtValue[0]->setText("象棋");
    dialogs.answer(platform::Ok);
    ASSERT_TRUE(again->SBtn_SaveClick());
    // The second save is an update, not an insert: the table still holds one row, and the pair row
    // carries the new value in place of the old one.
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(stored(id, "sTitle"), "改sTitle");
    EXPECT_EQ(stored(id, "sMarried"), "改sMarried");
    EXPECT_EQ(stored(id, "sSignTime"), "2010-11-12");
    EXPECT_DOUBLE_EQ(stored(id, "fTitleCount").toDouble(), 3.5);
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, sValue01 FROM sthrEmplyDefine"),
              QStringList({QString::number(id) + "|象棋"}));
}

TEST_F(HumanDetailTest, EachRefusalWritesNothing)
{
    addEmployee(1, "000001", "张三");
    struct Case {
        const char *what;
        std::function<void(TFrmHumanDetail &)> prepare;
        const char *caption;
        const char *text;
    } cases[] = {
        {"no right to add", [](TFrmHumanDetail &w) { w.CanNew = 0; }, "提示",
         "您没有被授予新增人员的权限！(请到用户授权中授权)"},
        {"no sex", [](TFrmHumanDetail &w) { w.setBoxText("sSex", ""); }, "错误", "【性别】选项必须选择！"},
        {"no department", [](TFrmHumanDetail &w) { w.edtDept->clear(); }, "错误", "【所属部门】选项必须选择！"},
        {"no number in a number box", [](TFrmHumanDetail &w) { w.setBoxText("fTitleCount", "1,5"); }, "错误",
         "“1,5”不是有效的数字！"},
    };
    for (const Case &c : cases) {
        Window w = newRecord();
        c.prepare(*w);
        dialogs.answer(platform::Ok);
        // The bad-number case raises its own box about 1,5 and then a failure box. It needs two
        // answers, and the box checked is the second to last.
        if (QString(c.what).startsWith("no number"))
            dialogs.answer(platform::Ok);
        EXPECT_FALSE(w->SBtn_SaveClick()) << c.what;
        const auto &seen = dialogs.seen();
        const SeenDialog &told = QString(c.what).startsWith("no number") ? seen[seen.size() - 2] : seen.back();
        EXPECT_EQ(told.caption, QString::fromUtf8(c.caption)) << c.what;
        EXPECT_EQ(told.text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(employees(), 1) << c.what;
        // A refused new record keeps recordId at -1.
        EXPECT_EQ(w->recordId(), -1) << c.what;
    }
    // The box that follows the number error reports the whole save as failed.
    EXPECT_EQ(dialogs.last().text, "信息保存失败！");

    // Existing records need the right to edit; an old database grants nothing.
    Window w = open(1);
    w->CanEdit = 0;
    w->edtName->setText("改名");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(w->SBtn_SaveClick());
    EXPECT_EQ(dialogs.last().text, "您没有被授予编辑人员的权限！(请到用户授权中授权)");
    EXPECT_EQ(stored(1, "sName"), "张三");
    // At 8.0 every right is 0, and the new button's message has no hint about granting rights.
    DbVersion = 8.0;
    Window old = open(1);
    EXPECT_EQ(old->CanNew + old->CanEdit + old->CanDelete, 0);
    dialogs.answer(platform::Ok);
    old->SBtn_NewClick();
    EXPECT_EQ(dialogs.last().text, "您没有被授予新增人员的权限！");
}

TEST_F(HumanDetailTest, AFailedPairsWriteUndoesTheWholeSaveWhileAFailedPhotoKeepsTheRest)
{
    addEmployee(1, "000001", "张三");
    db().execute("UPDATE sthrEmployee SET gPhoto=:Photo, sPhotoType='png' WHERE iEmplyID=1",
                 {{"Photo", pngBytes(Qt::red)}});
    QFile file(env.filePath("new.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(Qt::green));
    file.close();

    Window w = open(1);
    w->edtName->setText("改名");
    w->PhotoFile = env.filePath("new.jpg");
    // Renaming the pairs table makes the pairs write fail during the save. The table is renamed
    // back afterwards so the later steps can use it.
    db().execute("ALTER TABLE sthrEmplyDefine RENAME TO sthrEmplyDefineGone");
    // Two answers are queued: one for the database error box and one for the failed-save box.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    EXPECT_FALSE(w->SBtn_SaveClick());
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().text, "信息保存失败！");
    // Neither the name nor the photo changed, so the row update and the photo write were undone
    // together with the failed pairs write.
    EXPECT_EQ(stored(1, "sName"), "张三");
    EXPECT_EQ(scalarOn(env.location(), "SELECT gPhoto FROM sthrEmployee WHERE iEmplyID=1").toByteArray(),
              pngBytes(Qt::red));
    db().execute("ALTER TABLE sthrEmplyDefineGone RENAME TO sthrEmplyDefine");

    // A photo that cannot be read: told, and the record and pairs are saved.
    w->PhotoFile = env.filePath("missing.jpg");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, "保存照片出错！");
    EXPECT_EQ(dialogs.last().text, "信息已经保存！");
    EXPECT_EQ(stored(1, "sName"), "改名");
    // sPhotoType is still png, so the unreadable photo changed nothing, while the pairs row was
    // written.
    EXPECT_EQ(stored(1, "sPhotoType"), "png");
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrEmplyDefine").toInt(), 1);
}

TEST_F(HumanDetailTest, StatusesLoadIntoTheStatusBoxAndAChangeAsksAboutCategoryAndLeaving)
{
    struct Case {
        int flag;
        int index;
        const char *inCaption;
    } cases[] = {{2, 0, "入本单位日期："}, {3, 1, "入本单位日期："}, {4, 2, "试用开始日期"}, {0, 3, "入本单位日期："},
                 {1, -1, "入本单位日期："}};
    for (const Case &c : cases) {
        // Using 10 plus the flag as the id keeps each row and its number distinct.
        addEmployee(10 + c.flag, QString::number(c.flag), "某", c.flag);
        Window w = open(10 + c.flag);
        EXPECT_EQ(w->CB_PostType->currentIndex(), c.index) << c.flag;
        EXPECT_EQ(w->statusCode(), c.flag);
        EXPECT_EQ(w->Lbl_InTime->text(), QString::fromUtf8(c.inCaption)) << c.flag;
    }

    db().execute("UPDATE sthrEmployee SET sPost='合同工', sOutTime='2020-01-01' WHERE iEmplyID=13");
    Window w = open(13);
    EXPECT_EQ(w->cbPost->currentText(), "合同工");
    w->CB_PostType->setCurrentIndex(0);
    // Yes clears the post in answer to the category question. No keeps the leaving date, so the
    // second question leaves it as it was.
    dialogs.answer(platform::Yes).answer(platform::No);
    w->CB_PostTypeChange();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].text, "员工改为[在职类别],您是否要将状态设为空，现为[合同工]?确定");
    EXPECT_EQ(dialogs.seen()[1].text, "员工改为[在职],您是否要将[离职日期]设为空，现为[2020-01-01]?确定");
    EXPECT_EQ(w->cbPost->currentText(), "");
    EXPECT_EQ(w->boxText("sOutTime"), "2020-01-01");
    EXPECT_EQ(w->statusCode(), 2);
    // Index 2 is flag 4, which also relabels the leaving-date box as the end of probation.
    w->CB_PostType->setCurrentIndex(2);
    w->CB_PostTypeChange();
    EXPECT_EQ(w->statusCode(), 4);
    EXPECT_EQ(w->Lbl_OutTime->text(), "试用到期日期");
}

TEST_F(HumanDetailTest, ClosingAsksToSaveAndARefusedSaveKeepsTheWindowOpen)
{
    addEmployee(1, "000001", "张三");
    Window w = open(1);
    w->setBoxText("sSex", "");
    w->edtName->setText("改名");
    // Yes answers the question about saving and Ok answers the sex error. Because the save was
    // refused, the window stays open and keeps the typed name.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->SBtn_CloseClick();
    EXPECT_EQ(dialogs.seen()[0].text, "是否需要再次确认保存?");
    EXPECT_EQ(dialogs.last().text, "【性别】选项必须选择！");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtName->text(), "改名");

    // No closes the window without saving, so the stored name is unchanged.
    dialogs.answer(platform::No);
    w->SBtn_CloseClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(1, "sName"), "张三");
}

TEST_F(HumanDetailTest, SearchesBindTheTypedTextAndRefuseAQuote)
{
    addEmployee(1, "000001", "张三");
    addEmployee(2, "000002", "O'Neil");
    Window w = open(1);
    // Searching by a name that contains a quote raises the database error box, and the window
    // stays on record 1.
    w->ChB_SearchByEmName->setChecked(true);
    w->edtName->setText("O'Neil");
    dialogs.answer(platform::Ok);
    w->LoadEmployeeRecord(0, 1);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(w->recordId(), 1);

    // Searching by number, the same call moves to record 2, and a name holding a quote is shown
    // exactly as stored.
    w->ChB_SearchByEmName->setChecked(false);
    w->ChB_SearchByEmNo->setChecked(true);
    w->edtEmplyNo->setText("000002");
    w->LoadEmployeeRecord(0, 1);
    EXPECT_EQ(w->recordId(), 2);
    EXPECT_EQ(w->edtName->text(), "O'Neil");
}

TEST_F(HumanDetailTest, TheDepartmentPickerGivesNameCodeAndHeadcount)
{
    db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept, iDeptEmCount, iConFirmEC) "
                 "VALUES (1, '0001', '财务部', 3, 1)");
    addEmployee(1, "000001", "张三"); // on the job in 0001
    Window w = open(0);
    // answerModal runs this lambda on the picker dialog when it opens. The lambda shows the tree,
    // walks down through first children to the department, selects it and presses OK.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
        picker.FormShow();
        QTreeWidgetItem *node = picker.tvDept->topLevelItem(0);
        // The walk stops at the department's node or at the first leaf, whichever it reaches
        // first.
        while (node && node->text(0) != "财务部" && node->childCount() > 0)
            node = node->child(0);
        picker.tvDept->setCurrentItem(node);
        picker.BtnOkClick();
    });
    w->sbDeptClick();
    EXPECT_EQ(w->edtDept->text(), "财务部");
    EXPECT_EQ(w->Lbl_sSortNo->text(), "0001");
    // The limit 3 comes from iDeptEmCount, and the count 1 is the one flag-2 employee in 0001.
    EXPECT_EQ(w->DeptEmLimit, 3);
    EXPECT_EQ(w->DeptEmCount, 1);
}

TEST_F(HumanDetailTest, CustomNumberBoxesTakeDigitsOneDotAndAMinus)
{
    Window w = open(0);
    QLineEdit *box = w->Edt_fCust[0];
    box->clear();
    // A digit typed into an empty box is accepted after the box has been set to 0.
    EXPECT_TRUE(w->CustomNumberKeyPress(box, u'5', false));
    EXPECT_EQ(box->text(), "0"); // an empty box becomes 0 first
    box->setText("1.5");
    // A second dot and a letter are refused. A minus is accepted, and so is an empty character
    // when the last argument is true.
    EXPECT_FALSE(w->CustomNumberKeyPress(box, u'.', false));
    EXPECT_FALSE(w->CustomNumberKeyPress(box, u'a', false));
    EXPECT_TRUE(w->CustomNumberKeyPress(box, u'-', false));
    EXPECT_TRUE(w->CustomNumberKeyPress(box, QChar(), true));
}

} // namespace

// Two copies of the program on one database: this window read the record, the
// other copy (a connection of its own) then changed or deleted it. The save
// writes nothing and keeps what the user typed; read again, it goes through.
TEST_F(HumanDetailTest, ASaveOverAnotherCopysChangeIsRefusedAndKeepsTheTypedValues)
{
    struct Case {
        const char *name;
        const char *otherCopy;
    };
    // Each case changes row 7 or its pair row through another connection after the editor has read
    // it. The cases include a change the window does not show, a change of letter case only, and a
    // delete, and every one is refused.
    const Case cases[] = {
        {"another box", "UPDATE sthrEmployee SET sPhone='010-1234' WHERE iEmplyID=7"},
        {"the same box", "UPDATE sthrEmployee SET sEmail='their@b.cn' WHERE iEmplyID=7"},
        {"letter case only", "UPDATE sthrEmployee SET sName='Zhang' WHERE iEmplyID=7"},
        {"a column the window does not show", "UPDATE sthrEmployee SET iWorkAge=9 WHERE iEmplyID=7"},
        {"the pairs", "UPDATE sthrEmplyDefine SET sValue01='他们的' WHERE iEmplyID=7"},
        {"deleted", "DELETE FROM sthrEmployee WHERE iEmplyID=7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared each round, so every case starts from the same row and pair.
        db().execute("DELETE FROM sthrEmployee");
        db().execute("DELETE FROM sthrEmplyDefine");
        addEmployee(7, "000007", "zhang");
        db().execute("INSERT INTO sthrEmplyDefine (iEmplyID, sField01, sValue01) VALUES (7, '爱好', '读书')");
        Window w = open(7);
        w->setBoxText("sEmail", "mine@b.cn");
        runOn(env.location(), c.otherCopy);
        // The snapshot is taken after the other copy's change, so the check below shows that the
        // refused save wrote nothing over it.
        const QStringList before = rowTexts(db(), "SELECT * FROM sthrEmployee");
        dialogs.answer(platform::Ok);
        const size_t boxesBefore = dialogs.seen().size();
        EXPECT_FALSE(w->SBtn_SaveClick());
        // The refusal is the one box: no "信息保存失败！" after it.
        ASSERT_EQ(dialogs.seen().size(), boxesBefore + 1);
        EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Warning);
        EXPECT_EQ(rowTexts(db(), "SELECT * FROM sthrEmployee"), before);
        EXPECT_EQ(w->boxText("sEmail"), "mine@b.cn");
    }

    // Read again after the other copy's change: this save and the next go through.
    addEmployee(7, "000007", "zhang");
    Window w = open(7);
    runOn(env.location(), "UPDATE sthrEmployee SET sPhone='010-1234' WHERE iEmplyID=7");
    // Reading the record again takes in the other copy's change, after which two saves in a row
    // both go through.
    w->LoadEmployeeRecord(7, 0);
    w->setBoxText("sEmail", "mine@b.cn");
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    w->setBoxText("sEmail", "again@b.cn");
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    // The other copy's phone is still there, so the update did not write back the phone the editor
    // had read earlier.
    EXPECT_EQ(stored(7, "sPhone"), "010-1234");
    EXPECT_EQ(stored(7, "sEmail"), "again@b.cn");
}

// 打印 in the editor opened over the maximised employee browser: the card's
// preview comes up active above the editor (so its modality does not block
// it), outlives the editor above the browser, and hands the focus back when
// it closes.
TEST_F(HumanDetailTest, TheCardPreviewOpensInFrontOfTheEditorOverAMaximisedBrowser)
{
    // Copies the report template from the templates folder next to the SQL folder into the test
    // folder.
    ASSERT_TRUE(QFile::copy(QDir(sqlFolder() + "/../templates").absoluteFilePath("Hrms.frf"), env.filePath("Hrms.frf")));
    addEmployee(1, "000001", "张三");
    QMainWindow browser;
    browser.showMaximized();
    auto editor = std::make_unique<TFrmHumanDetail>(&browser);
    editor->setRecordId(1);
    editor->setWindowModality(Qt::ApplicationModal); // as it runs
    editor->show();
    editor->activateWindow();
    QCoreApplication::processEvents();

    // Records which windows the modal editor blocks, so the check below can look up the preview.
    BlockedWindows blocked;
    editor->Sbtn_Print->click();
    QCoreApplication::processEvents();
    QPointer<platform::ReportPreviewWindow> preview;
    // The preview is found among the visible top-level widgets, because the print button hands
    // back no pointer to it.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<platform::ReportPreviewWindow *>(top); p && p->isVisible())
            preview = p;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), "人员信息打印");
    EXPECT_EQ(QApplication::activeWindow(), preview.data());
    ASSERT_TRUE(preview->windowHandle());
    EXPECT_EQ(preview->windowHandle()->transientParent(), editor->windowHandle());
    EXPECT_FALSE(blocked.contains(preview.data())); // by the modal editor

    // Destroying the editor leaves the preview open, and its transient parent becomes the browser.
    editor.reset();
    QCoreApplication::processEvents();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowHandle()->transientParent(), browser.windowHandle());

    preview->close();
    // Running the posted deferred deletions lets the closed preview delete itself, so the QPointer
    // becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.isNull());
    EXPECT_EQ(QApplication::activeWindow(), &browser);
}
