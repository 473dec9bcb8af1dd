// Every window the program registers opens again after its title bar's ×
// closed it: the program opens it as before (its dispatcher's row, as a
// double-click on its node does) and it is shown, on a file and on a server.
#include "office_window_test.h"

#include "core/modules/module_dispatcher.h"
#include "platform/ui/guarded_slot.h"
#include "support/going_on.h"
#include "support/user_clicks.h"

#include <QDialog>
#include <QPointer>

using namespace testing_support;
using namespace registered_windows;

namespace {

class OpensAgainAfterItsClose : public OfficeWindowTest {
protected:
    // The dispatcher's row that opens the window modally, if it does.
    std::optional<DispatchRow> modalRow() const
    {
        for (const DispatchRow &row : DispatchTable())
            if (row.className == GetParam().className && row.recordKind == GetParam().recordKind
                && (row.mode == ShowMode::ModalKept || row.mode == ShowMode::ModalNew))
                return row;
        return std::nullopt;
    }
};

TEST_P(OpensAgainAfterItsClose, ShownAgainAfterTheTitleBarsClose)
{
    if (GetParam().className == MainWindow)
        GTEST_SKIP() << "主窗口关闭即退出程序";
    if (const std::optional<DispatchRow> row = modalRow()) {
        // Run modally: each opening is a run of its own, shown, that the × ends.
        int shown = 0;
        const auto closeIt = [&](QDialog &dialog) {
            shown += dialog.isVisible() ? 1 : 0;
            closeByTitleBar(&dialog);
        };
        dialogs.showModalWindows().answerModal(QDialog::Rejected, closeIt).answerModal(QDialog::Rejected, closeIt);
        for (int opening = 0; opening < 2; ++opening)
            RunGuarded([&] { DMhrms->OpenModule(row->formName, QString()); });
        settle();
        EXPECT_EQ(shown, 2) << qPrintable(caption()) << " 用标题栏关闭之后再打开，窗口没有显示";
        return;
    }
    size_t boxes = dialogs.seen().size();
    QPointer<QWidget> first = openAsTheProgramDoes();
    ASSERT_TRUE(first && first->isVisible()) << qPrintable(caption()) << " 第一次没有打开";
    const size_t boxesOfTheFirst = dialogs.seen().size() - boxes;
    closeByTitleBar(first);
    ASSERT_TRUE(!first || !first->isVisible()) << qPrintable(caption()) << " 标题栏的关闭没有关掉窗口";
    boxes = dialogs.seen().size();
    QPointer<QWidget> again = openAsTheProgramDoes();
    EXPECT_TRUE(again && again->isVisible()) << qPrintable(caption()) << " 用标题栏关闭之后再打开，窗口没有显示";
    // Opened again as the first time: with no box the first opening did not show.
    EXPECT_EQ(dialogs.seen().size() - boxes, boxesOfTheFirst) << qPrintable(caption()) << " 再打开时出了别的提示框";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, OpensAgainAfterItsClose, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace
