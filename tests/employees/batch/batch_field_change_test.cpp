/*
 * Checks the batch change of one employee column across a department subtree and a status class,
 * both through applyBatchUpdate and through the TFmModAllEminfo dialog. The fixture seeds three
 * departments and nine employees, all with sPost '旧', iWorkAge 7 and fTitleCount 1.5, so a row
 * left unchanged can be told by its old value. The department code "00" stands for everyone.
 * Status 0 takes every flag except the deleted flag 1; statuses 1 to 4 pick flags 2, 3, 4 and 0 in
 * turn, as the cases show.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/frm_dept_select.h"
#include "employees/batch/batch_field_change.h"
#include "platform/text/number_format.h"
#include "employees/batch/fm_mod_all_eminfo.h"
#include "employees/employee_table.h"
#include "support/range_refusal.h"
#include "support/data_module_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace bc = batch_change;

// Employees spread over a subtree, its neighbour, every status and the rows
// without a department code.
class BatchChangeTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The table is emptied so that only these three departments exist.
        db().execute("DELETE FROM sthrDept");
        db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES "
                     "(1,'0001','总部'),(2,'000101','财务部'),(3,'0002','工厂')");
        add(1, QStringLiteral("0001"), 2);
        add(2, QStringLiteral("0001"), 3);
        add(3, QStringLiteral("000101"), 3);
        add(4, QStringLiteral("0002"), 3);
        add(5, QStringLiteral("0001"), 1); // deleted
        add(6, QString(""), 3);
        // Employee 6 has an empty code and employee 7 a SQL NULL one; neither is ever reached,
        // even with "00".
        add(7, QString(), 3); // NULL code
        add(8, QStringLiteral("0001"), 0);
        add(9, QStringLiteral("0001"), 4);
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    void add(int id, const QString &dept, int flag)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sDeptNo,iflag,sPost,iWorkAge,fTitleCount) "
                     "VALUES (:i,:n,:d,:f,'旧',7,1.5)",
                     {{"i", id}, {"n", QStringLiteral("员工%1").arg(id)},
                      {"d", dept.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(dept)},
                      {"f", flag}});
    }

    // The ids whose sPost was changed to `value`.
    QList<int> changed(const QString &value)
    {
        QList<int> ids;
        // Each row reads as "id|sPost"; section(u'|', 1) takes everything after the first bar, and
        // ids come back in id order.
        for (const QString &row : rowTexts(db(), "SELECT iEmplyID, sPost FROM sthrEmployee ORDER BY iEmplyID"))
            if (row.section(u'|', 1) == value)
                ids << row.section(u'|', 0, 0).toInt();
        return ids;
    }
};

TEST_F(BatchChangeTest, OnlyTheEmployeesOfTheSubtreeAndStatusChange)
{
    struct Case {
        const char *dept;
        int status;
        QList<int> ids;
    };
    // Worked case: "0001" with status 2 reaches flag 3 in 0001 and its child 000101, so ids 2 and
    // 3, but not 4, which lies in 0002.
    const Case cases[] = {
        {"00", 0, {1, 2, 3, 4, 8, 9}}, // the initial choices: everyone not deleted with a code
        {"0001", 2, {2, 3}},           // the left employees of a department and its sub-department
        {"000101", 2, {3}},
        {"0001", 1, {1}},
        {"0001", 3, {9}},
        {"0001", 4, {8}},
        {"0002", 0, {4}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case writes a new value, so rows changed by earlier cases are not counted again.
        const QString value = QStringLiteral("新%1").arg(++n);
        const platform::Outcome<int> result =
            bc::applyBatchUpdate(db(), QStringLiteral("sPost"), value, QString::fromLatin1(c.dept), c.status);
        ASSERT_TRUE(result) << c.dept << " " << c.status;
        // The returned count is the number of rows changed.
        EXPECT_EQ(*result, c.ids.size()) << c.dept << " " << c.status;
        EXPECT_EQ(changed(value), c.ids) << c.dept << " " << c.status;
    }
}

TEST_F(BatchChangeTest, NumberColumnsTakeOnlyValuesOfTheirType)
{
    struct Case {
        const char *column;
        const char *value;
        const char *stored; // nullptr: refused
    };
    // Integer columns refuse fractions, suffixes and values beyond their range, such as
    // 99999999999. The real column takes ".5" but refuses a comma decimal or an exponent. Any
    // refusal returns a notice and leaves the row as it was.
    const Case cases[] = {
        {"iWorkAge", "12", "12"},
        {"iWorkAge", "-3", "-3"},
        {"iWorkAge", "1.5", nullptr}, // a fraction is refused, not rounded
        {"iWorkAge", "12年", nullptr},
        {"iWorkAge", "99999999999", nullptr},
        {"iWorkAgeInCorp", "4", "4"},
        {"iWorkAgeInCorp", "四", nullptr},
        {"fTitleCount", "85.5", "85.5"},
        {"fTitleCount", "90", "90"},
        {"fTitleCount", ".5", "0.5"},
        {"fTitleCount", "8,5", nullptr},
        {"fTitleCount", "1e3", nullptr},
        {"fTitleCount", "abc", nullptr},
    };
    for (const Case &c : cases) {
        const QString column = QString::fromLatin1(c.column);
        // Department 0001 with status 1 selects only employee 1, so that row alone is read before
        // and after.
        const QString before = rowTexts(db(), "SELECT " + column + " FROM sthrEmployee WHERE iEmplyID=1").join(u',');
        const platform::Outcome<int> result =
            bc::applyBatchUpdate(db(), column, QString::fromUtf8(c.value), QStringLiteral("0001"), 1);
        const QString after = rowTexts(db(), "SELECT " + column + " FROM sthrEmployee WHERE iEmplyID=1").join(u',');
        if (c.stored) {
            ASSERT_TRUE(result) << c.column << " " << c.value;
            // The values are compared as numbers, so the stored text form does not matter.
            EXPECT_DOUBLE_EQ(after.toDouble(), QString::fromLatin1(c.stored).toDouble()) << c.column << " " << c.value;
        } else {
            ASSERT_FALSE(result) << c.column << " " << c.value;
            EXPECT_EQ(result.notice().caption, QStringLiteral("提示"));
            EXPECT_EQ(result.notice().text, QStringLiteral("可能是将要修改的信息太长，不能更新此数据！"));
            EXPECT_EQ(after, before) << c.column << " " << c.value;
        }
    }
}

TEST_F(BatchChangeTest, TextIsBoundAsTypedAndOnlyOfferedColumnsAreSet)
{
    // A quote, a semicolon and a comment marker are stored exactly as typed.
    ASSERT_TRUE(bc::applyBatchUpdate(db(), QStringLiteral("sName"), QStringLiteral("O'Brien; --"),
                                     QStringLiteral("000101"), 0));
    EXPECT_EQ(rowTexts(db(), "SELECT sName FROM sthrEmployee WHERE iEmplyID=3"), QStringList{"O'Brien; --"});
    // A column that is not in the list never reaches the statement.
    EXPECT_FALSE(bc::applyBatchUpdate(db(), QStringLiteral("iflag"), QStringLiteral("1"), QStringLiteral("00"), 0));
    EXPECT_FALSE(bc::applyBatchUpdate(db(), QStringLiteral("sName=sName,iflag"), QStringLiteral("1"),
                                      QStringLiteral("00"), 0));
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrEmployee WHERE iflag=1").toInt(), 1);
}

TEST(BatchFields, TheFortyTwoColumnsAreKnownEmployeeColumnsInTheirOrder)
{
    const QList<bc::BatchField> &fields = bc::BatchFields();
    // All 42 columns must be known employee columns; the spot checks pin their order.
    ASSERT_EQ(fields.size(), 42);
    EXPECT_EQ(fields.first().caption, QStringLiteral("员工姓名"));
    EXPECT_EQ(fields.at(7).column, QStringLiteral("sPost"));
    EXPECT_EQ(fields.at(35).caption, QStringLiteral("首次合同时间"));
    EXPECT_EQ(fields.last().column, QStringLiteral("sHireForm"));
    for (const bc::BatchField &field : fields)
        EXPECT_NE(FindEmployeeColumn(field.column), nullptr) << qPrintable(field.column);
    QStringList statuses;
    for (const bc::StatusClass &s : bc::StatusClasses())
        statuses << s.caption;
    EXPECT_EQ(statuses, (QStringList{"所有在离职类别", "在职人员", "离职人员", "试用人员", "未填写在离职类别人员"}));
}

class BatchDialogTest : public BatchChangeTest {
protected:
    void SetUp() override
    {
        BatchChangeTest::SetUp();
        // A new window is built for each test, after the seeding.
        window = std::make_unique<TFmModAllEminfo>();
    }
    std::unique_ptr<TFmModAllEminfo> window;
};

TEST_F(BatchDialogTest, StartsOnAllEmployeesAndKeepsTheColumnListsInStep)
{
    EXPECT_EQ(window->CbB_Dept->text(), QStringLiteral("所有人员"));
    EXPECT_EQ(window->Lbl_DeptNo->text(), QStringLiteral("00"));
    EXPECT_EQ(window->CbB_postType->currentIndex(), 0);
    // The caption list and the column list run in parallel, and choosing a caption moves the
    // column list to the same index (37 is fTitleCount).
    ASSERT_EQ(window->CbB_CondText->count(), 42);
    ASSERT_EQ(window->CbB_Cond->count(), 42);
    window->CbB_CondText->setCurrentIndex(37);
    EXPECT_EQ(window->CbB_Cond->currentText(), QStringLiteral("fTitleCount"));
    window->CbB_CondText->setCurrentIndex(0);
    EXPECT_EQ(window->CbB_Cond->currentText(), QStringLiteral("sName"));
}

TEST_F(BatchDialogTest, AsksWithTheUntypedValueAndStoresItTrimmed)
{
    // Status index 2 picks flag 3, so ids 2, 3 and 4; index 7 is sPost. The confirm text shows the
    // value untrimmed, while the value stored is trimmed.
    window->CbB_postType->setCurrentIndex(2);
    window->CbB_CondText->setCurrentIndex(7);
    window->Edt_ModeINfo->setText(QStringLiteral("  退休 "));
    dialogs.answer(platform::Ok);
    window->BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("确认要修改 [所有人员(离职人员)的在职状况] 为[  退休 ]？请确定"));
    EXPECT_EQ(changed(QStringLiteral("退休")), (QList<int>{2, 3, 4}));
}

TEST_F(BatchDialogTest, BlankValueCancelAndRefusalChangeNothing)
{
    // A blank value shows only the prompt; no confirm follows, so just one dialog is seen.
    window->Edt_ModeINfo->setText(QStringLiteral("   "));
    dialogs.answer(platform::Ok);
    window->BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请录入要修改的内容！"));
    EXPECT_EQ(dialogs.seen().size(), 1u);

    window->Edt_ModeINfo->setText(QStringLiteral("新"));
    // Cancelling the confirm writes nothing.
    dialogs.answer(platform::Cancel);
    window->BtnOkClick();
    EXPECT_TRUE(changed(QStringLiteral("新")).isEmpty());

    window->CbB_CondText->setCurrentIndex(22); // 工龄
    window->Edt_ModeINfo->setText(QStringLiteral("3.5"));
    // Two answers are queued: one for the confirm and one for the refusal notice after "3.5" meets
    // an integer column. All nine rows keep iWorkAge 7.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->BtnOkClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("可能是将要修改的信息太长，不能更新此数据！"));
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrEmployee WHERE iWorkAge=7").toInt(), 9);
}

TEST_F(BatchDialogTest, ThePickerChoosesTheDepartmentOnlyOnOk)
{
    // The callback runs inside the modal picker and selects the tree item whose text matches,
    // before the queued result closes it.
    const auto pick = [](const QString &name) {
        return [name](QDialog &d) {
            auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
            QTreeWidgetItemIterator it(picker.tvDept);
            for (; *it; ++it)
                if ((*it)->text(0) == name)
                    picker.tvDept->setCurrentItem(*it);
        };
    };
    dialogs.answerModal(QDialog::Accepted, pick(QStringLiteral("财务部")));
    window->sbDeptClick();
    EXPECT_EQ(window->CbB_Dept->text(), QStringLiteral("财务部"));
    EXPECT_EQ(window->Lbl_DeptNo->text(), QStringLiteral("000101"));
    // A rejected picker keeps the department that was chosen before.
    dialogs.answerModal(QDialog::Rejected, pick(QStringLiteral("工厂")));
    window->sbDeptClick();
    EXPECT_EQ(window->Lbl_DeptNo->text(), QStringLiteral("000101"));

    window->CbB_CondText->setCurrentIndex(7);
    window->Edt_ModeINfo->setText(QStringLiteral("调走"));
    dialogs.answer(platform::Ok);
    // The chosen department and status 0 limit the change to employee 3.
    window->BtnOkClick();
    EXPECT_EQ(changed(QStringLiteral("调走")), QList<int>{3});
}

} // namespace

namespace {

TEST_F(BatchChangeTest, ATextWithNulIsStoredWithoutIt)
{
    // The NUL character is dropped and the text around it is joined, giving "新岗".
    const QString typed = QStringLiteral("新") + QChar(u'\0') + QStringLiteral("岗");
    ASSERT_TRUE(bc::applyBatchUpdate(db(), QStringLiteral("sPost"), typed, QStringLiteral("000101"), 0));
    EXPECT_EQ(rowTexts(db(), "SELECT sPost FROM sthrEmployee WHERE iEmplyID=3"), QStringList{"新岗"});
}

TEST_F(BatchChangeTest, ANumberBeyondADoubleIsRefusedNamingTheColumn)
{
    // A 1 followed by 400 zeros is beyond a double in either sign; the refusal names the column by
    // its caption, and every fTitleCount stays 1.5.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    for (const QString &typed : {huge, QStringLiteral("-") + huge}) {
        EXPECT_EQ(testing_support::rangeRefusal([&] {
                      bc::applyBatchUpdate(db(), QStringLiteral("fTitleCount"), typed, QStringLiteral("0001"), 0);
                  }),
                  QStringLiteral("数值超出范围：技能分数"));
    }
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrEmployee WHERE fTitleCount=1.5").toInt(), 9);
}

} // namespace
