/*
 * Test fixture for the transfer window. It seeds a small department tree, employees of several
 * iflag values and a fixed clock, then opens the window and publishes it through the global
 * FmRedeploy. Helpers find tree nodes by exact text, click them the way a user does, and read or
 * select list rows by the employee id stored in Qt::UserRole.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "employees/transfers/fm_redeploy.h"
#include "platform/clock.h"
#include "support/data_module_fixture.h"

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace transfer_testing {

// A company of three departments under "0001" and one outside it, with
// employees of every status, and the transfer window over it.
class TransferTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        // The clock is fixed before anything is opened, so every date the window reads or writes
        // during a test is the same.
        platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        openDatabase();
        CurrentUser = QStringLiteral("admin");
        // Codes nest by prefix: 000101, 00010101 and 000102 sit under 0001, while 0002 stands
        // apart.
        run("INSERT INTO sthrDept (sDeptNo, sDept, iDeptEmCount, iConFirmEC) VALUES ('0001','公司',0,0),"
            "('000101','财务科',3,1),('00010101','出纳组',0,0),('000102','工厂',0,0),('0002','分公司',0,0)");
        // The doubled quote in O''Neil is SQL escaping, so the stored name has one apostrophe.
        // Employee 6 has an empty sDeptNo.
        run("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag, sTitle, sServer4, sPost)"
            " VALUES (1,'A01','张三','000101','财务科','男',2,'科长','会计','在职'),"
            "(2,'A02','李四','00010101','出纳组','女',2,'出纳','出纳岗','在职'),"
            "(3,'B01','王五','000102','工厂','男',2,'工人','车工',''),"
            "(4,'B02','赵六','000102','工厂','男',3,'工人','钳工',''),"
            "(5,'B03','孙八','000102','工厂','男',1,'','',''),"
            "(6,'C01','O''Neil','','未分部门','女',0,'','',''),"
            "(7,'B04','陈七','000102','工厂','女',4,'学徒','','试用')");
        window = std::make_unique<TFmRedeploy>();
        // Code that reaches the window through the global FmRedeploy finds the instance this
        // fixture owns.
        FmRedeploy = window.get();
        window->FormShow();
    }
    void TearDown() override
    {
        // The window is destroyed first, then the print preview that a test may have created
        // through the global pointer, and only then is the system clock restored.
        window.reset();
        delete FmLVDatePrint;
        platform::Clock::useSystemTime();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const char *sql) { db().execute(QString::fromUtf8(sql)); }
    QStringList rows(const char *sql) { return testing_support::rowTexts(db(), QString::fromUtf8(sql)); }

    QTreeWidgetItem *node(const QString &text) const
    {
        // The search is recursive and needs an exact match. If several nodes carry the same text,
        // the first one found is used; if none matches, the result is null.
        const auto found = window->TV_Dep->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Selects the node in the tree and lists it, as a click does.
    void chooseNode(const QString &text)
    {
        // The current item is set before the click handler runs, so handlers that read the tree's
        // current item and handlers that use their argument both see the same node.
        window->TV_Dep->setCurrentItem(node(text));
        window->TV_DepClick(node(text));
    }
    // Each id comes from column 0's UserRole data on a top-level row, and the result keeps the
    // list's display order.
    static QList<int> ids(const QTreeWidget *list)
    {
        QList<int> result;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            result << list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return result;
    }
    QList<int> listed() const { return ids(window->LV_Employee); }
    // Scans the rows one by one and returns null when no row carries the id.
    QTreeWidgetItem *employee(int id) const
    {
        for (int i = 0; i < window->LV_Employee->topLevelItemCount(); ++i)
            if (window->LV_Employee->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                return window->LV_Employee->topLevelItem(i);
        return nullptr;
    }
    // The earlier selection is cleared first, so only the wanted rows end up selected. Each id
    // must be listed, because the result of employee() is dereferenced without a check.
    void selectEmployees(const QList<int> &wanted)
    {
        window->LV_Employee->clearSelection();
        for (int id : wanted)
            employee(id)->setSelected(true);
    }

    std::unique_ptr<TFmRedeploy> window;
};

} // namespace transfer_testing
