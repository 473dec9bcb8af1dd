#include "support/counts_beside_lists.h"

#include "support/window_content.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace testing_support {

namespace {

const QString Units = QStringLiteral("条记录|条|人|名|个|项|笔");

// What a control says before its own text: the label or status panel
// beside it on its left ("部门编制人数(在职)" before "3 人"), as laid out
// (a window may make a caption after the panel it heads).
QString panelBefore(const QWidget *control, const QWidget *window)
{
    const QLabel *before = nullptr;
    if (!control->parentWidget())
        return {};
    const QRect at = control->geometry();
    for (const QObject *sibling : control->parentWidget()->children()) {
        const auto *label = qobject_cast<const QLabel *>(sibling);
        if (!label || label == control || !label->isVisibleTo(window))
            continue;
        const QRect r = label->geometry();
        if (r.x() < at.x() && r.top() <= at.bottom() && r.bottom() >= at.top()
            && (!before || r.x() >= before->geometry().x()))
            before = label;
    }
    return before ? before->text().trimmed() : QString();
}

// The counts in one text: ranges first, then counts with their unit after
// them or their caption before ("记录数：3"); none in a text of what a
// department may have, nor beside a caption that says so.
QList<ListsAndCounts::Count> countsIn(const QWidget *control, const QString &text, const QString &panelBefore = {})
{
    // A number of people a department may have counts no rows.
    static const QRegularExpression allowed(QStringLiteral("编制|限制"));
    if (text.contains(allowed) || panelBefore.contains(allowed))
        return {};
    static const QRegularExpression range(QStringLiteral("第\\s*(\\d+)\\s*[-－~至]\\s*(\\d+)\\s*(?:%1)").arg(Units));
    static const QRegularExpression count(
        QStringLiteral("(?<![\\d.\\-/:年月第])(\\d+)\\s*(?:%1)(?![月民次天])|(?:记录数|人数|总数)\\s*[：:]\\s*(\\d+)")
            .arg(Units));
    QList<ListsAndCounts::Count> counts;
    QString rest = text;
    for (auto it = range.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        counts.append({control, controlName(control), int(counts.size()), text, true, m.captured(1).toInt(),
                       m.captured(2).toInt(), (panelBefore + u' ' + text.left(m.capturedStart())).trimmed()});
        rest.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
    }
    for (auto it = count.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString number = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        counts.append({control, controlName(control), int(counts.size()), text, false, 0, number.toInt(),
                       (panelBefore + u' ' + text.left(m.capturedStart())).trimmed()});
    }
    return counts;
}

// The rows of a list, but a row that adds the others up ("合计"): a count
// beside the list counts what it lists, not its sums.
QStringList rowsOf(const QAbstractItemView *view)
{
    static const QRegularExpression sums(QStringLiteral("^(合|总|小)\\s*计$"));
    QStringList rows;
    const auto *table = qobject_cast<const QTableView *>(view);
    for (const QPersistentModelIndex &index : shownRows(view)) {
        if (table && table->isRowHidden(index.row()))
            continue;
        QStringList cells;
        QString first;
        for (int column = 0; column < view->model()->columnCount(index.parent()); ++column) {
            cells << index.sibling(index.row(), column).data().toString();
            if (first.isEmpty())
                first = cells.last().trimmed();
        }
        if (!sums.match(first).hasMatch())
            rows << cells.join(u'|');
    }
    return rows;
}

// A count goes with a list of `rows` rows: it counts them, or its range is
// as long (numbered from one, or from the row before as the record lists
// number it).
bool goesWith(const ListsAndCounts::Count &count, qsizetype rows)
{
    if (!count.range)
        return count.value == rows;
    return count.value - count.first + 1 == rows || count.value - count.first == rows;
}

const ListsAndCounts::Count *sameCount(const ListsAndCounts &state, const ListsAndCounts::Count &count)
{
    for (const ListsAndCounts::Count &c : state.counts)
        if (c.control && c.control == count.control && c.at == count.at && c.range == count.range)
            return &c;
    return nullptr;
}

// A row as told apart from others: its texts, without its figures (a
// number of the row, a count or sum in it).
QString rowKey(const QString &row)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[\\d.,%\\s]*$"));
    QStringList texts;
    for (const QString &cell : row.split(u'|'))
        if (!figure.match(cell).hasMatch())
            texts << cell.trimmed();
    return texts.join(u'|');
}

// The counts a window's own definition takes over other rows than it
// lists: the check leaves them to their definition.
struct DeclaredApart {
    const char *window;
    const char *caption; // the panel before the count, as the window writes it
};
const DeclaredApart DeclaredApartCounts[] = {
    // 人员档案管理 counts 全体员工 over every department code (sDeptNo
    // LIKE '%'), as its definition does, while the list under the node also
    // shows the employees without a department: the count may be fewer than
    // the rows listed.
    {"人员档案管理", "全体员工人数"},
};

bool declaredApart(const ListsAndCounts &state, const ListsAndCounts::Count &count)
{
    for (const DeclaredApart &d : DeclaredApartCounts)
        if (state.window.contains(QString::fromUtf8(d.window))
            && count.caption.startsWith(QString::fromUtf8(d.caption)))
            return true;
    return false;
}

// The lists of a state as "LV_Main 76 行", to name them in a fault.
QString listsNamed(const ListsAndCounts &state)
{
    QStringList named;
    for (const ListsAndCounts::List &list : state.lists)
        named << QStringLiteral("%1 %2 行").arg(list.name).arg(list.rows.size());
    return named.join(QStringLiteral("、"));
}

// The list a range describes: one as long as its page (the longest, where
// several are); none when no list is.
const QWidget *listOfRange(const ListsAndCounts &state, const ListsAndCounts::Count &range)
{
    const QWidget *found = nullptr;
    for (auto it = state.lists.cbegin(); it != state.lists.cend(); ++it)
        if (range.first <= range.value && goesWith(range, it->rows.size())
            && (!found || it->rows.size() > state.lists.value(found).rows.size()))
            found = it.key();
    return found;
}

// The first range a state shows that no declaration leaves out.
const ListsAndCounts::Count *rangeOf(const ListsAndCounts &state)
{
    for (const ListsAndCounts::Count &c : state.counts)
        if (c.range && !declaredApart(state, c))
            return &c;
    return nullptr;
}

// Whether a widget is out of sight only as a tab not chosen holds it: a
// user sees it with one click on its tab.
bool onATabNotChosen(const QWidget *w, const QWidget *window)
{
    bool onTab = false;
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (!p->isHidden())
            continue;
        const QWidget *pages = p->parentWidget();
        if (!pages || !qobject_cast<const QTabWidget *>(pages->parentWidget()))
            return false;
        onTab = true;
    }
    return onTab;
}

} // namespace

ListsAndCounts ListsAndCounts::of(const QWidget *window)
{
    ListsAndCounts state;
    state.window = window->windowTitle();
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || insideCompound(w, window))
            continue;
        if (!w->isVisibleTo(window)) {
            // A list a tab not chosen holds: the count beside may count it.
            const auto *view = qobject_cast<const QAbstractItemView *>(w);
            if (view && view->model() && !qobject_cast<const QHeaderView *>(w) && onATabNotChosen(w, window)
                && !isNavigationTree(w))
                state.onOtherTabs.insert(w, {controlName(w), rowsOf(view)});
            continue;
        }
        static const QRegularExpression turnsPages(QStringLiteral("^(上|下)一?页$"));
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            state.pages = state.pages || button->text().trimmed().contains(turnsPages);
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            state.counts += countsIn(w, label->text(), panelBefore(w, window));
        } else if (const auto *bar = qobject_cast<const QStatusBar *>(w)) {
            state.counts += countsIn(w, bar->currentMessage());
        } else if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            if (!view->model() || qobject_cast<const QHeaderView *>(w) || qobject_cast<const QComboBox *>(w->parentWidget())
                || isNavigationTree(w))
                continue;
            state.lists.insert(w, {controlName(w), rowsOf(view)});
        }
    }
    return state;
}

namespace {

// Each count and range of `state` that describes none of its lists, with the fault.
QList<std::pair<const ListsAndCounts::Count *, QString>> apartFromLists(const ListsAndCounts &state)
{
    QList<std::pair<const ListsAndCounts::Count *, QString>> faults;
    if (state.lists.isEmpty())
        return faults;
    // Beside a list in no pages, any count counts its rows.
    const ListsAndCounts::Count *range = state.pages ? rangeOf(state) : nullptr;
    const QWidget *paged = range ? listOfRange(state, *range) : nullptr;
    for (const ListsAndCounts::Count &count : state.counts) {
        if (declaredApart(state, count))
            continue;
        const QString text = count.text.trimmed();
        if (count.range) {
            if (!state.pages)
                faults.append({&count, QStringLiteral("%1「%2」是一页的范围，窗口列出的却不分页：列表是 %3")
                                           .arg(count.name, text, listsNamed(state))});
            else if (!listOfRange(state, count))
                faults.append({&count, QStringLiteral("%1「%2」的范围不是列出的一页：列表是 %3")
                                           .arg(count.name, text, listsNamed(state))});
        } else if (range) {
            // A total of every page: the page shown is among its rows (a
            // range that is no page is told itself).
            if (paged && (count.value < range->value || count.value < state.lists.value(paged).rows.size()))
                faults.append({&count, QStringLiteral("%1「%2」是各页的总数，却少于「%3」列出的：列表是 %4")
                                           .arg(count.name, text, range->text.trimmed(), listsNamed(state))});
        } else {
            bool counts = false;
            for (const ListsAndCounts::List &list : state.lists)
                counts = counts || goesWith(count, list.rows.size());
            for (const ListsAndCounts::List &list : state.onOtherTabs)
                counts = counts || goesWith(count, list.rows.size());
            if (!counts)
                faults.append({&count, QStringLiteral("%1「%2」数的不是列出的行：列表是 %3")
                                           .arg(count.name, text, listsNamed(state))});
        }
    }
    return faults;
}

} // namespace

QStringList countsApartFromLists(const ListsAndCounts &state)
{
    QStringList faults;
    for (const auto &[count, fault] : apartFromLists(state))
        faults << fault;
    return faults;
}

QStringList totalsApartFromDelete(const ListsAndCounts &before, const ListsAndCounts &after)
{
    QStringList faults;
    const ListsAndCounts::Count *range = before.pages ? rangeOf(before) : nullptr;
    const QWidget *paged = range ? listOfRange(before, *range) : nullptr;
    if (!paged || !after.lists.contains(paged) || !after.pages || !rangeOf(after))
        return faults;
    const QStringList &was = before.lists.value(paged).rows;
    const QStringList &now = after.lists.value(paged).rows;
    // Only rows went: each row now listed was listed before.
    QMap<QString, int> listed;
    for (const QString &row : was)
        ++listed[rowKey(row)];
    for (const QString &row : now)
        if (--listed[rowKey(row)] < 0)
            return faults;
    const qsizetype gone = was.size() - now.size();
    for (const ListsAndCounts::Count &count : before.counts) {
        if (count.range || declaredApart(before, count))
            continue;
        const ListsAndCounts::Count *total = sameCount(after, count);
        if (total && total->value != count.value - gone)
            faults << QStringLiteral("%1「%2」是各页的总数；删除后 %3 少了 %4 行，它却显示「%5」")
                          .arg(count.name, count.text.trimmed(), before.lists.value(paged).name)
                          .arg(gone)
                          .arg(total->text.trimmed());
    }
    return faults;
}

QStringList countsApartFromRows(const ListsAndCounts &before, const ListsAndCounts &after)
{
    // Every count as it is now, then the way each went: a count told apart
    // from the lists now is told once.
    QStringList faults;
    QSet<std::pair<const QWidget *, int>> told;
    for (const auto &[count, fault] : apartFromLists(after)) {
        faults << fault;
        told.insert({count->control.data(), count->at});
    }
    for (const ListsAndCounts::Count &count : before.counts) {
        const ListsAndCounts::Count *now = sameCount(after, count);
        if (!now || told.contains({now->control.data(), now->at}))
            continue;
        // The lists it went with, and whether one of them changed.
        QList<const QWidget *> with;
        const QWidget *changed = nullptr;
        for (auto it = before.lists.cbegin(); it != before.lists.cend(); ++it) {
            if (!goesWith(count, it->rows.size()) || !after.lists.contains(it.key()))
                continue;
            with << it.key();
            if (after.lists.value(it.key()).rows.size() != it->rows.size())
                changed = it.key();
        }
        if (!changed)
            continue;
        bool stillWith = false;
        for (const QWidget *list : std::as_const(with))
            stillWith = stillWith || goesWith(*now, after.lists.value(list).rows.size());
        if (!stillWith)
            faults << QStringLiteral("%1「%2」数的是 %3 的 %4 行；%3 现在列出 %5 行，%1 却显示「%6」")
                          .arg(count.name, count.text.trimmed(), before.lists.value(changed).name)
                          .arg(before.lists.value(changed).rows.size())
                          .arg(after.lists.value(changed).rows.size())
                          .arg(now->text.trimmed());
    }
    return faults;
}

QList<std::pair<QString, QString>> rowsGone(const ListsAndCounts &before, const ListsAndCounts &after)
{
    QList<std::pair<QString, QString>> gone;
    for (auto it = before.lists.cbegin(); it != before.lists.cend(); ++it) {
        if (!after.lists.contains(it.key()))
            continue;
        QMap<QString, int> left;
        for (const QString &row : after.lists.value(it.key()).rows)
            ++left[rowKey(row)];
        for (const QString &row : it->rows) {
            int &count = left[rowKey(row)];
            if (count > 0)
                --count;
            else
                gone.append({it->name, row});
        }
    }
    return gone;
}

} // namespace testing_support
