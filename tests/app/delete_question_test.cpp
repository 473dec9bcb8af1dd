// Every window the program registers, and every modal window that a command
// of it opens: each delete command, taken over a row a user marked, asks
// before it deletes and names in its question every row it deletes.
#include "every_window.h"
#include "office_seed.h"
#include "registered_windows.h"

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/shell/frm_shell_main.h"
#include "platform/ui/guarded_slot.h"
#include "support/data_module_fixture.h"
#include "support/delete_question_check.h"

#include <QApplication>
#include <iostream>

using namespace testing_support;
using namespace registered_windows;

namespace {

class DeleteQuestionTest : public ::testing::TestWithParam<WindowToOpen>, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        DbVersion = 8.6;
        CurrentGroup = QStringLiteral("系统管理员");
        office_seed::seedOfficeToDelete(dm().ADOConnectionHrms);
        startAdminSession();
    }

    void TearDown() override
    {
        endAdminSession();
    }

    QWidget *open(const WindowToOpen &window) { return openWindow(window, shells); }

    std::vector<std::unique_ptr<TfrmShellMain>> shells;
};

TEST_P(DeleteQuestionTest, EveryDeleteAsksFirstAndNamesEveryRowItDeletes)
{
    const WindowToOpen &target = GetParam();
    DeleteQuestionCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    const QStringList faults = check.check(target.className, [&] {
        QWidget *opened = nullptr;
        RunGuarded([&] { opened = open(target); });
        return opened;
    });
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
    for (const QString &taken : check.deletesTaken())
        std::cout << qPrintable(taken) << '\n';
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DeleteQuestionTest, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
