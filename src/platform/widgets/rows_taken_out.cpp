/*
 * Keeps a flat QTreeWidget list keyed by an integer id stored in column 0 under a given role. The
 * helpers take rows out by id, find or add a row by id, and choose between reading a list again
 * and patching it in place.
 */
#include "platform/widgets/rows_taken_out.h"

#include <QTreeWidget>

namespace platform {

int takeOutRows(QTreeWidget *list, const QList<int> &ids, int role)
{
    int taken = 0;
    // Walking backward keeps the rows still to check at their indexes as rows are taken out.
    for (int r = list->topLevelItemCount() - 1; r >= 0; --r)
        if (ids.contains(list->topLevelItem(r)->data(0, role).toInt())) {
            delete list->takeTopLevelItem(r);
            ++taken;
        }
    return taken;
}

bool readAgainOr(const std::function<bool()> &read, const std::function<void()> &showWritten)
{
    bool readAgain = false;
    // read returns whether the list was read again. If it throws, the written change is still
    // shown before the exception goes on.
    try {
        readAgain = read();
    } catch (...) {
        showWritten();
        throw;
    }
    if (!readAgain)
        showWritten();
    return readAgain;
}

bool readAgainOrTakeOut(QTreeWidget *list, const QList<int> &ids, const std::function<bool()> &read, int role)
{
    return readAgainOr(read, [&] { takeOutRows(list, ids, role); });
}

QTreeWidgetItem *rowKeyed(const QTreeWidget *list, int id, int role)
{
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (list->topLevelItem(r)->data(0, role).toInt() == id)
            return list->topLevelItem(r);
    return nullptr;
}

QTreeWidgetItem *putInRow(QTreeWidget *list, int id, const QStringList &texts, int role)
{
    // An existing row is updated in place; otherwise a row is appended with its id. Columns beyond
    // the given texts keep their text.
    QTreeWidgetItem *row = rowKeyed(list, id, role);
    if (!row) {
        row = new QTreeWidgetItem(list);
        row->setData(0, role, id);
    }
    for (int c = 0; c < texts.size(); ++c)
        row->setText(c, texts.at(c));
    return row;
}

QTreeWidgetItem *putInAsListed(QTreeWidget *list, int id, const std::optional<QStringList> &texts, int role)
{
    if (texts)
        return putInRow(list, id, *texts, role);
    // No texts means the row is no longer listed, so it is taken out.
    takeOutRows(list, {id}, role);
    return nullptr;
}

} // namespace platform
