/*
 * Checks that what a window shows stays true to what it has read. check() runs three phases in
 * order on the window it opens: selector choices taken with the server stopped, the Down arrow key
 * in lists and trees, and stepped date and spin boxes. Each phase compares captures of the window
 * before and after a step and turns unexplained changes into fault lines. The helpers share
 * m_window, m_capture, m_faults and m_steps, and every step is followed by settle() so queued work
 * has run before anything is measured.
 */
#include "support/shown_output_check.h"

#include "support/going_on.h"
#include "support/user_clicks.h"
#include "support/window_afresh.h"
#include "support/window_content.h"

#include "platform/db/database.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSet>
#include <iostream>

namespace testing_support {

namespace {

// What differs in what two states of a window show, a line a control (but
// `besides`).
QStringList shownDifferences(const QList<ShownControl> &one, const QList<ShownControl> &other,
                             const QWidget *besides = nullptr)
{
    // Every control of `one` is paired with the same control in `other`, skipping `besides` and
    // header views. Each changed text gives one line with both texts, each cut to 120 characters.
    QStringList lines;
    for (const ShownControl &a : one)
        for (const ShownControl &b : other)
            if (a.control && a.control == b.control && a.control != besides && a.text != b.text
                && !qobject_cast<const QHeaderView *>(a.control))
                lines << QStringLiteral("%1「%2」与「%3」").arg(a.name, a.text.left(120), b.text.left(120));
    return lines;
}

} // namespace

// Logging to stderr is decided once, here, by whether the environment variable is set at all.
ShownOutputCheck::ShownOutputCheck(platform::Database &db, QStringList leftOut)
    : m_db(db), m_leftOut(std::move(leftOut)), m_logged(qEnvironmentVariableIsSet("CALVENTO_CAPTURE_LOG"))
{
}

QStringList ShownOutputCheck::check(const QString &caption, const Window &window)
{
    // State from a previous check is reset, so the same object can check several windows in turn.
    m_target = &window;
    m_caption = caption;
    m_faults.clear();
    m_steps = 0;
    // The choices from the window as it opens (nothing chosen yet).
    if (!openAfresh(false))
        return {caption + QStringLiteral(": 服务器正常时窗口没有打开")};
    bringUpToDate();
    choicesWithTheServerStopped();
    // The arrow-key and typed-value phases need the window reopened with rows already taken
    // (true), unlike the choice phase, which needs nothing chosen.
    if (!openAfresh(true))
        return m_faults << caption + QStringLiteral(": 服务器恢复后窗口没有再打开");
    arrowKeys();
    typedDatesAndNumbers();
    if (m_window)
        m_window->close();
    settle();
    return m_faults;
}

void ShownOutputCheck::choicesWithTheServerStopped()
{
    // Rows first, panels last: a panel choosing a class of what is listed
    // is taken over a department or period shown.
    QStringList names;
    // Names rather than steps are collected, because each step can change or rebuild the window,
    // so every step is looked up again by name before it is taken. Steps keep their selectorSteps
    // order within each kind.
    for (const UserStep::Kind kind : {UserStep::Row, UserStep::Tab, UserStep::Choice, UserStep::Spin, UserStep::Date,
                                      UserStep::Tick, UserStep::Panel})
        for (const UserStep &step : selectorSteps())
            if (step.kind == kind)
                names << step.name;
    WindowCapture shown = m_capture.capture(m_window);
    m_commands = int(shown.outputs.size());
    if (m_logged)
        std::cerr << qPrintable(QStringLiteral("命令 ") + shown.states.keys().join(QStringLiteral(" | "))) << '\n';
    log(QStringLiteral("打开后"), shown);
    for (const QString &name : std::as_const(names)) {
        std::optional<UserStep> step = find(name);
        // The step is missing from the window as it stands now, so the window is reopened fresh
        // and searched again. If reopening fails, the remaining choices are dropped.
        if (!step) {
            // Offered by the window as it opens: taken in the window opened afresh.
            if (!openAfresh(false))
                return;
            bringUpToDate();
            shown = m_capture.capture(m_window);
            step = find(name);
            if (!step)
                continue;
        }
        ++m_steps;
        const QList<ShownControl> shownBefore = shownContent(m_window);
        const bool lost = takeWithTheServerStopped(*step);
        // A step that closed the window leaves nothing to compare.
        if (!m_window || !m_window->isVisible())
            continue;
        // The control the step acted on is left out, so a row's own selection does not count as a
        // change.
        const bool sameShown = shownDifferences(shownBefore, shownContent(m_window), step->on).isEmpty();
        const WindowCapture after = m_capture.capture(m_window);
        log(name, after);
        // No statement failed, so the window read nothing. Any naming that moved without its rows
        // is a fault, and `shown` becomes the new baseline.
        if (!lost) {
            fault(name + QStringLiteral("（服务器停止，没有读取）"), namingMovedWithoutRows(shown, after));
            // A department chosen in a tree without a read: the window lists
            // what it listed, and so do its prints.
            if (step->kind == UserStep::Row && isNavigationTree(step->on) && sameShown)
                fault(name + QStringLiteral("（服务器停止，没有读取）"), rowsMoved(shown, after));
            shown = after;
            continue;
        }
        // A read that failed must leave the window as it was, so any change between the two
        // captures is a fault.
        fault(name + QStringLiteral("（服务器停止，读取失败）"), changesBetween(shown, after));
        // Then as the user does once the server is back: the choice shown,
        // against which the next choice's failure is measured.
        if (std::optional<UserStep> again = find(name)) {
            // The same choice is taken again with the server back, so the next failure is measured
            // against a correctly shown state.
            again->take();
            settle();
        }
        if (!m_window || !m_window->isVisible())
            continue;
        bringUpToDate();
        shown = m_capture.capture(m_window);
        log(name + QStringLiteral(" 服务器恢复后再选"), shown);
    }
}

void ShownOutputCheck::arrowKeys()
{
    for (QAbstractItemView *view : m_window->findChildren<QAbstractItemView *>()) {
        // Only views that belong to this window itself, are visible, have a model, are not part of
        // a compound control and are not headers are tried.
        if (view->window() != m_window || !view->isVisibleTo(m_window) || !view->model()
            || insideCompound(view, m_window) || qobject_cast<QHeaderView *>(view))
            continue;
        bringUpToDate();
        if (!m_window || !view->isVisible())
            return;
        const QList<QPersistentModelIndex> rows = shownRows(view);
        if (rows.size() < 2)
            continue;
        const QModelIndex first = rows[0];
        // A list that reads when a row is clicked, or a tree that chooses
        // what is listed: its first row clicked, the mark moved down.
        const qint64 statements = m_db.statementCount();
        // This probe click on the second row tells from the statement count whether a click reads.
        // Views that neither read nor navigate are skipped.
        clickAt(view, rows[1]);
        settle();
        const bool readsOnClick = m_db.statementCount() > statements;
        if (!readsOnClick && !isNavigationTree(view))
            continue;
        ++m_steps;
        // The first row is clicked before pressing Down, so the key moves the mark from rows[0]
        // towards rows[1].
        clickAt(view, first);
        settle();
        m_capture.takeBoxes();
        const QString where = controlName(view) + QStringLiteral(" 下箭头");
        const QList<ShownControl> firstShows = shownContent(m_window);
        const WindowCapture before = m_capture.capture(m_window);
        log(where + QStringLiteral("之前"), before);
        const qint64 beforeDown = m_db.statementCount();
        pressKey(view, Qt::Key_Down);
        settle();
        const bool downRead = m_db.statementCount() > beforeDown;
        const QList<ShownControl> downShows = shownContent(m_window);
        const WindowCapture down = m_capture.capture(m_window);
        log(where, down);
        fault(where + QStringLiteral("（没有读取）"), namingMovedWithoutRows(before, down));
        if (!downRead && isNavigationTree(view) && shownDifferences(firstShows, downShows, view).isEmpty())
            fault(where + QStringLiteral("（没有读取）"), rowsMoved(before, down));
        // The mark and what is shown never part: the key does what a click
        // on the row it moved to does.
        const QModelIndex moved = view->currentIndex();
        // Only a view that reads on click can be compared with a click. An unmoved or invalid mark
        // gives nothing to compare.
        if (!readsOnClick || !moved.isValid() || moved == first)
            continue;
        clickAt(view, moved);
        settle();
        m_capture.takeBoxes();
        const QList<ShownControl> clickShows = shownContent(m_window);
        const WindowCapture click = m_capture.capture(m_window);
        fault(where + QStringLiteral("与点击「") + moved.data().toString() + QStringLiteral("」不同"),
              shownDifferences(downShows, clickShows) + changesBetween(down, click));
    }
}

void ShownOutputCheck::typedDatesAndNumbers()
{
    for (const UserStep &step : selectorSteps()) {
        if (step.kind != UserStep::Date && step.kind != UserStep::Spin)
            continue;
        ++m_steps;
        bringUpToDate();
        const WindowCapture before = m_capture.capture(m_window);
        // The value is stepped with the server running. Any naming that moved without a matching
        // change of rows is a fault.
        step.take();
        settle();
        m_capture.takeBoxes();
        const WindowCapture after = m_capture.capture(m_window);
        log(step.name + QStringLiteral("之前"), before);
        log(step.name, after);
        fault(step.name + QStringLiteral("（没有读取）"), namingMovedWithoutRows(before, after));
    }
}

bool ShownOutputCheck::openAfresh(bool rowsTaken)
{
    // The current window is closed and settled first, so at most one instance of the window is
    // open at a time. The result tells whether the new one opened.
    if (m_window)
        m_window->close();
    settle();
    m_window = openWithChoicesMade(m_target->open, m_leftOut, rowsTaken);
    m_capture.takeBoxes();
    return bool(m_window);
}

bool ShownOutputCheck::takeWithTheServerStopped(const UserStep &step)
{
    const QSet<QWidget *> before = shownWindows();
    const qint64 lost = m_db.lostStatementCount();
    // The server is started again before the boxes are taken and the counts read, so later steps
    // find it answering. Windows the step opened are closed while it is still stopped.
    m_target->stopServer();
    step.take();
    settle();
    closeWindowsOpenedSince(before);
    m_target->startServer();
    const QStringList boxes = m_capture.takeBoxes();
    // A step counts as having found the server gone only when the count of lost statements rose
    // during it.
    const bool found = m_db.lostStatementCount() > lost;
    if (m_logged)
        std::cerr << qPrintable(QStringLiteral("步骤 ") + step.name + (found ? QStringLiteral(" [读取失败] ") : QStringLiteral(" "))
                                + boxes.join(QStringLiteral(" | ")))
                  << '\n';
    return found;
}

void ShownOutputCheck::bringUpToDate()
{
    // Matched against labelOf, so a command named like "刷新 (SBtn_Refresh)" counts as "刷新".
    static const QStringList reading = {QStringLiteral("刷新"),     QStringLiteral("刷新R"),  QStringLiteral("刷新统计"),
                                        QStringLiteral("刷新图表"), QStringLiteral("汇总"),   QStringLiteral("查看工资"),
                                        QStringLiteral("统计")};
    const QSet<QWidget *> before = shownWindows();
    for (const WindowCommand &command : commandsOf(m_window)) {
        const QString label = labelOf(command.name);
        // m_window is checked on each pass because a press can close the window.
        if (!m_window || !command.isEnabled() || !reading.contains(label))
            continue;
        command.press(m_window);
        settle();
    }
    // Windows opened by the refresh commands are closed and their boxes discarded, so neither
    // reaches the next capture.
    closeWindowsOpenedSince(before);
    m_capture.takeBoxes();
}

QList<UserStep> ShownOutputCheck::selectorSteps() const
{
    return selectorStepsOf(m_window, m_leftOut);
}

std::optional<UserStep> ShownOutputCheck::find(const QString &name) const
{
    // selectorSteps builds a fresh list on each call; the first step whose name matches exactly is
    // returned as a copy.
    for (const UserStep &step : selectorSteps())
        if (step.name == name)
            return step;
    return std::nullopt;
}

void ShownOutputCheck::fault(const QString &where, const QStringList &lines)
{
    // Each line becomes "caption → where: line"; an empty list adds nothing.
    for (const QString &line : lines)
        m_faults << m_caption + QStringLiteral(" → ") + where + QStringLiteral(": ") + line;
}

void ShownOutputCheck::log(const QString &when, const WindowCapture &captured) const
{
    if (m_logged)
        tellCapture(when, captured);
}

} // namespace testing_support
