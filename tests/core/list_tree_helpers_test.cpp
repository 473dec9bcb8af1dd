/*
 * Tests the TDMhrms helpers behind tree and list widgets against a database that is opened for
 * each test. They cover department and code trees built from table rows, employee lists filtered
 * by status, sorting of lists and query grids, pinyin-initial matching, info tips and check-box
 * helpers. Tree building appends each code to a list in the same depth-first order as the nodes,
 * so TreeAbsoluteIndex and TreeNodeCode can map a node back to its code. A failed read is reported
 * through the fixture's `dialogs` and leaves the widgets as they were, while FillCodeTree lets the
 * database error propagate.
 */
#include "core/datamodule/dm_hrms.h"
#include "platform/db/record_set.h"
#include "platform/widgets/query_grid_model.h"
#include "support/data_module_fixture.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// SetUp opens the database that each test writes into; db() is the data module's HR connection.
class ListTreeTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addDept(const QString &code, const QString &name)
    {
        db().execute("INSERT INTO sthrDept (sDeptNo,sDept) VALUES (:c,:n)", {{"c", code}, {"n", name}});
    }
    // Inserts an employee with the title 职员 and an employee number of "E" plus the id, e.g. id 3
    // gives "E3".
    void addEmployee(int id, const QString &name, const QString &sex, const QString &deptNo, const QString &dept,
                     int flag)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sSex,sDeptNo,sDept,sEmplyNo,sTitle,iflag) "
                     "VALUES (:id,:n,:s,:dn,:d,:no,'职员',:f)",
                     {{"id", id}, {"n", name}, {"s", sex}, {"dn", deptNo}, {"d", dept},
                      {"no", QString("E%1").arg(id)}, {"f", flag}});
    }
    // Texts of column `c` over top-level items only.
    static QStringList column(const QTreeWidget &list, int c)
    {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(c);
        return out;
    }
    // Appends the node, then its children, giving pre-order.
    static void walk(QTreeWidgetItem *node, QList<QTreeWidgetItem *> &out)
    {
        out << node;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), out);
    }
    // Lists every item in depth-first pre-order, the order the tests expect TreeAbsoluteIndex to
    // count in.
    static QList<QTreeWidgetItem *> depthFirst(QTreeWidget &tree)
    {
        QList<QTreeWidgetItem *> out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            walk(tree.topLevelItem(i), out);
        return out;
    }
};

TEST_F(ListTreeTest, DepartmentTreeHangsCodesByLevelAndKeepsTheCodeListInStep)
{
    // Departments are inserted out of code order, and each level adds two characters, e.g. "0002"
    // goes under "00" and "000201" under "0002".
    addDept("0002", "生产部");
    addDept("00", "总公司");
    addDept("000201", "一车间");
    addDept("0001", "办公室");
    addDept("000301", "无上级的科室"); // "0003" does not exist: no node in its level slot
    addDept("00020101", "一班");

    QTreeWidget tree;
    QStringList codes;
    ASSERT_TRUE(dm().BuildDeptTree(&tree, codes));

    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree.topLevelItem(0);
    EXPECT_EQ(top->text(0), "总公司");
    // The top node carries image index 32 in the data module's image role.
    EXPECT_EQ(top->data(0, TDMhrms::ImageIndexRole).toInt(), 32);
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), "办公室");
    EXPECT_EQ(top->child(1)->text(0), "生产部");
    EXPECT_EQ(top->child(1)->child(0)->text(0), "一车间");
    EXPECT_EQ(top->child(1)->child(0)->child(0)->text(0), "一班");
    // "0003" is missing: its level slot still holds "0002", and without a
    // prefix test "000301" hangs under that node.
    EXPECT_EQ(top->child(1)->childCount(), 2);

    // Codes come in code order, which is also the nodes' depth-first order, so entry i holds the
    // code of the i-th node.
    EXPECT_EQ(codes, QStringList({"00", "0001", "0002", "000201", "00020101", "000301"}));
    const QList<QTreeWidgetItem *> nodes = depthFirst(tree);
    for (int i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(TDMhrms::TreeAbsoluteIndex(nodes[i]), i) << nodes[i]->text(0).toStdString();
    const QHash<QString, QString> codeOf{{"总公司", "00"}, {"办公室", "0001"}, {"生产部", "0002"},
                                         {"一车间", "000201"}, {"一班", "00020101"}, {"无上级的科室", "000301"}};
    for (QTreeWidgetItem *node : nodes)
        EXPECT_EQ(TDMhrms::TreeNodeCode(codes, node), codeOf.value(node->text(0)));
    // A null item has index -1.
    EXPECT_EQ(TDMhrms::TreeAbsoluteIndex(nullptr), -1);
}

TEST_F(ListTreeTest, DepartmentTreeMakesRowsWithAnEmptyParentSlotTopLevelAndReportsAFailedRead)
{
    addDept("00", "总公司");
    // Neither "0001" nor "000101" exists, so the parent slot of "00010101" is empty and it becomes
    // top level.
    addDept("00010101", "孤立的班组");
    QTreeWidget tree;
    QStringList codes{"xx"};
    // A pre-existing item and code show what a successful build replaces.
    new QTreeWidgetItem(&tree, QStringList{"已有"});
    // A read that succeeds replaces what the tree showed, codes in step.
    ASSERT_TRUE(dm().BuildDeptTree(&tree, codes));
    EXPECT_EQ(column(tree, 0), QStringList({"总公司", "孤立的班组"}));
    EXPECT_EQ(codes, QStringList({"00", "00010101"}));

    // A failed read adds nothing and keeps what the tree showed.
    db().execute("DROP TABLE sthrDept");
    QTreeWidget other;
    QStringList otherCodes;
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(dm().BuildDeptTree(&other, otherCodes));
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "打开数据库出现错误！");
    EXPECT_EQ(other.topLevelItemCount(), 0);
    EXPECT_TRUE(otherCodes.isEmpty());
    // The query used for the read is closed after the failure.
    EXPECT_FALSE(dm().ADOQueryOA1.isActive());
    dialogs.answer(platform::Ok);
    // A failed rebuild of the filled tree keeps both its items and its codes.
    EXPECT_FALSE(dm().BuildDeptTree(&tree, codes));
    EXPECT_EQ(column(tree, 0), QStringList({"总公司", "孤立的班组"}));
    EXPECT_EQ(codes, QStringList({"00", "00010101"}));
}

TEST_F(ListTreeTest, CodePrefixTreeTestsThePrefixOfTheNodeInTheLevelSlot)
{
    QTreeWidget tree;
    auto *root = new QTreeWidgetItem(&tree, QStringList{"全部"});
    QStringList codes{"root"};
    // Codes are appended after the existing "root" entry. A row goes under the node in its level
    // slot only when its code begins with that node's code; otherwise it goes under `root`.
    dm().FillCodeTree(&tree, root, "sCode", "sName",
                      "select '01' as sCode, '甲' as sName union all select '0101','甲一' "
                      "union all select '0201','乙一' union all select '3','数字'",
                      codes);
    EXPECT_EQ(codes, QStringList({"root", "01", "0101", "0201", "3"}));
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "甲");
    EXPECT_EQ(root->child(0)->child(0)->text(0), "甲一"); // begins with "01"
    EXPECT_EQ(root->child(1)->text(0), "乙一");            // does not: under the given parent
    // Code-tree nodes carry image index 4.
    EXPECT_EQ(root->child(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 4);
    // The query is closed after filling.
    EXPECT_FALSE(dm().ADOQueryHrm1.isActive());

    QTreeWidget top;
    QStringList topCodes;
    // With a null parent, a row that finds no prefix match goes to the top level.
    dm().FillCodeTree(&top, nullptr, "c", "t", "select '0201' as c, 'x' as t", topCodes);
    EXPECT_EQ(top.topLevelItemCount(), 1);

    // Unlike BuildDeptTree, a failed read here throws DbError rather than showing a dialog.
    EXPECT_THROW(dm().FillCodeTree(&top, nullptr, "c", "t", "select * from nosuch", topCodes), platform::DbError);
}

TEST_F(ListTreeTest, EmployeeListsRunTheStatementOfEachStatus)
{
    const struct {
        int status;
        const char *statement;
    } cases[] = {
        {0, "SELECT * FROM sthrEmployee  WHERE (iflag=0 AND sDeptNo LIKE '0001%') ORDER BY iEmplyId"},
        {2, "SELECT * FROM sthrEmployee  WHERE (iflag=2 AND sDeptNo LIKE '0001%') ORDER BY iEmplyId"},
        {3, "SELECT * FROM sthrEmployee  WHERE (iflag=3 AND sDeptNo LIKE '0001%') ORDER BY iEmplyId"},
        {4, "SELECT * FROM sthrEmployee  WHERE (iflag=4  AND sDeptNo LIKE '0001%') ORDER BY iEmplyId"},
        {5, "SELECT * FROM sthrEmployee  WHERE (iflag<>1  AND sDeptNo LIKE '0001%') ORDER BY iEmplyId"},
    };
    // Each status gives its own iflag test, and status 5 selects every iflag but 1; statements are
    // compared character for character, doubled spaces included.
    for (const auto &c : cases) {
        QTreeWidget list;
        QString sql = "old";
        dm().ListEmployeesByStatus(&list, "0001", c.status, sql);
        EXPECT_EQ(sql, QString::fromUtf8(c.statement)) << c.status;
    }

    QTreeWidget list;
    QString sql;
    // A quote in the code is doubled inside the LIKE literal, and no dialog appears.
    dm().ListEmployeesByStatus(&list, "00'01", 5, sql);
    EXPECT_EQ(sql, "SELECT * FROM sthrEmployee  WHERE (iflag<>1  AND sDeptNo LIKE '00''01%') ORDER BY iEmplyId");
    EXPECT_TRUE(dialogs.seen().empty());

    // With status 1 the text is taken as a statement and stored trimmed.
    dm().ListEmployeesByStatus(&list, "  select * from sthrEmployee where iEmplyID=7  ", 1, sql);
    EXPECT_EQ(sql, "select * from sthrEmployee where iEmplyID=7");
}

TEST_F(ListTreeTest, EmployeeListRowsCarryDataImagesAndComeInIdOrder)
{
    addEmployee(3, "张三", "男", "0001", "办公室", 2);
    addEmployee(1, "李四", "女", "000101", "文书科", 0);
    addEmployee(2, "王五", "女", "0001", " 未分部门 ", 3);
    addEmployee(4, "赵六", "男", "0001", "办公室", 4);
    addEmployee(5, "已删", "男", "0001", "办公室", 1);
    addEmployee(6, "外人", "男", "0002", "生产部", 2);

    QTreeWidget list;
    list.setColumnCount(4);
    QString sql;
    dm().ListEmployeesByStatus(&list, "0001", 5, sql);
    // Status 5 keeps 0001 and its sub-department 000101 through the LIKE prefix, drops the iflag 1
    // row and the 0002 row, and orders by id.
    EXPECT_EQ(column(list, 0), QStringList({"李四", "王五", "张三", "赵六"}));
    EXPECT_EQ(column(list, 1), QStringList({"E1", "E2", "E3", "E4"}));
    EXPECT_EQ(column(list, 2), QStringList({"文书科", " 未分部门 ", "办公室", "办公室"}));
    EXPECT_EQ(column(list, 3), QStringList({"职员", "职员", "职员", "职员"}));
    const int ids[] = {1, 2, 3, 4};
    const int rowImages[] = {3, 46, 2, 2};   // woman, no department beats woman, man, man
    const int flagImages[] = {46, 47, -1, 43}; // iflag 0, 3, 2, 4
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem *item = list.topLevelItem(i);
        // Qt::UserRole holds the employee id.
        EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), ids[i]);
        EXPECT_EQ(item->data(0, TDMhrms::ImageIndexRole).toInt(), rowImages[i]) << i;
        EXPECT_EQ(item->data(1, TDMhrms::ImageIndexRole).toInt(), flagImages[i]) << i;
        // A flag image of -1 leaves the column without an icon.
        EXPECT_EQ(item->icon(1).isNull(), flagImages[i] < 0);
    }

    // Status 2 in 0001 leaves only employee 3, because employee 6 is in 0002.
    dm().ListEmployeesByStatus(&list, "0001", 2, sql);
    EXPECT_EQ(column(list, 0), QStringList({"张三"}));

    dialogs.answer(platform::Ok);
    // A failing statement shows the access error, keeps the list as it was and closes the query.
    dm().ListEmployeesByStatus(&list, "select * from nosuch", 1, sql);
    EXPECT_EQ(column(list, 0), QStringList({"张三"}));
    EXPECT_EQ(sql, "select * from nosuch");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_FALSE(dm().ADOQueryHrm1.isActive());
}

TEST_F(ListTreeTest, ColumnClicksFlipOneDirectionFlagAndSortInCodePage936Order)
{
    QTreeWidget list;
    list.setHeaderLabels({"姓名", "工号"});
    const QStringList rows[] = {{"张三", "3"}, {"abc", "10"}, {"李四", "2"}, {"ABD", "1"}, {"王五", "20"}, {"Abc", "4"}};
    for (const QStringList &row : rows)
        new QTreeWidgetItem(&list, row);
    // An icon on the second header stands for an earlier sort, so the test can check that a new
    // sort clears it.
    list.headerItem()->setIcon(1, dm().ilCommon.icon(5));
    // The same item must still be current after sorting.
    list.setCurrentItem(list.topLevelItem(2)); // 李四

    int sortColumn = -1;
    bool ascending = false;
    // A click on a new column sets that column and sorts ascending.
    dm().ListColumnClick(sortColumn, ascending, &list, 0);
    EXPECT_TRUE(ascending);
    EXPECT_EQ(sortColumn, 0);
    // Latin before Chinese, case ignored (abc and Abc keep their order),
    // Chinese by pinyin: 李 before 王 before 张.
    EXPECT_EQ(column(list, 0), QStringList({"abc", "Abc", "ABD", "李四", "王五", "张三"}));
    EXPECT_TRUE(list.headerItem()->icon(1).isNull());
    EXPECT_EQ(list.currentItem()->text(0), "李四");

    // A second click on the same column flips the direction.
    dm().ListColumnClick(sortColumn, ascending, &list, 0);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(column(list, 0), QStringList({"张三", "王五", "李四", "ABD", "abc", "Abc"}));

    // A different column starts ascending again.
    dm().ListColumnClick(sortColumn, ascending, &list, 1);
    EXPECT_TRUE(ascending);
    EXPECT_EQ(sortColumn, 1);
    EXPECT_EQ(column(list, 1), QStringList({"1", "10", "2", "20", "3", "4"})); // digits compare as text

    // ListCompare is negative for "1" before "10" when ascending and changes sign when descending.
    EXPECT_LT(TDMhrms::ListCompare(1, true, list.topLevelItem(0), list.topLevelItem(1)), 0);
    EXPECT_GT(TDMhrms::ListCompare(1, false, list.topLevelItem(0), list.topLevelItem(1)), 0);
}

TEST_F(ListTreeTest, GridSortMarksTheClickedTitleAndRestoresTheOthers)
{
    addEmployee(1, "张三", "男", "0001", "办公室", 2);
    addEmployee(2, "李四", "女", "0001", "办公室", 2);
    addEmployee(3, "王五", "男", "0001", "办公室", 2);
    platform::Query query(db());
    query.setSql("select iEmplyID, sName from sthrEmployee order by iEmplyID");
    query.open();
    platform::QueryTableModel model(query);
    model.refresh();
    platform::QuerySortProxy proxy;
    proxy.setSourceModel(&model);
    QTableView grid;
    grid.setModel(&proxy);
    const QStringList saved{"编号", "姓名"};
    for (int i = 0; i < saved.size(); ++i)
        proxy.setHeaderData(i, Qt::Horizontal, saved[i]);

    auto titles = [&] {
        return QStringList{proxy.headerData(0, Qt::Horizontal).toString(),
                           proxy.headerData(1, Qt::Horizontal).toString()};
    };
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < proxy.rowCount(); ++r)
            out << proxy.index(r, 1).data().toString();
        return out;
    };

    // `ascending` gives the direction of this click: each call sorts that way, marks the title △
    // or ▽, restores the other titles and flips the flag for the next click.
    bool ascending = true;
    dm().SortQueryByColumn(ascending, saved, &grid, query, 1);
    EXPECT_EQ(titles(), QStringList({"编号", "姓名△"}));
    EXPECT_EQ(names(), QStringList({"李四", "王五", "张三"}));
    EXPECT_FALSE(ascending);

    dm().SortQueryByColumn(ascending, saved, &grid, query, 1);
    EXPECT_EQ(titles(), QStringList({"编号", "姓名▽"}));
    EXPECT_EQ(names(), QStringList({"张三", "王五", "李四"}));

    // The flag is true again after the descending click, so column 0 sorts by id ascending and the
    // 姓名 title loses its mark.
    dm().SortQueryByColumn(ascending, saved, &grid, query, 0);
    EXPECT_EQ(titles(), QStringList({"编号△", "姓名"}));
    EXPECT_EQ(names(), QStringList({"张三", "李四", "王五"}));
    EXPECT_FALSE(ascending);

    // With the query closed nothing is sorted, the flag stays as it was and the titles keep their
    // marks.
    query.close();
    dm().SortQueryByColumn(ascending, saved, &grid, query, 1);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(titles(), QStringList({"编号△", "姓名"}));
}

TEST_F(ListTreeTest, GridSortOrdersFormattedNumbersByTheirValue)
{
    for (const auto &[id, score] : {std::pair{1, 32.5}, {2, 3.0}, {3, 1234.5}}) {
        addEmployee(id, QString("员工%1").arg(id), "男", "0001", "办公室", 2);
        db().execute("UPDATE sthrEmployee SET fTitleCount=:s WHERE iEmplyID=:i", {{"s", score}, {"i", id}});
    }
    platform::RecordSet set(db());
    set.setSql("select iEmplyID, fTitleCount from sthrEmployee order by iEmplyID");
    set.open();
    // The display format turns values into texts such as "32.5000"; sorting them as text would put
    // "1234.5000" first.
    set.setDisplayFormat("fTitleCount", "0.0000");
    platform::QueryTableModel model(set);
    model.refresh();
    platform::QuerySortProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(1, Qt::AscendingOrder);
    QStringList shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown << proxy.index(r, 1).data().toString();
    // Values sort by number: 3 < 32.5 < 1234.5.
    EXPECT_EQ(shown, QStringList({"3.0000", "32.5000", "1234.5000"}));
}

TEST(PinyinTest, InitialsFollowTheFirstLevelRangesAndLeaveOtherCodesAlone)
{
    const struct {
        const char *hex;
        const char *expected; // hex of the result
    } cases[] = {
        {"b0a1", "41"}, {"b0c4", "41"}, {"b0c5", "42"}, {"b9fd", "47"}, {"b9fe", "48"}, {"bbf6", "48"},
        {"bbf7", "4a"}, {"c5bd", "4f"}, {"c5be", "50"}, {"d4d0", "59"}, {"d4d1", "5a"}, {"d7f9", "5a"},
        {"b0a0", "b0a0"}, {"d7fa", "d7fa"}, {"d8a1", "d8a1"}, {"4142", "4142"}, {"41", "41"},
    };
    // Each two-byte input inside a range becomes a single-byte result; inputs outside the ranges
    // and single bytes come back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(CharPinyinInitial(QByteArray::fromHex(c.hex)).toHex(), QByteArray(c.expected)) << c.hex;
}

TEST(PinyinTest, NamesMatchTypedInitialsCharacterByCharacter)
{
    const struct {
        const char *name;
        const char *typed;
        bool match;
    } cases[] = {
        {"张三", "zs", true},  {"张三", "ZS", true},     {"张三", "z", true},     {"张三", "s", false},
        {"张三", "", false},   {"张三", "zsx", false},   {"亍三", "亍s", true},   {"亍三", "s", false},
        {"TOM", "tom", true},  {"Tom", "t", true},       {"Tom", "to", false},    {"A张三", "azs", true},
        {"张A三", "zas", true}, {"王1五", "w1w", true},  {"😀张", "😀z", true}, {"", "a", false},
    };
    // Each typed character matches one name character: Chinese characters by initial, Latin
    // letters ignoring case, anything else only itself. Empty input fails, and so does input
    // longer than the name; shorter input matches as a prefix.
    for (const auto &c : cases)
        EXPECT_EQ(TDMhrms::PinyinPrefixMatch(QString::fromUtf8(c.name), QString::fromUtf8(c.typed)), c.match)
            << c.name << " / " << c.typed;
}

TEST_F(ListTreeTest, PinyinLookupSelectsTheFirstMatchingEmployeeName)
{
    QTreeWidget list;
    list.setHeaderLabels({"工号", "员工姓名"});
    for (const auto &[no, name] : {std::pair{"1", "王五"}, {"2", " 李四 "}, {"3", "刘胜"}, {"4", "李松"}})
        new QTreeWidgetItem(&list, QStringList{no, QString::fromUtf8(name)});

    // Empty input selects nothing.
    dm().LocateByPinyin(&list, "");
    EXPECT_TRUE(list.selectedItems().isEmpty());
    // " 李四 " matches despite its spaces, and it comes before 李松 in the list.
    dm().LocateByPinyin(&list, "ls");
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().first()->text(0), "2");
    // "lso" matches no name, and the earlier selection stays.
    dm().LocateByPinyin(&list, "lso");
    EXPECT_EQ(list.selectedItems().first()->text(0), "2");

    QTreeWidget other;
    other.setHeaderLabels({"姓名"});
    new QTreeWidgetItem(&other, QStringList{"李四"});
    // Without a column titled 员工姓名, nothing is searched.
    dm().LocateByPinyin(&other, "ls");
    EXPECT_TRUE(other.selectedItems().isEmpty());
}

TEST_F(ListTreeTest, InfoTipPutsThreeColumnsOnTheFirstLineAndOneOnEachFurther)
{
    QTreeWidget list;
    list.setHeaderLabels({"姓名", "工号", "部门", "职务", "电话", "邮箱"});
    auto *item = new QTreeWidgetItem(&list, QStringList{"张三", "001", "办公室", "经理", "123", "a@b"});
    QFont font = list.font();
    font.setPointSize(14);
    list.setFont(font);

    QString tip;
    // Columns after the third go on lines of their own, separated by \r, and the list's font is
    // set to 9 points.
    dm().ListInfoTip(&list, item, tip);
    EXPECT_EQ(tip, "【姓名】：张三   【工号】：001   【部门】：办公室\r【职务】：经理\r【电话】：123\r【邮箱】：a@b");
    EXPECT_EQ(list.font().pointSize(), 9);

    QTreeWidget narrow;
    narrow.setHeaderLabels({"姓名", "工号"});
    auto *row = new QTreeWidgetItem(&narrow, QStringList{"李四", "002"});
    EXPECT_EQ(TDMhrms::ListInfoTipText(&narrow, row), "【姓名】：李四   【工号】：002");
}

TEST_F(ListTreeTest, CheckHelpersActOnlyInModeZero)
{
    QTreeWidget list;
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(&list, QStringList{QString::number(i)});
    EXPECT_EQ(TDMhrms::CheckedCount(&list), 0);
    list.topLevelItem(0)->setCheckState(0, Qt::Checked);
    list.topLevelItem(1)->setCheckState(0, Qt::Unchecked);

    // Mode 1 changes nothing for either helper.
    TDMhrms::InvertChecks(&list, 1);
    TDMhrms::CheckAllItems(&list, 1);
    EXPECT_EQ(TDMhrms::CheckedCount(&list), 1);

    // Mode 0 inverts each item: the checked one becomes unchecked, while the unchecked one and the
    // one with no check state become checked, giving 2.
    TDMhrms::InvertChecks(&list, 0);
    EXPECT_EQ(TDMhrms::CheckedCount(&list), 2);
    EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Unchecked);

    // Mode 0 checks every item.
    TDMhrms::CheckAllItems(&list, 0);
    EXPECT_EQ(TDMhrms::CheckedCount(&list), 3);

    QTreeWidget empty;
    EXPECT_EQ(TDMhrms::CheckedCount(&empty), 0);
}

} // namespace
