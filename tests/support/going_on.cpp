/*
 * Helpers for tests that keep going while the server is taken away: choosing the button a user
 * would press, spotting a box that blames the lost server, draining posted events, naming saved
 * files and closing stray menus. GoingOnDialogs puts itself in as the dialog service for its
 * lifetime and puts the previous service back when it is destroyed.
 */
#include "support/going_on.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace testing_support {

using namespace platform;

DialogButton goOnThrough(const MessageRequest &box)
{
    if (box.buttons & Yes)
        return Yes;
    if (box.buttons & Ok)
        return Ok;
    // If neither Yes nor Ok is offered, the first flag that is set, counting up from Ok to Ignore,
    // is the answer.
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
    // Each round can post more work or more deferred deletions, so more than one round is run.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString offeredSuffix(const FileRequest &request)
{
    if (!request.defaultSuffix.isEmpty())
        return request.defaultSuffix;
    // For example, the filter "Excel (*.xls)" gives "xls".
    const QRegularExpressionMatch pattern = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(request.filter);
    return pattern.hasMatch() ? pattern.captured(1) : QString();
}

QString fileToSave(const FileRequest &request, const QString &folder, int number)
{
    const QString suffix = offeredSuffix(request);
    // For example, number 3 with no suffix found gives "file3.txt" in the folder.
    return QDir(folder).filePath(QStringLiteral("file%1.%2").arg(number).arg(suffix.isEmpty() ? "txt" : suffix));
}

bool closeUnaskedMenu(QWidget *shown)
{
    auto *menu = qobject_cast<QMenu *>(shown);
    if (!menu || !menu->isWindow())
        return false;
    // Closing is queued so that it runs inside the menu's own loop, after the show has finished.
    QTimer::singleShot(0, menu, &QMenu::close);
    return true;
}

bool CloseUnaskedLoops::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        closeUnaskedMenu(static_cast<QWidget *>(watched));
    // Returning false lets the Show event still reach the widget.
    return false;
}

GoingOnDialogs::GoingOnDialogs(platform::DialogService &previous) : m_previous(previous)
{
    platform::installDialogService(this);
}

GoingOnDialogs::~GoingOnDialogs() { platform::installDialogService(&m_previous); }

platform::DialogButton GoingOnDialogs::showMessage(const platform::MessageRequest &request)
{
    ++boxes;
    return goOnThrough(request);
}

int GoingOnDialogs::showModal(QDialog &dialog)
{
    shown << &dialog;
    // Every modal window is recorded; when no handler is set it is rejected without being shown.
    return modal ? modal(dialog) : int(QDialog::Rejected);
}

} // namespace testing_support
