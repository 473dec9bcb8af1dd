#include "support/lost_server.h"

#include "support/filled_server_database.h"

#include "core/datamodule/dm_hrms.h"

#include <QRegularExpression>
#include <QSettings>

namespace testing_support {

void LostServerTest::SetUp()
{
    QString skipReason;
    server = throwawayServerWith(QString(), skipReason);
    if (!server)
        GTEST_SKIP() << skipReason.toStdString();
    createFilledDatabase(*server, QStringLiteral("hrms"));
    {
        QSettings ini(env.filePath(QStringLiteral("program.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/Driver"), QStringLiteral("postgresql"));
        ini.setValue(QStringLiteral("Database/Connection"), server->connection(QStringLiteral("hrms")));
    }
    openDatabase();
    DbVersion = 8.6;
    CurrentGroup = QStringLiteral("系统管理员");
}

bool LostServerTest::setUpAsAdmin()
{
    LostServerTest::SetUp();
    if (IsSkipped())
        return false;
    CurrentUser = QStringLiteral("admin");
    return true;
}

QStringList LostServerTest::lostServerBoxesFrom(size_t first) const
{
    QStringList texts;
    for (size_t i = first; i < dialogs.seen().size(); ++i) {
        const SeenDialog &box = dialogs.seen()[i];
        const std::string what = box.text.toStdString();
        EXPECT_EQ(box.kind, SeenDialog::Message) << what;
        EXPECT_TRUE(box.explanation.contains(QStringLiteral("数据库服务器"))) << what;
        EXPECT_TRUE(box.explanation.contains(QStringLiteral("重新连接"))) << what;
        EXPECT_FALSE(box.detail.isEmpty()) << what;
        for (const QString &shown : {box.caption, box.text, box.explanation, box.detail})
            EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        texts << box.text;
    }
    return texts;
}

} // namespace testing_support
