#include "platform/ui/dialogs.h"

#include "platform/ui/action_scope.h"
#include "platform/widgets/shown_choices.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

QMessageBox::StandardButton toQt(DialogButton b)
{
    switch (b) {
    case Ok: return QMessageBox::Ok;
    case Cancel: return QMessageBox::Cancel;
    case Yes: return QMessageBox::Yes;
    case No: return QMessageBox::No;
    case Abort: return QMessageBox::Abort;
    case Retry: return QMessageBox::Retry;
    case Ignore: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

DialogButton fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Ok;
    case QMessageBox::Cancel: return Cancel;
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Abort: return Abort;
    case QMessageBox::Retry: return Retry;
    case QMessageBox::Ignore: return Ignore;
    default: return NoButton;
    }
}

QMessageBox::Icon toQt(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Information: return QMessageBox::Information;
    case DialogIcon::Warning: return QMessageBox::Warning;
    case DialogIcon::Error: return QMessageBox::Critical;
    case DialogIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// "Text (*.x)|*.x|Other (*.y)|*.y" (the old filter form) becomes Qt's ";;" form.
QString qtFilter(const QString &filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        if (!label.contains(u'('))
            label += QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
        out << label;
    }
    return out.join(QStringLiteral(";;"));
}

// A box is at least as wide as its caption in the title bar, beside the
// window icon and the title bar's buttons: a short text must not cut the
// caption (often the only word saying that a save failed) to "…".
void keepCaptionWhole(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = minimumBoxWidth(box.windowTitle(), box.font());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class QtDialogService final : public DialogService {
public:
    std::optional<QString> input(const InputRequest &r) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(boxCaption(r.caption));
        dialog.setLabelText(r.prompt);
        dialog.setTextValue(r.value);
        dialog.setMinimumWidth(minimumBoxWidth(dialog.windowTitle(), dialog.font()));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    QString chooseFile(const FileRequest &r) override
    {
        QWidget *parent = QApplication::activeWindow();
        switch (r.kind) {
        case FileRequest::Open:
            return QFileDialog::getOpenFileName(parent, r.caption, r.directory, qtFilter(r.filter));
        case FileRequest::Save: {
            QFileDialog dialog(parent, r.caption, r.directory, qtFilter(r.filter));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(r.defaultSuffix);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            return dialog.selectedFiles().constFirst();
        }
        case FileRequest::Folder:
            return QFileDialog::getExistingDirectory(parent, r.caption, r.directory);
        }
        return {};
    }

    void beep() override { QApplication::beep(); }

protected:
    DialogButton showMessage(const MessageRequest &r) override
    {
        QMessageBox box(toQt(r.icon), boxCaption(r.caption), r.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setTextInteractionFlags(Qt::TextSelectableByMouse); // a path or an engine's text can be copied
        box.setInformativeText(r.explanation);
        box.setDetailedText(r.detail);
        for (int bit = Ok; bit <= Ignore; bit <<= 1)
            if (r.buttons & bit)
                box.addButton(toQt(DialogButton(bit)));
        if (r.defaultButton != NoButton)
            box.setDefaultButton(toQt(r.defaultButton));
        keepCaptionWhole(box);
        const int answer = box.exec();
        const DialogButton b = fromQt(answer);
        if (b != NoButton)
            return b;
        // Closed with Esc or the close box: the cancelling button of the set.
        if (r.buttons & Cancel)
            return Cancel;
        if (r.buttons & No)
            return No;
        return Ok;
    }
};

QtDialogService &qtService()
{
    static QtDialogService service;
    return service;
}

DialogService *&installed()
{
    static DialogService *service = nullptr;
    return service;
}

} // namespace

int DialogService::runModal(QDialog &dialog)
{
    if (stopIfServerLost()) // what it would show could not be read
        return QDialog::Rejected;
    if (!showsWindows())
        return showModal(dialog);
    // Shown as exec would show it, so that its first reads are done before it
    // takes the user's input.
    const Qt::WindowModality modality = dialog.windowModality();
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    if (actionLostServer()) {
        dialog.hide();
        dialog.setWindowModality(modality);
        stopIfServerLost();
        return QDialog::Rejected;
    }
    const QPointer<QDialog> living(&dialog);
    const int result = showModal(dialog);
    if (living) {
        dialog.hide(); // as a window's own loop leaves it
        dialog.setWindowModality(modality);
    }
    return result;
}

int DialogService::showModal(QDialog &dialog) { return dialog.exec(); }

namespace {

// The answer of a box that is not shown: the one that goes on with nothing.
DialogButton cancellingAnswer(const MessageRequest &request)
{
    if (request.buttons & Cancel)
        return Cancel;
    if (request.buttons & No)
        return No;
    return Ok;
}

} // namespace

DialogButton DialogService::message(const MessageRequest &request)
{
    ServerLoss *loss = actionServerLoss();
    if (!loss || !loss->lost)
        return showMessage(withFailureCause(request));
    if (loss->told) {
        // Said once for the action; the rest rests on what it could not read.
        endActionIfAble();
        return cancellingAnswer(request);
    }
    loss->told = true;
    forgetRecentFailure();
    const MessageRequest box = serverLossBox(request, loss->whileWriting, loss->engineText);
    putChoicesBackForTheBox();
    const DialogButton answer = showMessage(box);
    endActionIfAble();
    return box.buttons == request.buttons ? answer : cancellingAnswer(request);
}

DialogService &dialogs() { return installed() ? *installed() : qtService(); }

void installDialogService(DialogService *service) { installed() = service; }

int minimumBoxWidth(const QString &caption, const QFont &font)
{
    // The title bar's font is the window system's, most often a bold one the
    // size of the program's; room for the icon and three buttons besides.
    QFont title = font;
    title.setBold(true);
    constexpr int titleBarFurniture = 4 * 32 + 2 * 16;
    return QFontMetrics(title).horizontalAdvance(caption) + titleBarFurniture;
}

QString boxCaption(const QString &caption)
{
    return caption.trimmed().isEmpty() ? QStringLiteral("提示") : caption;
}

void notice(const QString &caption, const QString &text, DialogIcon icon)
{
    dialogs().message({caption, text, icon, Ok, NoButton});
}

DialogButton ask(const QString &caption, const QString &text, DialogIcon icon, DialogButtons buttons,
                 DialogButton defaultButton)
{
    return dialogs().message({caption, text, icon, buttons, defaultButton});
}

QString explainFailure(EngineFailure failure, bool whileWriting)
{
    switch (failure) {
    case EngineFailure::DiskFull: return QStringLiteral("磁盘空间不足，数据没有保存。");
    case EngineFailure::Busy: return QStringLiteral("数据库正被其他程序使用，请稍后再试。");
    case EngineFailure::ReadOnly: return QStringLiteral("数据库文件只读，无法保存。");
    case EngineFailure::Damaged: return QStringLiteral("数据库文件已损坏，请从备份恢复。");
    case EngineFailure::ConnectionLost:
        return whileWriting ? QStringLiteral("与数据库服务器的连接已断开，服务器无法访问，刚才的操作没有保存。"
                                             "服务器恢复后，下一次操作时程序会自动重新连接。")
                            : QStringLiteral("与数据库服务器的连接已断开，服务器无法访问，数据没有读出，"
                                             "窗口中已显示的内容保持不变。"
                                             "服务器恢复后，下一次操作时程序会自动重新连接。");
    case EngineFailure::Other: break;
    }
    return {};
}

QString savedThenServerLost()
{
    return QStringLiteral("刚才的修改已经保存，但随后与数据库服务器的连接断开，服务器无法访问，列表没有重新读出。"
                          "服务器恢复后，下一次操作时程序会自动重新连接。");
}

QString serverLossHeadline(bool whileWriting)
{
    return whileWriting ? QStringLiteral("保存数据库出现错误！") : QStringLiteral("打开数据库出现错误！");
}

namespace {

// A box that reports a failure (and so may tell of a lost server in its own
// words), rather than one that concludes from what was read or asks.
bool reportsFailure(const MessageRequest &request)
{
    if (request.icon == DialogIcon::Error || request.caption == QLatin1String("错误"))
        return true;
    for (const char16_t *word : {u"数据库", u"错误", u"出错", u"失败"})
        if (request.text.contains(QStringView(word)))
            return true;
    return false;
}

} // namespace

MessageRequest serverLossBox(const MessageRequest &request, bool whileWriting, const QString &engineText)
{
    MessageRequest box = request;
    // A window that says its save failed is not told that a read did.
    if (reportsFailure(request) && (request.text.contains(u"保存") || request.caption.contains(u"保存")))
        whileWriting = true;
    if (!reportsFailure(request)) {
        box.text = serverLossHeadline(whileWriting);
        box.buttons = Ok;
        box.defaultButton = NoButton;
    } else if (whileWriting && request.text == serverLossHeadline(false)) {
        // A save's check reads with the words of a read: the save failed.
        box.text = serverLossHeadline(true);
    }
    box.caption = QStringLiteral("错误");
    box.icon = DialogIcon::Error;
    const ServerLoss *loss = actionServerLoss();
    box.explanation = !whileWriting && loss && loss->savedBefore
                          ? savedThenServerLost()
                          : explainFailure(EngineFailure::ConnectionLost, whileWriting);
    box.detail = engineText;
    return box;
}

MessageRequest withFailureCause(MessageRequest request)
{
    if (!request.explanation.isEmpty())
        return request;
    if (const std::optional<RecentFailure> failure = takeRecentFailure()) {
        if (failure->failure == EngineFailure::ConnectionLost)
            return serverLossBox(request, failure->whileWriting, failure->engineText);
        request.explanation = explainFailure(failure->failure);
        if (!request.explanation.isEmpty())
            request.detail = failure->engineText;
    }
    return request;
}

void databaseErrorBox(const QString &text) { notice(QStringLiteral("错误"), text); }

void tell(const Notice &told)
{
    if (told.beep)
        dialogs().beep();
    switch (told.kind) {
    case NoticeKind::Plain:
        notice(told.caption, told.text);
        break;
    case NoticeKind::Warning:
        notice(told.caption, told.text, DialogIcon::Warning);
        break;
    case NoticeKind::Error:
        notice(told.caption, told.text, DialogIcon::Error);
        break;
    case NoticeKind::DatabaseError:
        databaseErrorBox(told.text);
        break;
    }
}

} // namespace platform
