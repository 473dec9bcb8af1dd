/*
 * Tests the evaluation record editor TFrmEditEvaluate_f, opened as the record window opens it
 * through dm().OpenRecordWindow: id 0 for a new record, otherwise an existing or missing
 * evaluation id. Each test's checks run inside withEditor's scripted modal answer, while the
 * editor is shown. During that run the global FrmEditEvaluate_f must point at the editor, and
 * afterwards it must be released. Four employees, one deleted and two sharing a name, exercise the
 * lookups by number and by name. Topics come from entries of kind 117 and new ids from serial
 * counter 10. Each test checks the boxes raised, the state of ADOQryEvaluate and the rows left in
 * sthrEvaluate.
 */
#include "record_editor_fixture.h"

#include "core/pickers/fm_emp_select.h"
#include "hr_records/evaluate/frm_edit_evaluate.h"
#include "platform/db/record_set.h"
#include "platform/widgets/date_mask_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using platform::DialogIcon;
using EvaluateEditor = TFrmEditEvaluate_f;
using State = platform::RecordSet::State;

namespace {

class EvaluateEditorTest : public RecordEditorTest {
protected:
    void SetUp() override
    {
        RecordEditorTest::SetUp();
        // Employees 1 and 4 share the name 张三; the name lookup is expected to pick the lower id.
        addEmployee(1, "A001", "张三", "财务部");
        addEmployee(2, "A002", "李四", "车间");
        addEmployee(3, "A003", "王五", "车间", 1); // deleted
        addEmployee(4, "A004", "张三", "仓库");    // a second of that name
    }

    platform::RecordSet &records() { return dm().ADOQryEvaluate; }

    // Opens the editor as the record window does and runs `body` while it is shown.
    void withEditor(int recId, const std::function<void(EvaluateEditor &)> &body)
    {
        bool ran = false;
        // Queued before the open, because OpenRecordWindow runs the editor modally and only
        // returns once it ends. ran proves the modal run actually happened.
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto &editor = dynamic_cast<EvaluateEditor &>(d);
            EXPECT_EQ(FrmEditEvaluate_f.data(), &editor);
            editor.show();
            body(editor);
            ran = true;
        });
        // recId 0 asks for a new record.
        dm().OpenRecordWindow(QString(), 0, recId, 10);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(FrmEditEvaluate_f.isNull()); // released after the modal run
    }

    void addEvaluation(int id, int emplyId, const QString &topic, const QString &dept = QStringLiteral("财务部"))
    {
        // Content, result, evaluator, date and memo are fixed. The topic id is looked up from
        // entries of kind 117 by name, so id and text agree unless a test changes them later.
        run(QStringLiteral("INSERT INTO sthrEvaluate (iEvaluateID,iEmplyID,sDept,iTopicID,sEvaluateTopic,"
                           "sEvaluateContent,sEvaluateResult,sEvaluateMan,sEvaluateTime,sMemo) "
                           "VALUES (:i,:e,:d,:t,:topic,'内容','结果','赵六','2005-01-05','备注')"),
            {{"i", id}, {"e", emplyId}, {"d", dept}, {"t", entryId(117, topic)}, {"topic", topic}});
    }

    static void chooseTopic(EvaluateEditor &e, const QString &topic)
    {
        // ASSERT only leaves this helper; the caller goes on.
        const int index = e.DBEvaluateTopic->findText(topic);
        ASSERT_GE(index, 0) << topic.toStdString();
        e.DBEvaluateTopic->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the editor's
        // handler as a user's choice would.
        emit e.DBEvaluateTopic->activated(index);
    }
    // The employee found by number, then everything a save needs.
    static void fillNew(EvaluateEditor &e, const QString &number, const QString &topic = QStringLiteral("月度考核"))
    {
        e.Edt_EmNo->setText(number);
        // Returns false when the number is found, true on a miss.
        EXPECT_FALSE(e.Edt_EmNoEnter());
        chooseTopic(e, topic);
        e.DBEvaluateContent->setPlainText(QStringLiteral("出勤"));
        e.Edt_EvaluateMan->setEditText(QStringLiteral("赵六"));
    }
    void expectError(const QString &text)
    {
        // Fails the helper early when no box was raised at all.
        ASSERT_FALSE(dialogs.seen().empty());
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(dialogs.last().text, text);
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
    }
    int evaluations() { return scalar(QStringLiteral("SELECT COUNT(*) FROM sthrEvaluate")).toInt(); }
};

TEST_F(EvaluateEditorTest, ANewRecordOpensEmptyWithTheTopicsInEntryOrder)
{
    withEditor(0, [&](EvaluateEditor &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("编辑 - [考评记录]"));
        EXPECT_EQ(e.RecId, 0);
        // -1 stands for no employee chosen.
        EXPECT_EQ(e.EmplyTag(), -1);
        for (QWidget *box : {static_cast<QWidget *>(e.cbEmply), static_cast<QWidget *>(e.Edt_EmNo),
                             static_cast<QWidget *>(e.Edt_Dept), static_cast<QWidget *>(e.btnSelectEmply)})
            EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        QStringList topics;
        for (int i = 0; i < e.DBEvaluateTopic->count(); ++i) {
            topics << e.DBEvaluateTopic->itemText(i);
            // Every topic carries its entry id as item data, which is what a save stores.
            EXPECT_EQ(e.DBEvaluateTopic->itemData(i).toInt(), entryId(117, e.DBEvaluateTopic->itemText(i)));
        }
        EXPECT_EQ(topics, (QStringList{"月度考核", "季度考核", "年度考核", "试用期考核", "述职评议"}));
        EXPECT_EQ(e.DBEvaluateTopic->currentIndex(), -1);
        // An untouched date shows only the mask's blanks.
        EXPECT_EQ(e.DBTime->editText(), QStringLiteral("    -  -  "));
        EXPECT_TRUE(e.ChB_SearchByEmName->isChecked());
        EXPECT_TRUE(e.ChB_SearchByEmNo->isChecked());
        EXPECT_EQ(records().state(), State::Insert);
        EXPECT_TRUE(e.CanNew);
        EXPECT_TRUE(e.CanEdit);
    });
}

TEST_F(EvaluateEditorTest, AnExistingRecordShowsItsLockedEmployeeAndTheTopicByItsId)
{
    // The stored department differs from the employee's 财务部; the editor shows the stored one.
    addEvaluation(7, 1, QStringLiteral("年度考核"), QStringLiteral("旧部门"));
    // The stored text differs from the entry the id names: the id decides.
    run(QStringLiteral("UPDATE sthrEvaluate SET sEvaluateTopic='已改名' WHERE iEvaluateID=7"));
    withEditor(7, [&](EvaluateEditor &e) {
        EXPECT_EQ(e.cbEmply->text(), QStringLiteral("张三"));
        EXPECT_EQ(e.Edt_EmNo->text(), QStringLiteral("A001"));
        EXPECT_EQ(e.Edt_Dept->text(), QStringLiteral("旧部门"));
        EXPECT_EQ(e.EmplyTag(), 1);
        // An existing record's employee is locked: all four employee controls are disabled.
        for (QWidget *box : {static_cast<QWidget *>(e.cbEmply), static_cast<QWidget *>(e.Edt_EmNo),
                             static_cast<QWidget *>(e.Edt_Dept), static_cast<QWidget *>(e.btnSelectEmply)})
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(e.DBEvaluateTopic->currentText(), QStringLiteral("年度考核"));
        EXPECT_EQ(e.DBEvaluateContent->toPlainText(), QStringLiteral("内容"));
        EXPECT_EQ(e.DBEvaluateReason->toPlainText(), QStringLiteral("结果"));
        EXPECT_EQ(e.Edt_EvaluateMan->currentText(), QStringLiteral("赵六"));
        EXPECT_EQ(e.DBTime->editText(), QStringLiteral("2005-01-05"));
        EXPECT_EQ(e.DBMemo->toPlainText(), QStringLiteral("备注"));
        EXPECT_EQ(records().state(), State::Browse);
    });
}

TEST_F(EvaluateEditorTest, TheSaveChecksComeInOrderAndWriteNothing)
{
    struct Step {
        std::function<void(EvaluateEditor &)> fill;
        QString error;
    };
    // Each step adds one field to what the earlier steps filled, so each error names the first
    // check still failing. Content made only of spaces counts as empty.
    const std::vector<Step> steps = {
        {[](EvaluateEditor &) {}, "考评主题不能为空！"},
        {[](EvaluateEditor &e) { chooseTopic(e, "季度考核"); }, "考评内容不能为空！"},
        {[](EvaluateEditor &e) { e.DBEvaluateContent->setPlainText("  "); }, "考评内容不能为空！"},
        {[](EvaluateEditor &e) { e.DBEvaluateContent->setPlainText("出勤"); }, "考评人不能为空！"},
        {[](EvaluateEditor &e) { e.Edt_EvaluateMan->setEditText("赵六"); }, "没有此员工！[]"},
        // A name typed but never looked up.
        {[](EvaluateEditor &e) { e.cbEmply->setText("张三"); }, "没有此员工！[张三]"},
    };
    withEditor(0, [&](EvaluateEditor &e) {
        for (const Step &step : steps) {
            step.fill(e);
            dialogs.answer(platform::Ok);
            e.btnOK->click();
            expectError(step.error);
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(records().state(), State::Insert);
        }
    });
    EXPECT_EQ(evaluations(), 0);
    // The counter stays at 0, so no id was used by any refused save.
    EXPECT_EQ(scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=10").toInt(), 0);
}

TEST_F(EvaluateEditorTest, SavingNeedsTheRightToAddOrToEdit)
{
    addEvaluation(7, 1, QStringLiteral("年度考核"));
    // With this pair a new row is refused; the swapped pair below refuses editing instead.
    setRights("0104", 0, 1);
    withEditor(0, [&](EvaluateEditor &e) {
        fillNew(e, "A001");
        // One Ok for each refusal, from OK and from Save-and-New.
        dialogs.answer(platform::Ok).answer(platform::Ok);
        e.btnOK->click();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予[新增]的权限！"));
        e.BtnSaveAndNew->click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予[新增]的权限！"));
        EXPECT_TRUE(e.isVisible());
    });
    // Only evaluation 7 exists; nothing new was stored.
    EXPECT_EQ(evaluations(), 1);

    setRights("0104", 1, 0);
    withEditor(7, [&](EvaluateEditor &e) {
        e.DBMemo->setPlainText("改");
        dialogs.answer(platform::Ok);
        e.btnOK->click();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予[编辑]的权限！"));
    });
    EXPECT_EQ(scalar("SELECT sMemo FROM sthrEvaluate WHERE iEvaluateID=7").toString(), QStringLiteral("备注"));
}

TEST_F(EvaluateEditorTest, SaveAndNewGivesConsecutiveRowsAndAFreshEmptyRow)
{
    // Counter 40, so the two saved rows get ids 41 and 42.
    run("UPDATE sthrmsSerial SET iValue=40 WHERE iTypeId=10");
    withEditor(0, [&](EvaluateEditor &e) {
        fillNew(e, "A001");
        e.DBTime->setText("2005-01-05");
        e.BtnSaveAndNew->click();
        EXPECT_EQ(records().state(), State::Insert);
        // After Save-and-New the employee controls are cleared and enabled again for the fresh
        // row.
        for (QLineEdit *box : {e.cbEmply, e.Edt_EmNo, e.Edt_Dept}) {
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
            EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        }
        EXPECT_TRUE(e.btnSelectEmply->isEnabled());
        EXPECT_EQ(e.EmplyTag(), -1);
        EXPECT_EQ(e.DBEvaluateTopic->currentIndex(), -1);
        EXPECT_TRUE(e.DBEvaluateContent->toPlainText().isEmpty());
        EXPECT_TRUE(e.DBEvaluateReason->toPlainText().isEmpty());
        EXPECT_TRUE(e.DBMemo->toPlainText().isEmpty());
        EXPECT_TRUE(e.Edt_EvaluateMan->currentText().isEmpty());
        EXPECT_EQ(e.DBTime->editText(), QStringLiteral("    -  -  "));

        // The second row never gets a date and is stored with an empty one.
        fillNew(e, "A002", "年度考核");
        e.BtnSaveAndNew->click();
    });
    EXPECT_EQ(rows("SELECT iEvaluateID, iEmplyID, sDept, iTopicID, sEvaluateTopic, sEvaluateContent, sEvaluateMan, "
                   "COALESCE(sEvaluateTime,'') FROM sthrEvaluate ORDER BY iEvaluateID"),
              (QStringList{QStringLiteral("41|1|财务部|%1|月度考核|出勤|赵六|2005-01-05").arg(entryId(117, "月度考核")),
                           QStringLiteral("42|2|车间|%1|年度考核|出勤|赵六|").arg(entryId(117, "年度考核"))}));
}

TEST_F(EvaluateEditorTest, AChangedTopicIsStoredAndShownOnReopening)
{
    addEvaluation(7, 1, QStringLiteral("年度考核"));
    withEditor(7, [&](EvaluateEditor &e) {
        chooseTopic(e, "述职评议");
        // Choosing a topic on a stored row puts the set into Edit.
        EXPECT_EQ(records().state(), State::Edit);
        e.btnOK->click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
        EXPECT_FALSE(e.isVisible());
    });
    // Both the topic id and its text are written; the employee and department stay.
    EXPECT_EQ(rows("SELECT iTopicID, sEvaluateTopic, iEmplyID, sDept FROM sthrEvaluate"),
              QStringList{QStringLiteral("%1|述职评议|1|财务部").arg(entryId(117, "述职评议"))});
    withEditor(7, [&](EvaluateEditor &e) { EXPECT_EQ(e.DBEvaluateTopic->currentText(), QStringLiteral("述职评议")); });
}

TEST_F(EvaluateEditorTest, AnUnchangedRowIsNotWritten)
{
    addEvaluation(7, 1, QStringLiteral("年度考核"));
    // If the unchanged row were written, the refused update would raise a box.
    refuse("UPDATE", "sthrEvaluate"); // any write would fail and be told
    withEditor(7, [&](EvaluateEditor &e) {
        e.btnOK->click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    // Closing an unchanged record asks nothing.
    withEditor(7, [&](EvaluateEditor &e) {
        e.btnClose->click();
        EXPECT_FALSE(e.isVisible());
    });
    // seen() counts the two scripted modal runs, so no other box appeared.
    EXPECT_TRUE(dialogs.seen().size() == 2); // the two modal runs only
}

TEST_F(EvaluateEditorTest, AFailingPostKeepsTheRowPendingAndTheEditorOpen)
{
    refuse("INSERT", "sthrEvaluate");
    withEditor(0, [&](EvaluateEditor &e) {
        fillNew(e, "A001");
        dialogs.answer(platform::Ok);
        e.btnOK->click();
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
        // The refusal may appear in the box's text or in its detail.
        EXPECT_TRUE(dialogs.last().text.contains("refused") || dialogs.last().detail.contains("refused"));
        EXPECT_TRUE(e.isVisible());
        // The row stays pending with its content, so a second OK can retry it.
        EXPECT_EQ(records().state(), State::Insert);
        EXPECT_EQ(e.DBEvaluateContent->toPlainText(), QStringLiteral("出勤"));

        // The retry posts the same pending row and succeeds.
        allow("INSERT", "sthrEvaluate");
        e.btnOK->click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    EXPECT_EQ(rows("SELECT iEmplyID, sEvaluateContent FROM sthrEvaluate"), QStringList{"1|出勤"});
}

TEST_F(EvaluateEditorTest, AMissingCounterStopsTheSaveWithTheRowPending)
{
    // Without counter 10 no id can be taken, so the save stops with an error and the row stays in
    // Insert.
    run("DELETE FROM sthrmsSerial WHERE iTypeId=10");
    withEditor(0, [&](EvaluateEditor &e) {
        fillNew(e, "A001");
        dialogs.answer(platform::Ok);
        e.btnOK->click();
        expectError("保存数据库出现错误！");
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(records().state(), State::Insert);
    });
    EXPECT_EQ(evaluations(), 0);
}

TEST_F(EvaluateEditorTest, DatesAreStoredAsTypedAndAnUntouchedOneEmpty)
{
    struct Case {
        QString typed; // empty: never touched
        QString stored;
    };
    // Cases: never touched, typed and then cleared, and a full date. Counter 10 starts at 0, so
    // the rows get ids 1, 2 and 3.
    const std::vector<Case> cases = {{{}, {}}, {"2005", {}}, {"2005-01-05", "2005-01-05"}};
    int number = 0;
    for (const Case &c : cases) {
        withEditor(0, [&](EvaluateEditor &e) {
            fillNew(e, "A001");
            if (!c.typed.isEmpty()) {
                e.DBTime->setText(c.typed);
                if (c.stored.isEmpty())
                    e.DBTime->setText(QString()); // typed, then cleared again
            }
            e.btnOK->click();
            EXPECT_EQ(e.result(), QDialog::Accepted);
        });
        ++number;
        EXPECT_EQ(scalar("SELECT COALESCE(sEvaluateTime,'') FROM sthrEvaluate WHERE iEvaluateID=:i", {{"i", number}})
                      .toString(),
                  c.stored)
            << c.typed.toStdString();
    }
}

TEST_F(EvaluateEditorTest, TheDateBoxCompletesOrRefusesOnLeaving)
{
    struct Case {
        QString typed;
        QString shown; // empty: refused
    };
    // "05-1-5" is completed to 2005-01-05 with a four-digit year and zero-padded month and day.
    // Month 13 is refused with a box. "2005-03" is accepted with the day left blank in the mask.
    const std::vector<Case> cases = {
        {"05-1-5", "2005-01-05"},
        {"2005-01-05", "2005-01-05"},
        {"2005-13-01", {}},
        {"2005-03", "2005-03-  "},
    };
    withEditor(0, [&](EvaluateEditor &e) {
        for (const Case &c : cases) {
            e.DBTime->setText(c.typed);
            if (c.shown.isEmpty())
                dialogs.answer(platform::Ok);
            const bool accepted = e.DBTime->checkOnExit();
            EXPECT_EQ(accepted, !c.shown.isEmpty()) << c.typed.toStdString();
            if (accepted) {
                EXPECT_EQ(e.DBTime->editText(), c.shown) << c.typed.toStdString();
                // An accepted date is written to the record exactly as shown, blanks included.
                EXPECT_EQ(records().asString("sEvaluateTime"), c.shown);
            } else {
                EXPECT_EQ(dialogs.last().text, QStringLiteral("日期输入错误!"));
            }
        }
    });
}

TEST_F(EvaluateEditorTest, EmployeesAreFoundByNumberOrNameButNeverDeletedOnes)
{
    withEditor(0, [&](EvaluateEditor &e) {
        e.Edt_EmNo->setText("A002");
        EXPECT_FALSE(e.Edt_EmNoEnter());
        EXPECT_EQ(e.EmplyTag(), 2);
        EXPECT_EQ(e.cbEmply->text(), QStringLiteral("李四"));
        EXPECT_EQ(e.Edt_Dept->text(), QStringLiteral("车间"));

        // The first of that name by id.
        e.cbEmply->setText("张三");
        EXPECT_FALSE(e.cbEmplyEnter());
        EXPECT_EQ(e.EmplyTag(), 1);
        EXPECT_EQ(e.Edt_EmNo->text(), QStringLiteral("A001"));

        e.Edt_EmNo->setText("A003"); // deleted
        // The deleted employee is not found, the tag goes back to -1, and one box says so.
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(e.Edt_EmNoEnter());
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有此员工！"));
        EXPECT_EQ(e.EmplyTag(), -1);

        e.cbEmply->setText("无名");
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(e.cbEmplyEnter());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有此员工！"));

        // A quote is refused by the look-up and counts as a miss.
        e.cbEmply->setText("O'Neil");
        dialogs.answer(platform::Ok).answer(platform::Ok);
        EXPECT_TRUE(e.cbEmplyEnter());
        EXPECT_EQ(dialogs.texts().mid(dialogs.texts().size() - 2),
                  (QStringList{"访问数据库出现错误！", "没有此员工！"}));

        // Unticked, or nothing typed: no look-up at all.
        e.ChB_SearchByEmNo->setChecked(false);
        e.Edt_EmNo->setText("A001");
        EXPECT_FALSE(e.Edt_EmNoEnter());
        // A name of spaces counts as nothing typed, so no lookup runs and no box appears.
        e.cbEmply->setText("  ");
        EXPECT_FALSE(e.cbEmplyEnter());
        EXPECT_EQ(e.EmplyTag(), -1);

        // A failed name look-up is refused at the save with the name.
        e.cbEmply->setText("无名");
        // One Ok for the miss box and one for the save's error.
        dialogs.answer(platform::Ok).answer(platform::Ok);
        e.cbEmplyEnter();
        chooseTopic(e, "月度考核");
        e.DBEvaluateContent->setPlainText("出勤");
        e.Edt_EvaluateMan->setEditText("赵六");
        e.btnOK->click();
        expectError("没有此员工！[无名]");
    });
}

TEST_F(EvaluateEditorTest, EnterLooksUpBeforeMovingOnAndStaysOnAMiss)
{
    withEditor(0, [&](EvaluateEditor &e) {
        // The window is made active so setFocus takes effect in the offscreen run.
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        auto enter = [](QWidget *box) {
            box->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(box, &press);
        };
        e.Edt_EmNo->setText("A404");
        // On a miss the box is answered, and focus stays in the number box for correction.
        dialogs.answer(platform::Ok);
        enter(e.Edt_EmNo);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有此员工！"));
        EXPECT_EQ(QApplication::focusWidget(), e.Edt_EmNo);

        e.Edt_EmNo->setText("A001");
        enter(e.Edt_EmNo);
        // On a hit the name is filled and focus moves on to the next control.
        EXPECT_EQ(e.cbEmply->text(), QStringLiteral("张三"));
        EXPECT_NE(QApplication::focusWidget(), e.Edt_EmNo);
    });
}

TEST_F(EvaluateEditorTest, ThePickersFillTheEmployeeAndTheEvaluator)
{
    addEvaluation(7, 1, QStringLiteral("年度考核"));
    auto pick = [&](int id, const QString &name) {
        dialogs.answerModal(QDialog::Accepted, [=](QDialog &d) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(d);
            // The editor opens the picker with AddAllNode set to 1.
            EXPECT_EQ(picker.AddAllNode, 1);
            picker.EmplyID = id;
            picker.EmplyNo = QStringLiteral("A00%1").arg(id);
            picker.EmplyName = name;
            picker.EmplyDept = QStringLiteral("车间");
        });
    };
    withEditor(0, [&](EvaluateEditor &e) {
        pick(2, "李四");
        e.btnSelectEmply->click();
        EXPECT_EQ(e.EmplyTag(), 2);
        EXPECT_EQ(e.Edt_EmNo->text(), QStringLiteral("A002"));
        EXPECT_EQ(e.cbEmply->text(), QStringLiteral("李四"));
        EXPECT_EQ(e.Edt_Dept->text(), QStringLiteral("车间"));
    });
    withEditor(7, [&](EvaluateEditor &e) {
        pick(4, "张三");
        // The evaluator picker fills only the name, and the record goes into Edit.
        e.btnSelectMan->click();
        EXPECT_EQ(e.Edt_EvaluateMan->currentText(), QStringLiteral("张三"));
        EXPECT_EQ(records().state(), State::Edit);
        e.btnOK->click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    EXPECT_EQ(scalar("SELECT sEvaluateMan FROM sthrEvaluate").toString(), QStringLiteral("张三"));
}

TEST_F(EvaluateEditorTest, ClosingAPendingRowAsks)
{
    struct Case {
        const char *name;
        platform::DialogButton answer;
        bool fill;
        bool staysOpen;
        int stored;
    };
    const std::vector<Case> cases = {
        {"yes on an untouched row: the save fails", platform::Yes, false, true, 0},
        {"yes on a filled row: saved", platform::Yes, true, false, 1},
        {"no: discarded", platform::No, true, false, 0},
        {"cancel: stays", platform::Cancel, true, true, 0},
    };
    for (const Case &c : cases) {
        run("DELETE FROM sthrEvaluate");
        withEditor(0, [&](EvaluateEditor &e) {
            if (c.fill)
                fillNew(e, "A001");
            dialogs.answer(c.answer);
            // Yes on an untouched row runs a save that fails, so a second box (the topic error)
            // follows the question.
            if (c.answer == platform::Yes && !c.fill)
                dialogs.answer(platform::Ok);
            e.btnClose->click();
            // The question is one box back, or two when the failing save's error followed it.
            EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - (c.answer == platform::Yes && !c.fill ? 2 : 1)].text,
                      QStringLiteral("是否保存修改的记录？"))
                << c.name;
            if (c.answer == platform::Yes && !c.fill)
                expectError("考评主题不能为空！");
            EXPECT_EQ(e.isVisible(), c.staysOpen) << c.name;
            if (c.staysOpen) {
                // Answers the close question No so the pending row is dropped and the modal run
                // can end.
                dialogs.answer(platform::No);
                e.reject();
            }
        });
        EXPECT_EQ(evaluations(), c.stored) << c.name;
    }
}

TEST_F(EvaluateEditorTest, ARecordThatIsGoneOpensAsANewOne)
{
    // Id 99 does not exist, so the editor opens with open employee controls but nothing pending,
    // in Browse, and closing asks nothing.
    withEditor(99, [&](EvaluateEditor &e) {
        EXPECT_EQ(e.EmplyTag(), -1);
        EXPECT_TRUE(e.cbEmply->isEnabled());
        EXPECT_EQ(records().state(), State::Browse);
        e.btnClose->click(); // nothing pending: no question
        EXPECT_FALSE(e.isVisible());
    });
    withEditor(99, [&](EvaluateEditor &e) {
        // Filling it starts a new row in Insert. With counter 10 at 0, the save stores it as id 1.
        fillNew(e, "A002");
        EXPECT_EQ(records().state(), State::Insert);
        e.btnOK->click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    EXPECT_EQ(rows("SELECT iEvaluateID, iEmplyID FROM sthrEvaluate"), QStringList{"1|2"});
}

} // namespace
