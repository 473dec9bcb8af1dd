// 数据整理 on a database server that has stopped: the window's own headline
// tells that the compaction failed, the lost server is told under it, and no
// guess at another cause (other users, open modules) stands above it.
#include "core/backup/database_tools.h"
#include "core/backup/fm_backup.h"
#include "support/lost_server.h"

#include <QPushButton>

using namespace testing_support;

namespace {

using BackupWindowServerLoss = LostServerTest;

TEST_F(BackupWindowServerLoss, ACompactionWithTheServerGoneTellsItUnderTheWindowsHeadline)
{
    TFmBackup window;
    window.show();
    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window.BBT_Repaire->click();
    ASSERT_EQ(dialogs.seen().size(), before + 2);
    EXPECT_EQ(dialogs.seen()[before].text, DatabaseTools::Texts::CompactQuestion);
    EXPECT_EQ(lostServerBoxesFrom(before + 1), QStringList{DatabaseTools::Texts::CompactFailedHeadline});
    ASSERT_TRUE(server->start());
}

} // namespace
