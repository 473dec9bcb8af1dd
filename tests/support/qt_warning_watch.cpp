#include "support/qt_warning_watch.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

QtMessageHandler previousHandler = nullptr;

void watchMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isWatchedQtWarning(message))
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool isWatchedQtWarning(const QString &message)
{
    return message.startsWith(QLatin1String("QPrinter")) || message.startsWith(QLatin1String("QPrintDialog"))
        || message.startsWith(QLatin1String("QAbstractItemView"))
        || message.contains(QLatin1String("does not belong to this view"))
        || message.startsWith(QLatin1String("edit: editing failed"));
}

void installQtWarningWatch()
{
    previousHandler = qInstallMessageHandler(&watchMessage);
}

} // namespace testing_support
