/*
 * Shared fixture for the headcount statistics tests. SetUp fixes the clock and opens the database
 * before any seeding, and TearDown returns the clock to system time. seedDepartments and
 * seedCompany fill the tables through run. The static helpers sort lists and read tree widgets, so
 * tests can compare results whatever order the database or the widgets give.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "platform/clock.h"
#include "support/data_module_fixture.h"

#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

// A small company for the statistics: departments 0001 总部 with 000101 财务部
// and 000102 生产部, 0002 分公司 (under the root "00"); employees of every status (6 deleted) with
// their rewards and punishments, trainings and evaluations. Today is
// 2026-01-15.
class StatCompanyTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        // Fixing the date keeps ages (2026 less the birth year) and the printed table date
        // 2026-01-15 the same on every run.
        platform::Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(9, 30)));
        openDatabase();
        // The tests read this user as the printed table's maker and as the owner of listed saved
        // queries.
        CurrentUser = QStringLiteral("admin");
    }
    // Restoring system time keeps the fixed clock from reaching later tests.
    void TearDown() override { platform::Clock::useSystemTime(); }

    // Kept apart from seedCompany so a test can add its own employees under the same four
    // departments.
    void seedDepartments()
    {
        run("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1,'0001','总部'),(2,'000101','财务部'),"
            "(3,'000102','生产部'),(4,'0002','分公司')");
    }
    // Employee 6 has iflag 1 and still owns a reward, a training and an evaluation, so each count
    // shows whether deleted people and their records are left out. The record dates sit on or just
    // outside the ends of 2005, which tests how the range bounds are handled.
    void seedCompany()
    {
        seedDepartments();
        run("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, sDeptNo, sDept, sSex, iflag, sBirthDay, sEducate, "
            "iWorkAge, fTitleCount, sPost, sTitle, sTechTitle, sPhone, sInTime, sOutTime) VALUES "
            "(1,'甲','E1','000101','财务部','男',2,'1980-03-04','本科',5,85.5,'在职','经理','会计师','111',"
            "'2026-01-03','2026-01-20'),"
            "(2,'乙','E2','000101','财务部','女',3,'1980-11-20','大专',5,NULL,'离职','职员','','222',"
            "'2025-12-31','2026-01-10'),"
            "(3,'丙','E3','000102','生产部','男',4,'1990-01-01','',2,85.5,'试用','学徒','','333','2026-01-15',''),"
            "(4,'丁','E4','000102','生产部','女',0,'','本科',0,NULL,'','','','444','',''),"
            "(5,'戊','E5','0002','分公司','男',2,'1975-06-06','本科',20,70,'在职','经理','','555','2026-01-03',"
            "'2026-02-01'),"
            "(6,'己','E6','000101','财务部','男',1,'1980-01-01','本科',5,85.5,'在职','','','666','2026-01-03','')");
        run("INSERT INTO sthrRewPun (iRecId, iEmplyId, iFlag, sName, sContent, sEffectTime) VALUES "
            "(1,1,0,'优秀','',  '2005-01-01'),(2,1,1,'迟到','扣款','2005-06-30'),(3,2,0,'优秀','','2004-12-31'),"
            "(4,6,0,'优秀','','2005-02-02'),(5,5,1,'迟到','扣款','2005-12-31')");
        run("INSERT INTO sthrEmplyTrain (iEmplyTrainID, iEmplyID, iTrainID, sTrainTitle, sTrainContent, sBeginDate, "
            "sEndDate) VALUES (1,1,1,'安全','','2004-12-01','2005-01-15'),(2,2,2,'安全','','2004-03-01','2004-04-01'),"
            "(3,3,3,'技能','','2005-12-31','2006-01-10'),(4,5,1,'安全','','2005-01-01','2005-01-02'),"
            "(5,6,1,'安全','','2005-01-01','2005-01-02')");
        run("INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID, sEvaluateTopic, sEvaluateResult, sEvaluateTime) VALUES "
            "(1,1,'年终','优','2005-12-31'),(2,3,'年终','良','2006-01-01'),(3,6,'年终','优','2005-05-05')");
    }
    // The SQL is read as UTF-8 so the Chinese names are stored intact.
    void run(const char *sql) { dm().ADOConnectionHrms.execute(QString::fromUtf8(sql)); }

    static QStringList sorted(QStringList list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }
    // Matches the exact text anywhere in the tree and returns the first match, or nullptr when no
    // node has that text.
    static QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Header captions, widths and the row of a one-row chart table.
    static QStringList tableColumns(const QTreeWidget *list)
    {
        // With no rows, each entry ends in an empty cell.
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->headerItem()->text(c) + u'|' + QString::number(list->columnWidth(c)) + u'|'
                           + (list->topLevelItemCount() ? list->topLevelItem(0)->text(c) : QString());
        return columns;
    }
};
