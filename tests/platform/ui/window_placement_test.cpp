/*
 * Checks window placement while a platform::WindowPlacement lives in the fixture. A dialog or a
 * further main window opens centred on the main window, within 6 pixels by Manhattan distance. One
 * shown again keeps the position it was moved to. A window is grown to its size hint but kept
 * within the primary screen's available area.
 */
#include "platform/ui/window_placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // The main window sits in the screen's top-left quarter, offset from the corner, so
        // centring on it cannot be mistaken for centring on the screen.
        main.setGeometry(free.left() + 40, free.top() + 30, free.width() / 2, free.height() / 2);
        main.show();
    }
    static QPoint centre(const QWidget &w) { return w.frameGeometry().center(); }
    QMainWindow main;
    platform::WindowPlacement placement;
};

TEST_F(WindowPlacementTest, AWindowOpensCentredOnTheMainWindowAndMayThenBeMoved)
{
    QDialog dialog;
    dialog.resize(120, 80);
    dialog.show();
    // On failure, the message prints both frame geometries so the offset can be seen.
    EXPECT_LE((centre(dialog) - centre(main)).manhattanLength(), 6)
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " " << dialog.width() << "x"
        << dialog.height() << " main " << main.frameGeometry().x() << "," << main.frameGeometry().y() << " "
        << main.width() << "x" << main.height();

    QMainWindow module; // a module's own main window as well
    module.resize(100, 60);
    module.show();
    EXPECT_LE((centre(module) - centre(main)).manhattanLength(), 6);

    dialog.hide();
    dialog.move(0, 0);
    dialog.show(); // shown again: where the user put it
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
}

TEST_F(WindowPlacementTest, AWindowGrowsToItsContentButNotBeyondTheScreen)
{
    QDialog small;
    auto *layout = new QVBoxLayout(&small);
    auto *label = new QLabel(QStringLiteral("一段很长的说明文字，需要窗口足够宽才能完整显示出来"), &small);
    layout->addWidget(label);
    // 20 by 20 is far below the label's size hint, so showing the dialog must grow it to the
    // hint's width.
    small.resize(20, 20);
    small.show();
    EXPECT_GE(small.width(), small.sizeHint().width());

    QDialog huge;
    // 5000 by 4000 is beyond the screen. The window must be shrunk to fit, and its top-left corner
    // must lie on the free area.
    huge.resize(5000, 4000);
    huge.show();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(huge.width(), free.width());
    EXPECT_LE(huge.height(), free.height());
    EXPECT_TRUE(free.contains(huge.geometry().topLeft()));
}

} // namespace
