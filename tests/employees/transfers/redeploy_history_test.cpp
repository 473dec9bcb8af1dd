/*
 * Tests the post-change dialog and the transfer history of the redeploy window. PostChangeTest
 * selects one employee in 财务科 and fills a TFmChangePost completely, so each test changes only what
 * it checks. On confirmation the dialog writes the employee's title and post plus one row in
 * sthrEmplyPosChange, and it writes nothing after a No, a refusal, a failed write or a record
 * another copy changed. HistoryTest adds five history rows and shows the history tab. It then
 * checks the department, status and date filter, field searches that treat wildcards literally,
 * single and multi-row deletes that read the list again the way it was last read, print and export
 * titles, and refusals over another copy's change.
 */
#include "transfer_fixture.h"

#include "employees/transfers/fm_change_post.h"
#include "employees/transfers/fm_reason.h"
#include "platform/ui/guarded_slot.h"
#include <QFileInfo>
#include "support/another_copy.h"
#include "support/refused_writes.h"
#include "platform/text/search_title.h"
#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <functional>

using namespace testing_support;
using transfer_testing::TransferTest;

namespace {

// Index 0 of CbB_HumSort takes every status; index 1 is the status named in the print titles.
constexpr int kAll = 0;

class PostChangeTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        chooseNode(QStringLiteral("财务科"));
        selectEmployees({1});
        // The dialog is built after employee 1 is selected and then filled. Spaces around the new
        // post, the reason and the remark show which values are stored trimmed.
        dialog = std::make_unique<TFmChangePost>();
        dialog->CbB_PriorTitle->setEditText(QStringLiteral("科长"));
        dialog->CbB_PriorPost->setEditText(QStringLiteral("会计"));
        dialog->CB_Post->setEditText(QStringLiteral("处长"));
        dialog->CbB_Post->setEditText(QStringLiteral(" 主管岗 "));
        dialog->CB_Type->setCurrentIndex(dialog->CB_Type->findText(QStringLiteral("晋升")));
        dialog->Ed_Operator->setText(QStringLiteral("王经理"));
        dialog->RE_Reason->setPlainText(QStringLiteral(" 提拔 "));
        dialog->RE_Remark->setPlainText(QStringLiteral(" 无 "));
        dialog->DateTimePicker1->setDate(QDate(2026, 6, 1));
    }
    void TearDown() override
    {
        dialog.reset();
        TransferTest::TearDown();
    }
    // Reads the history columns joined by "|", ordered by id.
    QStringList history()
    {
        return rows("SELECT iPosChangeID, iEmplyID, sDeptNo, sChangeType, sPriorDept, sDept, sPriorTitle, sTitle, "
                    "sTime, sReason, sHandleMan, sMemo, sPriorPost, sPost FROM sthrEmplyPosChange ORDER BY iPosChangeID");
    }
    // Returns the title and sServer4 of employee 1, the two fields a post change writes.
    QStringList zhang() { return rows("SELECT sTitle, sServer4 FROM sthrEmployee WHERE iEmplyID = 1"); }

    std::unique_ptr<TFmChangePost> dialog;
};

TEST_F(PostChangeTest, WindowFillsTheDialogFromTheSelectedRow)
{
    // ChangePostClick fills the dialog from the selected row; rejecting it writes no history.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        auto &post = static_cast<TFmChangePost &>(d);
        EXPECT_EQ(post.windowTitle(), QStringLiteral("职务变更"));
        EXPECT_EQ(post.Label2->text(), QStringLiteral("原 职 务：科长"));
        EXPECT_EQ(post.Lbl_Post->text(), QStringLiteral("原 岗 位：会计"));
        EXPECT_EQ(post.CbB_PriorPost->currentText(), QStringLiteral("会计"));
        EXPECT_EQ(post.CbB_PriorTitle->currentText(), QStringLiteral("科长"));
        EXPECT_GE(post.CB_Type->findText(QStringLiteral("晋升")), 0);
        EXPECT_FALSE(post.CB_Type->isEditable());
    });
    window->ChangePostClick();
    EXPECT_TRUE(history().isEmpty());

    // With no employee selected, a prompt replaces the dialog.
    window->LV_Employee->clearSelection();
    dialogs.answer(platform::Ok);
    window->ChangePostClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先选择要调动职位人员"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
}

TEST_F(PostChangeTest, NoToTheQuestionAndBothRefusalsWriteNothing)
{
    // The confirmation comes first and defaults to No, and answering No stops everything.
    dialogs.answer(platform::No);
    dialog->BBT_OKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您确认要进行职务变更吗？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("请您确认！"));
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(dialogs.last().defaultButton, platform::No);

    // A new title of spaces only is refused after Yes, as is an empty change type (index -1). Each
    // refusal takes the Yes and then an Ok.
    dialog->CB_Post->setEditText(QStringLiteral(" "));
    dialogs.answer(platform::Yes).answer(platform::Ok);
    dialog->BBT_OKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您还没有输入新的职务！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);

    dialog->CB_Post->setEditText(QStringLiteral("处长"));
    dialog->CB_Type->setCurrentIndex(-1);
    dialogs.answer(platform::Yes).answer(platform::Ok);
    dialog->BBT_OKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您还没有输入调动类型！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));

    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(zhang(), (QStringList{"科长|会计"}));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(PostChangeTest, WritesTheEmployeeAndTheHistoryRow)
{
    // A row of another employee with id 41 makes the new row 42, one past the highest id.
    run("INSERT INTO sthrEmplyPosChange (iPosChangeID, iEmplyID) VALUES (41, 2)");
    dialogs.answer(platform::Yes);
    dialog->BBT_OKClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The employee keeps the post with its spaces, while the history row stores it and the reason
    // and remark trimmed. Both departments are 财务科 because a post change does not move the
    // employee.
    EXPECT_EQ(zhang(), (QStringList{"处长| 主管岗 "}));
    EXPECT_EQ(history().last(),
              QStringLiteral("42|1|000101|晋升|财务科|财务科|科长|处长|2026-06-01|提拔|王经理|无|会计|主管岗"));
    // The list row is refreshed with the new title and the trimmed post.
    EXPECT_EQ(employee(1)->text(TFmRedeploy::TitleColumn), QStringLiteral("处长"));
    EXPECT_EQ(employee(1)->text(TFmRedeploy::PostColumn), QStringLiteral("主管岗"));
}

// The post change is the window's own write: the employee's next move from
// the same list goes through.
TEST_F(PostChangeTest, AMoveAfterThePostChangeGoesThrough)
{
    dialogs.answer(platform::Yes);
    dialog->BBT_OKClick();
    selectEmployees({1});
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &reason = static_cast<TFmReason &>(d);
        reason.Ed_Operator->setText(QStringLiteral("王经理"));
        reason.RE_Reason->setPlainText(QStringLiteral("工作需要"));
    });
    const size_t seen = dialogs.seen().size();
    RunGuarded([&] { window->DropOnNode(node(QStringLiteral("工厂"))); });
    // Only the reason dialog appears: the window's own post change does not count as another
    // copy's change, so the move is not refused.
    EXPECT_EQ(dialogs.seen().size(), seen + 1); // the reason dialog alone
    EXPECT_EQ(rows("SELECT sDept, sTitle, sServer4 FROM sthrEmployee WHERE iEmplyID = 1"),
              (QStringList{"工厂|处长| 主管岗 "}));
}

TEST_F(PostChangeTest, AFailureWritesNothing)
{
    // Every INSERT into the history table is refused. The error leaves BBT_OKClick as DbError, and
    // the employee's title stays too, so both writes land together or not at all.
    refuseWrites(db(), "refuse_history", "INSERT", "sthrEmplyPosChange", {}, "refused");
    dialogs.answer(platform::Yes);
    EXPECT_THROW(dialog->BBT_OKClick(), platform::DbError);
    EXPECT_EQ(zhang(), (QStringList{"科长|会计"}));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(employee(1)->text(TFmRedeploy::TitleColumn), QStringLiteral("科长"));
}

class HistoryTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        insertHistory();
        window->PageControl1->setCurrentWidget(window->TS_Change);
    }
    void insertHistory()
    {
        // From 2026-05-16 to 2026-06-15 by default.
        run("INSERT INTO sthrEmplyPosChange (iPosChangeID, iEmplyID, sDeptNo, sChangeType, sPriorDept, sPriorTitle, "
            "sDept, sTitle, sPriorPost, sPost, sTime, sReason, sHandleMan, sMemo) VALUES "
            "(10,1,'000101','平级','工厂','工人','财务科','科长','','','2026-05-16','需要','王','甲'),"
            "(11,2,'00010101','晋升','财务科','会计','出纳组','出纳','会计岗','出纳岗','2026-06-15','提拔','李','乙'),"
            "(12,3,'000102','平级','分公司','工人','工厂','工人','','','2026-05-15','轮换','王','丙'),"
            "(13,4,'000101','降职','工厂','组长','财务科','工人','组长岗','钳工','2026-06-01','调整','赵','丁'),"
            "(14,1,'000101','平级','出纳组','出纳','财务科','科长','','','2026-06-02','回调','王','戊')");
    }
    // Rows are matched by the id kept in column 0 under Qt::UserRole.
    void selectHistory(const QList<int> &wanted)
    {
        window->LV_Change->clearSelection();
        for (int i = 0; i < window->LV_Change->topLevelItemCount(); ++i)
            if (wanted.contains(window->LV_Change->topLevelItem(i)->data(0, Qt::UserRole).toInt()))
                window->LV_Change->topLevelItem(i)->setSelected(true);
    }
    // Returns the listed ids in list order.
    QList<int> history() const { return ids(window->LV_Change); }
};

TEST_F(HistoryTest, DepartmentRangeIncludesBothEndsUnderTheStatus)
{
    chooseNode(QStringLiteral("公司"));
    EXPECT_TRUE(window->ChB_ReDeptVEmDeploy->isChecked());
    EXPECT_EQ(history(), (QList<int>{11, 10, 14})); // 李四, then 张三 by date
    // Row 12 is out of the dates and row 13 is left out by the status, so three rows are listed.
    EXPECT_EQ(window->StatusChangeCount->text(), QStringLiteral("3条"));
    window->CbB_HumSort->setCurrentIndex(kAll);
    chooseNode(QStringLiteral("财务科"));
    // With every status, row 13 joins the 财务科 list.
    EXPECT_EQ(history(), (QList<int>{11, 10, 14, 13}));
    chooseNode(QStringLiteral("全部员工"));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(window->StatusChangeCount->text(), QStringLiteral("0条"));

    window->DateTimePicker1->setDate(QDate(2026, 5, 15));
    window->DateTimePicker2->setDate(QDate(2026, 5, 16));
    window->ChB_ReDeptVEmDeploy->setChecked(false);
    window->ViewHistoryClick(); // every department
    // With the range moved one day earlier and every department read, rows 12 and 10 are listed,
    // the earlier row first.
    EXPECT_EQ(history(), (QList<int>{12, 10}));

    const QTreeWidgetItem *row = window->LV_Change->topLevelItem(0);
    QStringList texts;
    for (int c = 0; c < row->columnCount(); ++c)
        texts << row->text(c);
    // Columns: name, number, date, the departments before and after, the titles before and after,
    // the posts before and after, reason, handler and remark.
    EXPECT_EQ(texts, (QStringList{"王五", "B01", "2026-05-15", "分公司", "工厂", "工人", "工人", "", "", "轮换", "王", "丙"}));
    EXPECT_EQ(row->data(0, TDMhrms::ImageIndexRole).toInt(), 2);

    window->TV_Dep->clearSelection();
    window->ChB_ReDeptVEmDeploy->setChecked(true);
    dialogs.answer(platform::Ok);
    // With the department option on and no node selected, reading the history is refused with a
    // prompt.
    window->ViewHistoryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择部门！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示！"));
}

TEST_F(HistoryTest, EachSearchFieldFindsItsRowsWithoutTheStatus)
{
    struct Case {
        const char *field;
        const char *text;
        QList<int> expected;
    };
    // Searches ignore the status and the dates: row 13 and row 12 are found although the
    // department read leaves them out. "调" finds both 14 and 13 because fuzzy search matches text
    // anywhere in the reason.
    const QList<Case> cases{
        {"按姓名查询", "赵", {13}},   {"调动前部门", "工厂", {10, 13}}, {"调动后部门名", "出纳", {11}},
        {"调动前职务", "组长", {13}}, {"调动后职务", "科长", {10, 14}}, {"职位调动类型", "晋升", {11}},
        {"调动前岗位", "会计", {11}}, {"调动后岗位", "钳", {13}},       {"调动原因", "调", {14, 13}},
        {"经办人", "王", {12, 10, 14}}, {"备注说明", "戊", {14}},
    };
    // There is exactly one case per field offered in the combo box.
    ASSERT_EQ(window->CbB_SListConText->count(), cases.size());
    for (const auto &c : cases) {
        window->CbB_SListConText->setCurrentText(QString::fromUtf8(c.field));
        window->Edt_SearchList->setText(QString::fromUtf8(c.text));
        window->SearchListClick();
        EXPECT_EQ(history(), c.expected) << c.field;
    }
    // With fuzzy search off the whole value must match, so "王" still finds three rows and "王经"
    // finds none.
    window->ChB_FuzzyList->setChecked(false);
    window->CbB_SListConText->setCurrentText(QStringLiteral("经办人"));
    window->Edt_SearchList->setText(QStringLiteral("王"));
    window->SearchListClick();
    EXPECT_EQ(history(), (QList<int>{12, 10, 14}));
    window->Edt_SearchList->setText(QStringLiteral("王经"));
    window->SearchListClick();
    EXPECT_TRUE(history().isEmpty());

    // Text of spaces only counts as empty and is refused.
    window->Edt_SearchList->setText(QStringLiteral("  "));
    dialogs.answer(platform::Ok);
    window->SearchListClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先录入查询内容 "));
}

// "_", "%" and a backslash typed are what the history search looks for,
// on either engine.
TEST_F(HistoryTest, ASearchFindsItsTextAsTyped)
{
    // Row 13 gets a literal underscore and row 11 a literal backslash, while row 12's plain "ab"
    // would match if the backslash were read as an escape.
    run("UPDATE sthrEmplyPosChange SET sHandleMan='王_' WHERE iPosChangeID=13");
    run("UPDATE sthrEmplyPosChange SET sMemo='a\\b' WHERE iPosChangeID=11");
    run("UPDATE sthrEmplyPosChange SET sMemo='ab' WHERE iPosChangeID=12");
    struct Case {
        const char *field;
        const char *text;
        bool fuzzy;
        QList<int> expected;
    };
    const QList<Case> cases{
        {"经办人", "王_", false, {13}}, {"经办人", "_", true, {13}},          {"经办人", "%", true, {}},
        {"备注说明", "a\\b", false, {11}}, {"备注说明", "\\", true, {11}},
    };
    for (const auto &c : cases) {
        window->ChB_FuzzyList->setChecked(c.fuzzy);
        window->CbB_SListConText->setCurrentText(QString::fromUtf8(c.field));
        window->Edt_SearchList->setText(QString::fromUtf8(c.text));
        window->SearchListClick();
        EXPECT_EQ(history(), c.expected) << c.field << " " << c.text;
    }
}

TEST_F(HistoryTest, DeletingOneOrSeveralRowsLeavesTheEmployees)
{
    chooseNode(QStringLiteral("公司"));
    window->LV_Change->clearSelection();
    // With nothing selected, a prompt replaces the delete.
    dialogs.answer(platform::Ok);
    window->DeleteTransferRecord();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择要删除的[调动记录]！"));

    // The second listed row is id 10.
    window->LV_Change->topLevelItem(1)->setSelected(true); // 10
    dialogs.answer(platform::No);
    window->DeleteTransferRecord();
    // The question names the row: employee, number, date and the departments joined by an arrow.
    // No keeps the list as it was.
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("请确信要删除此[调动记录]，删除后不能回复?确定\n张三(A01) 2026-05-16 工厂→财务科"));
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(history(), (QList<int>{11, 10, 14}));

    dialogs.answer(platform::Yes);
    window->DeleteTransferRecord();
    EXPECT_EQ(history(), (QList<int>{11, 14}));
    // Only the history row is deleted, and rows 12 and 13, though not listed, stay in the table.
    EXPECT_EQ(rows("SELECT iPosChangeID FROM sthrEmplyPosChange ORDER BY iPosChangeID"),
              (QStringList{"11", "12", "13", "14"}));

    window->LV_Change->selectAll();
    dialogs.answer(platform::Yes);
    window->DeleteTransferRecord();
    // Deleting several rows asks one question with a line for each row: one line break and two
    // arrows for the two rows left.
    EXPECT_EQ(dialogs.last().text.count(u'\n'), 1);
    EXPECT_EQ(dialogs.last().text.count(QStringLiteral("→")), 2); // both rows left, each named
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(rows("SELECT iPosChangeID FROM sthrEmplyPosChange ORDER BY iPosChangeID"), (QStringList{"12", "13"}));
    // Deleting history leaves the employee record untouched.
    EXPECT_EQ(rows("SELECT sDeptNo, sTitle FROM sthrEmployee WHERE iEmplyID = 1"), (QStringList{"000101|科长"}));
}

// A delete of several rows reads the list again for what it was read for:
// every department or a department with the status and days of that read,
// or the search, whatever the tree, the status box and the dates stand on
// since. The deleted rows are gone from the list, its count and its print.
TEST_F(HistoryTest, ADeleteOfSeveralRowsReadsAgainWhatTheListWasReadFor)
{
    // The date part of every title is the range of the read, not of the pickers after it.
    const QString days = QStringLiteral("(2026-05-16至2026-06-15)");
    struct Case {
        const char *read;
        std::function<void()> fill;
        QList<int> listed;
        QList<int> deleted;
        QList<int> left;
        QString title;
    };
    // The first case reads every department. The second reads 公司 and then changes status and
    // dates, which the delete must not use. The third reads a search while a node is marked, so
    // the re-read and the title follow the search.
    const QList<Case> cases{
        {"every department, no node marked",
         [this] {
             window->TV_Dep->clearSelection();
             window->ChB_ReDeptVEmDeploy->setChecked(false);
             window->ViewHistoryClick();
         },
         {11, 10, 14}, {11, 10}, {14}, QStringLiteral("全部部门(在职人员)人员调动记录 共1条") + days},
        {"公司, then another status and days chosen",
         [this] {
             chooseNode(QStringLiteral("公司"));
             window->CbB_HumSort->setCurrentIndex(kAll);
             window->DateTimePicker1->setDate(QDate(2026, 1, 1));
         },
         {11, 10, 14}, {11, 10}, {14}, QStringLiteral("公司(在职人员)人员调动记录 共1条") + days},
        {"a search, with 财务科 marked and other selectors",
         [this] {
             chooseNode(QStringLiteral("财务科"));
             window->CbB_SListConText->setCurrentText(QStringLiteral("经办人"));
             window->Edt_SearchList->setText(QStringLiteral("王"));
             window->SearchListClick();
             window->CbB_HumSort->setCurrentIndex(kAll);
             window->DateTimePicker1->setDate(QDate(2026, 1, 1));
         },
         {12, 10, 14}, {12, 10}, {14},
         platform::searchResultTitle(platform::searchCondition(QStringLiteral("经办人"), QStringLiteral("王"), platform::SearchMatch::Contains))
             + QStringLiteral("人员调动记录 共1条")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read);
        // Each case starts from the same five rows and the same selectors.
        run("DELETE FROM sthrEmplyPosChange");
        insertHistory();
        window->CbB_HumSort->setCurrentIndex(1);
        window->DateTimePicker1->setDate(QDate(2026, 5, 16));
        window->DateTimePicker2->setDate(QDate(2026, 6, 15));
        window->ChB_ReDeptVEmDeploy->setChecked(true);
        c.fill();
        ASSERT_EQ(history(), c.listed);
        selectHistory(c.deleted);
        dialogs.answer(platform::Yes);
        window->DeleteTransferRecord();
        EXPECT_EQ(history(), c.left);
        // The count label follows the re-read list.
        EXPECT_EQ(window->StatusChangeCount->text(), QString::number(c.left.size()) + QStringLiteral("条"));
        EXPECT_EQ(window->HistoryPrintTitle(), c.title);
    }
}

TEST_F(HistoryTest, AFailedDeleteDeletesNoneAndSaysSo)
{
    chooseNode(QStringLiteral("公司"));
    // Only row 14 is refused, yet with all three selected nothing is deleted: the five rows stay
    // and the list is unchanged.
    refuseWrites(db(), "refuse_delete", "DELETE", "sthrEmplyPosChange", "OLD.iPosChangeID = 14", "refused");
    window->LV_Change->selectAll();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window->DeleteTransferRecord();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("删除[调动记录]时出错！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM sthrEmplyPosChange"), (QStringList{"5"}));
    EXPECT_EQ(history(), (QList<int>{11, 10, 14}));
}

TEST_F(HistoryTest, PrintTitles)
{
    window->ChB_ReDeptVEmDeploy->setChecked(false);
    window->ViewHistoryClick();
    // Printing opens FmLVDatePrint with the title in REM_Date, and the preview file is named after
    // the title.
    window->PrintTextClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString everyDept = QStringLiteral("全部部门(在职人员)人员调动记录 共3条(2026-05-16至2026-06-15)");
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(everyDept))
        << FmLVDatePrint->REM_Date->toPlainText().toStdString();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs(everyDept));

    chooseNode(QStringLiteral("财务科"));
    // In icon view, printing first switches the list back to the report view.
    window->SetIconView(true);
    window->PrintTextClick();
    EXPECT_FALSE(window->LV_Change->isHeaderHidden()); // back to the report view
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(
        QStringLiteral("财务科(在职人员)人员调动记录 共3条(2026-05-16至2026-06-15)")));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs("财务科(在职人员)人员调动记录 共3条(2026-05-16至2026-06-15)"));
}

TEST_F(HistoryTest, ExportTitlesAndTheEmptyListRefusal)
{
    chooseNode(QStringLiteral("全部员工"));
    dialogs.answer(platform::Ok);
    // Exporting an empty list is refused.
    window->ExcelClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("人员调动记录列表中没有数据！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));

    chooseNode(QStringLiteral("财务科"));
    const QString file = env.filePath(QStringLiteral("history"));
    // The file dialog proposes a name from the department ending in ".xlsx", and a chosen path
    // without an extension gets ".xlsx" appended.
    dialogs.answerFile(file);
    window->ExcelClick();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("人员调动记录_财务科")));
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));

    // A selection cleared reads nothing: the list is still the department's.
    window->TV_Dep->clearSelection();
    // An empty answer cancels the dialog; the proposal still names 财务科.
    dialogs.answerFile({});
    window->ExcelClick();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("人员调动记录_财务科.")));
}

} // namespace

namespace {

// Another copy changes or deletes the employee after the list was read: his
// post change stores nothing, one box says so and the list is read again.
TEST_F(PostChangeTest, APostChangeOverAnotherCopysChangeStoresNothingAndReadsTheListAgain)
{
    struct Case {
        const char *otherCopy;
        QString titleListed; // empty: no longer listed
    };
    // The other copy either changes the employee's title or deletes the employee.
    for (const Case &c : {Case{"UPDATE sthrEmployee SET sTitle='副科长' WHERE iEmplyID=1", QStringLiteral("副科长")},
                          Case{"DELETE FROM sthrEmployee WHERE iEmplyID=1", QString()}}) {
        SCOPED_TRACE(c.otherCopy);
        chooseNode(QStringLiteral("财务科"));
        selectEmployees({1});
        // runOn writes through its own connection to the same database, as another copy would.
        runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList stored = rows("SELECT * FROM sthrEmployee ORDER BY iEmplyID");
        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
            auto &post = static_cast<TFmChangePost &>(d);
            post.CB_Post->setEditText(QStringLiteral("处长"));
            post.CB_Type->setCurrentIndex(post.CB_Type->findText(QStringLiteral("晋升")));
            // Confirming inside the modal dialog sets Refused instead of writing.
            post.BBT_OKClick();
            EXPECT_TRUE(post.Refused);
        });
        // Yes confirms the change, and Ok answers the single refusal box.
        dialogs.answer(platform::Yes).answer(platform::Ok);
        window->ChangePostClick();
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_TRUE(history().isEmpty());
        // The table holds exactly what the other copy left.
        EXPECT_EQ(rows("SELECT * FROM sthrEmployee ORDER BY iEmplyID"), stored);
        // The list read again shows the other copy's title, or no row for a deleted employee.
        if (c.titleListed.isEmpty()) {
            EXPECT_EQ(employee(1), nullptr);
        } else {
            ASSERT_NE(employee(1), nullptr);
            EXPECT_EQ(employee(1)->text(TFmRedeploy::TitleColumn), c.titleListed);
        }
    }
}

// Another copy changes or deletes a listed history row: the delete of the
// rows selected deletes none, one box says so and the list is read again.
TEST_F(HistoryTest, ADeleteOverAnotherCopysChangeDeletesNoneAndReadsTheListAgain)
{
    struct Case {
        const char *otherCopy;
        QList<int> listedAfter;
    };
    // The other copy changes row 14 or deletes row 10 after both were selected.
    for (const Case &c : {Case{"UPDATE sthrEmplyPosChange SET sMemo='改过' WHERE iPosChangeID=14", {11, 10, 14}},
                          Case{"DELETE FROM sthrEmplyPosChange WHERE iPosChangeID=10", {11, 14}}}) {
        SCOPED_TRACE(c.otherCopy);
        run("DELETE FROM sthrEmplyPosChange");
        insertHistory();
        chooseNode(QStringLiteral("公司"));
        ASSERT_EQ(history(), (QList<int>{11, 10, 14}));
        selectHistory({10, 14});
        runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList stored = rows("SELECT * FROM sthrEmplyPosChange ORDER BY iPosChangeID");
        dialogs.answer(platform::Yes).answer(platform::Ok);
        window->DeleteTransferRecord();
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        // No row is deleted, not even the one the other copy left alone, and the list is read
        // again.
        EXPECT_EQ(rows("SELECT * FROM sthrEmplyPosChange ORDER BY iPosChangeID"), stored);
        EXPECT_EQ(history(), c.listedAfter);
    }
}

} // namespace
