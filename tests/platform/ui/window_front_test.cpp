/*
 * Checks how showInFront stacks and activates windows. A window opened above an opener gets the
 * opener's window as its transient parent and becomes a Qt::Dialog, while FrontStacking::Beside
 * leaves no transient parent. The window is made active, and closing it hands activation back to
 * its opener. Without an opener, the active modal window is used. A window shown again is restored
 * from minimized. Each test starts with the fixture's main window maximized and active, and
 * settle() runs after every step so the window system's answers have arrived before anything is
 * checked.
 */
#include "platform/ui/window_front.h"

#include "platform/report/report_preview.h"
#include "support/key_presses.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using platform::FrontStacking;
using platform::showInFront;

namespace {

// The window system's answers (activation) arrive as events.
void settle()
{
    // Posted activation events are handled first. Deferred deletes are then forced, so a
    // WA_DeleteOnClose window is gone and its QPointer reads null. A second pass handles the
    // activation change that the deletion causes.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns null for a null widget; a widget that has never been shown may also have no handle.
QWindow *handle(QWidget *w) { return w ? w->windowHandle() : nullptr; }

// The transient parent is what keeps a window above another. Null means nothing holds it there.
QWindow *keptAbove(QWidget *w) { return handle(w) ? handle(w)->transientParent() : nullptr; }

class WindowFrontTest : public ::testing::Test {
protected:
    // The main window is maximized and active, so every test starts from the same front window and
    // "back to main" can be checked.
    void SetUp() override
    {
        main.setWindowTitle("主窗口");
        main.showMaximized();
        main.activateWindow();
        settle();
    }
    void TearDown() override { settle(); }

    // A window of its own (a module window), shown and active.
    std::unique_ptr<QMainWindow> moduleWindow()
    {
        auto module = std::make_unique<QMainWindow>();
        module->setWindowState(Qt::WindowMaximized);
        // Beside stacking gives a module window no transient parent, so the main window may come
        // in front of it again.
        showInFront(module.get(), &main, FrontStacking::Beside);
        settle();
        return module;
    }

    QMainWindow main;
};

TEST_F(WindowFrontTest, AWindowOpensActiveAboveItsOpenerAndHandsTheFocusBackWhenClosed)
{
    auto module = moduleWindow();
    EXPECT_EQ(QApplication::activeWindow(), module.get());
    EXPECT_TRUE(module->isMaximized());
    EXPECT_EQ(keptAbove(module.get()), nullptr); // the main window may cover it again

    // The QPointer turns null when the window deletes itself on close; the test relies on that to
    // check the deletion.
    QPointer<QWidget> preview = new QWidget(nullptr, Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Default stacking puts the preview above module: it becomes module's transient child and its
    // type changes from Window to Dialog.
    showInFront(preview, module.get());
    settle();
    EXPECT_EQ(QApplication::activeWindow(), preview.data());
    EXPECT_EQ(keptAbove(preview), handle(module.get()));
    // The window system keeps only a dialog above the window it belongs to.
    EXPECT_EQ(preview->windowType(), Qt::Dialog);
    EXPECT_EQ(module->windowType(), Qt::Window);

    preview->close();
    settle();
    EXPECT_TRUE(preview.isNull());
    EXPECT_EQ(QApplication::activeWindow(), module.get()); // not the main window

    module->close();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

TEST_F(WindowFrontTest, WithoutAnOpenerTheActiveModalWindowIsIt)
{
    auto module = moduleWindow();
    auto editor = std::make_unique<QDialog>(module.get());
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    editor->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeModalWidget(), editor.get());

    QPointer<QWidget> preview = new QWidget(nullptr, Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    showInFront(preview);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), preview.data());
    // No opener was passed, so the preview is placed above the editor, the active modal widget at
    // that moment.
    EXPECT_EQ(keptAbove(preview), handle(editor.get())); // and so not blocked by it

    // The editor closes first: the preview stays, above the window the editor came from.
    editor.reset();
    settle();
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(keptAbove(preview), handle(module.get()));
    preview->close();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), module.get());
}

TEST_F(WindowFrontTest, AStayOnTopOpenerKeepsWhatItOpensAboveItself)
{
    // The reminder stays on top, so a window not held above it would end up behind it.
    QWidget reminder(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    showInFront(&reminder, &main, FrontStacking::Beside);
    settle();
    QPointer<QWidget> print = new QWidget(nullptr, Qt::Window);
    print->setAttribute(Qt::WA_DeleteOnClose);
    showInFront(print, &reminder);
    settle();
    EXPECT_EQ(keptAbove(print), handle(&reminder));
    EXPECT_EQ(QApplication::activeWindow(), print.data());
    print->close();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &reminder);
}

TEST_F(WindowFrontTest, AWindowShownAgainComesBackToTheFront)
{
    auto module = moduleWindow();
    module->showMinimized();
    main.activateWindow();
    settle();
    // A null opener with Beside only brings the module back. Its maximized state survives the
    // minimize.
    showInFront(module.get(), nullptr, FrontStacking::Beside);
    settle();
    EXPECT_FALSE(module->isMinimized());
    EXPECT_TRUE(module->isMaximized());
    EXPECT_EQ(QApplication::activeWindow(), module.get());
}

TEST_F(WindowFrontTest, APrintPreviewComesToTheFrontOfItsOpenerAndEscClosesIt)
{
    auto module = moduleWindow();
    platform::Report report;
    report.title = "名单";
    report.addPage({platform::PaperSize::A4, platform::Orientation::Portrait});
    // No opener is passed. The test expects the preview above module, which is the active window
    // at that moment.
    QPointer<platform::ReportPreviewWindow> preview =
        platform::showReportPreview(platform::layoutReport(report, platform::ReportData()));
    settle();
    EXPECT_EQ(QApplication::activeWindow(), preview.data());
    EXPECT_EQ(keptAbove(preview), handle(module.get()));
    // Escape closes the preview, and the null QPointer below shows it was deleted on closing.
    testing_support::pressEscape(preview);
    settle();
    EXPECT_TRUE(preview.isNull());
    EXPECT_EQ(QApplication::activeWindow(), module.get());
}

} // namespace
