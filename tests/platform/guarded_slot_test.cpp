/*
 * Tests GuardedSlot and RunGuarded, which run a handler and turn an exception escaping it into one
 * error box, answered here by ScriptedDialogs in place of a user. FailingWindow routes a button
 * through GuardedSlot with a member function and a line edit with a lambda, and each throws once.
 * The tests check that the box's lead sentence depends on the kind of failure, that later signals
 * still reach the handlers, and that every kind of failure gets the same caption and icon.
 */
#include "platform/ui/guarded_slot.h"

#include "platform/text/number_format.h"
#include "platform/told_error.h"
#include "support/scripted_dialogs.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

using testing_support::ScriptedDialogs;

namespace {

class FailingWindow : public QWidget {
public:
    FailingWindow()
    {
        button = new QPushButton(this);
        edit = new QLineEdit(this);
        // GuardedSlot takes the window plus either a member function pointer, as here, or a
        // lambda, as below.
        connect(button, &QPushButton::clicked, this, GuardedSlot(this, &FailingWindow::BtnClick));
        connect(edit, &QLineEdit::textChanged, this, GuardedSlot(this, [this](const QString &text) {
                    typed = text;
                    if (text == QStringLiteral("x"))
                        throw std::runtime_error("bad text");
                }));
    }
    void BtnClick()
    {
        ++clicks;
        // Only the first click throws, so the second click shows whether the window still responds
        // after a failure.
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
    // One Ok is queued for the single box the first click raises; the second click throws nothing
    // and needs no answer.
    dialogs.answer(platform::Ok);
    window.button->click();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    // The engine's own text follows a Chinese sentence.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库操作失败：database is locked"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);

    window.button->click(); // the window still answers
    EXPECT_EQ(window.clicks, 2);
    // Still one box, because the second click did not throw.
    EXPECT_EQ(dialogs.seen().size(), 1u);

    dialogs.answer(platform::Ok);
    window.edit->setText(QStringLiteral("x"));
    // The assignment ran before the throw, so a failure leaves the handler's earlier effects in
    // place.
    EXPECT_EQ(window.typed, QStringLiteral("x"));
    // A non-database exception gets a different lead sentence from the DbError above.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("程序运行出错：bad text"));
    window.edit->setText(QStringLiteral("ok"));
    EXPECT_EQ(window.typed, QStringLiteral("ok"));
    EXPECT_EQ(dialogs.seen().size(), 2u);
}

TEST(GuardedSlot, AFailureNobodyCaughtIsCaptionedAsAnErrorNeverWithTheProgramsName)
{
    // The program names itself "Calvento"; the box of a failure says "错误".
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Calvento"));
    // The scope guard restores the display name even when an ASSERT leaves the test early, so
    // later tests see the original name.
    const auto restore = qScopeGuard([before] { QGuiApplication::setApplicationDisplayName(before); });
    struct Case {
        const char *what;
        std::function<void()> fail;
    } cases[] = {
        {"an engine failure", [] { throw platform::DbError(QStringLiteral("database is locked")); }},
        {"a lost server",
         [] {
             throw platform::DbError(QStringLiteral("server closed the connection"), QStringLiteral("SELECT 1"),
                                     platform::EngineFailure::ConnectionLost);
         }},
        {"a program error", [] { throw std::runtime_error("bad index"); }},
        {"a number text", [] { platform::readStoredFloat(QStringLiteral("-"), QStringLiteral("基本工资")); }},
        {"a failure with its own message", [] { throw platform::ToldError(QStringLiteral("无法加载图表组件")); }},
    };
    for (const Case &c : cases) {
        // A fresh ScriptedDialogs for each case makes seen() count only that case's box.
        ScriptedDialogs dialogs;
        dialogs.answer(platform::Ok);
        RunGuarded(c.fail);
        ASSERT_EQ(dialogs.seen().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误")) << c.what;
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error) << c.what;
    }
}

} // namespace
