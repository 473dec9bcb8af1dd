// The department registers (投保人管理, 证照管理, 物品领用管理) while their
// server stops: a department chosen whose rows cannot be read leaves the
// list, its count and its commands as they were, and the tree's choice back
// on the department whose rows are shown; with the server back the choice
// reads as before.
#include "core/datamodule/dm_hrms.h"
#include "hr_records/certif/fm_certif_manage.h"
#include "hr_records/insurance/fm_ins_man_manage.h"
#include "hr_records/resout/fm_res_out_manage.h"
#include "register_departments.h"
#include "support/lost_server.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// One register under test. The rows SQL is appended to RegisterDepartments, make builds the
// window, and the four names are the object names findChild looks up for the grid, the edit and
// delete actions, and the count label.
struct Register {
    const char *caption;
    // The register's own rows, one in 财务部 and one in 工厂.
    const char *rows;
    std::function<QWidget *()> make;
    const char *grid;
    const char *edit;
    const char *remove;
    const char *count;
};

// Lets gtest print a parameter by its caption instead of its bytes.
void PrintTo(const Register &r, std::ostream *out) { *out << r.caption; }

class DeptRegisterServerLoss : public LostServerTest, public ::testing::WithParamInterface<Register> {
protected:
    void SetUp() override
    {
        // If setup with the rows fails, the window and all pointers stay null, which the test's
        // first assertion catches.
        if (!setUpWith(RegisterDepartments + QString::fromUtf8(GetParam().rows)))
            return;
        window.reset(GetParam().make());
        window->show();
        // All three registers name their department tree TV_Dept.
        tree = window->findChild<QTreeWidget *>(QStringLiteral("TV_Dept"));
        grid = window->findChild<QTableView *>(QString::fromLatin1(GetParam().grid));
        edit = window->findChild<QAction *>(QString::fromLatin1(GetParam().edit));
        remove = window->findChild<QAction *>(QString::fromLatin1(GetParam().remove));
        count = window->findChild<QLabel *>(QString::fromLatin1(GetParam().count));
    }

    QTreeWidgetItem *node(const QString &text) const
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    QStringList shownRows() const
    {
        QStringList rows;
        const QAbstractItemModel *model = grid->model();
        // Joins every cell of a row with |, so a whole row can be compared or searched for a name.
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    std::unique_ptr<QWidget> window;
    QTreeWidget *tree = nullptr;
    QTableView *grid = nullptr;
    QAction *edit = nullptr;
    QAction *remove = nullptr;
    QLabel *count = nullptr;
};

TEST_P(DeptRegisterServerLoss, ADepartmentWhoseRowsCannotBeReadLeavesTheListItsCommandsAndTheChoice)
{
    ASSERT_TRUE(tree && grid && edit && remove && count);
    tree->setCurrentItem(node(QStringLiteral("财务部")));
    const QStringList shown = shownRows();
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(shown.first().contains(QStringLiteral("张三")));
    ASSERT_TRUE(edit->isEnabled());
    // Saved so the test can show the label is untouched after the failed read.
    const QString counted = count->text();

    // With the server stopped, choosing 工厂 must fail to read its rows.
    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    // One Ok for the single error box the failed read raises.
    dialogs.answer(platform::Ok);
    tree->setCurrentItem(node(QStringLiteral("工厂")));
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    EXPECT_EQ(shownRows(), shown);
    // Both the current item and the selection must return to 财务部, whose rows are still shown.
    EXPECT_EQ(tree->currentItem(), node(QStringLiteral("财务部")));
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem *>{node(QStringLiteral("财务部"))});
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(count->text(), counted);

    // With the server back, the same choice reads 工厂's one row, and no further box appears.
    ASSERT_TRUE(server->start());
    tree->setCurrentItem(node(QStringLiteral("工厂")));
    ASSERT_EQ(shownRows().size(), 1);
    EXPECT_TRUE(shownRows().first().contains(QStringLiteral("欧阳修文")));
    EXPECT_EQ(dialogs.seen().size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Registers, DeptRegisterServerLoss,
    ::testing::Values(
        Register{"InsuredPersons",
                 "INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState, iBaseMoney) VALUES (1, '张三', '0101', "
                 "'正常', 3000);"
                 "INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState, iBaseMoney) VALUES (3, '欧阳修文', '02', "
                 "'正常', 2000)",
                 [] { return new TFmInsManManage; }, "DBG_InsMan", "TBtn_EditInsMan", "TBtn_DelInsMan", "StatusCount"},
        Register{"Certificates",
                 "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sDept, sCertifName) VALUES (1, 1, '张三', "
                 "'0101', '财务部', '驾驶证');"
                 "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sDept, sCertifName) VALUES (2, 3, "
                 "'欧阳修文', '02', '工厂', '电工证')",
                 [] { return new TFmCertifManage; }, "DBG_Certif", "TBtn_EditCertif", "TBtn_DelCertif", "StatusCount"},
        Register{"ArticleIssues",
                 "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) VALUES "
                 "(1, 1, '张三', '0101', 'W01', '工作服', 1);"
                 "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) VALUES "
                 "(2, 3, '欧阳修文', '02', 'W02', '安全帽', 1)",
                 [] { return new TFmResOutManage; }, "DBG_ResOut", "TBtn_EditResOut", "TBtn_DelResOut",
                 "StatusCount"}),
    [](const ::testing::TestParamInfo<Register> &info) { return std::string(info.param.caption); });

} // namespace
