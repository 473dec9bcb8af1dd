/*
 * Gives each time-wage test a freshly opened database with two counter rows at fixed values, plus
 * helpers that insert work types, departments and employees and read rows back as text. Tests call
 * SetUp first, then the add helpers they need, then rows, counter and listTexts to compare what
 * was stored or shown. Every helper works through db(), so writes and reads share one connection.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"
#include "support/tree_rows.h"

#include <QStringList>
#include <QTreeWidget>
#include <gtest/gtest.h>

// A fresh database with the time-wage counters at known values, some work
// types and a small department tree with employees.
class TimeWageTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The tests expect the first new work type to get id 201, which follows from counter 16
        // starting at 200; counter 15 starts at 100.
        db().execute("UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=15");
        db().execute("UPDATE sthrmsSerial SET iValue=200 WHERE iTypeId=16");
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addWorkType(int id, const QString &name, const QString &unit, double price)
    {
        db().execute("INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (:Id, :N, :U, :P)",
                     {{"Id", id}, {"N", name}, {"U", unit}, {"P", price}});
    }
    // The ids are inserted as 3, 1, 2, out of order, so a listing in id order can be told apart
    // from one in insertion order.
    void addStandardWorkTypes()
    {
        addWorkType(3, "焊工", "小时", 12.5);
        addWorkType(1, "电焊工", "天", 180);
        addWorkType(2, "搬运工", "小时", 8);
    }
    void addDepartments()
    {
        for (const auto &d : {std::pair{"01", "总部"}, {"0101", "车间"}, {"02", "销售部"}})
            db().execute("INSERT INTO sthrDept (sDeptNo, sDept) VALUES (:No, :Name)", {{"No", d.first}, {"Name", d.second}});
    }
    // Flag defaults to 2, the value most employees here get; only the title and flag vary between
    // calls.
    void addEmployee(int id, const QString &no, const QString &name, const QString &deptNo, const QString &dept,
                     int flag = 2, const QString &title = {})
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sSex, sDeptNo, sDept, sTitle, iflag) "
                     "VALUES (:Id, :No, :Name, '男', :DeptNo, :Dept, :Title, :Flag)",
                     {{"Id", id}, {"No", no}, {"Name", name}, {"DeptNo", deptNo}, {"Dept", dept}, {"Title", title},
                      {"Flag", flag}});
    }
    // The employee with id 14 uses flag 3 and the one with id 13 uses flag 1, so tests can check
    // which flags a query filters out.
    void addStandardEmployees()
    {
        addDepartments();
        addEmployee(11, "A01", "张三", "01", "总部", 2, "经理");
        addEmployee(12, "A02", "李四", "0101", "车间");
        addEmployee(13, "A03", "王五", "0101", "车间", 1); // deleted
        addEmployee(14, "A04", "赵六", "0101", "车间", 3);
        addEmployee(15, "B01", "钱七", "02", "销售部");
        addEmployee(16, "A05", "李四", "02", "销售部"); // a second 李四, higher id
    }

    // Each result row is its columns joined by "|", so a price of 12.5 reads as "3|焊工|小时|12.5".
    QStringList rows(const QString &sql) { return testing_support::rowTexts(db(), sql); }
    int counter(int type)
    {
        return db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=:T", {{"T", type}}).toInt();
    }
    static QStringList listTexts(const QTreeWidget *list) { return testing_support::treeRows(list); }
};
