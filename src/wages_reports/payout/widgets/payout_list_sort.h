#pragma once

#include <QList>
#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

// Click-to-sort of one payout list: each list keeps its own column and
// direction (the first click sorts descending, each further click flips).
// The caption and text columns compare as the data module's lists do,
// case ignored; the amount columns compare as numbers. Equal values keep
// their order.
class PayoutListSort : public QObject {
    Q_OBJECT
public:
    PayoutListSort(QTreeWidget *list, QList<int> amountColumns);

    void ColumnClick(int column);

    int sortColumn() const { return m_column; }
    bool ascending() const { return m_ascending; }
    // Below 0 when `a` sorts before `b` in the ascending direction.
    int compare(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const;

private:
    QTreeWidget *m_list;
    QList<int> m_amountColumns;
    int m_column = 0;
    bool m_ascending = true; // the list's tag: flipped before each sort
};
