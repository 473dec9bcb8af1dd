/*
 * Gives each department test a freshly opened database on the data module's connection, plus
 * helpers that insert raw department, employee and change rows with bound parameters, read
 * counters and counts back, and block or unblock statements on a table. store() builds a new
 * DeptStore on each call, taking ids from the data module's NextSerialNo, so the store and the
 * tests read and advance the same counter rows.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "employees/departments/dept_store.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QString>
#include <gtest/gtest.h>

// A fresh database with the department store on the program's connection.
class DeptTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    employees::DeptStore store()
    {
        return employees::DeptStore(db(), [this](int type) { return dm().NextSerialNo(type); });
    }
    void run(const QString &sql) { db().execute(sql); }

    void addDept(int id, const QString &code, const QString &name, const QString &number = {})
    {
        db().execute(QStringLiteral("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,sNo) VALUES (:i,:c,:n,:no)"),
                     {{"i", id}, {"c", code}, {"n", name}, {"no", number}});
    }
    void addEmployee(int id, const QString &code, int flag)
    {
        // Employee names are made from the id; the flag is stored as given in iflag, which the
        // counting and deletion tests use to tell kinds of employees apart.
        db().execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID,sName,sDeptNo,iflag) VALUES (:i,:n,:c,:f)"),
                     {{"i", id}, {"n", QStringLiteral("员工%1").arg(id)}, {"c", code}, {"f", flag}});
    }
    void addChange(int id, const QString &number, const QString &date, const QString &change,
                   const QString &memo = {})
    {
        db().execute(QStringLiteral("INSERT INTO hrDeptMg (iID,sNo,sDate,sChange,sMemo) VALUES (:i,:no,:d,:c,:m)"),
                     {{"i", id}, {"no", number}, {"d", date}, {"c", change}, {"m", memo}});
    }
    int counter(int type)
    {
        // Reads the last value the counter of that type handed out, for example 1 after a single
        // change id was taken.
        return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=:t"), {{"t", type}}).toInt();
    }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }
    QStringList codes()
    {
        return testing_support::rowTexts(db(), QStringLiteral("SELECT sDeptNo FROM sthrDept ORDER BY sDeptNo"));
    }
    // Makes every statement of the kind on the table fail, as a broken table would.
    void refuse(const QString &event, const QString &table, const QString &condition = {})
    {
        // The optional condition narrows the refusal to matching rows; the store test refuses only
        // inserts whose memo has one value.
        testing_support::refuseWrites(db(), refusalName(event, table), event, table, condition, QStringLiteral("refused"));
    }
    void allow(const QString &event, const QString &table)
    {
        testing_support::allowWrites(db(), refusalName(event, table), table);
    }

private:
    static QString refusalName(const QString &event, const QString &table)
    {
        // One name per event and table, so allow() removes just the refusal that refuse() put on
        // that pair.
        return QStringLiteral("refuse_%1_%2").arg(event, table);
    }
};
