// The writes of the employee windows over a row another copy of the program
// (a connection of its own) changed or deleted after this copy read it: each
// is refused with the one box, and the table stays as the other copy left
// it. Runs on whichever engine the test environment gives.
#include "core/datamodule/dm_hrms.h"
#include "employees/browser/status_writes.h"
#include "employees/departments/dept_store.h"
#include "employees/editor/sub_record_store.h"
#include "employees/transfers/transfer_store.h"
#include "employees/workage/work_age_store.h"
#include "platform/db/row_version.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ec = employee_commands;

namespace {

// SetUp opens the database. Each test then calls reset() to empty and reseed the tables the writes
// touch, and the shared check is handed reset() as its way to restore those rows.
class EmployeeWritesOverAnotherCopyTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    employees::DeptStore depts()
    {
        // The department store draws new serial numbers through the data module for the counter
        // type it passes.
        return employees::DeptStore(db(), [this](int type) { return dm().NextSerialNo(type); });
    }
    void reset()
    {
        // The tables are emptied before seeding, so the same ids and serials come back however
        // often reset runs.
        for (const char *table : {"sthrDept", "sthrEmployee", "sthrEmplyPosChange", "hrDeptMg", "sthrEmplyWorkExp"})
            db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // The seed holds three departments, 张三 in 财务部 (0101) and 李四 in 工厂 (02), one transfer of
        // 李四, one change of 财务部 (sNo C1), and one work experience of 张三, and it sets counter type
        // 8 to 100.
        for (const char *sql :
             {"INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (1,'01','总部','Z1'),(2,'0101','财务部','C1'),"
              "(3,'02','工厂','G1')",
              "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag,sTitle,sWorkTime,sInTime,iWorkAge,"
              "iWorkAgeInCorp) VALUES (1,'张三','A1','0101','财务部',4,'会计','2000-01-01','2010-01-01',7,7),"
              "(2,'李四','B1','02','工厂',2,'工人','2001-01-01','2011-01-01',7,7)",
              "INSERT INTO sthrEmplyPosChange (iPosChangeID,iEmplyID,sDeptNo,sChangeType,sDept,sTime,sReason) VALUES "
              "(5,2,'02','平级','工厂','2026-01-01','工作需要')",
              "INSERT INTO hrDeptMg (iID,sNo,sChange,sDate) VALUES (6,'C1','部门成立','2020-01-01')",
              "INSERT INTO sthrEmplyWorkExp (iWorkExpID,iEmplyID,sBeginDate,sWorkCorp) VALUES (7,1,'2000-01-01','旧厂')",
              "UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=8"})
            db().execute(QString::fromUtf8(sql));
    }
    // The refusal's text of a write that throws it, "" when it landed.
    static QString refusalOf(const std::function<void()> &write)
    {
        // Only the record-changed refusal is caught here; any other exception still fails the
        // test.
        try {
            write();
        } catch (const platform::RecordChangedError &e) {
            return e.detail();
        }
        return {};
    }
    template <typename T>
    static QString told(const platform::Outcome<T> &outcome)
    {
        // Some writes report through an Outcome instead of throwing. This gives empty when the
        // write succeeded and the notice's text otherwise, so both kinds compare against one
        // refusal text.
        return outcome ? QString() : outcome.notice().text;
    }
    platform::RowVersion listedStatusOf(int id)
    {
        // Builds the version as a list would show it: the employee's id with his present iflag,
        // read now, before the other copy writes.
        return ec::listedStatus(id, db().scalar("SELECT iflag FROM sthrEmployee WHERE iEmplyID=:i", {{"i", id}}));
    }
    employees::TransferEmployee listedInFactory()
    {
        // Returns the first employee listed under department 02, which the seed makes 李四; an empty
        // list gives a default-constructed entry.
        return employees::TransferStore(db()).EmployeesOfNode("02", 0).value(0);
    }
};

TEST_F(EmployeeWritesOverAnotherCopyTest, EveryWriteOverAnotherCopysChangeIsRefused)
{
    // Each case names the table and the statement of the other copy. Its outer lambda reads what
    // this copy would list, and the lambda it returns makes the write later and gives back the
    // refusal's text, or empty if the write landed.
    const std::vector<AnotherCopyCase> cases{
        {"status move", "sthrEmployee", "UPDATE sthrEmployee SET iflag=3 WHERE iEmplyID=1",
         [&] {
             const platform::RowVersion listed = listedStatusOf(1);
             // The version is captured by value, so the deferred write sends the version read
             // here, from before the other copy's change.
             return [=, this] { return refusalOf([&] { (void)ec::moveEmployees(db(), {listed}, 2, 0, std::nullopt); }); };
         }},
        {"status move of one deleted", "sthrEmployee", "UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=1",
         [&] {
             const platform::RowVersion listed = listedStatusOf(1);
             return [=, this] { return refusalOf([&] { (void)ec::moveEmployees(db(), {listed}, 3, 1, std::nullopt); }); };
         }},
        {"marking deleted", "sthrEmployee", "DELETE FROM sthrEmployee WHERE iEmplyID=1",
         [&] {
             const platform::RowVersion listed = listedStatusOf(1);
             return [=, this] { return refusalOf([&] { ec::markDeleted(db(), {listed}); }); };
         }},
        {"post change", "sthrEmployee", "UPDATE sthrEmployee SET sTitle='技工' WHERE iEmplyID=2",
         [&] {
             employees::PostChange change;
             change.employeeId = 2;
             change.newTitle = "组长";
             change.version = listedInFactory().version;
             return [=, this] { return refusalOf([&] { employees::TransferStore(db()).ChangePost(change); }); };
         }},
        {"transfer history delete", "sthrEmplyPosChange",
         "UPDATE sthrEmplyPosChange SET sReason='另有原因' WHERE iPosChangeID=5",
         [&] {
             // The date range holds the seeded transfer of 2026-01-01, so row 0 is that transfer.
             const auto rows = employees::TransferStore(db()).HistoryOfDept("02", 0, "2020-01-01", "2030-01-01");
             const platform::RowVersion listed = rows.value(0).version;
             return [=, this] { return told(employees::TransferStore(db()).DeleteHistory({listed})); };
         }},
        {"work ages", "sthrEmployee", "UPDATE sthrEmployee SET sInTime='2012-01-01' WHERE iEmplyID=1",
         [&] {
             // Department 0101 lists only 张三, so row 0 carries his version.
             const auto rows = work_age::readEmployees(db(), work_age::employeeListStatement("0101", 0));
             const platform::RowVersion listed = rows.at(0).version;
             return [=, this] { return refusalOf([&] { work_age::SaveWorkAges(db(), {{listed, 26, 16}}); }); };
         }},
        {"department delete, a department added below", "sthrDept",
         "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (9,'010101','出纳组')",
         [&] {
             const platform::RowVersion shown = depts().FindDept("0101")->version;
             const QList<employees::DeptName> asked = depts().SubtreeNames("0101");
             // The delete sends both the shown version and the subtree's names as asked. The next
             // case renames the department instead of adding a child below it, and both are
             // refused.
             return [=, this] { return refusalOf([&] { depts().DeleteSubtree("0101", shown, asked); }); };
         }},
        {"department delete, the department renamed", "sthrDept",
         "UPDATE sthrDept SET sDept='财务处' WHERE iDeptID=2",
         [&] {
             const platform::RowVersion shown = depts().FindDept("0101")->version;
             const QList<employees::DeptName> asked = depts().SubtreeNames("0101");
             return [=, this] { return refusalOf([&] { depts().DeleteSubtree("0101", shown, asked); }); };
         }},
        {"department under a department deleted", "sthrDept", "DELETE FROM sthrDept WHERE iDeptID=2",
         [&] {
             // Nothing is read beforehand here. Adding under a department that is gone reports
             // ParentGone instead of throwing, and this maps that to the shared refusal text.
             return [this] {
                 return depts().AddChildDept("出纳组", "0101").outcome == employees::NewDeptOutcome::ParentGone
                            ? RecordChangedRefusal
                            : QString();
             };
         }},
        {"department change delete", "hrDeptMg", "UPDATE hrDeptMg SET sMemo='改过' WHERE iID=6",
         [&] {
             // Reads the changes of the department with sNo C1, that is 财务部, so row 0 is the
             // seeded change 6.
             const platform::RowVersion listed = depts().ChangesOf("C1").value(0).version;
             return [=, this] { return refusalOf([&] { depts().DeleteChange(6, listed); }); };
         }},
        {"work experience delete", "sthrEmplyWorkExp", "UPDATE sthrEmplyWorkExp SET sWorkCorp='新厂' WHERE iWorkExpID=7",
         [&] {
             const platform::RowVersion listed =
                 sub_records::loadSubRecord(db(), sub_records::WorkExpTable(), 7)->version;
             return [=, this] {
                 return refusalOf([&] { sub_records::deleteSubRecord(db(), sub_records::WorkExpTable(), 7, listed); });
             };
         }},
    };
    expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { reset(); });
}

// The renumbering reads the employees inside its own transaction; one that
// is deleted between that read and his number's write (another copy on a
// server) refuses the whole, so that the numbers never skip one.
TEST_F(EmployeeWritesOverAnotherCopyTest, RenumberingRefusesAnEmployeeGoneAfterItsRead)
{
    reset();
    bool changed = false;
    // The hook runs before each statement on this connection. The flag makes it act only once,
    // just before the first number is written.
    db().setBeforeStatement([&](const QString &statement) {
        if (changed || !statement.contains("SET sEmplyNo", Qt::CaseInsensitive))
            return;
        changed = true;
        // Within the renumbering's own transaction, as the other copy's
        // commit would show on a server.
        db().execute("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=2");
    });
    // The whole renumbering is refused with the same text a stale version gives.
    EXPECT_EQ(refusalOf([&] { ec::renumberEmployees(db(), QString(), "0"); }), RecordChangedRefusal);
    // The hook is cleared so the read below runs without it.
    db().setBeforeStatement({});
    // Neither number changed, and 李四's iflag is back at 2. The hook's update ran inside the
    // renumbering's transaction and was undone along with it.
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, sEmplyNo, iflag FROM sthrEmployee ORDER BY iEmplyID"),
              (QStringList{"1|A1|4", "2|B1|2"}));
}

} // namespace
