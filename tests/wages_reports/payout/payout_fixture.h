/*
 * Test base that opens a fresh HRMS database before each test. It gives tests short helpers that
 * insert departments, employees, monthly salary rows and payout records. It also reads query
 * results or tree widget rows back as text rows, so that assertions can compare plain string
 * lists.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"
#include "support/tree_rows.h"

#include <QStringList>
#include <QTreeWidget>
#include <gtest/gtest.h>

// A fresh database for the payout tests, with helpers that write salary
// rows, payouts, departments and employees.
class PayoutTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    // Derived fixtures must call this SetUp first, because every helper writes through the
    // database it opens.
    void SetUp() override { openDatabase(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    QStringList rows(const QString &sql) { return testing_support::rowTexts(db(), sql); }

    void addDepartment(const QString &no, const QString &name)
    {
        db().execute("INSERT INTO sthrDept (sDeptNo, sDept) VALUES (:No, :Name)", {{"No", no}, {"Name", name}});
    }
    void addEmployee(int id, const QString &no, const QString &name, const QString &deptNo, const QString &dept,
                     int flag = 2)
    {
        // Every employee is stored with sex '男'; only the id, number, name, department and flag
        // vary.
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sSex, sDeptNo, sDept, iflag) "
                     "VALUES (:Id, :No, :Name, '男', :DeptNo, :Dept, :Flag)",
                     {{"Id", id}, {"No", no}, {"Name", name}, {"DeptNo", deptNo}, {"Dept", dept}, {"Flag", flag}});
    }
    // The month is a 'yyyy-MM' text. Another row for the same month with a different batch or suit
    // adds to that month's net pay.
    void addSalary(int emplyId, const QString &month, double net, int batch = 1, int suit = 1)
    {
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                     "VALUES (:Id, :Month, :Batch, :Suit, :Net)",
                     {{"Id", emplyId}, {"Month", month}, {"Batch", batch}, {"Suit", suit}, {"Net", net}});
    }
    void addPayout(int emplyId, const QString &name, const QString &begin, const QString &end, double total,
                   const QString &at = QStringLiteral("2026-01-10 08:00:00"), const QString &receiver = {},
                   const QString &remark = {})
    {
        // An empty receiver stores the employee's name. The fixed operator 'admin' matches what
        // the window under test writes, so tests tell the window's rows apart by period or amount.
        db().execute("INSERT INTO stSalaryPayOut (iEmplyID, sEmployee, sBeginDt, sEndDt, sReceiver, iProxyFlag, "
                     "fTotal, sRemark, sPayer, sOperator, dOperateDt) VALUES (:Id, :Name, :B, :E, :R, 0, :T, "
                     ":Remark, '会计', 'admin', :At)",
                     {{"Id", emplyId}, {"Name", name}, {"B", begin}, {"E", end}, {"R", receiver.isEmpty() ? name : receiver},
                      {"T", total}, {"Remark", remark}, {"At", at}});
    }

    static QStringList listTexts(const QTreeWidget *list) { return testing_support::treeRows(list); }
};
