/*
 * A gtest fixture that opens the test database as user admin, leaves exactly three departments in
 * sthrDept and swaps TFrmHuman's static PrintCard, PreviewGrid and PreviewReport hooks for lambdas
 * that record each request into cards, grids and reports. A test adds employees with add, opens
 * the window with open, drives it through choose and select, reads the listed ids back with ids,
 * and then checks what the hooks recorded. The hooks hold this, so they record into the fixture
 * that set them.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "employees/browser/employee_commands.h"
#include "employees/browser/frm_human.h"
#include "support/data_module_fixture.h"

#include <QMap>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testing_support {

namespace ec = employee_commands;

// The browser over a few departments, its printers replaced by recorders.
class BrowserCommandsTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        CurrentUser = "admin";
        CurrentGroup = "系统管理员";
        // Emptying the table first makes the three inserted rows the only departments the tree can
        // show.
        db().execute("DELETE FROM sthrDept");
        // Only department 2 (0101, 财务部) has nonzero counts: iDeptEmCount 3 and iConFirmEC 1.
        db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES "
                     "(1,'01','总部',0,0),(2,'0101','财务部',3,1),(3,'02','工厂',0,0)");
        TFrmHuman::PrintCard = [this](const ec::CardPrint &p) { cards.push_back(p); };
        TFrmHuman::PreviewGrid = [this](const platform::SqlStatement &sql, const QString &caption, int status,
                                        int layout) { grids.push_back({sql, caption, status, layout}); };
        // The request is reduced to a SeenReport at once, so only its digest is kept.
        TFrmHuman::PreviewReport = [this](const platform::TemplateRequest &r) { reports.push_back(seenReport(r)); };
    }
    void TearDown() override
    {
        window.reset();
        // FmLVDatePrint is a global; delete on a null pointer does nothing, so this also runs when
        // no text print was opened.
        delete FmLVDatePrint;
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Inserts one employee per id from from to to inclusive, all under code dept with iflag flag;
    // add(1, 3, "0101", 2) gives 员工1..员工3 numbered N1..N3, and from > to inserts nothing.
    void add(int from, int to, const QString &dept, int flag)
    {
        for (int i = from; i <= to; ++i)
            db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag,sSex,sPost,sOutTime,sIDCard,sBirthDay,sInTime) "
                         "VALUES (:i,:n,:e,:d,'部门',:f,'男','病假','2026-01-01','012345678901234567','1990-01-02','1990-01-02')",
                         {{"i", i}, {"n", QStringLiteral("员工%1").arg(i)}, {"e", QStringLiteral("N%1").arg(i)},
                          {"d", dept}, {"f", flag}});
    }

    // Any earlier window is destroyed first; the rights are set after FormShow, so they override
    // whatever FormShow left in CanNew, CanEdit and CanDelete.
    TFrmHuman &open(int rights = 1)
    {
        window = std::make_unique<TFrmHuman>();
        window->FormShow();
        window->CanNew = window->CanEdit = window->CanDelete = rights;
        return *window;
    }

    // Every match becomes current in turn, so with duplicate names the last one wins; with no
    // match the current item stays as it was.
    void choose(const QString &text)
    {
        QTreeWidgetItemIterator it(window->tvDept);
        for (; *it; ++it)
            if ((*it)->text(0) == text)
                window->tvDept->setCurrentItem(*it);
    }

    // Each row must be below topLevelItemCount, since topLevelItem returns null past the end.
    void select(std::initializer_list<int> rows)
    {
        window->lvEmply->clearSelection();
        for (int r : rows)
            window->lvEmply->topLevelItem(r)->setSelected(true);
    }

    // Reads column 0's Qt::UserRole data in list order; a row without it gives 0.
    QList<int> ids()
    {
        QList<int> out;
        for (int i = 0; i < window->lvEmply->topLevelItemCount(); ++i)
            out << window->lvEmply->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return out;
    }

    // One PreviewGrid call as recorded, with both int arguments kept as passed.
    struct Grid {
        platform::SqlStatement sql;
        QString caption;
        int status, layout;
    };
    std::vector<ec::CardPrint> cards;
    std::vector<Grid> grids;
    // What a template print was asked for.
    struct SeenReport {
        QString templateFile;
        std::vector<int> pages;
        QMap<QString, QString> texts;
        QMap<QString, QString> pictures;
        QString title;
        int rows = 0; // of the first source
    };
    static SeenReport seenReport(const platform::TemplateRequest &r);
    std::vector<SeenReport> reports;
    std::unique_ptr<TFrmHuman> window;
};

} // namespace testing_support
