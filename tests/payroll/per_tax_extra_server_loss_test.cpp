// 个税计算's bracket editor when the server stops right after a bracket was
// saved, before the list behind the editor is read again: the list shows the
// bracket as stored where the table's read lists it, a bracket moved to
// another table goes, every other row stays, and the box says the change was
// saved.
#include "payroll/salary_list_globals.h"
#include "payroll/tax/frm_edit_cess.h"
#include "payroll/tax/frm_per_tax_extra.h"
#include "platform/registry.h"
#include "platform/ui/dialogs.h"
#include "support/lost_server.h"
#include "support/stop_once_written.h"
#include "support/tree_rows.h"

#include <QAction>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// The table "800" listed: levels 1 and 3; "1000" holds one bracket.
class PerTaxExtraServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        SalaryNumberMask = QStringLiteral("0.00");
        dm().ADOConnectionHrms.execute(QStringLiteral(
            "INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, sPara1, sPara2) VALUES "
            "(801, 202, '800', 1, 5, 0, '0', '500'), (803, 202, '800', 3, 20, 100, '1000', ''), "
            "(911, 202, '1000', 1, 3, 0, '0', '1000')"));
        platform::Registry::setValue(QStringLiteral("ptaxbextra"), QStringLiteral("800"));
        window = std::make_unique<TFrmPerTaxExtra>();
        window->FormShow();
    }
    void TearDown() override { window.reset(); }

    QStringList brackets() const { return treeRows(window->LV_CessList); }

    // The editor filled by `fill` and saved through its button in a loop of
    // its own, as its exec() runs it, the server stopping once `written`.
    void saveInEditor(const std::function<void(TFrmEditCess &)> &fill, const StopOnceWritten::Written &written,
                      const std::function<void()> &open)
    {
        const size_t before = dialogs.seen().size() + 1; // after the editor
        {
            const StopOnceWritten stop(dm().ADOConnectionHrms, *server, written);
            dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
                auto &editor = static_cast<TFrmEditCess &>(d);
                fill(editor);
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] {
                    editor.BBtn_Save->click();
                    loop.quit();
                });
                loop.exec();
            });
            dialogs.answer(platform::Ok);
            open();
            ASSERT_TRUE(stop.stopped());
        }
        ASSERT_EQ(lostServerBoxesFrom(before).size(), 1);
        EXPECT_EQ(dialogs.last().explanation, platform::savedThenServerLost());
    }

    std::unique_ptr<TFrmPerTaxExtra> window;
};

TEST_F(PerTaxExtraServerLoss, ANewBracketIsListedWhereTheTablesReadListsIt)
{
    if (!window)
        return;
    ASSERT_EQ(brackets(), (QStringList{"1|0|500|5|0.00", "3|1000||20|100.00"}));
    saveInEditor(
        [](TFrmEditCess &editor) {
            editor.SE_Rank->setValue(2);
            editor.Edt_begin->setText(QStringLiteral("500"));
            editor.Edt_End->setText(QStringLiteral("1000"));
            editor.Edt_cess->setText(QStringLiteral("10"));
            editor.Edt_QuickDec->setText(QStringLiteral("25"));
        },
        [](platform::Database &other) {
            return other.scalar(QStringLiteral("SELECT COUNT(*) FROM sthrmsBaseInfo WHERE sName='800'")).toInt() == 3;
        },
        [this] { window->N_Add->trigger(); });
    EXPECT_EQ(brackets(), (QStringList{"1|0|500|5|0.00", "2|500|1000|10|25.00", "3|1000||20|100.00"}));
}

TEST_F(PerTaxExtraServerLoss, ABracketMovedToAnotherTableLeavesTheList)
{
    if (!window)
        return;
    window->LV_CessList->setCurrentItem(window->LV_CessList->topLevelItem(1));
    saveInEditor([](TFrmEditCess &editor) { editor.Edt_ini->setText(QStringLiteral("1000")); },
                 [](platform::Database &other) {
                     return other.scalar(QStringLiteral("SELECT sName FROM sthrmsBaseInfo WHERE iBaseInfoID=803"))
                                .toString()
                            == QStringLiteral("1000");
                 },
                 [this] { window->N_Edit->trigger(); });
    EXPECT_EQ(brackets(), QStringList{"1|0|500|5|0.00"});
}

} // namespace
