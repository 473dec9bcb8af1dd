/*
 * Takes a window's delete commands as a user would and checks each one against the questions it
 * shows; for its whole lifetime it is the dialog service, so every box, input, file choice and
 * modal passes through it. within() frames each run: it snapshots the database and the open
 * windows, and hands the body a fresh() that closes what the last case opened and opens the window
 * again. checkMarks walks the marks and calls takeDelete for each delete command. While the step
 * runs, m_asked points at a local record so that showMessage can log questions and the rows
 * already gone. exploreCommand runs the other commands with m_exploring set, so that showModal
 * checks the program's modals one level down.
 */
#include "support/delete_question_check.h"

#include "support/deleted_records_shown.h"
#include "support/deleted_row_names.h"
#include "support/going_on.h"
#include "support/server_loss_sweep.h"
#include "support/user_marks.h"
#include "support/window_content.h"

#include "platform/db/database.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <iostream>

namespace testing_support {

using namespace platform;

namespace {

bool isDelete(const QString &step) { return step.contains(QStringLiteral("删除")); }

// Whether a window has a command that deletes, on any of its pages.
bool holdsDeletes(const QWidget &window)
{
    // findChildren searches every descendant, so commands on tab pages that are not shown count
    // too; menu actions and buttons both qualify.
    for (const QAction *action : window.findChildren<QAction *>())
        if (isDelete(action->text()))
            return true;
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (isDelete(button->text()))
            return true;
    return false;
}

bool isQuestion(const MessageRequest &box)
{
    int buttons = 0;
    // Counts the set bits of the button mask, one bit at a time from Ok up to Ignore. A mask with
    // two of them gives 2 and is a question; a lone button gives 1 and is not.
    for (int bit = Ok; bit <= Ignore; bit <<= 1)
        buttons += (box.buttons & bit) ? 1 : 0;
    return buttons > 1;
}


} // namespace

DeleteQuestionCheck::DeleteQuestionCheck(Database &db, QStringList leftOut)
    : m_db(db), m_leftOut(std::move(leftOut))
{
    // The destructor installs null, so after the check no dialog service is installed at all,
    // rather than an earlier one being restored.
    installDialogService(this);
}

DeleteQuestionCheck::~DeleteQuestionCheck() { installDialogService(nullptr); }

DialogButton DeleteQuestionCheck::showMessage(const MessageRequest &request)
{
    // Counted for every box, inside a delete or not, so that exploreCommand can tell from the
    // count whether a command answered with a box.
    ++m_boxesShown;
    if (m_asked) {
        m_asked->boxes << request.text;
        if (isQuestion(request)) {
            // Snapshot taken only at the first question: rows already gone by then were deleted
            // without asking, and later questions leave the snapshot alone.
            if (!m_asked->asked)
                m_asked->deletedBeforeAsking = StoredRows::read(m_db).deletedSince(m_asked->before);
            m_asked->asked = true;
            m_asked->questions << request.text;
        }
    }
    // The reply comes from goOnThrough whether or not a delete is being watched.
    return goOnThrough(request);
}

std::optional<QString> DeleteQuestionCheck::input(const InputRequest &request)
{
    // Prompts are only recorded for the report; returning no value gives the program no input.
    if (m_asked)
        m_asked->boxes << QStringLiteral("输入：") + request.prompt;
    return std::nullopt;
}

QString DeleteQuestionCheck::chooseFile(const FileRequest &request)
{
    // Each save request gets a new numbered path in the temporary directory, so exports never
    // overwrite one another; any other kind of request gets an empty string.
    return request.kind == FileRequest::Save ? fileToSave(request, m_files.path(), ++m_fileNumber) : QString();
}

int DeleteQuestionCheck::showModal(QDialog &dialog)
{
    // The program's own windows that a command opens, one level down (Qt's
    // own, the printing dialogs, are cancelled).
    const bool ours = !QByteArray(dialog.metaObject()->className()).startsWith('Q');
    // Qt's own dialog classes have names that start with Q; any other class name counts as one of
    // the program's windows.
    m_modalsShown += ours ? 1 : 0;
    // exploreCommand compares this counter before and after a command, to see whether that command
    // opened a window that can delete.
    m_deletableModalsShown += ours && holdsDeletes(dialog) ? 1 : 0;
    // A window is checked once for what it shows (a record editor once for each record).
    QStringList shown;
    for (const ShownControl &control : shownContent(&dialog))
        shown << control.text;
    // Class, title and every shown text make up the key. The same editor showing another record
    // gets a new key and is checked again; an identical showing is checked only once.
    const QString key = QString::fromLatin1(dialog.metaObject()->className()) + u'|' + dialog.windowTitle() + u'|'
                        + shown.join(u'|');
    // m_depth is 0 only outside a modal check, so modals that are opened while a modal is being
    // checked are counted and rejected but not explored.
    if (m_exploring && m_depth == 0 && ours && dialog.isVisible() && !m_modalsChecked.contains(key)) {
        m_modalsChecked.insert(key);
        ++m_depth;
        // A zero timer runs the check inside a nested loop, so the dialog is processed while
        // events flow as under its own exec, and showModal returns only after checkModal has
        // finished.
        QEventLoop loop; // as the window's own loop
        QTimer::singleShot(0, &loop, [&] {
            checkModal(dialog);
            loop.quit();
        });
        loop.exec();
        --m_depth;
    }
    // Every modal is answered Rejected, so a command that opens one goes on as though the user had
    // cancelled it.
    return QDialog::Rejected;
}

void DeleteQuestionCheck::checkModal(QDialog &dialog)
{
    const QString where = m_exploringWhere + QStringLiteral(" → ") + dialog.windowTitle() + u'('
                          + controlName(&dialog) + u')';
    // The QPointer turns null once the dialog is destroyed, so fresh() inside checkMarks returns
    // null instead of a dangling pointer; it returns the same dialog each time, never a new one.
    QPointer<QDialog> living(&dialog);
    const auto same = [living]() -> QWidget * { return living; };
    m_faults += checkMarks(where, same, marksOf(same));
}

QStringList DeleteQuestionCheck::deleteCommands(QWidget *window) const { return deleteCommandsOf(window, m_leftOut); }

void DeleteQuestionCheck::putBack(const StoredRows &stored, const std::optional<StoredRows> &now)
{
    // The snapshot taken after the delete is reused when it is given, which saves a second read;
    // only the tables that differ are restored.
    const QStringList changed = (now ? *now : StoredRows::read(m_db)).tablesDifferingFrom(stored);
    if (!changed.isEmpty())
        stored.restore(m_db, changed);
}

QStringList DeleteQuestionCheck::checkMarks(const QString &where, const std::function<QWidget *()> &fresh,
                                            const QList<UserMark> &marks)
{
    // Starts an empty fault list and swaps the outer one back at the end, so the call returns only
    // the faults this run found and leaves the outer list as it was.
    const QStringList faultsBefore = std::exchange(m_faults, {});
    // The last rows first: in a window that is not made anew a delete leaves
    // the rows before it where they were.
    for (auto it = marks.crbegin(); it != marks.crend(); ++it) {
        const UserMark &mark = *it;
        QWidget *window = fresh();
        if (!applyMark(window, mark))
            continue;
        const QStringList commands = deleteCommands(window);
        for (qsizetype i = 0; i < commands.size(); ++i) {
            // The earlier command changed the window and the database was put back, so the window
            // is opened again. If the mark no longer applies, this mark's remaining commands are
            // skipped.
            if (i > 0) {
                window = fresh();
                if (!applyMark(window, mark))
                    break;
            }
            takeDelete(window, commands[i], where + describeMark(mark));
        }
    }
    return std::exchange(m_faults, faultsBefore);
}

void DeleteQuestionCheck::takeDelete(QWidget *window, const QString &command, const QString &where)
{
    const std::optional<UserStep> step = stepNamed(window, command, m_leftOut);
    if (!step)
        return;
    // Read before the step, because the delete can change which row is marked.
    const QString marked = markedText(window);
    Asked asked;
    asked.before = StoredRows::read(m_db);
    // showMessage writes into the local record only while the step runs and settles; the previous
    // pointer is restored afterwards.
    Asked *outer = std::exchange(m_asked, &asked);
    step->take();
    settle();
    m_asked = outer;

    const StoredRows after = StoredRows::read(m_db);
    const QList<StoredRow> deleted = after.deletedSince(asked.before);
    const QString what = where + QStringLiteral(" → ") + command;
    const QString question = asked.questions.join(u'\n');
    // On one line of the test's report.
    const QString told = QString(question).replace(u'\n', QStringLiteral(" ⏎ "));
    // When the variable is set, every delete is logged with all its boxes, including deletes that
    // removed nothing.
    if (qEnvironmentVariableIsSet("CALVENTO_DELETE_CHECK_LOG"))
        std::cerr << qPrintable(what + QStringLiteral(" 「") + asked.boxes.join(QStringLiteral(" | ")).replace(u'\n', QStringLiteral(" ⏎ "))
                                + QStringLiteral("」 删除了 ") + QString::number(deleted.size()) + QStringLiteral(" 行"))
                  << '\n';
    // A delete that removed nothing gives neither a report line nor a fault.
    if (!deleted.isEmpty()) {
        m_deletesTaken << what + QStringLiteral(" 「") + told + QStringLiteral("」 ") + describeRows(deleted);
        const DeletedRowNames names(asked.before);
        // With no question, deleted rows that the marked text does not name are faults. With a
        // question, rows already gone at the first question are faults.
        if (!asked.asked) {
            // A delete that does not ask takes the rows the window shows marked.
            const QList<StoredRow> unmarked = names.unnamed(deleted, marked);
            if (!unmarked.isEmpty())
                m_faults << what + QStringLiteral(": 没有提问，删除了没有标记的 ") + describeRows(unmarked);
        } else if (!asked.deletedBeforeAsking.isEmpty()) {
            m_faults << what + QStringLiteral(": 提问之前已删除 ") + describeRows(asked.deletedBeforeAsking);
        }
        // Computed in every case but used only when a question was shown: the question must name
        // every deleted row.
        const QList<StoredRow> unnamed = names.unnamed(deleted, question);
        if (asked.asked && !unnamed.isEmpty())
            m_faults << what + QStringLiteral(": 提问「") + told + QStringLiteral("」没有说出删除的 ")
                            + describeRows(unnamed);
    }
    // The database is restored after every delete, whatever was found, from the snapshot taken
    // before the step.
    putBack(asked.before, after);
}

QList<DeleteQuestionCheck::CommandToExplore>
DeleteQuestionCheck::commandsToExplore(const std::function<QWidget *()> &fresh, const QList<UserMark> &marks)
{
    // Over no mark, and over each deepest mark of first rows (a first row of
    // each list a click filled): a shorter one opens nothing the deeper does not.
    QList<UserMark> explored{{}};
    for (const UserMark &mark : marks) {
        if (mark.isEmpty() || !marksFirstRowsOnly(mark))
            continue;
        bool deeper = false;
        for (const UserMark &other : marks)
            deeper = deeper || (other.size() > mark.size() && marksFirstRowsOnly(other) && other.mid(0, mark.size()) == mark);
        if (!deeper)
            explored << mark;
    }
    // Each command with the marks it is offered over, in the order first offered.
    QList<CommandToExplore> commands;
    for (const UserMark &mark : std::as_const(explored)) {
        QWidget *window = fresh();
        if (!applyMark(window, mark))
            continue;
        for (const UserStep &step : namedSteps(window, m_leftOut)) {
            // Deletes are skipped here because checkMarks checks them; only commands are explored.
            if (step.kind != UserStep::Command || isDelete(step.name))
                continue;
            // Merges by name, so each command appears once, in the order it was first offered,
            // with every mark it was offered over.
            auto known = std::find_if(commands.begin(), commands.end(),
                                      [&](const CommandToExplore &c) { return c.command == step.name; });
            if (known == commands.end())
                commands << CommandToExplore{step.name, {mark}};
            else
                known->marks << mark;
        }
    }
    return commands;
}

void DeleteQuestionCheck::exploreCommand(const QString &caption, const std::function<QWidget *()> &fresh,
                                         const CommandToExplore &explored)
{
    // A command is taken again over another mark while it answered with a
    // box alone (a refusal for want of a marked row, say) or opened a window
    // that can delete (which may show other rows then); one that went through,
    // or opened a window without a delete, is done.
    const QString &command = explored.command;
    for (const UserMark &mark : explored.marks) {
        QWidget *window = fresh();
        if (!applyMark(window, mark))
            continue;
        const std::optional<UserStep> step = stepNamed(window, command, m_leftOut);
        if (!step)
            continue;
        // Snapshots of the database and the counters, so that the comparison after the step sees
        // only what this command did.
        const StoredRows before = StoredRows::read(m_db);
        const int boxes = m_boxesShown;
        const int modals = m_modalsShown;
        const int deletable = m_deletableModalsShown;
        m_exploring = true;
        m_exploringWhere = caption + describeMark(mark) + QStringLiteral(" → ") + command;
        step->take();
        settle();
        m_exploring = false;
        if (qEnvironmentVariableIsSet("CALVENTO_DELETE_CHECK_LOG"))
            std::cerr << qPrintable(m_exploringWhere) << '\n';
        // Refused means a box but no program window: the boxes count went from 4 to 5 while the
        // modals count stayed at 2, so the next mark is tried.
        const bool refused = m_boxesShown > boxes && m_modalsShown == modals;
        // The database is put back before deciding whether to go on, so the next mark starts from
        // the same rows.
        putBack(before);
        // Stops at the first mark where the command neither was refused nor opened a window with a
        // delete.
        if (m_deletableModalsShown == deletable && !refused)
            return;
    }
}

QStringList DeleteQuestionCheck::within(const std::function<QWidget *()> &open,
                                        const std::function<void(const std::function<QWidget *()> &fresh)> &body)
{
    // The filter stays installed for the whole body and is removed only after the final cleanup.
    CloseUnaskedLoops closer;
    qApp->installEventFilter(&closer);
    const StoredRows base = StoredRows::read(m_db);
    const QSet<QWidget *> windowsBefore = shownWindows();
    QPointer<QWidget> window;
    // The window made anew (the database is put back after every delete and
    // every command): what the last case opened is closed first.
    const auto fresh = [&]() -> QWidget * {
        for (QWidget *opened : shownWindows() - windowsBefore)
            opened->close();
        if (window)
            window->close();
        settle();
        window = open();
        if (window) {
            // expandedTo only grows a dimension: a window of 800×900 becomes 1366×900, and a
            // larger one keeps its size.
            window->resize(window->size().expandedTo(QSize(1366, 768)));
            settle();
        }
        return window;
    };
    // Cleared so that the result holds only this run's faults; the swap at the end empties the
    // list again.
    m_faults.clear();
    body(fresh);
    for (QWidget *opened : shownWindows() - windowsBefore)
        opened->close();
    if (window)
        window->close();
    settle();
    // Whatever the body left behind, the database ends as it was when this run began.
    putBack(base);
    qApp->removeEventFilter(&closer);
    return std::exchange(m_faults, {});
}

QStringList DeleteQuestionCheck::check(const QString &caption, const std::function<QWidget *()> &open)
{
    return within(open, [&](const std::function<QWidget *()> &fresh) {
        const QList<UserMark> marks = marksOf(fresh);
        const QStringList faults = checkMarks(caption, fresh, marks);
        for (const CommandToExplore &command : commandsToExplore(fresh, marks))
            exploreCommand(caption, fresh, command);
        // checkMarks returned its faults rather than leaving them in m_faults; the modal faults
        // that exploration added are put after them.
        m_faults = faults + m_faults;
    });
}

DeleteQuestionCheck::Parts DeleteQuestionCheck::partsOf(const std::function<QWidget *()> &open)
{
    Parts parts;
    // The faults of this run are discarded; only the parts are returned.
    within(open, [&](const std::function<QWidget *()> &fresh) {
        const QList<UserMark> marks = marksOf(fresh);
        for (const UserMark &mark : marks) {
            QWidget *window = fresh();
            // A mark is a delete part when, once it is applied, the window offers at least one
            // delete command.
            if (applyMark(window, mark) && !deleteCommands(window).isEmpty())
                parts.deletes << mark;
        }
        parts.commands = commandsToExplore(fresh, marks);
    });
    return parts;
}

QStringList DeleteQuestionCheck::checkMark(const QString &caption, const std::function<QWidget *()> &open,
                                           const UserMark &mark)
{
    return within(open, [&](const std::function<QWidget *()> &fresh) { m_faults = checkMarks(caption, fresh, {mark}); });
}

QStringList DeleteQuestionCheck::checkCommand(const QString &caption, const std::function<QWidget *()> &open,
                                              const CommandToExplore &command)
{
    return within(open, [&](const std::function<QWidget *()> &fresh) { exploreCommand(caption, fresh, command); });
}

} // namespace testing_support
