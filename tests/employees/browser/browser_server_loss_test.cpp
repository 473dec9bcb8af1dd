// The employee browser while its server stops: a department click or a status
// panel press that found the server gone leaves the list, its statements, its
// page, its counts and its marked panel as they were, so the prints, the
// workbook and the page buttons still take the department and class shown.
#include "browser_shown_list.h"
#include "core/datamodule/dm_hrms.h"
#include "employees/browser/employee_commands.h"
#include "employees/browser/employee_page.h"
#include "employees/browser/frm_human.h"
#include "platform/registry.h"
#include "platform/ui/guarded_slot.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

using namespace testing_support;

namespace {

namespace ec = employee_commands;

class BrowserServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        // Three of 销售部 on two pages of two, two of 生产部.
        dm().ADOConnectionHrms.executeScript(QStringLiteral(
            "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (1,'01','销售部');"
            "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (2,'02','生产部');"
            "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES (1,'赵一','S1','01','销售部',2);"
            "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES (2,'钱二','S2','01','销售部',2);"
            "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES (3,'孙三','S3','01','销售部',2);"
            "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES (4,'李四','P1','02','生产部',2);"
            "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES (5,'周五','P2','02','生产部',2)"));
        platform::Registry::setValue(QStringLiteral("humivsetp"), QStringLiteral("2"));
        keptPrintCard = TFrmHuman::PrintCard;
        keptPreviewGrid = TFrmHuman::PreviewGrid;
        TFrmHuman::PrintCard = [this](const ec::CardPrint &p) { cards.push_back(p); };
        TFrmHuman::PreviewGrid = [this](const platform::SqlStatement &sql, const QString &caption, int, int) {
            grids.push_back({sql, caption});
        };
        window = std::make_unique<TFrmHuman>();
        window->resize(1000, 700);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        if (keptPrintCard)
            TFrmHuman::PrintCard = keptPrintCard;
        if (keptPreviewGrid)
            TFrmHuman::PreviewGrid = keptPreviewGrid;
    }

    QTreeWidgetItem *node(const QString &text) const { return itemNamed(window->tvDept, text); }
    void click(const QString &text)
    {
        ASSERT_TRUE(clickItemNamed(window->tvDept, text)) << text.toStdString();
    }
    QAction *printEntry(const QString &text) const
    {
        auto *button = window->findChild<QToolButton *>(QStringLiteral("tbPrint"));
        if (!button || !button->menu())
            return nullptr;
        for (QAction *a : button->menu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->lvEmply->topLevelItemCount(); ++i)
            out << window->lvEmply->topLevelItem(i)->text(0);
        return out;
    }
    // The employees a print's statement lists.
    QStringList namesOf(const platform::SqlStatement &sql)
    {
        const employee_page::Rows rows = employee_page::readAll(dm(), sql);
        int name = -1;
        for (int f = 0; f < rows.fields.size(); ++f)
            if (rows.fields.at(f).compare(QStringLiteral("sName"), Qt::CaseInsensitive) == 0)
                name = f;
        QStringList out;
        for (const QVariantList &row : rows.values)
            out << row.value(name).toString();
        return out;
    }
    QString panel(int i) const { return window->SBarPanels[i]->text(); }

    struct Grid {
        platform::SqlStatement sql;
        QString caption;
    };
    std::vector<ec::CardPrint> cards;
    std::vector<Grid> grids;
    std::function<void(const ec::CardPrint &)> keptPrintCard;
    std::function<void(const platform::SqlStatement &, const QString &, int, int)> keptPreviewGrid;
    std::unique_ptr<TFrmHuman> window;
};

TEST_F(BrowserServerLoss, AFailedClickLeavesThePrintsAndThePagesToTheDepartmentShown)
{
    click(QStringLiteral("销售部"));
    ASSERT_EQ(listed(), (QStringList{"赵一", "钱二"}));
    window->Tbtn_NexView->click();
    ASSERT_EQ(listed(), QStringList{"孙三"});
    const QStringList panels = {panel(1), panel(2), panel(3)};
    ASSERT_EQ(panels.at(1), QStringLiteral("销售部人数"));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    click(QStringLiteral("生产部"));
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"访问数据库出现错误！"});
    ASSERT_TRUE(server->start());

    EXPECT_EQ(window->tvDept->currentItem(), node(QStringLiteral("销售部")));
    EXPECT_EQ(listed(), QStringList{"孙三"});
    EXPECT_EQ((QStringList{panel(1), panel(2), panel(3)}), panels);
    EXPECT_EQ(window->PageEnd, 4);
    EXPECT_EQ(window->ListStatus(), 2);

    // The prints take the list's statement: its rows up to the page shown.
    QAction *grid = printEntry(QStringLiteral("打印-员工档案 列表(表格式并可选项目打印)"));
    QAction *addresses = printEntry(QStringLiteral("打印-员工通讯录(带照片)"));
    ASSERT_TRUE(grid && addresses);
    grid->trigger();
    addresses->trigger();
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].caption, QStringLiteral("销售部"));
    EXPECT_EQ(namesOf(grids[0].sql), (QStringList{"赵一", "钱二", "孙三"}));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(namesOf(cards[0][0].sql), (QStringList{"赵一", "钱二", "孙三"}));

    window->TB_PrivView->click();
    EXPECT_EQ(listed(), (QStringList{"赵一", "钱二"}));
    window->Tbtn_NexView->click();
    EXPECT_EQ(listed(), QStringList{"孙三"});
    EXPECT_EQ(panel(2), QStringLiteral("销售部人数"));
}

// 在职 of 销售部 listed, a press on 离职 finds the server gone: the box, and
// the window goes on as it was. Every print and the workbook name and list
// the 在职 rows of 销售部, not its 离职 钱七.
TEST_F(BrowserServerLoss, AFailedStatusPanelPressLeavesThePanelThePrintsAndTheWorkbookToTheClassShown)
{
    dm().ADOConnectionHrms.execute(QStringLiteral(
        "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES (6,'钱七','S4','01','销售部',3)"));
    click(QStringLiteral("销售部"));
    ASSERT_EQ(listed(), (QStringList{"赵一", "钱二"}));
    ASSERT_EQ(markedStatusPanels(*window), QStringList{"Pnl_zz"});
    const QStringList panels = {panel(1), panel(2), panel(3), panel(5)};
    BrowserPrintCapture prints(*window, dialogs, env.folder());
    const QMap<QString, QStringList> shown = prints.capture();
    ASSERT_EQ(shown.value(QStringLiteral("打印-员工通讯录(按部门分类并带照片)")),
              QStringList{"卡片第5页：赵一,钱二,孙三"});
    ASSERT_EQ(shown.value(BrowserPrintCapture::ExportEntry),
              (QStringList{"建议文件名：在职_销售部人员档案.xlsx", "工作簿【在职_销售部人员档案】：赵一,钱二"}));
    ASSERT_EQ(shown.value(QStringLiteral("打印-员工档案 列表(表格式并可选项目打印)")),
              QStringList{"表格【销售部】类别2：赵一,钱二"});

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    pressAndRelease(window->Pnl_Lz, window->Pnl_Lz->rect().center());
    settle();
    EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
    ASSERT_TRUE(server->start());

    EXPECT_EQ(markedStatusPanels(*window), QStringList{"Pnl_zz"});
    EXPECT_EQ(listed(), (QStringList{"赵一", "钱二"}));
    EXPECT_EQ((QStringList{panel(1), panel(2), panel(3), panel(5)}), panels);
    EXPECT_EQ(window->ListStatus(), 2);
    EXPECT_EQ(prints.capture(), shown);
    // The next page is still 在职's.
    window->Tbtn_NexView->click();
    EXPECT_EQ(listed(), QStringList{"孙三"});
}

} // namespace

namespace {

// The server stops as the move to the job counts 销售部 inside its write: the
// move is refused, never taken for a count of none; one box names the lost
// server, and once it answers again nothing was stored.
TEST_F(BrowserServerLoss, AMoveToTheJobWhoseCountFindsTheServerGoneStoresNothing)
{
    platform::Database &db = dm().ADOConnectionHrms;
    db.execute(QStringLiteral("UPDATE sthrDept SET iDeptEmCount=5, iConFirmEC=1 WHERE sDeptNo='01'"));
    db.execute(QStringLiteral("UPDATE sthrEmployee SET iflag=4 WHERE iEmplyID=3"));
    click(QStringLiteral("销售部"));
    window->StatusPanelMouseDown(4);
    ASSERT_EQ(listed(), QStringList{"孙三"});
    window->lvEmply->topLevelItem(0)->setSelected(true);
    db.setBeforeStatement([this, &db](const QString &statement) {
        if (db.transactionDepth() > 0 && server->running()
            && statement.contains(QStringLiteral("Count(iEmplyID) FROM sthrEmployee WHERE iflag=2"), Qt::CaseInsensitive))
            server->stop();
    });
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    RunGuarded([&] { window->MoveEmployeesClick(2); });
    db.setBeforeStatement({});
    EXPECT_EQ(lostServerBoxesFrom(before + 1), QStringList{"访问数据库出现错误！"});
    ASSERT_TRUE(server->start());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT iflag FROM sthrEmployee WHERE iEmplyID=3")).toInt(), 4);
}

} // namespace
