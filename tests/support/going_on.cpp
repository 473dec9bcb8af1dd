#include "support/going_on.h"

#include <QCoreApplication>
#include <QEvent>

namespace testing_support {

using namespace platform;

DialogButton goOnThrough(const MessageRequest &box)
{
    if (box.buttons & Yes)
        return Yes;
    if (box.buttons & Ok)
        return Ok;
    for (int bit = Ok; bit <= Ignore; bit <<= 1)
        if (box.buttons & bit)
            return DialogButton(bit);
    return Ok;
}

bool namesTheLostServer(const MessageRequest &box)
{
    return box.explanation.contains(QStringLiteral("数据库服务器")) && box.explanation.contains(QStringLiteral("重新连接"));
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace testing_support
