/*
 * Drives the department change editor as a user would: text is set on its widgets, its save and
 * picker handlers are called, and the results are checked in the hrDeptMg table, the change id
 * counter and the notices the fixture records. Each test starts with departments 0001 and 000101
 * and a new editor. Every notice or picker a handler opens must have its answer queued on dialogs
 * before the call. Failures are provoked by deleting the counter row, refusing statements on the
 * change table, or renaming the department table while a picker is open.
 */
#include "dept_fixture.h"

#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "employees/departments/fm_edit_dept_change.h"
#include "platform/widgets/checked_date_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

class DeptChangeEditorTest : public DeptTest {
protected:
    void SetUp() override
    {
        DeptTest::SetUp();
        // The second department, code 000101, is a child of 0001; its number C01 is what the
        // picker and the name lookup are expected to yield for 财务科.
        addDept(1, "0001", "总部", "Z01");
        addDept(2, "000101", "财务科", "C01");
        editor = std::make_unique<TFmEditDeptChange>();
    }
    // Destroys the editor at the end of each test, so the next test builds a fresh one in SetUp.
    void TearDown() override { editor.reset(); }

    QStringList stored()
    {
        // Joins each row's columns with '|' in iID order, giving one string per record: id,
        // number, change, date, department, manager, title, confirming department, confirming
        // employee and memo.
        return testing_support::rowTexts(db(), "SELECT iID,sNo,sChange,sDate,sDept,sMger,sMgerTitle,sConfirmDept,"
                                               "sConfirmEm,sMemo FROM hrDeptMg ORDER BY iID");
    }
    void fill()
    {
        // Number, department and change type are padded with spaces to show they are stored
        // trimmed, while the memo keeps its spaces: the first test expects C01, 财务科 and 领导变更 but '
        // 任命 '.
        editor->EDt_No->setText(" C01 ");
        editor->Edt_Dept->setText(" 财务科 ");
        editor->CbB_ChangeType->setEditText(" 领导变更 ");
        editor->DTP_Date->setDateOrNone(QDate(2024, 3, 1));
        editor->Edt_Mgr->setText("张三");
        editor->CbB_Edt_MgrTitle->setEditText("部门经理");
        editor->Edt_EmConfirm->setText("李四");
        editor->Edt_DeptConfirm->setText("总部");
        editor->Memo_Main->setPlainText(" 任命 ");
    }
    // The department picker answers with the node of that name.
    void pickDept(const QString &name)
    {
        // Queues an accepted result for the next modal dialog; the callback runs on the shown
        // picker and selects the node with exactly that name anywhere in the tree. A failing
        // ASSERT inside the lambda only leaves the lambda, but the test is still marked failed.
        dialogs.answerModal(QDialog::Accepted, [name](QDialog &d) {
            auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
            const auto found = picker.tvDept->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            picker.tvDept->setCurrentItem(found.first());
        });
    }

    std::unique_ptr<TFmEditDeptChange> editor;
};

TEST_F(DeptChangeEditorTest, SavingTwiceInOneShowingLeavesOneRecord)
{
    // A fresh editor starts with a checked date at its default day and an empty change type whose
    // list is already filled.
    EXPECT_TRUE(editor->DTP_Date->isChecked());
    EXPECT_EQ(editor->DTP_Date->date(), QDate(2026, 1, 15));
    EXPECT_TRUE(editor->CbB_ChangeType->currentText().isEmpty());
    EXPECT_GT(editor->CbB_ChangeType->count(), 0);
    fill();
    // The first save takes id 1 from the change counter and keeps it in RecordId, so the second
    // save replaces that record instead of adding one.
    editor->BBT_SaveClick();
    EXPECT_EQ(editor->RecordId, 1);
    editor->Edt_Mgr->setText("王五");
    editor->DTP_Date->setChecked(false);
    editor->BBT_SaveClick();
    EXPECT_EQ(stored(), QStringList{"1|C01|领导变更||财务科|王五|部门经理|总部|李四| 任命 "});
    EXPECT_EQ(count("SELECT Count(*) FROM hrDeptMg WHERE sDate=''"), 1); // empty text, not NULL
    // Two saves took one id: the counter moved once, from 0 to 1.
    EXPECT_EQ(counter(employees::DeptChangeIdCounter), 1);
    EXPECT_TRUE(dialogs.seen().empty()); // saved without a notice
}

TEST_F(DeptChangeEditorTest, RefusesAChangeWithoutNumberOrDepartment)
{
    // Both notices are answered in advance; the first save has every field empty, the second has a
    // number but a department of spaces, which counts as missing.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    editor->BBT_SaveClick();
    editor->EDt_No->setText("C01");
    editor->Edt_Dept->setText("  ");
    editor->BBT_SaveClick();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].caption, QStringLiteral("提示:保存失败"));
    EXPECT_EQ(dialogs.seen()[0].text, QStringLiteral("请录入部门编号"));
    EXPECT_EQ(dialogs.seen()[1].caption, QStringLiteral("提示:保存失败"));
    EXPECT_EQ(dialogs.seen()[1].text, QStringLiteral("请录入部门"));
    EXPECT_TRUE(stored().isEmpty());
    // Checks run before an id is taken, so the counter stays at 0.
    EXPECT_EQ(counter(employees::DeptChangeIdCounter), 0);
}

TEST_F(DeptChangeEditorTest, LoadsTheRecordAndClearsForANewOne)
{
    // Record 5 gets every field; record 6 has an empty date and is used at the end to show that an
    // empty stored date loads as an unchecked box.
    addChange(5, "C01", "2023-05-01", "部门成立", "成立");
    run("UPDATE hrDeptMg SET sDept='财务科', sMger='张三', sMgerTitle='总经理', sConfirmDept='总部', "
        "sConfirmEm='李四' WHERE iID=5");
    addChange(6, "C01", "", "合并");
    editor->RecordId = 5;
    editor->FormShow();
    EXPECT_EQ(editor->CbB_ChangeType->currentText(), QStringLiteral("部门成立"));
    EXPECT_EQ(editor->EDt_No->text(), QStringLiteral("C01"));
    EXPECT_EQ(editor->Edt_Dept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(editor->Edt_Mgr->text(), QStringLiteral("张三"));
    EXPECT_EQ(editor->CbB_Edt_MgrTitle->currentText(), QStringLiteral("总经理"));
    EXPECT_EQ(editor->Edt_EmConfirm->text(), QStringLiteral("李四"));
    EXPECT_EQ(editor->Edt_DeptConfirm->text(), QStringLiteral("总部"));
    EXPECT_EQ(editor->Memo_Main->toPlainText(), QStringLiteral("成立"));
    EXPECT_EQ(editor->DTP_Date->text(), QStringLiteral("2023-05-01"));

    // ClearForNew drops the record id and resets the date, manager, title, confirmations and memo,
    // but keeps number, department and change type.
    editor->ClearForNew();
    EXPECT_EQ(editor->RecordId, 0);
    EXPECT_EQ(editor->DTP_Date->text(), QStringLiteral("2026-01-15"));
    for (const QString &cleared : {editor->Edt_Mgr->text(), editor->CbB_Edt_MgrTitle->currentText(),
                                   editor->Edt_EmConfirm->text(), editor->Edt_DeptConfirm->text(),
                                   editor->Memo_Main->toPlainText()})
        EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(editor->EDt_No->text(), QStringLiteral("C01"));
    EXPECT_EQ(editor->Edt_Dept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(editor->CbB_ChangeType->currentText(), QStringLiteral("部门成立"));
    // With RecordId 0 the save takes the counter's first id, 1, and rows 5 and 6 are untouched.
    editor->BBT_SaveClick(); // a new record beside the old one
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iID FROM hrDeptMg ORDER BY iID"),
              (QStringList{"1", "5", "6"}));

    TFmEditDeptChange undated;
    undated.RecordId = 6;
    undated.FormShow();
    EXPECT_FALSE(undated.DTP_Date->isChecked());
}

TEST_F(DeptChangeEditorTest, AFailedSaveKeepsTheOldRecordAndSaysWhichStep)
{
    addChange(5, "C01", "2023-05-01", "部门成立", "原来");
    // Row 5 is the only row, so no WHERE is needed; a department name lets the save pass its
    // checks.
    run("UPDATE hrDeptMg SET sDept='财务科'");
    editor->RecordId = 5;
    editor->FormShow();
    editor->Memo_Main->setPlainText("改过");
    // Refusing inserts makes the save fail at its insert step; the notice names saving, and row 5
    // keeps its old memo.
    refuse("INSERT", "hrDeptMg");
    dialogs.answer(platform::Ok);
    editor->BBT_SaveClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("保存数据库出现错误！"));
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sMemo FROM hrDeptMg WHERE iID=5"), QStringList{"原来"});

    // Now the insert would pass but the delete is refused, which gives the database-access notice
    // instead; the table still holds only the old memo.
    allow("INSERT", "hrDeptMg");
    refuse("DELETE", "hrDeptMg");
    dialogs.answer(platform::Ok);
    editor->BBT_SaveClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sMemo FROM hrDeptMg"), QStringList{"原来"});
}

TEST_F(DeptChangeEditorTest, AMissingCounterStoresNothing)
{
    // Type 21 is the change id counter, so the save cannot get an id: it shows the save error,
    // keeps RecordId at 0 and writes nothing.
    run("DELETE FROM sthrmsSerial WHERE iTypeId=21");
    fill();
    dialogs.answer(platform::Ok);
    editor->BBT_SaveClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("保存数据库出现错误！"));
    EXPECT_EQ(editor->RecordId, 0);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(DeptChangeEditorTest, PickersFillTheirBoxes)
{
    pickDept("财务科");
    // Choosing a department fills its name and also looks up its number, C01, by that name.
    editor->SBtn_DeptClick();
    EXPECT_EQ(editor->Edt_Dept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(editor->EDt_No->text(), QStringLiteral("C01"));

    // A cancelled picker changes nothing.
    dialogs.answerModal(QDialog::Rejected);
    editor->SBtn_DeptClick();
    EXPECT_EQ(editor->Edt_Dept->text(), QStringLiteral("财务科"));

    pickDept("总部");
    // The confirming-department picker fills only its own box; the number stays C01.
    editor->SBtn_DeptConfirmClick();
    EXPECT_EQ(editor->Edt_DeptConfirm->text(), QStringLiteral("总部"));
    EXPECT_EQ(editor->EDt_No->text(), QStringLiteral("C01"));

    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &picker = dynamic_cast<TFmEmpSelect &>(d);
        // The employee picker is expected to open with AddAllNode set to 1, and the editor copies
        // the name the picker leaves in EmplyName.
        EXPECT_EQ(picker.AddAllNode, 1);
        picker.EmplyName = QStringLiteral("赵六");
    });
    editor->SBtn_EmConfirmClick();
    EXPECT_EQ(editor->Edt_EmConfirm->text(), QStringLiteral("赵六"));
}

TEST_F(DeptChangeEditorTest, LookupOfAnUnknownNameIsEmpty)
{
    bool ok = false;
    // ok reports whether the query ran, not whether a name matched: an unknown name still sets ok
    // to true and gives an empty number.
    EXPECT_EQ(editor->LookupDeptNo("财务科", &ok), QStringLiteral("C01"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(editor->LookupDeptNo("不存在", &ok).isEmpty());
    EXPECT_TRUE(ok);

    // A failed lookup is told and leaves the number as it was.
    editor->EDt_No->setText("旧号");
    // The rename only breaks the editor's later lookup of the chosen name, so the name box still
    // takes 总部 while the number box keeps 旧号.
    dialogs.answerModal(QDialog::Accepted, [this](QDialog &d) {
        auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
        picker.tvDept->setCurrentItem(picker.tvDept->topLevelItem(0));
        run("ALTER TABLE sthrDept RENAME TO gone"); // after the picker read its tree
    });
    dialogs.answer(platform::Ok);
    editor->SBtn_DeptClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(editor->Edt_Dept->text(), QStringLiteral("总部"));
    EXPECT_EQ(editor->EDt_No->text(), QStringLiteral("旧号"));
}

} // namespace
