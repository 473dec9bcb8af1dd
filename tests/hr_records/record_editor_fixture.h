/*
 * Test base that gives each record-editor test a database and data module, with helpers on the
 * module's connection. The helpers run statements, read one value or rows as text, set rights, add
 * employees, look up code-list entries by name, and add or remove triggers that refuse writes.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "hr_records/hr_records_windows.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QString>
#include <gtest/gtest.h>

// An empty date box as the editors show it.
inline const QString EmptyDate = QStringLiteral("    -  -  ");

// A fresh database with the logged-in group allowed to add and edit the
// records of both editors, and the record windows registered.
class RecordEditorTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The group is set before the rights, since setRights matches its rows by CurrentGroup.
        CurrentGroup = QStringLiteral("系统管理员");
        setRights(QStringLiteral("0103"), 1, 1);
        setRights(QStringLiteral("0104"), 1, 1);
        RegisterHrRecordsWindows();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const QString &sql, const QVariantMap &params = {}) { db().execute(sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) { return db().scalar(sql, params); }
    QStringList rows(const QString &sql) { return testing_support::rowTexts(db(), sql); }

    void setRights(const QString &resource, int canNew, int canEdit)
    {
        // Only an existing rights row is updated; if the resource and group have no row, nothing
        // changes.
        run(QStringLiteral("UPDATE tUserPower SET iNew=:n, iEdit=:e WHERE uRes=:r AND uID=:g"),
            {{"n", canNew}, {"e", canEdit}, {"r", resource}, {"g", CurrentGroup}});
    }
    void addEmployee(int id, const QString &number, const QString &name, const QString &dept, int flag = 2)
    {
        // Every added employee is male with department number 0001; the department text is stored
        // apart from that number, and the flag defaults to 2.
        run(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDept,sDeptNo,iflag) "
                           "VALUES (:i,:no,:n,'男',:d,'0001',:f)"),
            {{"i", id}, {"no", number}, {"n", name}, {"d", dept}, {"f", flag}});
    }
    // The id of an entry of a code list.
    int entryId(int list, const QString &name)
    {
        // No matching entry yields no value, which reads as 0.
        return scalar(QStringLiteral("SELECT iBaseInfoID FROM sthrmsBaseInfo WHERE iType=:t AND sName=:n"),
                      {{"t", list}, {"n", name}})
            .toInt();
    }
    void refuse(const QString &event, const QString &table)
    {
        // The trigger name is built from the event and table, so allow with the same pair removes
        // exactly what refuse made; the message is always refused.
        testing_support::refuseWrites(db(), QStringLiteral("refuse_") + event + QStringLiteral("_") + table, event,
                                      table, {}, QStringLiteral("refused"));
    }
    void allow(const QString &event, const QString &table)
    {
        testing_support::allowWrites(db(), QStringLiteral("refuse_") + event + QStringLiteral("_") + table, table);
    }
};
