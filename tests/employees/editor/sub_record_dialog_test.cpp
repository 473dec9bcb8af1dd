/*
 * Tests the work-experience and relationship sub-record dialogs against the test database. Each
 * test opens a dialog through open, sets its boxes and presses its buttons by direct calls, and
 * queues the answer to any message box beforehand through the fixture's dialogs recorder. It then
 * checks the recorded messages, the dialog's row id and save tag, and the stored rows, which are
 * read back as '|'-joined texts. The tests cover the code lists offered, the order of the
 * required-field checks, date entry, insert versus update, a missing counter, close results,
 * loading by id and rows changed by another copy.
 */
#include "core/datamodule/dm_hrms.h"
#include "employees/editor/frm_relation_ship.h"
#include "employees/editor/frm_work_exp.h"
#include "platform/widgets/date_mask_edit.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// The DataModuleTest base supplies dm(), dialogs and env, which the tests below use. SetUp opens
// the database before each test.
class SubRecordDialogTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Row id -1 opens a new, unsaved row. The load test passes employee 0 and then expects EmplyID
    // 9 from the stored row, so the row must be read during show(), after EmplyID has been
    // assigned here.
    template <typename Dialog>
    std::unique_ptr<Dialog> open(int rowId, int emplyId)
    {
        auto dialog = std::make_unique<Dialog>();
        dialog->setRowId(rowId);
        dialog->EmplyID = emplyId;
        dialog->show();
        return dialog;
    }

    QStringList workExps()
    {
        // Ordering by id gives stable row lists, so the expected lists can be written in id order.
        return rowTexts(db(), "SELECT iWorkExpID, iEmplyID, sBeginDate, sEndDate, sWorkCorp, sTitle, sDept, sRank, "
                              "sMemo FROM sthrEmplyWorkExp ORDER BY iWorkExpID");
    }
    QStringList relations()
    {
        return rowTexts(db(), "SELECT iRelationShipID, iEmplyID, sRName, sRelationShip, sRWorkCorp, sRTitle, sRDept, "
                              "sRPhone, sRPolity, sRMemo FROM sthrEmplyRelationShip ORDER BY iRelationShipID");
    }
};

TEST_F(SubRecordDialogTest, TheDialogsOfferTheirCodeListsAndTheCompanysDepartments)
{
    // These seed rows, a department plus code-list entries of types 101 and 103, are the texts
    // that the title, department and polity combos are expected to list below.
    db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '0001', '财务部')");
    db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (90001, 101, '测试职务'), "
                 "(90002, 103, '测试面貌')");
    // The box must be a combo, which is checked because qobject_cast gives null otherwise. It must
    // list the text, accept free typing and start with nothing chosen.
    const auto offers = [](const SubRecordDialog &d, const QString &column, const QString &text) {
        const auto *combo = qobject_cast<QComboBox *>(d.box(column));
        return combo && combo->findText(text) >= 0 && combo->isEditable() && combo->currentText().isEmpty();
    };
    auto workExp = open<TFrmWorkExp>(-1, 5);
    EXPECT_EQ(workExp->windowTitle(), "编辑 - [工作经历]");
    EXPECT_TRUE(offers(*workExp, "sTitle", "测试职务"));
    EXPECT_TRUE(offers(*workExp, "sDept", "财务部"));
    // The date columns use the masked date editor rather than a combo.
    EXPECT_TRUE(qobject_cast<platform::DateMaskEdit *>(workExp->box("sBeginDate")));
    EXPECT_TRUE(qobject_cast<platform::DateMaskEdit *>(workExp->box("sEndDate")));
    auto relation = open<TFrmRelationShip>(-1, 5);
    EXPECT_EQ(relation->windowTitle(), "编辑 - [社会关系]");
    EXPECT_TRUE(offers(*relation, "sRTitle", "测试职务"));
    EXPECT_TRUE(offers(*relation, "sRDept", "财务部"));
    EXPECT_TRUE(offers(*relation, "sRPolity", "测试面貌"));
}

TEST_F(SubRecordDialogTest, RequiredBoxesAreCheckedInOrderBeforeAnythingIsWritten)
{
    // The steps run in order. Saving with step k's box still empty must give step k's message, and
    // that box is filled only after the message.
    struct Step {
        const char *column; // filled before the next save
        const char *value;
        const char *message; // what the save says before it
    };
    struct Case {
        std::function<std::unique_ptr<SubRecordDialog>()> make;
        std::vector<Step> steps;
    } cases[] = {
        {[this] { return std::unique_ptr<SubRecordDialog>(open<TFrmWorkExp>(-1, 5)); },
         {{"sBeginDate", "2001-02-03", "开始时间不能为空！"}, {"sWorkCorp", " 某公司 ", "工作单位不能为空！"}}},
        {[this] { return std::unique_ptr<SubRecordDialog>(open<TFrmRelationShip>(-1, 5)); },
         {{"sRName", "李四", "姓名不能为空！"}, {"sRelationShip", "父子", "与本人关系不能为空！"}}},
    };
    // With the second required box blank, the first save reports the first box. Filling it makes
    // the next save report the second box, the one left blank. Filling that lets the third save
    // insert row 1.
    for (const Case &c : cases) {
        std::unique_ptr<SubRecordDialog> d = c.make();
        // Blanks count as empty.
        d->setBoxText(c.steps[1].column, "   ");
        for (const Step &step : c.steps) {
            // Each save shows a message box, so its answer is queued before the click.
            dialogs.answer(platform::Ok);
            d->SBtn_SaveClick();
            EXPECT_EQ(dialogs.last().caption, "错误");
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(step.message));
            EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
            // A refused save leaves the row new and the save tag at 0, which is why the close test
            // expects Rejected when nothing was saved.
            EXPECT_EQ(d->rowId(), -1);
            EXPECT_EQ(d->saveTag(), 0); // no save attempted
            d->setBoxText(step.column, QString::fromUtf8(step.value));
        }
        dialogs.answer(platform::Ok);
        d->SBtn_SaveClick();
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, "信息已经保存！");
        EXPECT_EQ(d->rowId(), 1);
    }
    // Only the required boxes filled: every other text is empty, the
    // required ones trimmed.
    EXPECT_EQ(workExps(), QStringList({"1|5|2001-02-03||某公司||||"}));
    // The relationship's required value has no padding, so only the emptiness of the other eight
    // columns is checked here.
    EXPECT_EQ(relations(), QStringList({"1|5|李四|父子||||||"}));
}

TEST_F(SubRecordDialogTest, TypingGoesIntoTheFirstDateBoxAtOnce)
{
    auto workExp = open<TFrmWorkExp>(-1, 5);
    // Pending events are processed so that any focus change queued when the dialog was shown has
    // taken effect before focusWidget is read.
    QCoreApplication::processEvents();
    auto *first = qobject_cast<platform::DateMaskEdit *>(workExp->box("sBeginDate"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(workExp->focusWidget(), first);
    // Each digit is sent as a plain key press carrying its text. The mask adds the separators
    // itself, so 20240315 reads as 2024-03-15.
    for (const QChar c : QStringLiteral("20240315")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(first, &press);
    }
    EXPECT_EQ(first->value(), "2024-03-15");
}

TEST_F(SubRecordDialogTest, AShortDateIsCompletedOnLeavingItsBox)
{
    auto d = open<TFrmWorkExp>(-1, 5);
    auto *begin = qobject_cast<platform::DateMaskEdit *>(d->box("sBeginDate"));
    // The short form 98-7-1 is completed to 1998-07-01 only on focus-out, and the save then stores
    // the completed text.
    begin->setText("98-7-1");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(begin, &leave);
    EXPECT_EQ(d->boxText("sBeginDate"), "1998-07-01");
    d->setBoxText("sWorkCorp", "某公司");
    dialogs.answer(platform::Ok);
    d->SBtn_SaveClick();
    EXPECT_EQ(workExps(), QStringList({"1|5|1998-07-01||某公司||||"}));
}

TEST_F(SubRecordDialogTest, ASecondSaveUpdatesTheRowAndNewStartsAnotherForTheSameEmployee)
{
    auto d = open<TFrmRelationShip>(-1, 7);
    // Each box gets its own column name plus "1", so every stored value can be traced back to its
    // column.
    const QStringList columns = sub_records::RelationShipTable().columns;
    for (const QString &column : columns)
        d->setBoxText(column, column + "1");
    dialogs.answer(platform::Ok);
    d->SBtn_SaveClick();
    // The second save, with a padded phone number, updates row 1 rather than adding a row, and the
    // phone number is stored trimmed.
    d->setBoxText("sRPhone", "  13900000000 ");
    dialogs.answer(platform::Ok);
    d->SBtn_SaveClick();
    EXPECT_EQ(relations(),
              QStringList({"1|7|sRName1|sRelationShip1|sRWorkCorp1|sRTitle1|sRDept1|13900000000|sRPolity1|sRMemo1"}));

    // New clears every box and resets the row id to -1 but keeps EmplyID, since the next row is
    // also stored for employee 7.
    d->SBtn_NewClick();
    EXPECT_EQ(d->rowId(), -1);
    for (const QString &column : columns)
        EXPECT_EQ(d->boxText(column), "") << column.toStdString();
    d->setBoxText("sRName", "王五");
    d->setBoxText("sRelationShip", "兄弟");
    dialogs.answer(platform::Ok);
    d->SBtn_SaveClick();
    EXPECT_EQ(d->rowId(), 2);
    EXPECT_EQ(relations().size(), 2);
    EXPECT_EQ(relations().value(1), "2|7|王五|兄弟||||||");
    // After two inserts the counter with iTypeId 18 reads 2, and the second relationship row got
    // id 2, so this counter issues the relationship ids.
    EXPECT_EQ(scalarOn(env.location(), "SELECT iValue FROM sthrmsSerial WHERE iTypeId=18").toInt(), 2);
}

TEST_F(SubRecordDialogTest, AMissingCounterWritesNothingAndKeepsTheRowNew)
{
    // Removing the counter with iTypeId 17 makes the work-experience insert fail. The dialog shows
    // the access error, writes no row, keeps both the row id -1 and the typed boxes, and sets the
    // save tag to 1.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=17");
    auto d = open<TFrmWorkExp>(-1, 5);
    d->setBoxText("sBeginDate", "2001-02-03");
    d->setBoxText("sWorkCorp", "某公司");
    dialogs.answer(platform::Ok);
    d->SBtn_SaveClick();
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(d->rowId(), -1);
    EXPECT_TRUE(workExps().isEmpty());
    EXPECT_EQ(d->boxText("sWorkCorp"), "某公司");
    // A save was attempted: closing gives OK.
    EXPECT_EQ(d->saveTag(), 1);
}

// Closing gives Accepted only when a save was attempted and the close button was used. Without a
// save, or through the window's close(), the result is Rejected.
TEST_F(SubRecordDialogTest, ClosingGivesOkOnlyAfterASaveWasAttempted)
{
    struct Case {
        bool save;
        bool closeBox;
        int result;
    } cases[] = {{false, false, QDialog::Rejected},
                 {true, false, QDialog::Accepted},
                 {true, true, QDialog::Rejected}};
    for (const Case &c : cases) {
        auto d = open<TFrmWorkExp>(-1, 5);
        if (c.save) {
            d->setBoxText("sBeginDate", "2001-02-03");
            d->setBoxText("sWorkCorp", "某公司");
            dialogs.answer(platform::Ok);
            d->SBtn_SaveClick();
        }
        if (c.closeBox)
            d->close();
        else
            d->SBtn_CloseClick();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), c.result) << c.save << c.closeBox;
    }
}

// Row 4 belongs to employee 9. Opening it with employee 0 still ends with EmplyID 9, because the
// loaded row sets it.
TEST_F(SubRecordDialogTest, ARowIsLoadedByItsIdAndAnUnknownIdLeavesTheBoxes)
{
    db().execute("INSERT INTO sthrEmplyWorkExp (iWorkExpID, iEmplyID, sBeginDate, sEndDate, sWorkCorp, sTitle, sDept, "
                 "sRank, sMemo) VALUES (4, 9, '1999-01-02', '2003-04-05', '旧公司', '经理', '销售部', '三级', '备注')");
    auto d = open<TFrmWorkExp>(4, 0);
    EXPECT_EQ(d->EmplyID, 9);
    EXPECT_EQ(d->boxText("sBeginDate"), "1999-01-02");
    EXPECT_EQ(d->boxText("sEndDate"), "2003-04-05");
    EXPECT_EQ(d->boxText("sTitle"), "经理");
    EXPECT_EQ(d->boxText("sDept"), "销售部");
    EXPECT_EQ(d->boxText("sMemo"), "备注");

    d->setBoxText("sRank", "临时");
    // Loading an id that has no row changes nothing, neither the boxes nor EmplyID, and shows no
    // message.
    d->LoadWorkExp(77);
    EXPECT_EQ(d->boxText("sRank"), "临时");
    EXPECT_EQ(d->EmplyID, 9);
    EXPECT_TRUE(dialogs.seen().empty());

    // Changed and saved again, the row keeps its id and employee.
    d->setBoxText("sWorkCorp", "新名称");
    dialogs.answer(platform::Ok);
    // Saving with the loaded id updates row 4 in place, keeping its id 4 and employee 9.
    d->SaveWorkExp(d->rowId());
    EXPECT_EQ(workExps(), QStringList({"4|9|1999-01-02|2003-04-05|新名称|经理|销售部|临时|备注"}));

    // A failing read empties the boxes.
    db().execute("ALTER TABLE sthrEmplyWorkExp RENAME TO sthrEmplyWorkExpGone");
    // Renaming the table makes the read fail. The load then shows the access error and empties the
    // boxes, and the next line restores the table name.
    dialogs.answer(platform::Ok);
    d->LoadWorkExp(4);
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(d->boxText("sWorkCorp"), "");
    db().execute("ALTER TABLE sthrEmplyWorkExpGone RENAME TO sthrEmplyWorkExp");
}

} // namespace

// For each change made outside the dialog, a row changed in any column or deleted is never
// overwritten. The second case changes only letter case, from acme to ACME, and still counts as a
// change.
TEST_F(SubRecordDialogTest, ARowChangedOrDeletedByAnotherCopyIsNotOverwritten)
{
    for (const char *otherCopy : {"UPDATE sthrEmplyWorkExp SET sMemo='他们的' WHERE iWorkExpID=3",
                                  "UPDATE sthrEmplyWorkExp SET sWorkCorp='ACME' WHERE iWorkExpID=3",
                                  "DELETE FROM sthrEmplyWorkExp WHERE iWorkExpID=3"}) {
        SCOPED_TRACE(otherCopy);
        db().execute("DELETE FROM sthrEmplyWorkExp");
        db().execute("INSERT INTO sthrEmplyWorkExp (iWorkExpID, iEmplyID, sBeginDate, sWorkCorp) "
                     "VALUES (3, 5, '2001-01-01', 'acme')");
        auto dialog = open<TFrmWorkExp>(3, 5);
        dialog->setBoxText("sTitle", "我的");
        // The change is applied through runOn on env.location() after the dialog has loaded row 3,
        // so the dialog still holds the old values.
        runOn(env.location(), otherCopy);
        const QStringList before = workExps();
        dialogs.answer(platform::Ok);
        dialog->SBtn_SaveClick();
        // The refused save leaves the table as it was and keeps the user's typed title.
        EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_EQ(workExps(), before);
        EXPECT_EQ(dialog->boxText("sTitle"), "我的");
    }
}
