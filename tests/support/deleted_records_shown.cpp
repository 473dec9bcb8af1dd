/*
 * Finds a window's delete commands among its named steps and turns what a delete left behind into
 * one-line faults. These cover list, tree and output rows that DeletedRowNames still sees as a
 * deleted record, title counts that no longer match their rows, and list rows that disappeared
 * without naming any deleted record. Shown rows are cut to 160 characters in each line.
 */
#include "support/deleted_records_shown.h"

#include "support/server_loss_sweep.h"
#include "support/user_marks.h"
#include "support/window_content.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpression>

namespace testing_support {

namespace {

// The count a title gives of its rows ("共4条"), if any.
std::optional<int> countNamed(const CommandOutput &output)
{
    // The first naming that matches gives the number, so "共 12 名" yields 12; with no match the
    // title gives no count.
    static const QRegularExpression count(QStringLiteral("共\\s*(\\d+)\\s*[名条个项人笔]"));
    for (const QString &naming : output.naming)
        if (const QRegularExpressionMatch match = count.match(naming); match.hasMatch())
            return match.captured(1).toInt();
    return std::nullopt;
}

} // namespace

QStringList deleteCommandsOf(QWidget *window, const QStringList &leftOut)
{
    QStringList names;
    for (const UserStep &step : namedSteps(window, leftOut))
        if (step.kind == UserStep::Command && step.name.contains(QStringLiteral("删除")))
            names << step.name;
    return names;
}

QStringList deletedRecordsShown(const DeletedRowNames &names, const QList<StoredRow> &deleted, const QWidget *window,
                                const WindowCapture &before, const WindowCapture &after)
{
    QStringList faults;
    // The rows of the lists and trees a user sees, every column of each.
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        // Skips views that belong to another top-level window, hidden views, views without a
        // model, header views and the popup list of a combo box.
        if (view->window() != window || !view->isVisibleTo(window) || !view->model()
            || qobject_cast<const QHeaderView *>(view) || qobject_cast<const QComboBox *>(view->parentWidget()))
            continue;
        for (const QPersistentModelIndex &index : shownRows(view)) {
            QStringList cells;
            // Columns are counted under the row's parent, so rows of a tree use their own level's
            // column count.
            for (int column = 0; column < view->model()->columnCount(index.parent()); ++column)
                cells << index.sibling(index.row(), column).data().toString();
            const QString row = cells.join(u'|');
            // A row counts as showing a record only when shownIn finds at least two of its values
            // in it.
            if (const QList<StoredRow> shown = names.shownIn(deleted, row); !shown.isEmpty())
                faults << QStringLiteral("删除之后 %1 仍列出「%2」：%3").arg(controlName(view), row.left(160), describeRows(shown));
        }
    }
    for (auto it = after.outputs.cbegin(); it != after.outputs.cend(); ++it) {
        for (const QString &row : it->rows)
            if (const QList<StoredRow> shown = names.shownIn(deleted, row); !shown.isEmpty())
                faults << QStringLiteral("删除之后「%1」仍输出「%2」：%3").arg(it.key(), row.left(160), describeRows(shown));
        // A count that counted the rows before the delete counts them after it.
        const auto was = before.outputs.constFind(it.key());
        if (was == before.outputs.cend())
            continue;
        const std::optional<int> counted = countNamed(*was);
        const std::optional<int> counts = countNamed(*it);
        // Checked only when the title's count equalled the row count before. For example, 4 rows
        // under "共4条" then 3 rows still under "共4条" is a fault, while a title of 10 over 4 rows is
        // never checked.
        if (counted && *counted == was->rows.size() && counts && *counts != it->rows.size())
            faults << QStringLiteral("删除之后「%1」的标题说共%2条，输出的却是 %3 行").arg(it.key()).arg(*counts).arg(it->rows.size());
    }
    return faults;
}

QStringList deleteApartFromLists(const DeletedRowNames &names, const QList<StoredRow> &deleted,
                                 const ListsAndCounts &before, const ListsAndCounts &after)
{
    QStringList faults;
    // Rows that were listed before and are gone after must name some deleted row; naming is tested
    // with no staying rows, so any naming is enough.
    for (const auto &[list, row] : rowsGone(before, after))
        if (!names.namesAny(deleted, row))
            faults << QStringLiteral("删除之后 %1 不再列出「%2」，它不是删除的记录：删除的是 %3")
                          .arg(list, row.left(160), describeRows(deleted).left(300));
    return faults + countsApartFromRows(before, after) + totalsApartFromDelete(before, after);
}

} // namespace testing_support
