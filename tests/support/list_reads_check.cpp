#include "support/list_reads_check.h"

#include "support/going_on.h"
#include "support/search_typing.h"
#include "support/window_afresh.h"
#include "support/window_content.h"

#include "platform/db/database.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QRegularExpression>
#include <iostream>

namespace testing_support {

namespace {

// The words of a command that reads what a list shows.
bool reads(const WindowCommand &command)
{
    static const QRegularExpression reading(QStringLiteral("查看|查询|查找|察看|统计|刷新|汇总|搜索|检索|筛选"));
    static const QRegularExpression other(
        QStringLiteral("设置|设定|删除|保存|新建|新增|修改|增加|添加|导入|退出|关闭|帮助|清除|清空"));
    const QString label = labelOf(command.name);
    const bool toggles =
        (command.action && command.action->isCheckable()) || (command.button && command.button->isCheckable());
    return label.contains(reading) && !label.contains(other) && !toggles && !producesOutput(command.name);
}

// A menu entry that shows the window's rows in another view (a list, a
// grid): other commands, its prints too, may be in sight there.
bool choosesAView(const WindowCommand &command)
{
    static const QRegularExpression view(QStringLiteral("模式|视图"));
    return command.action && labelOf(command.name).contains(view)
           && !producesOutput(command.name);
}

// A command that chooses, through a picker of its own, the department whose
// rows the window reads (a statistic's department).
bool picksADepartment(const WindowCommand &command)
{
    static const QRegularExpression picks(QStringLiteral("^选择.*部门$"));
    return labelOf(command.name).contains(picks);
}

// What the lists and trees of a window show, their captions and rows.
QStringList listsShown(const QWidget *window)
{
    QStringList lists;
    for (const ShownControl &control : shownContent(window))
        if (qobject_cast<const QAbstractItemView *>(control.control.data()))
            lists << control.name + u'=' + control.text;
    return lists;
}

// The outputs that are not pictures: a picture is drawn as the window draws
// it, and a choice of how it is drawn (values shown or not) changes it
// without a read.
WindowCapture withoutPictures(WindowCapture capture)
{
    static const QRegularExpression picture(QStringLiteral("^(打印)?图片 "));
    capture.outputs.removeIf([](const auto &output) {
        return !output.value().rows.isEmpty()
               && std::all_of(output.value().rows.cbegin(), output.value().rows.cend(),
                              [](const QString &row) { return row.contains(picture); });
    });
    return capture;
}

// What differs in what two states of a window show, a line a control.
QStringList shownChanges(const QList<ShownControl> &before, const QList<ShownControl> &after)
{
    QStringList lines;
    for (const ShownControl &a : before) {
        bool seen = false;
        for (const ShownControl &b : after) {
            if (!a.control || a.control != b.control)
                continue;
            seen = true;
            if (a.text != b.text)
                lines << QStringLiteral("%1「%2」变成「%3」").arg(a.name, a.text.left(120), b.text.left(120));
        }
        if (a.control && !seen)
            lines << QStringLiteral("%1「%2」不再显示").arg(a.name, a.text.left(120));
    }
    return lines;
}

} // namespace

ListReadsCheck::ListReadsCheck(platform::Database &db, QStringList leftOut)
    : m_db(db), m_leftOut(std::move(leftOut)), m_logged(qEnvironmentVariableIsSet("CALVENTO_CAPTURE_LOG"))
{
}

QString ListReadsCheck::Read::describe() const
{
    return (way + QStringList{name}).join(QStringLiteral(" ⇒ "))
           + (search.isEmpty() ? QString() : QStringLiteral("「%1」").arg(search));
}

QStringList ListReadsCheck::Read::fields() const { return QStringList{name, search} + way; }

ListReadsCheck::Read ListReadsCheck::Read::fromFields(const QStringList &fields)
{
    return {fields.mid(2), fields.value(0), fields.value(1)};
}

void ListReadsCheck::begin(const QString &caption, const Window &window)
{
    m_target = &window;
    m_caption = caption;
    m_faults.clear();
    m_faultsSeen.clear();
    m_reads.clear();
    m_readNames.clear();
    m_offersOutput = false;
    m_hadRows = false;
    m_office = OfficeDepartments::read(m_db);
}

bool ListReadsCheck::findFirstReads()
{
    if (!openAt({}))
        return false;
    findReads({});
    QStringList ways;
    for (const UserStep &tab : selectorStepsOf(m_window, m_leftOut))
        if (tab.kind == UserStep::Tab)
            ways << tab.name;
    for (const WindowCommand &view : commandsOf(m_window))
        if (choosesAView(view))
            ways << view.name;
    for (const QString &way : std::as_const(ways))
        if (openAt({{way}, {}}))
            findReads({way});
    return true;
}

void ListReadsCheck::end()
{
    if (m_window)
        m_window->close();
    settle();
}

QStringList ListReadsCheck::check(const QString &caption, const Window &window)
{
    begin(caption, window);
    if (!findFirstReads())
        return {caption + QStringLiteral(": 窗口没有打开")};
    // A read may bring others into sight (a search bar): they are taken too.
    for (qsizetype at = 0; at < m_reads.size(); ++at) {
        const Read read = m_reads[at]; // the list grows as reads are taken
        checkRead(read);
    }
    end();
    if (m_offersOutput && !m_hadRows)
        m_faults << caption + QStringLiteral(": 窗口有打印或导出，却没有一次读取填出过行，检查什么也证明不了");
    return m_faults;
}

QList<ListReadsCheck::Read> ListReadsCheck::readsOf(const QString &caption, const Window &window, QStringList &faults)
{
    begin(caption, window);
    if (!findFirstReads()) {
        faults << caption + QStringLiteral(": 窗口没有打开");
        return {};
    }
    // Each read taken as checkRead takes it, to find the reads it brings
    // into sight and whether what it printed had rows.
    for (qsizetype at = 0; at < m_reads.size(); ++at) {
        const Read read = m_reads[at];
        if (!openAt(read))
            continue;
        take(read);
        if (!m_window || !m_window->isVisible())
            continue;
        const WindowCapture shown = m_capture.capture(m_window);
        for (auto it = shown.outputs.cbegin(); it != shown.outputs.cend(); ++it) {
            m_offersOutput = true;
            m_hadRows = m_hadRows || !it->rows.isEmpty();
        }
        findReads(read.way + QStringList{read.name});
    }
    // Rows that only a choice after a read brings: the reads checked in turn
    // till one had rows (their faults are their own tests').
    const QList<Read> reads = m_reads;
    const QStringList found = m_faults;
    for (qsizetype at = 0; at < reads.size() && m_offersOutput && !m_hadRows; ++at)
        checkRead(reads[at]);
    m_reads = reads;
    m_faults = found;
    end();
    if (m_offersOutput && !m_hadRows)
        m_faults << caption + QStringLiteral(": 窗口有打印或导出，却没有一次读取填出过行，检查什么也证明不了");
    faults += m_faults;
    return m_reads;
}

QStringList ListReadsCheck::checkOne(const QString &caption, const Window &window, const Read &read)
{
    begin(caption, window);
    if (!openAt(read)) {
        end();
        return m_faults.isEmpty() ? QStringList{caption + QStringLiteral(": 窗口没有打开")} : m_faults;
    }
    if (!command(read.name)) {
        end();
        return {caption + QStringLiteral(" → ") + read.describe() + QStringLiteral(": 窗口里找不到这个读取的命令")};
    }
    checkRead(read);
    end();
    return m_faults;
}

void ListReadsCheck::findReads(const QStringList &way)
{
    if (!m_window)
        return;
    const QList<WindowCommand> commands = commandsOf(m_window);
    // A read is taken again where other prints and exports are in sight.
    QStringList outputs;
    for (const WindowCommand &command : commands)
        if (producesOutput(command.name))
            outputs << command.name;
    outputs.sort();
    for (const WindowCommand &command : commands) {
        bool leftOut = false;
        for (const QString &word : std::as_const(m_leftOut))
            leftOut = leftOut || command.name.contains(word);
        const QString seen = command.name + u'\n' + outputs.join(u'\n');
        if (leftOut || !reads(command) || m_readNames.contains(seen))
            continue;
        m_readNames.insert(seen);
        if (searches(command.name))
            for (const QString &text : SearchedTexts)
                m_reads.append({way, command.name, text});
        else
            m_reads.append({way, command.name});
    }
}

void ListReadsCheck::checkRead(const Read &read)
{
    if (!openAt(read))
        return;
    const QString where = read.describe();
    take(read);
    if (!m_window || !m_window->isVisible())
        return;
    WindowCapture shown = captured(where);
    QStringList titled;
    for (auto it = shown.outputs.cbegin(); it != shown.outputs.cend(); ++it)
        titled << QStringLiteral("  %1: %2（%3 行）")
                      .arg(it.key(), titlesOf(*it).join(QStringLiteral(" / ")).left(200))
                      .arg(it->rows.size());
    m_readsTaken << m_caption + QStringLiteral(" ← ") + where << titled;
    findReads(read.way + QStringList{read.name});

    // Each choice, and the read again after it; the choices a choice brings
    // into sight (a list of months or topics in place of the tree) are
    // taken right after it, before the read again.
    QStringList names;
    const auto offerChoices = [&](qsizetype at) {
        qsizetype offered = 0;
        for (const UserStep &choice : selectorStepsOf(m_window, m_leftOut))
            if (choice.kind != UserStep::Tab && !names.contains(choice.name))
                names.insert(at + offered++, choice.name);
        return offered;
    };
    offerChoices(0);
    std::optional<QString> readingNothing;
    for (qsizetype at = 0; at < names.size(); ++at) {
        const QString name = names[at];
        const std::optional<UserStep> choice = step(name);
        if (!choice)
            continue;
        const QStringList listsBefore = listsShown(m_window);
        const QSet<QWidget *> before = shownWindows();
        const qint64 statements = m_db.statementCount();
        choice->take();
        settle();
        closeWindowsOpenedSince(before);
        m_capture.takeBoxes();
        if (!m_window || !m_window->isVisible())
            return;
        const bool readSome = m_db.statementCount() > statements;
        if (m_logged)
            std::cerr << qPrintable(QStringLiteral("选择 ") + name + (readSome ? QStringLiteral(" [读取]") : QString())) << '\n';
        const WindowCapture after = captured(where + QStringLiteral(" ⇒ ") + name);
        const bool broughtOthers = offerChoices(at + 1) > 0;
        if (readSome || broughtOthers) {
            shown = after;
            continue;
        }
        readingNothing = readingNothing.value_or(name);
        const QString how = where + QStringLiteral("后 ") + name + QStringLiteral("（没有读取）");
        fault(how, namingMovedWithoutRows(shown, after));
        // A row marked in a list is what prints of one row print; a tree
        // row, a date, a tick or a status chooses what is listed.
        if ((choice->kind != UserStep::Row || isNavigationTree(choice->on)) && listsShown(m_window) == listsBefore)
            fault(how, rowsMoved(withoutPictures(shown), withoutPictures(after)));
        take(read);
        if (!m_window || !m_window->isVisible())
            return;
        shown = captured(where + QStringLiteral(" ⇒ ") + name + QStringLiteral(" ⇒ ") + labelOf(read.name)
                                                                                         + read.search);
        // What the read brought into sight (rows to click) comes next.
        offerChoices(at + 1);
    }

    // The read with the server gone, after a choice that read nothing.
    if (!m_target->stopServer)
        return;
    if (readingNothing)
        if (const std::optional<UserStep> choice = step(*readingNothing)) {
            choice->take();
            settle();
            m_capture.takeBoxes();
            shown = m_capture.capture(m_window);
        }
    if (!m_window || !m_window->isVisible())
        return;
    typeSearchOf(read); // the search is the user's own typing, not the read's doing
    const QList<ShownControl> content = shownContent(m_window);
    if (!take(read, true) || !m_window || !m_window->isVisible())
        return;
    const QString how = where + QStringLiteral("（服务器停止，读取失败）");
    fault(how, shownChanges(content, shownContent(m_window)));
    fault(how, changesBetween(shown, m_capture.capture(m_window)));
}

bool ListReadsCheck::openAt(const Read &read)
{
    if (m_window)
        m_window->close();
    settle();
    m_window = openWithChoicesMade(m_target->open, m_leftOut, true);
    // A department the window leaves to a picker is picked as a user does.
    if (m_window)
        for (const WindowCommand &picker : commandsOf(m_window))
            if (picksADepartment(picker) && picker.isEnabled()) {
                m_capture.beginChoice();
                picker.press(m_window);
                settle();
                m_capture.endChoice();
            }
    m_capture.takeBoxes();
    for (const QString &name : read.way) {
        if (!m_window)
            return false;
        if (const std::optional<UserStep> page = step(name)) {
            page->take();
        } else if (const std::optional<WindowCommand> pressed = command(name)) {
            take({{}, name});
            continue;
        } else {
            m_faults << m_caption + QStringLiteral(" → ") + read.name + QStringLiteral(": 打开后找不到「") + name
                            + QStringLiteral("」");
            return false;
        }
        settle();
        m_capture.takeBoxes();
    }
    return bool(m_window);
}

bool ListReadsCheck::take(const Read &read, bool serverStopped)
{
    const std::optional<WindowCommand> pressed = command(read.name);
    if (!pressed || !pressed->isEnabled())
        return false;
    typeSearchOf(read);
    const QSet<QWidget *> before = shownWindows();
    const qint64 lost = m_db.lostStatementCount();
    if (serverStopped)
        m_target->stopServer();
    m_capture.beginRead(read.search);
    pressed->press(m_window);
    settle();
    m_capture.endRead();
    closeWindowsOpenedSince(before);
    if (serverStopped)
        m_target->startServer();
    const QStringList boxes = m_capture.takeBoxes();
    const bool found = m_db.lostStatementCount() > lost;
    if (m_logged)
        std::cerr << qPrintable(QStringLiteral("读取 ") + read.name + (found ? QStringLiteral(" [读取失败] ") : QStringLiteral(" "))
                                + boxes.join(QStringLiteral(" | ")))
                  << '\n';
    return found;
}

void ListReadsCheck::typeSearchOf(const Read &read)
{
    const std::optional<WindowCommand> pressed = command(read.name);
    if (!read.search.isEmpty() && pressed && pressed->button)
        typeSearch(pressed->button->parentWidget(), read.search);
}

std::optional<WindowCommand> ListReadsCheck::command(const QString &name) const
{
    if (m_window && m_window->isVisible())
        for (const WindowCommand &command : commandsOf(m_window))
            if (command.name == name)
                return command;
    return std::nullopt;
}

std::optional<UserStep> ListReadsCheck::step(const QString &name) const
{
    for (const UserStep &step : selectorStepsOf(m_window, m_leftOut))
        if (step.name == name)
            return step;
    return std::nullopt;
}

WindowCapture ListReadsCheck::captured(const QString &when)
{
    WindowCapture capture = m_capture.capture(m_window);
    for (auto it = capture.outputs.cbegin(); it != capture.outputs.cend(); ++it) {
        m_offersOutput = true;
        m_hadRows = m_hadRows || !it->rows.isEmpty();
        fault(when, rowsOutsideTheirTitle(it.key(), *it, m_office));
    }
    if (m_logged)
        tellCapture(when, capture);
    return capture;
}

void ListReadsCheck::fault(const QString &where, const QStringList &lines)
{
    // A fault is told once, where it was first seen.
    for (const QString &line : lines) {
        if (m_faultsSeen.contains(line))
            continue;
        m_faultsSeen.insert(line);
        m_faults << m_caption + QStringLiteral(" → ") + where + QStringLiteral(": ") + line;
    }
}

} // namespace testing_support
