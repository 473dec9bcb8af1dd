#include "support/list_reads_check.h"

#include "support/counts_beside_lists.h"
#include "support/deleted_records_shown.h"
#include "support/going_on.h"
#include "support/stored_rows.h"
#include "support/sum_rows.h"
#include "support/user_clicks.h"
#include "support/user_marks.h"
#include "support/search_typing.h"
#include "support/window_afresh.h"
#include "support/window_content.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_failure.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>
#include <iostream>
#include <iterator>

namespace testing_support {

namespace {

// A checkable button or menu entry: ticked, it shows or sets something
// (a search panel) rather than reading.
bool toggles(const WindowCommand &command)
{
    return (command.action && command.action->isCheckable()) || (command.button && command.button->isCheckable());
}

// The words of a command that reads what a list shows.
bool reads(const WindowCommand &command)
{
    static const QRegularExpression reading(QStringLiteral("查看|查询|查找|察看|统计|刷新|汇总|搜索|检索|筛选"));
    static const QRegularExpression other(
        QStringLiteral("设置|设定|删除|保存|新建|新增|修改|增加|添加|导入|退出|关闭|帮助|清除|清空"));
    const QString label = labelOf(command.name);
    return label.contains(reading) && !label.contains(other) && !toggles(command) && !producesOutput(command.name);
}

// A menu entry that shows the window's rows in another view (a list, a
// grid): other commands, its prints too, may be in sight there.
bool choosesAView(const WindowCommand &command)
{
    static const QRegularExpression view(QStringLiteral("模式|视图"));
    return command.action && labelOf(command.name).contains(view)
           && !producesOutput(command.name);
}

// The command of an output that shows other prints and exports (打印导出
// puts the list in another view beside a panel of them): the capture names
// what it pressed there after it ("打印导出 ⇒ 打印").
QSet<QString> showingPrints(const WindowCapture &capture)
{
    static const QString after = QStringLiteral(" ⇒ ");
    QSet<QString> commands;
    for (auto it = capture.outputs.cbegin(); it != capture.outputs.cend(); ++it)
        if (it.key().contains(after))
            commands.insert(it.key().section(after, 0, 0));
    return commands;
}

// What the window printed and exported last, each output as last seen: an
// output a step put out of sight keeps what it last held.
void remember(WindowCapture &remembered, const WindowCapture &seen)
{
    for (auto it = seen.outputs.cbegin(); it != seen.outputs.cend(); ++it)
        remembered.outputs.insert(it.key(), *it);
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

// A command of a window, by the window's caption and the command's label.
struct DeclaredCommand {
    const char *window;
    const char *command;
};
// The reads that list no rows by their nature: the check proves nothing
// there and says so only here.
const DeclaredCommand ReadsListingNothing[] = {
    // They read the department or resource tree again: a tree that chooses
    // what is listed, no list of its own.
    {"TFmDeptManage", "刷新"},
    {"TfrmShellMain", "刷新资源树(T)"},
    // The common tasks are read into their panel, which stays out of sight
    // till the user shows it (or a message comes).
    {"TfrmShellMain", "刷新常用任务(K)"},
    // The start page is a page of text and links.
    {"TfrmShellMain", "刷新网页"},
    // They show or hide the search bar; its own button is the search.
    {"TFmInsDataManage", "查询"},
    {"TFmRedeploy", "查询"},
    // They open a window of their own, which the check goes through as
    // one of the program's windows.
    {"TFmInsDataManage", "统计"},
    {"TFrmSalaryManage", "员工工资统计汇总"},
    {"TFrmSalaryManage", "查看V"},
    {"TFrmSalaryManage", "员工个人收入汇总表(单人多年)E"},
    {"TFrmSalaryManage", "员工个人收入汇总表(单年多人)"},
    {"TFrmSalaryManage", "工资台账统计(部门和个人)"},
    {"TFrmSalaryManage", "统计样式1"},
    {"TFrmSalaryManage", "统计样式2"},
    {"TFrmSalaryManage", "部门工资年统计图C"},
    // It draws a chart, no list.
    {"TFmSalaryChart", "刷新图表"},
    // They list the rows of a workbook, none till one is opened.
    {"TFrmInportCountSalary", "刷新"},
    {"TFrmInportTimeSalary", "刷新"},
    // It shows the template's text, no list.
    {"TFrmSalaryDateFormat", "查看数据模版"},
};

// The deletes that delete nothing of what a read of the office lists, by
// window and command: a rule refuses them over every row there.
const DeclaredCommand DeletesDeletingNothing[] = {
    // The items' 删除 (the second, in the item list's menu) takes an item
    // marked in the item list, which 刷新 of the account sets leaves empty
    // till an account set is chosen; the delete check over every window
    // takes it there.
    {"TFrmSuit", "删除 #2"},
};

template <std::size_t N>
bool isDeclared(const DeclaredCommand (&table)[N], const QString &caption, const QString &command)
{
    const QString label = labelOf(command);
    return std::any_of(std::begin(table), std::end(table), [&](const DeclaredCommand &declared) {
        return declared.window && caption == QString::fromUtf8(declared.window)
               && label == QString::fromUtf8(declared.command);
    });
}

// The texts a search is tried with, in turn, till one lists rows: the part
// of a name as typed, then as a pattern that finds it anywhere (a search
// that takes what is typed as a pattern finds by the bare part only a name
// equal to it).
QStringList searchForms(const QString &text)
{
    return {text, u'%' + text + u'%'};
}

} // namespace

bool ListReadsCheck::deletesNothingByItsNature(const QString &command) const
{
    return isDeclared(DeletesDeletingNothing, m_caption, command);
}

bool ListReadsCheck::listsNothingByItsNature(const Read &read) const
{
    return isDeclared(ReadsListingNothing, m_caption, read.name);
}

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
    // Each view, and each button or menu entry a user ticks (a search panel
    // it shows): the reads that come into sight there are taken there.
    for (const WindowCommand &view : commandsOf(m_window))
        if ((choosesAView(view) || toggles(view)) && !ways.contains(view.name) && !isLeftOut(view.name))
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

void ListReadsCheck::checkReadAndDeletes(const Read &read)
{
    if (const std::optional<WindowCapture> shown = checkRead(read))
        checkDeletes(read, *shown);
}

QStringList ListReadsCheck::writeCommandsOf(QWidget *window) const
{
    static const QRegularExpression writes(
        QStringLiteral("新增|编辑|修改|生成|签领|发放|重算|计算|导入|停保|退保|停止|保存|批量|录入|登记|变动|改为"));
    static const QRegularExpression notWrites(QStringLiteral("删除|打印|导出|预览|Excel|退出|关闭|查询|查找|统计|刷新|查看|察看|汇总"));
    QStringList names;
    for (const UserStep &step : namedSteps(window, m_leftOut))
        if (step.kind == UserStep::Command && step.name.contains(writes) && !step.name.contains(notWrites))
            names << step.name;
    return names;
}

void ListReadsCheck::checkWrites(const Read &read)
{
    if (!openAt(read))
        return;
    const QMap<const QWidget *, QString> before = listTexts(m_window);
    take(read);
    if (!m_window || !m_window->isVisible())
        return;
    // The writes in sight once a row is marked (some take a row only).
    markRowsFilledBy(before, false);
    for (const QString &command : writeCommandsOf(m_window)) {
        takeWrite(read, command, false);
        // With a server, once more with it stopping at the read after the write.
        if (m_target->stopServer)
            takeWrite(read, command, true);
    }
}

bool ListReadsCheck::openWithARowMarked(const Read &read)
{
    if (!openAt(read))
        return false;
    const QMap<const QWidget *, QString> before = listTexts(m_window);
    return takeAsAUserGoesOn(read) && markRowsFilledBy(before, false);
}

QStringList ListReadsCheck::pressAsAUserGoingOn(const UserStep &pressed, bool serverStopsAfter, bool &stopped)
{
    const QSet<QWidget *> opened = shownWindows();
    // Its boxes answered yes, a window it runs saved as shown.
    m_capture.beginWrite();
    stopped = pressWithServerStoppingAfterAWrite(pressed, serverStopsAfter);
    m_capture.endRead();
    closeWindowsOpenedSince(opened);
    return m_capture.takeBoxes();
}

void ListReadsCheck::takeWrite(const Read &read, const QString &command, bool serverStopsAfter)
{
    if (!openWithARowMarked(read))
        return;
    const QString markedList = m_markedList ? m_markedList->objectName() : QString();
    const std::optional<UserStep> pressed = stepNamed(m_window, command, m_leftOut);
    if (!pressed)
        return;
    const StoredRows stored = StoredRows::read(m_db);
    const ListsAndCounts listedBefore = ListsAndCounts::of(m_window);
    bool stopped = false;
    const QStringList boxes = pressAsAUserGoingOn(*pressed, serverStopsAfter, stopped);
    if (stopped)
        m_target->startServer();
    const StoredRows now = StoredRows::read(m_db);
    const QStringList changed = now.tablesDifferingFrom(stored);
    if (m_logged)
        std::cerr << qPrintable(QStringLiteral("写入 %1 %2：改了 %3 %4 %5")
                                    .arg(read.describe(), command, changed.join(u','), boxes.join(QStringLiteral(" | ")),
                                         now.writtenSince(stored).mid(0, 6).join(QStringLiteral("；"))))
                  << '\n';
    // A write taken for the server's stop is compared only where it stopped.
    if (!changed.isEmpty() && m_window && m_window->isVisible() && stopped == serverStopsAfter) {
        const QString how = read.describe() + QStringLiteral(" ⇒ ") + command
                            + QStringLiteral("（写入 %1）").arg(changed.join(u'、'))
                            + (stopped ? QStringLiteral("（写入后读取时服务器停止）") : QString());
        // The write landed before the server went: its box says it was saved.
        if (stopped && !m_capture.explanationsSinceWrite().contains(platform::savedThenServerLost()))
            fault(how, {QStringLiteral("写入已经保存后服务器才停止，提示框却没有说修改已经保存：%1")
                            .arg(boxes.join(QStringLiteral(" | ")))});
        fault(how, sumRowsApartFromRows(m_window));
        fault(how, countsApartFromRows(listedBefore, ListsAndCounts::of(m_window)));
        m_readsTaken << m_caption + QStringLiteral(" ← ") + how;
        const QStringList shownRows = rowsOfList(markedList);
        if (const std::optional<QStringList> fresh = rowsReadAfresh(read, QString(), true, markedList))
            fault(how, listApartFromStored(markedList, shownRows, *fresh));
    }
    if (changed.isEmpty())
        return;
    stored.restore(m_db, changed);
    if (!serverStopsAfter)
        takeWriteAfterAnotherComputer(read, command, stored, now);
}

void ListReadsCheck::takeWriteAfterAnotherComputer(const Read &read, const QString &command,
                                                   const StoredRows &asRead, const StoredRows &writtenElsewhere)
{
    QString staleRecord;
    const std::optional<StoredRows> overStale = writeOver(read, command, &writtenElsewhere, staleRecord);
    // Nothing stored over the stale list: the write was refused.
    const QStringList staleWrote = overStale ? overStale->writtenSince(writtenElsewhere) : QStringList();
    QString outcome = !overStale            ? QStringLiteral("写入不在眼前")
                      : staleWrote.isEmpty() ? QStringLiteral("没有多存什么")
                                             : QStringLiteral("重新读出后标记的不是同一行，未比较");
    if (!staleWrote.isEmpty()) {
        // The same write over the list read afresh, from what the other computer stored.
        writtenElsewhere.restore(m_db, overStale->tablesDifferingFrom(writtenElsewhere));
        QString freshRecord = staleRecord;
        const std::optional<StoredRows> overFresh = writeOver(read, command, nullptr, freshRecord);
        // Only over the same record (the other computer's write may have
        // taken it out of the list, or moved it).
        if (overFresh && freshRecord == staleRecord) {
            const QStringList freshWrote = overFresh->writtenSince(writtenElsewhere);
            outcome = freshWrote == staleWrote ? QStringLiteral("写入与重新读出后相同") : QStringLiteral("写入与重新读出后不同");
            if (freshWrote != staleWrote)
                fault(read.describe() + QStringLiteral(" ⇒ ") + command + QStringLiteral("（另一台电脑先做了同样的写入）"),
                      {QStringLiteral("按窗口中另一台电脑写入前的列表写入，存下了：%1；按重新读出的列表写入存下的是：%2"
                                      "（应当不存，或存下与后者相同的）")
                           .arg(staleWrote.mid(0, 4).join(QStringLiteral("；")),
                                freshWrote.isEmpty() ? QStringLiteral("（什么也没有）")
                                                     : freshWrote.mid(0, 4).join(QStringLiteral("；")))});
        }
    }
    m_readsTaken << m_caption + QStringLiteral(" ← ") + read.describe() + QStringLiteral(" ⇒ ") + command
                        + QStringLiteral("（另一台电脑先写入：%1）").arg(outcome);
    // The database as the window read it, for the next write.
    const StoredRows now = StoredRows::read(m_db);
    if (const QStringList changed = now.tablesDifferingFrom(asRead); !changed.isEmpty())
        asRead.restore(m_db, changed);
}

std::optional<StoredRows> ListReadsCheck::writeOver(const Read &read, const QString &command,
                                                    const StoredRows *writtenElsewhere, QString &record)
{
    if (!openWithARowMarked(read))
        return std::nullopt;
    // A record by its first two cells (its number and name, most often).
    const auto recordOf = [](const QModelIndex &row) {
        return row.siblingAtColumn(0).data().toString() + u'|' + row.siblingAtColumn(1).data().toString();
    };
    const QString wanted = record;
    record = m_markedList ? recordOf(m_markedList->currentIndex()) : QString();
    if (!wanted.isEmpty() && record != wanted && m_markedList) {
        // The record marked before, wherever the list shows it now.
        for (const QPersistentModelIndex &row : shownRows(m_markedList))
            if (!isSumRow(row) && recordOf(row) == wanted) {
                clickAt(m_markedList, row);
                settle();
                m_capture.takeBoxes();
                record = recordOf(m_markedList->currentIndex());
                break;
            }
    }
    const std::optional<UserStep> pressed = stepNamed(m_window, command, m_leftOut);
    if (!pressed)
        return std::nullopt;
    if (writtenElsewhere) {
        // Another computer's write, after the window read its list.
        const StoredRows listed = StoredRows::read(m_db);
        writtenElsewhere->restore(m_db, writtenElsewhere->tablesDifferingFrom(listed));
    }
    bool stopped = false;
    const QStringList boxes = pressAsAUserGoingOn(*pressed, false, stopped);
    if (m_logged)
        std::cerr << qPrintable(QStringLiteral("写入 %1 %2（%3，标记 %4）：%5")
                                    .arg(read.describe(), command,
                                         writtenElsewhere ? QStringLiteral("另一台电脑先写入") : QStringLiteral("重新读出后"),
                                         record, boxes.join(QStringLiteral(" | "))))
                  << '\n';
    return StoredRows::read(m_db);
}

bool ListReadsCheck::pressWithServerStoppingAfterAWrite(const UserStep &pressed, bool stopping)
{
    // The first read the action makes once one of its writes has landed
    // finds the server stopped: the read again after the write.
    bool stopped = false;
    if (stopping)
        m_db.setBeforeStatement([&](const QString &statement) {
            const platform::ServerLoss *loss = platform::actionServerLoss();
            if (stopped || !loss || !loss->savedBefore || !platform::isReadingStatement(statement))
                return;
            stopped = true;
            m_target->stopServer();
        });
    pressed.take();
    settle();
    if (stopping)
        m_db.setBeforeStatement({});
    return stopped;
}

QStringList ListReadsCheck::check(const QString &caption, const Window &window)
{
    begin(caption, window);
    if (!findFirstReads())
        return {caption + QStringLiteral(": 窗口没有打开")};
    // A read may bring others into sight (a search bar): they are taken too.
    for (qsizetype at = 0; at < m_reads.size(); ++at) {
        const Read read = m_reads[at]; // the list grows as reads are taken
        checkReadAndDeletes(read);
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
    QSet<QString> searchesListing; // the searches (by way and command) a text of which listed rows
    QList<Read> searchesListingNothing;
    for (qsizetype at = 0; at < m_reads.size(); ++at) {
        Read read = m_reads[at];
        if (!takeTillItLists(read)) {
            // A command disabled where the read was found reads nothing there.
            const std::optional<WindowCommand> pressed = command(read.name);
            if (m_window && m_window->isVisible() && (!pressed || !pressed->isEnabled()))
                m_reads.removeAt(at--);
            continue;
        }
        m_reads[at] = read;
        if (listedRecordRows(m_window) > 0) {
            if (!read.search.isEmpty())
                searchesListing.insert(Read{read.way, read.name}.describe());
        } else if (!read.search.isEmpty()) {
            searchesListingNothing << read;
        } else if (!listsNothingByItsNature(read)) {
            faults << caption + QStringLiteral(" → ") + read.describe()
                          + QStringLiteral(": 读取没有列出任何行，检查证明不了什么（给窗口它能列出的数据，或声明这个读取按其本性不列行）");
        }
        const WindowCapture shown = m_capture.capture(m_window);
        for (auto it = shown.outputs.cbegin(); it != shown.outputs.cend(); ++it) {
            m_offersOutput = true;
            m_hadRows = m_hadRows || !it->rows.isEmpty();
        }
        findReads(read.way + QStringList{read.name});
    }
    // A searched text that lists nothing proves nothing: it is left out
    // where another text of the same search lists rows; a search none of
    // whose texts list rows is a fault.
    for (const Read &read : std::as_const(searchesListingNothing)) {
        const qsizetype at = m_reads.indexOf(read);
        m_reads.removeAt(at);
        const QString search = Read{read.way, read.name}.describe();
        if (searchesListing.contains(search) || listsNothingByItsNature(read))
            continue;
        searchesListing.insert(search); // tried once
        // The office's other names, till one lists rows.
        bool listed = false;
        for (const QString &text : OtherSearchedTexts) {
            Read other{read.way, read.name, text};
            if (takeTillItLists(other) && listedRecordRows(m_window) > 0) {
                m_reads.insert(at, other);
                listed = true;
                break;
            }
        }
        if (!listed)
            faults << caption + QStringLiteral(" → ") + search
                          + QStringLiteral(": 查找的文字（%1）都没有列出任何行，检查证明不了什么")
                                .arg((SearchedTexts + OtherSearchedTexts).join(u'、'));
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
    return checkAfterRead(caption, window, read, [this](const Read &taken) { checkReadAndDeletes(taken); });
}

QStringList ListReadsCheck::checkWritesAfter(const QString &caption, const Window &window, const Read &read)
{
    return checkAfterRead(caption, window, read, [this](const Read &taken) { checkWrites(taken); });
}

QStringList ListReadsCheck::checkAfterRead(const QString &caption, const Window &window, const Read &read,
                                           const std::function<void(const Read &)> &checks)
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
    checks(read);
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
    // And in each view: a view chosen anew may show rows another view read.
    QStringList views;
    for (const WindowCommand &command : commands)
        if (choosesAView(command) && way.contains(command.name))
            views << command.name;
    for (const WindowCommand &command : commands) {
        const bool leftOut = isLeftOut(command.name);
        const QString seen = views.join(u'\n') + u'\n' + command.name + u'\n' + outputs.join(u'\n');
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

bool ListReadsCheck::isLeftOut(const QString &name) const
{
    for (const QString &word : m_leftOut)
        if (name.contains(word))
            return true;
    return false;
}

std::optional<WindowCapture> ListReadsCheck::checkRead(const Read &read)
{
    if (!openAt(read))
        return std::nullopt;
    const QString where = read.describe();
    const ListsAndCounts listedBefore = ListsAndCounts::of(m_window);
    take(read);
    if (!m_window || !m_window->isVisible())
        return std::nullopt;
    WindowCapture shown = captured(where);
    fault(where, countsApartFromRows(listedBefore, ListsAndCounts::of(m_window)));
    if (listedRecordRows(m_window) == 0 && !listsNothingByItsNature(read))
        fault(where, {QStringLiteral("读取没有列出任何行，检查证明不了什么")});
    fault(where, sumRowsApartFromRows(m_window));
    const WindowCapture afterTheRead = shown;
    // Each output as last seen: one a step puts out of sight (a view that
    // shows other prints) is compared when it comes back.
    WindowCapture remembered = shown;
    QStringList titled;
    for (auto it = shown.outputs.cbegin(); it != shown.outputs.cend(); ++it)
        titled << QStringLiteral("  %1: %2（%3 行）")
                      .arg(it.key(), titlesOf(*it).join(QStringLiteral(" / ")).left(200))
                      .arg(it->rows.size());
    m_readsTaken << m_caption + QStringLiteral(" ← ") + where << titled;
    findReads(read.way + QStringList{read.name});
    m_viewChoices = viewChoicesAfter(read, shown);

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
    // The views last: a view chosen anew shows the rows with what they were
    // read for, or none.
    names << m_viewChoices;
    std::optional<QString> readingNothing;
    for (qsizetype at = 0; at < names.size(); ++at) {
        const QString name = names[at];
        const std::optional<UserStep> choice = choiceStep(name);
        if (!choice)
            continue;
        const QStringList listsBefore = listsShown(m_window);
        const ListsAndCounts listedBefore = ListsAndCounts::of(m_window);
        const QSet<QWidget *> before = shownWindows();
        const qint64 statements = m_db.statementCount();
        choice->take();
        settle();
        closeWindowsOpenedSince(before);
        m_capture.takeBoxes();
        if (!m_window || !m_window->isVisible())
            return afterTheRead;
        const bool readSome = m_db.statementCount() > statements;
        if (m_logged)
            std::cerr << qPrintable(QStringLiteral("选择 ") + name + (readSome ? QStringLiteral(" [读取]") : QString())) << '\n';
        const WindowCapture after = captured(where + QStringLiteral(" ⇒ ") + name);
        fault(where + QStringLiteral(" ⇒ ") + name, countsApartFromRows(listedBefore, ListsAndCounts::of(m_window)));
        const bool broughtOthers = offerChoices(at + 1) > 0;
        if (readSome || broughtOthers) {
            // An output out of sight keeps what it held: rows no read
            // refilled come back with their title.
            shown = after;
            remember(remembered, after);
            continue;
        }
        readingNothing = readingNothing.value_or(name);
        const QString how = where + QStringLiteral("后 ") + name + QStringLiteral("（没有读取）");
        fault(how, namingMovedWithoutRows(remembered, after));
        remember(remembered, after);
        // A row marked in a list is what prints of one row print; a tree
        // row, a date, a tick or a status chooses what is listed.
        if ((choice->kind != UserStep::Row || isNavigationTree(choice->on)) && listsShown(m_window) == listsBefore)
            fault(how, rowsMoved(withoutPictures(shown), withoutPictures(after)));
        const ListsAndCounts chosen = ListsAndCounts::of(m_window);
        take(read);
        if (!m_window || !m_window->isVisible())
            return afterTheRead;
        const QString again = where + QStringLiteral(" ⇒ ") + name + QStringLiteral(" ⇒ ") + labelOf(read.name) + read.search;
        shown = captured(again);
        fault(again, countsApartFromRows(chosen, ListsAndCounts::of(m_window)));
        remember(remembered, shown);
        // What the read brought into sight (rows to click) comes next.
        offerChoices(at + 1);
    }

    // The read with the server gone, after a choice that read nothing.
    if (!m_target->stopServer)
        return afterTheRead;
    if (readingNothing)
        if (const std::optional<UserStep> choice = choiceStep(*readingNothing)) {
            choice->take();
            settle();
            m_capture.takeBoxes();
            shown = m_capture.capture(m_window);
        }
    if (!m_window || !m_window->isVisible())
        return afterTheRead;
    typeSearchOf(read); // the search is the user's own typing, not the read's doing
    const QList<ShownControl> content = shownContent(m_window);
    if (!take(read, true) || !m_window || !m_window->isVisible())
        return afterTheRead;
    const QString how = where + QStringLiteral("（服务器停止，读取失败）");
    fault(how, shownChanges(content, shownContent(m_window)));
    fault(how, changesBetween(shown, m_capture.capture(m_window)));
    return afterTheRead;
}

QStringList ListReadsCheck::viewChoicesAfter(const Read &read, const WindowCapture &shown) const
{
    // A command that shows the prints in another view first, then the
    // views, the read's own first: back from the prints' view to the view
    // the rows were read in.
    QStringList showing;
    QStringList own;
    QStringList others;
    for (const WindowCommand &command : commandsOf(m_window)) {
        if (isLeftOut(command.name) || !command.isEnabled())
            continue;
        if (showingPrints(shown).contains(command.name))
            showing << command.name;
        else if (choosesAView(command))
            (read.way.contains(command.name) ? own : others) << command.name;
    }
    return showing + own + others;
}

std::optional<UserStep> ListReadsCheck::choiceStep(const QString &name) const
{
    if (m_viewChoices.contains(name)) {
        if (const std::optional<WindowCommand> pressed = command(name))
            return UserStep{name, [pressed, window = m_window] { pressed->press(window); }};
        return std::nullopt;
    }
    return step(name);
}

void ListReadsCheck::checkDeletes(const Read &read, const WindowCapture &afterTheRead)
{
    // Each delete in the window filled afresh by the read, and by the read
    // after each tick the window offers (what it lists with the tick, no
    // row marked before).
    if (!openAt(read))
        return;
    // The empty tick stands for none: the window as the read's check opens
    // it (its rows taken), then as it opens.
    QStringList ticks{QString(), QString()};
    for (const UserStep &tick : selectorStepsOf(m_window, m_leftOut))
        if (tick.kind == UserStep::Tick)
            ticks << tick.name;
    take(read);
    if (!m_window || !m_window->isVisible())
        return;
    const QStringList commands = deleteCommandsOf(m_window, m_leftOut);
    // One row marked, then two where the list takes more than one: a window
    // may take one row out itself and read the list again for several.
    // A delete in sight after a read that listed rows deletes over one of
    // them at least once: a delete never taken proves nothing.
    const bool listed = listedRecordRows(m_window) > 0;
    for (const QString &command : commands) {
        bool taken = false;
        for (qsizetype at = 0; at < ticks.size(); ++at)
            for (const bool two : {false, true})
                taken = takeDelete(read, ticks[at], at == 0, command, afterTheRead, two) || taken;
        // With a server, once more with it stopping at the read after the delete.
        if (taken && m_target->stopServer) {
            m_serverStopsAfterTheWrite = true;
            takeDelete(read, QString(), true, command, afterTheRead, false);
            m_serverStopsAfterTheWrite = false;
        }
        if (listed && !taken && !deletesNothingByItsNature(command))
            fault(read.describe() + QStringLiteral(" ⇒ ") + command,
                  {QStringLiteral("读取列出了行，删除却一次也没有删掉什么，检查证明不了什么")});
    }
}

bool ListReadsCheck::takeDelete(const Read &read, const QString &tick, bool rowsTaken, const QString &command,
                                const WindowCapture &afterTheRead, bool twoRows)
{
    if (!openAt(read, rowsTaken))
        return false;
    // The lists the tick and the read fill, as the window opened.
    const QMap<const QWidget *, QString> before = listTexts(m_window);
    if (!tick.isEmpty()) {
        const std::optional<UserStep> ticked = step(tick);
        if (!ticked)
            return false;
        ticked->take();
        settle();
        m_capture.takeBoxes();
    }
    if (!takeAsAUserGoesOn(read))
        return false;
    if (!markRowsFilledBy(before, twoRows))
        return false;
    const QString markedList = m_markedList ? m_markedList->objectName() : QString();
    const std::optional<UserStep> pressed = stepNamed(m_window, command, m_leftOut);
    if (!pressed)
        return false;
    const StoredRows stored = StoredRows::read(m_db);
    const ListsAndCounts listedBefore = ListsAndCounts::of(m_window);
    const QSet<QWidget *> opened = shownWindows();
    // its question answered yes
    const bool stopped = pressWithServerStoppingAfterAWrite(*pressed, m_serverStopsAfterTheWrite);
    closeWindowsOpenedSince(opened);
    const QStringList boxes = m_capture.takeBoxes();
    if (stopped)
        m_target->startServer();
    const StoredRows now = StoredRows::read(m_db);
    const QList<StoredRow> deleted = now.deletedSince(stored);
    if (m_logged)
        std::cerr << qPrintable(QStringLiteral("删除 %1 %2 %3：删除了 %4 行，标记「%5」")
                                    .arg(read.describe(), tick, command)
                                    .arg(deleted.size())
                                    .arg(markedText(m_window).left(100)))
                  << '\n';
    if (!deleted.isEmpty() && m_window && m_window->isVisible()) {
        const QString how = read.describe() + (rowsTaken ? QString() : QStringLiteral("（窗口刚打开，没有选中行）"))
                            + (tick.isEmpty() ? QString() : QStringLiteral("（先 %1）").arg(tick))
                            + (twoRows ? QStringLiteral("（选中两行）") : QString()) + QStringLiteral(" ⇒ ") + command + QStringLiteral("（删除了 %1 行）").arg(deleted.size())
            + (stopped ? QStringLiteral("（删除后读取时服务器停止）") : QString());
        if (m_logged)
            std::cerr << qPrintable(QStringLiteral("删除 ") + how + u' ' + boxes.join(QStringLiteral(" | "))) << '\n';
        const WindowCapture shown = captured(how);
        // In another state the rows printed before the delete are those read there.
        const DeletedRowNames names(stored);
        fault(how, deletedRecordsShown(names, deleted, m_window, rowsTaken ? afterTheRead : WindowCapture{}, shown));
        // Exactly the rows of what went left the lists, and the counts went with them.
        fault(how, deleteApartFromLists(names, deleted, listedBefore, ListsAndCounts::of(m_window)));
        fault(how, sumRowsApartFromRows(m_window));
        m_readsTaken << m_caption + QStringLiteral(" ← ") + how;
        // What the list shows is what its own read lists from storage now.
        const QStringList shownRows = rowsOfList(markedList);
        if (const std::optional<QStringList> fresh = rowsReadAfresh(read, tick, rowsTaken, markedList))
            fault(how, listApartFromStored(markedList, shownRows, *fresh));
    }
    // The database as it was, for the next read.
    if (const QStringList changed = now.tablesDifferingFrom(stored); !changed.isEmpty())
        stored.restore(m_db, changed);
    return !deleted.isEmpty();
}

bool ListReadsCheck::takeAsAUserGoesOn(const Read &read)
{
    take(read);
    if (!m_window || !m_window->isVisible())
        return false;
    if (read.search.isEmpty())
        return true;
    if (markAnotherDepartment())
        take(read);
    if (!m_window || !m_window->isVisible())
        return false;
    typeOverSearchBoxOf(read);
    return true;
}

void ListReadsCheck::typeOverSearchBoxOf(const Read &read)
{
    // The box nearest the search's button that holds what it searched: the
    // search box (other boxes the search typed into choose other things,
    // such as the number of decimals shown).
    const std::optional<WindowCommand> pressed = command(read.name);
    if (!pressed || !pressed->button)
        return;
    const QWidget *window = m_window;
    const QPoint button = pressed->button->mapTo(window, pressed->button->rect().center());
    // A box of its own before a combo box's (a combo box beside a search
    // most often chooses what the search looks in, or how it is shown).
    QLineEdit *nearest = nullptr;
    std::pair<bool, int> distance;
    for (QLineEdit *box : pressed->button->parentWidget()->findChildren<QLineEdit *>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->isReadOnly() || box->text() != read.search)
            continue;
        const std::pair<bool, int> d{qobject_cast<QComboBox *>(box->parentWidget()) != nullptr,
                                     (box->mapTo(window, box->rect().center()) - button).manhattanLength()};
        if (!nearest || d < distance) {
            nearest = box;
            distance = d;
        }
    }
    if (nearest)
        typeText(nearest, QStringLiteral("另外输入的文字"));
}

bool ListReadsCheck::markAnotherDepartment()
{
    for (QAbstractItemView *tree : m_window->findChildren<QAbstractItemView *>()) {
        if (!tree->isVisible() || !isNavigationTree(tree))
            continue;
        const QList<QPersistentModelIndex> rows = shownRows(tree);
        const QModelIndex current = tree->currentIndex();
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            if (QModelIndex(*it).siblingAtColumn(0) != current.siblingAtColumn(0)) {
                m_capture.beginChoice();
                clickAt(tree, *it);
                settle();
                m_capture.endChoice();
                m_capture.takeBoxes();
                return true;
            }
    }
    return false;
}

QStringList ListReadsCheck::rowsOfList(const QString &name) const
{
    if (!m_window || name.isEmpty())
        return {};
    const ListsAndCounts state = ListsAndCounts::of(m_window);
    for (const ListsAndCounts::List &list : state.lists)
        if (list.name == name)
            return list.rows;
    return {};
}

std::optional<QStringList> ListReadsCheck::rowsReadAfresh(const Read &read, const QString &tick, bool rowsTaken,
                                                          const QString &list)
{
    if (list.isEmpty() || !openAt(read, rowsTaken))
        return std::nullopt;
    if (!tick.isEmpty()) {
        const std::optional<UserStep> ticked = step(tick);
        if (!ticked)
            return std::nullopt;
        ticked->take();
        settle();
        m_capture.takeBoxes();
    }
    if (!takeAsAUserGoesOn(read))
        return std::nullopt;
    return rowsOfList(list);
}

QStringList ListReadsCheck::listApartFromStored(const QString &list, const QStringList &shown,
                                                const QStringList &stored)
{
    if (shown == stored)
        return {};
    QStringList onlyShown;
    for (const QString &row : shown)
        if (!stored.contains(row))
            onlyShown << row;
    QStringList onlyStored;
    for (const QString &row : stored)
        if (!shown.contains(row))
            onlyStored << row;
    return {QStringLiteral("写入后列表 %1 与重新读出的不同：列出 %2 行，重新读出 %3 行；只在窗口中：%4；只在重新读出中：%5")
                .arg(list)
                .arg(shown.size())
                .arg(stored.size())
                .arg(onlyShown.mid(0, 3).join(QStringLiteral(" / ")), onlyStored.mid(0, 3).join(QStringLiteral(" / ")))};
}

QMap<const QWidget *, QString> ListReadsCheck::listTexts(const QWidget *window)
{
    QMap<const QWidget *, QString> texts;
    for (const ShownControl &control : shownContent(window))
        if (qobject_cast<const QAbstractItemView *>(control.control.data()))
            texts.insert(control.control.data(), control.text);
    return texts;
}

bool ListReadsCheck::markRowsFilledBy(const QMap<const QWidget *, QString> &before, bool twoRows)
{
    // The last row of a list the read filled (of any list, when it filled
    // none a user sees change), as a user marks the row a delete takes.
    // In the window's own order, so that each run marks the same list.
    QList<QAbstractItemView *> filled;
    QList<QAbstractItemView *> lists;
    for (const ShownControl &control : shownContent(m_window)) {
        auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(control.control.data()));
        if (!view || lists.contains(view) || qobject_cast<QHeaderView *>(view) || isNavigationTree(view)
            || shownRows(view).isEmpty())
            continue;
        lists << view;
        if (before.value(view) != control.text)
            filled << view;
    }
    m_markedList = nullptr;
    const QList<QAbstractItemView *> &marked = filled.isEmpty() ? lists : filled;
    if (marked.isEmpty())
        return !twoRows;
    // Two rows where asked and the list takes more than one (a delete of many).
    QAbstractItemView *list = marked.first();
    // A row of sums is no record a delete takes.
    QList<QPersistentModelIndex> rows = shownRows(list);
    rows.removeIf([](const QPersistentModelIndex &row) { return isSumRow(row); });
    if (rows.isEmpty())
        return false;
    const bool takesTwo = rows.size() > 1 && list->selectionMode() == QAbstractItemView::ExtendedSelection;
    if (twoRows && !takesTwo)
        return false;
    m_markedList = list;
    clickAt(list, rows.last());
    settle();
    if (twoRows) {
        const QModelIndex other = rows[rows.size() - 2];
        list->scrollTo(other);
        const QPoint at = list->visualRect(other).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ControlModifier);
            QCoreApplication::sendEvent(list->viewport(), &event);
        }
        settle();
    }
    m_capture.takeBoxes();
    return true;
}

bool ListReadsCheck::openAt(const Read &read, bool rowsTaken)
{
    if (m_window)
        m_window->close();
    settle();
    m_window = openWithChoicesMade(m_target->open, m_leftOut, rowsTaken);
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

bool ListReadsCheck::takeTillItLists(Read &read)
{
    const QStringList forms = read.search.isEmpty() ? QStringList{QString()} : searchForms(read.search);
    for (const QString &form : forms) {
        Read tried = read;
        tried.search = form;
        if (!openAt(tried))
            return false;
        if (const std::optional<WindowCommand> pressed = command(tried.name); !pressed || !pressed->isEnabled())
            return false;
        take(tried);
        if (!m_window || !m_window->isVisible())
            return false;
        read = tried;
        if (listedRecordRows(m_window) > 0)
            break;
    }
    return true;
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
