/*
 * Tests for the employee transfer window: listing employees by department node and status,
 * searching, enabling commands, the department tree, headcount limits and the transfer itself,
 * whether by dropping on a node or by the button. Each test works on the fixture's window and
 * database; `chooseNode`, `selectEmployees` and `listed` drive and read the employee list, and
 * `dialogs` answers message boxes and modal dialogs in the order they are queued. Transfers go
 * through TFmReason, which `reasonFilled` fills before OK. A second connection (`runOn`) stands
 * for another copy of the program changing rows after the list was read, and every such write must
 * then be refused without writing any history row.
 */
#include "transfer_fixture.h"

#include "core/modules/module_registry.h"
#include "employees/employee_windows.h"
#include "employees/transfers/fm_reason.h"
#include "platform/ui/guarded_slot.h"
#include "support/refused_writes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

using namespace testing_support;
using transfer_testing::TransferTest;

namespace {

// Indices into CbB_HumSort, the status combo box, in the order its entries are used by the tests.
constexpr int kAllStatuses = 0, kOnJobStatus = 1, kLeftStatus = 2, kProbationStatus = 3, kUnfilledStatus = 4;

// Each case shows one node under one status and checks the rows, the count label and the selection
// that follows loading.
TEST_F(TransferTest, NodesListTheirEmployeesByStatusInGbkNameOrder)
{
    struct Case {
        const char *node;
        int status;
        QList<int> expected;
    };
    const QList<Case> cases{
        {"公司", kOnJobStatus, {2, 3, 1}}, // 李 王 张
        {"财务科", kOnJobStatus, {2, 1}},
        {"公司", kAllStatuses, {7, 2, 3, 1, 4}}, // 陈 李 王 张 赵; 孙八 is deleted
        {"公司", kLeftStatus, {4}},
        {"公司", kProbationStatus, {7}},
        {"全部员工", kOnJobStatus, {2, 3, 1}},
        {"全部员工", kAllStatuses, {6, 7, 2, 3, 1, 4}},
        {"全部员工", kUnfilledStatus, {6}},
        {"未分部门", kOnJobStatus, {}},
        {"未分部门", kUnfilledStatus, {6}},
        {"分公司", kAllStatuses, {}},
    };
    // The status is set before the node is chosen, so the node's read already uses the status of
    // that case.
    for (const auto &c : cases) {
        window->CbB_HumSort->setCurrentIndex(c.status);
        chooseNode(QString::fromUtf8(c.node));
        EXPECT_EQ(listed(), c.expected) << c.node << " " << c.status;
        EXPECT_EQ(window->StatusEmCount->text(), QString::number(c.expected.size())) << c.node;
        if (!c.expected.isEmpty()) {
            // After a load the first row is selected; an empty list has nothing to select, so the
            // check is skipped.
            EXPECT_TRUE(employee(c.expected.first())->isSelected()) << c.node;
        }
    }
}

TEST_F(TransferTest, RowsCarryTheEmployeesFieldsAndPictures)
{
    window->CbB_HumSort->setCurrentIndex(kAllStatuses);
    chooseNode(QStringLiteral("全部员工"));
    const QTreeWidgetItem *zhang = employee(1);
    QStringList texts;
    for (int c = 0; c < zhang->columnCount(); ++c)
        texts << zhang->text(c);
    // The columns run name, number, sex, department, title, post, status and department number;
    // the last is kept for the code's use and hidden in the view.
    EXPECT_EQ(texts, (QStringList{"张三", "A01", "男", "财务科", "科长", "会计", "在职", "000101"}));
    EXPECT_TRUE(window->LV_Employee->isColumnHidden(TFmRedeploy::DeptNoColumn));
    struct Picture {
        int id;
        int image;
        int statusImage;
    };
    // Column 0 carries the person's picture index and column 1 the status picture index; each id
    // is checked against both.
    for (const Picture &p : {Picture{1, 2, -1}, Picture{2, 3, -1}, Picture{4, 2, 47}, Picture{6, 23, 46},
                             Picture{7, 3, 43}}) {
        EXPECT_EQ(employee(p.id)->data(0, TDMhrms::ImageIndexRole).toInt(), p.image) << p.id;
        EXPECT_EQ(employee(p.id)->data(1, TDMhrms::ImageIndexRole).toInt(), p.statusImage) << p.id;
    }
    EXPECT_EQ(window->LV_Employee->topLevelItem(1)->background(0).color(), QColor(225, 240, 255));
    EXPECT_EQ(window->LV_Employee->topLevelItem(0)->background(0).style(), Qt::NoBrush);
}

// Covers the empty-text prompt, name or number search in fuzzy and exact mode under a status, and
// loading from a prepared statement with bound values.
TEST_F(TransferTest, SearchByNameOrNumberFuzzyOrExactAndByStatement)
{
    dialogs.answer(platform::Ok);
    window->SearchEmClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先录入查询内容 "));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));

    struct Case {
        const char *text;
        bool fuzzy;
        int status;
        QList<int> expected;
    };
    // "三" fuzzy finds 张三 but exact finds no one, since no name or number equals it. "B0" with
    // every status finds B01 to B03 in list order. A quote inside "O'Neil" is matched as text in
    // both modes, and the on-job status hides that same person.
    const QList<Case> cases{
        {"三", true, kOnJobStatus, {1}},     {"三", false, kOnJobStatus, {}},       {"B0", true, kAllStatuses, {7, 3, 4}},
        {"A02", false, kOnJobStatus, {2}},   {"O'Neil", false, kUnfilledStatus, {6}}, {"'N", true, kUnfilledStatus, {6}},
        {"O'Neil", false, kOnJobStatus, {}},
    };
    for (const auto &c : cases) {
        window->CbB_HumSort->setCurrentIndex(c.status);
        window->CBB_SearchEm->setEditText(QString::fromUtf8(c.text));
        window->ChB_FuzzyEm->setChecked(c.fuzzy);
        window->SearchEmClick();
        EXPECT_EQ(listed(), c.expected) << c.text;
    }

    window->LoadEmployees(platform::SqlStatement(
        QStringLiteral("Select * from sthrEmployee where sSex=:Sex order by iEmplyID"), {{QStringLiteral("Sex"), QStringLiteral("女")}}));
    // LoadEmployees keeps the statement's ORDER BY here rather than the name order the nodes use.
    EXPECT_EQ(listed(), (QList<int>{2, 6, 7})); // the statement's own order
    EXPECT_EQ(window->StatusEmCount->text(), QStringLiteral("3"));
}

// The employee search builds its own pattern: "_", "%" and a backslash
// typed are what it looks for, on either engine.
TEST_F(TransferTest, SearchFindsTheTextAsTyped)
{
    // Names holding "_", a backslash, or a name that only a wildcard would match, e.g. 李强 against
    // "李_", or "ab" against "a\b".
    run("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag) VALUES "
        "(11,'D01','李_','000102','工厂','男',2),(12,'D02','李强','000102','工厂','男',2),"
        "(13,'D03','a\\b','000102','工厂','男',2),(14,'D04','ab','000102','工厂','男',2),"
        "(15,'D05','五\\','000102','工厂','男',2)");
    window->CbB_HumSort->setCurrentIndex(kAllStatuses);
    struct Case {
        const char *text;
        bool fuzzy;
        QList<int> expected;
    };
    // "_" fuzzy finds only 李_ and not every two-character name; "%" finds nothing; a lone
    // backslash fuzzy finds just the two names that contain one.
    const QList<Case> cases{
        {"李_", false, {11}}, {"李_", true, {11}}, {"_", true, {11}},         {"%", true, {}},
        {"%", false, {}},     {"a\\b", false, {13}}, {"五\\", false, {15}}, {"\\", true, {13, 15}},
    };
    for (const auto &c : cases) {
        window->CBB_SearchEm->setEditText(QString::fromUtf8(c.text));
        window->ChB_FuzzyEm->setChecked(c.fuzzy);
        window->SearchEmClick();
        QList<int> found = listed();
        // Sorted because only the set found is checked, not the list's name order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected) << c.text << (c.fuzzy ? " 模糊" : "");
    }
}

// Transfer works on any selection but a post change needs exactly one employee; the history page
// turns the employee commands off and Delete and Print on.
TEST_F(TransferTest, CommandsFollowTheSelectionAndThePage)
{
    window->CbB_HumSort->setCurrentIndex(kAllStatuses);
    chooseNode(QStringLiteral("全部员工"));
    selectEmployees({1, 2});
    EXPECT_TRUE(window->TBtn_Transfer->isEnabled());
    EXPECT_FALSE(window->TBtn_ChangePost->isEnabled());
    selectEmployees({1});
    EXPECT_TRUE(window->TBtn_ChangePost->isEnabled());
    EXPECT_TRUE(window->PMN_ChangePost->isEnabled());
    EXPECT_FALSE(window->TBtn_Delete->isEnabled());
    EXPECT_FALSE(window->TBtn_Print->isEnabled());
    EXPECT_TRUE(window->TBtn_SearchEm->isEnabled());
    window->PageControl1->setCurrentWidget(window->TS_Change);
    EXPECT_FALSE(window->TBtn_Transfer->isEnabled());
    EXPECT_FALSE(window->TBtn_ChangePost->isEnabled());
    EXPECT_TRUE(window->TBtn_Delete->isEnabled());
    EXPECT_TRUE(window->TBtn_Print->isEnabled());
    EXPECT_FALSE(window->TBtn_SearchEm->isEnabled());
    window->PageControl1->setCurrentWidget(window->TS_Employee);

    // Under 全部员工 with every status there are six rows, so select all picks six and inverting a
    // selection of two leaves four.
    window->SelectAllClick();
    EXPECT_EQ(window->LV_Employee->selectedItems().size(), 6);
    selectEmployees({1, 2});
    window->ReverseClick();
    EXPECT_EQ(window->LV_Employee->selectedItems().size(), 4);
    EXPECT_FALSE(employee(1)->isSelected());
}

// The tree holds the department roots, then 全部员工 and 未分部门 as the third and fourth top-level items.
TEST_F(TransferTest, TreeShowsDepartmentsThenTheTwoExtraNodes)
{
    QTreeWidget *tree = window->TV_Dep;
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("全部员工"));
    EXPECT_EQ(tree->topLevelItem(3)->text(0), QStringLiteral("未分部门"));
    // DeptCodes follows tree order, so the two codes after the departments line up with the two
    // extra nodes.
    EXPECT_EQ(window->DeptCodes, (QStringList{"0001", "000101", "00010101", "000102", "0002", "##", "**"}));
    EXPECT_EQ(node(QStringLiteral("出纳组"))->parent(), node(QStringLiteral("财务科")));
    EXPECT_EQ(tree->topLevelItem(2)->data(0, TDMhrms::ImageIndexRole).toInt(), 4);
    EXPECT_EQ(tree->topLevelItem(3)->data(0, TDMhrms::ImageIndexRole).toInt(), 23);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 33);
    EXPECT_EQ(node(QStringLiteral("工厂"))->data(0, TDMhrms::ImageIndexRole).toInt(), 32);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2026, 5, 16));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2026, 6, 15));

    // Drops are refused on the two extra nodes and on no node at all, and accepted on any
    // department, including one nested under another.
    EXPECT_FALSE(window->CanDropOn(node(QStringLiteral("全部员工"))));
    EXPECT_FALSE(window->CanDropOn(node(QStringLiteral("未分部门"))));
    EXPECT_FALSE(window->CanDropOn(nullptr));
    EXPECT_TRUE(window->CanDropOn(node(QStringLiteral("分公司"))));
    EXPECT_TRUE(window->CanDropOn(node(QStringLiteral("出纳组"))));
}

// 财务科 has a limit of 3, while 工厂 has none enforced and shows the text for that instead.
TEST_F(TransferTest, NodeShowsTheHeadcountLimit)
{
    chooseNode(QStringLiteral("财务科"));
    EXPECT_EQ(window->StatusQuota->text(), QStringLiteral("3 人"));
    chooseNode(QStringLiteral("工厂"));
    EXPECT_EQ(window->StatusQuota->text(), QStringLiteral("未启用部门编制"));
}

// HeadcountRefusal takes the department, its limit, the on-job count and the number being added,
// and returns no text when the move fits.
TEST(TransferHeadcount, RefusalTextComesFromOneFunction)
{
    using employees::TransferStore;
    // A limit of -1 means no limit, so even 50 plus 10 passes.
    EXPECT_FALSE(TransferStore::HeadcountRefusal(QStringLiteral("财务科"), -1, 50, 10)); // no enforced limit
    // 8 + 2 = 10 reaches the limit without passing it, so the move is allowed.
    EXPECT_FALSE(TransferStore::HeadcountRefusal(QStringLiteral("财务科"), 10, 8, 2));
    // 9 + 2 = 11 passes 10; the text gives the room left as 10 - 9 = 1.
    const auto refusal = TransferStore::HeadcountRefusal(QStringLiteral("财务科"), 10, 9, 2);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, QStringLiteral("财务科部门的编制限制为:10人;实际人数(仅限在职人员)已经达到:9人\n最多增加:1人,"
                                       "而您调动增加人数为：2人\n不能调动;如要增加,请先设置部门机构编制信息"));
    EXPECT_EQ(TransferStore::HeadcountCaption, QStringLiteral("不能调动增加:人数达到编制"));
}

// A title made of blanks counts as no title. With the title unticked and no department chosen the
// dialog asks for a department, and a refusal leaves the dialog not accepted.
TEST_F(TransferTest, ReasonDialogRefusesMissingTitleDepartmentAndAFullDepartment)
{
    TFmReason dialog;
    dialog.ChB_ChanTitle->setChecked(true);
    dialog.CB_Post->setEditText(QStringLiteral("  "));
    dialogs.answer(platform::Ok);
    dialog.BBT_OKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您还没有选择新的职务！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.ChB_ChanTitle->setChecked(false);
    dialogs.answer(platform::Ok);
    dialog.BBT_OKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您还没有选择新的部门！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));

    // 财务科 allows 3 and has 2 on the job (张三 and, below it, 李四); the
    // movers count even when they already work there.
    dialog.NewDeptNo = QStringLiteral("000101");
    dialog.Ed_Dept->setText(QStringLiteral("财务科"));
    // Two movers onto 2 on the job makes 4, past the limit of 3.
    dialog.MoveCount = 2;
    dialogs.answer(platform::Ok);
    dialog.BBT_OKClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("不能调动增加:人数达到编制"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("财务科部门的编制限制为:3人;实际人数(仅限在职人员)已经达到:2人")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // One mover makes exactly 3, which the limit allows.
    dialog.MoveCount = 1;
    dialog.BBT_OKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // 000102 has no limit enforced, so even 40 movers are accepted.
    TFmReason noLimit;
    noLimit.NewDeptNo = QStringLiteral("000102");
    noLimit.MoveCount = 40;
    noLimit.BBT_OKClick();
    EXPECT_EQ(noLimit.result(), QDialog::Accepted);
}

// Answers the transfer dialog: `fill` changes it, then OK.
std::function<void(QDialog &)> reasonFilled(std::function<void(TFmReason &)> fill)
{
    // Operator, reason, remark and date are set first, and then `fill` may override them or check
    // the dialog. The spaces padding the reason and remark show up trimmed in the stored rows.
    return [fill](QDialog &d) {
        auto &reason = static_cast<TFmReason &>(d);
        reason.Ed_Operator->setText(QStringLiteral("王经理"));
        reason.RE_Reason->setPlainText(QStringLiteral("  工作需要 "));
        reason.RE_Remark->setPlainText(QStringLiteral(" 备注 "));
        reason.DateTimePicker1->setDate(QDate(2026, 6, 10));
        if (fill)
            fill(reason);
    };
}

// Starts with a history row 10 of its own, so new ids are seen to continue from the highest one.
TEST_F(TransferTest, DroppingSeveralWritesOneRowEachFromTheLastAndKeepsThemUnderAllEmployees)
{
    run("INSERT INTO sthrEmplyPosChange (iPosChangeID, iEmplyID, sDeptNo, sTime) VALUES (10, 4, '000102', '2020-01-01')");
    window->CbB_HumSort->setCurrentIndex(kAllStatuses);
    chooseNode(QStringLiteral("全部员工"));
    // Selected in list order; the history rows come out as 1, 3, 2, that is, from the last
    // selected back to the first.
    selectEmployees({2, 3, 1}); // list order 李四, 王五, 张三
    dialogs.answerModal(QDialog::Accepted, reasonFilled([](TFmReason &r) {
        EXPECT_EQ(r.LB_OldDept->text(), QStringLiteral("原部门：出纳组"));
        EXPECT_EQ(r.LB_NewDept->text(), QStringLiteral("新部门：分公司"));
        EXPECT_EQ(r.Ed_Dept->text(), QStringLiteral("分公司"));
        EXPECT_EQ(r.NewDeptNo, QStringLiteral("0002"));
        EXPECT_EQ(r.MoveCount, 3);
        EXPECT_EQ(r.CbB_PriorTitle->currentText(), QStringLiteral("出纳"));
        EXPECT_TRUE(r.SBT_Select->isHidden());
        // With several movers the prior department typed here is ignored; each row takes the
        // mover's own department and title instead.
        r.Edt_PriorDept->setText(QStringLiteral("不用于多人"));
    }));
    window->DropOnNode(node(QStringLiteral("分公司")));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("FmReason"));
    // sPriorPost stays NULL, shown as "-" by the COALESCE. Each row keeps the mover's title as
    // both the prior and the new title, because no new title was chosen.
    EXPECT_EQ(rows("SELECT iPosChangeID, iEmplyID, sDeptNo, sChangeType, sPriorDept, sPriorTitle, sDept, sTitle, "
                   "sTime, sReason, sHandleMan, sMemo, COALESCE(sPriorPost,'-') FROM sthrEmplyPosChange "
                   "WHERE iPosChangeID > 10 ORDER BY iPosChangeID"),
              (QStringList{"11|1|0002|平级|财务科|科长|分公司|科长|2026-06-10|工作需要|王经理|备注|-",
                           "12|3|0002|平级|工厂|工人|分公司|工人|2026-06-10|工作需要|王经理|备注|-",
                           "13|2|0002|平级|出纳组|出纳|分公司|出纳|2026-06-10|工作需要|王经理|备注|-"}));
    EXPECT_EQ(rows("SELECT iEmplyID, sDeptNo, sDept, sTitle, iflag FROM sthrEmployee WHERE iEmplyID IN (1,2,3) "
                   "ORDER BY iEmplyID"),
              (QStringList{"1|0002|分公司|科长|2", "2|0002|分公司|出纳|2", "3|0002|分公司|工人|2"}));
    // 全部员工 lists by status and not by department, so the movers stay in the list and only their
    // department cell changes.
    EXPECT_EQ(listed(), (QList<int>{6, 7, 2, 3, 1, 4}));
    EXPECT_EQ(employee(3)->text(TFmRedeploy::DeptColumn), QStringLiteral("分公司"));
    EXPECT_EQ(window->NewDept, QStringLiteral("分公司"));
    EXPECT_EQ(window->TransferReason, QStringLiteral("工作需要"));
}

// With a single mover the dialog's prior department and title are written as typed, and a ticked
// new title goes to both the history row and the employee.
TEST_F(TransferTest, OneMoverTakesTheDialogsPriorValuesAndTheNewTitleAndLeavesTheNode)
{
    chooseNode(QStringLiteral("工厂"));
    ASSERT_EQ(listed(), (QList<int>{3}));
    selectEmployees({3});
    dialogs.answerModal(QDialog::Accepted, reasonFilled([](TFmReason &r) {
        r.Edt_PriorDept->setText(QStringLiteral("车间"));
        r.CbB_PriorTitle->setEditText(QStringLiteral("组长"));
        r.ChB_ChanTitle->setChecked(true);
        r.CB_Post->setEditText(QStringLiteral("主任"));
    }));
    window->DropOnNode(node(QStringLiteral("出纳组")));
    EXPECT_EQ(rows("SELECT iPosChangeID, iEmplyID, sPriorDept, sPriorTitle, sDept, sTitle FROM sthrEmplyPosChange"),
              (QStringList{"1|3|车间|组长|出纳组|主任"}));
    EXPECT_EQ(rows("SELECT sDeptNo, sDept, sTitle FROM sthrEmployee WHERE iEmplyID = 3"),
              (QStringList{"00010101|出纳组|主任"}));
    // 王五 no longer belongs to 工厂, so the node's list is read again and comes back empty.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(window->StatusEmCount->text(), QStringLiteral("0"));
}

// Moving out of 未分部门 sets iflag to 2, so under the unfilled status the node then lists no one.
TEST_F(TransferTest, LeavingUnassignedPutsEmployeesOnTheJob)
{
    window->CbB_HumSort->setCurrentIndex(kUnfilledStatus);
    chooseNode(QStringLiteral("未分部门"));
    selectEmployees({6});
    dialogs.answerModal(QDialog::Accepted, reasonFilled({}));
    window->DropOnNode(node(QStringLiteral("工厂")));
    EXPECT_EQ(rows("SELECT sDeptNo, sDept, iflag FROM sthrEmployee WHERE iEmplyID = 6"), (QStringList{"000102|工厂|2"}));
    EXPECT_TRUE(listed().isEmpty());
}

// A rejected dialog writes nothing. A refused employee UPDATE throws DbError and also leaves no
// history row, so the history insert and the employee update stand or fall together.
TEST_F(TransferTest, CancelledDialogOrAFailingStepWritesNothing)
{
    chooseNode(QStringLiteral("公司"));
    selectEmployees({2, 1});
    dialogs.answerModal(QDialog::Rejected);
    window->DropOnNode(node(QStringLiteral("分公司")));
    EXPECT_TRUE(rows("SELECT iPosChangeID FROM sthrEmplyPosChange").isEmpty());

    refuseWrites(db(), "refuse_move", "UPDATE", "sthrEmployee", {}, "refused");
    dialogs.answerModal(QDialog::Accepted, reasonFilled({}));
    EXPECT_THROW(window->DropOnNode(node(QStringLiteral("分公司"))), platform::DbError);
    EXPECT_TRUE(rows("SELECT iPosChangeID FROM sthrEmplyPosChange").isEmpty());
    EXPECT_EQ(rows("SELECT sDeptNo FROM sthrEmployee WHERE iEmplyID IN (1,2) ORDER BY iEmplyID"),
              (QStringList{"000101", "00010101"}));
    // The list stays as before the failed move.
    EXPECT_EQ(listed(), (QList<int>{2, 3, 1}));
}

// With nothing selected the button only prompts. With a selection the dialog opens with no new
// department and with its select button shown, and the department must come from the dialog.
TEST_F(TransferTest, ButtonAsksForASelectionAndTakesTheDepartmentFromTheDialog)
{
    chooseNode(QStringLiteral("分公司"));
    dialogs.answer(platform::Ok);
    window->TransferClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先选择要调动人员"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));

    chooseNode(QStringLiteral("财务科"));
    selectEmployees({1});
    dialogs.answerModal(QDialog::Accepted, reasonFilled([](TFmReason &r) {
        // The button has no target node, so the new-department label and fields start empty.
        EXPECT_EQ(r.LB_NewDept->text(), QStringLiteral("新部门："));
        EXPECT_TRUE(r.Ed_Dept->text().isEmpty());
        EXPECT_TRUE(r.NewDeptNo.isEmpty());
        EXPECT_FALSE(r.SBT_Select->isHidden());
        r.NewDeptNo = QStringLiteral("000102");
        r.Ed_Dept->setText(QStringLiteral("工厂"));
    }));
    window->TransferClick();
    EXPECT_EQ(rows("SELECT sDeptNo, sDept FROM sthrEmployee WHERE iEmplyID = 1"), (QStringList{"000102|工厂"}));
    // 张三 leaves 财务科, and 李四 stays listed because 出纳组 lies under it.
    EXPECT_EQ(listed(), (QList<int>{2}));
}

// The grid option is stored per user as the EmGrid flag, so a second window shown later starts
// with the choice the first one made.
TEST_F(TransferTest, GridLinesFollowTheUsersOption)
{
    // The user's option columns must exist before the flag can be read or written.
    dm().EnsureUserColumns(CurrentUser); // as the login does
    EXPECT_EQ(window->PMN_Grid->text(), QStringLiteral("显示表格线"));
    window->PMN_GridClick();
    EXPECT_EQ(window->PMN_Grid->text(), QStringLiteral("不显示表格线"));
    EXPECT_TRUE(dm().GetIniFlag(CurrentUser, QStringLiteral("EmGrid")));
    TFmRedeploy second;
    second.FormShow();
    EXPECT_EQ(second.PMN_Grid->text(), QStringLiteral("不显示表格线"));
}

// The fixture's window is dropped first, so only the dispatcher's window is counted.
TEST_F(TransferTest, DispatcherOpensOneMaximisedWindowThatEmptiesItsGlobal)
{
    window.reset();
    RegisterEmployeeWindows();
    ASSERT_TRUE(IsModuleWindowRegistered(QStringLiteral("TFmRedeploy")));
    QWidget *first = ShowModuleWindow(QStringLiteral("TFmRedeploy"), QStringLiteral("人员调动管理"),
                                      ShowMode::SingleMaximised);
    ASSERT_TRUE(first);
    EXPECT_EQ(FmRedeploy.data(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("人员调动管理"));
    // A second request for the same window returns the same widget instead of opening another.
    EXPECT_EQ(ShowModuleWindow(QStringLiteral("TFmRedeploy"), QStringLiteral("人员调动管理"), ShowMode::SingleMaximised),
              first);
    EXPECT_EQ(FmRedeploy->TV_Dep->topLevelItemCount(), 4);
    first->close();
    // close() only schedules deletion; delivering the posted DeferredDelete events is what
    // destroys the window and empties FmRedeploy.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmRedeploy.isNull());
}

} // namespace

namespace {

// Another copy of the program (a connection of its own) changes or deletes a
// listed employee before this window moves him: nothing is moved, no history
// row is written, and the list is read again (a deleted employee leaves it).
TEST_F(TransferTest, AnEmployeeAnotherCopyChangedSinceTheListWasReadIsNotMoved)
{
    // A title change is shown in the list read again; a change to the department name alone
    // refuses the move too, but the re-read still shows title 工人; a deleted employee drops out of
    // the list.
    struct Case {
        const char *otherCopy;
        QList<int> listedAfter;
        QString titleAfter;
    };
    for (const Case &c : {Case{"UPDATE sthrEmployee SET sTitle='技工' WHERE iEmplyID=3", {3}, "技工"},
                          Case{"UPDATE sthrEmployee SET sDept='工厂二' WHERE iEmplyID=3", {3}, "工人"},
                          Case{"DELETE FROM sthrEmployee WHERE iEmplyID=3", {}, {}}}) {
        const char *otherCopy = c.otherCopy;
        SCOPED_TRACE(otherCopy);
        chooseNode(QStringLiteral("工厂"));
        ASSERT_EQ(listed(), (QList<int>{3}));
        selectEmployees({3});
        const QStringList employeeBefore = rows("SELECT * FROM sthrEmployee WHERE iEmplyID=3");
        // Runs on a connection of its own, so the window's stored copy of the row is out of date.
        runOn(env.location(), QString::fromUtf8(otherCopy));
        const QStringList employeeAfter = rows("SELECT * FROM sthrEmployee WHERE iEmplyID=3");
        ASSERT_NE(employeeAfter, employeeBefore);
        dialogs.answerModal(QDialog::Accepted, reasonFilled([](TFmReason &) {}));
        dialogs.answer(platform::Ok);
        // RunGuarded catches the refusal and shows it as a message box, which the queued Ok
        // answers.
        RunGuarded([&] { window->DropOnNode(node(QStringLiteral("出纳组"))); });
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
        EXPECT_EQ(rows("SELECT * FROM sthrEmplyPosChange"), QStringList());
        EXPECT_EQ(rows("SELECT * FROM sthrEmployee WHERE iEmplyID=3"), employeeAfter);
        EXPECT_EQ(listed(), c.listedAfter);
        if (!c.listedAfter.isEmpty()) {
            EXPECT_EQ(employee(3)->text(TFmRedeploy::TitleColumn), c.titleAfter);
        }
        // Puts employee 3 back as the fixture had him, so the next case starts from the same row.
        run("DELETE FROM sthrEmployee WHERE iEmplyID=3");
        run("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag, sTitle, sServer4, "
            "sPost) VALUES (3,'B01','王五','000102','工厂','男',2,'工人','车工','')");
    }
}

} // namespace

namespace {

// Moving an employee out of "未分部门" also puts him on the job: another
// copy's change of his status since the list was read (marked as left or as
// deleted) refuses the move, and his status stays as that copy left it.
TEST_F(TransferTest, AStatusAnotherCopyChangedSinceTheListWasReadIsNotOverwritten)
{
    // Two flag changes made by the other copy; in either one the move would overwrite the flag he
    // now has.
    for (const char *otherCopy : {"UPDATE sthrEmployee SET iflag=3 WHERE iEmplyID=6",
                                  "UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=6"}) {
        SCOPED_TRACE(otherCopy);
        window->CbB_HumSort->setCurrentIndex(kUnfilledStatus);
        chooseNode(QStringLiteral("未分部门"));
        selectEmployees({6});
        runOn(env.location(), QString::fromUtf8(otherCopy));
        const QStringList employeeAfter = rows("SELECT * FROM sthrEmployee WHERE iEmplyID=6");
        dialogs.answerModal(QDialog::Accepted, reasonFilled({}));
        dialogs.answer(platform::Ok);
        RunGuarded([&] { window->DropOnNode(node(QStringLiteral("工厂"))); });
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
        EXPECT_EQ(rows("SELECT * FROM sthrEmplyPosChange"), QStringList());
        EXPECT_EQ(rows("SELECT * FROM sthrEmployee WHERE iEmplyID=6"), employeeAfter);
        // Puts the flag back so that the next round finds him listed under 未分部门 again.
        run("UPDATE sthrEmployee SET iflag=0 WHERE iEmplyID=6");
    }
}

// The window's own writes since the list was read (a move under "全部员工", a
// post change) stand as read for the next move of the same employees.
TEST_F(TransferTest, TheWindowsOwnChangesDoNotStandInTheWayOfTheNextMove)
{
    // The first move changes the department and the title through the window itself; the second
    // move must not take those changes for another copy's.
    chooseNode(QStringLiteral("全部员工"));
    selectEmployees({3});
    dialogs.answerModal(QDialog::Accepted, reasonFilled([](TFmReason &d) {
        d.ChB_ChanTitle->setChecked(true);
        d.CB_Post->setEditText(QStringLiteral("组长"));
    }));
    window->DropOnNode(node(QStringLiteral("出纳组")));
    EXPECT_EQ(rows("SELECT sDept, sTitle FROM sthrEmployee WHERE iEmplyID=3"), QStringList({"出纳组|组长"}));
    selectEmployees({3});
    dialogs.answerModal(QDialog::Accepted, reasonFilled({}));
    const size_t seen = dialogs.seen().size();
    RunGuarded([&] { window->DropOnNode(node(QStringLiteral("工厂"))); });
    // Only the reason dialog appears; a conflict would have added a message box.
    EXPECT_EQ(dialogs.seen().size(), seen + 1); // the reason dialog alone
    EXPECT_EQ(rows("SELECT sDept, sTitle FROM sthrEmployee WHERE iEmplyID=3"), QStringList({"工厂|组长"}));
}

} // namespace

namespace {

// 财务科 allows three on the job and has two; the dialog's count lets 王五
// in, then another copy puts 赵六 on the job there before the transfer is
// written: the write counts again as stored and refuses with the dialog's
// box; nothing is moved and the list is read again.
TEST_F(TransferTest, ATransferPastALimitFilledAfterTheDialogsCountIsRefused)
{
    // 财务科 allows 3 and has 2 on the job, so the dialog's own count lets 王五 in.
    chooseNode(QStringLiteral("工厂"));
    selectEmployees({3});
    dialogs.answerModal(QDialog::Accepted, reasonFilled([this](TFmReason &r) {
        r.NewDeptNo = QStringLiteral("000101");
        r.Ed_Dept->setText(QStringLiteral("财务科"));
        // Clicking OK inside the fill runs the dialog's count (2 + 1 = 3, allowed) before the
        // other copy writes.
        r.BBT_OKClick();
        EXPECT_EQ(r.result(), QDialog::Accepted);
        // 赵六 now counts as on the job in 财务科, so the stored count is 3.
        runOn(env.location(), QStringLiteral("UPDATE sthrEmployee SET sDeptNo='000101', iflag=2 WHERE iEmplyID=4"));
    }));
    dialogs.answer(platform::Ok);
    window->TransferClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("不能调动增加:人数达到编制"));
    // The write counts again: 3 stored plus 1 mover passes the limit of 3, giving the same text as
    // HeadcountRefusal("财务科", 3, 3, 1).
    EXPECT_EQ(dialogs.last().text, *employees::TransferStore::HeadcountRefusal(QStringLiteral("财务科"), 3, 3, 1));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(rows("SELECT * FROM sthrEmplyPosChange"), QStringList());
    EXPECT_EQ(rows("SELECT sDeptNo, iflag FROM sthrEmployee WHERE iEmplyID=3"), (QStringList{"000102|2"}));
    EXPECT_EQ(listed(), (QList<int>{3}));
}

// A count the dialog cannot read lets nothing through: the dialog stays open.
TEST_F(TransferTest, TheDialogRefusesATransferWhoseCountCannotBeRead)
{
    // Has a department with a limit and one mover, so OK has to read the on-job count.
    TFmReason dialog;
    dialog.NewDeptNo = QStringLiteral("000101");
    dialog.Ed_Dept->setText(QStringLiteral("财务科"));
    dialog.MoveCount = 1;
    // Throws DbError only for the on-job count query, so every other statement runs as usual.
    db().setBeforeStatement([](const QString &statement) {
        if (statement.contains(QStringLiteral("Count(iEmplyID) FROM sthrEmployee WHERE iflag=2"), Qt::CaseInsensitive))
            throw platform::DbError(QStringLiteral("the count failed"));
    });
    dialogs.answer(platform::Ok);
    dialog.BBT_OKClick();
    // The hook is cleared straight after the click so that later statements are not hit by it.
    db().setBeforeStatement({});
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    // A count that could not be read is reported as a database error and the dialog is not
    // accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

} // namespace
