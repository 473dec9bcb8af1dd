/*
 * Gives the piece-rate tests a freshly opened database with the admin user and a group set, plus
 * thin helpers over its connection. run executes a statement, scalar reads one value, and rows
 * reads a query's rows as text. The counter helpers read, set and delete a sthrmsSerial row by its
 * type, and refuse installs a refusal of one kind of write on one table through refuseWrites.
 * Every helper works on what db() returns, so SetUp must open the database before any of them
 * runs.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A fresh database for the piece-rate tests, with the catalogue rows of
// `addCatalogues` at hand.
class PieceworkTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        CurrentUser = QStringLiteral("admin");
        CurrentGroup = QStringLiteral("系统管理员");
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const QString &sql, const QVariantMap &params = {}) { db().execute(sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) { return db().scalar(sql, params); }
    QStringList rows(const QString &sql) { return testing_support::rowTexts(db(), sql); }
    int counter(int type)
    {
        return scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=:t"), {{"t", type}}).toInt();
    }
    void setCounter(int type, int value)
    {
        // An UPDATE of a type with no row changes nothing, so after dropCounter this does not
        // bring the row back.
        run(QStringLiteral("UPDATE sthrmsSerial SET iValue=:v WHERE iTypeId=:t"), {{"v", value}, {"t", type}});
    }
    void dropCounter(int type) { run(QStringLiteral("DELETE FROM sthrmsSerial WHERE iTypeId=:t"), {{"t", type}}); }
    void refuse(const QString &event, const QString &table)
    {
        // For an event E on a table T the refusal is named refuse_E_T, and the writes it stops
        // report the text refused.
        testing_support::refuseWrites(db(), QStringLiteral("refuse_") + event + QStringLiteral("_") + table, event,
                                      table, {}, QStringLiteral("refused"));
    }

    // Four products and three procedures, keys not in the order of entry.
    void addCatalogues()
    {
        // The product keys go in as 3, 1, 7, 5 and the procedure keys as 2, 4, 6, so a result in
        // key order differs from one in entry order. The codes mix letter case (A1, a2, g02), and
        // B_1 and the 5% name hold the SQL LIKE wildcards _ and %.
        run(QStringLiteral("INSERT INTO stProduct (iProdID,sNo,sName,sType,sSort,fPrice) VALUES "
                           "(3,'A1','螺丝','M3','五金',2.0),(1,'a2','螺母','M4','五金',1.5),"
                           "(7,'B10','垫片','P5','橡胶',0.25),(5,'B_1','5%垫圈','Q9','橡胶',12)"));
        run(QStringLiteral("INSERT INTO stWorkProcedure (iWorkProID,sWorkProNo,sName,sSort,fPrice) VALUES "
                           "(2,'G01','车削','机加',0.5),(4,'g02','铣削','机加',3),(6,'H1','装配','总装',1.25)"));
    }
};
