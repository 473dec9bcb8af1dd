#include "support/boxes_in_their_loop.h"

#include "support/user_clicks.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace testing_support {

namespace {

QString buttonText(int button)
{
    switch (button) {
    case platform::Ok:
        return QStringLiteral("确定");
    case platform::Cancel:
        return QStringLiteral("取消");
    case platform::Yes:
        return QStringLiteral("是");
    case platform::No:
        return QStringLiteral("否");
    case platform::Abort:
        return QStringLiteral("中止");
    case platform::Retry:
        return QStringLiteral("重试");
    default:
        return QStringLiteral("忽略");
    }
}

} // namespace

BoxesAnsweredInTheirLoop::BoxesAnsweredInTheirLoop(ScriptedDialogs &script) : m_script(script)
{
    platform::installDialogService(this);
}

BoxesAnsweredInTheirLoop::~BoxesAnsweredInTheirLoop() { platform::installDialogService(&m_script); }

platform::DialogButton BoxesAnsweredInTheirLoop::showMessage(const platform::MessageRequest &request)
{
    const platform::DialogButton answer = m_script.answerBox(request);
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(platform::boxCaption(request.caption));
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(request.text, &box));
    QPointer<QPushButton> answerButton;
    for (int bit = platform::Ok; bit <= platform::Ignore; bit <<= 1) {
        if (!(request.buttons & bit))
            continue;
        auto *button = new QPushButton(buttonText(bit), &box);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &box, [&box, bit] { box.done(bit); });
        if (bit == answer)
            answerButton = button;
    }
    // Runs once the box's own loop does.
    QTimer::singleShot(0, &box, [this, &box, answerButton] {
        if (!answerButton) {
            box.done(0);
            return;
        }
        clickedAtLevels << QThread::currentThread()->loopLevel();
        pressAndRelease(answerButton, answerButton->rect().center());
    });
    const int clicked = box.exec();
    return clicked != 0 ? platform::DialogButton(clicked) : answer;
}

} // namespace testing_support
