/*
 * Drives the two training editors against a test database, each opened through the record window
 * opener: TFrmEditTrain for items in sthrTrains and TFrmEditEmplyTrain for one employee's row in
 * sthrEmplyTrain. A test seeds rows with addItem or addRow and opens an editor with withItemEditor
 * or withRecordEditor. It then acts on the editor's widgets inside the callback while the dialog
 * is up, and afterwards checks the stored rows, the editor's result and the message boxes. A box
 * can appear only if an answer was queued in the fixture's dialogs before it, which is why saves
 * go through pressOk. New item ids come from the sthrmsSerial row with iTypeId 4, which counter
 * reads back.
 */
#include "record_editor_fixture.h"

#include "hr_records/training/frm_edit_emply_train.h"
#include "hr_records/training/frm_edit_train.h"
#include "hr_records/training/training_store.h"
#include "platform/widgets/date_mask_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using platform::DialogIcon;

namespace {

// Fixture that adds editor openers, seed helpers and message checks to RecordEditorTest, whose
// dialogs, run, scalar and rows it uses.
class TrainingEditorTest : public RecordEditorTest {
protected:
    // Opens the item editor as the record window opener does; `body` runs
    // while it is shown, and the editor closes through its close button.
    int withItemEditor(int trainId, const std::function<void(TFrmEditTrain &)> &body)
    {
        // An empty name and employee id 0 go with the train id. The title and heading checks run
        // before body, so each use also confirms that the item editor opened.
        return withEditor<TFrmEditTrain>(QString(), 0, trainId, [&](TFrmEditTrain &e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("编辑 - [培训记录]"));
            EXPECT_EQ(e.LblTitle->text(), QStringLiteral("培训项目记录表"));
            body(e);
            // Clicking close after body ends the editor's modal run, and that outcome is what the
            // caller gets back: Accepted after a successful save, Rejected otherwise.
            e.btnClose->click();
        });
    }
    // Same pattern for the employee record editor, which is given the employee's name and id as
    // well as the train id.
    int withRecordEditor(const QString &name, int emplyId, int trainId,
                         const std::function<void(TFrmEditEmplyTrain &)> &body)
    {
        return withEditor<TFrmEditEmplyTrain>(name, emplyId, trainId, [&](TFrmEditEmplyTrain &e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("编辑 - [员工培训记录]"));
            EXPECT_EQ(e.LblTitle->text(), QStringLiteral("员工培训记录表"));
            body(e);
            e.btnClose->click();
        });
    }
    // Registers the modal handler first, then opens the record window. body therefore runs inside
    // the OpenRecordWindow call, and result is captured before that call returns. If no editor
    // dialog appears, the result stays -1 and ran stays false, which fails the check below.
    template <typename Editor>
    int withEditor(const QString &name, int emplyId, int trainId, const std::function<void(Editor &)> &body)
    {
        bool ran = false;
        int result = -1;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto *editor = dynamic_cast<Editor *>(&d);
            // An ASSERT inside a lambda only returns from the lambda, so a wrong dialog type
            // leaves ran false and the EXPECT_TRUE after the open reports it.
            ASSERT_NE(editor, nullptr);
            editor->show();
            body(*editor);
            // Read after body so it reflects the close click while the dialog object still exists.
            result = editor->result();
            ran = true;
        });
        dm().OpenRecordWindow(name, emplyId, trainId, 4);
        EXPECT_TRUE(ran);
        return result;
    }

    // Seeds one sthrTrains row with fixed content, dates, trainer and note. Only the id, title and
    // cost vary; the cost is a QVariant so it binds as given.
    void addItem(int id, const QString &title, const QVariant &money)
    {
        run(QStringLiteral("INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,"
                           "iMoney,sResult) VALUES (:i,:t,'安全规程','2005-03-01','2005-03-05','赵老师',:m,'说明')"),
            {{"i", id}, {"t", title}, {"m", money}});
    }
    // Seeds one sthrEmplyTrain row keyed by train and employee id, with fixed department, texts,
    // dates, trainer and result. Only the personal memo varies, which tells rows of the same item
    // apart.
    void addRow(int trainId, int emplyId, const QString &memo)
    {
        run(QStringLiteral("INSERT INTO sthrEmplyTrain (iEmplyID,iTrainID,sDept,sTrainTitle,sTrainContent,sBeginDate,"
                           "sEndDate,sTrainer,sResult,sPersonMemo) VALUES (:e,:t,'车间','安全培训','安全规程',"
                           "'2005-03-01','2005-03-05','赵老师','合格',:m)"),
            {{"e", emplyId}, {"t", trainId}, {"m", memo}});
    }
    // Checks only the most recent box. The ASSERT keeps last() from being called on an empty list.
    void expectInformation(const QString &text)
    {
        ASSERT_FALSE(dialogs.seen().empty());
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().text, text);
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    }
    // The Ok answer is queued before the click because every save outcome, success or refusal,
    // shows a box.
    void pressOk(QPushButton *button)
    {
        dialogs.answer(platform::Ok);
        button->click();
    }
    // Leaves the end date and the cost untouched. On a new item they stay at the empty mask and a
    // blank cost, which later tests read back.
    static void fillItem(TFrmEditTrain &e, const QString &title)
    {
        e.edtTrainTitle->setText(title);
        e.memTrainContent->setPlainText(QStringLiteral("消防演练"));
        e.medtBeginDate->setText(QStringLiteral("2006-05-01"));
        e.edtTrainer->setText(QStringLiteral("钱老师"));
        e.memResult->setPlainText(QStringLiteral("全员参加"));
    }
    // Counts every stored item, so tests can see whether a save inserted a row.
    int items() { return scalar(QStringLiteral("SELECT COUNT(*) FROM sthrTrains")).toInt(); }
    // The serial value new item ids are drawn from: 1 after one id was drawn from the fresh
    // counter.
    int counter() { return scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=4")).toInt(); }
};

// An existing item loads every field; a cost of 1250.5 is shown as "1250.5" with no padding.
TEST_F(TrainingEditorTest, AnItemOpensWithItsTextsDatesAndCost)
{
    addItem(3, QStringLiteral("安全培训"), 1250.5);
    withItemEditor(3, [&](TFrmEditTrain &e) {
        EXPECT_EQ(e.TrainID, 3);
        EXPECT_EQ(e.edtTrainTitle->text(), QStringLiteral("安全培训"));
        EXPECT_EQ(e.memTrainContent->toPlainText(), QStringLiteral("安全规程"));
        EXPECT_EQ(e.medtBeginDate->editText(), QStringLiteral("2005-03-01"));
        EXPECT_EQ(e.medtEndDate->editText(), QStringLiteral("2005-03-05"));
        EXPECT_EQ(e.edtTrainer->text(), QStringLiteral("赵老师"));
        EXPECT_EQ(e.mEdtMoney->text(), QStringLiteral("1250.5"));
        EXPECT_EQ(e.memResult->toPlainText(), QStringLiteral("说明"));
    });
    // A new item (and one that is gone) opens empty.
    withItemEditor(0, [&](TFrmEditTrain &e) {
        EXPECT_TRUE(e.edtTrainTitle->text().isEmpty());
        // An empty date box reads back as the mask text EmptyDate, not as an empty string.
        EXPECT_EQ(e.medtBeginDate->editText(), EmptyDate);
        EXPECT_TRUE(e.mEdtMoney->text().isEmpty());
    });
}

TEST_F(TrainingEditorTest, AnEmptyCostIsStoredAsZeroAndShownBack)
{
    const int result = withItemEditor(0, [&](TFrmEditTrain &e) {
        fillItem(e, QStringLiteral("消防培训"));
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录成功！"));
        // The first id from the fresh counter is written back to TrainID, so a later OK on this
        // editor updates instead of inserting.
        EXPECT_EQ(e.TrainID, 1);
    });
    EXPECT_EQ(result, QDialog::Accepted); // the close button closes with OK after a save
    // The untouched end date is stored as the mask text "    -  -  ", not as an empty string.
    EXPECT_EQ(rows("SELECT iTrainID,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,sResult FROM sthrTrains"),
              QStringList{"1|消防培训|消防演练|2006-05-01|    -  -  |钱老师|全员参加"});
    // The blank cost binds as 0, and reopening the item shows it as "0".
    EXPECT_EQ(scalar("SELECT iMoney FROM sthrTrains").toDouble(), 0.0);
    withItemEditor(1, [&](TFrmEditTrain &e) { EXPECT_EQ(e.mEdtMoney->text(), QStringLiteral("0")); });
}

// Title and content must both be non-empty, but a title of three spaces passes: the check is on
// emptiness, not on trimmed text.
TEST_F(TrainingEditorTest, TitleAndContentAreBothNeededButBlanksCount)
{
    struct Case {
        QString title;
        QString content;
        bool saved;
    };
    // Three refusals and one save. Only the save draws an id, so the counter ends at 1.
    const std::vector<Case> cases = {{"", "内容", false}, {"标题", "", false}, {"", "", false}, {"   ", "内容", true}};
    for (const Case &c : cases) {
        const int before = items();
        const int result = withItemEditor(0, [&](TFrmEditTrain &e) {
            e.edtTrainTitle->setText(c.title);
            e.memTrainContent->setPlainText(c.content);
            pressOk(e.btnOK);
            expectInformation(c.saved ? QStringLiteral("保存培训记录成功！") : QStringLiteral("标题和培训内容不能为空！"));
        });
        EXPECT_EQ(items(), before + (c.saved ? 1 : 0)) << c.title.toStdString() << "/" << c.content.toStdString();
        // A refused save leaves the dialog closing with Rejected; a successful one makes the close
        // button return Accepted.
        EXPECT_EQ(result, c.saved ? QDialog::Accepted : QDialog::Rejected);
    }
    EXPECT_EQ(counter(), 1); // refused saves draw no id
}

// A second OK on the same editor updates row 1. New clears the texts but keeps the dates and the
// cost, so item 2 inherits them.
TEST_F(TrainingEditorTest, SavingAgainUpdatesAndNewStartsAnItemWithTheDatesAndCost)
{
    withItemEditor(0, [&](TFrmEditTrain &e) {
        fillItem(e, QStringLiteral("消防培训"));
        e.medtEndDate->setText(QStringLiteral("2006-05-03"));
        e.mEdtMoney->setText(QStringLiteral("300.25"));
        pressOk(e.btnOK);
        e.edtTrainTitle->setText(QStringLiteral("消防培训(一)"));
        // TrainID is 1 now, so this OK updates the title in place and items() stays 1.
        pressOk(e.btnOK);
        EXPECT_EQ(items(), 1);
        EXPECT_EQ(scalar("SELECT sTrainTitle FROM sthrTrains WHERE iTrainID=1").toString(), QStringLiteral("消防培训(一)"));

        // New resets TrainID to 0 so the next OK inserts. The date and cost boxes are not cleared,
        // as the final rows show.
        e.btnNew->click();
        EXPECT_EQ(e.TrainID, 0);
        for (QLineEdit *box : {e.edtTrainTitle, e.edtTrainer})
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        EXPECT_TRUE(e.memTrainContent->toPlainText().isEmpty());
        EXPECT_TRUE(e.memResult->toPlainText().isEmpty());
        e.edtTrainTitle->setText(QStringLiteral("消防培训(二)"));
        e.memTrainContent->setPlainText(QStringLiteral("疏散"));
        pressOk(e.btnOK);
        EXPECT_EQ(e.TrainID, 2);
    });
    // Row 2 repeats row 1's dates and cost 300.25 and has an empty trainer, because New cleared
    // only the text boxes.
    EXPECT_EQ(rows("SELECT iTrainID,sTrainTitle,sBeginDate,sEndDate,sTrainer,iMoney FROM sthrTrains ORDER BY iTrainID"),
              (QStringList{"1|消防培训(一)|2006-05-01|2006-05-03|钱老师|300.25", "2|消防培训(二)|2006-05-01|2006-05-03||300.25"}));
}

// Quotes and SQL-like text in the title and content are stored character for character, as the
// read-back row shows.
TEST_F(TrainingEditorTest, TextsWithAnApostropheAreStoredAsTyped)
{
    withItemEditor(0, [&](TFrmEditTrain &e) {
        e.edtTrainTitle->setText(QStringLiteral("O'Neil's course"));
        e.memTrainContent->setPlainText(QStringLiteral("it's ');DROP TABLE sthrTrains;--"));
        pressOk(e.btnOK);
    });
    EXPECT_EQ(rows("SELECT sTrainTitle,sTrainContent FROM sthrTrains"),
              QStringList{"O'Neil's course|it's ');DROP TABLE sthrTrains;--"});
}

// checkOnExit pads a one-digit month and day ("2005-3-7" becomes "2005-03-07") and accepts a blank
// day. It does not check the day against the month, so 2005-02-31 passes, but it refuses month 13
// and a bare year with a box.
TEST_F(TrainingEditorTest, DateBoxesCompleteOrRefuseOnLeaving)
{
    struct Case {
        QString typed;
        QString shown; // empty: refused
    };
    const std::vector<Case> cases = {
        {"2005-3-7", "2005-03-07"}, {"2005-03", "2005-03-  "}, {"2005-2-31", "2005-02-31"},
        {"2005-13-01", {}},         {"2005", {}},
    };
    withItemEditor(0, [&](TFrmEditTrain &e) {
        // Both date boxes run the same table, so they must behave alike.
        for (platform::DateMaskEdit *box : {e.medtBeginDate, e.medtEndDate})
            for (const Case &c : cases) {
                box->setText(c.typed);
                // Only a refusal shows a box, so the Ok answer is queued only then; an unused
                // answer would be left for some later box.
                if (c.shown.isEmpty())
                    dialogs.answer(platform::Ok);
                const bool accepted = box->checkOnExit();
                EXPECT_EQ(accepted, !c.shown.isEmpty()) << c.typed.toStdString();
                if (accepted)
                    EXPECT_EQ(box->editText(), c.shown) << c.typed.toStdString();
                else
                    EXPECT_EQ(dialogs.last().text, QStringLiteral("日期输入错误!"));
            }
    });
}

TEST_F(TrainingEditorTest, TheCostBoxTakesDigitsAndOnePoint)
{
    withItemEditor(0, [&](TFrmEditTrain &e) {
        auto type = [&](const QString &keys) {
            for (const QChar key : keys) {
                // The key code is the upper-case character's code point, the event text is the
                // character itself, and no modifier is held.
                QKeyEvent press(QEvent::KeyPress, int(key.toUpper().unicode()), Qt::NoModifier, QString(key));
                QApplication::sendEvent(e.mEdtMoney, &press);
            }
        };
        type(QStringLiteral("5"));
        EXPECT_EQ(e.mEdtMoney->text(), QStringLiteral("5.00"));
        e.mEdtMoney->clear();
        // Letters and the second point are refused; the expectation below shows how the digits
        // combine with the first key's fill.
        type(QStringLiteral("12a.5.x"));
        EXPECT_EQ(e.mEdtMoney->text(), QStringLiteral("125.00")); // the first key filled "0.00"
        e.mEdtMoney->setText(QString());
        // A letter and a minus sign are both refused, so the emptied box stays empty.
        type(QStringLiteral("x-"));
        EXPECT_TRUE(e.mEdtMoney->text().isEmpty());

        // A lone point is no cost: the save fails and writes nothing.
        fillItem(e, QStringLiteral("消防培训"));
        // setText gets the lone point past the key handling. The save then fails and leaves
        // TrainID at 0.
        e.mEdtMoney->setText(QStringLiteral("."));
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录失败！"));
        EXPECT_EQ(e.TrainID, 0);
    });
    EXPECT_EQ(items(), 0);
}

// With the counter row deleted no id can be drawn. The save reports failure, nothing is inserted
// and the close returns Rejected.
TEST_F(TrainingEditorTest, AMissingCounterStoresNothing)
{
    run("DELETE FROM sthrmsSerial WHERE iTypeId=4");
    const int result = withItemEditor(0, [&](TFrmEditTrain &e) {
        fillItem(e, QStringLiteral("消防培训"));
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录失败！"));
        EXPECT_EQ(e.TrainID, 0);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(items(), 0);
}

// Inserts into sthrTrains are refused for the first OK, and the id drawn for it is not given back.
// TrainID stays 0, so the retry inserts again with the next id, 2.
TEST_F(TrainingEditorTest, AFailedInsertLeavesTheItemNewSoTheNextSaveInsertsIt)
{
    refuse("INSERT", "sthrTrains");
    withItemEditor(0, [&](TFrmEditTrain &e) {
        fillItem(e, QStringLiteral("消防培训"));
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录失败！"));
        EXPECT_EQ(e.TrainID, 0);
        allow("INSERT", "sthrTrains");
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录成功！"));
        EXPECT_EQ(e.TrainID, 2); // the first drawn id stays unused
    });
    EXPECT_EQ(rows("SELECT iTrainID,sTrainTitle FROM sthrTrains"), QStringList{"2|消防培训"});
}

// The row is deleted behind the open editor. The update matches nothing and reports the
// changed-or-deleted message instead of inserting the item again.
TEST_F(TrainingEditorTest, AnUpdateOfAnItemThatIsGoneFails)
{
    addItem(3, QStringLiteral("安全培训"), 10);
    withItemEditor(3, [&](TFrmEditTrain &e) {
        run("DELETE FROM sthrTrains WHERE iTrainID=3");
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
    });
    EXPECT_EQ(items(), 0);
}

// Three rows share either the train or the employee id, and only row (3,1) may load, as its memo
// shows. The employee and title boxes are read-only and the employee picker is disabled.
TEST_F(TrainingEditorTest, TheRecordEditorLoadsTheRowOfBothKeys)
{
    addRow(3, 1, QStringLiteral("请假半天"));
    addRow(3, 2, QStringLiteral("别人的"));
    addRow(4, 1, QStringLiteral("另一项"));
    withRecordEditor(QStringLiteral("张三"), 1, 3, [&](TFrmEditEmplyTrain &e) {
        EXPECT_EQ(e.TrainID, 3);
        EXPECT_EQ(e.EmplyID, 1);
        EXPECT_EQ(e.edtEmply->text(), QStringLiteral("张三"));
        EXPECT_TRUE(e.edtEmply->isReadOnly());
        EXPECT_TRUE(e.edtTrainTitle->isReadOnly());
        EXPECT_FALSE(e.btnSelectEmply->isEnabled());
        EXPECT_EQ(e.edtTrainTitle->text(), QStringLiteral("安全培训"));
        EXPECT_EQ(e.memTrainContent->toPlainText(), QStringLiteral("安全规程"));
        EXPECT_EQ(e.medtBeginDate->editText(), QStringLiteral("2005-03-01"));
        EXPECT_EQ(e.medtEndDate->editText(), QStringLiteral("2005-03-05"));
        EXPECT_EQ(e.edtTrainer->text(), QStringLiteral("赵老师"));
        EXPECT_EQ(e.memResult->toPlainText(), QStringLiteral("合格"));
        EXPECT_EQ(e.memPerson->toPlainText(), QStringLiteral("请假半天"));
    });
}

TEST_F(TrainingEditorTest, TheRecordEditorWritesItsSevenColumnsOfThatRowOnly)
{
    addRow(3, 1, QStringLiteral("请假半天"));
    addRow(3, 2, QStringLiteral("别人的"));
    const int result = withRecordEditor(QStringLiteral("张三"), 1, 3, [&](TFrmEditEmplyTrain &e) {
        // Clearing the content first hits the same empty-field refusal as the item editor before
        // the real save.
        e.memTrainContent->clear();
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("标题和培训内容不能为空！"));
        e.memTrainContent->setPlainText(QStringLiteral("补课"));
        e.medtBeginDate->setText(QStringLiteral("2005-04-01"));
        // A cleared end date is stored as the mask text, as in the item editor.
        e.medtEndDate->clear();
        e.edtTrainer->setText(QStringLiteral("孙老师"));
        e.memResult->setPlainText(QStringLiteral("优秀"));
        e.memPerson->setPlainText(QStringLiteral("O'Neil 代课"));
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录成功！"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Employee 2's row for the same item keeps every seeded value, so the update touched only
    // (3,1).
    EXPECT_EQ(rows("SELECT iEmplyID,sDept,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,sResult,sPersonMemo "
                   "FROM sthrEmplyTrain WHERE iTrainID=3 ORDER BY iEmplyID"),
              (QStringList{"1|车间|安全培训|补课|2005-04-01|    -  -  |孙老师|优秀|O'Neil 代课",
                           "2|车间|安全培训|安全规程|2005-03-01|2005-03-05|赵老师|合格|别人的"}));
}

// With no row for (3,1) the editor opens blank. Filling in a title and content still creates
// nothing: the save fails and the table stays empty.
TEST_F(TrainingEditorTest, TheRecordEditorFailsWhenItsRowIsGone)
{
    const int result = withRecordEditor(QStringLiteral("张三"), 1, 3, [&](TFrmEditEmplyTrain &e) {
        EXPECT_TRUE(e.edtTrainTitle->text().isEmpty());
        e.edtTrainTitle->setText(QStringLiteral("安全培训"));
        e.memTrainContent->setPlainText(QStringLiteral("补课"));
        pressOk(e.btnOK);
        expectInformation(QStringLiteral("保存培训记录失败！"));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrEmplyTrain").toInt(), 0);
}

} // namespace
