#pragma once

#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace platform {

// The rows a query fetched, as a read-only table for a grid. Its columns are
// the query's fields, or the fields chosen with setColumns; the titles start
// as the field names (or the given titles) and can be changed. The shape is
// taken when refresh() is called: call it after the query opened or closed.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(Query &query, QObject *parent = nullptr);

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

private:
    Query &m_query;
    QStringList m_chosen; // empty: every field of the query
    QStringList m_fields; // the columns shown
    QStringList m_titles;
    int m_rows = 0;
};

// The client-side sort of a grid: texts in code-page 936 order without regard
// to the case of Latin letters (Chinese names in pinyin order), numbers by
// value, empty values first.
class QuerySortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace platform
