#pragma once

#include "platform/db/query.h"
#include "platform/db/record_set.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

class QAbstractItemView;

namespace platform {

// The rows a query fetched, as a read-only table for a grid. Its columns are
// the query's fields, or the fields chosen with setColumns; the titles start
// as the field names (or the given titles) and can be changed. The shape is
// taken when refresh() is called: call it after the query opened or closed.
// Over an editable record set the model follows it by itself: opens, posts,
// inserts and deletes reach the grid without losing its current row, and
// numbers show in the field's display format.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(Query &query, QObject *parent = nullptr);
    ~QueryTableModel() override;

    // Keeps the view's current row and the record set's current row together
    // (through a sort proxy between them as well).
    void followCurrentRecord(QAbstractItemView *view);

    void setColumns(const QStringList &fields, const QStringList &titles = {});
    void refresh();

    Query &query() const { return m_query; }
    QString fieldName(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

signals:
    // The record set moved to this row (-1: none).
    void currentRecordChanged(int row);

private:
    void recordSetChanged(const RecordSetChange &change);
    void reload(bool keepTitles);

    Query &m_query;
    RecordSet *m_recordSet = nullptr;
    int m_observer = 0;
    QStringList m_chosen; // empty: every field of the query
    QStringList m_fields; // the columns shown
    QStringList m_titles;
    int m_rows = 0;
};

// The client-side sort of a grid: texts in code-page 936 order without regard
// to the case of Latin letters (Chinese names in pinyin order), numbers by
// value (the stored value, whatever display format shows it), empty values
// first.
class QuerySortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit QuerySortProxy(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace platform
