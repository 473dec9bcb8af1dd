/*
 * Builds and removes the world that the piece-rate and time-wage window tests run in. setUpWorld
 * opens the database, logs in as admin in the 系统管理员 group and fixes the clock at 2026-01-15 09:00.
 * tearDownWorld deletes the text-print preview, closes every top-level window and returns to
 * system time. Between these calls, addDepartments seeds a two-level department tree with one
 * employee in each department, and openWindow shows a window whose period is January 2026. The
 * static helpers find tree nodes by department code and read cell texts out of the lists. A test
 * must call setUpWorld before it uses db(), and tearDownWorld after the windows it opened are done
 * with.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "platform/clock.h"
#include "support/data_module_fixture.h"
#include "wages_reports/wagelist/widgets/wage_module_window.h"

#include <QApplication>
#include <QDateEdit>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

// A fresh database with a department tree, employees of each sex and the
// wage windows' dates fixed, for the piece-rate and time-wage windows.
class WageWindowTest : public testing_support::DataModuleTest {
public:
    void setUpWorld()
    {
        openDatabase();
        CurrentUser = QStringLiteral("admin");
        CurrentGroup = QStringLiteral("系统管理员");
        platform::Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    }
    void tearDownWorld()
    {
        // The preview is held in a global pointer and not by any window, so it is deleted here.
        // When no test printed, the pointer is null and the delete does nothing.
        delete FmLVDatePrint;
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // Sending the posted DeferredDelete events destroys every widget queued for deletion now,
        // before the clock goes back to system time and the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Clock::useSystemTime();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const QString &sql, const QVariantMap &params = {}) { db().execute(sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) { return db().scalar(sql, params); }

    // 01 总部 > 0101 车间, 0102 仓库; 02 销售部.
    void addDepartments()
    {
        run(QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01','总部'),('0101','车间'),"
                           "('0102','仓库'),('02','销售部')"));
        run(QStringLiteral(
            "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sSex, sDeptNo, sDept, iflag) VALUES "
            "(11,'A01','张三','男','01','总部',2),(12,'A02','李四','女','0101','车间',2),"
            "(13,'A03','王五','','0102','仓库',2),(15,'B01','钱七','男','02','销售部',2)"));
    }

    template <typename Window>
    std::unique_ptr<Window> openWindow()
    {
        auto w = std::make_unique<Window>();
        w->show();
        // The period covers all of January 2026, so records dated 2025-12-31 or in February fall
        // outside it.
        w->DTP_BeginDate->setDate(QDate(2026, 1, 1));
        w->DTP_EndDate->setDate(QDate(2026, 1, 31));
        return w;
    }

    static QTreeWidgetItem *node(WageModuleWindow &w, const QString &code)
    {
        // Walks every item of the tree depth-first and matches on the code that TreeNodeCode finds
        // in DeptCodes, not on the item's text. It returns null when no node has that code, and
        // choose passes that null on to TV_LeftClick unchanged.
        for (QTreeWidgetItemIterator it(w.TV_Left); *it; ++it)
            if (TDMhrms::TreeNodeCode(w.DeptCodes, *it) == code)
                return *it;
        return nullptr;
    }
    static void choose(WageModuleWindow &w, const QString &code) { w.TV_LeftClick(node(w, code)); }

    static QStringList cells(const QTreeWidgetItem *item)
    {
        QStringList texts;
        for (int c = 0; c < item->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }
    // Column `c` of every row.
    static QStringList column(const QTreeWidget *list, int c)
    {
        QStringList texts;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            texts << list->topLevelItem(r)->text(c);
        return texts;
    }
    // The sum row is the last top-level item. On an empty list the index is -1, and QTreeWidget
    // returns null for it.
    static QTreeWidgetItem *sumRow(const QTreeWidget *list) { return list->topLevelItem(list->topLevelItemCount() - 1); }
};
