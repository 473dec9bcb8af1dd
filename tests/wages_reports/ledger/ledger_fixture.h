/*
 * Gives each ledger test a freshly opened database, an administrator login and a two-decimal
 * number mask. It also has helpers that insert departments, employees, salary sets, item titles
 * and salary detail rows through the HRMS connection with bound parameters. addCompany lays down a
 * five-department tree and seven employees, and addSalaries the sets, titles and detail rows of
 * four batches. Titles and detail rows pair up by batch, set and month: the k-th title names the
 * k-th fItem column of the matching detail rows.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "payroll/salary_list_globals.h"
#include "support/data_module_fixture.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A fresh database with a small company for the ledger statistics:
//   00 公司 ─ 0001 财务部 ─ 000101 会计组
//          └ 0002 生产部 ─ 000201 一车间
// and the salary months that `addSalaries` writes.
class LedgerTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        // The user, group and mask are globals, so each test sets them again instead of inheriting
        // what an earlier test left.
        openDatabase();
        CurrentUser = QStringLiteral("admin");
        CurrentGroup = QStringLiteral("系统管理员");
        SalaryNumberMask = QStringLiteral("0.00");
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const QString &sql, const QVariantMap &params = {}) { db().execute(sql, params); }

    void addDept(const QString &code, const QString &name)
    {
        // Ids follow call order from 1, so addCompany's departments get 1 to 5; codes nest by
        // prefix, 000101 under 0001.
        run(QStringLiteral("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (:i,:c,:n)"),
            {{"i", ++m_deptId}, {"c", code}, {"n", name}});
    }
    void addEmployee(int id, const QString &no, const QString &name, const QString &sex, const QString &deptNo,
                     const QString &dept, int flag, const QString &title = {})
    {
        run(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,sDept,iflag,sTitle) "
                           "VALUES (:i,:no,:n,:s,:dn,:d,:f,:t)"),
            {{"i", id}, {"no", no}, {"n", name}, {"s", sex}, {"dn", deptNo}, {"d", dept}, {"f", flag}, {"t", title}});
    }
    void addSuit(int suitNo, const QString &name)
    {
        run(QStringLiteral("INSERT INTO stsysuit (iSuitNo,sSuitName,iflag) VALUES (:i,:n,0)"),
            {{"i", suitNo}, {"n", name}});
    }
    void addTitles(int batch, int suit, const QString &month, const QStringList &names)
    {
        // Item numbers run 100, 101, … in list order, one title row per name.
        for (int k = 0; k < names.size(); ++k)
            run(QStringLiteral("INSERT INTO stsyTitle (iBatchNo,iSuitNo,sSalaryDate,sItemsName,iSalaryItemNo) "
                               "VALUES (:b,:s,:m,:n,:k)"),
                {{"b", batch}, {"s", suit}, {"m", month}, {"n", names[k]}, {"k", 100 + k}});
    }
    void addSalary(int emply, const QString &month, int batch, int suit, const QList<double> &values)
    {
        QString columns = QStringLiteral("iEmplyID,sDate,iBatchNo,iSuitNo,fTotal");
        QString places = QStringLiteral(":e,:m,:b,:s,:t");
        // fTotal takes the last value: {1000, 200, 1200} stores fItem1 to fItem3 as given and
        // fTotal 1200; an empty list gives fTotal 0, the default QList::value returns out of
        // range.
        QVariantMap params{{"e", emply}, {"m", month}, {"b", batch}, {"s", suit}, {"t", values.value(values.size() - 1)}};
        for (int k = 0; k < values.size(); ++k) {
            columns += QStringLiteral(",fItem") + QString::number(k + 1);
            places += QStringLiteral(",:v") + QString::number(k + 1);
            params.insert(QStringLiteral("v") + QString::number(k + 1), values[k]);
        }
        run(QStringLiteral("INSERT INTO stsySalaryDetail (") + columns + QStringLiteral(") VALUES (") + places
                + QStringLiteral(")"),
            params);
    }

    // The company and its people.
    void addCompany()
    {
        addDept("00", "公司");
        addDept("0001", "财务部");
        addDept("000101", "会计组");
        addDept("0002", "生产部");
        addDept("000201", "一车间");
        // Flags differ so several statuses have someone, 孙八 alone holding 1; 周九 is filed under
        // 0001 by number though its department name differs.
        addEmployee(1, "A01", "张三", "男", "0001", "财务部", 2, "会计");
        addEmployee(2, "A02", "李四", "女", "000101", "会计组", 2, "出纳");
        addEmployee(3, "B01", "王五", "男", "0002", "生产部", 3, "主任");
        addEmployee(4, "B02", "赵六", "女", "000201", "一车间", 4, "工人");
        addEmployee(5, "A03", "钱七", "男", "0001", "财务部", 0, "文员");
        addEmployee(6, "A04", "孙八", "男", "0001", "财务部", 1, "已删");
        addEmployee(7, "C01", "周九", "男", "0001", "未分部门", 2, "杂工");
    }

    // January 2026: set 1 batch 1 (基本工资, 奖金, 实发工资) for 1, 2 and 3.
    // February 2026: set 1 batch 2 (津贴, 扣款, 奖金, 补助, 基本工资, 实发工资)
    // for 1 and 3, and set 1 again in batch 3 (基本工资, 实发工资) for 2.
    // March 2025 (another year): set 2 batch 4 for 1.
    void addSalaries()
    {
        addSuit(1, "月薪");
        addSuit(2, "奖金套");
        addTitles(1, 1, "2026-01", {"基本工资", "奖金", "实发工资"});
        // Batch 2 puts 奖金 third where batch 1 has it second, and February splits set 1 over two
        // batches, so one name can sit in different columns.
        addSalary(1, "2026-01", 1, 1, {1000, 200, 1200});
        addSalary(2, "2026-01", 1, 1, {800, 0, 800});
        addSalary(3, "2026-01", 1, 1, {900, 100, 1000});
        addTitles(2, 1, "2026-02", {"津贴", "扣款", "奖金", "补助", "基本工资", "实发工资"});
        addSalary(1, "2026-02", 2, 1, {50, -20, 300, 0, 1100, 1430});
        addSalary(3, "2026-02", 2, 1, {10, 0, 0, 5, 950, 965});
        addTitles(3, 1, "2026-02", {"基本工资", "实发工资"});
        addSalary(2, "2026-02", 3, 1, {820, 820});
        addTitles(4, 2, "2025-03", {"年终奖"});
        addSalary(1, "2025-03", 4, 2, {5000});
    }

private:
    int m_deptId = 0;
};
