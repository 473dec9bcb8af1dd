#include "support/delete_question_check.h"

#include "support/deleted_row_names.h"
#include "support/going_on.h"
#include "support/server_loss_sweep.h"
#include "support/user_clicks.h"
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

// A control's name with its place among the window's controls of that name,
// so that the same control is found in the window made again.
QString placeOf(const QWidget *control, const QWidget *window)
{
    const QString name = controlName(control);
    int place = 0;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w == control)
            break;
        if (w->window() == window && controlName(w) == name)
            ++place;
    }
    return name + u'#' + QString::number(place);
}

QWidget *controlAt(QWidget *window, const QString &place)
{
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->window() == window && placeOf(w, window) == place)
            return w;
    return nullptr;
}

// The window's steps, each named once: a name offered twice (the entries of
// two popup menus) gets its place ("删除 #2").
QList<UserStep> namedSteps(QWidget *window, const QStringList &leftOut)
{
    QList<UserStep> steps = stepsOf(window, leftOut);
    QHash<QString, int> seen;
    for (UserStep &step : steps)
        if (const int n = ++seen[step.name]; n > 1)
            step.name += QStringLiteral(" #%1").arg(n);
    return steps;
}

std::optional<UserStep> stepNamed(QWidget *window, const QString &name, const QStringList &leftOut)
{
    for (const UserStep &step : namedSteps(window, leftOut))
        if (step.name == name)
            return step;
    return std::nullopt;
}

// The lists and trees of the window a user sees rows in.
QList<QAbstractItemView *> viewsWithRows(QWidget *window)
{
    QList<QAbstractItemView *> out;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->window() == window && view->isVisibleTo(window) && view->model()
            && view->model()->rowCount(view->rootIndex()) > 0 && !qobject_cast<QComboBox *>(view->parentWidget()))
            out << view;
    return out;
}

QModelIndex indexAt(const QAbstractItemView *view, const QList<int> &row)
{
    QModelIndex at = view->rootIndex();
    for (const int r : row) {
        if (r >= view->model()->rowCount(at))
            return {};
        at = view->model()->index(r, 0, at);
    }
    return at;
}

// Every row at every level, in the order shown, up to `enough`.
void addRows(const QAbstractItemModel &model, const QModelIndex &parent, QList<int> path, QList<QList<int>> &rows,
             qsizetype enough)
{
    for (int r = 0; r < model.rowCount(parent) && rows.size() <= enough; ++r) {
        rows << path + QList<int>{r};
        addRows(model, model.index(r, 0, parent), path + QList<int>{r}, rows, enough);
    }
}

// The rows a user would mark: every row of a short list or tree; of a long
// one the first and the last, and in a tree the first and the last at the
// deepest level.
QList<QList<int>> rowsToMark(const QAbstractItemView *view)
{
    constexpr qsizetype Short = 12;
    const QAbstractItemModel &model = *view->model();
    const QModelIndex root = view->rootIndex();
    QList<QList<int>> all;
    addRows(model, root, {}, all, Short);
    if (all.size() <= Short)
        return all;
    QList<QList<int>> rows{{0}, {model.rowCount(root) - 1}};
    for (const bool last : {false, true}) {
        QList<int> path;
        QModelIndex at = root;
        while (model.rowCount(at) > 0 && path.size() < 8) {
            const int r = last ? model.rowCount(at) - 1 : 0;
            path << r;
            at = model.index(r, 0, at);
        }
        rows << path;
    }
    QList<QList<int>> distinct;
    for (const QList<int> &row : rows)
        if (!distinct.contains(row))
            distinct << row;
    return distinct;
}

bool clickRow(QAbstractItemView *view, const QList<int> &row)
{
    const QModelIndex index = indexAt(view, row);
    if (!index.isValid())
        return false;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
    view->scrollTo(index);
    if (!view->visualRect(index).isValid())
        return false;
    clickAt(view, index);
    return true;
}

bool apply(QWidget *window, const DeleteQuestionCheck::Mark &mark)
{
    for (const DeleteQuestionCheck::Click &click : mark) {
        if (!window || !window->isVisible())
            return false;
        QWidget *control = controlAt(window, click.control);
        if (!click.panel.isEmpty()) {
            const std::optional<UserStep> press = stepNamed(window, click.panel, {});
            if (!press)
                return false;
            press->take();
        } else if (click.choice >= 0) {
            auto *combo = qobject_cast<QComboBox *>(control);
            if (!combo || !combo->isEnabled() || click.choice >= combo->count())
                return false;
            for (int presses = 0; combo && combo->currentIndex() != click.choice && presses <= combo->count();
                 ++presses)
                pressKey(combo, combo->currentIndex() < click.choice ? Qt::Key_Down : Qt::Key_Up);
        } else if (click.tab >= 0) {
            auto *tabs = qobject_cast<QTabWidget *>(control);
            if (!tabs || click.tab >= tabs->count())
                return false;
            pressAndRelease(tabs->tabBar(), tabs->tabBar()->tabRect(click.tab).center());
        } else {
            auto *view = qobject_cast<QAbstractItemView *>(control);
            if (!view || !view->isVisibleTo(window) || !clickRow(view, click.row))
                return false;
        }
        settle();
    }
    return window && window->isVisible();
}

QString describe(const DeleteQuestionCheck::Mark &mark)
{
    QStringList parts;
    for (const DeleteQuestionCheck::Click &click : mark)
        parts << click.control.section(u'#', 0, 0) + u'「' + click.text + u'」';
    return parts.isEmpty() ? QString() : QStringLiteral(" 点击 ") + parts.join(QStringLiteral(" → "));
}

QString describe(const QList<StoredRow> &rows)
{
    QStringList parts;
    for (const StoredRow &row : rows)
        parts << row.describe();
    return parts.join(QStringLiteral("; "));
}

// The rows of each list the window shows that no click of `mark` took yet:
// those rowsToMark gives, or only the first and the last.
QList<DeleteQuestionCheck::Click> rowClicks(QWidget *window, const DeleteQuestionCheck::Mark &mark,
                                            bool firstAndLast = false)
{
    QList<DeleteQuestionCheck::Click> clicks;
    for (QAbstractItemView *view : viewsWithRows(window)) {
        const QString place = placeOf(view, window);
        bool taken = false;
        for (const DeleteQuestionCheck::Click &done : mark)
            taken = taken || done.control == place;
        if (taken)
            continue;
        const int count = view->model()->rowCount(view->rootIndex());
        const QList<QList<int>> rows =
            firstAndLast ? (count > 1 ? QList<QList<int>>{{0}, {count - 1}} : QList<QList<int>>{{0}}) : rowsToMark(view);
        for (const QList<int> &row : rows)
            clicks << DeleteQuestionCheck::Click{place, -1, row, indexAt(view, row).data().toString()};
    }
    return clicks;
}

QList<DeleteQuestionCheck::Click> tabClicks(QWidget *window)
{
    QList<DeleteQuestionCheck::Click> clicks;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (tabs->window() == window && tabs->isVisibleTo(window))
            for (int page = 0; page < tabs->count(); ++page)
                if (page != tabs->currentIndex() && tabs->isTabEnabled(page))
                    clicks << DeleteQuestionCheck::Click{placeOf(tabs, window), page, {}, tabs->tabText(page)};
    return clicks;
}

// What the window shows marked: every column of each selected row of its
// lists and trees.
QString markedText(QWidget *window)
{
    QStringList texts;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->selectionModel())
            continue;
        QSet<QPersistentModelIndex> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
            rows.insert(index.siblingAtColumn(0));
        for (const QPersistentModelIndex &row : std::as_const(rows))
            for (int column = 0; column < view->model()->columnCount(row.parent()); ++column)
                texts << row.sibling(row.row(), column).data().toString();
    }
    return texts.join(u'\n');
}

// The next choice of each combo box (the first where none is made).
QList<DeleteQuestionCheck::Click> choiceClicks(QWidget *window)
{
    QList<DeleteQuestionCheck::Click> clicks;
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        if (combo->window() == window && combo->isVisibleTo(window) && combo->isEnabled() && combo->count() > 0) {
            const int next = combo->currentIndex() + 1 < combo->count() ? combo->currentIndex() + 1
                                                                        : combo->currentIndex() - 1;
            if (next >= 0 && next != combo->currentIndex())
                clicks << DeleteQuestionCheck::Click{placeOf(combo, window), -1, {}, combo->itemText(next), next};
        }
    return clicks;
}

// A press on each panel that chooses what the window lists.
QList<DeleteQuestionCheck::Click> panelClicks(QWidget *window)
{
    QList<DeleteQuestionCheck::Click> clicks;
    for (const UserStep &step : namedSteps(window, {}))
        if (step.kind == UserStep::Panel)
            clicks << DeleteQuestionCheck::Click{QString(), -1, {}, step.name, -1, step.name};
    return clicks;
}

// The rows of every list and tree the window shows, as one text.
QString listsShown(QWidget *window)
{
    QStringList shown;
    for (QAbstractItemView *view : viewsWithRows(window)) {
        QList<QList<int>> rows;
        addRows(*view->model(), view->rootIndex(), {}, rows, 1000);
        shown << placeOf(view, window);
        for (const QList<int> &row : std::as_const(rows))
            shown << indexAt(view, row).data().toString();
    }
    return shown.join(u'\n');
}

bool isDelete(const QString &step) { return step.contains(QStringLiteral("删除")); }

// Whether a window has a command that deletes, on any of its pages.
bool holdsDeletes(const QWidget &window)
{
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
    for (int bit = Ok; bit <= Ignore; bit <<= 1)
        buttons += (box.buttons & bit) ? 1 : 0;
    return buttons > 1;
}


bool marksFirstRowsOnly(const DeleteQuestionCheck::Mark &mark)
{
    for (const DeleteQuestionCheck::Click &click : mark)
        for (const int r : click.row)
            if (r != 0)
                return false;
    return true;
}

} // namespace

DeleteQuestionCheck::DeleteQuestionCheck(Database &db, QStringList leftOut)
    : m_db(db), m_leftOut(std::move(leftOut))
{
    installDialogService(this);
}

DeleteQuestionCheck::~DeleteQuestionCheck() { installDialogService(nullptr); }

DialogButton DeleteQuestionCheck::showMessage(const MessageRequest &request)
{
    ++m_boxesShown;
    if (m_asked) {
        m_asked->boxes << request.text;
        if (isQuestion(request)) {
            if (!m_asked->asked)
                m_asked->deletedBeforeAsking = StoredRows::read(m_db).deletedSince(m_asked->before);
            m_asked->asked = true;
            m_asked->questions << request.text;
        }
    }
    return goOnThrough(request);
}

std::optional<QString> DeleteQuestionCheck::input(const InputRequest &request)
{
    if (m_asked)
        m_asked->boxes << QStringLiteral("输入：") + request.prompt;
    return std::nullopt;
}

QString DeleteQuestionCheck::chooseFile(const FileRequest &request)
{
    return request.kind == FileRequest::Save ? fileToSave(request, m_files.path(), ++m_fileNumber) : QString();
}

int DeleteQuestionCheck::showModal(QDialog &dialog)
{
    // The program's own windows that a command opens, one level down (Qt's
    // own, the printing dialogs, are cancelled).
    const bool ours = !QByteArray(dialog.metaObject()->className()).startsWith('Q');
    m_modalsShown += ours ? 1 : 0;
    m_deletableModalsShown += ours && holdsDeletes(dialog) ? 1 : 0;
    // A window is checked once for what it shows (a record editor once for each record).
    QStringList shown;
    for (const ShownControl &control : shownContent(&dialog))
        shown << control.text;
    const QString key = QString::fromLatin1(dialog.metaObject()->className()) + u'|' + dialog.windowTitle() + u'|'
                        + shown.join(u'|');
    if (m_exploring && m_depth == 0 && ours && dialog.isVisible() && !m_modalsChecked.contains(key)) {
        m_modalsChecked.insert(key);
        ++m_depth;
        QEventLoop loop; // as the window's own loop
        QTimer::singleShot(0, &loop, [&] {
            checkModal(dialog);
            loop.quit();
        });
        loop.exec();
        --m_depth;
    }
    return QDialog::Rejected;
}

void DeleteQuestionCheck::checkModal(QDialog &dialog)
{
    const QString where = m_exploringWhere + QStringLiteral(" → ") + dialog.windowTitle() + u'('
                          + controlName(&dialog) + u')';
    QPointer<QDialog> living(&dialog);
    const auto same = [living]() -> QWidget * { return living; };
    m_faults += checkMarks(where, same, marksOf(same));
}

QStringList DeleteQuestionCheck::deleteCommands(QWidget *window) const
{
    QStringList names;
    for (const UserStep &step : namedSteps(window, m_leftOut))
        if (step.kind == UserStep::Command && isDelete(step.name))
            names << step.name;
    return names;
}

void DeleteQuestionCheck::putBack(const StoredRows &stored, const std::optional<StoredRows> &now)
{
    const QStringList changed = (now ? *now : StoredRows::read(m_db)).tablesDifferingFrom(stored);
    if (!changed.isEmpty())
        stored.restore(m_db, changed);
}

QList<DeleteQuestionCheck::Mark> DeleteQuestionCheck::marksOf(const std::function<QWidget *()> &fresh)
{
    QList<Mark> marks{{}};
    QList<Mark> bases{{}};
    QString plain;
    if (QWidget *window = fresh()) {
        plain = listsShown(window);
        for (const Click &click : tabClicks(window) + choiceClicks(window) + panelClicks(window))
            bases << Mark{click};
    }
    for (const Mark &base : std::as_const(bases)) {
        QWidget *window = fresh();
        if (!apply(window, base))
            continue;
        // A choice of a combo box that lists nothing else marks nothing new.
        if (!base.isEmpty()) {
            if (base.constFirst().choice >= 0 && listsShown(window) == plain)
                continue;
            marks << base;
        }
        // Every row of a short list as the window opens or a tab shows it;
        // after a choice or a panel, which list the same lists again, its
        // first and last.
        const bool filtered = !base.isEmpty() && base.constFirst().tab < 0;
        const QList<Click> firsts = rowClicks(window, base, filtered);
        for (const Click &first : firsts) {
            const Mark one = base + Mark{first};
            marks << one;
            QWidget *again = fresh();
            if (!apply(again, one))
                continue;
            for (const Click &second : rowClicks(again, one, true))
                marks << one + Mark{second};
        }
    }
    return marks;
}

QStringList DeleteQuestionCheck::checkMarks(const QString &where, const std::function<QWidget *()> &fresh,
                                            const QList<Mark> &marks)
{
    const QStringList faultsBefore = std::exchange(m_faults, {});
    // The last rows first: in a window that is not made anew a delete leaves
    // the rows before it where they were.
    for (auto it = marks.crbegin(); it != marks.crend(); ++it) {
        const Mark &mark = *it;
        QWidget *window = fresh();
        if (!apply(window, mark))
            continue;
        const QStringList commands = deleteCommands(window);
        for (qsizetype i = 0; i < commands.size(); ++i) {
            if (i > 0) {
                window = fresh();
                if (!apply(window, mark))
                    break;
            }
            takeDelete(window, commands[i], where + describe(mark));
        }
    }
    return std::exchange(m_faults, faultsBefore);
}

void DeleteQuestionCheck::takeDelete(QWidget *window, const QString &command, const QString &where)
{
    const std::optional<UserStep> step = stepNamed(window, command, m_leftOut);
    if (!step)
        return;
    const QString marked = markedText(window);
    Asked asked;
    asked.before = StoredRows::read(m_db);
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
    if (qEnvironmentVariableIsSet("CALVENTO_DELETE_CHECK_LOG"))
        std::cerr << qPrintable(what + QStringLiteral(" 「") + asked.boxes.join(QStringLiteral(" | ")).replace(u'\n', QStringLiteral(" ⏎ "))
                                + QStringLiteral("」 删除了 ") + QString::number(deleted.size()) + QStringLiteral(" 行"))
                  << '\n';
    if (!deleted.isEmpty()) {
        m_deletesTaken << what + QStringLiteral(" 「") + told + QStringLiteral("」 ") + describe(deleted);
        const DeletedRowNames names(asked.before);
        if (!asked.asked) {
            // A delete that does not ask takes the rows the window shows marked.
            const QList<StoredRow> unmarked = names.unnamed(deleted, marked);
            if (!unmarked.isEmpty())
                m_faults << what + QStringLiteral(": 没有提问，删除了没有标记的 ") + describe(unmarked);
        } else if (!asked.deletedBeforeAsking.isEmpty()) {
            m_faults << what + QStringLiteral(": 提问之前已删除 ") + describe(asked.deletedBeforeAsking);
        }
        const QList<StoredRow> unnamed = names.unnamed(deleted, question);
        if (asked.asked && !unnamed.isEmpty())
            m_faults << what + QStringLiteral(": 提问「") + told + QStringLiteral("」没有说出删除的 ")
                            + describe(unnamed);
    }
    putBack(asked.before, after);
}

void DeleteQuestionCheck::exploreCommands(const QString &caption, const std::function<QWidget *()> &fresh,
                                          const QList<Mark> &marks)
{
    // A command is taken again over another mark while it answered with a
    // box alone (a refusal for want of a marked row, say) or opened a window
    // that can delete (which may show other rows then); one that went through,
    // or opened a window without a delete, is done.
    // Over no mark, and over each deepest mark of first rows (a first row of
    // each list a click filled): a shorter one opens nothing the deeper does not.
    QList<Mark> explored{{}};
    for (const Mark &mark : marks) {
        if (mark.isEmpty() || !marksFirstRowsOnly(mark))
            continue;
        bool deeper = false;
        for (const Mark &other : marks)
            deeper = deeper || (other.size() > mark.size() && marksFirstRowsOnly(other) && other.mid(0, mark.size()) == mark);
        if (!deeper)
            explored << mark;
    }
    QSet<QString> settled;
    for (const Mark &mark : std::as_const(explored)) {
        QWidget *window = fresh();
        if (!apply(window, mark))
            continue;
        QStringList commands;
        for (const UserStep &step : namedSteps(window, m_leftOut))
            if (step.kind == UserStep::Command && !isDelete(step.name) && !settled.contains(step.name))
                commands << step.name;
        for (const QString &command : std::as_const(commands)) {
            window = fresh();
            if (!apply(window, mark))
                break;
            const std::optional<UserStep> step = stepNamed(window, command, m_leftOut);
            if (!step)
                continue;
            const StoredRows before = StoredRows::read(m_db);
            const int boxes = m_boxesShown;
            const int modals = m_modalsShown;
            const int deletable = m_deletableModalsShown;
            m_exploring = true;
            m_exploringWhere = caption + describe(mark) + QStringLiteral(" → ") + command;
            step->take();
            settle();
            m_exploring = false;
            if (qEnvironmentVariableIsSet("CALVENTO_DELETE_CHECK_LOG"))
                std::cerr << qPrintable(m_exploringWhere) << '\n';
            const bool refused = m_boxesShown > boxes && m_modalsShown == modals;
            if (m_deletableModalsShown == deletable && !refused)
                settled.insert(command);
            putBack(before);
        }
    }
}

QStringList DeleteQuestionCheck::check(const QString &caption, const std::function<QWidget *()> &open)
{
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
            window->resize(window->size().expandedTo(QSize(1366, 768)));
            settle();
        }
        return window;
    };
    m_faults.clear();
    const QList<Mark> marks = marksOf(fresh);
    QStringList faults = checkMarks(caption, fresh, marks);
    exploreCommands(caption, fresh, marks);
    faults += std::exchange(m_faults, {});
    for (QWidget *opened : shownWindows() - windowsBefore)
        opened->close();
    if (window)
        window->close();
    settle();
    putBack(base);
    qApp->removeEventFilter(&closer);
    return faults;
}

} // namespace testing_support
