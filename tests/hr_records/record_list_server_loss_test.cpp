// The reward and punishment list while its server stops: refreshing says
// that the server was lost and the department tree keeps its rows.
#include "core/datamodule/dm_hrms.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "platform/registry.h"
#include "support/lost_server.h"

#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using RecordListServerLoss = LostServerTest;

QStringList treeTexts(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << (*it)->text(0);
    return out;
}

TEST_F(RecordListServerLoss, ARefreshNamesTheLostServerAndTheTreeKeepsItsRows)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部');"
                       "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('0101', '财务部')"));
    platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("1"));
    auto window = std::make_unique<TFmMyFormModal_f>();
    window->RecKind = 5;
    window->show();
    ASSERT_EQ(treeTexts(window->TV_Left), (QStringList{"总部", "财务部"}));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    window->TBtn_ReFreshClick();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    EXPECT_EQ(treeTexts(window->TV_Left), (QStringList{"总部", "财务部"}));
}

} // namespace
