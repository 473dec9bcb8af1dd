#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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

class QtDialogService final : public DialogService {
public:
    std::optional<QString> input(const InputRequest &r) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), boxCaption(r.caption), r.prompt,
                                                   QLineEdit::Normal, r.value, &ok);
        if (!ok)
            return std::nullopt;
        return text;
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

int DialogService::runModal(QDialog &dialog) { return dialog.exec(); }

DialogButton DialogService::message(const MessageRequest &request) { return showMessage(withFailureCause(request)); }

DialogService &dialogs() { return installed() ? *installed() : qtService(); }

void installDialogService(DialogService *service) { installed() = service; }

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

QString explainFailure(EngineFailure failure)
{
    switch (failure) {
    case EngineFailure::DiskFull: return QStringLiteral("磁盘空间不足，数据没有保存。");
    case EngineFailure::Busy: return QStringLiteral("数据库正被其他程序使用，请稍后再试。");
    case EngineFailure::ReadOnly: return QStringLiteral("数据库文件只读，无法保存。");
    case EngineFailure::Damaged: return QStringLiteral("数据库文件已损坏，请从备份恢复。");
    case EngineFailure::ConnectionLost:
        return QStringLiteral("与数据库服务器的连接已断开，服务器无法访问，刚才的操作没有保存。"
                              "服务器恢复后，下一次操作时程序会自动重新连接。");
    case EngineFailure::Other: break;
    }
    return {};
}

MessageRequest withFailureCause(MessageRequest request)
{
    if (!request.explanation.isEmpty())
        return request;
    if (const std::optional<RecentFailure> failure = takeRecentFailure()) {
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
    case NoticeKind::Error:
        notice(told.caption, told.text, DialogIcon::Error);
        break;
    case NoticeKind::DatabaseError:
        databaseErrorBox(told.text);
        break;
    }
}

} // namespace platform
