#include "platform/ui/guarded_slot.h"

#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testing_support::ScriptedDialogs;

namespace {

class FailingWindow : public QWidget {
public:
    FailingWindow()
    {
        button = new QPushButton(this);
        edit = new QLineEdit(this);
        connect(button, &QPushButton::clicked, this, GuardedSlot(this, &FailingWindow::BtnClick));
        connect(edit, &QLineEdit::textChanged, this, GuardedSlot([this](const QString &text) {
                    typed = text;
                    if (text == QStringLiteral("x"))
                        throw std::runtime_error("bad text");
                }));
    }
    void BtnClick()
    {
        ++clicks;
        if (clicks == 1)
            throw platform::DbError(QStringLiteral("database is locked"));
    }
    QPushButton *button;
    QLineEdit *edit;
    int clicks = 0;
    QString typed;
};

TEST(GuardedSlot, AHandlerThatThrowsShowsTheErrorBoxOnceAndTheWindowGoesOn)
{
    ScriptedDialogs dialogs;
    FailingWindow window;
    dialogs.answer(platform::Ok);
    window.button->click();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    // The engine's own text follows a Chinese sentence.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库操作失败：database is locked"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);

    window.button->click(); // the window still answers
    EXPECT_EQ(window.clicks, 2);
    EXPECT_EQ(dialogs.seen().size(), 1u);

    dialogs.answer(platform::Ok);
    window.edit->setText(QStringLiteral("x"));
    EXPECT_EQ(window.typed, QStringLiteral("x"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("程序运行出错：bad text"));
    window.edit->setText(QStringLiteral("ok"));
    EXPECT_EQ(window.typed, QStringLiteral("ok"));
    EXPECT_EQ(dialogs.seen().size(), 2u);
}

} // namespace
