/*
 * Fills a test database through the HRMS connection of the data module with departments,
 * employees, sets, a month's salary items and salary rows, and reads items and row counts back for
 * the tests to check. SetUp opens the database, and every helper then writes or reads through
 * db(). standardMonth builds a fixed scene on the `month` member: three departments, three
 * employees, one set, three items and one row per employee. setListOptions writes the current
 * user's list columns, and item, allRows and rowCount read back what the code under test stored.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "payroll/month/salary_month.h"
#include "platform/db/query.h"
#include "salary_detail_rows.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>
#include <vector>

// A database with departments, employees, sets and salary months to show.
class SalaryManageFixture : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    // Every helper goes through db(), so the database must be open before a test or a derived
    // SetUp calls any of them.
    void SetUp() override { openDatabase(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addDept(const QString &code, const QString &name)
    {
        db().execute(QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES (:c, :n)"), {{"c", code}, {"n", name}});
    }
    void addEmployee(int id, const QString &number, const QString &name, const QString &dept,
                     const QString &sex = QStringLiteral("男"), const QString &title = QString())
    {
        // The stored department name is "部门" plus the code, not the name given to addDept, so
        // "0101" is stored as "部门0101"; iflag is always 2.
        db().execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, "
                                    "sTitle, iflag) VALUES (:i, :no, :n, :d, :dn, :s, :t, 2)"),
                     {{"i", id}, {"no", number}, {"n", name}, {"d", dept}, {"dn", QStringLiteral("部门") + dept},
                      {"s", sex}, {"t", title}});
    }
    void addSuit(int suit, const QString &name)
    {
        db().execute(QStringLiteral("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (:s, :n, 1)"),
                     {{"s", suit}, {"n", name}});
    }
    // The month's item list: names with their formulas, item numbers from `firstNo` up.
    void addTitles(const payroll::SalaryMonth &m, const QList<QPair<QString, QString>> &items, int firstNo = 10)
    {
        // Item numbers run on from firstNo without gaps, so the default of 10 with three items
        // gives 10, 11 and 12.
        int no = firstNo;
        for (const auto &[name, formula] : items) {
            db().execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                        "iSalaryItemNo) VALUES (:b, :s, :d, :n, :f, :i)"),
                         {{"b", m.BatchNo}, {"s", m.SuitNo}, {"d", m.Date}, {"n", name}, {"f", formula}, {"i", no}});
            ++no;
        }
    }
    void addRow(int employee, const payroll::SalaryMonth &m, const std::vector<double> &values)
    {
        QString columns = QStringLiteral("iEmplyID, sDate, iBatchNo, iSuitNo, fTotal");
        QString params = QStringLiteral(":e, :d, :b, :s, :t");
        QVariantMap bound{{"e", employee}, {"d", m.Date}, {"b", m.BatchNo}, {"s", m.SuitNo},
                          {"t", values.empty() ? 0.0 : values.back()}};
        // Values go to fItem1..fItemN by position, so {3000, 200, 3200} sets fItem1=3000,
        // fItem2=200 and fItem3=3200.
        for (size_t k = 1; k <= values.size(); ++k) {
            columns += QStringLiteral(", fItem") + QString::number(k);
            params += QStringLiteral(", :v") + QString::number(k);
            bound.insert(QStringLiteral("v") + QString::number(k), values[k - 1]);
        }
        db().execute(QStringLiteral("INSERT INTO stsySalaryDetail (") + columns + QStringLiteral(") VALUES (")
                         + params + QLatin1Char(')'),
                     bound);
    }
    // The user's employee columns of type 201: (caption, field, flag) in order.
    void setListOptions(const QList<std::tuple<QString, QString, int>> &options)
    {
        // Deleting first makes the call replace this user's type-201 options instead of adding to
        // them, and an empty list leaves none.
        db().execute(QStringLiteral("DELETE FROM stIni WHERE sUserId=:u AND iTypeID=201"), {{"u", CurrentUser}});
        for (const auto &[caption, field, flag] : options)
            db().execute(QStringLiteral("INSERT INTO stIni (sUserId, iTypeID, sparaName, sParaValue, ifFlag) "
                                        "VALUES (:u, 201, :c, :f, :g)"),
                         {{"u", CurrentUser}, {"c", caption}, {"f", field}, {"g", flag}});
    }
    // The item of the employee's first row of the month, by batch and set
    // (a server returns unordered rows in whatever order its updates left them).
    double item(int employee, const QString &date, int k)
    {
        return db()
            .scalar(QStringLiteral("SELECT fItem") + QString::number(k)
                        + QStringLiteral(" FROM stsySalaryDetail WHERE iEmplyID=:e AND sDate=:d "
                                         "ORDER BY iBatchNo, iSuitNo"),
                    {{"e", employee}, {"d", date}})
            .toDouble();
    }
    // Every salary row, in a fixed order, as text.
    QStringList allRows() { return testing_support::salaryDetailRows(db()); }
    int rowCount(const QString &where = QStringLiteral("1=1"))
    {
        // `where` is pasted into the SQL as text, so callers pass a literal condition; the default
        // 1=1 counts every row.
        return db().scalar(QStringLiteral("SELECT count(*) FROM stsySalaryDetail WHERE ") + where).toInt();
    }

    // Departments 01 (with sub-department 0101) and 02; a set "工资" with the
    // month 2024-03 (batch 5) and a set "奖金" with two batches in 2024-03.
    void standardMonth()
    {
        addDept(QStringLiteral("01"), QStringLiteral("总部"));
        addDept(QStringLiteral("0101"), QStringLiteral("财务科"));
        addDept(QStringLiteral("02"), QStringLiteral("工厂"));
        addEmployee(1, QStringLiteral("A002"), QStringLiteral("张三"), QStringLiteral("0101"), QStringLiteral("男"),
                    QStringLiteral("科长"));
        addEmployee(2, QStringLiteral("A001"), QStringLiteral("李四"), QStringLiteral("01"), QStringLiteral("女"),
                    QStringLiteral("经理"));
        addEmployee(3, QStringLiteral("B001"), QStringLiteral("王五"), QStringLiteral("02"), QString(),
                    QStringLiteral("工人"));
        addSuit(1, QStringLiteral("工资"));
        // The items get the numbers 10, 11 and 12, and the third item's formula adds the first
        // two.
        addTitles(month, {{QStringLiteral("基本工资"), QStringLiteral(":g10@")},
                          {QStringLiteral("奖金"), QStringLiteral(":g11@")},
                          {QStringLiteral("实发工资"), QStringLiteral(":g10@ +:g11@")}});
        // Each row's last value is the sum of the first two, e.g. 2500.5 + 100 = 2600.5, and it
        // also becomes fTotal.
        addRow(1, month, {3000, 200, 3200});
        addRow(2, month, {2500.5, 100, 2600.5});
        addRow(3, month, {1000, 0, 1000});
    }

    // standardMonth writes its items and rows under this month, and the tests compare what they
    // read against it.
    const payroll::SalaryMonth month{5, 1, QStringLiteral("2024-03")};
};
