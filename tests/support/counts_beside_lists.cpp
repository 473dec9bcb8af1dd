#include "support/counts_beside_lists.h"

#include "support/window_content.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>

namespace testing_support {

namespace {

const QString Units = QStringLiteral("条记录|条|人|名|个|项|笔");

// The counts in one text: ranges first, then counts with their unit after
// them or their caption before ("记录数：3"); none in a text of what a
// department may have.
QList<ListsAndCounts::Count> countsIn(const QWidget *control, const QString &text)
{
    // A number of people a department may have counts no rows.
    static const QRegularExpression allowed(QStringLiteral("编制|限制"));
    if (text.contains(allowed))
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
                       m.captured(2).toInt()});
        rest.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
    }
    for (auto it = count.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString number = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        counts.append({control, controlName(control), int(counts.size()), text, false, 0, number.toInt()});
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

} // namespace

ListsAndCounts ListsAndCounts::of(const QWidget *window)
{
    ListsAndCounts state;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || insideCompound(w, window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            state.counts += countsIn(w, label->text());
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

QStringList countsApartFromRows(const ListsAndCounts &before, const ListsAndCounts &after)
{
    QStringList faults;
    for (const ListsAndCounts::Count &count : before.counts) {
        const ListsAndCounts::Count *now = sameCount(after, count);
        if (!now)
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
