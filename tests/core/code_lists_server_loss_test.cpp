// The code list editor while its server stops: adding and refreshing say
// that the server was lost, and the list keeps its entries.
#include "core/codelists/frm_oa_info_set.h"
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using CodeListServerLoss = LostServerTest;

QStringList listed(const TFrmOAInfoSet &window)
{
    QStringList out;
    for (int i = 0; i < window.LV_InfoSet->topLevelItemCount(); ++i)
        out << window.LV_InfoSet->topLevelItem(i)->text(0);
    return out;
}

TEST_F(CodeListServerLoss, AddingAndRefreshingNameTheLostServerAndTheListStays)
{
    dm().ADOConnectionHrms.execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType=104"));
    dm().ADOConnectionHrms.execute(
        QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName) VALUES (:id,104,'本科')"),
        {{QStringLiteral("id"), dm().NextSerialNo(9)}});
    auto window = std::make_unique<TFrmOAInfoSet>();
    window->show();
    window->CbB_SetInfo->setCurrentText(QStringLiteral("学历"));
    ASSERT_EQ(listed(*window), QStringList{"本科"});

    ASSERT_TRUE(server->stop());
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->EdtInput->setText(QStringLiteral("大专"));
    window->BitBtnAdd->click(); // the save's box ends it: the list is not read again
    window->BitBtnRush->click();
    EXPECT_EQ(lostServerBoxesFrom(0), (QStringList{"保存数据库出现错误！", "访问数据库出现错误！"}));
    EXPECT_EQ(listed(*window), QStringList{"本科"});
}

} // namespace
