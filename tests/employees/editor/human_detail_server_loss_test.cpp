// The employee record editor on a server that stops while the record is
// open and starts again: the save is refused with the cause in Chinese, the
// typed values stay in the window, and saving again once the server answers
// writes them without restarting the program.
#include "core/datamodule/dm_hrms.h"
#include "employees/editor/frm_human_detail.h"
#include "platform/db/database_builder.h"
#include "support/data_module_fixture.h"
#include "support/throwaway_server.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

class HumanDetailServerLoss : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        QString skipReason;
        server = throwawayServerWith(QStringLiteral("hrms"), skipReason);
        if (!server)
            GTEST_SKIP() << skipReason.toStdString();
        platform::buildServerDatabase(testing_support::sqlFolder(), server->connection(QStringLiteral("hrms")));
        {
            QSettings ini(env.filePath(QStringLiteral("program.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Database/Driver"), QStringLiteral("postgresql"));
            ini.setValue(QStringLiteral("Database/Connection"), server->connection(QStringLiteral("hrms")));
        }
        openDatabase();
        DbVersion = 8.6;
        CurrentGroup = QStringLiteral("系统管理员");
        dm().ADOConnectionHrms.execute(
            QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, sDeptNo, sSex, iflag, "
                           "fTitleCount) VALUES (1, '000001', '张三', '财务部', '0001', '男', 2, 0)"));
    }

    QString storedName()
    {
        return dm().ADOConnectionHrms.scalar(QStringLiteral("SELECT sName FROM sthrEmployee WHERE iEmplyID=1"))
            .toString();
    }

    std::unique_ptr<ThrowawayServer> server;
};

TEST_F(HumanDetailServerLoss, TheTypedValuesStayAndAreSavedOnceTheServerAnswersAgain)
{
    auto w = std::make_unique<TFrmHumanDetail>();
    w->setRecordId(1);
    w->show();
    w->edtName->setText(QStringLiteral("改名"));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(w->SBtn_SaveClick());
    ASSERT_EQ(dialogs.seen().size(), before + 1);
    const SeenDialog &failure = dialogs.seen()[before];
    EXPECT_EQ(failure.text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_TRUE(failure.explanation.contains(QStringLiteral("数据库服务器"))) << failure.explanation.toStdString();
    EXPECT_TRUE(failure.explanation.contains(QStringLiteral("没有保存"))) << failure.explanation.toStdString();
    for (const SeenDialog &box : dialogs.seen())
        for (const QString &shown : {box.text, box.explanation, box.detail})
            EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtName->text(), QStringLiteral("改名"));

    ASSERT_TRUE(server->start());
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(w->SBtn_SaveClick());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("信息已经保存！"));
    EXPECT_EQ(storedName(), QStringLiteral("改名"));
}

} // namespace
