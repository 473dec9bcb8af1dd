/*
 * Exercises the window that assigns training items to employees, and the training store's employee
 * queries behind it. The fixture seeds department codes 01 with children 0101 and 0102, plus 02.
 * It adds seven employees, one flagged 1 as deleted and one without a department code, and three
 * items. withWindow queues a modal answer before ShowEmplyTrains and runs each test's body inside
 * the open window. save() clicks the save button and checks the confirmation question. The tests
 * cover listing by subtree, sorting, selecting and checking, marks, saving, cancelling, a failing
 * insert and another computer's change.
 */
#include "record_editor_fixture.h"

#include "core/searches/fm_search_single.h"
#include "hr_records/training/frm_emply_trains.h"
#include "hr_records/training/training_store.h"
#include "support/another_copy.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

using training::ListedEmployee;

namespace {

class TrainingAssignmentTest : public RecordEditorTest {
protected:
    void SetUp() override
    {
        RecordEditorTest::SetUp();
        addDept(1, "01", "总部");
        addDept(2, "0101", "财务部");
        addDept(3, "0102", "车间");
        addDept(4, "02", "分厂");
        addPerson(1, "张三", "0101", "财务部", "女");
        addPerson(2, "李四", "0102", "车间", "男");
        addPerson(3, "王五", "01", "总部", "男");
        addPerson(4, "赵六", "02", "分厂", "男");
        // Flag 1 is the deleted employee: no listing below may show 钱七, while the default flag 2
        // keeps the others listed.
        addPerson(5, "钱七", "0101", "财务部", "男", 1); // deleted
        // A null code is bound as a null QVariant, so 孙八 has no department code; he appears only
        // among all employees.
        addPerson(6, "孙八", QString(), "未分部门", "女");
        addPerson(7, "周九", "0101", "财务部", "男");
        addItem(1, "安全培训", "2005-03-01", 100);
        addItem(2, "消防培训", "2005-04-01", 0);
        addItem(3, "财务软件", "2005-05-01", 25.5);
    }

    void addDept(int id, const QString &code, const QString &name)
    {
        run(QStringLiteral("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (:i,:c,:n)"),
            {{"i", id}, {"c", code}, {"n", name}});
    }
    void addPerson(int id, const QString &name, const QString &code, const QString &dept, const QString &sex,
                   int flag = 2)
    {
        run(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDept,sDeptNo,sTitle,sTechTitle,"
                           "iflag) VALUES (:i,:no,:n,:s,:d,:c,'职员','助理',:f)"),
            {{"i", id}, {"no", QStringLiteral("E%1").arg(id)}, {"n", name}, {"s", sex}, {"d", dept},
             {"c", code.isNull() ? QVariant() : QVariant(code)}, {"f", flag}});
    }
    void addItem(int id, const QString &title, const QString &begin, double money)
    {
        // Every item's end date is the blank mask '    -  -  ', and saved rows copy it unchanged,
        // as the expected rows show.
        run(QStringLiteral("INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,"
                           "iMoney,sResult) VALUES (:i,:t,:c,:b,'    -  -  ','赵老师',:m,:r)"),
            {{"i", id}, {"t", title}, {"c", title + QStringLiteral("内容")}, {"b", begin}, {"m", money},
             {"r", title + QStringLiteral("说明")}});
    }
    void addRow(int trainId, int emplyId, const QString &memo)
    {
        // The placeholder department, title and content let a test tell a row left alone from one
        // the save rewrote.
        run(QStringLiteral("INSERT INTO sthrEmplyTrain (iEmplyID,iTrainID,sDept,sTrainTitle,sTrainContent,sPersonMemo) "
                           "VALUES (:e,:t,'旧部门','旧标题','旧内容',:m)"),
            {{"e", emplyId}, {"t", trainId}, {"m", memo}});
    }

    static QStringList names(const QList<ListedEmployee> &employees)
    {
        QStringList list;
        for (const ListedEmployee &e : employees)
            list << e.name;
        return list;
    }
    static QStringList column(const QTreeWidget *list, int c)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    }
    // Reports a failure naming the text it did not find, then returns null.
    static QTreeWidgetItem *row(QTreeWidget *list, int c, const QString &text)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(c) == text)
                return list->topLevelItem(i);
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    static void chooseNode(TFrmEmplyTrains &w, const QString &text)
    {
        for (QTreeWidgetItemIterator it(w.tvDept); *it; ++it)
            if ((*it)->text(0) == text) {
                w.tvDept->setCurrentItem(*it);
                return;
            }
        ADD_FAILURE() << text.toStdString();
    }
    // Selects exactly these employees, as a click and ctrl-clicks do.
    static void select(TFrmEmplyTrains &w, const QStringList &who)
    {
        // Clearing first makes the selection exactly the given names, not an addition to the
        // current one.
        w.lvEmply->clearSelection();
        for (const QString &name : who)
            row(w.lvEmply, 0, name)->setSelected(true);
    }
    static void check(TFrmEmplyTrains &w, const QString &title)
    {
        row(w.lvTrains, 1, title)->setCheckState(0, Qt::Checked);
    }
    static QStringList marked(TFrmEmplyTrains &w)
    {
        QStringList titles;
        for (int i = 0; i < w.lvTrains->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = w.lvTrains->topLevelItem(i);
            // Marks are separate from check states: a row counts as marked when its image index is
            // 25. The titles are sorted so the list order does not matter.
            if (item->data(0, TDMhrms::ImageIndexRole).toInt() == 25)
                titles << item->text(1);
        }
        titles.sort();
        return titles;
    }
    static int checks(TFrmEmplyTrains &w) { return TDMhrms::CheckedCount(w.lvTrains); }

    // The modal answer is registered before ShowEmplyTrains, so the body runs while the window is
    // open as a modal dialog. Afterwards, ran proves the body was reached.
    void withWindow(const std::function<void(TFrmEmplyTrains &)> &body)
    {
        bool ran = false;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto *window = dynamic_cast<TFrmEmplyTrains *>(&d);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->parent(), nullptr);
            window->show();
            body(*window);
            ran = true;
        });
        ShowEmplyTrains();
        EXPECT_TRUE(ran);
    }
    void save(TFrmEmplyTrains &w, platform::DialogButton answer = platform::Ok)
    {
        dialogs.answer(answer);
        w.tbtnSave->click();
        // When the answer is Ok and m_failing is set, an error box follows the question, so the
        // question is second from last; otherwise it is the last dialog seen.
        const testing_support::SeenDialog &asked = dialogs.seen().at(dialogs.seen().size() - 1 - (answer == platform::Ok && m_failing ? 1 : 0));
        EXPECT_EQ(asked.text, QStringLiteral("是否真的要修改培训信息?"));
        EXPECT_EQ(asked.icon, platform::DialogIcon::Information);
        EXPECT_EQ(asked.buttons, platform::Ok | platform::Cancel);
    }
    QStringList trainRows()
    {
        // Each row comes back as its columns joined by '|'; COALESCE turns a null memo into an
        // empty last field.
        return rows("SELECT iEmplyID,iTrainID,sDept,sTrainTitle,sBeginDate,sEndDate,sTrainContent,sTrainer,sResult,"
                    "COALESCE(sPersonMemo,'') FROM sthrEmplyTrain ORDER BY iEmplyID,iTrainID");
    }
    bool m_failing = false;
};

TEST_F(TrainingAssignmentTest, EmployeesComeBySubtreeOrAllOrSearchNeverDeleted)
{
    platform::Database &d = db();
    // Subtrees follow code prefixes: "01" takes the employees under 01, 0101 and 0102 but not 02.
    // Deleted 钱七 never shows, and 孙八 only shows in allEmployees.
    EXPECT_EQ(names(training::deptEmployees(d, "01")), (QStringList{"王五", "张三", "周九", "李四"}));
    EXPECT_EQ(names(training::deptEmployees(d, "0101")), (QStringList{"张三", "周九"}));
    EXPECT_EQ(names(training::allEmployees(d)), (QStringList{"孙八", "王五", "张三", "周九", "李四", "赵六"}));
    const ListedEmployee first = training::deptEmployees(d, "0102").value(0);
    EXPECT_EQ(first.id, 2);
    EXPECT_EQ(first.number, QStringLiteral("E2"));
    EXPECT_EQ(first.dept, QStringLiteral("车间"));
    EXPECT_EQ(first.sex, QStringLiteral("男"));
    EXPECT_EQ(first.title, QStringLiteral("职员"));
    EXPECT_EQ(first.techTitle, QStringLiteral("助理"));
    // A search statement runs with its bound values.
    platform::SqlStatement search(QStringLiteral("SELECT * FROM sthrEmployee WHERE sName=:Name OR sName=:Other"));
    // The quote in O'Neil goes in as a bound value, not spliced text, so the statement still runs
    // and only 赵六 matches.
    search.bind(QStringLiteral("Name"), QStringLiteral("赵六")).bind(QStringLiteral("Other"), QStringLiteral("O'Neil"));
    EXPECT_EQ(names(training::searchedEmployees(d, search)), QStringList{"赵六"});
}

TEST_F(TrainingAssignmentTest, TheWindowShowsTheTreeTheItemsSortedByTitleAndTheCounts)
{
    withWindow([&](TFrmEmplyTrains &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("员工培训设制"));
        ASSERT_EQ(w.tvDept->topLevelItemCount(), 3);
        // The two root departments, 01 and 02, come first, and the all-employees node comes third.
        EXPECT_EQ(w.tvDept->topLevelItem(2)->text(0), QStringLiteral("全体员工"));
        EXPECT_EQ(w.tvDept->topLevelItem(2)->data(0, TDMhrms::ImageIndexRole).toInt(), 4);
        EXPECT_TRUE(w.tvDept->topLevelItem(0)->isExpanded());
        EXPECT_EQ(w.DeptCodes, (QStringList{"01", "0101", "0102", "02"}));
        // The first heading click turns the ascending start round: by title, descending.
        EXPECT_EQ(column(w.lvTrains, 1), (QStringList{"消防培训", "财务软件", "安全培训"}));
        EXPECT_FALSE(w.TrainSortAscending);
        // Costs follow the title order, shown without trailing zeros: 0, 25.5, 100.
        EXPECT_EQ(column(w.lvTrains, 6), (QStringList{"0", "25.5", "100"}));
        EXPECT_EQ(checks(w), 0);
        EXPECT_EQ(w.StatusTrainCount->text(), QStringLiteral("培训记录数：3"));
        EXPECT_EQ(w.lvEmply->topLevelItemCount(), 0);
        EXPECT_TRUE(w.tbtnSave->isEnabled());

        chooseNode(w, "总部");
        EXPECT_EQ(w.StatusEmplyCount->text(), QStringLiteral("员工数：4"));
        // Sorted again by the name column, which turns its direction.
        EXPECT_EQ(column(w.lvEmply, 0), (QStringList{"周九", "张三", "王五", "李四"}));
        const QTreeWidgetItem *zhang = row(w.lvEmply, 0, "张三");
        EXPECT_EQ(zhang->data(0, Qt::UserRole).toInt(), 1);
        EXPECT_EQ(zhang->data(0, TDMhrms::ImageIndexRole).toInt(), 3);
        EXPECT_EQ(row(w.lvEmply, 0, "李四")->data(0, TDMhrms::ImageIndexRole).toInt(), 2);
        EXPECT_EQ(column(w.lvEmply, 2), (QStringList{"财务部", "财务部", "总部", "车间"}));

        chooseNode(w, "全体员工");
        EXPECT_EQ(w.StatusEmplyCount->text(), QStringLiteral("员工数：6"));
        EXPECT_TRUE(column(w.lvEmply, 0).contains(QStringLiteral("孙八")));
        EXPECT_FALSE(column(w.lvEmply, 0).contains(QStringLiteral("钱七")));

        // That load turned the name order round again; a heading click turns it once more.
        EXPECT_TRUE(w.EmplySortAscending);
        w.lvEmplyColumnClick(1);
        EXPECT_EQ(column(w.lvEmply, 1), (QStringList{"E7", "E6", "E4", "E3", "E2", "E1"}));
    });
}

TEST_F(TrainingAssignmentTest, SavingGivesEachSelectedEmployeeEachCheckedItem)
{
    addRow(1, 1, QStringLiteral("请假半天"));
    addRow(2, 7, QStringLiteral("保留"));
    withWindow([&](TFrmEmplyTrains &w) {
        chooseNode(w, "财务部");
        select(w, {"张三", "周九"});
        check(w, "安全培训");
        check(w, "财务软件");
        save(w);
        // The save sounds exactly one beep.
        EXPECT_EQ(dialogs.beeps, 1);
    });
    // Each selected employee now has items 1 and 3, copied from the items themselves. The old 1|1
    // row lost its memo 请假半天 because it was replaced, while 周九's row for unchecked item 2 kept its
    // placeholders and memo.
    EXPECT_EQ(trainRows(),
              (QStringList{"1|1|财务部|安全培训|2005-03-01|    -  -  |安全培训内容|赵老师|安全培训说明|",
                           "1|3|财务部|财务软件|2005-05-01|    -  -  |财务软件内容|赵老师|财务软件说明|",
                           "7|1|财务部|安全培训|2005-03-01|    -  -  |安全培训内容|赵老师|安全培训说明|",
                           "7|2|旧部门|旧标题|||旧内容|||保留",
                           "7|3|财务部|财务软件|2005-05-01|    -  -  |财务软件内容|赵老师|财务软件说明|"}));
}

TEST_F(TrainingAssignmentTest, RowsKeepTheirCopiesUntilAssignedAgain)
{
    withWindow([&](TFrmEmplyTrains &w) {
        chooseNode(w, "车间");
        select(w, {"李四"});
        check(w, "消防培训");
        save(w);
        run("UPDATE sthrTrains SET sTrainTitle='消防培训(新)' WHERE iTrainID=2");
        // The employee's row keeps the title copied when it was assigned; renaming the item does
        // not reach it.
        EXPECT_EQ(scalar("SELECT sTrainTitle FROM sthrEmplyTrain").toString(), QStringLiteral("消防培训"));
        // Refreshing reads the item again, so the new title can be checked.
        w.tbtnRefresh->click();
        EXPECT_EQ(w.tvDept->currentItem()->text(0), QStringLiteral("车间")); // the chosen node stays
        select(w, {"李四"});
        check(w, "消防培训(新)");
        save(w);
    });
    // Assigning again replaced the row rather than adding one: a single row with the new title.
    EXPECT_EQ(rows("SELECT sTrainTitle FROM sthrEmplyTrain"), QStringList{"消防培训(新)"});
}

TEST_F(TrainingAssignmentTest, CancelOrNobodySelectedWritesNothing)
{
    withWindow([&](TFrmEmplyTrains &w) {
        chooseNode(w, "全体员工");
        check(w, "安全培训");
        // With nobody selected, the question is still asked.
        save(w); // nobody selected yet: asked, nothing written
        select(w, {"赵六"});
        check(w, "安全培训");
        save(w, platform::Cancel);
        // Across both saves, one beep is heard.
        EXPECT_EQ(dialogs.beeps, 1);
        w.lvEmply->clearSelection();
        // Clearing the employee selection disables saving.
        EXPECT_FALSE(w.tbtnSave->isEnabled());
    });
    EXPECT_TRUE(trainRows().isEmpty());
}

TEST_F(TrainingAssignmentTest, OneSelectedEmployeeMarksHisItemsAndOtherChangesClearMarksAndChecks)
{
    // 张三 is given items 1 and 3, and 周九 item 2, so each employee's marks differ.
    addRow(1, 1, {});
    addRow(3, 1, {});
    addRow(2, 7, {});
    withWindow([&](TFrmEmplyTrains &w) {
        chooseNode(w, "财务部");
        QTreeWidgetItem *zhang = row(w.lvEmply, 0, "张三");
        QTreeWidgetItem *zhou = row(w.lvEmply, 0, "周九");
        w.lvEmply->setCurrentItem(zhang);
        EXPECT_EQ(marked(w), (QStringList{"安全培训", "财务软件"}));
        check(w, "消防培训");

        // Adding a second employee clears the marks and the checks.
        zhou->setSelected(true);
        EXPECT_TRUE(marked(w).isEmpty());
        EXPECT_EQ(checks(w), 0);

        // Leaving one of two selected marks his items and keeps the checks.
        check(w, "消防培训");
        zhang->setSelected(false);
        EXPECT_EQ(marked(w), QStringList{"消防培训"});
        EXPECT_EQ(checks(w), 1);

        // A plain click on another employee clears the checks, then marks his items.
        w.lvEmply->setCurrentItem(zhang);
        EXPECT_EQ(marked(w), (QStringList{"安全培训", "财务软件"}));
        EXPECT_EQ(checks(w), 0);

        // All and invert of both lists.
        w.tbtnSelectAllEmply->click();
        EXPECT_EQ(w.lvEmply->selectedItems().size(), 2);
        w.tbtnSelectAllTrains->click();
        EXPECT_EQ(checks(w), 3);
        // The menu and button inverts both flip every check: 3 checks become 0, and 1 becomes 2.
        w.pmnInvertTrains->trigger();
        EXPECT_EQ(checks(w), 0);
        check(w, "消防培训");
        w.tbtnInvertTrains->click();
        EXPECT_EQ(checks(w), 2);
        w.tbtnInvertEmply->click();
        EXPECT_TRUE(w.lvEmply->selectedItems().isEmpty());
        EXPECT_FALSE(w.tbtnSave->isEnabled());
        w.pmnSelectAllEmply->trigger();
        EXPECT_TRUE(w.tbtnSave->isEnabled());

        // Another node's list ends the selection.
        check(w, "消防培训");
        // A different node reloads the employee list, so checks are cleared and saving is
        // disabled.
        chooseNode(w, "车间");
        EXPECT_EQ(checks(w), 0);
        EXPECT_FALSE(w.tbtnSave->isEnabled());
    });
}

TEST_F(TrainingAssignmentTest, AFailureInsideTheSaveWritesNothing)
{
    // 周九 already has item 1, so the save would replace that row; it must survive the failed save
    // with its memo.
    addRow(1, 7, QStringLiteral("保留"));
    // Inserts into sthrEmplyTrain are refused by the engine, so the save fails after it has
    // started.
    refuse("INSERT", "sthrEmplyTrain");
    m_failing = true;
    withWindow([&](TFrmEmplyTrains &w) {
        chooseNode(w, "财务部");
        select(w, {"张三", "周九"});
        check(w, "安全培训");
        // This queued answer is for the error box; save() queues the answer to the question.
        dialogs.answer(platform::Ok); // the engine's text
        save(w);
        // The engine's message may land in either the box's text or its detail.
        EXPECT_TRUE(dialogs.last().detail.contains(QStringLiteral("refused"))
                    || dialogs.last().text.contains(QStringLiteral("refused")));
    });
    EXPECT_EQ(rows("SELECT iEmplyID,iTrainID,sPersonMemo FROM sthrEmplyTrain"), QStringList{"7|1|保留"});
}

// After the lists showed them, another computer renamed 安全培训 and moved
// 周九 to 车间: nothing is written, one box says so, and both lists are read
// again (the new title; 财务部 without 周九), nothing chosen.
TEST_F(TrainingAssignmentTest, ASaveOverAnotherComputersChangeWritesNothingAndReadsBothListsAgain)
{
    m_failing = true; // a box after the question
    withWindow([&](TFrmEmplyTrains &w) {
        chooseNode(w, "财务部");
        select(w, {"张三", "周九"});
        check(w, "安全培训");
        // These statements run through their own connection, as another computer would.
        testing_support::runOn(env.location(), "UPDATE sthrTrains SET sTrainTitle='安全生产培训' WHERE iTrainID=1");
        testing_support::runOn(env.location(), "UPDATE sthrEmployee SET sDeptNo='0102', sDept='车间' WHERE iEmplyID=7");
        dialogs.answer(platform::Ok);
        save(w);
        EXPECT_EQ(dialogs.last().text, testing_support::RecordChangedRefusal);
        // 周九 now belongs to 车间, so reading 财务部 again leaves only 张三.
        EXPECT_EQ(column(w.lvEmply, 0), QStringList({"张三"}));
        EXPECT_TRUE(column(w.lvTrains, 1).contains("安全生产培训"));
        EXPECT_EQ(checks(w), 0);
    });
    EXPECT_EQ(trainRows(), QStringList());
}

TEST_F(TrainingAssignmentTest, SearchPinyinAndGridLines)
{
    dm().EnsureUserColumns(CurrentUser);
    // Employee grid lines start off, and the final check shows that the toggle below was stored
    // for the user.
    dm().SetIniFlag(CurrentUser, QStringLiteral("EmGrid"), false);
    withWindow([&](TFrmEmplyTrains &w) {
        EXPECT_EQ(w.pmnEmplyGrid->text(), QStringLiteral("显示表格线"));
        w.pmnEmplyGrid->trigger();
        EXPECT_EQ(w.pmnEmplyGrid->text(), QStringLiteral("不显示表格线"));
        // The training list's grid lines start on, since its menu offers to hide them.
        EXPECT_EQ(w.pmnTrainGrid->text(), QStringLiteral("不显示表格线"));
        w.pmnTrainGrid->trigger();
        EXPECT_EQ(w.pmnTrainGrid->text(), QStringLiteral("显示表格线"));

        EXPECT_EQ(w.edtPinyin->text(), QStringLiteral("拼音缩写查找"));
        chooseNode(w, "全体员工");
        // Typing pinyin initials moves the current row to the matching employee.
        w.edtPinyin->setText(QStringLiteral("zl"));
        EXPECT_EQ(w.lvEmply->currentItem()->text(0), QStringLiteral("赵六"));

        // A cancelled search leaves the list alone.
        dialogs.answerModal(QDialog::Rejected);
        w.tbtnSearch->click();
        EXPECT_EQ(w.lvEmply->topLevelItemCount(), 6);
    });
    EXPECT_TRUE(dm().GetIniFlag(CurrentUser, QStringLiteral("EmGrid")));
}

} // namespace
