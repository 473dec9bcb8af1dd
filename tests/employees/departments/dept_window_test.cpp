/*
 * Drives the department management window through its handlers against a seeded database, then
 * checks the panel, the tree, the change list, the stored rows and the recorded message boxes.
 * DeptWindowTest adds five departments whose codes nest by prefix (0001 above 000101 above
 * 00010101, 0001 above 000102, and 0002 alone), sets a serial counter and opens a fresh window for
 * each test. Each box the window raises is answered from the dialogs queue and recorded, so every
 * test queues its answers before the action that asks. Failures come from renamed tables, refused
 * statement kinds, read-only sessions, or a second connection that changes rows between the
 * window's read and its write.
 */
#include "dept_fixture.h"

#include "core/modules/module_registry.h"
#include "employees/departments/fm_dept_manage.h"
#include "employees/departments/fm_edit_dept_change.h"
#include "employees/employee_windows.h"
#include "support/going_on.h"
#include "support/user_clicks.h"
#include "platform/widgets/checked_date_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QTreeWidget>
#include <functional>
#include <memory>

using platform::DialogIcon;

namespace {

// Sends one key press straight to the widget, so the widget's own key handling runs with no real
// keyboard involved.
void press(QWidget *widget, Qt::Key key, QChar text)
{
    // A null QChar gives an empty event text, so keys such as Backspace arrive with no character
    // to insert.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text.isNull() ? QString() : QString(text));
    QApplication::sendEvent(widget, &event);
}

class DeptWindowTest : public DeptTest {
protected:
    // Seeds two top-level departments, 0001 with its branch and 0002 alone, so tests can work on
    // nesting, siblings and a separate tree.
    void SetUp() override
    {
        DeptTest::SetUp();
        addDept(1, "0001", "总部", "Z01");
        addDept(2, "000101", "财务科", "C01");
        addDept(3, "00010101", "出纳组", "C02");
        addDept(4, "000102", "车间", "J01");
        addDept(5, "0002", "分厂", "F01");
        // Later tests delete this counter row and expect an insert to fail, so the row has to
        // exist before the window opens.
        run("UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=8");
        openWindow();
    }
    void TearDown() override { window.reset(); }

    // Runs FormShow without showing the window; tests that need real mouse clicks call show()
    // themselves.
    void openWindow()
    {
        window = std::make_unique<TFmDeptManage>();
        window->FormShow();
    }
    QTreeWidgetItem *node(const QString &text) const
    {
        // With duplicate names this returns the first match in tree order, which is why the second
        // 车间 added later is never the one chosen.
        const auto found = window->TV_left->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Marking a node alone does not load the panel; calling TV_leftClick as well is what makes the
    // window show that department. Several tests depend on that difference.
    void choose(const QString &text)
    {
        QTreeWidgetItem *n = node(text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        window->TV_left->setCurrentItem(n);
        window->TV_leftClick();
    }
    QStringList treeTexts() const
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(window->TV_left); *it; ++it)
            out << (*it)->text(0);
        return out;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->LV_Main->topLevelItemCount(); ++i)
            out << window->LV_Main->topLevelItem(i)->text(0);
        return out;
    }
    // Makes the matching change row current without calling LV_MainClick, so the remark box stays
    // as it was until a test clicks.
    void selectChange(const QString &type)
    {
        for (int i = 0; i < window->LV_Main->topLevelItemCount(); ++i)
            if (window->LV_Main->topLevelItem(i)->text(0) == type)
                window->LV_Main->setCurrentItem(window->LV_Main->topLevelItem(i));
    }
    void expectDialog(const QString &caption, const QString &text)
    {
        // Asserting first keeps last() from being read on an empty record.
        ASSERT_FALSE(dialogs.seen().empty());
        EXPECT_EQ(dialogs.last().caption, caption);
        EXPECT_EQ(dialogs.last().text, text);
    }

    std::unique_ptr<TFmDeptManage> window;
};

// The window is a single instance reached through the module dispatcher and its FmDeptManage
// pointer.
TEST_F(DeptWindowTest, OpensOnceThroughTheDispatcherAndIsFreedOnClose)
{
    RegisterEmployeeWindows();
    // DeptCodes lists every code in the tree order shown.
    dm().OpenModule("FmDeptManage", "0106");
    QPointer<TFmDeptManage> first = FmDeptManage;
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMaximized());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("部门组织机构管理"));
    EXPECT_EQ(first->DeptCodes, (QStringList{"0001", "000101", "00010101", "000102", "0002"}));
    // A second open has to bring back the same object and not build another one.
    dm().OpenModule("FmDeptManage", "0106");
    EXPECT_EQ(FmDeptManage.data(), first.data());
    first->close();
    // close() only schedules the deletion, so the deferred delete is flushed before the guarded
    // pointer is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmDeptManage.isNull());
    // Unregisters the window so that later tests start with no dispatcher entry left behind.
    UnregisterModuleWindow("TFmDeptManage");
}

TEST_F(DeptWindowTest, TreeHangsByCodeAndRefreshKeepsThePanel)
{
    // A child hangs under the node whose code is its code minus the last two digits: 00010101 goes
    // under 000101.
    EXPECT_EQ(node("出纳组")->parent(), node("财务科"));
    EXPECT_EQ(node("车间")->parent(), node("总部"));
    // Only top-level nodes start expanded.
    EXPECT_TRUE(node("总部")->isExpanded());
    EXPECT_FALSE(node("财务科")->isExpanded());
    choose("财务科");
    run("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (9,'0003','仓库')");
    // A rebuilt tree shows the new row, but the panel and ShownDeptId keep the department shown
    // before the rebuild.
    window->RefreshTree();
    EXPECT_TRUE(treeTexts().contains("仓库"));
    EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(window->ShownDeptId, 2);
}

TEST_F(DeptWindowTest, ChoosingADepartmentShowsCountsAndDetails)
{
    // The counts cover the whole subtree. 财务科 holds 12 rows at 00010101 plus 6 of its own, 18 in
    // all, and the window shows 17, so one of the status codes used here is not counted. The label
    // gives 12 for status 2 and 3 for status 3. 总部 then adds the single row at 000102, giving 18.
    int id = 0;
    for (int i = 0; i < 12; ++i)
        addEmployee(++id, "00010101", 2);
    addEmployee(++id, "000101", 4);
    for (int i = 0; i < 3; ++i)
        addEmployee(++id, "000101", 3);
    addEmployee(++id, "000101", 1);
    addEmployee(++id, "000101", 0);
    addEmployee(++id, "000102", 2);
    // A blank sDateMgr and a NULL sDateabort both leave their date boxes unchecked, while a real
    // date checks the box and sets it.
    run("UPDATE sthrDept SET sMoneySource='拨款', sMgr='张三', sMgerTitle='部门经理', sMemo='说明', "
        "sDateBuid='2001-02-03', sDateMgr=' ', sDateabort=NULL, iConFirmEC=0, iDeptEmCount=20 WHERE iDeptID=2");
    choose("财务科");
    EXPECT_EQ(window->Edt_EmCount->text(), QStringLiteral("17"));
    EXPECT_EQ(window->Lbl_Emstat->text(), QStringLiteral(".在职:12;试用:1;离职:3"));
    EXPECT_EQ(window->Edt_sNo->text(), QStringLiteral("C01"));
    EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(window->CbB_sMoneySource->currentText(), QStringLiteral("拨款"));
    EXPECT_EQ(window->Edt_sMgr->text(), QStringLiteral("张三"));
    EXPECT_EQ(window->CbB_sMgerTitle->currentText(), QStringLiteral("部门经理"));
    EXPECT_EQ(window->MemoMain->toPlainText(), QStringLiteral("说明"));
    EXPECT_TRUE(window->DTP_sDateBuid->isChecked());
    EXPECT_EQ(window->DTP_sDateBuid->date(), QDate(2001, 2, 3));
    EXPECT_FALSE(window->DPT_sDateMgr->isChecked());
    EXPECT_FALSE(window->DTP_sDateabort->isChecked());
    // The limit is off: the box is disabled but still shows the number.
    EXPECT_FALSE(window->ChkB_iConFirmEC->isChecked());
    EXPECT_FALSE(window->Edt_iDeptEmCount->isEnabled());
    EXPECT_EQ(window->Edt_iDeptEmCount->text(), QStringLiteral("20"));
    EXPECT_EQ(window->ShownDeptId, 2);

    // Turning the limit on enables the number box; showing the limit must not raise the notice
    // that ticking the box raises.
    run("UPDATE sthrDept SET iConFirmEC=1, iDeptEmCount=5 WHERE iDeptID=1");
    choose("总部");
    EXPECT_EQ(window->Edt_EmCount->text(), QStringLiteral("18"));
    EXPECT_TRUE(window->ChkB_iConFirmEC->isChecked());
    EXPECT_TRUE(window->Edt_iDeptEmCount->isEnabled());
    EXPECT_EQ(window->Edt_iDeptEmCount->text(), QStringLiteral("5"));
    EXPECT_TRUE(dialogs.seen().empty()); // showing a limit raises no notice
}

TEST_F(DeptWindowTest, SavedDetailsReadBackTheSame)
{
    choose("车间");
    // The surrounding spaces check trimming: sNo and sDept are stored trimmed, while the memo
    // keeps its spaces and line break.
    window->Edt_sNo->setText(" J-02 ");
    window->Edt_sDept->setText(" 一车间 ");
    window->CbB_sMoneySource->setEditText("统发");
    window->Edt_sMgr->setText("李四");
    window->CbB_sMgerTitle->setEditText("副总经理");
    window->MemoMain->setPlainText(" 两行\n说明 ");
    window->DTP_sDateBuid->setDateOrNone(QDate(2010, 6, 1));
    window->DPT_sDateMgr->setDateOrNone(QDate(2020, 1, 2));
    window->DTP_sDateabort->setChecked(false);
    dialogs.answer(platform::Ok);
    // Ticking the limit by a real click raises a notice, so an Ok answer is queued for it first.
    window->ChkB_iConFirmEC->click();
    EXPECT_EQ(dialogs.last().text.left(6), QStringLiteral("特别提示：对"));
    EXPECT_TRUE(window->Edt_iDeptEmCount->isEnabled());
    window->Edt_iDeptEmCount->setText("12");
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "部门机构信息更新成功");
    // An unchecked date is written as an empty string rather than NULL, which is why the row
    // matches with sDateabort IS NOT NULL and ends in an empty field.
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sNo,sDept,iDeptEmCount,iConFirmEC,sMoneySource,sMemo,sMgr,"
                                              "sMgerTitle,sDateMgr,sDateBuid,sDateabort "
                                              "FROM sthrDept WHERE iDeptID=4 AND sDateabort IS NOT NULL"),
              QStringList{"J-02|一车间|12|1|统发| 两行\n说明 |李四|副总经理|2020-01-02|2010-06-01|"});
    // The tree keeps the old name until it is refreshed.
    EXPECT_TRUE(node("车间"));

    // Unticking disables the box, and saving a cleared box writes 0 and puts "0" back in the box.
    window->ChkB_iConFirmEC->click(); // unticking says nothing
    EXPECT_FALSE(window->Edt_iDeptEmCount->isEnabled());
    window->Edt_iDeptEmCount->clear();
    dialogs.answer(platform::Ok);
    window->SaveDeptDetail(4);
    EXPECT_EQ(window->Edt_iDeptEmCount->text(), QStringLiteral("0"));
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iDeptEmCount,iConFirmEC FROM sthrDept WHERE iDeptID=4"),
              QStringList{"0|0"});
}

// A department with no sNo, or with a blank one, shows its tree code as its number, and saving
// stores that code as sNo. For example 原料库, stored with " ", shows and saves "000301".
TEST_F(DeptWindowTest, ADepartmentSavesUnchangedWithTheNumberShown)
{
    addDept(6, "0003", "仓库");
    addDept(7, "000301", "原料库", " ");
    window->RefreshTree();
    struct Case {
        const char *dept;
        int id;
        QString shown; // the number shown, then stored
    };
    for (const Case &c : {Case{"仓库", 6, "0003"}, Case{"原料库", 7, "000301"}, Case{"财务科", 2, "C01"}}) {
        SCOPED_TRACE(c.dept);
        choose(QString::fromUtf8(c.dept));
        EXPECT_EQ(window->Edt_sNo->text(), c.shown);
        dialogs.answer(platform::Ok);
        window->TBtn_SaveDeptClick();
        expectDialog("提示", "部门机构信息更新成功");
        EXPECT_EQ(testing_support::rowTexts(db(), QStringLiteral("SELECT sNo,sDept FROM sthrDept WHERE iDeptID=%1").arg(c.id)),
                  QStringList{c.shown + "|" + QString::fromUtf8(c.dept)});
    }

    // A department added in the window saves as it is shown, too.
    choose("分厂");
    // The new child of 分厂 (0002) takes the first free two-digit suffix, 000201, and that code is
    // the number its panel shows.
    dialogs.answerInput(QStringLiteral("二车间"));
    window->TBtn_AddDeptClick();
    choose("二车间");
    EXPECT_EQ(window->Edt_sNo->text(), QStringLiteral("000201"));
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "部门机构信息更新成功");
}

// An empty number is refused before anything else is checked, even when no department is shown. A
// typed number with no department shown is refused next.
TEST_F(DeptWindowTest, SaveRefusalsAndFailure)
{
    dialogs.answer(platform::Ok);
    window->Edt_sNo->setText("   ");
    window->TBtn_SaveDeptClick();
    expectDialog("提示:保存失败", "请录入部门编号");
    dialogs.answer(platform::Ok);
    window->Edt_sNo->setText("X1");
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "请先在右面部门机构树中建立或选择部门机构，然后再填写其详细信息");

    choose("分厂");
    // Refusing UPDATE on sthrDept makes the save statement fail, and the failure gives the error
    // caption.
    refuse("UPDATE", "sthrDept");
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"请录入部门编号", "请先在右面部门机构树中建立或选择部门机构，然后再填写其详细信息",
                                            "保存数据库出现错误！"}));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));

    // A department deleted since it was shown takes nothing: no success either.
    allow("UPDATE", "sthrDept");
    // The update matches no row, and the window reports that as a change by another user with a
    // warning icon instead of a success.
    run("DELETE FROM sthrDept WHERE iDeptID=5");
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Warning);
}

TEST_F(DeptWindowTest, HeadcountBoxTakesDigitsOnly)
{
    window->Edt_iDeptEmCount->setEnabled(true);
    window->Edt_iDeptEmCount->setFocus();
    window->Edt_iDeptEmCount->clear();
    // Only the digits of "a1-2" get in. A cleared box reads back as "0" after a Backspace, and a
    // typed digit replaces that "0" instead of being appended to it.
    for (const QChar c : QStringLiteral("a1-2"))
        press(window->Edt_iDeptEmCount, Qt::Key(c.toUpper().unicode()), c);
    EXPECT_EQ(window->Edt_iDeptEmCount->text(), QStringLiteral("12"));
    window->Edt_iDeptEmCount->clear();
    press(window->Edt_iDeptEmCount, Qt::Key_5, u'5'); // the digit takes the place of the "0"
    EXPECT_EQ(window->Edt_iDeptEmCount->text(), QStringLiteral("5"));
    window->Edt_iDeptEmCount->clear();
    press(window->Edt_iDeptEmCount, Qt::Key_Backspace, QChar());
    EXPECT_EQ(window->Edt_iDeptEmCount->text(), QStringLiteral("0"));
}

TEST_F(DeptWindowTest, AddingDepartments)
{
    // The prefilled input box; a cancel and an empty name add nothing.
    dialogs.answerInput(std::nullopt);
    // Cancelling the input box adds nothing; the box opens prefilled with a single space.
    window->TBtn_AddDeptClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("新增部门机构"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral(" "));
    dialogs.answerInput(QStringLiteral("  ")).answer(platform::Ok);
    window->TBtn_AddDeptClick();
    expectDialog("新增部门机构", "部门机构不能为空，请重新输入！");
    // Without a marked node there is no parent, so a valid name is refused and the code count
    // stays at 5.
    dialogs.answerInput(QStringLiteral("仓库")).answer(platform::Ok);
    window->TBtn_AddDeptClick();
    expectDialog("增加部门", "请在右面选择要增加部门机构的上级部门！");
    EXPECT_EQ(codes().size(), 5);

    // Marking the parent without a click is enough for adding. 财务科 already has 00010101, so the
    // new child takes 00010102, and the quote in the name is stored as typed.
    window->TV_left->setCurrentItem(node("财务科"));
    dialogs.answerInput(QStringLiteral(" 会计'组 "));
    window->TBtn_AddDeptClick();
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sDept FROM sthrDept WHERE sDeptNo='00010102'"),
              QStringList{"会计'组"});
    ASSERT_TRUE(node("会计'组"));
    EXPECT_EQ(node("会计'组")->parent(), node("财务科"));
    // The add rebuilds the tree, and with no department shown in the panel the rebuilt tree marks
    // nothing.
    EXPECT_TRUE(window->TV_left->selectedItems().isEmpty()); // the tree was rebuilt

    // The hundredth child is refused with a beep; the tree is rebuilt anyway.
    run("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (50,'000299','末位')");
    window->RefreshTree();
    window->TV_left->setCurrentItem(node("分厂"));
    dialogs.answerInput(QStringLiteral("多余")).answer(platform::Ok);
    const int beeps = dialogs.beeps;
    window->TBtn_AddDeptClick();
    expectDialog("错误", "已经超出100个的限制！");
    EXPECT_EQ(dialogs.beeps, beeps + 1);
    EXPECT_FALSE(node("多余"));
}

TEST_F(DeptWindowTest, TheFirstDepartmentOfAnEmptyTableIsTopLevel)
{
    // With no rows at all, the first department added becomes top-level code 0001 even though no
    // parent is marked.
    run("DELETE FROM sthrDept");
    window->RefreshTree();
    dialogs.answerInput(QStringLiteral("公司"));
    window->TBtn_AddDeptClick();
    EXPECT_EQ(codes(), QStringList{"0001"});
    ASSERT_EQ(window->TV_left->topLevelItemCount(), 1);
    EXPECT_EQ(window->TV_left->topLevelItem(0)->text(0), QStringLiteral("公司"));
}

TEST_F(DeptWindowTest, InsertTakesOnlyTheDepartmentTable)
{
    // Only the department table, with its name and code columns, is accepted. Any other table
    // returns false and inserts nothing.
    EXPECT_FALSE(window->InsertChildDept("x", "0001", window->TV_left, "sName", "sEmplyNo", "sthrEmployee"));
    EXPECT_TRUE(window->InsertChildDept("x", "0001", window->TV_left, "sDept", "sDeptNo", "sthrDept"));
    EXPECT_EQ(codes().size(), 6);
}

TEST_F(DeptWindowTest, DeletingABranch)
{
    addEmployee(1, "0002", 2);
    addEmployee(2, "00010101", 1);
    // Nothing is shown yet, so delete asks for a department.
    dialogs.answer(platform::Ok);
    window->TBtn_DeleteDeptClick();
    expectDialog("提醒", "请选择您要删除的部门！");

    // A department marked in the tree but not shown is not the one deleted.
    window->TV_left->setCurrentItem(node("财务科"));
    dialogs.answer(platform::Ok);
    window->TBtn_DeleteDeptClick();
    expectDialog("提醒", "请选择您要删除的部门！");

    // No deletes nothing and still rebuilds the tree.
    choose("财务科");
    run("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (9,'0003','仓库')");
    // Answering No deletes nothing, but the tree is still rebuilt, so the row inserted behind the
    // window's back appears.
    dialogs.answer(platform::No);
    window->TBtn_DeleteDeptClick();
    expectDialog("提示", "请确信要删除此部门【财务科】及下属部门【出纳组】?");
    // The question names the department and the names of those below it, and offers Yes and No
    // only.
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(codes().size(), 6);
    EXPECT_TRUE(node("仓库"));

    choose("财务科");
    dialogs.answer(platform::Yes);
    window->TBtn_DeleteDeptClick();
    // 财务科 goes together with 00010101 below it, which leaves four codes. Employee rows are never
    // deleted, and the status-1 row at 00010101 does not block the delete.
    EXPECT_EQ(codes(), (QStringList{"0001", "000102", "0002", "0003"}));
    EXPECT_EQ(treeTexts(), (QStringList{"总部", "车间", "分厂", "仓库"}));
    EXPECT_EQ(count("SELECT Count(*) FROM sthrEmployee"), 2);
}

// 删除部门 takes the department the panel shows, however the panel came to
// show it, and its question names that department: the other one stays.
TEST_F(DeptWindowTest, DeleteTakesTheDepartmentShownAndItsQuestionNamesIt)
{
    // Shown for real, so the clicks and key presses go through Qt's event handling instead of
    // calling handlers directly.
    window->show();
    const auto clickOn = [this](const char *name) {
        return [this, name] { ASSERT_TRUE(testing_support::clickItemNamed(window->TV_left, QString::fromUtf8(name))); };
    };
    // Three ways of reaching a department in the panel: a click on one, a click on the other, and
    // a click followed by Down, which leaves the panel on whatever the key made current.
    const struct {
        const char *how;
        std::function<void()> mark;
    } cases[] = {
        {"人事部 clicked", clickOn("人事部")},
        {"行政部 clicked", clickOn("行政部")},
        {"人事部 clicked, then the key Down",
         [&] {
             clickOn("人事部")();
             testing_support::pressKey(window->TV_left, Qt::Key_Down);
             testing_support::settle();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case begins from the same state: both added departments removed, the tree rebuilt,
        // and both added again under 总部.
        run("DELETE FROM sthrDept WHERE sDept IN ('人事部', '行政部')");
        window->RefreshTree();
        clickOn("总部")();
        for (const char *name : {"人事部", "行政部"}) {
            dialogs.answerInput(QString::fromUtf8(name));
            window->TBtn_AddDeptClick();
        }
        ASSERT_TRUE(node("人事部") && node("行政部"));

        // The department deleted has to be the one the panel shows, whichever of the two it is,
        // while the other survives. That leaves 5 + 2 − 1 = 6 codes.
        c.mark();
        const QString shown = window->Edt_sDept->text();
        ASSERT_TRUE(shown == QStringLiteral("人事部") || shown == QStringLiteral("行政部"));
        const QString other = shown == QStringLiteral("人事部") ? QStringLiteral("行政部") : QStringLiteral("人事部");
        dialogs.answer(platform::Yes);
        window->TBtn_DeleteDept->click();
        expectDialog("提示", "请确信要删除此部门【" + shown + "】及下属部门?");
        EXPECT_EQ(count("SELECT COUNT(*) FROM sthrDept WHERE sDept='" + shown + "'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM sthrDept WHERE sDept='" + other + "'"), 1);
        EXPECT_EQ(codes().size(), 6);
    }
}

// A department whose name another one bears is named with its number too,
// and so are those below it; many below are named by a few and their count.
TEST_F(DeptWindowTest, TheDeleteQuestionTellsDepartmentsOfTheSameNameApartAndCountsMany)
{
    // 仓库 ends up with seven children: 库区1 to 库区6 at 000301 to 000306, and 车间 at 000307. That makes
    // 5 + 1 + 6 + 1 = 13 codes.
    addDept(6, "0003", "仓库", "K01");
    for (int i = 1; i <= 6; ++i)
        addDept(10 + i, QStringLiteral("0003%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("库区%1").arg(i));
    addDept(20, "000307", "车间", "K07");
    window->RefreshTree();
    choose("仓库");
    dialogs.answer(platform::No);
    window->TBtn_DeleteDeptClick();
    // With more than three below, the question lists the first three names followed by the total
    // count of 7.
    expectDialog("提示", "请确信要删除此部门【仓库】及下属部门【库区1、库区2、库区3等共7个】?");

    // node() finds the first 车间, the one at 000102. Its name is shared, so the question adds its
    // number, J01.
    choose("车间");
    dialogs.answer(platform::No);
    window->TBtn_DeleteDeptClick();
    expectDialog("提示", "请确信要删除此部门【车间(J01)】及下属部门?");
    EXPECT_EQ(codes().size(), 13);
}

// The department just deleted is no longer shown: the rebuilt tree marks
// none, so the panel and its change list show none, and a save has nothing
// to write (no word of another user).
TEST_F(DeptWindowTest, AfterADeleteThePanelShowsNoDepartmentAndSavesNothing)
{
    choose("总部");
    dialogs.answerInput(QStringLiteral("人事部"));
    window->TBtn_AddDeptClick();
    // The number R01 ties the change record added next to this department, so the change list has
    // a row to clear.
    run("UPDATE sthrDept SET sNo='R01', sMgr='王五', iConFirmEC=1, iDeptEmCount=4 WHERE sDept='人事部'");
    addChange(1, "R01", "2025-01-01", "部门成立");
    choose("人事部");
    ASSERT_EQ(window->Edt_sDept->text(), QStringLiteral("人事部"));
    ASSERT_EQ(listed(), QStringList{"部门成立"});

    dialogs.answer(platform::Yes);
    window->TBtn_DeleteDeptClick();
    expectDialog("提示", "请确信要删除此部门【人事部】及下属部门?");
    EXPECT_FALSE(node("人事部"));
    // After the delete the rebuilt tree marks nothing, and the panel, the limit box and the change
    // list are all cleared. ShownDeptId goes back to 0.
    EXPECT_TRUE(window->TV_left->selectedItems().isEmpty());
    EXPECT_EQ(window->ShownDeptId, 0);
    EXPECT_TRUE(window->ShownDeptCode.isEmpty());
    for (QLineEdit *shown : {window->Edt_sNo, window->Edt_sDept, window->Edt_EmCount, window->Edt_sMgr,
                             window->Edt_iDeptEmCount})
        EXPECT_TRUE(shown->text().isEmpty()) << shown->objectName().toStdString();
    EXPECT_TRUE(window->Lbl_Emstat->text().isEmpty());
    EXPECT_FALSE(window->ChkB_iConFirmEC->isChecked());
    EXPECT_FALSE(window->Edt_iDeptEmCount->isEnabled());
    EXPECT_TRUE(listed().isEmpty());

    // Rows are taken before the two refused saves and compared afterwards, so neither refusal
    // writes anything.
    const QStringList rows = testing_support::rowTexts(db(), "SELECT * FROM sthrDept ORDER BY iDeptID");
    dialogs.answer(platform::Ok);
    window->BBtn_SaveDept->click();
    // The cleared number is refused first. Once a number and a name are typed, the save is refused
    // because no department is shown.
    expectDialog("提示:保存失败", "请录入部门编号");
    window->Edt_sNo->setText("R01");
    window->Edt_sDept->setText("人事部");
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "请先在右面部门机构树中建立或选择部门机构，然后再填写其详细信息");
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT * FROM sthrDept ORDER BY iDeptID"), rows);

    // 删除部门 again has no department to delete.
    dialogs.answer(platform::Ok);
    window->TBtn_DeleteDeptClick();
    expectDialog("提醒", "请选择您要删除的部门！");
}

// The tree built anew (after 新增部门, after 刷新) marks the department the
// panel shows; one another copy deleted meanwhile is shown no more.
TEST_F(DeptWindowTest, ATreeBuiltAnewMarksTheDepartmentShownAndOneGoneIsShownNoMore)
{
    choose("总部");
    dialogs.answerInput(QStringLiteral("人事部"));
    window->TBtn_AddDeptClick();
    ASSERT_TRUE(node("人事部"));
    // Adding does not move the panel to the new department: it stays on 总部, and the rebuilt tree
    // marks 总部 as both selected and current.
    EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("总部"));
    ASSERT_EQ(window->TV_left->selectedItems().size(), 1);
    EXPECT_EQ(window->TV_left->selectedItems().first()->text(0), QStringLiteral("总部"));
    EXPECT_EQ(window->TV_left->currentItem(), window->TV_left->selectedItems().first());

    choose("人事部");
    // The row disappears underneath the window. A refresh finds no node for the shown code, so the
    // panel stops showing it.
    run("DELETE FROM sthrDept WHERE sDept='人事部'");
    window->TBtn_Refresh->click();
    EXPECT_FALSE(node("人事部"));
    EXPECT_TRUE(window->TV_left->selectedItems().isEmpty());
    EXPECT_TRUE(window->ShownDeptCode.isEmpty());
    EXPECT_TRUE(window->Edt_sDept->text().isEmpty());
}

TEST_F(DeptWindowTest, ABranchThatStillHasEmployeesIsNotDeleted)
{
    addEmployee(1, "00010101", 3);
    addEmployee(2, "000102", 2);
    addEmployee(3, "0002", 2);
    choose("总部");
    dialogs.answer(platform::Ok);
    window->TBtn_DeleteDeptClick();
    // The delete is refused before any Yes/No question. The two employees under 总部 (000102 and
    // 00010101) give the count 2, and the employee at 0002 is outside that subtree.
    EXPECT_EQ(dialogs.seen().size(), 1u); // refused before any confirmation
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("还有2名员工")));
    EXPECT_EQ(codes().size(), 5);
}

TEST_F(DeptWindowTest, ChangeListOfTheChosenNumber)
{
    addChange(1, "C01", "2023-05-01", "部门成立", "成立说明");
    addChange(2, "C01", "2024-07-15", "领导变更");
    addChange(3, "J01", "2025-01-01", "其他");
    addChange(4, "C01", "2022-01-01", "合并");
    choose("财务科");
    // Only changes with the shown number C01 are listed, newest date first. The J01 change is left
    // out.
    EXPECT_EQ(listed(), (QStringList{"领导变更", "部门成立", "合并"}));
    QTreeWidget *list = window->LV_Main;
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("2023-05-01"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->topLevelItem(i)->data(0, TDMhrms::ImageIndexRole).toInt(), 78);
        // The second row, index 1, has the tint; rows without a brush report Qt's default black
        // color.
        EXPECT_EQ(list->topLevelItem(i)->background(3).color(), i == 1 ? QColor(225, 240, 255) : QColor(Qt::black));
    }
    EXPECT_EQ(list->topLevelItem(0)->background(0).style(), Qt::NoBrush);

    // The remark of the clicked row.
    selectChange("部门成立");
    // Clicking a row loads its remark, and a row with no remark empties the box.
    window->LV_MainClick();
    EXPECT_EQ(window->Memo_Bottom->toPlainText(), QStringLiteral("成立说明"));
    selectChange("合并");
    window->LV_MainClick();
    EXPECT_TRUE(window->Memo_Bottom->toPlainText().isEmpty());

    // Click-to-sort: the header shows the direction, the tint stays on the even places.
    window->LV_MainColumnClick(1);
    EXPECT_EQ(listed(), (QStringList{"领导变更", "部门成立", "合并"}));
    EXPECT_FALSE(window->SortAscending);
    window->LV_MainColumnClick(1);
    EXPECT_EQ(listed(), (QStringList{"合并", "部门成立", "领导变更"}));
    EXPECT_TRUE(window->SortAscending);
    EXPECT_EQ(list->topLevelItem(1)->background(0).color(), QColor(225, 240, 255));
    EXPECT_EQ(list->topLevelItem(2)->background(0).style(), Qt::NoBrush);
}

TEST_F(DeptWindowTest, DeletingAChangeAfterConfirmation)
{
    addChange(1, "C01", "2023-05-01", "部门成立");
    addChange(2, "C01", "2024-07-15", "领导变更");
    choose("财务科");
    window->LV_Main->clearSelection();
    window->LV_Main->setCurrentItem(nullptr);
    // Delete and edit both need a selected change row and both give the same prompt when there is
    // none.
    for (auto handler : {&TFmDeptManage::TBtn_DeleteChangeClick, &TFmDeptManage::TBtn_EditChangeClick}) {
        dialogs.answer(platform::Ok);
        (window.get()->*handler)();
        expectDialog("提示", "请在底部部门及领导变动列表中选择记录");
    }
    selectChange("领导变更");
    // Answering No keeps both records. The question repeats the date and the type of the selected
    // row.
    dialogs.answer(platform::No);
    window->TBtn_DeleteChangeClick();
    expectDialog("提示", "请确信要删除此部门及领导变动记录，删除后不能恢复?确定\n2024-07-15 领导变更");
    EXPECT_EQ(count("SELECT Count(*) FROM hrDeptMg"), 2);
    dialogs.answer(platform::Yes);
    window->TBtn_DeleteChangeClick();
    EXPECT_EQ(listed(), QStringList{"部门成立"});
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iID FROM hrDeptMg"), QStringList{"1"});
}

TEST_F(DeptWindowTest, NewChangeEditorIsPresetAndTheListReloaded)
{
    choose("财务科");
    // Rejecting the modal editor afterwards has no effect on its save. The editor opens with
    // RecordId 0 and the shown department's number and name, and saving sets RecordId to the new
    // row's id.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditDeptChange &>(d);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("部门以及领导成员变动"));
        EXPECT_EQ(editor.RecordId, 0);
        EXPECT_EQ(editor.EDt_No->text(), QStringLiteral("C01"));
        EXPECT_EQ(editor.Edt_Dept->text(), QStringLiteral("财务科"));
        editor.FormShow();
        editor.CbB_ChangeType->setEditText("部门成立");
        editor.BBT_SaveClick();
        EXPECT_EQ(editor.RecordId, 1);
        // Saving does not accept or close the editor, so its result stays 0.
        EXPECT_EQ(editor.result(), 0); // saving does not close the editor
    });
    window->TBtn_AddChangeClick();
    EXPECT_EQ(listed(), QStringList{"部门成立"});
    // The list is reloaded after the editor closes, even though the dialog was rejected.
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sDate FROM hrDeptMg"), QStringList{"2026-01-15"});
}

TEST_F(DeptWindowTest, AnEditedChangeShowsInTheListAtOnce)
{
    addChange(7, "C01", "2023-05-01", "部门成立", "旧");
    run("UPDATE hrDeptMg SET sDept='财务科'");
    choose("财务科");
    selectChange("部门成立");
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditDeptChange &>(d);
        EXPECT_EQ(editor.RecordId, 7);
        editor.FormShow();
        EXPECT_EQ(editor.Memo_Main->toPlainText(), QStringLiteral("旧"));
        editor.CbB_ChangeType->setEditText("部门更名");
        editor.BBT_SaveClick();
    });
    // A double click with a row selected opens that record, RecordId 7, for editing, and the list
    // shows the new type as soon as the editor closes.
    window->LV_MainDblClick(); // a row is selected: edit
    EXPECT_EQ(listed(), QStringList{"部门更名"});

    // Without a selected row the double click adds.
    window->LV_Main->clearSelection();
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        EXPECT_EQ(dynamic_cast<TFmEditDeptChange &>(d).RecordId, 0);
    });
    window->LV_MainDblClick();
}

TEST_F(DeptWindowTest, EachFailedStatementIsTold)
{
    // Every case inserts under 0001 with the department table's own columns.
    const auto insertChild = [&] {
        window->InsertChildDept("新", "0001", window->TV_left, "sDept", "sDeptNo", "sthrDept");
    };
    struct Case {
        const char *what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        std::function<void()> act;
        QString text;
    };
    // The statement is captured by value, so the closure stays valid after the loop variables go
    // away.
    const auto sql = [&](const QString &statement) { return [this, statement] { run(statement); }; };
    const auto renamed = [&](const QString &table) {
        return sql(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table));
    };
    const auto renamedBack = [&](const QString &table) {
        return sql(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(table));
    };
    const auto refused = [&](const QString &event, const QString &table) {
        return [this, event, table] { refuse(event, table); };
    };
    const auto allowed = [&](const QString &event, const QString &table) {
        return [this, event, table] { allow(event, table); };
    };
    // Each case breaks one table or one kind of statement, runs a single action, and expects
    // exactly one error box with its own text.
    const QList<Case> cases = {
        {"counts", renamed("sthrEmployee"), renamedBack("sthrEmployee"), [&] { choose("财务科"); },
         "访问数据库出现错误！"},
        {"department row", renamed("sthrDept"), renamedBack("sthrDept"), [&] { choose("财务科"); },
         "访问数据库出现错误！"},
        {"change list", renamed("hrDeptMg"), renamedBack("hrDeptMg"),
         [&] { window->LoadDeptChanges(window->LV_Main, "C01"); }, "访问数据库出现错误！"},
        {"remark", renamed("hrDeptMg"), renamedBack("hrDeptMg"), [&] { window->ShowChangeMemo(1); },
         "访问数据库出现错误！"},
        {"child-code scan", renamed("sthrDept"), renamedBack("sthrDept"), insertChild, "访问数据库出现错误！"},
        {"department insert", refused("INSERT", "sthrDept"), allowed("INSERT", "sthrDept"), insertChild,
         "保存数据库出现错误！"},
        {"missing counter", sql("DELETE FROM sthrmsSerial WHERE iTypeId=8"),
         sql("INSERT INTO sthrmsSerial (iTypeId,iValue) VALUES (8,100)"), insertChild, "保存数据库出现错误！"},
        {"detail update", refused("UPDATE", "sthrDept"), allowed("UPDATE", "sthrDept"),
         [&] { window->SaveDeptDetail(2); }, "保存数据库出现错误！"},
        {"subtree delete", refused("DELETE", "sthrDept"), allowed("DELETE", "sthrDept"),
         [&] { window->DeleteDeptSubtree(node("车间")); }, "删除数据库出现错误！"},
        {"change delete", refused("DELETE", "hrDeptMg"), allowed("DELETE", "hrDeptMg"),
         [&] { window->DeleteDeptChange(1); }, "访问数据库出现错误！"},
    };
    addChange(1, "C01", "2024-01-01", "部门成立");
    // Each case is mended straight after its action so that it cannot affect the next one. The
    // codes and the single change record must be the same as before every case.
    for (const Case &c : cases) {
        const QStringList before = codes();
        c.breakIt();
        dialogs.answer(platform::Ok);
        const auto seen = dialogs.seen().size();
        c.act();
        c.mendIt();
        ASSERT_EQ(dialogs.seen().size(), seen + 1) << c.what;
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误")) << c.what;
        EXPECT_EQ(dialogs.last().text, c.text) << c.what;
        EXPECT_EQ(dialogs.last().buttons, platform::Ok) << c.what;
        EXPECT_EQ(codes(), before) << c.what;
        EXPECT_EQ(count("SELECT Count(*) FROM hrDeptMg"), 1) << c.what;
    }
}

TEST_F(DeptWindowTest, AFailedRefreshKeepsTheTreeItShowed)
{
    const QStringList shown = treeTexts();
    // Renaming the table makes the refresh query fail. The old nodes stay, and clicking one still
    // loads its row once the table is back.
    run("ALTER TABLE sthrDept RENAME TO gone");
    dialogs.answer(platform::Ok);
    window->TBtn_Refresh->click();
    run("ALTER TABLE gone RENAME TO sthrDept");
    expectDialog("错误", "打开数据库出现错误！");
    EXPECT_EQ(treeTexts(), shown);
    // The nodes still name their departments.
    choose("车间");
    EXPECT_EQ(window->ShownDeptId, 4);
    EXPECT_EQ(window->Edt_sNo->text(), QStringLiteral("J01"));
}

TEST_F(DeptWindowTest, AFailedSaveNamesItsCauseAndTheNextRefusalDoesNot)
{
    // Makes the session read-only: a server database through its transaction setting, a file
    // database through query_only.
    const auto readOnly = [this](bool on) {
        db().executeScript(db().isServer()
                               ? QStringLiteral("SET default_transaction_read_only = %1").arg(on ? "on" : "off")
                               : QStringLiteral("PRAGMA query_only = %1").arg(on ? 1 : 0));
    };
    choose("分厂");
    readOnly(true);
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDept->click();
    readOnly(false);
    expectDialog("错误", "保存数据库出现错误！");
    // A failed save comes with an explanation of its cause and a detail text.
    EXPECT_EQ(dialogs.last().explanation, platform::explainFailure(platform::EngineFailure::ReadOnly));
    EXPECT_FALSE(dialogs.last().detail.isEmpty());

    dialogs.answer(platform::Ok);
    window->Edt_sNo->clear();
    window->BBtn_SaveDept->click();
    expectDialog("提示:保存失败", "请录入部门编号");
    // The next refusal is only a validation message, and it must not carry the explanation or
    // detail left from the earlier failure.
    EXPECT_TRUE(dialogs.last().explanation.isEmpty());
    EXPECT_TRUE(dialogs.last().detail.isEmpty());
}

TEST_F(DeptWindowTest, AFailedCountLeavesTheCountsShownSoFar)
{
    addEmployee(1, "000101", 2);
    choose("财务科");
    // With the employee table gone, the click on 总部 fails, and the panel keeps 财务科 together with
    // its count of 1.
    run("ALTER TABLE sthrEmployee RENAME TO gone");
    dialogs.answer(platform::Ok);
    choose("总部");
    EXPECT_EQ(window->Edt_EmCount->text(), QStringLiteral("1"));
    EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(window->ShownDeptId, 2);
}

} // namespace

// Another copy of the program (its own connection) changes the shown
// department between the read and the save: the save is refused, nothing is
// written, the tree is read again and the panel keeps what the user typed.
TEST_F(DeptWindowTest, ASaveAfterAnotherCopysChangeIsRefusedAndKeepsTheTypedValues)
{
    // Each case changes row 5 on a separate connection after the panel has read it. Even a change
    // to sNo that differs only in letter case counts as a change.
    struct Case {
        const char *name;
        const char *otherCopy;
        const char *stays; // sDept, sMemo as the other copy left them
    };
    const Case cases[] = {
        {"another column", "UPDATE sthrDept SET sMemo='theirs' WHERE iDeptID=5", "分厂|theirs"},
        {"the same column", "UPDATE sthrDept SET sDept='他们的' WHERE iDeptID=5", "他们的|"},
        {"letter case only", "UPDATE sthrDept SET sNo='f01' WHERE iDeptID=5", "分厂|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets row 5 and reads it again, so that every case starts from the same values.
        run("UPDATE sthrDept SET sDept='分厂', sNo='F01', sMemo=NULL WHERE iDeptID=5");
        window->RefreshTree();
        choose("分厂");
        window->Edt_sDept->setText("我的");
        testing_support::runOn(env.location(), c.otherCopy);
        dialogs.answer(platform::Ok);
        window->TBtn_SaveDeptClick();
        expectDialog("提示", "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Warning);
        EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sDept, sMemo FROM sthrDept WHERE iDeptID=5"),
                  QStringList{c.stays});
        EXPECT_EQ(window->Edt_sDept->text(), QStringLiteral("我的"));
        // After the refusal the tree is read again and shows the name the other copy left, while
        // the panel keeps the typed "我的".
        EXPECT_TRUE(treeTexts().contains(QString::fromUtf8(c.stays).section(u'|', 0, 0))) << treeTexts().join(u' ').toStdString();
    }

    // Read again, the same save goes through, and a second save after it too.
    choose("分厂");
    window->Edt_sDept->setText("我的");
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "部门机构信息更新成功");
    window->MemoMain->setPlainText("再改");
    dialogs.answer(platform::Ok);
    window->TBtn_SaveDeptClick();
    expectDialog("提示", "部门机构信息更新成功");
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sDept, sMemo FROM sthrDept WHERE iDeptID=5"),
              QStringList{"我的|再改"});
}

TEST_F(DeptWindowTest, AChangeRecordChangedOrDeletedByAnotherCopyIsNotOverwritten)
{
    // The editor is open and the type already typed when the other copy changes or deletes record
    // 7. The save is refused and the typed type stays in the box.
    for (const char *otherCopy : {"UPDATE hrDeptMg SET sMemo='他们的' WHERE iID=7", "DELETE FROM hrDeptMg WHERE iID=7"}) {
        SCOPED_TRACE(otherCopy);
        run("DELETE FROM hrDeptMg");
        addChange(7, "C01", "2023-05-01", "部门成立", "旧");
        run("UPDATE hrDeptMg SET sDept='财务科'");
        const QStringList before = testing_support::rowTexts(db(), "SELECT * FROM hrDeptMg");
        choose("财务科");
        selectChange("部门成立");
        QStringList after;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto &editor = dynamic_cast<TFmEditDeptChange &>(d);
            editor.FormShow();
            editor.CbB_ChangeType->setEditText("部门更名");
            testing_support::runOn(env.location(), otherCopy);
            // Taken just after the other copy's change; the table must still be exactly this after
            // the refused save.
            after = testing_support::rowTexts(db(), "SELECT * FROM hrDeptMg");
            dialogs.answer(platform::Ok);
            editor.BBT_SaveClick();
            EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
            EXPECT_EQ(editor.CbB_ChangeType->currentText(), QStringLiteral("部门更名"));
        });
        window->LV_MainDblClick();
        EXPECT_NE(after, before);
        EXPECT_EQ(testing_support::rowTexts(db(), "SELECT * FROM hrDeptMg"), after);
    }
}

namespace {

// Another copy's statement run as this window's write begins (its
// transaction not yet open): after the question the user answered.
void otherCopyAsTheWriteBegins(platform::Database &db, const platform::DatabaseLocation &location, const QString &sql)
{
    // Runs the other copy's statement once, on the first statement starting with BEGIN. The
    // mutable done flag stops it from running again on later statements.
    db.setBeforeStatement([location, sql, done = false](const QString &statement) mutable {
        if (done || !statement.startsWith(QStringLiteral("BEGIN")))
            return;
        done = true;
        testing_support::runOn(location, sql);
    });
}

// The department the question named, or the departments below it, changed by
// another copy after the question: nothing is deleted, one box says so, and
// the tree and the panel are read again.
TEST_F(DeptWindowTest, ADeleteOverAnotherCopysChangeDeletesNothing)
{
    struct Case {
        const char *otherCopy;
        QString nowInTheTree;
    };
    // One case adds a department under 车间 and the other renames 车间. Both happen after the question
    // was answered Yes and before the delete's transaction opens.
    for (const Case &c : {Case{"INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (9,'00010201','新组')", "新组"},
                          Case{"UPDATE sthrDept SET sDept='机修车间' WHERE iDeptID=4", "机修车间"}}) {
        SCOPED_TRACE(c.otherCopy);
        window->RefreshTree();
        choose("车间");
        const QStringList before = codes();
        otherCopyAsTheWriteBegins(db(), env.location(), QString::fromUtf8(c.otherCopy));
        dialogs.answer(platform::Yes).answer(platform::Ok);
        window->TBtn_DeleteDeptClick();
        // Clears the hook so that the cleanup statements and later cases run without it.
        db().setBeforeStatement({});
        expectDialog("提示", "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_TRUE(codes().contains("000102"));
        EXPECT_TRUE(treeTexts().contains(c.nowInTheTree));
        // Puts back what the other copy changed, so the next case starts from the seeded rows.
        run("DELETE FROM sthrDept WHERE iDeptID=9");
        run("UPDATE sthrDept SET sDept='车间' WHERE iDeptID=4");
    }
}

// A department added under one another copy deleted after the tree was read
// is not stored: one box, and the tree read again.
TEST_F(DeptWindowTest, ADepartmentUnderOneAnotherCopyDeletedIsNotAdded)
{
    // 车间 is marked as the parent and is deleted on another connection before the add runs.
    window->TV_left->setCurrentItem(node("车间"));
    testing_support::runOn(env.location(), "DELETE FROM sthrDept WHERE iDeptID=4");
    dialogs.answerInput(QStringLiteral("新组")).answer(platform::Ok);
    window->TBtn_AddDeptClick();
    expectDialog("提示", "数据已被其他用户修改或删除，请刷新后再试。");
    // No child is stored, and the tree read again no longer has 车间.
    EXPECT_EQ(codes(), (QStringList{"0001", "000101", "00010101", "0002"}));
    EXPECT_FALSE(node("车间"));
}

// A change record another copy changed or deleted after the list was read is
// not deleted: one box, and the list read again.
TEST_F(DeptWindowTest, AChangeRecordDeleteOverAnotherCopysChangeDeletesNothing)
{
    struct Case {
        const char *otherCopy;
        QStringList listedAfter;
    };
    // Both records have the same type, so the list is told apart only by date, with iID 1 (the
    // newer one) first. The other copy changes or deletes that first row after the list was read.
    for (const Case &c : {Case{"UPDATE hrDeptMg SET sChange='部门更名' WHERE iID=1", {"部门更名", "部门成立"}},
                          Case{"DELETE FROM hrDeptMg WHERE iID=1", {"部门成立"}}}) {
        SCOPED_TRACE(c.otherCopy);
        run("DELETE FROM hrDeptMg");
        addChange(1, "J01", "2024-01-01", "部门成立");
        addChange(2, "J01", "2023-01-01", "部门成立");
        choose("车间");
        ASSERT_EQ(listed(), (QStringList{"部门成立", "部门成立"}));
        window->LV_Main->setCurrentItem(window->LV_Main->topLevelItem(0));
        testing_support::runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList stored = testing_support::rowTexts(db(), "SELECT * FROM hrDeptMg ORDER BY iID");
        // Yes answers the delete question and Ok answers the conflict box that follows it.
        dialogs.answer(platform::Yes).answer(platform::Ok);
        window->TBtn_DeleteChangeClick();
        expectDialog("提示", "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_EQ(testing_support::rowTexts(db(), "SELECT * FROM hrDeptMg ORDER BY iID"), stored);
        // Nothing is deleted, and the reloaded list shows the other copy's change.
        EXPECT_EQ(listed(), c.listedAfter);
    }
}

} // namespace
