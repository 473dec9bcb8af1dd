/*
 * Drives the employee detail window TFrmHumanDetail against a test database: each test seeds rows
 * with SQL, opens the window on a record id, switches pages and calls its click and key handlers
 * directly. Message boxes and modal editors are scripted through the fixture's dialogs object,
 * where answer and answerModal queue the reply for the next box or dialog before the call that
 * raises it, and last and seen report what was shown. The tests cover the six sub-record lists,
 * the rights checks on adding, editing and deleting, changes made by another copy through
 * env.location() after a list was read, the sort state the lists share, custom-column titles taken
 * from a layout named in the registry, search by number or name, the save question before leaving
 * an edited record, and the department list panel with its stepping buttons.
 */
#include "core/datamodule/dm_hrms.h"
#include "employees/editor/frm_human_detail.h"
#include "employees/editor/frm_relation_ship.h"
#include "employees/editor/frm_work_exp.h"
#include "employees/employee_table.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using Window = std::unique_ptr<TFrmHumanDetail>;

namespace {

// Reads column c of the top-level items in list order; child items are skipped, so it suits the
// flat lists used here.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

class HumanDetailPagesTest : public ::testing::Test, public DataModuleTest {
protected:
    // DbVersion and CurrentGroup are set here, before any test calls open, so every window built
    // in a test sees the same version and group.
    void SetUp() override
    {
        openDatabase();
        DbVersion = 8.6;
        CurrentGroup = "系统管理员";
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // The record id is set before show, so the window is shown on that record; id 0 gives the new,
    // unsaved record the first test needs.
    Window open(int id)
    {
        auto w = std::make_unique<TFrmHumanDetail>();
        w->setRecordId(id);
        w->show();
        return w;
    }

    // flag 2 is used for an employee on the job and 1 for a deleted one, as the tests below mark;
    // fTitleCount is always stored as 0.
    void addEmployee(int id, const QString &number, const QString &name, int flag = 2,
                     const QString &deptNo = "0001", const QString &sex = "男")
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, sDeptNo, sSex, iflag, fTitleCount) "
                     "VALUES (:Id, :No, :Name, '财务部', :DeptNo, :Sex, :Flag, 0)",
                     {{"Id", id}, {"No", number}, {"Name", name}, {"DeptNo", deptNo}, {"Sex", sex}, {"Flag", flag}});
    }

    void addWorkExp(int id, int emplyId, const QString &begin, const QString &corp)
    {
        db().execute("INSERT INTO sthrEmplyWorkExp (iWorkExpID, iEmplyID, sBeginDate, sWorkCorp) "
                     "VALUES (:Id, :Emply, :Begin, :Corp)",
                     {{"Id", id}, {"Emply", emplyId}, {"Begin", begin}, {"Corp", corp}});
    }

    // Stores one row of type 32: sPara1 holds the field, sPara2 the layout name, fPara2 the layout
    // number and fValue the position; ids count up from 95001 through m_layoutRows so repeated
    // calls never collide within a test.
    void addLayoutColumn(int layout, const QString &name, const QString &field, const QString &title, int position)
    {
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, sPara1, sPara2, fPara2, fValue, fPara1) "
                     "VALUES (:Id, 32, :Title, :Field, :Name, :Layout, :Position, 80)",
                     {{"Id", 95000 + ++m_layoutRows},
                      {"Title", title},
                      {"Field", field},
                      {"Name", name},
                      {"Layout", double(layout)},
                      {"Position", double(position)}});
    }

    // Qt matches object names exactly, so callers pass the label's own spelling, "sDCustCom9",
    // although the layout row was seeded as "sdcustcom9".
    QLabel *title(TFrmHumanDetail &w, const QString &field)
    {
        return w.findChild<QLabel *>("Lbl_" + field);
    }
    // Titled custom columns are drawn in blue; untitled ones are expected to keep the window's own
    // text colour instead.
    bool isBlue(const QLabel *label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::blue); }

    // sendEvent delivers the double-click synchronously to the viewport, so the box it raises has
    // been answered and recorded before the next assertion reads dialogs.last().
    void doubleClick(QTreeWidget *list)
    {
        const QPointF at(5, 5);
        QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
    }

    // The key goes to a box that really holds focus, because the search test expects Enter to move
    // focus on afterwards; the ASSERT stops the helper when the window cannot take focus.
    void pressEnter(QWidget *box)
    {
        box->window()->activateWindow();
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &press);
    }

private:
    // Counts the layout rows added in the current test so their ids stay unique.
    int m_layoutRows = 0;
};

// A record with id 0 has no employee yet: the work and relation pages must refuse sub-record work
// with an error box, and the other four pages point the user to their own modules with a plain
// box.
TEST_F(HumanDetailPagesTest, ANewRecordHasNoSubRecordButtonsAndItsDoubleClicksSaySo)
{
    Window w = open(0);
    for (int page : {int(TFrmHumanDetail::WorkExpPage), int(TFrmHumanDetail::RelationShipPage)}) {
        w->PageControlHuman->setCurrentIndex(page);
        for (QPushButton *button : w->subRecordButtons(page))
            EXPECT_FALSE(button->isEnabled()) << qPrintable(button->objectName());
    }
    struct Case {
        int page;
        const char *caption;
        const char *text;
        platform::DialogIcon icon;
    } cases[] = {
        {TFrmHumanDetail::WorkExpPage, "提示！", "请先选定要编写工作经历的人员", platform::DialogIcon::Error},
        {TFrmHumanDetail::RelationShipPage, "提示！", "请先选定要编写社会关系的人员", platform::DialogIcon::Error},
        {TFrmHumanDetail::TrainsPage, "提示", "请到【培训管理】模块进行相关操作！", platform::DialogIcon::None},
        {TFrmHumanDetail::RewPunPage, "提示", "请到【奖惩管理】模块进行相关操作！", platform::DialogIcon::None},
        {TFrmHumanDetail::PosChangePage, "提示", "请到【调动管理】模块进行相关操作！", platform::DialogIcon::None},
        {TFrmHumanDetail::EvaluatePage, "提示", "请到【考评管理】模块进行相关操作！", platform::DialogIcon::None},
    };
    for (const Case &c : cases) {
        w->PageControlHuman->setCurrentIndex(c.page);
        // The Ok is queued before the double-click, so the box it raises is answered without
        // blocking the test.
        dialogs.answer(platform::Ok);
        doubleClick(w->subList(c.page));
        EXPECT_EQ(dialogs.last().caption, QString::fromUtf8(c.caption)) << c.page;
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.text)) << c.page;
        EXPECT_EQ(dialogs.last().icon, c.icon) << c.page;
    }
}

// Two employees each get a work-experience row, and every page must list only employee 1's row
// once entered; the reward row seeded with iFlag 1 is expected to list as "处罚" in column 0.
TEST_F(HumanDetailPagesTest, EachPageListsTheEmployeesRowsWhenEnteredAndTheButtonsFollowTheRecord)
{
    addEmployee(1, "000001", "张三");
    addEmployee(2, "000002", "李四");
    addWorkExp(1, 1, "2001-01-01", "甲公司");
    addWorkExp(2, 2, "2002-02-02", "乙公司");
    db().execute("INSERT INTO sthrEmplyRelationShip (iRelationShipID, iEmplyID, sRName, sRelationShip) "
                 "VALUES (1, 1, '张父', '父子')");
    db().execute("INSERT INTO sthrEmplyTrain (iEmplyTrainID, iEmplyID, iTrainID, sDept, sTrainTitle) "
                 "VALUES (1, 1, 3, '财务部', '消防')");
    db().execute("INSERT INTO sthrRewPun (iRecId, iEmplyID, iFlag, iStateFlag, sName) VALUES (1, 1, 1, 0, '迟到')");
    db().execute("INSERT INTO sthrEmplyPosChange (iPosChangeID, iEmplyID, sChangeType) VALUES (1, 1, '调岗')");
    db().execute("INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID, sDept, sEvaluateTopic) "
                 "VALUES (1, 1, '财务部', '年度')");
    Window w = open(1);
    struct Case {
        int page;
        int column;
        const char *text;
    } cases[] = {{TFrmHumanDetail::WorkExpPage, 2, "甲公司"},   {TFrmHumanDetail::RelationShipPage, 0, "张父"},
                 {TFrmHumanDetail::TrainsPage, 3, "消防"},      {TFrmHumanDetail::RewPunPage, 0, "处罚"},
                 {TFrmHumanDetail::PosChangePage, 0, "调岗"}, {TFrmHumanDetail::EvaluatePage, 1, "年度"}};
    for (const Case &c : cases) {
        w->PageControlHuman->setCurrentIndex(c.page);
        EXPECT_EQ(column(w->subList(c.page), c.column), QStringList({QString::fromUtf8(c.text)})) << c.page;
    }
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);
    for (QPushButton *button : w->subRecordButtons(TFrmHumanDetail::WorkExpPage))
        EXPECT_TRUE(button->isEnabled());

    // "新增" empties the page and takes its buttons away.
    w->CanNew = 1;
    w->SBtn_NewClick();
    EXPECT_EQ(w->LV_WorkExp->topLevelItemCount(), 0);
    for (QPushButton *button : w->subRecordButtons(TFrmHumanDetail::WorkExpPage))
        EXPECT_FALSE(button->isEnabled());
}

// One work-experience row is listed before any action, which the later add and delete checks count
// from.
TEST_F(HumanDetailPagesTest, AddEditAndDeleteFollowTheRightsAndRefillOnlyAfterOk)
{
    addEmployee(1, "000001", "张三");
    addWorkExp(1, 1, "2001-01-01", "甲公司");
    Window w = open(1);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);
    ASSERT_EQ(w->LV_WorkExp->topLevelItemCount(), 1);

    // Without the right to edit, adding and changing are refused.
    w->CanEdit = 0;
    // Both handlers are called through member pointers with the same page, and each must raise the
    // same refusal box.
    for (auto handler : {&TFrmHumanDetail::SubRecordAddClick, &TFrmHumanDetail::SubRecordEditClick}) {
        dialogs.answer(platform::Ok);
        ((*w).*handler)(TFrmHumanDetail::WorkExpPage);
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, "您没有被授予编辑人员的权限！");
    }
    w->CanEdit = 1;

    // Adding: the dialog starts a new row for the employee. A Cancel does
    // not refill the list, an OK does.
    addWorkExp(2, 1, "2002-02-02", "乙公司");
    // The callback runs while the modal editor is up: rowId -1 marks a new row, EmplyID carries
    // the shown employee and the global FrmWorkExp points at this dialog during the call.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        auto &dialog = dynamic_cast<TFrmWorkExp &>(d);
        EXPECT_EQ(dialog.rowId(), -1);
        EXPECT_EQ(dialog.EmplyID, 1);
        EXPECT_EQ(FrmWorkExp.data(), &dialog);
    });
    w->SubRecordAddClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(w->LV_WorkExp->topLevelItemCount(), 1);
    dialogs.answerModal(QDialog::Accepted);
    w->SubRecordAddClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList({"甲公司", "乙公司"}));

    // Editing needs a selected row, whose id the dialog gets.
    dialogs.answer(platform::Ok);
    w->SubRecordEditClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(dialogs.last().text, "请先在列表选择需要编辑的工作经历记录！");
    w->LV_WorkExp->topLevelItem(1)->setSelected(true);
    // The callback loads, changes and saves the selected row inside the dialog; its save
    // confirmation is the box answered on the next line.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &dialog = dynamic_cast<TFrmWorkExp &>(d);
        dialog.FormShow();
        EXPECT_EQ(dialog.rowId(), 2);
        EXPECT_EQ(dialog.boxText("sWorkCorp"), "乙公司");
        dialog.setBoxText("sWorkCorp", "乙公司改");
        dialog.SBtn_SaveClick();
    });
    dialogs.answer(platform::Ok); // "信息已经保存！"
    w->SubRecordEditClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList({"甲公司", "乙公司改"}));

    // A double-click edits the selected row, or adds one without a selection.
    dialogs.answerModal(QDialog::Rejected,
                        [](QDialog &d) { EXPECT_EQ(dynamic_cast<TFrmWorkExp &>(d).rowId(), 2); });
    w->LV_WorkExp->topLevelItem(1)->setSelected(true);
    w->SubListDblClick(TFrmHumanDetail::WorkExpPage);
    w->LV_WorkExp->clearSelection();
    dialogs.answerModal(QDialog::Rejected,
                        [](QDialog &d) { EXPECT_EQ(dynamic_cast<TFrmWorkExp &>(d).rowId(), -1); });
    w->SubListDblClick(TFrmHumanDetail::WorkExpPage);

    // Deleting needs the right and a selection, and asks first.
    w->CanDelete = 0;
    dialogs.answer(platform::Ok);
    w->SubRecordDeleteClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(dialogs.last().text, "您没有被授予[删除]的权限！");
    w->CanDelete = 1;
    dialogs.answer(platform::Ok);
    w->SubRecordDeleteClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(dialogs.last().text, "请先在列表选择需要删除的工作经历记录！");
    w->LV_WorkExp->topLevelItem(0)->setSelected(true);
    // Cancel on the confirmation must leave both rows stored; the box text names the employee with
    // its number and the row's date and company.
    dialogs.answer(platform::Cancel);
    w->SubRecordDeleteClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(dialogs.last().text, "删除的记录无法恢复，请确认？\n张三(000001)：2001-01-01 甲公司");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(rowTexts(db(), "SELECT iWorkExpID FROM sthrEmplyWorkExp ORDER BY iWorkExpID"), QStringList({"1", "2"}));
    dialogs.answer(platform::Ok);
    w->SubRecordDeleteClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(rowTexts(db(), "SELECT iWorkExpID FROM sthrEmplyWorkExp ORDER BY iWorkExpID"), QStringList({"2"}));
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList({"乙公司改"}));
    // Deleting a sub-record leaves the employee row itself in place.
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrEmployee").toInt(), 1);

    // The relation page works the same with its own dialog and texts.
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::RelationShipPage);
    dialogs.answer(platform::Ok);
    w->SubRecordEditClick(TFrmHumanDetail::RelationShipPage);
    EXPECT_EQ(dialogs.last().text, "请先在列表选择需要编辑的人员社会关系记录！");
    // The relation dialog is filled and saved inside the callback for an add, and the Ok after it
    // answers that save's confirmation box.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &dialog = dynamic_cast<TFrmRelationShip &>(d);
        dialog.FormShow();
        dialog.setBoxText("sRName", "张母");
        dialog.setBoxText("sRelationShip", "母子");
        dialog.SBtn_SaveClick();
    });
    dialogs.answer(platform::Ok);
    w->SubRecordAddClick(TFrmHumanDetail::RelationShipPage);
    EXPECT_EQ(column(w->LV_RelationShip, 1), QStringList({"母子"}));
    w->LV_RelationShip->topLevelItem(0)->setSelected(true);
    // Ok confirms the delete straight away, so the only relation row goes and the list is read
    // again empty.
    dialogs.answer(platform::Ok);
    w->SubRecordDeleteClick(TFrmHumanDetail::RelationShipPage);
    EXPECT_EQ(dialogs.last().text, "删除的记录无法恢复，请确认？\n张三(000001)：张母 母子");
    EXPECT_EQ(w->LV_RelationShip->topLevelItemCount(), 0);
}

// Another copy changes or deletes a listed work experience after the list was
// read: its delete deletes nothing, one box says so and the list is read
// again; an edit of an entry gone since is not saved either.
TEST_F(HumanDetailPagesTest, ASubRecordOverAnotherCopysChangeIsNeitherDeletedNorSaved)
{
    addEmployee(1, "000001", "张三");
    struct Case {
        const char *otherCopy;
        QStringList listedAfter;
    };
    // Each case clears the table, seeds two rows, opens a fresh window and lets another copy
    // change or delete row 1 only after the list was read and row 1 selected.
    for (const Case &c : {Case{"UPDATE sthrEmplyWorkExp SET sWorkCorp='甲公司改' WHERE iWorkExpID=1", {"甲公司改", "乙公司"}},
                          Case{"DELETE FROM sthrEmplyWorkExp WHERE iWorkExpID=1", {"乙公司"}}}) {
        SCOPED_TRACE(c.otherCopy);
        db().execute("DELETE FROM sthrEmplyWorkExp");
        addWorkExp(1, 1, "2001-01-01", "甲公司");
        addWorkExp(2, 1, "2003-01-01", "乙公司");
        Window w = open(1);
        w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);
        w->LV_WorkExp->topLevelItem(0)->setSelected(true);
        runOn(env.location(), QString::fromUtf8(c.otherCopy));
        // The snapshot is taken after the other copy's change, so comparing with it afterwards
        // shows the delete itself wrote nothing.
        const QStringList stored = rowTexts(db(), "SELECT * FROM sthrEmplyWorkExp ORDER BY iWorkExpID");
        // Two replies are queued: one for the delete confirmation and one for the box reporting
        // the other copy's change.
        dialogs.answer(platform::Ok).answer(platform::Ok);
        w->SubRecordDeleteClick(TFrmHumanDetail::WorkExpPage);
        EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_EQ(rowTexts(db(), "SELECT * FROM sthrEmplyWorkExp ORDER BY iWorkExpID"), stored);
        EXPECT_EQ(column(w->LV_WorkExp, 2), c.listedAfter);
    }

    // The editor of an entry gone since its list was read saves nothing.
    Window w = open(1);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);
    w->LV_WorkExp->topLevelItem(0)->setSelected(true);
    runOn(env.location(), "DELETE FROM sthrEmplyWorkExp WHERE iWorkExpID=2");
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &dialog = dynamic_cast<TFrmWorkExp &>(d);
        dialog.FormShow();
        dialog.setBoxText("sBeginDate", "2003-01-01");
        dialog.setBoxText("sWorkCorp", "丙公司");
        dialog.SBtn_SaveClick();
    });
    dialogs.answer(platform::Ok);
    w->SubRecordEditClick(TFrmHumanDetail::WorkExpPage);
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(rowTexts(db(), "SELECT iWorkExpID FROM sthrEmplyWorkExp"), QStringList());
    EXPECT_EQ(w->LV_WorkExp->topLevelItemCount(), 0);
}

// Three rows with mixed-case company names make case-insensitive ordering visible.
TEST_F(HumanDetailPagesTest, TheSixListsShareOneSortStateAndBandTheirRows)
{
    addEmployee(1, "000001", "张三");
    addWorkExp(1, 1, "2001-01-01", "B");
    addWorkExp(2, 1, "2003-01-01", "a");
    addWorkExp(3, 1, "2002-01-01", "C");
    Window w = open(1);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);
    // The column click sorts that list, records the column in SortColumn and puts a sort icon on
    // its header.
    w->SubListColumnClick(w->LV_WorkExp, 2);
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList({"a", "B", "C"})); // letter case ignored
    EXPECT_EQ(w->SortColumn, 2);
    EXPECT_TRUE(w->SortAscending);
    EXPECT_FALSE(w->LV_WorkExp->headerItem()->icon(2).isNull());

    // A click in another list flips the same direction.
    w->SubListColumnClick(w->LV_Trains, 1);
    EXPECT_FALSE(w->SortAscending);
    EXPECT_EQ(w->SortColumn, 1);
    // Every click flips the one shared direction whatever list or column it hits, so this third
    // click sorts ascending and the next one descending.
    w->SubListColumnClick(w->LV_WorkExp, 0);
    EXPECT_EQ(column(w->LV_WorkExp, 0), QStringList({"2001-01-01", "2002-01-01", "2003-01-01"}));
    w->SubListColumnClick(w->LV_WorkExp, 0);
    EXPECT_EQ(column(w->LV_WorkExp, 0), QStringList({"2003-01-01", "2002-01-01", "2001-01-01"}));
    EXPECT_TRUE(w->LV_WorkExp->headerItem()->icon(2).isNull()); // only the sorted column is marked

    // The loop relies on the six sub-record pages having consecutive numbers from WorkExpPage to
    // EvaluatePage.
    for (int page = TFrmHumanDetail::WorkExpPage; page <= TFrmHumanDetail::EvaluatePage; ++page) {
        const QTreeWidget *list = w->subList(page);
        EXPECT_TRUE(list->alternatingRowColors());
        EXPECT_EQ(list->palette().color(QPalette::AlternateBase), QColor(0xEE, 0xEE, 0xEE));
        EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
    }
}

TEST_F(HumanDetailPagesTest, TheCustomPageTakesItsTitlesFromTheLayoutOfTheBrowser)
{
    // Layout 0 is seeded with a title for every custom column.
    addLayoutColumn(3, "体检", "sName", "姓名", 1);
    addLayoutColumn(3, "体检", "fCustom2", "身高", 2);
    addLayoutColumn(3, "体检", "sdcustcom9", "体检日期", 3);
    addLayoutColumn(5, "其他", "sCustom18", "籍贯", 1);
    addEmployee(1, "000001", "张三");

    // ltno "3" picks a layout with three rows, but sName is not one of the 31 custom labels, so
    // only two titles turn blue; an empty ltno falls back to the seeded layout 0 and titles all
    // 31; ltno "7" names no layout, so the box selects nothing and every label stays untitled.
    struct Case {
        const char *ltno;
        int selected; // the layout number the box shows, -1 for none
        int blueTitles;
        const char *titleOfFCustom2;
    } cases[] = {
        {"3", 3, 2, "身高"},
        {"", 0, 31, "自定数字型2"},
        {"7", -1, 0, "未定标题"},
    };
    for (const Case &c : cases) {
        platform::Registry::setValue("ltno", QString::fromUtf8(c.ltno));
        Window w = open(1);
        w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::CustomPage);
        // The box holds the default entry plus one entry per layout name seeded here, 体检 and 其他.
        EXPECT_EQ(w->CbB_ListSort->count(), 3);
        EXPECT_EQ(w->CbB_ListSort->itemText(0), "本系统默认");
        EXPECT_EQ(w->CbB_ListSort->itemText(1), "体检");
        const int index = w->CbB_ListSort->currentIndex();
        // currentIndex is -1 when nothing is selected, which the case table records as -1.
        EXPECT_EQ(index < 0 ? -1 : w->CbB_ListSort->itemData(index).toInt(), c.selected) << c.ltno;
        ASSERT_EQ(w->customTitles.size(), 31);
        int blue = 0;
        for (const QLabel *label : w->customTitles) {
            if (isBlue(label)) {
                ++blue;
                EXPECT_NE(label->text(), UntitledCustomColumn);
            } else {
                EXPECT_EQ(label->text(), UntitledCustomColumn) << qPrintable(label->objectName());
                EXPECT_EQ(label->palette().color(QPalette::WindowText), w->palette().color(QPalette::WindowText));
            }
        }
        EXPECT_EQ(blue, c.blueTitles) << c.ltno;
        EXPECT_EQ(title(*w, "fCustom2")->text(), QString::fromUtf8(c.titleOfFCustom2)) << c.ltno;
    }
    platform::Registry::setValue("ltno", "3");
    Window w = open(1);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::CustomPage);
    EXPECT_EQ(title(*w, "fCustom2")->text(), "身高");
    EXPECT_EQ(title(*w, "sDCustCom9")->text(), "体检日期");

    // Another layout chosen: titled from it, for this visit only.
    w->CbB_ListSort->setCurrentIndex(w->CbB_ListSort->findData(5));
    w->CbB_ListSortChange();
    EXPECT_EQ(w->CbB_ListSort->property("tag").toInt(), 5);
    EXPECT_EQ(title(*w, "fCustom2")->text(), UntitledCustomColumn);
    EXPECT_FALSE(isBlue(title(*w, "fCustom2")));
    EXPECT_EQ(title(*w, "sCustom18")->text(), "籍贯");
    EXPECT_TRUE(isBlue(title(*w, "sCustom18")));
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::BasicPage);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::CustomPage);
    EXPECT_EQ(w->CbB_ListSort->itemData(w->CbB_ListSort->currentIndex()).toInt(), 3);
    EXPECT_EQ(title(*w, "fCustom2")->text(), "身高");
    EXPECT_EQ(title(*w, "sCustom18")->text(), UntitledCustomColumn);
    EXPECT_EQ(platform::Registry::value("ltno"), "3");
}

TEST_F(HumanDetailPagesTest, EnterSearchesByNumberOrNameAmongTheEmployeesNotDeleted)
{
    addEmployee(1, "000001", "张三");
    addEmployee(2, "000002", "李四");
    // Employee 3 is the only one with work experience elsewhere than employee 2, so a wrong search
    // result shows up in the work list too.
    addEmployee(3, "000003", "王五", 1); // deleted
    addWorkExp(1, 2, "2002-02-02", "乙公司");
    Window w = open(1);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);

    // Without "按编号" Enter only moves on.
    w->edtEmplyNo->setText("000002");
    // ChB_SearchByEmNo is still unchecked here, so the typed number is ignored and record 1 stays.
    w->edtEmplyNoReturnPressed();
    EXPECT_EQ(w->recordId(), 1);

    w->ChB_SearchByEmNo->setChecked(true);
    // Enter through a real key press loads record 2 with its name box and its work page list
    // refreshed.
    pressEnter(w->edtEmplyNo);
    EXPECT_EQ(w->recordId(), 2);
    EXPECT_EQ(w->edtName->text(), "李四");
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList({"乙公司"}));
    EXPECT_NE(QApplication::focusWidget(), w->edtEmplyNo); // Enter still moves on

    struct Case {
        bool byName;
        const char *typed;
        int shown;
    } cases[] = {{false, "000003", 2}, {false, "999999", 2}, {true, "王五", 2}, {true, "张三", 1}, {false, "  ", 1}};
    for (const Case &c : cases) {
        w->ChB_SearchByEmName->setChecked(c.byName);
        w->ChB_SearchByEmNo->setChecked(!c.byName);
        QLineEdit *box = c.byName ? w->edtName : w->edtEmplyNo;
        box->setText(QString::fromUtf8(c.typed));
        if (c.byName)
            w->edtNameReturnPressed();
        else
            w->edtEmplyNoReturnPressed();
        EXPECT_EQ(w->recordId(), c.shown) << c.typed;
    }
    EXPECT_TRUE(dialogs.seen().empty());
    // The last case ended on record 1, which has no work experience, so the work list is empty.
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList());

    // A quote is refused with the database error box; the record stays.
    w->edtEmplyNo->setText("000001");
    w->edtName->setText("O'Neil");
    w->ChB_SearchByEmName->setChecked(true);
    // The name-search click handler is called directly so the name mode is in force for the Enter
    // that follows.
    w->ChB_SearchByEmNameClick();
    dialogs.answer(platform::Ok);
    w->edtNameReturnPressed();
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(w->recordId(), 1);
}

// Records 1 and 2 start unedited; searching by number is switched on for every step.
TEST_F(HumanDetailPagesTest, LeavingAnEditedRecordAsksToSaveItFirst)
{
    addEmployee(1, "000001", "张三");
    addEmployee(2, "000002", "李四");
    Window w = open(1);
    w->ChB_SearchByEmNo->setChecked(true);

    // Unedited: the typed number is the search, no question.
    w->edtEmplyNo->setText("000002");
    w->edtEmplyNoReturnPressed();
    EXPECT_EQ(w->recordId(), 2);
    EXPECT_TRUE(dialogs.seen().empty());

    // Cancel stays with the edits.
    w->setBoxText("sPhone", "123");
    w->edtEmplyNo->setText("000001");
    dialogs.answer(platform::Cancel);
    w->edtEmplyNoReturnPressed();
    EXPECT_EQ(dialogs.last().text, "是否需要再次确认保存?");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No | platform::Cancel);
    EXPECT_EQ(w->recordId(), 2);
    EXPECT_EQ(w->boxText("sPhone"), "123");

    // Yes saves the record (its own number, not the searched one), then moves.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->edtEmplyNoReturnPressed();
    EXPECT_EQ(dialogs.last().text, "信息已经保存！");
    EXPECT_EQ(w->recordId(), 1);
    // Record 2 keeps its own number 000002 with the new phone, though 000001 was typed in the
    // number box for the search.
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, sEmplyNo, sPhone FROM sthrEmployee ORDER BY iEmplyID"),
              QStringList({"1|000001|", "2|000002|123"}));

    // A refused save stays.
    w->setBoxText("sSex", "");
    w->edtEmplyNo->setText("000002");
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->edtEmplyNoReturnPressed();
    EXPECT_EQ(dialogs.last().text, "【性别】选项必须选择！");
    EXPECT_EQ(w->recordId(), 1);

    // No drops the edits.
    dialogs.answer(platform::No);
    w->edtEmplyNoReturnPressed();
    EXPECT_EQ(w->recordId(), 2);
    EXPECT_EQ(rowTexts(db(), "SELECT sSex FROM sthrEmployee WHERE iEmplyID=1"), QStringList({"男"}));
}

TEST_F(HumanDetailPagesTest, TheDepartmentListShowsTheStatusInTheSubtreeAndStepsThroughIt)
{
    // Employees 5, 2 and 3 share status 4 in department 0001 or its sub-departments 000101 and
    // 000102; the others differ in status, department or deletion and must stay out of the list.
    addEmployee(5, "000005", "张三", 4, "0001");
    addEmployee(2, "000002", "李四", 4, "000101", "女");
    addEmployee(3, "000003", "王五", 4, "000102", "");
    addEmployee(4, "000004", "赵六", 2, "0001");  // on the job
    addEmployee(6, "000006", "孙七", 4, "0002");  // another department
    addEmployee(7, "000007", "周八", 1, "0001");  // deleted
    addWorkExp(1, 3, "2003-03-03", "丙公司");
    Window w = open(5);
    ASSERT_EQ(w->statusCode(), 4);
    w->PageControlHuman->setCurrentIndex(TFrmHumanDetail::WorkExpPage);
    const int closedWidth = w->width();

    w->SBtn_HumanListClick();
    EXPECT_TRUE(w->Pnl_Rigth->isVisible());
    EXPECT_TRUE(w->SBtn_HumanList->isChecked());
    // Opening the panel widens the window by 782 minus 571 pixels, and closing it gives back
    // exactly that width.
    EXPECT_EQ(w->width(), closedWidth + 782 - 571);
    // The list is ordered by number, not by id, so id 5 comes last.
    EXPECT_EQ(column(w->LV_Human, 0), QStringList({"000002", "000003", "000005"}));
    EXPECT_EQ(column(w->LV_Human, 1), QStringList({"李四", "王五", "张三"}));
    EXPECT_EQ(w->Lbl_RigthTitle->text(), "共3人");
    QStringList images;
    for (int i = 0; i < 3; ++i)
        images << w->LV_Human->topLevelItem(i)->data(0, TDMhrms::ImageIndexRole).toString();
    // The image index differs by sex, and the row with an empty sex carries an empty index.
    EXPECT_EQ(images, QStringList({"3", "", "2"}));
    // Each row keeps its employee id in Qt::UserRole.
    EXPECT_EQ(w->LV_Human->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(w->LV_Human->currentItem(), nullptr);

    // From no selection "下一个" ends on the second row, which is loaded
    // with its page.
    w->SBtn_HuNextClick();
    EXPECT_EQ(w->recordId(), 3);
    EXPECT_EQ(w->edtName->text(), "王五");
    EXPECT_EQ(column(w->LV_WorkExp, 2), QStringList({"丙公司"}));
    w->SBtn_HuNextClick();
    EXPECT_EQ(w->recordId(), 5);
    EXPECT_TRUE(w->SBtn_HuNext->isEnabled());
    w->SBtn_HuNextClick(); // at the end
    EXPECT_EQ(w->recordId(), 5);
    // On the last row "下一个" leaves the record and disables itself; stepping back enables it again.
    EXPECT_FALSE(w->SBtn_HuNext->isEnabled());
    w->SBtn_HuPrevClick();
    EXPECT_EQ(w->recordId(), 3);
    EXPECT_TRUE(w->SBtn_HuNext->isEnabled());
    w->SBtn_HuPrevClick();
    w->SBtn_HuPrevClick(); // at the start
    EXPECT_EQ(w->recordId(), 2);
    EXPECT_FALSE(w->SBtn_HuPrev->isEnabled());
    EXPECT_TRUE(dialogs.seen().empty());

    // Opened again, the list is the department of the record shown.
    w->SBtn_CloseRigthClick();
    EXPECT_FALSE(w->SBtn_HumanList->isChecked());
    EXPECT_EQ(w->width(), closedWidth);
    w->SBtn_HumanListClick();
    // The record shown is now 李四 in 000101, so reopening lists only that sub-department.
    EXPECT_EQ(column(w->LV_Human, 1), QStringList({"李四"}));
    // A second click closes the panel again before the next case.
    w->SBtn_HumanListClick();

    // From no selection "上一个" ends on the last row but one.
    w->setRecordId(5);
    w->LoadEmployeeRecord(5, 0);
    w->SBtn_HumanListClick();
    EXPECT_EQ(w->LV_Human->topLevelItemCount(), 3);
    w->SBtn_HuPrevClick();
    EXPECT_EQ(w->recordId(), 3);

    // An edited record asks first; Cancel keeps it and its row.
    w->setBoxText("sPhone", "555");
    dialogs.answer(platform::Cancel);
    w->SBtn_HuNextClick();
    EXPECT_EQ(w->recordId(), 3);
    EXPECT_EQ(w->LV_Human->currentItem(), w->LV_Human->topLevelItem(1));
    EXPECT_EQ(w->boxText("sPhone"), "555");

    // An empty list: the buttons do nothing.
    w->SBtn_HumanListClick();
    EXPECT_FALSE(w->Pnl_Rigth->isVisible());
    w->LoadDeptEmployeeList("0009", 4);
    EXPECT_EQ(w->Lbl_RigthTitle->text(), "共0人");
    w->SBtn_HuNextClick();
    w->SBtn_HuPrevClick();
    EXPECT_EQ(w->recordId(), 3);
}

TEST_F(HumanDetailPagesTest, TheDepartmentListNeedsAStatus)
{
    // Status 1 is not among CB_PostType's entries, so the box shows no selection.
    addEmployee(1, "000001", "张三", 1); // a status outside the box's entries
    Window w = open(1);
    ASSERT_EQ(w->CB_PostType->currentIndex(), -1);
    dialogs.answer(platform::Ok);
    // With no status chosen the list button only shows a box and leaves the panel hidden and its
    // button unchecked.
    w->SBtn_HumanListClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请选择人员在离职状态！");
    EXPECT_FALSE(w->Pnl_Rigth->isVisible());
    EXPECT_FALSE(w->SBtn_HumanList->isChecked());
}

} // namespace
