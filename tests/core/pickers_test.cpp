/*
 * Tests the department picker TFrmDeptSelect and the employee picker TFmEmpSelect against a small
 * database the fixture fills. The department picker builds its tree and DeptCodes from sthrDept.
 * On OK it reads the quota and the count of staff on the job for the chosen subtree. The employee
 * picker lists a department subtree filtered by the status box, or searches by name and number,
 * and copies the chosen row's fields when OK is pressed. Message boxes, modal runs and beeps go
 * through the test dialog service, which both checks them and answers them.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "support/data_module_fixture.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class PickerTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // limited fills iConFirmEC and limit fills iDeptEmCount; the quota tests show the limit counts
    // only when limited is 1.
    void addDept(const QString &code, const QString &name, int limited = 0, int limit = 0)
    {
        db().execute("INSERT INTO sthrDept (sDeptNo,sDept,iConFirmEC,iDeptEmCount) VALUES (:c,:n,:l,:m)",
                     {{"c", code}, {"n", name}, {"l", limited}, {"m", limit}});
    }
    void addEmployee(int id, const QString &name, const QString &no, const QString &deptNo, int flag,
                     const QString &sex = "男")
    {
        // sDept is looked up from sthrDept by number, so departments must be added before their
        // employees.
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,sSex,iflag) "
                     "VALUES (:id,:n,:no,:dn,(SELECT sDept FROM sthrDept WHERE sDeptNo=:dn),:s,:f)",
                     {{"id", id}, {"n", name}, {"no", no}, {"dn", deptNo}, {"s", sex}, {"f", flag}});
    }
    // 0001 生产部 (limit 3) > 000101 一车间, 000102 二车间 (limit 0); 0002 办公室 (no limit).
    void addDepartments()
    {
        addDept("0001", "生产部", 1, 3);
        addDept("000101", "一车间");
        addDept("000102", "二车间", 1, 0);
        addDept("0002", "办公室", 0, 8);
    }
    // Every status in 0001 and its children, and some in 0002.
    void addStaff()
    {
        // The flags cover 0 to 4. Flag 1 rows are the ones searches leave out, and the 0001
        // subtree holds one row of each flag.
        addEmployee(11, "张一", "A011", "000101", 2);
        addEmployee(3, "张二", "A003", "0001", 2);
        addEmployee(7, "李三", "A007", "000102", 3);
        addEmployee(8, "王四", "A008", "000101", 4);
        addEmployee(9, "赵五", "A009", "0001", 0);
        addEmployee(10, "删六", "A010", "0001", 1);
        addEmployee(12, "钱七", "B012", "0002", 2);
        addEmployee(13, "孙张", "B013", "0002", 3);
        addEmployee(14, "删张", "B014", "0002", 1);
        addEmployee(15, "O'Neil", "B'15", "0002", 2);
    }
    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
    {
        // Matches the exact text at any depth and takes the first hit; the names used here are
        // unique.
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    static QList<int> gridIds(TFmEmpSelect &picker)
    {
        QList<int> ids;
        // The ids are read in the picker query's own row order, which the expected lists compare
        // against.
        for (const QVariantList &row : picker.AQ_EmlistT.rows())
            ids << row.at(picker.AQ_EmlistT.fieldIndex("iEmplyID")).toInt();
        return ids;
    }
};

TEST_F(PickerTest, DepartmentPickerTreeCodesQuotaAndHeadcount)
{
    addDepartments();
    addStaff();
    TFrmDeptSelect picker;
    EXPECT_EQ(picker.windowTitle(), "选择部门");
    EXPECT_EQ(picker.size(), QSize(405, 429));
    ASSERT_EQ(picker.tvDept->topLevelItemCount(), 2);
    QTreeWidgetItem *production = picker.tvDept->topLevelItem(0);
    ASSERT_EQ(production->childCount(), 2);
    EXPECT_EQ(production->child(1)->text(0), "二车间");
    EXPECT_EQ(picker.tvDept->topLevelItem(1)->text(0), "办公室");
    EXPECT_EQ(picker.DeptCodes, QStringList({"0001", "000101", "000102", "0002"}));
    EXPECT_EQ(production->data(0, TDMhrms::ImageIndexRole).toInt(), 32);
    EXPECT_EQ(production->child(1)->data(0, TFrmDeptSelect::SelectedImageRole).toInt(), 33);

    picker.FormShow();
    EXPECT_TRUE(production->isExpanded());

    struct Case {
        QString name;
        QString code;
        int quota;
        int staff;
    };
    // Staff counts only flag 2 in the whole subtree. Production (0001) has 张二 in 0001 and 张一 in
    // 000101, so 2. Its limit of 3 applies because iConFirmEC is 1. 二车间 is limited with limit 0,
    // so quota 0, and its flag-3 employee is not counted. Unlimited departments give -1, even 办公室
    // with a stored limit of 8.
    const QList<Case> cases = {
        {"二车间", "000102", 0, 0},  // a limit of 0; its leaver is not counted
        {"生产部", "0001", 3, 2},    // the whole subtree, on the job only
        {"一车间", "000101", -1, 1}, // no limit
        {"办公室", "0002", -1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The result is reset each round, so Accepted proves this BtnOkClick accepted again.
        picker.setResult(QDialog::Rejected);
        picker.tvDept->setCurrentItem(node(picker.tvDept, c.name));
        picker.BtnOkClick();
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.SelectedDeptName(), c.name);
        EXPECT_EQ(TDMhrms::TreeNodeCode(picker.DeptCodes, picker.tvDept->selectedItems().value(0)), c.code);
        EXPECT_EQ(picker.SelectedDeptCode(), c.code);
        EXPECT_EQ(picker.DeptQuota, c.quota);
        EXPECT_EQ(picker.DeptStaffCount, c.staff);
    }
    EXPECT_TRUE(dialogs.seen().empty());

    // A department that went away meanwhile: no limit, nobody counted, still OK.
    db().execute("DELETE FROM sthrDept WHERE sDeptNo='0002'");
    db().execute("DELETE FROM sthrEmployee WHERE sDeptNo='0002'");
    picker.tvDept->setCurrentItem(node(picker.tvDept, "办公室"));
    picker.BtnOkClick();
    EXPECT_EQ(picker.DeptQuota, -1);
    EXPECT_EQ(picker.DeptStaffCount, 0);
}

TEST_F(PickerTest, DepartmentPickerWithoutSelectionOrDepartments)
{
    addDepartments();
    {
        TFrmDeptSelect picker;
        // OK with nothing selected shows an information box, and the picker stays open with result
        // 0.
        dialogs.answer(platform::Ok);
        picker.BtnOkClick();
        EXPECT_EQ(dialogs.last().text, "请选中一个部门！");
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);
        EXPECT_EQ(picker.result(), 0); // still open

        // Cancel through the dialog service: the caller's values stay.
        picker.DeptQuota = 42;
        // Cancel runs inside the modal run and leaves DeptQuota at the caller's 42.
        dialogs.answerModal(QDialog::Rejected, [](QDialog &d) { static_cast<TFrmDeptSelect &>(d).BtnCancelClick(); });
        EXPECT_EQ(platform::dialogs().runModal(picker), QDialog::Rejected);
        EXPECT_EQ(picker.DeptQuota, 42);
    }

    // An empty department table makes FormShow show the "no departments" prompt.
    db().execute("DELETE FROM sthrDept");
    {
        TFrmDeptSelect picker;
        dialogs.answer(platform::Ok);
        picker.FormShow();
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到【部门机构管理】设置部门信息");
    }

    // A failed tree query: the data module's box and a beep; departments that
    // could not be read are not said to be missing, and the picker does not open.
    db().execute("ALTER TABLE sthrDept RENAME TO sthrDeptGone");
    const std::size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    TFrmDeptSelect picker;
    EXPECT_FALSE(picker.Pick());
    ASSERT_EQ(dialogs.seen().size(), before + 1);
    EXPECT_EQ(dialogs.seen()[before].text, "打开数据库出现错误！");
    EXPECT_EQ(dialogs.seen()[before].caption, "错误");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(picker.tvDept->topLevelItemCount(), 0);
}

TEST_F(PickerTest, EmployeePickerListsEachStatusOfADepartmentSubtree)
{
    addDepartments();
    addStaff();
    TFmEmpSelect picker;
    EXPECT_EQ(picker.windowTitle(), "员工选择");
    EXPECT_EQ(picker.CbB_HumSort->currentText(), "在职人员");
    EXPECT_EQ(picker.AddAllNode, 0);
    picker.FormShow();
    ASSERT_EQ(picker.TV_left->topLevelItemCount(), 2);
    EXPECT_TRUE(picker.TV_left->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(picker.AQ_EmlistT.isActive());

    // Status index to employees in the 0001 subtree: 0 gives every flag but 1, and 1 to 4 give
    // flags 2, 3, 4 and 0. For example, index 2 gives only 李三 (id 7, flag 3).
    const QList<std::pair<int, QList<int>>> cases = {
        {0, {3, 7, 8, 9, 11}}, {1, {3, 11}}, {2, {7}}, {3, {8}}, {4, {9}},
    };
    for (const auto &[status, ids] : cases) {
        SCOPED_TRACE(status);
        picker.CbB_HumSort->setCurrentIndex(status);
        // Changing the status does not query; only the tree click below re-runs the list with the
        // current status.
        EXPECT_FALSE(picker.AQ_EmlistT.isActive()) << "the status box alone does not query again";
        picker.TV_left->setCurrentItem(node(picker.TV_left, "生产部"));
        picker.TV_leftClick();
        EXPECT_EQ(gridIds(picker), ids);
        // Closing the query makes the isActive check of the next round meaningful.
        picker.AQ_EmlistT.close();
    }

    picker.CbB_HumSort->setCurrentIndex(1);
    picker.TV_left->setCurrentItem(node(picker.TV_left, "一车间"));
    picker.TV_leftClick();
    EXPECT_EQ(gridIds(picker), QList<int>({11}));

    // The grid shows three columns with fixed headers and widths, and the first row has a grey
    // background.
    QAbstractItemModel *grid = picker.DBG_Main->model();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), "人员编号");
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), "姓名");
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), "部门");
    EXPECT_EQ(picker.DBG_Main->columnWidth(0), 68);
    EXPECT_EQ(picker.DBG_Main->columnWidth(2), 80);
    EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), "张一");
    EXPECT_EQ(grid->data(grid->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(238, 238, 238));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PickerTest, EmployeePickerSearchesByNumberOrName)
{
    addDepartments();
    addStaff();
    TFmEmpSelect picker;
    picker.FormShow();
    EXPECT_EQ(picker.Edt_SearchEm->text(), "按姓名编号查询");
    // The first Enter clears the prompt text in the box.
    picker.Edt_SearchEmEnter();
    EXPECT_EQ(picker.Edt_SearchEm->text(), "");

    dialogs.answer(platform::Ok);
    // Blank input shows "请输入查询条件" and runs no query. It is the only box in this test, as the final
    // count checks.
    picker.Edt_SearchEm->setText("   ");
    picker.SBtn_SearchEmClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请输入查询条件");

    const QList<std::pair<QString, QList<int>>> cases = {
        {"张", {3, 11, 13}},  // names, any status and department, deleted left out
        {"01", {11, 12, 13}}, // part of a number
        {"b'", {15}},         // a quote is only a character, letter case ignored
        {"无此人", {}},
    };
    for (const auto &[text, ids] : cases) {
        SCOPED_TRACE(text.toStdString());
        picker.Edt_SearchEm->setText(text);
        Q_EMIT picker.Edt_SearchEm->returnPressed(); // Enter presses "查询"
        EXPECT_TRUE(picker.AQ_EmlistT.isActive());
        EXPECT_EQ(gridIds(picker), ids);
    }
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

TEST_F(PickerTest, EmployeePickerConfirmsTheChosenRow)
{
    addDepartments();
    addStaff();
    TFmEmpSelect picker;
    picker.FormShow();
    // OK stays disabled until a grid cell is clicked.
    EXPECT_FALSE(picker.BBT_Ok->isEnabled());

    // No query yet, or a search without hits: "确认" does nothing.
    picker.BBT_OkClick();
    // A search with no hits, then a cell click, enables OK, but OK neither closes the picker nor
    // sets EmplyID.
    picker.SearchEmployees("无此人", 10);
    picker.DBG_MainCellClick();
    EXPECT_TRUE(picker.BBT_Ok->isEnabled());
    picker.BBT_OkClick();
    EXPECT_EQ(picker.result(), 0);
    EXPECT_EQ(picker.EmplyID, 0);

    // Chosen by a double-click on the second row, through the dialog service.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &p = static_cast<TFmEmpSelect &>(d);
        // The "张" search gives ids 3, 11, 13 in that order, so row 1 is id 11, whose fields are
        // checked after the run.
        p.SearchEmployees("张", 10);
        p.DBG_Main->setCurrentIndex(p.DBG_Main->model()->index(1, 0));
        p.DBG_MainCellClick();
        p.DBG_MainDblClick();
        EXPECT_EQ(p.result(), QDialog::Accepted);
    });
    EXPECT_EQ(platform::dialogs().runModal(picker), QDialog::Accepted);
    EXPECT_EQ(picker.EmplyID, 11);
    EXPECT_EQ(picker.EmplyNo, "A011");
    EXPECT_EQ(picker.EmplyName, "张一");
    EXPECT_EQ(picker.EmplySex, "男");
    EXPECT_EQ(picker.EmplyDept, "一车间");
    EXPECT_EQ(picker.EmplyDeptNo, "000101");

    // "退出" leaves the results empty.
    TFmEmpSelect other;
    other.SearchEmployees("张", 10);
    other.BBT_ExitClick();
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_EQ(other.EmplyID, 0);
    EXPECT_EQ(other.EmplyName, "");

    // A row gone before the re-read closes with Cancel.
    TFmEmpSelect third;
    // OK re-reads the chosen row. When that row was deleted meanwhile, the picker closes with
    // Rejected.
    third.SearchEmployees("钱七", 10);
    db().execute("DELETE FROM sthrEmployee WHERE iEmplyID=12");
    third.BBT_OkClick();
    EXPECT_EQ(third.result(), QDialog::Rejected);
}

TEST_F(PickerTest, EmployeePickerFailuresAndAnEmptyTree)
{
    {
        TFmEmpSelect picker;
        // With no departments, FormShow shows this picker's own wording of the prompt.
        dialogs.answer(platform::Ok);
        picker.FormShow();
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
    }
    addDepartments();
    addStaff();
    TFmEmpSelect picker;
    picker.FormShow();
    picker.SearchEmployees("张", 10);
    // The second search fails on the renamed table. It shows the access error, leaves the grid
    // empty and keeps the picker open.
    db().execute("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeGone");
    dialogs.answer(platform::Ok);
    picker.SearchEmployees("张", 10);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(picker.DBG_Main->model()->rowCount(), 0);
    EXPECT_EQ(picker.result(), 0);
}

} // namespace
