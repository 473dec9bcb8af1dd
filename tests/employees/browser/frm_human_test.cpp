/*
 * Tests the employee browser window and the employee_page paging helpers against a database opened
 * by DataModuleTest. BrowserTest seeds three departments in SetUp. Each test adds employees with
 * addEmployees, builds a fresh window with open, and drives it through choose, the button handlers
 * and synthetic events. ids reads back the listed employee ids, topPath recomputes the expected
 * first page straight from employee_page, and panel reads a status-bar panel by index. The last
 * two tests call the paging planner directly, with no window at all.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/layouts/column_layout_store.h"
#include "employees/browser/employee_page.h"
#include "employees/browser/frm_human.h"
#include "employees/photo/fm_show_picture.h"
#include "employees/editor/frm_human_detail.h"
#include "platform/registry.h"
#include "platform/widgets/list_grid_lines.h"
#include "support/cell_looks.h"
#include "support/data_module_fixture.h"
#include "support/going_on.h"
#include "support/refused_writes.h"
#include "support/user_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QStyle>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace testing_support;

namespace {

// The window is owned here and reset in TearDown, so it is destroyed before the fixture's base
// parts are torn down.
class BrowserTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The group name matters: LoadUserRights later reads the tUserPower rows whose uID is this
        // group.
        CurrentUser = "admin";
        CurrentGroup = "系统管理员";
        // The department table is replaced by three rows. 财务部 (0101) has iDeptEmCount 3, which
        // PagesOfADepartment reads back as "3 人" in panel 5. 总部 has 0 and shows the no-limit text
        // instead.
        db().execute("DELETE FROM sthrDept");
        db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES (1,'01','总部',0,0),(2,'0101','财务部',3,1),(3,'02','工厂',0,0)");
    }
    void TearDown() override { window.reset(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Inserts employees from through to, inclusive, in one transaction. Names are 员工<i> and
    // numbers are N plus the id zero-padded to four digits, so id 5 gives N0005. A null QVariant
    // dept leaves sDeptNo NULL. flag goes into iflag, the class the status panels select.
    void addEmployees(int from, int to, const QVariant &dept, int flag, const QString &sex = "男")
    {
        platform::Transaction t(db());
        for (int i = from; i <= to; ++i)
            db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag,sSex) "
                         "VALUES (:i,:n,:e,:d,'部门',:f,:s)",
                         {{"i", i}, {"n", QStringLiteral("员工%1").arg(i)}, {"e", QStringLiteral("N%1").arg(i, 4, 10, QChar(u'0'))},
                          {"d", dept}, {"f", flag}, {"s", sex}});
        t.commit();
    }

    // Each call builds a new window and drops the old one, so registry values set beforehand, such
    // as ltno, take effect at FormShow.
    TFrmHuman &open()
    {
        window = std::make_unique<TFrmHuman>();
        window->FormShow();
        return *window;
    }

    // Walks every item of the tree, nested ones included, and returns the first whose column-0
    // text matches, or nullptr.
    QTreeWidgetItem *node(const QString &text)
    {
        QTreeWidgetItemIterator it(window->tvDept);
        for (; *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Setting the current item is what re-lists the employees. A name that is not in the tree
    // passes nullptr.
    void choose(const QString &text) { window->tvDept->setCurrentItem(node(text)); }

    // Ids come from the UserRole data of column 0 of each top-level row, in display order.
    QList<int> ids()
    {
        QList<int> out;
        for (int i = 0; i < window->lvEmply->topLevelItemCount(); ++i)
            out << window->lvEmply->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return out;
    }

    // The rows the literal first-PageEnd read would show.
    QList<int> topPath()
    {
        // Reads every row of the window's current ListSql and applies the same planPage
        // arithmetic, so the window's page must equal rows firstRow() up to returned.
        const employee_page::Rows all = employee_page::readAll(dm(), window->ListSql);
        const employee_page::PagePlan plan =
            employee_page::planPage(int(all.values.size()), window->PageSize, window->PageEnd);
        QList<int> out;
        int id = -1;
        // The id column is found by name, ignoring case. If it is missing, the EXPECT fails and
        // the loop condition below stops any read at index -1.
        for (int f = 0; f < all.fields.size(); ++f)
            if (all.fields.at(f).compare("iEmplyID", Qt::CaseInsensitive) == 0)
                id = f;
        EXPECT_GE(id, 0);
        for (int r = plan.firstRow(); r < plan.returned && id >= 0; ++r)
            out << all.values[size_t(r)].at(id).toInt();
        return out;
    }

    // Panels used by the tests: 1 holds the range or search count, 2 the caption, 3 the head
    // count, and 5 the establishment figure.
    QString panel(int i) { return window->SBarPanels[i]->text(); }

    // Inclusive range; when from is greater than to, the list is empty.
    static QList<int> range(int from, int to)
    {
        QList<int> out;
        for (int i = from; i <= to; ++i)
            out << i;
        return out;
    }

    std::unique_ptr<TFrmHuman> window;
};

TEST_F(BrowserTest, PagesOfADepartment)
{
    // 120 employees in 0101 and 10 in 02. Pages of 50 show 1-50, 51-100, then 101-120, and 02's
    // rows never appear.
    addEmployees(1, 120, "0101", 2);
    addEmployees(121, 130, "02", 2);
    open();
    choose("财务部");
    struct Step {
        const char *button;
        QList<int> shown;
        QString range;
        bool prev;
        bool next;
    };
    // On the way back, prev stays enabled on reaching 1-50. One more prev keeps the same rows and
    // only then disables the button.
    const Step steps[] = {
        {"", range(1, 50), "第 1-50 人", false, true},
        {"next", range(51, 100), "第 51-100 人", true, true},
        {"next", range(101, 120), "第 101-120 人", true, false},
        {"prev", range(51, 100), "第 51-100 人", true, true},
        {"prev", range(1, 50), "第 1-50 人", true, true},
        {"prev", range(1, 50), "第 1-50 人", false, true},
    };
    for (const Step &s : steps) {
        if (QString(s.button) == "next")
            window->Tbtn_NexViewClick();
        else if (QString(s.button) == "prev")
            window->TB_PrivViewClick();
        EXPECT_EQ(ids(), s.shown) << s.button;
        // Each page must equal the slice that topPath recomputes from ListSql, tying the display
        // to employee_page's plan.
        EXPECT_EQ(ids(), topPath());
        EXPECT_EQ(panel(1), s.range);
        EXPECT_EQ(panel(2), "财务部人数");
        // Panel 3 counts the whole department (120), not the page shown.
        EXPECT_EQ(panel(3), "120 人");
        EXPECT_EQ(panel(5), "3 人");
        EXPECT_EQ(window->TB_PrivView->isEnabled(), s.prev) << s.button;
        EXPECT_EQ(window->Tbtn_NexView->isEnabled(), s.next) << s.button;
    }
}

TEST_F(BrowserTest, EachDepartmentClickedNamesItselfInTheStatusLine)
{
    addEmployees(1, 2, "0101", 2);
    addEmployees(3, 3, "02", 2);
    open();
    window->resize(1000, 700);
    window->show();
    window->tvDept->expandAll();
    // Lets the shown and expanded tree lay out its items, so the item rectangles used by the click
    // lambda have real geometry.
    QCoreApplication::processEvents();
    // As a mouse click changes the node: the current node first, then the selection.
    const auto click = [this](const QString &text) {
        QTreeWidgetItem *item = node(text);
        window->tvDept->scrollToItem(item);
        const QPoint at = window->tvDept->visualItemRect(item).center();
        QWidget *viewport = window->tvDept->viewport();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        }
    };
    struct Step {
        const char *node;
        const char *caption;
        const char *count;
    };
    // 全体员工 counts all three employees. It is clicked first and last to show that returning to it
    // renames the panels again.
    for (const Step &s : {Step{"全体员工", "全体员工人数", "3 人"}, Step{"财务部", "财务部人数", "2 人"},
                          Step{"工厂", "工厂人数", "1 人"}, Step{"全体员工", "全体员工人数", "3 人"}}) {
        SCOPED_TRACE(s.node);
        click(QString::fromUtf8(s.node));
        ASSERT_EQ(window->tvDept->currentItem(), node(QString::fromUtf8(s.node)));
        EXPECT_EQ(panel(2), QString::fromUtf8(s.caption));
        EXPECT_EQ(panel(3), QString::fromUtf8(s.count));
    }
}

// Down held in the department tree, its repeats flagged as such or not (a
// busy desktop flags only some): the list is read for the department the
// press reaches and once more for the one the key stops on, never for those
// in between nor while the repeats come, and names the department marked.
TEST_F(BrowserTest, ADepartmentKeyHeldDownReadsWhereItStops)
{
    // Adds departments 03 to 14 (ids 103-114, names 部门3 to 部门14) so a held key has many nodes to
    // pass.
    for (int i = 3; i <= 14; ++i)
        db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES (:i,:n,:d,0,0)",
                     {{"i", 100 + i}, {"n", QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'))}, {"d", QStringLiteral("部门%1").arg(i)}});
    addEmployees(1, 2, "0101", 2);
    open();
    window->tvDept->expandAll();
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "repeats flagged" : "repeats not flagged");
        choose("工厂");
        // From 工厂 the press lands on 部门3 and eight repeats carry it to 部门11. The lambda samples
        // the statement count at each stage.
        const HeldDown hold = holdDown(window->tvDept, 8, flagged, [this] { return db().statementCount(); });
        EXPECT_EQ(hold.pressed, "部门3");
        EXPECT_EQ(hold.stopped, "部门11");
        EXPECT_GT(hold.atPress, hold.before);
        EXPECT_EQ(hold.afterRepeats, hold.atPress);
        // The read at the stop costs as many statements as the read at the press, so exactly one
        // more list read happened and none ran during the repeats.
        EXPECT_EQ(hold.atEnd - hold.atPress, hold.atPress - hold.before);
        EXPECT_EQ(window->tvDept->currentItem()->text(0), "部门11");
        EXPECT_EQ(panel(2), "部门11人数");
    }
}

// 照片 on and its window open, Down tapped 30 times on the list, the taps
// after the first queued behind it as a quick hand queues them on a slow
// link: one photo is read after the last tap, the marked employee's, whose
// name the photo window shows.
TEST_F(BrowserTest, TappedKeysReadOnePhotoWhereTheyStop)
{
    addEmployees(1, 40, "0101", 2);
    open();
    window->show();
    choose("财务部");
    QTreeWidget *list = window->lvEmply;
    ASSERT_EQ(list->topLevelItemCount(), 40);
    list->setCurrentItem(list->topLevelItem(0));
    window->ShowPhotoPane(true);
    window->SBtn_ZoomOutClick();
    ASSERT_TRUE(FmShowPicture);
    // FmShowPicture is a global; the guard deletes it when the test ends, pass or fail.
    const auto closePhotoWindow = qScopeGuard([] { delete FmShowPicture; });
    list->setFocus();
    // Measures the cost of one photo read by a direct current-item change, then returns to row 0
    // before the key test.
    qint64 before = db().statementCount();
    list->setCurrentItem(list->topLevelItem(30));
    const qint64 onePhoto = db().statementCount() - before;
    ASSERT_GT(onePhoto, 0);
    list->setCurrentItem(list->topLevelItem(0));

    before = db().statementCount();
    // The first tap is delivered at once. The other 29 presses and releases are posted, so they
    // queue behind it, and settle drains the queue.
    sendKey(list, QEvent::KeyPress, Qt::Key_Down);
    sendKey(list, QEvent::KeyRelease, Qt::Key_Down);
    for (int i = 1; i < 30; ++i)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(list, new QKeyEvent(type, Qt::Key_Down, Qt::NoModifier));
    settle();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(30));
    // Thirty taps from row 0 stop on row 30, and the whole burst costs the single photo read
    // measured above.
    EXPECT_EQ(db().statementCount() - before, onePhoto);
    EXPECT_EQ(FmShowPicture->Lbl_EmName->text(), list->topLevelItem(30)->text(0));
}

TEST_F(BrowserTest, OneEmployeeIsCountedFromOneAndDatesShowWhole)
{
    addEmployees(1, 1, "0101", 2);
    db().execute("UPDATE sthrEmployee SET sBirthDay='1985-01-02', sIDCard='11010119850102123X'");
    open();
    // Every column is narrowed to 40 px before listing, so the widths checked below must come from
    // the window widening the date and ID-card columns to their text.
    window->lvEmply->setColumnWidth(0, 40);
    for (int c = 1; c < window->lvEmply->columnCount(); ++c)
        window->lvEmply->setColumnWidth(c, 40);
    choose("财务部");
    EXPECT_EQ(panel(1), "第 1-1 人");

    const QTreeWidgetItem *row = window->lvEmply->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    const QFontMetrics metrics(window->lvEmply->font());
    int dates = 0;
    for (int c = 0; c < window->lvEmply->columnCount(); ++c) {
        if (row->text(c) != "1985-01-02" && row->text(c) != "11010119850102123X")
            continue;
        ++dates;
        EXPECT_GT(window->lvEmply->columnWidth(c), metrics.horizontalAdvance(row->text(c))) << c;
    }
    // Both the birthday column and the ID-card column must be found; otherwise the width checks
    // would pass with nothing checked.
    EXPECT_EQ(dates, 2);
}

TEST_F(BrowserTest, ExactlyTwoPagesAndASizeChange)
{
    // 100 rows fill exactly two pages of 50. The first next press leaves next enabled, and the
    // second keeps 51-100 and disables it.
    addEmployees(1, 100, "01", 2);
    open();
    choose("总部");
    EXPECT_EQ(panel(5), "未启用部门编制限制人数");
    window->Tbtn_NexViewClick();
    EXPECT_EQ(ids(), range(51, 100));
    EXPECT_TRUE(window->Tbtn_NexView->isEnabled());
    window->Tbtn_NexViewClick();
    EXPECT_EQ(ids(), range(51, 100));
    EXPECT_EQ(panel(1), "第 51-100 人");
    EXPECT_FALSE(window->Tbtn_NexView->isEnabled());

    // A page size changed between pages: PageEnd 100 with pages of 30.
    window->PageSize = 30;
    window->PageEnd = 100;
    window->FillEmployeeList("01", window->lvEmply, 2);
    // planPage(100, 30, 100) returns min(100, 100) = 100 rows and shows the remainder 100 mod 30 =
    // 10, so ids 91-100 are listed.
    EXPECT_EQ(ids(), range(91, 100));
    EXPECT_EQ(ids(), topPath());
}

TEST_F(BrowserTest, AllEmployeesListsRowsWithoutACodeThatTheCountLeavesOut)
{
    addEmployees(1, 5, "0101", 2);
    addEmployees(6, 7, QVariant(), 2);
    addEmployees(8, 8, "02", 1);
    addEmployees(9, 9, "02", 3);
    open();
    // Panel 5 selects every class except iflag 1.
    window->StatusPanelMouseDown(5);
    choose("全体员工");
    // Ids 6 and 7 have no department code yet are listed. Id 8 has iflag 1 and is left out.
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4, 5, 6, 7, 9}));
    // The count is 6 (ids 1-5 and 9), because rows without a code are not counted.
    EXPECT_EQ(panel(3), "6 人");
    EXPECT_EQ(panel(5), "");
    // The statement ends in LIMIT 50, the page size, with no department filter.
    EXPECT_EQ(window->ListSql.text(), "SELECT * FROM sthrEmployee WHERE iflag<>1  ORDER BY iEmplyId LIMIT 50");
    // An empty department.
    window->StatusPanelMouseDown(2);
    choose("工厂");
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(panel(1), "第 0-0 人");
    EXPECT_FALSE(window->Tbtn_NexView->isEnabled());
}

// One read gives both counts of a class without a department: every row
// (the pages') and the rows with a code (the count shown), as the full list
// and the page selection count them one by one.
TEST_F(BrowserTest, BothCountsOfAClassComeFromOneRead)
{
    addEmployees(1, 5, "0101", 2);
    addEmployees(6, 7, QVariant(), 2);
    addEmployees(8, 8, "02", 1);
    addEmployees(9, 10, "02", 3);
    addEmployees(11, 11, QVariant(), 3);
    const struct {
        int status;
        int rows;
        int listed;
    } cases[] = {{5, 10, 7}, {2, 7, 5}, {3, 3, 2}, {4, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const employee_page::StatusCounts counts = employee_page::countsOfStatus(dm(), c.status);
        EXPECT_EQ(counts.rows, c.rows);
        EXPECT_EQ(counts.listed, c.listed);
        const employee_page::Selection selection{c.status, QString()};
        // fullListSql counts only coded rows, while listSql with a 1000 limit holds every row, so
        // the single read must agree with both.
        EXPECT_EQ(counts.listed, employee_page::countOf(dm(), employee_page::fullListSql(selection)));
        EXPECT_EQ(counts.rows, employee_page::countOf(dm(), employee_page::listSql(selection, 1000)));
    }
}

TEST_F(BrowserTest, QuickSearchIsListedWholeWithoutPaging)
{
    addEmployees(1, 60, "0101", 2);
    addEmployees(61, 61, "0101", 1);
    // An apostrophe in a name: the fuzzy search for 'N must find this row as text.
    db().execute("UPDATE sthrEmployee SET sName='O''Neil' WHERE iEmplyID=7");
    open();
    choose("财务部");
    // Blank text is refused with a prompt, and Ok is queued to answer it.
    window->CBB_SearchEm->setEditText("  ");
    dialogs.answer(platform::Ok);
    window->SBtn_SearchEmClick();
    EXPECT_EQ(dialogs.last().text, "请在查询框中录入姓名或编号！");

    struct Case {
        QString typed;
        bool fuzzy;
        QList<int> found;
    };
    // Fuzzy 员工1 matches ids 1 and 10-19 but not 61, which has iflag 1. The whole-text search
    // matches 员工1 alone. 员工61 finds nothing for the same iflag reason.
    for (const Case &c : {Case{"员工1", true, {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}}, Case{"员工1", false, {1}},
                          Case{"N0005", false, {5}}, Case{"'N", true, {7}}, Case{"员工61", true, {}}}) {
        window->ChB_SearchEmLike->setChecked(c.fuzzy);
        window->CBB_SearchEm->setEditText(c.typed);
        window->SBtn_SearchEmClick();
        EXPECT_EQ(ids(), c.found) << c.typed.toStdString();
        EXPECT_EQ(window->ListStatus(), 1);
        EXPECT_TRUE(window->ShownList->search);
        EXPECT_EQ(panel(2), "查询结果");
        // A search shows its count in panel 1 instead of a page range, and both page buttons are
        // disabled.
        EXPECT_EQ(panel(1), QStringLiteral("%1 人").arg(c.found.size()));
        EXPECT_FALSE(window->Tbtn_NexView->isEnabled());
        EXPECT_FALSE(window->TB_PrivView->isEnabled());
    }
    // Refresh of a search runs it again; choosing a node returns to paging.
    db().execute("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=7");
    window->ChB_SearchEmLike->setChecked(true);
    window->CBB_SearchEm->setEditText("Neil");
    window->SBtn_SearchEmClick();
    EXPECT_TRUE(ids().isEmpty());
    // Clearing the current item first makes choosing 财务部 a real change, so the list is read again.
    window->tvDept->setCurrentItem(nullptr);
    choose("财务部");
    EXPECT_EQ(window->ListStatus(), 2);
    EXPECT_FALSE(window->ShownList->search);
    EXPECT_EQ(ids().size(), 50);
}

TEST_F(BrowserTest, SearchDialogsAndModeMinusOne)
{
    addEmployees(1, 10, "0101", 2);
    open();
    // The static hook stands in for the dialog. LIKE '员工_' matches names exactly one character
    // longer, so ids 1-9 match and 员工10 does not.
    TFrmHuman::RunSingleSearch = [](QWidget *, platform::SqlStatement &result, QString &) {
        result = platform::SqlStatement("SELECT * FROM sthrEmployee WHERE sName LIKE :n ORDER BY iEmplyID", {{"n", "员工_"}});
        return true;
    };
    window->SingleSearchClick();
    EXPECT_EQ(ids(), range(1, 9));
    TFrmHuman::RunGeneralQuery = [](QWidget *, platform::SqlStatement &result) {
        result = platform::SqlStatement("SELECT * FROM sthrEmployee WHERE iEmplyID > :n ORDER BY iEmplyID", {{"n", 8}});
        return true;
    };
    window->GeneralQueryClick();
    EXPECT_EQ(ids(), QList<int>({9, 10}));
    // Mode -1 runs the search again, the edited row selected again.
    window->lvEmply->setCurrentItem(window->lvEmply->topLevelItem(1));
    db().execute("UPDATE sthrEmployee SET sName='改名' WHERE iEmplyID=10");
    window->FillEmployeeList(QString(), window->lvEmply, -1);
    EXPECT_EQ(window->lvEmply->currentItem()->text(0), "改名");
}

TEST_F(BrowserTest, AFailingListKeepsTheOldRowsAndRightsFailuresGiveNoRights)
{
    addEmployees(1, 3, "0101", 2);
    open();
    choose("财务部");
    const platform::SqlStatement shown = window->ListSql;
    const platform::SqlStatement shownWhole = window->FullListSql;
    dialogs.answer(platform::Ok);
    // A statement on a table that does not exist fails. The error dialog shows and the three rows
    // already listed stay.
    window->FillEmployeeList(platform::SqlStatement("SELECT * FROM sthrNoTable"), window->lvEmply, 1);
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(ids(), range(1, 3));
    // The statements stay those of the rows shown, for the prints and the next page.
    EXPECT_EQ(window->ListSql, shown);
    EXPECT_EQ(window->FullListSql, shownWhole);
    EXPECT_EQ(panel(2), "财务部人数");

    // Rights come from the tUserPower row for the group: one row gives its flags, no row gives all
    // zeros, and a missing table raises an error box.
    db().execute("DELETE FROM tUserPower");
    db().execute("INSERT INTO tUserPower (uID,uRes,iNew,iEdit,iDelete) VALUES ('系统管理员','0101',1,0,1)");
    window->LoadUserRights();
    EXPECT_EQ(QList<int>({window->CanNew, window->CanEdit, window->CanDelete}), QList<int>({1, 0, 1}));
    db().execute("DELETE FROM tUserPower");
    window->LoadUserRights();
    EXPECT_EQ(QList<int>({window->CanNew, window->CanEdit, window->CanDelete}), QList<int>({0, 0, 0}));
    db().executeScript("ALTER TABLE tUserPower RENAME TO tUserPowerAway");
    dialogs.answer(platform::Ok);
    window->LoadUserRights();
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "访问数据库出错");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    db().executeScript("ALTER TABLE tUserPowerAway RENAME TO tUserPower");
}

TEST_F(BrowserTest, LayoutsDecideTheColumns)
{
    addEmployees(1, 2, "0101", 4, "女");
    db().execute("UPDATE sthrEmployee SET fCustom1=1.5, sDept='未分部门' WHERE iEmplyID=2");
    // Layout 3 lists three columns and layout 7 lists two. The registry value ltno picks which
    // layout the window loads.
    ASSERT_TRUE(column_layouts::saveLayout(dm(), 3, "短",
                                           {{0, "姓名", "sName", 0, 80}, {0, "入职", "sInTime", 1, 60},
                                            {0, "身高", "fCustom1", 2, 50}}));
    ASSERT_TRUE(column_layouts::saveLayout(dm(), 7, "两列", {{0, "姓名", "sName", 0, 80}, {0, "编号", "sEmplyNo", 1, 60}}));
    // A stale "ltno" loads layout 0.
    platform::Registry::setValue("ltno", "9");
    open();
    EXPECT_EQ(window->ListFields.size(), 75);
    platform::Registry::setValue("ltno", "3");
    open();
    EXPECT_EQ(window->ListFields, QStringList({"sName", "sInTime", "fCustom1"}));
    // Panel 4 relabels the second column as 试用开始日期, and panel 2 later restores 入职.
    window->StatusPanelMouseDown(4);
    EXPECT_EQ(window->lvEmply->headerItem()->text(1), "试用开始日期");
    choose("财务部");
    ASSERT_EQ(ids(), QList<int>({1, 2}));
    // fCustom1 shows with two decimals, and the unset value shows as 0.00.
    EXPECT_EQ(window->lvEmply->topLevelItem(0)->text(2), "0.00");
    EXPECT_EQ(window->lvEmply->topLevelItem(1)->text(2), "1.50");
    // Images: a woman 3, "未分部门" 46 whatever the sex; probation 43 on the first sub-item.
    EXPECT_EQ(window->lvEmply->topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 3);
    EXPECT_EQ(window->lvEmply->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 46);
    EXPECT_EQ(window->lvEmply->topLevelItem(0)->data(1, TDMhrms::ImageIndexRole).toInt(), 43);
    window->StatusPanelMouseDown(2);
    EXPECT_EQ(window->lvEmply->headerItem()->text(1), "入职");

    // Fewer than three ticked entries are refused; a two-column layout applies when chosen.
    window->LV_ListTitleSet->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    dialogs.answer(platform::Ok);
    window->SBtn_RefreshListTitleClick();
    EXPECT_EQ(dialogs.last().text, "不能刷新\r请至少选择三个列头");
    EXPECT_EQ(window->ListFields.size(), 3);
    QTreeWidgetItem *two = nullptr;
    // LV_Right rows carry layout numbers in column 0. Clicking the row for 7 applies that layout
    // and writes ltno.
    for (int i = 0; i < window->LV_Right->topLevelItemCount(); ++i)
        if (window->LV_Right->topLevelItem(i)->text(0) == "7")
            two = window->LV_Right->topLevelItem(i);
    ASSERT_NE(two, nullptr);
    window->LV_RightClick(two);
    EXPECT_EQ(window->ListFields, QStringList({"sName", "sEmplyNo"}));
    EXPECT_EQ(platform::Registry::value("ltno"), "7");
    EXPECT_EQ(two->data(0, TDMhrms::ImageIndexRole).toInt(), 25);
}

TEST_F(BrowserTest, CardNumberColumnsShowTheWholeNumber)
{
    addEmployees(1, 1, "0101", 2);
    db().execute("UPDATE sthrEmployee SET sIDCard='31010419850615002X', sBankNo='6222020200112233445'");
    ASSERT_TRUE(column_layouts::saveLayout(dm(), 3, "窄",
                                           {{0, "姓名", "sName", 0, 80}, {0, "身份证", "sIDCard", 1, 40},
                                            {0, "卡号", "sBankNo", 2, 40}, {0, "编号", "sEmplyNo", 3, 300}}));
    struct Case {
        const char *layout;
        QStringList cardFields;
        int keptWidthColumn; // a column wider than its content keeps its width (-1: none)
    };
    // With no layout, ListFields is empty and the ID card sits at column 10 of the default
    // columns. Layout 3 gives the card columns 40 px, which the window must widen to their
    // content, while the 300 px 编号 column keeps its width.
    const Case cases[] = {{"", {"sIDCard", "sBankNo"}, -1}, {"3", {"sIDCard", "sBankNo"}, 3}};
    for (const Case &c : cases) {
        platform::Registry::setValue("ltno", c.layout);
        open();
        choose("财务部");
        ASSERT_EQ(ids(), QList<int>({1})) << c.layout;
        for (const QString &field : c.cardFields) {
            const int column = int(window->ListFields.isEmpty() ? 10 : window->ListFields.indexOf(field));
            ASSERT_GE(column, 0) << qPrintable(field);
            const QString number = window->lvEmply->topLevelItem(0)->text(column);
            EXPECT_GE(number.size(), 18) << qPrintable(field);
            const QAbstractItemView *view = window->lvEmply;
            EXPECT_GE(window->lvEmply->columnWidth(column), view->sizeHintForColumn(column))
                << c.layout << ' ' << qPrintable(field);
        }
        if (c.keptWidthColumn >= 0) {
            EXPECT_EQ(window->lvEmply->columnWidth(c.keptWidthColumn), 300);
        }
    }
}

// A name of four characters shows whole beside its picture, at the list's
// own font, before any layout and with a layout of the usual widths.
TEST_F(BrowserTest, FourCharacterNamesShowWholeAtTheDefaultWidths)
{
    addEmployees(1, 1, "0101", 2);
    db().execute("UPDATE sthrEmployee SET sName='司马相如'");
    ASSERT_TRUE(column_layouts::saveLayout(dm(), 4, "常用",
                                           {{0, "员工姓名", "sName", 0, 70}, {0, "员工编号", "sEmplyNo", 1, 70},
                                            {0, "部门", "sDept", 2, 70}}));
    for (const char *layout : {"", "4"}) {
        SCOPED_TRACE(layout);
        platform::Registry::setValue("ltno", layout);
        open();
        choose("财务部");
        ASSERT_EQ(ids(), QList<int>({1}));
        const QTreeWidgetItem *row = window->lvEmply->topLevelItem(0);
        ASSERT_EQ(row->text(0), "司马相如");
        ASSERT_FALSE(row->icon(0).isNull());
        const QFontMetrics metrics(window->lvEmply->font());
        const QAbstractItemView *view = window->lvEmply;
        const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        // Column 0 must be wider than the name's text plus the small icon size, and no narrower
        // than the view's size hint for that cell.
        EXPECT_GT(window->lvEmply->columnWidth(0), metrics.horizontalAdvance(row->text(0)) + icon);
        EXPECT_GE(window->lvEmply->columnWidth(0), view->sizeHintForIndex(view->model()->index(0, 0)).width());
    }
}

// The selected employee shows in the highlight colours with the name
// readable, also when the record editor has just closed over the list.
TEST_F(BrowserTest, TheSelectedRowStaysReadableWhenTheEditorCloses)
{
    addEmployees(1, 3, "0101", 2);
    open();
    window->CanEdit = window->CanNew = 1;
    window->resize(1000, 600);
    window->show();
    window->activateWindow();
    choose("财务部");
    window->lvEmply->setCurrentItem(window->lvEmply->topLevelItem(1));
    window->lvEmply->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(platform::hasListGridLines(window->lvEmply));

    // The editor is answered Rejected at once, so the list is checked just as the editor closes.
    dialogs.answerModal(QDialog::Rejected);
    window->EditEmployeeClick();
    QApplication::processEvents();
    QTreeWidgetItem *current = window->lvEmply->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->data(0, Qt::UserRole).toInt(), 2);
    ASSERT_TRUE(current->isSelected());
    // The colour group follows whether the window actually became active, since activateWindow
    // cannot force it.
    const QPalette::ColorGroup group = window->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QModelIndex name = window->lvEmply->model()->index(window->lvEmply->indexOfTopLevelItem(current), 0);
    const testing_support::CellLooks looks = testing_support::cellLooks(window->lvEmply, name);
    const QPalette palette = window->lvEmply->palette();
    EXPECT_TRUE(testing_support::nearlySameColour(looks.background, palette.color(group, QPalette::Highlight)))
        << qPrintable(looks.background.name());
    EXPECT_TRUE(testing_support::showsReadableText(looks, palette.color(group, QPalette::HighlightedText)));
}

// What the record editor saved shows when it closes: a new employee is
// listed and counted at once, and an edited one leaves the count of a
// department it has left.
TEST_F(BrowserTest, WhatTheEditorSavedIsListedAndCountedWhenItCloses)
{
    const double version = std::exchange(DbVersion, 8.6); // the editor reads its rights
    const auto restore = qScopeGuard([version] { DbVersion = version; });
    addEmployees(101, 103, "01", 2); // ids the new employee does not take
    open();
    window->CanEdit = window->CanNew = 1;
    choose("总部");
    ASSERT_EQ(ids(), range(101, 103));
    ASSERT_EQ(panel(3), "3 人");

    // The modal hook fills the editor as a user would and saves before accepting. Ok answers any
    // message box the save raises.
    dialogs.answerModal(QDialog::Accepted, [this](QDialog &d) {
        auto &editor = dynamic_cast<TFrmHumanDetail &>(d);
        editor.show(); // as it runs
        editor.edtEmplyNo->setText("900001");
        editor.edtName->setText("王新");
        editor.setBoxText("sSex", "男");
        editor.edtDept->setText("总部");
        editor.Lbl_sSortNo->setText("01");
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(editor.SBtn_SaveClick()) << dialogs.last().text.toStdString();
    });
    window->NewEmployeeClick();
    ASSERT_EQ(window->lvEmply->topLevelItemCount(), 4);
    EXPECT_EQ(window->lvEmply->findItems("王新", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(panel(1), "第 1-4 人");
    EXPECT_EQ(panel(2), "总部人数");
    EXPECT_EQ(panel(3), "4 人");

    window->lvEmply->setCurrentItem(window->lvEmply->topLevelItem(0));
    // The edit hook moves employee 101 to 02 directly in the database. After accept, 总部's list and
    // count drop back to three.
    dialogs.answerModal(QDialog::Accepted,
                        [this](QDialog &) { db().execute("UPDATE sthrEmployee SET sDeptNo='02' WHERE iEmplyID=101"); });
    window->EditEmployeeClick();
    EXPECT_EQ(ids().size(), 3);
    EXPECT_FALSE(ids().contains(101));
    EXPECT_EQ(panel(1), "第 1-3 人");
    EXPECT_EQ(panel(3), "3 人");
}

// Every page read, from the front or from the end, is the slice of the full
// list it stands for, with departments and classes interleaved by id.
TEST_F(BrowserTest, PagesReadFromEitherEndAreSlicesOfTheWholeSelection)
{
    {
        platform::Transaction t(db());
        // 157 rows spread over 0101, 01 and 02 by id mod 3, with every seventh id in class 3.
        for (int i = 1; i <= 157; ++i)
            db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sDeptNo,iflag) VALUES (:i,:n,:d,:f)",
                         {{"i", i}, {"n", QStringLiteral("员工%1").arg(i)},
                          {"d", i % 3 == 0 ? QStringLiteral("02") : (i % 3 == 1 ? QStringLiteral("0101") : QStringLiteral("01"))},
                          {"f", i % 7 == 0 ? 3 : 2}});
        t.commit();
    }
    const auto idsOf = [](const employee_page::Rows &rows) {
        int id = -1;
        for (int f = 0; f < rows.fields.size(); ++f)
            if (rows.fields.at(f).compare("iEmplyID", Qt::CaseInsensitive) == 0)
                id = f;
        QList<int> out;
        for (const QVariantList &row : rows.values)
            out << row.value(id).toInt();
        return out;
    };
    for (const employee_page::Selection &selection :
         {employee_page::Selection{2, "01"}, employee_page::Selection{2, ""}, employee_page::Selection{5, "0101"},
          employee_page::Selection{3, "02"}}) {
        const QList<int> all = idsOf(employee_page::readAll(dm(), employee_page::fullListSql(selection)));
        // For a selection with no department, pages are compared with listSql at a 1000 limit,
        // which holds every row, rather than with fullListSql.
        const QList<int> everyRow = selection.deptCode.isEmpty()
                                        ? idsOf(employee_page::readAll(dm(), employee_page::listSql(selection, 1000)))
                                        : all;
        for (const int size : {10, 20, 50}) {
            // end steps by one page up to the first multiple past the row count, so the last page
            // checked is partly filled.
            for (int end = size; end < everyRow.size() + size; end += size) {
                const employee_page::Page page = employee_page::readPage(dm(), selection, size, end);
                const QList<int> expected = everyRow.mid(page.plan.firstRow(), page.plan.shown);
                EXPECT_EQ(idsOf(page.rows), expected)
                    << selection.status << " " << selection.deptCode.toStdString() << " " << size << " " << end;
                // returned is the number of rows up to end, capped at the total.
                EXPECT_EQ(page.plan.returned, std::min(int(everyRow.size()), end));
            }
        }
    }
}

TEST(EmployeePage, FarPagesAreReadFromTheEnd)
{
    struct Case {
        int count, size, end;
        bool fromEnd;
        int offset, limit;
    };
    // With 120 rows, size 50 and end 100, rows 50-99 lie nearer the end, so the read runs
    // backwards, skips the last 20 and takes 50. End 150 shows rows 100-119, read from the end
    // with limit 20. With 150 rows and end 100, both sides are 50 away and the read runs from the
    // front at offset 50, so a tie reads forwards.
    for (const Case &c : {Case{120, 50, 50, false, 0, 50}, Case{120, 50, 100, true, 20, 50},
                          Case{120, 50, 150, true, 0, 20}, Case{100, 50, 100, true, 0, 50},
                          Case{100, 50, 50, false, 0, 50}, Case{101, 50, 100, true, 1, 50},
                          Case{150, 50, 100, false, 50, 50}, Case{30, 50, 50, false, 0, 30},
                          Case{0, 50, 50, false, 0, 0}, Case{100000, 50, 99950, true, 50, 50}}) {
        const employee_page::IdRead read =
            employee_page::idReadOf(employee_page::planPage(c.count, c.size, c.end), c.count);
        EXPECT_EQ(read.fromEnd, c.fromEnd) << c.count << " " << c.end;
        EXPECT_EQ(read.offset, c.offset) << c.count << " " << c.end;
        EXPECT_EQ(read.limit, c.limit) << c.count << " " << c.end;
    }
}

TEST(EmployeePage, PageSizeAndPlan)
{
    // Empty, zero, negative or non-numeric text falls back to 50.
    EXPECT_EQ(employee_page::pageSizeFrom(""), 50);
    EXPECT_EQ(employee_page::pageSizeFrom("0"), 50);
    EXPECT_EQ(employee_page::pageSizeFrom("-3"), 50);
    EXPECT_EQ(employee_page::pageSizeFrom("x"), 50);
    EXPECT_EQ(employee_page::pageSizeFrom("20"), 20);
    struct Case {
        int count, size, end, returned, shown;
    };
    // shown is the remainder of returned by size, or a full page when it divides evenly: 120 rows
    // to end 150 show 20, 100 rows show 50, and 75 of 200 show 25. No rows shows none.
    for (const Case &c : {Case{120, 50, 150, 120, 20}, Case{100, 50, 150, 100, 50}, Case{0, 50, 50, 0, 0},
                          Case{30, 50, 50, 30, 30}, Case{200, 50, 75, 75, 25}}) {
        const employee_page::PagePlan p = employee_page::planPage(c.count, c.size, c.end);
        EXPECT_EQ(p.returned, c.returned);
        EXPECT_EQ(p.shown, c.shown);
    }
}

} // namespace
