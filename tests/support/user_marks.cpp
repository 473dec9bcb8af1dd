/*
 * Builds and replays marks: sequences of clicks on tabs, combo box choices, panels and list or
 * tree rows that set what a command will act on. Controls are stored as a name plus a place among
 * same-named controls (placeOf), and controlAt looks that place up again, so a mark found on one
 * window can be replayed on a window built again. marksOf asks `fresh` for a new window for each
 * candidate mark, applies it with applyMark, and records it only when it applies. applyMark drives
 * each click through the simulated input of user_clicks and settles after each one. markAsText and
 * markFromText carry a mark through one line of compact JSON.
 */
#include "support/user_marks.h"

#include "support/going_on.h"
#include "support/user_clicks.h"
#include "support/window_content.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

namespace testing_support {

namespace {

// A control's name with its place among the window's controls of that name,
// so that the same control is found in the window made again.
QString placeOf(const QWidget *control, const QWidget *window)
{
    // The place counts the same-named controls of this window that come before `control` in
    // findChildren order; for example, the second unnamed QTreeView gets "QTreeView#1". A rebuilt
    // window yields the same place only while its children come in the same order.
    const QString name = controlName(control);
    int place = 0;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w == control)
            break;
        // Controls of child windows such as dialogs are left out, matching the filter controlAt
        // uses.
        if (w->window() == window && controlName(w) == name)
            ++place;
    }
    return name + u'#' + QString::number(place);
}

// Calls placeOf for every child, so the lookup is quadratic in the number of children. Returns
// nullptr when no control holds that place, which applyMark's casts turn into a failed mark.
QWidget *controlAt(QWidget *window, const QString &place)
{
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->window() == window && placeOf(w, window) == place)
            return w;
    return nullptr;
}

// The lists and trees of the window a user sees rows in.
QList<QAbstractItemView *> viewsWithRows(QWidget *window)
{
    // Only visible views that have at least one top-level row and whose parent widget is not a
    // combo box are kept, so rowClicks never sees an empty list.
    QList<QAbstractItemView *> out;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->window() == window && view->isVisibleTo(window) && view->model()
            && view->model()->rowCount(view->rootIndex()) > 0 && !qobject_cast<QComboBox *>(view->parentWidget()))
            out << view;
    return out;
}

// Walks the path from the root one level at a time, always in column 0. An empty path gives the
// root itself, and a row number past the end at any level gives an invalid index.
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
    // Because the size is checked before each row is added, at most `enough` + 1 rows are
    // gathered. rowsToMark relies on this: a 13th row is how it tells a long list from a short one
    // when Short is 12.
    for (int r = 0; r < model.rowCount(parent) && rows.size() <= enough; ++r) {
        rows << path + QList<int>{r};
        // Children are followed whether or not a tree shows them expanded, so collapsed rows count
        // toward the limit.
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
    // These are the first and last top-level rows. The loop below adds the path that follows the
    // first child, or the last child, down to a leaf, capped at 8 levels.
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
    // In a flat list of 20 rows the deepest paths repeat the top ones ({0}, {19}, {0}, {19}), so
    // only {0} and {19} are kept.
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
    // The row's ancestors are expanded first, because a row under a collapsed parent has no visual
    // rect and cannot be clicked.
    if (auto *tree = qobject_cast<QTreeView *>(view))
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
    view->scrollTo(index);
    // If the row still has no valid rect after scrolling, false is returned instead of clicking
    // empty space.
    if (!view->visualRect(index).isValid())
        return false;
    clickAt(view, index);
    return true;
}

// The rows of each list the window shows that no click of `mark` took yet:
// those rowsToMark gives, or only the first and the last.
QList<MarkClick> rowClicks(QWidget *window, const UserMark &mark,
                                            bool firstAndLast = false)
{
    // A view that the mark has already clicked is skipped, so a mark never clicks two rows of one
    // list. The recorded text is the first-column display text, which describeMark shows.
    QList<MarkClick> clicks;
    for (QAbstractItemView *view : viewsWithRows(window)) {
        const QString place = placeOf(view, window);
        bool taken = false;
        for (const MarkClick &done : mark)
            taken = taken || done.control == place;
        if (taken)
            continue;
        const int count = view->model()->rowCount(view->rootIndex());
        const QList<QList<int>> rows =
            firstAndLast ? (count > 1 ? QList<QList<int>>{{0}, {count - 1}} : QList<QList<int>>{{0}}) : rowsToMark(view);
        for (const QList<int> &row : rows)
            clicks << MarkClick{place, -1, row, indexAt(view, row).data().toString(), -1, {}};
    }
    return clicks;
}

// One click for each enabled page other than the current one, so a tab widget with a single page
// adds none.
QList<MarkClick> tabClicks(QWidget *window)
{
    QList<MarkClick> clicks;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (tabs->window() == window && tabs->isVisibleTo(window))
            for (int page = 0; page < tabs->count(); ++page)
                if (page != tabs->currentIndex() && tabs->isTabEnabled(page))
                    clicks << MarkClick{placeOf(tabs, window), page, {}, tabs->tabText(page), -1, {}};
    return clicks;
}

// The next choice of each combo box (the first where none is made).
QList<MarkClick> choiceClicks(QWidget *window)
{
    QList<MarkClick> clicks;
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        if (combo->window() == window && combo->isVisibleTo(window) && combo->isEnabled() && combo->count() > 0) {
            // The next index is the one after the current choice, or the one before when the
            // current choice is the last. For example, count 3 and current 2 gives 1. No choice
            // (-1) gives 0. A single item already chosen gives -1, which the test below drops.
            const int next = combo->currentIndex() + 1 < combo->count() ? combo->currentIndex() + 1
                                                                        : combo->currentIndex() - 1;
            if (next >= 0 && next != combo->currentIndex())
                clicks << MarkClick{placeOf(combo, window), -1, {}, combo->itemText(next), next, {}};
        }
    return clicks;
}

// A press on each panel that chooses what the window lists.
QList<MarkClick> panelClicks(QWidget *window)
{
    // These clicks have no control. The panel field holds the step's numbered name, which
    // applyMark looks up again through stepNamed.
    QList<MarkClick> clicks;
    for (const UserStep &step : namedSteps(window, {}))
        if (step.kind == UserStep::Panel)
            clicks << MarkClick{QString(), -1, {}, step.name, -1, step.name};
    return clicks;
}

// The rows of every list and tree the window shows, as one text.
QString listsShown(QWidget *window)
{
    // The listing is compared before and after a choice to tell whether the choice changed any
    // rows. Each view is capped at 1001 rows.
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

} // namespace

QList<UserStep> namedSteps(QWidget *window, const QStringList &leftOut)
{
    // The first step of a name keeps it, and later ones get " #n" by count, so three steps named X
    // become X, X #2 and X #3. Names match across rebuilt windows only while stepsOf yields its
    // steps in the same order.
    QList<UserStep> steps = stepsOf(window, leftOut);
    QHash<QString, int> seen;
    for (UserStep &step : steps)
        if (const int n = ++seen[step.name]; n > 1)
            step.name += QStringLiteral(" #%1").arg(n);
    return steps;
}

std::optional<UserStep> stepNamed(QWidget *window, const QString &name, const QStringList &leftOut)
{
    // Gives the first step with that name, or nullopt when no step has it.
    for (const UserStep &step : namedSteps(window, leftOut))
        if (step.name == name)
            return step;
    return std::nullopt;
}

bool applyMark(QWidget *window, const UserMark &mark)
{
    for (const MarkClick &click : mark) {
        // Visibility is checked before each click, because a previous click may have closed or
        // hidden the window.
        if (!window || !window->isVisible())
            return false;
        QWidget *control = controlAt(window, click.control);
        // For a panel click the control looked up above is not used, because the step is found
        // again by its name.
        if (!click.panel.isEmpty()) {
            const std::optional<UserStep> press = stepNamed(window, click.panel, {});
            if (!press)
                return false;
            press->take();
        } else if (click.choice >= 0) {
            auto *combo = qobject_cast<QComboBox *>(control);
            if (!combo || !combo->isEnabled() || click.choice >= combo->count())
                return false;
            // Down or Up is pressed until the combo box shows the wanted choice, capped at count +
            // 1 presses so a combo box that does not move cannot loop forever. For example,
            // current 0 and choice 2 takes two Down presses.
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
        // Each click's posted work runs before the next click looks up its control.
        settle();
    }
    // An empty mark only checks that the window exists and is shown.
    return window && window->isVisible();
}

QString describeMark(const UserMark &mark)
{
    QStringList parts;
    for (const MarkClick &click : mark)
        parts << click.control.section(u'#', 0, 0) + u'「' + click.text + u'」';
    // An empty mark gives an empty string, so nothing is added to a test's message.
    return parts.isEmpty() ? QString() : QStringLiteral(" 点击 ") + parts.join(QStringLiteral(" → "));
}

QString markedText(QWidget *window)
{
    QStringList texts;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->selectionModel())
            continue;
        // selectedIndexes has one entry per cell, so the entries are folded into one persistent
        // index per row at column 0. A QSet's iteration order is unspecified, so the rows of a
        // multi-row selection may come out in any order.
        QSet<QPersistentModelIndex> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
            rows.insert(index.siblingAtColumn(0));
        for (const QPersistentModelIndex &row : std::as_const(rows))
            for (int column = 0; column < view->model()->columnCount(row.parent()); ++column)
                texts << row.sibling(row.row(), column).data().toString();
    }
    return texts.join(u'\n');
}

QString markAsText(const UserMark &mark)
{
    QJsonArray clicks;
    for (const MarkClick &click : mark) {
        QJsonArray row;
        for (const int r : click.row)
            row << r;
        clicks << QJsonObject{{QStringLiteral("control"), click.control}, {QStringLiteral("tab"), click.tab},
                              {QStringLiteral("row"), row},           {QStringLiteral("text"), click.text},
                              {QStringLiteral("choice"), click.choice}, {QStringLiteral("panel"), click.panel}};
    }
    // Compact JSON keeps the whole mark on one line.
    return QString::fromUtf8(QJsonDocument(clicks).toJson(QJsonDocument::Compact));
}

UserMark markFromText(const QString &text)
{
    UserMark mark;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject click = value.toObject();
        QList<int> row;
        for (const QJsonValue &r : click.value(QStringLiteral("row")).toArray())
            row << r.toInt();
        // A missing tab or choice reads as -1, the value meaning "not this kind". Text that is not
        // a JSON array gives an empty mark.
        mark << MarkClick{click.value(QStringLiteral("control")).toString(), click.value(QStringLiteral("tab")).toInt(-1),
                          row, click.value(QStringLiteral("text")).toString(),
                          click.value(QStringLiteral("choice")).toInt(-1), click.value(QStringLiteral("panel")).toString()};
    }
    return mark;
}

// An empty mark, or one made only of tab, choice or panel clicks, counts as first rows only.
bool marksFirstRowsOnly(const UserMark &mark)
{
    for (const MarkClick &click : mark)
        for (const int r : click.row)
            if (r != 0)
                return false;
    return true;
}

QList<UserMark> marksOf(const std::function<QWidget *()> &fresh)
{
    // Both lists begin with the empty mark, so "no mark" is always offered and its rows are tried
    // as well.
    QList<UserMark> marks{{}};
    QList<UserMark> bases{{}};
    QString plain;
    // If `fresh` gives no window, only the empty base remains, and applyMark fails on it, so the
    // empty mark is the only result.
    if (QWidget *window = fresh()) {
        plain = listsShown(window);
        for (const MarkClick &click : tabClicks(window) + choiceClicks(window) + panelClicks(window))
            bases << UserMark{click};
    }
    for (const UserMark &base : std::as_const(bases)) {
        // Each base gets its own new window, so one candidate's clicks never carry over into
        // another's.
        QWidget *window = fresh();
        if (!applyMark(window, base))
            continue;
        // A choice of a combo box that lists nothing else marks nothing new.
        if (!base.isEmpty()) {
            // A choice whose listing matches the first window's listing is dropped, along with
            // every row after it.
            if (base.constFirst().choice >= 0 && listsShown(window) == plain)
                continue;
            marks << base;
        }
        // Every row of a short list as the window opens or a tab shows it;
        // after a choice or a panel, which list the same lists again, its
        // first and last.
        const bool filtered = !base.isEmpty() && base.constFirst().tab < 0;
        const QList<MarkClick> firsts = rowClicks(window, base, filtered);
        for (const MarkClick &first : firsts) {
            const UserMark one = base + UserMark{first};
            // The one-click mark is recorded before it is replayed, so it stays even when
            // replaying it on the next window fails.
            marks << one;
            QWidget *again = fresh();
            if (!applyMark(again, one))
                continue;
            // On the replayed window, rowClicks skips the list just clicked, so each second click
            // lands on another list, such as one the first click filled.
            for (const MarkClick &second : rowClicks(again, one, true))
                marks << one + UserMark{second};
        }
    }
    return marks;
}

} // namespace testing_support
