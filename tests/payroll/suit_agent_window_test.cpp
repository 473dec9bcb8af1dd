/*
 * These tests drive the employee set-assignment window against a seeded database. SetUp writes
 * departments, employees, two sets with their items and two assignments, then builds the window
 * and calls FormShow, so every test starts with the tree already filled. Helpers find tree nodes
 * by exact text, find and select employee and set rows by the number in column 0's UserRole, and
 * read stsyEmandSuit back. Each test queues answers on the fixture's dialogs recorder, triggers
 * commands, and compares listed ids, enabled states, preview text and stored rows.
 */
#include "support/refused_writes.h"
#include "payroll/agent/frm_suit_agent.h"

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "payroll/payroll_windows.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"
#include "support/text_print_reading.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Mixes gtest with DataModuleTest, which supplies openDatabase, dm(), dialogs and env for every
// test below.
class SuitAgentWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Codes nest by prefix, so '0101' hangs under '01' and '010101' under '0101', which is the
        // tree shape the tree test expects.
        run("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01','公司'),('0101','财务科'),('010101','出纳组'),"
            "('0102','工厂'),('02','分公司')");
        // Employee 5 has iflag 1 while the others have 2, and the default listing never shows
        // employee 5.
        run("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag) VALUES "
            "(1,'A01','张三','0101','财务科','男',2),(2,'A02','李四','010101','出纳组','女',2),"
            "(3,'B01','王五','0102','工厂','男',2),(4,'B02','赵六','0102','工厂','男',2),"
            "(5,'B03','孙八','0102','工厂','男',1)");
        run("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1,'工资',1),(2,'奖金',1)");
        // Set 1's items are inserted as 21 then 11, but the items test expects 11 first, so the
        // window lists items by number and not by insertion order.
        run("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula, "
            "sFormulaText) VALUES (21,1,'实发工资',0,1,':g11@','基本工资'),(11,1,'基本工资',5,1,':g11@','基本工资'),"
            "(12,2,'实发工资',0,1,':g12@','实发工资')");
        // Only employees 1 and 2 start with a set, so employees 3 and 4 make up the without-set
        // node's list.
        run("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1,1,0),(2,2,0)");
        // The window is built after the data is written so that FormShow reads the seeded rows.
        window = std::make_unique<TFmSuitAgent>();
        window->FormShow();
    }
    void TearDown() override
    {
        // The window goes first, then the print preview global that the print commands create, so
        // no preview outlives the test that made it.
        window.reset();
        delete FmLVDatePrint;
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const char *sql) { db().execute(QString::fromUtf8(sql)); }

    // Returns the first match anywhere in the tree, or null when nothing matches; the seeded
    // department names are unique, so the first match is the only one.
    QTreeWidgetItem *node(const QString &text) const
    {
        const auto found = window->TV_Dep->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A text with no node passes null to ShowEmployee.
    void showNode(const QString &text) { window->ShowEmployee(node(text)); }
    // Scans only top-level rows and returns null for an id that is not listed, which
    // selectEmployees would then dereference.
    QTreeWidgetItem *employee(int id) const
    {
        for (int i = 0; i < window->LV_Employee->topLevelItemCount(); ++i)
            if (window->LV_Employee->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                return window->LV_Employee->topLevelItem(i);
        return nullptr;
    }
    QList<int> listed() const
    {
        QList<int> ids;
        for (int i = 0; i < window->LV_Employee->topLevelItemCount(); ++i)
            ids << window->LV_Employee->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return ids;
    }
    // The selection is cleared first so that it ends up holding exactly the given ids; each change
    // reaches the window's selection handling.
    void selectEmployees(const QList<int> &ids)
    {
        window->LV_Employee->clearSelection();
        for (int id : ids)
            employee(id)->setSelected(true);
    }
    // Makes the matching set row current; when the number is absent the list is left as it was.
    void selectSuit(int suitNo)
    {
        for (int i = 0; i < window->LV_Suit->topLevelItemCount(); ++i)
            if (window->LV_Suit->topLevelItem(i)->data(0, Qt::UserRole).toInt() == suitNo)
                window->LV_Suit->setCurrentItem(window->LV_Suit->topLevelItem(i));
    }
    // 0 means no set row is selected, since the seeded set numbers start at 1.
    int selectedSuit() const
    {
        const auto rows = window->LV_Suit->selectedItems();
        return rows.isEmpty() ? 0 : rows.first()->data(0, Qt::UserRole).toInt();
    }
    // Returns (employee, set) pairs in employee order and checks that every stored degree is 0, so
    // a save must write a zero degree.
    QList<QPair<int, int>> assignments()
    {
        platform::Query q(db());
        q.setSql(QStringLiteral("SELECT iEmplyID, iSuitNo, fSalaryDegree FROM stsyEmandSuit ORDER BY iEmplyID"));
        q.open();
        QList<QPair<int, int>> rows;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.asFloat(QStringLiteral("fSalaryDegree")), 0.0);
            rows.append({q.asInt(QStringLiteral("iEmplyID")), q.asInt(QStringLiteral("iSuitNo"))});
        }
        return rows;
    }

    std::unique_ptr<TFmSuitAgent> window;
};

TEST_F(SuitAgentWindowTest, IsRegisteredWithTheDispatcher)
{
    RegisterPayrollWindows();
    EXPECT_TRUE(IsModuleWindowRegistered(QStringLiteral("TFmSuitAgent")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("员工账套设定"));
}

// DeptCodes runs parallel to the tree's depth-first order, with "##" and "@@" for the two virtual
// nodes, so TreeAbsoluteIndex of each node equals its position in DeptCodes.
TEST_F(SuitAgentWindowTest, TreeHangsDepartmentsByPrefixAndEndsWithTheTwoVirtualNodes)
{
    QTreeWidget *tree = window->TV_Dep;
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("公司"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("分公司"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("全部员工"));
    EXPECT_EQ(tree->topLevelItem(3)->text(0), QStringLiteral("未指定套帐员工"));
    EXPECT_EQ(node(QStringLiteral("出纳组"))->parent(), node(QStringLiteral("财务科")));
    EXPECT_EQ(node(QStringLiteral("工厂"))->parent(), node(QStringLiteral("公司")));
    EXPECT_EQ(window->DeptCodes, (QStringList{"01", "0101", "010101", "0102", "02", "##", "@@"}));
    const QStringList texts{"公司", "财务科", "出纳组", "工厂", "分公司", "全部员工", "未指定套帐员工"};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(TDMhrms::TreeAbsoluteIndex(node(texts[i])), i) << texts[i].toStdString();
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    // The top-level node with children and the leaf 工厂 carry different image indices, 33 and 32.
    EXPECT_EQ(tree->topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 33);
    EXPECT_EQ(node(QStringLiteral("工厂"))->data(0, TDMhrms::ImageIndexRole).toInt(), 32);
}

TEST_F(SuitAgentWindowTest, NodesListTheirEmployeesWithSetsAndCount)
{
    showNode(QStringLiteral("全部员工"));
    // The rows are not in id order, and the iflag-1 employee is left out of the default filter.
    EXPECT_EQ(listed(), (QList<int>{2, 3, 1, 4})); // 李 王 张 赵; 孙八 is deleted
    EXPECT_EQ(window->StatusCount->text(), QStringLiteral("4"));
    EXPECT_EQ(employee(1)->text(TFmSuitAgent::SuitNameColumn), QStringLiteral("工资"));
    EXPECT_EQ(employee(1)->text(TFmSuitAgent::SuitNoColumn), QStringLiteral("1"));
    EXPECT_TRUE(window->LV_Employee->isColumnHidden(TFmSuitAgent::SuitNoColumn));
    // Listing a node selects its first row, and the selection-driven commands start from that row.
    EXPECT_TRUE(employee(2)->isSelected()); // the first row
    showNode(QStringLiteral("未指定套帐员工"));
    EXPECT_EQ(listed(), (QList<int>{3, 4}));
    showNode(QStringLiteral("财务科"));
    // A department lists the employees of its sub-departments too: 出纳组's employee 2 appears under
    // 财务科.
    EXPECT_EQ(listed(), (QList<int>{2, 1}));
    showNode(QStringLiteral("公司"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(window->StatusCount->text(), QStringLiteral("0"));
    // The filter chosen in CbB_HumSort stays in force for later node reads.
    window->CbB_HumSort->setCurrentIndex(4); // iflag 0: nobody here
    showNode(QStringLiteral("全部员工"));
    EXPECT_TRUE(listed().isEmpty());
}

// Table-driven: each case selects its employees from scratch and, when suit is 0 or more, then
// picks a set row.
TEST_F(SuitAgentWindowTest, CommandsFollowTheSelection)
{
    showNode(QStringLiteral("全部员工"));
    struct Case {
        const char *what;
        QList<int> employees;
        int suit; // -1: leave the set list as the employee selection left it
        int expectedSuit;
        bool save;
        bool revoke;
    };
    // Shown rules: choosing several employees unselects set rows, choosing one selects his set,
    // save is enabled only once a set row is picked that differs from the single employee's own
    // set, and revoke needs at least one selected employee who has a set.
    const QList<Case> cases{
        {"several employees with different sets plus a set row", {1, 2, 3}, 1, 1, true, true},
        {"several employees: the set rows are unselected", {1, 2, 3}, -1, 0, false, true},
        {"one employee: his set row is selected", {1}, -1, 1, false, true},
        {"one employee whose set is the selected set", {2}, 2, 2, false, true},
        {"one employee, another set", {2}, 1, 1, true, true},
        {"an employee without a set", {3}, -1, 0, false, false},
        {"an employee without a set plus a set row", {3}, 2, 2, true, false},
    };
    for (const auto &c : cases) {
        selectEmployees(c.employees);
        if (c.suit >= 0)
            selectSuit(c.suit);
        EXPECT_EQ(selectedSuit(), c.expectedSuit) << c.what;
        EXPECT_EQ(window->TB_Save->isEnabled(), c.save) << c.what;
        EXPECT_EQ(window->TB_RevokeSuit->isEnabled(), c.revoke) << c.what;
        EXPECT_EQ(window->PMN_RevokeSuit->isEnabled(), c.revoke) << c.what;
        if (c.expectedSuit) {
            EXPECT_EQ(window->ChosenSuitNo, c.expectedSuit) << c.what;
            EXPECT_GT(window->LV_SuitDetail->topLevelItemCount(), 0) << c.what;
        } else {
            EXPECT_EQ(window->LV_SuitDetail->topLevelItemCount(), 0) << c.what; // no set row: the items empty
        }
    }
}

// Employee 1 has set 1, whose two items appear by ascending item number.
TEST_F(SuitAgentWindowTest, ItemsOfTheChosenSetInItemOrder)
{
    showNode(QStringLiteral("全部员工"));
    selectEmployees({1});
    QTreeWidget *items = window->LV_SuitDetail;
    ASSERT_EQ(items->topLevelItemCount(), 2);
    EXPECT_EQ(items->topLevelItem(0)->text(0), QStringLiteral("11"));
    EXPECT_EQ(items->topLevelItem(0)->text(2), QStringLiteral("0.00"));
    EXPECT_EQ(items->topLevelItem(1)->text(1), QStringLiteral("实发工资"));
    EXPECT_EQ(items->topLevelItem(1)->text(3), QStringLiteral("基本工资"));
}

// Answering No to the confirmation leaves both seeded assignments untouched.
TEST_F(SuitAgentWindowTest, SaveAsksAndNoChangesNothing)
{
    showNode(QStringLiteral("全部员工"));
    selectEmployees({3, 4});
    selectSuit(2);
    dialogs.answer(platform::No);
    window->TB_SaveClick();
    const SeenDialog &asked = dialogs.last();
    EXPECT_EQ(asked.text, QStringLiteral("您确认要保存吗？"));
    EXPECT_EQ(asked.caption, QStringLiteral("请您确认！"));
    EXPECT_EQ(asked.icon, platform::DialogIcon::Question);
    EXPECT_EQ(asked.buttons, platform::Yes | platform::No);
    EXPECT_EQ(asked.defaultButton, platform::No);
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
}

// After employees 3 and 4 receive set 2 they no longer belong to the without-set node, so the
// reloaded list is empty.
TEST_F(SuitAgentWindowTest, SaveGivesTheSetToTheSelectedAndTheyLeaveTheNodeWithoutSet)
{
    window->TV_Dep->setCurrentItem(node(QStringLiteral("未指定套帐员工")));
    showNode(QStringLiteral("未指定套帐员工"));
    selectEmployees({3, 4});
    selectSuit(2);
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window->TB_SaveClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您修改的记录已成功保存！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_TRUE(listed().isEmpty()); // reloaded
    showNode(QStringLiteral("全部员工"));
    EXPECT_EQ(employee(4)->text(TFmSuitAgent::SuitNameColumn), QStringLiteral("奖金"));
}

// refuseWrites makes any insert for employee 4 fail. The save throws DbError, and the rows for
// employees 1 and 2, which this save would also change, stay as they were, so none of the save's
// writes is kept. The on-screen row keeps its old set too.
TEST_F(SuitAgentWindowTest, AFailedSaveLeavesEveryAssignment)
{
    testing_support::refuseWrites(db(), "refuse_four", "INSERT", "stsyEmandSuit", "NEW.iEmplyID = 4", "refused");
    showNode(QStringLiteral("全部员工"));
    selectEmployees({1, 2, 4});
    selectSuit(2);
    dialogs.answer(platform::Yes);
    EXPECT_THROW(window->TB_SaveClick(), platform::DbError);
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
    EXPECT_EQ(employee(1)->text(TFmSuitAgent::SuitNoColumn), QStringLiteral("1"));
}

// The first answer, No, removes nothing. The second, Yes, deletes employee 1's row and clears his
// set columns in place, and with no selected employee holding a set both revoke commands are
// disabled.
TEST_F(SuitAgentWindowTest, WithdrawRemovesTheSetsOfTheSelected)
{
    showNode(QStringLiteral("全部员工"));
    selectEmployees({1});
    ASSERT_TRUE(window->TB_RevokeSuit->isEnabled());
    dialogs.answer(platform::No);
    window->TB_RevokeSuitClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您确认要撤消选中员工所采用的工资套帐吗？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("请您确认！"));
    EXPECT_EQ(dialogs.last().defaultButton, platform::No);
    EXPECT_EQ(assignments().size(), 2);
    dialogs.answer(platform::Yes);
    window->TB_RevokeSuitClick();
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{2, 2}}));
    EXPECT_TRUE(employee(1)->text(TFmSuitAgent::SuitNameColumn).isEmpty());
    EXPECT_TRUE(employee(1)->text(TFmSuitAgent::SuitNoColumn).isEmpty());
    EXPECT_FALSE(window->TB_RevokeSuit->isEnabled());
    EXPECT_FALSE(window->PMN_RevokeSuit->isEnabled());
    EXPECT_EQ(selectedSuit(), 0);
}

// TBtn_SearchOper toggles Pnl_LeftTop. An empty search text produces a notice instead of a search.
TEST_F(SuitAgentWindowTest, SearchPanelAsksForTextAndListsMatches)
{
    window->TBtn_SearchOper->click();
    EXPECT_FALSE(window->Pnl_LeftTop->isHidden());
    dialogs.answer(platform::Ok);
    window->SBtn_SearchClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请录入查询内容！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    window->CbB_CondText->setCurrentText(QStringLiteral("员工编号"));
    window->CbB_Name->setEditText(QStringLiteral("B0"));
    window->SBtn_SearchClick();
    EXPECT_EQ(listed(), (QList<int>{3, 4})); // 孙八 is deleted
    window->TBtn_SearchOper->click();
    EXPECT_TRUE(window->Pnl_LeftTop->isHidden());
}

// "_", "%" and a backslash typed are what the search looks for, on either
// engine, letter case aside.
TEST_F(SuitAgentWindowTest, ASearchFindsItsTextAsTyped)
{
    // These names contain "_", "%" and backslash characters, so a pattern match that treated them
    // as wildcards or escapes would return other rows.
    run("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag) VALUES "
        "(11,'D01','李_','0102','工厂','男',2),(12,'D02','李强','0102','工厂','男',2),"
        "(13,'D03','a\\b','0102','工厂','男',2),(14,'D04','ab','0102','工厂','男',2),"
        "(15,'D05','五\\','0102','工厂','男',2)");
    window->TBtn_SearchOper->click();
    window->CbB_CondText->setCurrentText(QStringLiteral("员工姓名"));
    // "%" finds nobody because no name holds one, a lone backslash finds both names containing it,
    // and "A\\B" finds "a\\b" because case is ignored.
    const struct {
        const char *typed;
        QList<int> found;
    } cases[] = {
        {"李_", {11}}, {"_", {11}}, {"%", {}}, {"a\\b", {13}}, {"A\\B", {13}}, {"五\\", {15}}, {"\\", {13, 15}},
    };
    for (const auto &c : cases) {
        window->CbB_Name->setEditText(QString::fromUtf8(c.typed));
        window->SBtn_SearchClick();
        QList<int> found = listed();
        // The ids are sorted because only the set of matches is checked, not their order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found) << c.typed;
    }
}

// After employee 1 alone is selected, inverting selects the other three rows.
TEST_F(SuitAgentWindowTest, SelectAllAndInvert)
{
    showNode(QStringLiteral("全部员工"));
    window->SelectAllClick();
    EXPECT_EQ(window->LV_Employee->selectedItems().size(), 4);
    selectEmployees({1});
    window->ReverseClick();
    EXPECT_EQ(window->LV_Employee->selectedItems().size(), 3);
    EXPECT_FALSE(employee(1)->isSelected());
    EXPECT_TRUE(window->TB_RevokeSuit->isEnabled()); // 李四 has a set
    showNode(QStringLiteral("公司"));
    // A node with an empty list disables both selection buttons.
    EXPECT_FALSE(window->TBtn_SelectAll->isEnabled());
    EXPECT_FALSE(window->TBtn_ReSelectAll->isEnabled());
}

// PMN_GridClick toggles the stored SalaryGrid value between "1" and "0", and a second window reads
// it at FormShow. The second click restores "0" for later tests.
TEST_F(SuitAgentWindowTest, GridLineSwitchIsKeptInTheRegistry)
{
    EXPECT_EQ(window->PMN_Grid->text(), QStringLiteral("显示表格线"));
    window->PMN_GridClick();
    EXPECT_EQ(platform::Registry::value(QStringLiteral("SalaryGrid")), QStringLiteral("1"));
    EXPECT_EQ(window->PMN_Grid->text(), QStringLiteral("不显示表格线"));
    TFmSuitAgent second;
    second.FormShow();
    EXPECT_EQ(second.PMN_Grid->text(), QStringLiteral("不显示表格线"));
    window->PMN_GridClick();
    EXPECT_EQ(platform::Registry::value(QStringLiteral("SalaryGrid")), QStringLiteral("0"));
}

} // namespace

namespace {

// The header row ends with the set name column, so the hidden set number column is left out of the
// print. The title comes from the node whose list was read.
TEST_F(SuitAgentWindowTest, PrintIsTitledWithTheNodeAndLeavesTheSetNumberOut)
{
    window->TV_Dep->setCurrentItem(node(QStringLiteral("全部员工")));
    showNode(QStringLiteral("全部员工"));
    window->TBtn_PrintClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("全部员工")));
    EXPECT_TRUE(text.contains(QStringLiteral("已设定账套名称")));
    EXPECT_TRUE(text.contains(QStringLiteral("奖金")));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [](const QString &l) { return l.contains(QStringLiteral("员工姓名")); });
    ASSERT_NE(header, lines.end());
    EXPECT_TRUE(header->trimmed().endsWith(QStringLiteral("已设定账套名称")));
    // The node says whose list it is; the print is this window's.
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工账套设定(全部员工)"));
    // The list, not the node marked now, decides the title.
    window->TV_Dep->clearSelection();
    window->TBtn_PrintClick();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工账套设定(全部员工)"));
}

// With no list read yet, the preview carries only the window's name even though a node is current.
TEST_F(SuitAgentWindowTest, APrintBeforeAnyReadIsNamedAfterTheWindowAlone)
{
    window->TV_Dep->setCurrentItem(node(QStringLiteral("财务科")));
    window->TBtn_PrintClick();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工账套设定"));
}

// A search's list, found on the panel the toolbar's 查询 toggle shows, is
// titled after what was searched and how it matched, not after the node the
// tree still marks; a save reads that search again, and a read that fails
// leaves both the rows and their title.
TEST_F(SuitAgentWindowTest, ASearchsListIsPrintedUnderWhatWasSearched)
{
    // The click signal is emitted rather than calling ShowEmployee, so the tree's own signal path
    // loads the list.
    QTreeWidgetItem *finance = node(QStringLiteral("财务科"));
    window->TV_Dep->setCurrentItem(finance);
    emit window->TV_Dep->itemClicked(finance, 0);
    ASSERT_EQ(listed(), (QList<int>{2, 1})); // 李四 of 出纳组, 张三
    window->TBtn_SearchOper->click();
    ASSERT_TRUE(window->TBtn_SearchOper->isChecked());
    window->CbB_CondText->setCurrentText(QStringLiteral("员工编号"));
    window->CbB_Name->setEditText(QStringLiteral("B0"));
    window->SBtn_Search->click();
    ASSERT_EQ(listed(), (QList<int>{3, 4})); // 王五 and 赵六 of 工厂
    // The expected title joins the searched field and the typed text.
    const QString searched = QStringLiteral("查询结果(员工编号含“B0”)");
    // The title line of the preview, then the names it lists.
    const auto printed = [&] {
        window->TBtn_Print->click();
        if (!FmLVDatePrint)
            return QStringList{"<nothing previewed>"};
        const QString text = FmLVDatePrint->REM_Date->toPlainText();
        QStringList made{text.contains(searched) ? searched : QStringLiteral("<no search title>")};
        for (const char *name : {"张三", "李四", "王五", "赵六"})
            if (text.contains(QString::fromUtf8(name)))
                made << QString::fromUtf8(name);
        EXPECT_FALSE(text.contains(QStringLiteral("财务科"))) << "no department stands over a search's rows";
        return made;
    };
    EXPECT_EQ(printed(), (QStringList{searched, "王五", "赵六"}));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs("员工账套设定(" + searched + ")"));

    // Saving after a search reads the search again, so employee 3 stays listed with his new set.
    selectEmployees({3});
    selectSuit(2);
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window->TB_Save->click();
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {2, 2}, {3, 2}}));
    EXPECT_EQ(listed(), (QList<int>{3, 4})) << "the save reads the search again, not the node marked";
    EXPECT_EQ(employee(3)->text(TFmSuitAgent::SuitNameColumn), QStringLiteral("奖金"));
    EXPECT_EQ(printed(), (QStringList{searched, "王五", "赵六"}));

    // With the assignment table renamed, the next node read fails. The failure is shown in one
    // dialog, and the previous search list and its print title remain.
    run("ALTER TABLE stsyEmandSuit RENAME TO stsyEmandSuitGone");
    QTreeWidgetItem *everybody = node(QStringLiteral("全部员工"));
    window->TV_Dep->setCurrentItem(everybody);
    // The count taken before the click lets the test prove that exactly one dialog followed.
    const size_t told = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    emit window->TV_Dep->itemClicked(everybody, 0);
    EXPECT_EQ(dialogs.seen().size(), told + 1) << "the failed read is told";
    EXPECT_EQ(listed(), (QList<int>{3, 4}));
    EXPECT_EQ(printed(), (QStringList{searched, "王五", "赵六"}));
}

// The first click on column 1 sorts ascending and the second reverses the order, and SortAscending
// follows each change.
TEST_F(SuitAgentWindowTest, ColumnClickSortsBothWays)
{
    showNode(QStringLiteral("全部员工"));
    window->LV_Employee->header()->sectionClicked(1);
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(window->SortAscending);
    window->LV_Employee->header()->sectionClicked(1);
    EXPECT_EQ(listed(), (QList<int>{4, 3, 2, 1}));
    EXPECT_FALSE(window->SortAscending);
}

// OpenFmSuitAgent hands back the open window instead of making another. Closing leads to deferred
// deletion, and flushing the deferred-delete events lets FmSuitAgent become null.
TEST_F(SuitAgentWindowTest, OneOpenerKeepsOneWindowAndClosingEmptiesTheGlobal)
{
    RegisterPayrollWindows();
    TFmSuitAgent *first = OpenFmSuitAgent();
    ASSERT_TRUE(first);
    EXPECT_EQ(FmSuitAgent.data(), first);
    EXPECT_EQ(OpenFmSuitAgent(), first);
    EXPECT_TRUE(first->isMaximized() || first->windowState().testFlag(Qt::WindowMaximized));
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmSuitAgent.isNull());
}

} // namespace
