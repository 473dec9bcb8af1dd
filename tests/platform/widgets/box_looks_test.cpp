/*
 * Checks two palette helpers. showPromptAsHint leaves the prompt as the box's text but paints it
 * in the placeholder colour, for as long as the text equals the prompt. lookReadOnly gives a
 * read-only memo the window colour as its base.
 */
#include "platform/widgets/box_looks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(BoxLooksTest, APromptIsGreyUntilTheTextChanges)
{
    QLineEdit box;
    box.setText(QStringLiteral("姓名编号查找"));
    platform::showPromptAsHint(&box, box.text());
    // The application palette for this widget is the reference, so it is unaffected by the colours
    // the helper gives the box itself.
    const QPalette standard = QApplication::palette(&box);
    EXPECT_EQ(box.text(), QStringLiteral("姓名编号查找")) << "the prompt stays the box's text";
    EXPECT_TRUE(platform::showsPromptAsHint(&box));
    EXPECT_EQ(box.palette().color(QPalette::Text), standard.color(QPalette::PlaceholderText));
    EXPECT_NE(box.palette().color(QPalette::Text), standard.color(QPalette::Text));

    box.setText(QStringLiteral("张"));
    EXPECT_FALSE(platform::showsPromptAsHint(&box));
    EXPECT_EQ(box.palette().color(QPalette::Text), standard.color(QPalette::Text));
    // Setting the prompt text again brings the grey back, so the helper keeps watching the box
    // after its first change.
    box.setText(QStringLiteral("姓名编号查找"));
    EXPECT_EQ(box.palette().color(QPalette::Text), standard.color(QPalette::PlaceholderText));
}

TEST(BoxLooksTest, AReadOnlyBoxHasTheWindowsColour)
{
    QPlainTextEdit memo;
    memo.setReadOnly(true);
    platform::lookReadOnly(&memo);
    EXPECT_EQ(memo.palette().color(QPalette::Base), QApplication::palette(&memo).color(QPalette::Window));
}

} // namespace
