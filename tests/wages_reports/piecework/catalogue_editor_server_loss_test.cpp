// 编辑产品 and 编辑工序 while their server stops: 保存 is one box that says
// the save failed and nothing was saved, the typed values stay, and once the
// server answers again 保存 writes them.
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"
#include "wages_reports/piecework/frm_edit_product.h"
#include "wages_reports/piecework/frm_edit_work_pro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

struct Editor {
    const char *caption;
    std::function<std::unique_ptr<CatalogueEditor>()> make;
    const char *id;
    const char *nameEdit;
    const char *storedName; // the statement reading the edited entry's name back
};

class CatalogueEditorServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        setUpWith(QStringLiteral("INSERT INTO stProduct (iProdID,sNo,sName,sType,sSort,fPrice) "
                                 "VALUES (3,'A1','螺丝','M3','五金',2.0);"
                                 "INSERT INTO stWorkProcedure (iWorkProID,sWorkProNo,sName,sSort,fPrice) "
                                 "VALUES (2,'G01','车削','机加',0.5)"));
    }

    QString stored(const Editor &e)
    {
        return dm().ADOConnectionHrms.scalar(QString::fromUtf8(e.storedName)).toString();
    }
};

TEST_F(CatalogueEditorServerLoss, SavingTellsTheFailedSaveOnceAndSavesOnceTheServerAnswers)
{
    const Editor editors[] = {
        {"编辑产品", [] { return std::unique_ptr<CatalogueEditor>(new TFrmEditProduct); }, "3", "Edt_ProductName",
         "SELECT sName FROM stProduct WHERE iProdID=3"},
        {"编辑工序", [] { return std::unique_ptr<CatalogueEditor>(new TFrmEditWorkPro); }, "2", "Edt_WorkProName",
         "SELECT sName FROM stWorkProcedure WHERE iWorkProID=2"},
    };
    for (const Editor &e : editors) {
        SCOPED_TRACE(e.caption);
        std::unique_ptr<CatalogueEditor> editor = e.make();
        editor->setWindowTitle(QString::fromUtf8(e.caption));
        editor->Lbl_ID->setText(QString::fromUtf8(e.id));
        editor->show();
        auto *name = editor->findChild<QLineEdit *>(QString::fromUtf8(e.nameEdit));
        ASSERT_NE(name, nullptr);
        ASSERT_FALSE(name->text().isEmpty()) << "the entry was read";
        name->setText(QStringLiteral("改名"));
        const QString before = stored(e);

        ASSERT_TRUE(server->stop());
        const size_t shown = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        editor->Btn_Save->click();
        ASSERT_EQ(lostServerBoxesFrom(shown), QStringList{"保存数据库出现错误！"});
        const SeenDialog &box = dialogs.seen()[shown];
        EXPECT_EQ(box.caption, QStringLiteral("错误"));
        EXPECT_EQ(box.icon, platform::DialogIcon::Error);
        EXPECT_TRUE(box.explanation.contains(QStringLiteral("没有保存"))) << box.explanation.toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(name->text(), QStringLiteral("改名"));

        ASSERT_TRUE(server->start());
        EXPECT_EQ(stored(e), before);
        // The entry holds its own number: the question, then the save.
        dialogs.answer(platform::Ok);
        editor->Btn_Save->click();
        EXPECT_EQ(dialogs.last().buttons, platform::DialogButtons(platform::Ok | platform::Cancel));
        EXPECT_EQ(dialogs.seen().size(), shown + 2) << "no box after the question";
        EXPECT_EQ(stored(e), QStringLiteral("改名"));
    }
}

} // namespace
