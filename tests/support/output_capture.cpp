/*
 * Captures what a window's output commands produce, standing in as the program's dialog service
 * and watching every widget that is shown. press() runs one command with m_output set, so
 * messages, inputs, file choices and modal dialogs are recorded as naming lines and rows. Windows
 * shown meanwhile are read, files written into the capture's numbered folders are read back, and
 * opened windows are closed afterwards. capture() records each command's state and presses every
 * enabled, non-toggling output command, plus any commands a press reveals, restoring the window's
 * layout after each. With no output under way, dialogs are answered for a read, a row choice or a
 * write.
 */
#include "support/output_capture.h"

#include "support/going_on.h"
#include "support/search_typing.h"
#include "support/user_clicks.h"
#include "support/window_content.h"

#include "core/text_print_preview.h"
#include "platform/report/report_preview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace testing_support {

using namespace platform;

namespace {

// Removes mnemonic ampersands and collapses whitespace, so "&确定" compares equal to "确定".
QString plain(QString text)
{
    text.remove(u'&');
    return text.simplified();
}

// The rows of a window's lists and trees: their first two columns.
QStringList rowsOf(const QWidget *window)
{
    QStringList rows;
    // Only views of this top-level window that are visible within it and not inside a compound
    // control are read.
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->model()
            || insideCompound(view, window))
            continue;
        const QAbstractItemModel &model = *view->model();
        // Walks depth-first from the view's root, writing "column0|column1" for each row, with a
        // node's children right after it.
        const std::function<void(const QModelIndex &)> add = [&](const QModelIndex &parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                rows << model.index(row, 0, parent).data().toString() + u'|'
                            + model.index(row, 1, parent).data().toString();
                if (model.hasChildren(model.index(row, 0, parent)))
                    add(model.index(row, 0, parent));
            }
        };
        add(view->rootIndex());
    }
    return rows;
}

// The texts a window shows in its boxes: what a print window titles with.
QStringList boxTextsOf(const QWidget *window)
{
    QStringList texts;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || insideCompound(w, window))
            continue;
        // Only non-empty line and plain-text edits are read, each as name=text.
        if (const auto *edit = qobject_cast<const QLineEdit *>(w); edit && !edit->text().isEmpty())
            texts << controlName(w) + u'=' + edit->text();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w); memo && !memo->toPlainText().isEmpty())
            texts << controlName(w) + u'=' + memo->toPlainText().simplified();
    }
    return texts;
}

// The button that accepts a print's window as it is shown.
QAbstractButton *acceptingButton(const QDialog &dialog)
{
    static const QStringList captions = {QStringLiteral("确定"), QStringLiteral("预览"), QStringLiteral("打印预览"),
                                         QStringLiteral("打印"), QStringLiteral("导出"), QStringLiteral("开始"),
                                         QStringLiteral("查询"), QStringLiteral("查找"), QStringLiteral("统计"),
                                         QStringLiteral("是"), QStringLiteral("OK")};
    const QList<QAbstractButton *> buttons = dialog.findChildren<QAbstractButton *>();
    // Captions are tried in list order, so a dialog offering both 确定 and 打印 is accepted through
    // 确定.
    for (const QString &caption : captions)
        for (QAbstractButton *button : buttons)
            if (button->window() == &dialog && button->isVisible() && button->isEnabled()
                && plain(button->text()) == caption)
                return button;
    return nullptr;
}

// Which parts of a window are shown: its hidden widgets (but the pages of
// a stack, which its page shows) and the page each of its stacks and tab
// widgets shows.
struct ShownLayout {
    std::vector<std::pair<QPointer<QWidget>, bool>> hidden;
    std::vector<std::pair<QPointer<QStackedWidget>, int>> pages;
    std::vector<std::pair<QPointer<QTabWidget>, int>> tabs;
};

ShownLayout layoutOf(QWidget *window)
{
    ShownLayout layout;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window)
            continue;
        // The visibility of a stack's pages follows the stack's current index, which pages records
        // instead.
        if (!qobject_cast<QStackedWidget *>(w->parentWidget()))
            layout.hidden.emplace_back(w, w->isHidden());
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            layout.tabs.emplace_back(tabs, tabs->currentIndex());
        else if (auto *stack = qobject_cast<QStackedWidget *>(w); stack && !qobject_cast<QTabWidget *>(w->parentWidget()))
            layout.pages.emplace_back(stack, stack->currentIndex());
    }
    return layout;
}

void putBack(const ShownLayout &layout)
{
    // Restores tabs, then stacks, then hidden flags, each only where it changed; widgets destroyed
    // meanwhile are skipped through their QPointer.
    for (const auto &[tabs, page] : layout.tabs)
        if (tabs && tabs->currentIndex() != page)
            tabs->setCurrentIndex(page);
    for (const auto &[stack, page] : layout.pages)
        if (stack && stack->currentIndex() != page)
            stack->setCurrentIndex(page);
    for (const auto &[widget, hidden] : layout.hidden)
        if (widget && widget->isHidden() != hidden)
            widget->setHidden(hidden);
}

} // namespace

bool producesOutput(const QString &commandName)
{
    static const QRegularExpression output(
        QStringLiteral("打印|预览|导出|导文本|Excel|另存|保存为|存为|图片|报表|输出"));
    // A name containing 导入 never counts, so "导入Excel" is not output even though it contains Excel.
    return commandName.contains(output) && !commandName.contains(QStringLiteral("导入"));
}

// The previous dialog service is kept so the destructor can put it back; the application-wide
// filter sees every Show event.
OutputCapture::OutputCapture() : m_previous(&dialogs())
{
    installDialogService(this);
    qApp->installEventFilter(&m_watcher);
}

OutputCapture::~OutputCapture()
{
    qApp->removeEventFilter(&m_watcher);
    installDialogService(m_previous);
}

bool OutputCapture::ShowWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        m_capture.shown(static_cast<QWidget *>(watched));
    // Returns false so every event still reaches its widget.
    return false;
}

void OutputCapture::shown(QWidget *widget)
{
    if (closeUnaskedMenu(widget))
        return;
    // Windows shown outside a press, the captured window itself and windows already recorded are
    // ignored.
    if (!m_output || !isShownWindow(widget) || widget == m_window)
        return;
    for (const Opened &opened : m_opened)
        if (opened.window == widget)
            return;
    m_opened.push_back({widget, {}});
    // Read as soon as it shows, and again before press closes it, so a preview's content is taken
    // while it exists.
    readOpened(m_opened.back());
}

void OutputCapture::readOpened(Opened &opened) const
{
    CommandOutput read;
    QWidget *window = opened.window;
    if (auto *preview = qobject_cast<ReportPreviewWindow *>(window)) {
        read.naming << QStringLiteral("预览:") + plain(preview->windowTitle());
        readReport(preview->report(), read);
    } else if (auto *text = qobject_cast<TFmLVDatePrint *>(window)) {
        read.naming << QStringLiteral("文本打印:") + plain(text->windowTitle());
        readTextPrint(text->REM_Date->toPlainText(), read);
    } else {
        read.naming << QStringLiteral("窗口:") + plain(window->windowTitle());
        read.rows << rowsOf(window);
    }
    opened.read = read;
}

DialogButton OutputCapture::showMessage(const MessageRequest &request)
{
    // The folders this capture gives its save dialogs stand for "…" (each
    // save has a new one).
    QString box = request.caption + QStringLiteral("：") + request.text;
    // Each save gets a numbered folder, so a path like <files>/3 becomes "…" and the recorded box
    // text is the same on every run.
    box.replace(QRegularExpression(QRegularExpression::escape(m_files.path()) + QStringLiteral("/\\d+")),
                QStringLiteral("…"));
    // Outside a press, box texts collect in m_boxes rather than in an output's naming.
    if (m_output)
        m_output->naming << QStringLiteral("框:") + box;
    else
        m_boxes << box;
    m_explanations << request.explanation;
    return goOnThrough(request);
}

std::optional<QString> OutputCapture::input(const InputRequest &request)
{
    // Outside a press, a prompt gets the search text only during a read that has one; otherwise it
    // gets no answer.
    if (!m_output)
        return m_reading && !m_search.isEmpty() ? std::optional<QString>(m_search) : std::nullopt;
    // During a press, the proposed value is recorded and accepted as is.
    m_output->naming << QStringLiteral("输入:") + request.prompt + u'=' + request.value;
    return request.value;
}

QString OutputCapture::chooseFile(const FileRequest &request)
{
    if (!m_output)
        return {};
    // Open requests get no file, so an open during a press reads nothing.
    if (request.kind == FileRequest::Open) {
        m_output->naming << QStringLiteral("打开文件:") + request.caption;
        return {};
    }
    // Each save or folder request gets a fresh folder; the third such request gets <files>/3.
    const QString folder = m_files.filePath(QString::number(++m_folderNumber));
    QDir().mkpath(folder);
    m_folders << folder;
    if (request.kind == FileRequest::Folder) {
        m_output->naming << QStringLiteral("文件夹:") + request.caption;
        return folder;
    }
    // The name the dialog proposes, without the folder it starts in (the
    // folder last chosen, which is this capture's own).
    const QFileInfo proposal(request.directory);
    // A name is kept only from a proposal that is a file path. If the proposal is empty or a
    // directory, the file is named 输出 plus the offered suffix, when there is one.
    QString name = request.directory.isEmpty() || proposal.isDir() ? QString() : proposal.fileName();
    m_output->naming << QStringLiteral("文件:") + name;
    if (name.isEmpty())
        name = QStringLiteral("输出");
    if (const QString suffix = offeredSuffix(request); QFileInfo(name).suffix().isEmpty() && !suffix.isEmpty())
        name += u'.' + suffix;
    return folder + u'/' + name;
}

int OutputCapture::showModal(QDialog &dialog)
{
    // Its coming up was taken for an opened window: it is read here.
    std::erase_if(m_opened, [&](const Opened &opened) { return opened.window == &dialog; });
    // Qt's own dialog classes begin with Q; only the program's own dialogs are driven.
    const bool ours = !QByteArray(dialog.metaObject()->className()).startsWith('Q');
    // A print straight to the printer is printed into a file of its own,
    // read as what the command produced.
    if (auto *print = qobject_cast<QPrintDialog *>(&dialog); print && m_output) {
        const QString folder = m_files.filePath(QString::number(++m_folderNumber));
        QDir().mkpath(folder);
        m_folders << folder;
        // The print dialog is never shown: its printer writes a PDF into a fresh folder, which
        // press then reads back like any written file.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(folder + QStringLiteral("/打印.pdf"));
        return QDialog::Accepted;
    }
    // Without an output, the dialog gets a row choice first, then an accept for a read, and
    // otherwise is rejected.
    if (!m_output && m_choosing && ours)
        return chooseARow(dialog);
    if (!m_output)
        return m_reading && ours ? acceptForTheRead(dialog) : QDialog::Rejected;
    m_output->naming << QStringLiteral("窗口:") + plain(dialog.windowTitle());
    // Qt dialogs and dialogs raised while another is being accepted are recorded by title and
    // rejected, so an accept does not drive the dialogs it opens.
    if (!ours || m_modalDepth > 0)
        return QDialog::Rejected;
    m_output->naming << boxTextsOf(&dialog);
    m_output->rows << rowsOf(&dialog);
    QAbstractButton *accept = acceptingButton(dialog);
    if (!accept)
        return QDialog::Rejected;
    ++m_modalDepth;
    const QPointer<QDialog> living(&dialog);
    pressAndRelease(accept, accept->rect().center());
    settle();
    --m_modalDepth;
    // What the window opened (a preview) is read before it goes with it.
    for (Opened &opened : m_opened)
        if (opened.window)
            readOpened(opened);
    // A dialog that its own accept destroyed counts as accepted.
    if (!living)
        return QDialog::Accepted;
    // A dialog still visible after its accept was pressed refused to close, which is taken as a
    // rejection.
    return dialog.isVisible() ? QDialog::Rejected : dialog.result();
}

int OutputCapture::chooseARow(QDialog &dialog)
{
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>()) {
        if (!view->isVisible() || qobject_cast<QHeaderView *>(view))
            continue;
        const QList<QPersistentModelIndex> rows = shownRows(view);
        if (rows.isEmpty())
            continue;
        // Clicks the middle shown row; of five rows, index 2, the third, is clicked.
        clickAt(view, rows[rows.size() / 2]);
        settle();
        break;
    }
    // m_choosing is cleared during the accept, so a dialog the accept opens is not given a row
    // choice of its own.
    m_choosing = false;
    const int result = acceptForTheRead(dialog);
    m_choosing = true;
    return result;
}

namespace {

// The button with which a user going on saves what a window of a write
// shows as it comes up.
QAbstractButton *savingButton(const QDialog &dialog)
{
    static const QStringList captions = {QStringLiteral("确认"), QStringLiteral("保存"), QStringLiteral("确认保存")};
    const QList<QAbstractButton *> buttons = dialog.findChildren<QAbstractButton *>();
    for (const QString &caption : captions)
        for (QAbstractButton *button : buttons)
            if (button->window() == &dialog && button->isVisible() && button->isEnabled()
                && plain(button->text()).remove(u' ') == caption)
                return button;
    return nullptr;
}

} // namespace

int OutputCapture::acceptForTheRead(QDialog &dialog)
{
    // The read's search is typed into the dialog before it is accepted.
    if (!m_search.isEmpty())
        typeSearch(&dialog, m_search);
    QAbstractButton *accept = acceptingButton(dialog);
    // A write's window that offers no accepting caption is saved instead.
    if (!accept && m_writing)
        accept = savingButton(dialog);
    if (!accept)
        return QDialog::Rejected;
    const QPointer<QDialog> living(&dialog);
    const bool reading = std::exchange(m_reading, false); // what the window itself opens is closed unused
    if (m_writing) {
        // A window of a write saves in a loop of its own, as its exec() runs
        // it in the program: its save is an action of its own.
        QEventLoop loop;
        // The press is queued so that it runs inside loop.exec(); the loop quits once events have
        // settled.
        QTimer::singleShot(0, &loop, [&] {
            pressAndRelease(accept, accept->rect().center());
            settle();
            loop.quit();
        });
        loop.exec();
    } else {
        pressAndRelease(accept, accept->rect().center());
        settle();
    }
    m_reading = reading;
    if (!living)
        return QDialog::Accepted;
    return dialog.isVisible() ? QDialog::Rejected : dialog.result();
}

CommandOutput OutputCapture::press(QWidget *window, const WindowCommand &command)
{
    CommandOutput output;
    // m_output points at this local only during the press, so every dialog callback records into
    // this command's output.
    m_output = &output;
    m_folders.clear();
    m_opened.clear();
    // Chart images printed before the press are skipped by index.
    const qsizetype printed = m_charts.printed().size();
    command.press(window);
    settle();
    for (Opened &opened : m_opened)
        if (opened.window)
            readOpened(opened);
    m_output = nullptr;
    for (const Opened &opened : m_opened) {
        output.naming << opened.read.naming;
        output.rows << opened.read.rows;
    }
    for (qsizetype i = printed; i < m_charts.printed().size(); ++i) {
        const QImage &image = m_charts.printed()[i];
        // Each new printed image is recorded by its size and a hash of its bytes, so a changed
        // picture shows as a changed row.
        output.rows << QStringLiteral("打印图片 %1x%2 %3")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(QString::number(qHashBits(image.constBits(), size_t(image.sizeInBytes())), 16));
    }
    for (const QString &folder : std::as_const(m_folders)) {
        QStringList files;
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        // Sorted so that files appear in the same order on every run.
        files.sort();
        for (const QString &file : std::as_const(files)) {
            output.naming << QStringLiteral("写出:") + QFileInfo(file).fileName();
            readWrittenFile(file, output);
        }
    }
    // What it opened is closed before the next.
    for (const Opened &opened : m_opened)
        if (opened.window && opened.window != window)
            opened.window->close();
    settle();
    m_opened.clear();
    return output;
}

WindowCapture OutputCapture::capture(QWidget *window)
{
    WindowCapture captured;
    const QPointer<QWidget> living(window);
    m_window = window;
    const QList<WindowCommand> commands = commandsOf(window);
    QSet<QString> offered;
    for (const WindowCommand &command : commands) {
        // Every command's enabled state is recorded, whether or not it produces output.
        captured.states.insert(command.name, command.isEnabled() ? QStringLiteral("可用") : QStringLiteral("不可用"));
        offered.insert(command.name);
    }
    const auto capturable = [](const WindowCommand &command) {
        // Checkable commands are skipped, as pressing them would change the window's state rather
        // than produce output.
        const bool toggles = (command.action && command.action->isCheckable())
                             || (command.button && command.button->isCheckable());
        return command.isEnabled() && !toggles && producesOutput(command.name);
    };
    for (const WindowCommand &command : commands) {
        // A press may close or hide the window; no further command is pressed once it has.
        if (!living || !living->isVisible())
            break;
        if (!capturable(command))
            continue;
        // The layout is saved before the press, so panels a command reveals can be put away again
        // afterwards.
        const ShownLayout layout = layoutOf(window);
        captured.outputs.insert(command.name, press(window, command));
        // A command that shows a panel of print commands (打印导出): they
        // are pressed too, and the panel is put away again.
        if (!living)
            break;
        for (const WindowCommand &revealed : commandsOf(window))
            if (!offered.contains(revealed.name) && capturable(revealed))
                captured.outputs.insert(command.name + QStringLiteral(" ⇒ ") + revealed.name, press(window, revealed));
        putBack(layout);
        settle();
    }
    return captured;
}

} // namespace testing_support
