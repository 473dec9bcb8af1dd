// Every window the program registers, and every modal window that a command
// of it opens: each delete command, taken over a row a user marked, asks
// before it deletes and names in its question every row it deletes.
// A test for each mark a delete is taken over and for each other command
// (the windows it opens are checked so), the marks and commands found anew
// on each run (every_window_parts.h).
#include "every_window.h"
#include "every_window_parts.h"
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
using every_window_parts::Part;

namespace {

const QString Marks = QStringLiteral("delete_marks");
const QString Commands = QStringLiteral("delete_commands");

template <typename Param>
class DeleteQuestionFixture : public ::testing::TestWithParam<Param>, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        DbVersion = 8.6;
        CurrentGroup = QStringLiteral("系统管理员");
        office_seed::seedOfficeToDelete(dm().ADOConnectionHrms);
        startAdminSession();
    }

    void TearDown() override { endAdminSession(); }

    // The window, opened anew by a user's action.
    std::function<QWidget *()> opener(const WindowToOpen &window)
    {
        return [this, window] {
            QWidget *opened = nullptr;
            RunGuarded([&] { opened = openWindow(window, shells); });
            return opened;
        };
    }

    void expectNoFaults(const QStringList &faults, const DeleteQuestionCheck &check)
    {
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
        for (const QString &taken : check.deletesTaken())
            std::cout << qPrintable(taken) << '\n';
    }

    std::vector<std::unique_ptr<TfrmShellMain>> shells;
};

using DeleteQuestionTest = DeleteQuestionFixture<Part>;

TEST_P(DeleteQuestionTest, EveryDeleteAsksFirstAndNamesEveryRowItDeletes)
{
    const UserMark mark = markFromText(GetParam().fields.value(0));
    std::cout << qPrintable(nameOf(GetParam().window) + QStringLiteral(" 标记：") + describeMark(mark)) << '\n';
    DeleteQuestionCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    expectNoFaults(check.checkMark(GetParam().window.className, opener(GetParam().window), mark), check);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DeleteQuestionTest, ::testing::ValuesIn(every_window_parts::partsOf(Marks)),
                         every_window_parts::testNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DeleteQuestionTest);

using DeleteQuestionOfOpenedWindows = DeleteQuestionFixture<Part>;

TEST_P(DeleteQuestionOfOpenedWindows, EveryDeleteOfAWindowACommandOpensAsksFirstAndNamesEveryRow)
{
    DeleteQuestionCheck::CommandToExplore command{GetParam().fields.value(0), {}};
    for (const QString &mark : GetParam().fields.mid(1))
        command.marks << markFromText(mark);
    std::cout << qPrintable(nameOf(GetParam().window) + QStringLiteral(" 命令：") + command.command) << '\n';
    DeleteQuestionCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    expectNoFaults(check.checkCommand(GetParam().window.className, opener(GetParam().window), command), check);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DeleteQuestionOfOpenedWindows,
                         ::testing::ValuesIn(every_window_parts::partsOf(Commands)), every_window_parts::testNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DeleteQuestionOfOpenedWindows);

// The marks and commands of each window, found anew for the tests above.
using DeletePartsOfEachWindow = DeleteQuestionFixture<WindowToOpen>;

TEST_P(DeletePartsOfEachWindow, AreFoundForTheDeleteTests)
{
    DeleteQuestionCheck check(dm().ADOConnectionHrms, StepsLeftOut);
    const DeleteQuestionCheck::Parts parts = check.partsOf(opener(GetParam()));
    QList<QStringList> marks;
    for (const UserMark &mark : parts.deletes)
        marks << QStringList{markAsText(mark)};
    QList<QStringList> commands;
    for (const DeleteQuestionCheck::CommandToExplore &command : parts.commands) {
        commands << QStringList{command.command};
        for (const UserMark &mark : command.marks)
            commands.last() << markAsText(mark);
    }
    every_window_parts::record(Marks, GetParam(), u'm', marks);
    every_window_parts::record(Commands, GetParam(), u'c', commands);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DeletePartsOfEachWindow, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
