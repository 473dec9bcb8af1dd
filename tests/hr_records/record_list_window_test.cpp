/*
 * Drives the record-list window TFmMyFormModal_f against a database seeded by the RecordListTest
 * helpers, covering how it opens, reads its settings, checks rights, pages, shows columns, edits,
 * deletes, searches, prints and counts. RecKind picks what is listed: 5 opens "奖惩管理" and 10 opens
 * "考评管理". The tests mostly call the window's click handlers directly instead of clicking. They
 * queue each dialog's answer before the call that raises the dialog. Tree nodes are chosen through
 * chooseNode, and the grid and list ids are read back through the helpers.
 */
#include "record_list_fixture.h"
#include "support/another_copy.h"

#include "core/text_print_preview.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "hr_records/rewpun/fm_rew_pun.h"
#include "hr_records/widgets/click_panel.h"
#include "hr_records/widgets/fixed_column_grid.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "support/text_print_reading.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>

using platform::DialogIcon;
using Window = std::unique_ptr<TFmMyFormModal_f>;

namespace {

class RecordListWindowTest : public RecordListTest {
protected:
    // Every test starts with delete rights for the current group and "admin" as the user, the name
    // that the print captions show after 制表人.
    void SetUp() override
    {
        RecordListTest::SetUp();
        run("UPDATE tUserPower SET iDelete=1 WHERE uID=:g", {{"g", CurrentGroup}});
        CurrentUser = QStringLiteral("admin");
    }
    // Removes a text-preview form that a test left open, so the next test finds none.
    void TearDown() override
    {
        if (FmLVDatePrint)
            delete FmLVDatePrint;
    }

    // The list style must be in the registry before the window is built and shown, because the
    // window reads it then; "1" is the style used when none is given.
    Window open(int kind, const QString &style = QStringLiteral("1"))
    {
        platform::Registry::setValue("pvfListstyle", style);
        auto w = std::make_unique<TFmMyFormModal_f>();
        w->RecKind = kind;
        w->show();
        return w;
    }
    // The text must match exactly one node anywhere in the tree. A failed ASSERT in this helper
    // leaves only the helper, and the test goes on from there.
    static void chooseNode(TFmMyFormModal_f &w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = w.TV_Left->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        w.TV_Left->setCurrentItem(found.front());
        w.TV_LeftClick();
    }
    // Status-bar panel 2 holds the range, such as "第0-50条", and panel 3 holds the count, such as
    // "120条".
    static QString panel(const TFmMyFormModal_f &w, int i) { return w.SB_Main.at(i)->text(); }
    // Row 0 of the grid is its heading row. Column 0 shows the row's number on the page, and its
    // UserRole holds the record id.
    static int gridId(const TFmMyFormModal_f &w, int row) { return w.SG_Main->item(row, 0)->data(Qt::UserRole).toInt(); }
    static int listId(const TFmMyFormModal_f &w, int index)
    {
        return w.LV_Main->topLevelItem(index)->data(0, Qt::UserRole).toInt();
    }
    // The headings are read from the grid's row 0, not from the table header, so "No." comes
    // first.
    static QStringList gridHeadings(const TFmMyFormModal_f &w)
    {
        QStringList out;
        for (int c = 0; c < w.SG_Main->columnCount(); ++c)
            out << w.SG_Main->item(0, c)->text();
        return out;
    }
};

} // namespace

// Opening the same module twice gives one window. RecordWindowKinds keeps the kinds in opening
// order, and closed windows leave it only once the posted deferred deletes are delivered, which is
// why the test flushes them after each close.
TEST_F(RecordListWindowTest, TheDispatcherOpensOneWindowPerKindUntilItIsClosed)
{
    dm().OpenModule("FmRewPunMg", "0103");
    dm().OpenModule("FmRewPunMg", "0103");
    dm().OpenModule("FrmEvaluates", "0104");
    QList<TFmMyFormModal_f *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *list = qobject_cast<TFmMyFormModal_f *>(w); list && list->isVisible())
            windows << list;
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(*RecordWindowKinds, QStringList({"5", "10"}));
    // The order of topLevelWidgets is not relied on, so the rewards window is picked by its kind.
    TFmMyFormModal_f *rewards = windows.front()->RecKind == 5 ? windows.front() : windows.back();
    EXPECT_EQ(rewards->objectName(), "My_Fm5");
    EXPECT_EQ(rewards->windowTitle(), "奖惩管理");
    EXPECT_TRUE(rewards->windowState() & Qt::WindowMaximized);
    rewards->TBtn_CloseClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(*RecordWindowKinds, QStringList({"10"}));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *list = qobject_cast<TFmMyFormModal_f *>(w))
            list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(RecordWindowKinds->isEmpty());
}

TEST_F(RecordListWindowTest, ShowingReadsStyleColourAndPageSizeInOrder)
{
    struct Case {
        const char *style, *colour, *humivsetp, *count;
        int page;
        QColor title;
        int pageSize;
        const char *styleAfter;
    };
    const QColor blue(0x8C, 0xAE, 0xE7), orange(0xFF, 0xAE, 0x88);
    const QColor grey = QApplication::palette().color(QPalette::Button);
    // Empty, "7" and "x" styles all show page 0, but only the empty one is rewritten as "0". " 2"
    // with a space shows page 2. A nonzero pvfListCount wins the page size (40); otherwise a
    // numeric humivsetp is used (30); otherwise the size is 50, even when the count is "0".
    for (const Case &c : std::vector<Case>{{"", "", "", "", 0, blue, 50, "0"},
                                           {"1", "1", "30", "", 1, orange, 30, "1"},
                                           {" 2", "2", "30", "40", 2, grey, 40, "2"},
                                           {"7", "3", "abc", "", 0, blue, 50, "7"},
                                           {"x", "", "", "0", 0, blue, 50, "x"}}) {
        SCOPED_TRACE(c.style);
        platform::Registry::setValue("pvfListColor", c.colour);
        platform::Registry::setValue("humivsetp", c.humivsetp);
        platform::Registry::setValue("pvfListCount", c.count);
        Window w = open(5, c.style);
        EXPECT_EQ(w->Nb_Main->currentIndex(), c.page);
        EXPECT_EQ(w->TitleColor, c.title);
        EXPECT_EQ(w->PageSize, c.pageSize);
        // The panel above the centre is hidden only on page 0.
        EXPECT_EQ(w->Pnl_CenterTop->isHidden(), c.page == 0);
        EXPECT_EQ(platform::Registry::value("pvfListstyle"), c.styleAfter);
        EXPECT_EQ(w->windowTitle(), "奖惩管理");
    }
}

TEST_F(RecordListWindowTest, EachKindGetsItsConfigurationRightsAndCatalogue)
{
    // The evaluation window takes its rights from the '0104' row alone, so these flags must show
    // up unchanged in the Can* fields.
    run("UPDATE tUserPower SET iNew=1, iEdit=0, iDelete=1, iExport=1, iPrint=0 WHERE uRes='0104' AND uID=:g",
        {{"g", CurrentGroup}});
    Window w = open(10);
    EXPECT_EQ(w->ListTitle, "考评管理");
    EXPECT_EQ(w->Config.KeyField, "iEvaluateID");
    EXPECT_TRUE(w->CanNew);
    EXPECT_FALSE(w->CanEdit);
    EXPECT_TRUE(w->CanDelete);
    EXPECT_TRUE(w->CanExport);
    EXPECT_FALSE(w->CanPrint);
    EXPECT_EQ(w->Pnl_LeftTop2->text(), "按[考评]主题察看");
    EXPECT_TRUE(w->Pnl_LeftTop3->isHidden());
    // Nine heading choices, all checked by default, give ten grid headings once "No." is counted.
    EXPECT_EQ(w->CbB_ListTitleTextSet->count(), 9);
    EXPECT_EQ(w->CbB_ListTitleFieldSet->currentText(), "b.sEmplyNO");
    // Choosing a heading text moves the field combo with it; item 8 maps to sMemo.
    w->CbB_ListTitleTextSet->setCurrentIndex(8);
    EXPECT_EQ(w->CbB_ListTitleFieldSet->currentText(), "sMemo");
    EXPECT_EQ(w->LV_ListTitleSet->topLevelItemCount(), 9);
    EXPECT_EQ(TDMhrms::CheckedCount(w->LV_ListTitleSet), 9);
    EXPECT_EQ(gridHeadings(*w).front(), "No.");
    EXPECT_EQ(gridHeadings(*w).size(), 10);

    Window r = open(5);
    EXPECT_EQ(r->Pnl_LeftTop3->text(), "按[处罚]主题察看");
    EXPECT_FALSE(r->Pnl_LeftTop3->isHidden());
}

TEST_F(RecordListWindowTest, TheGridPagesThroughTheFilterAndTheButtonsFollow)
{
    manyRewards(120);
    Window w = open(5);
    chooseNode(*w, "总部");
    struct Step {
        void (TFmMyFormModal_f::*click)();
        int rows, firstId;
        const char *range;
        bool next;
    };
    // Each page holds 50 rows plus the heading row. Ids run on from page to page while the numbers
    // restart at 1. The range end is capped at the total, so 120 records give "第100-120条", and
    // Next stays enabled until the last page.
    for (const Step &s : std::vector<Step>{{nullptr, 50, 1, "第0-50条", true},
                                           {&TFmMyFormModal_f::SBtn_PageListNextClick, 50, 51, "第50-100条", true},
                                           {&TFmMyFormModal_f::SBtn_PageListNextClick, 20, 101, "第100-120条", false},
                                           {&TFmMyFormModal_f::SBtn_PageListPreClick, 50, 51, "第50-100条", true},
                                           {&TFmMyFormModal_f::SBtn_PageListPreClick, 50, 1, "第0-50条", true}}) {
        if (s.click)
            (w.get()->*s.click)();
        SCOPED_TRACE(s.range);
        EXPECT_EQ(w->SG_Main->rowCount(), s.rows + 1);
        EXPECT_EQ(gridId(*w, 1), s.firstId);
        EXPECT_EQ(w->SG_Main->item(1, 0)->text(), "1");
        EXPECT_EQ(gridId(*w, s.rows), s.firstId + s.rows - 1);
        EXPECT_EQ(panel(*w, 2), s.range);
        EXPECT_EQ(panel(*w, 3), "120条");
        EXPECT_EQ(w->SBtn_PageListNext->isEnabled(), s.next);
    }
    w->SBtn_PageListPreClick(); // on the first page: nothing is read
    EXPECT_FALSE(w->SBtn_PageListPre->isEnabled());
    EXPECT_TRUE(w->SBtn_PageListNext->isEnabled());
    EXPECT_EQ(panel(*w, 2), "第0-50条");

    // A new page size counts from "刷新" on; leaving the box stores it.
    w->SEdt_PageListCount->setValue(110);
    w->SEdt_PageListCountExit();
    EXPECT_EQ(platform::Registry::value("pvfListCount"), "110");
    w->SBtn_PageListNextClick();
    EXPECT_EQ(panel(*w, 2), "第50-100条");
    w->TBtn_ReFreshClick();
    chooseNode(*w, "财务部");
    EXPECT_EQ(w->SG_Main->rowCount(), 111);
    EXPECT_EQ(panel(*w, 2), "第0-110条");
}

TEST_F(RecordListWindowTest, TheListShowsAPageLastRecordFirstAndNumbersItsItems)
{
    // In the list style each page shows its last record first, so ids 1 to 50 show from 50 down.
    // The item numbers are zero-padded: "01" with a page size of 50, "001" with 101.
    manyRewards(100);
    Window w = open(5, "2");
    chooseNode(*w, "总部");
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 50);
    EXPECT_EQ(listId(*w, 0), 50);
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(0), "01");
    EXPECT_EQ(listId(*w, 49), 1);
    EXPECT_EQ(w->LV_Main->topLevelItem(49)->text(0), "50");
    w->SBtn_PageListNextClick();
    EXPECT_EQ(listId(*w, 0), 100);
    EXPECT_TRUE(w->SBtn_PageListNext->isEnabled());
    // A total that is a multiple of the page size shows its last page again.
    w->SBtn_PageListNextClick();
    EXPECT_EQ(listId(*w, 0), 100);
    EXPECT_EQ(listId(*w, 49), 51);
    EXPECT_EQ(panel(*w, 2), "第100-100条");
    EXPECT_FALSE(w->SBtn_PageListNext->isEnabled());

    w->SEdt_PageListCount->setValue(101);
    w->TBtn_ReFreshClick();
    chooseNode(*w, "总部");
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(0), "001");
    EXPECT_EQ(w->LV_Main->topLevelItemCount(), 100);
}

TEST_F(RecordListWindowTest, AFilterWithoutRecordsLeavesNothingToEditOrDelete)
{
    usualRewards();
    run("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('03', '空部门')");
    Window w = open(5);
    chooseNode(*w, "总部");
    // Three grid rows are two records plus the heading; an empty node leaves only the heading, and
    // the delete finds nothing to take.
    EXPECT_EQ(w->SG_Main->rowCount(), 3);
    chooseNode(*w, "空部门");
    EXPECT_EQ(w->SG_Main->rowCount(), 1);
    EXPECT_EQ(panel(*w, 3), "0条");
    EXPECT_EQ(panel(*w, 2), "第0-0条");
    w->SG_Main->setCurrentCell(0, 1);
    dialogs.answer(platform::Ok);
    w->TBtn_DeletClick();
    EXPECT_EQ(dialogs.last().text, "请先在下面列表中选择要[删除]的记录！");
    EXPECT_EQ(dialogs.last().caption, "提示");
}

TEST_F(RecordListWindowTest, ChosenColumnsShowUnderTheirOwnHeadings)
{
    usualRewards();
    Window w = open(5);
    // Unchecking 编号 and 性别 and refreshing drops their columns, so 姓名 moves to grid column 2, 52
    // pixels wide.
    w->LV_ListTitleSet->topLevelItem(1)->setCheckState(0, Qt::Unchecked); // 编号
    w->LV_ListTitleSet->topLevelItem(3)->setCheckState(0, Qt::Unchecked); // 性别
    w->SBtn_reFreshListTitleClick();
    chooseNode(*w, "总部");
    const QStringList headings = gridHeadings(*w);
    EXPECT_EQ(headings.mid(0, 5), QStringList({"No.", "状态", "姓名", "人员所属部门", "奖惩主题名称"}));
    EXPECT_EQ(w->SG_Main->horizontalHeaderItem(2)->text(), "姓名");
    EXPECT_EQ(w->SG_Main->item(1, 1)->text(), "有效");
    EXPECT_EQ(w->SG_Main->item(1, 2)->text(), "张三");
    EXPECT_EQ(w->SG_Main->item(2, 2)->text(), "O'Brien");
    EXPECT_EQ(w->SG_Main->columnWidth(2), 4 * 13);

    w->MM_LVS_LVClick();
    chooseNode(*w, "销售部");
    EXPECT_EQ(w->LV_Main->headerItem()->text(1), "状态");
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(1), "撤消");
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(2), "李四");

    w->SBtn_UnSelectAllTitleClick();
    EXPECT_EQ(TDMhrms::CheckedCount(w->LV_ListTitleSet), 2);
    w->SBtn_SelectAllTitleClick();
    w->SBtn_UnSelectAllTitleClick();
    // When no heading is left checked, the refresh is refused with this box and the list keeps its
    // 13 columns.
    dialogs.answer(platform::Ok);
    w->SBtn_reFreshListTitleClick();
    EXPECT_EQ(dialogs.last().text, "您一个列头项目也没选择，不能刷新\n请至少选择一个列头");
    EXPECT_EQ(w->LV_Main->columnCount(), 13);
}

TEST_F(RecordListWindowTest, MissingRightsRefuseNewEditAndDelete)
{
    // With every right off, each command shows its own refusal box and does nothing else.
    run("UPDATE tUserPower SET iNew=0, iEdit=0, iDelete=0 WHERE uID=:g", {{"g", CurrentGroup}});
    Window w = open(5);
    for (auto [click, text] : std::vector<std::pair<void (TFmMyFormModal_f::*)(), const char *>>{
             {&TFmMyFormModal_f::TBtn_NewClick, "您没有被授予[新增]的权限！"},
             {&TFmMyFormModal_f::TBtn_EditClick, "您没有被授予[编辑]的权限！"},
             {&TFmMyFormModal_f::TBtn_DeletClick, "您没有被授予[删除]的权限！"}}) {
        dialogs.answer(platform::Ok);
        (w.get()->*click)();
        EXPECT_EQ(dialogs.last().text, text);
        EXPECT_EQ(dialogs.last().caption, "提示");
    }
    // With no '0103' row at all, the rewards window grants none of new, edit or delete.
    run("DELETE FROM tUserPower WHERE uRes='0103'");
    Window none = open(5);
    EXPECT_FALSE(none->CanNew || none->CanEdit || none->CanDelete);
}

TEST_F(RecordListWindowTest, EditOpensTheKindsEditorOnTheChosenRecord)
{
    usualRewards();
    Window w = open(5, "2");
    chooseNode(*w, "总部");
    // Rejects the editor as soon as it opens and gives back the RecId it was opened on; 0 means a
    // new record.
    auto editorOn = [&](void (TFmMyFormModal_f::*click)()) {
        int seen = -1;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) { seen = dynamic_cast<TFmRewPun &>(d).RecId; });
        (w.get()->*click)();
        return seen;
    };
    EXPECT_EQ(editorOn(&TFmMyFormModal_f::TBtn_EditClick), 0); // nothing chosen: a new record
    // In the list style, newest first, item 1 under 总部 is record 1.
    w->LV_Main->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(editorOn(&TFmMyFormModal_f::TBtn_EditClick), 1);
    EXPECT_EQ(editorOn(&TFmMyFormModal_f::TBtn_NewClick), 0);

    w->MM_LVS_DBClick();
    chooseNode(*w, "总部");
    EXPECT_EQ(w->DB_Main->model()->rowCount(), 2);
    w->DB_Main->setCurrentIndex(w->DB_Main->model()->index(1, 0));
    EXPECT_EQ(editorOn(&TFmMyFormModal_f::TBtn_EditClick), 3);

    // The grid's row counts for editing only while the grid has the focus.
    w->MM_LVS_SGClick();
    chooseNode(*w, "总部");
    // Grid row 2 is the record with id 3, yet the grid has no focus, so only the delete takes it.
    w->SG_Main->setCurrentCell(2, 1);
    EXPECT_EQ(w->recordIdForEdit(), 0);
    EXPECT_EQ(w->recordIdForDelete(), 3);
}

TEST_F(RecordListWindowTest, DeleteAsksThenDeletesAndTellsTheOutcome)
{
    usualRewards();
    Window w = open(5);
    chooseNode(*w, "总部");
    // The confirmation names the chosen record. Cancel leaves all three rows in the table.
    w->SG_Main->setCurrentCell(2, 3);
    dialogs.answer(platform::Cancel);
    w->TBtn_DeletClick();
    EXPECT_EQ(dialogs.last().text, "确认删除选中记录,删除后无法恢复？请确认\nO'Brien(A003) 嘉奖 2026-03-20 00:00:00");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrRewPun").toInt(), 3);

    // Two Oks: one for the confirmation and one for the "删除成功" box.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->TBtn_DeletClick();
    EXPECT_EQ(dialogs.last().text, "删除成功");
    EXPECT_EQ(rows("SELECT iRecId FROM sthrRewPun ORDER BY iRecId"), QStringList({"1", "2"}));
    EXPECT_EQ(w->SG_Main->rowCount(), 2); // its row taken out, the others not read again
    EXPECT_EQ(gridId(*w, 1), 1);

    // With DELETE refused, three boxes follow: the confirmation, the database error and "删除失败";
    // the error is the last box but one.
    refuse("DELETE", "sthrRewPun");
    w->SG_Main->setCurrentCell(1, 3);
    dialogs.answer(platform::Ok).answer(platform::Ok).answer(platform::Ok);
    w->TBtn_DeletClick();
    const auto &seen = dialogs.seen();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2].text, "访问数据库出现错误！");
    EXPECT_EQ(seen[seen.size() - 2].caption, "错误");
    EXPECT_EQ(dialogs.last().text, "删除失败");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrRewPun").toInt(), 2);
}

// Another computer deleted 张三's record after the list showed it and added
// another: the delete is refused in one box ("删除成功" is not said) and the
// list is read again, as stored.
TEST_F(RecordListWindowTest, ADeleteOfARecordAnotherComputerDeletedIsRefusedAndTheListReadAgain)
{
    usualRewards();
    Window w = open(5);
    chooseNode(*w, "总部");
    ASSERT_EQ(gridId(*w, 1), 1);
    w->SG_Main->setCurrentCell(1, 3);
    // The change goes through another connection to the same database, so the window still lists
    // record 1 when its delete runs.
    testing_support::runOn(env.location(), "DELETE FROM sthrRewPun WHERE iRecId=1");
    reward(4, 1, 0, "记功", "2026-03-07 00:00:00");
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->TBtn_DeletClick();
    // Exactly two boxes: the confirmation and the refusal. The list is then read again and shows
    // records 3 and 4, the ones stored under 总部.
    EXPECT_EQ(dialogs.seen().size(), before + 2);
    EXPECT_EQ(dialogs.last().text, testing_support::RecordChangedRefusal);
    EXPECT_EQ(rows("SELECT iRecId FROM sthrRewPun ORDER BY iRecId"), QStringList({"2", "3", "4"}));
    QList<int> listed;
    for (int row = 1; row < w->SG_Main->rowCount(); ++row)
        listed << gridId(*w, row);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, QList<int>({3, 4}));
}

TEST_F(RecordListWindowTest, EveryFilterSourceWritesThePrintCaption)
{
    usualRewards();
    // The clock is fixed, so the caption's 制表日期 is known in advance.
    platform::Clock::setFixed(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
    Window w = open(5);
    const QString tail = "\n制表人:admin  制表日期:2026-05-06";
    chooseNode(*w, "财务部");
    EXPECT_EQ(w->Mm_PrSetCapt->toPlainText(), "财务部[奖惩管理]" + tail);

    // Panel 3 switches the left side to the topics, numbered from "1" in column 0; choosing 罚款
    // lists record 2 under the caption "奖惩管理[罚款]".
    w->Pnl_LeftTop3MouseDown();
    EXPECT_EQ(w->Nb_Left->currentWidget(), w->LV_Left);
    ASSERT_GT(w->LV_Left->topLevelItemCount(), 1);
    EXPECT_EQ(w->LV_Left->topLevelItem(0)->text(0), "1");
    QTreeWidgetItem *fine = w->LV_Left->findItems("罚款", Qt::MatchExactly, 1).value(0);
    ASSERT_NE(fine, nullptr);
    w->LV_Left->setCurrentItem(fine);
    w->LV_LeftClick();
    EXPECT_EQ(w->Mm_PrSetCapt->toPlainText(), "奖惩管理[罚款]" + tail);
    EXPECT_EQ(gridId(*w, 1), 2);

    w->SEdt_Year->setValue(2026);
    w->ChB_viewByMonth->setChecked(true);
    w->ChB_viewByMonthClick();
    // The month view lists the twelve months of the chosen year; item 2 is the third month.
    ASSERT_EQ(w->LV_Left->topLevelItemCount(), 12);
    EXPECT_EQ(w->LV_Left->topLevelItem(11)->text(1), "2026-12");
    w->LV_Left->setCurrentItem(w->LV_Left->topLevelItem(2));
    w->LV_LeftClick();
    EXPECT_EQ(w->Mm_PrSetCapt->toPlainText(), "奖惩管理2026-03" + tail);
    EXPECT_EQ(panel(*w, 3), "2条");
    w->SBtn_PageListNextClick(); // paging keeps the month
    EXPECT_EQ(panel(*w, 3), "2条");

    w->CbB_ListTitleTextSet->setCurrentIndex(2); // 姓名
    w->CbB_SearchTxt->setEditText("O'B");
    w->SBtn_ListSearchClick();
    EXPECT_EQ(w->Mm_PrSetCapt->toPlainText(), "查询结果(姓名含“O'B”)[奖惩管理]" + tail);
    EXPECT_EQ(w->SG_Main->rowCount(), 2);
    EXPECT_EQ(gridId(*w, 1), 3);
    // With the exact radio on, the next page runs the search again as an exact match, and no name
    // equals "O'B".
    w->RBtn_Exact->setChecked(true);
    w->SBtn_PageListNextClick(); // the exact name now: nothing
    EXPECT_EQ(panel(*w, 3), "0条");
    platform::Clock::useSystemTime();
}

// "_" and "%" typed are what the search looks for: 精确 "王_" lists the
// record of 王_ alone, not 王五's, under a caption that says so.
TEST_F(RecordListWindowTest, ASearchFindsItsTextAsTyped)
{
    employee(4, "A004", "王五", "02", 2, {});
    employee(5, "A005", "王_", "02", 2, {});
    reward(1, 4, 0, "嘉奖", "2026-03-05 00:00:00");
    reward(2, 5, 0, "嘉奖", "2026-03-06 00:00:00");
    Window w = open(5);
    w->CbB_ListTitleTextSet->setCurrentIndex(2); // 姓名
    // "_" and "%" are matched as typed characters, so "%" finds nothing and "_" finds only the
    // name that contains it.
    const struct {
        const char *typed;
        bool exact;
        QList<int> found;
        const char *caption;
    } cases[] = {
        {"王_", true, {2}, "查询结果(姓名为“王_”)[奖惩管理]"},
        {"_", false, {2}, "查询结果(姓名含“_”)[奖惩管理]"},
        {"%", false, {}, "查询结果(姓名含“%”)[奖惩管理]"},
        {"王", false, {1, 2}, "查询结果(姓名含“王”)[奖惩管理]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        (c.exact ? w->RBtn_Exact : w->RBtn_Fuzzy)->setChecked(true);
        w->CbB_SearchTxt->setEditText(QString::fromUtf8(c.typed));
        w->SBtn_ListSearchClick();
        QList<int> ids;
        for (int row = 1; row < w->SG_Main->rowCount(); ++row)
            ids << gridId(*w, row);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.found);
        EXPECT_EQ(panel(*w, 3), QString::number(c.found.size()) + "条");
        EXPECT_TRUE(w->Mm_PrSetCapt->toPlainText().startsWith(QString::fromUtf8(c.caption) + "\n"))
            << w->Mm_PrSetCapt->toPlainText().toStdString();
    }
}

TEST_F(RecordListWindowTest, PrintingShowsTheQuickViewOfThePageAndItsReport)
{
    manyRewards(60);
    Window w = open(5);
    // Before any node is chosen there is no statement to print, so the view stays on page 1.
    w->TBtn_PrintClick(); // no statement yet: nothing
    EXPECT_EQ(w->Nb_Main->currentIndex(), 1);
    chooseNode(*w, "总部");
    w->SBtn_PageListNextClick();
    w->TBtn_PrintClick();
    // The quick view lists every row up to the end of the page shown, 60 here after the second
    // page, yet the stored style stays "1".
    EXPECT_EQ(w->Nb_Main->currentIndex(), 0);
    EXPECT_EQ(w->DB_Main->model()->rowCount(), 60);
    EXPECT_EQ(w->DB_Main->model()->headerData(0, Qt::Horizontal).toString(), "状态");
    EXPECT_EQ(w->DB_Main->model()->data(w->DB_Main->model()->index(0, 0)).toString(), "有效");
    EXPECT_FALSE(w->Pnl_Right->isHidden());
    EXPECT_EQ(w->PC_Set->currentIndex(), 1);
    EXPECT_TRUE(w->Pnl_CenterTop->isHidden());
    EXPECT_EQ(platform::Registry::value("pvfListstyle"), "1");

    w->Edt_PrintSet_PageHead->setText("页眉");
    w->CbB_PrintSet_Foot->setCurrentIndex(1);
    // The report uses the quick view's 14 columns and their widths, and the caption starts its
    // title. Footer choice 1 puts the page numbers in the centre and leaves the right side empty.
    const platform::GridReportSpec spec = w->printReport();
    ASSERT_EQ(spec.columns.size(), 14u);
    EXPECT_EQ(spec.columns[0].caption, "状态");
    EXPECT_EQ(spec.columns[2].caption, "姓名");
    EXPECT_EQ(spec.columns[2].width, 52);
    EXPECT_EQ(spec.data.rowCount(), 60);
    EXPECT_EQ(spec.data.value(0, spec.columns[0].field).toString(), "有效");
    EXPECT_EQ(spec.data.value(59, spec.columns[2].field).toString(), "张三");
    EXPECT_TRUE(spec.title.center.startsWith("总部[奖惩管理]\n制表人:admin"));
    EXPECT_EQ(spec.pageHeader.left, "页眉");
    EXPECT_EQ(spec.pageFooter.center, "第[_Rm_Page]页/共[_Rm_TotalPages]页");
    EXPECT_TRUE(spec.pageFooter.right.isEmpty());
    EXPECT_EQ(spec.reportTitle, "奖惩管理-[打印]");
}

// The status bar describes the view shown, whatever it described before:
// a page of 38 in the list, then 打印导出 lists the rows up to the page's
// end in the quick view, counted there with no range, and a delete there
// takes one from that count; the list chosen again reads its page anew.
TEST_F(RecordListWindowTest, TheStatusBarCountsWhatTheViewShownListsAfterPrintingAPage)
{
    for (const int kind : {5, 10}) {
        SCOPED_TRACE(kind);
        run(kind == 5 ? "DELETE FROM sthrRewPun" : "DELETE FROM sthrEvaluate");
        for (int i = 1; i <= 80; ++i)
            kind == 5 ? reward(i, 1, 0, "嘉奖", "2026-03-05 00:00:00")
                      : evaluation(i, 1, "年度考评", "2026-03-05", {});
        Window w = open(kind, "2");
        w->SEdt_PageListCount->setValue(38);
        w->TBtn_ReFreshClick();
        chooseNode(*w, "财务部");
        struct Step {
            const char *what;
            std::function<void()> take;
            int view, rows;
            const char *range, *count;
        };
        const std::vector<Step> steps{
            {"下页", [&] { w->SBtn_PageListNextClick(); }, 2, 38, "第38-76条", "80条"},
            {"打印导出", [&] { w->TBtn_PrintClick(); }, 0, 76, "", "76条"},
            {"删除",
             [&] {
                 w->DB_Main->setCurrentIndex(w->DB_Main->model()->index(75, 0));
                 dialogs.answer(platform::Ok).answer(platform::Ok);
                 w->TBtn_DeletClick();
             },
             0, 75, "", "75条"},
            {"可显提示模式", [&] { w->MM_LVS_LVClick(); }, 2, 38, "第38-76条", "79条"},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.what);
            step.take();
            ASSERT_EQ(w->Nb_Main->currentIndex(), step.view);
            EXPECT_EQ(step.view == 0 ? w->DB_Main->model()->rowCount() : w->LV_Main->topLevelItemCount(), step.rows);
            EXPECT_EQ(panel(*w, 2), QString::fromUtf8(step.range));
            EXPECT_EQ(panel(*w, 3), QString::fromUtf8(step.count));
        }
    }
}

// 导文本 of the grid and of the list: titled by the chosen node, named as
// the window names the list's prints; the list style chosen after lists the
// same rows under the same title (the tree's mark taken away since changes
// nothing), and a list read for nothing yet is "未分类".
TEST_F(RecordListWindowTest, TextPreviewIsTitledByTheChosenNode)
{
    usualRewards();
    Window w = open(5);
    chooseNode(*w, "总部");
    // FmLVDatePrint is the text form that the export opens; each one is deleted before the next
    // export.
    w->SBtn_ExportListTextClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("总部"));
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("O'Brien"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("总部[奖惩管理]"));
    delete FmLVDatePrint;
    w->TV_Left->setCurrentItem(nullptr);
    w->MM_LVS_LVClick();
    w->SBtn_ExportListTextClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("总部"));
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("O'Brien"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("总部[奖惩管理]"));
    delete FmLVDatePrint;
    w.reset();

    // A window that has read nothing yet titles its text "未分类".
    Window unread = open(5, QStringLiteral("2"));
    unread->SBtn_ExportListTextClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("未分类"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("未分类[奖惩管理]"));
}

TEST_F(RecordListWindowTest, ListHeadingsSortDescendingFirstAndItemsExplainThemselves)
{
    usualRewards();
    Window w = open(5, "2");
    chooseNode(*w, "总部");
    EXPECT_EQ(listId(*w, 0), 3);
    // The first click on a heading sorts that column descending, the second ascending, and the
    // heading shows an icon.
    w->LV_MainColumnClick(3); // 姓名
    EXPECT_FALSE(w->SortAscending);
    EXPECT_EQ(w->SortColumn, 3);
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(3), "张三");
    w->LV_MainColumnClick(3);
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(3), "O'Brien");
    EXPECT_FALSE(w->LV_Main->headerItem()->icon(3).isNull());

    // The tip lists each column as 【heading】：value, separated by \r, with no \r after the last.
    const QString tip = w->MainListInfoTip(w->LV_Main->topLevelItem(0));
    EXPECT_TRUE(tip.startsWith("【序号】：01   【状态】：有效   【编号】：A003\r【姓名】：O'Brien\r")) << tip.toStdString();
    EXPECT_FALSE(tip.endsWith('\r'));
}

TEST_F(RecordListWindowTest, EvaluationsSearchTheirOwnMemo)
{
    evaluation(1, 1, "季度考评", "2026-03-10 00:00:00", "优秀");
    evaluation(2, 2, "年度考评", "2026-12-01 00:00:00", "良好");
    Window w = open(10, "2");
    // Item 8 of the evaluation window is its own memo field, and the search matches inside it.
    w->CbB_ListTitleTextSet->setCurrentIndex(8); // 附加说明
    w->CbB_SearchTxt->setEditText("优秀");
    w->SBtn_ListSearchClick();
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 1);
    EXPECT_EQ(listId(*w, 0), 1);
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(2), "张三");
}
