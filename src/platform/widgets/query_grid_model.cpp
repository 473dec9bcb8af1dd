/*
 * Presents a query's fetched rows as a read-only Qt table model, with a sort proxy for grids. The
 * model fixes its columns, row count and titles in reload, inside a model reset, and data reads
 * the query's rows afresh on each call. When the query is also a record set, the constructor
 * registers an observer that turns each record-set change into the matching model signal, and the
 * destructor removes it. followCurrentRecord then ties a view's current index to the record set's
 * current row in both directions. The proxy sorts on the edit role, so stored values decide the
 * order, not formatted text.
 */
#include "platform/widgets/query_grid_model.h"

#include "platform/text/gbk.h"
#include "platform/text/number_format.h"
#include "platform/ui/guarded_slot.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>
#include <memory>

namespace platform {

QueryTableModel::QueryTableModel(Query &query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query), m_recordSet(dynamic_cast<RecordSet *>(&query))
{
    // Only a record set reports its changes; over a plain query the model changes only when
    // refresh is called.
    if (m_recordSet)
        m_observer = m_recordSet->addObserver([this](const RecordSetChange &change) { recordSetChanged(change); });
}

QueryTableModel::~QueryTableModel()
{
    if (m_recordSet)
        m_recordSet->removeHook(m_observer);
}

void QueryTableModel::recordSetChanged(const RecordSetChange &change)
{
    switch (change.kind) {
    case RecordSetChange::Reset:
        reload(!m_chosen.isEmpty()); // chosen columns keep the titles the window gave them
        break;
    case RecordSetChange::RowChanged:
        // Rows outside the model's count are ignored. The max keeps the last column at 0 when no
        // fields are shown.
        if (change.row >= 0 && change.row < m_rows)
            emit dataChanged(index(change.row, 0), index(change.row, std::max(columnCount() - 1, 0)));
        break;
    case RecordSetChange::RowInserted:
        // The count changes between begin and end, as Qt's model contract requires, so views ask
        // for the new row only once it is counted.
        beginInsertRows({}, change.row, change.row);
        ++m_rows;
        endInsertRows();
        break;
    case RecordSetChange::RowRemoved:
        beginRemoveRows({}, change.row, change.row);
        --m_rows;
        endRemoveRows();
        break;
    case RecordSetChange::CurrentChanged:
        emit currentRecordChanged(change.row);
        break;
    }
}

void QueryTableModel::followCurrentRecord(QAbstractItemView *view)
{
    if (!m_recordSet)
        return;
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model());
    const auto toView = [this, proxy](int row) {
        const QModelIndex source = index(row, 0);
        return proxy ? proxy->mapFromSource(source) : source;
    };
    // The shared flag stops the echo between the two connections. Setting the view's current index
    // emits currentChanged, which would call moveTo. moveTo reports CurrentChanged, which would
    // set the view again.
    auto following = std::make_shared<bool>(false);
    connect(this, &QueryTableModel::currentRecordChanged, view, [view, toView, following](int row) {
        if (*following || !view->selectionModel())
            return;
        *following = true;
        const QModelIndex at = toView(row);
        // A row the proxy filters out maps to an invalid index, so the selection is cleared rather
        // than left on another row.
        if (at.isValid())
            view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
        else
            view->selectionModel()->clearSelection();
        *following = false;
    });
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                GuardedSlot(this, [this, proxy, following](const QModelIndex &current) {
                    if (*following || !current.isValid())
                        return;
                    *following = true;
                    // For example, sorted view row 0 may map to source row 5, and the record set
                    // then moves to row 5.
                    const QModelIndex source = proxy ? proxy->mapToSource(current) : current;
                    RunGuarded([&] { m_recordSet->moveTo(source.row()); });
                    *following = false;
                }));
    // recNo counts from 1, so record 3 becomes model row 2. An inactive set, or a row beyond the
    // model, emits nothing and leaves the view as it is.
    const int row = m_recordSet->isActive() ? m_recordSet->recNo() - 1 : -1;
    if (row >= 0 && row < m_rows)
        emit currentRecordChanged(row);
}

void QueryTableModel::setColumns(const QStringList &fields, const QStringList &titles)
{
    m_chosen = fields;
    refresh();
    // Titles are set after refresh because refresh calls reload(false), which clears them.
    m_titles = titles;
}

void QueryTableModel::refresh() { reload(false); }

void QueryTableModel::reload(bool keepTitles)
{
    beginResetModel();
    if (!m_chosen.isEmpty())
        m_fields = m_chosen;
    else
        m_fields = m_query.isActive() ? m_query.fields() : QStringList();
    if (!keepTitles)
        m_titles.clear();
    // An inactive query gives no rows and, without chosen fields, no columns.
    m_rows = m_query.isActive() ? m_query.recordCount() : 0;
    endResetModel();
}

QString QueryTableModel::fieldName(int column) const { return m_fields.value(column); }

int QueryTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_query.isActive() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Guards against a model count that is older than the query's rows.
    if (index.row() >= m_query.recordCount())
        return {};
    // Fields are looked up by name on each call, so a chosen field the query lacks shows empty
    // cells.
    const int field = m_query.fieldIndex(fieldName(index.column()));
    if (field < 0)
        return {};
    const QVariant value = m_query.rows()[std::size_t(index.row())].value(field);
    // Only the display role is formatted; the edit role returns the raw value, which the sort
    // proxy compares.
    if (role == Qt::DisplayRole && m_recordSet && !value.isNull()) {
        const QString format = m_recordSet->displayFormat(fieldName(index.column()));
        bool number = false;
        const double d = value.toDouble(&number);
        // A display format wins over precision. A string that converts to a double counts as a
        // number too, so "12.5" is formatted like 12.5.
        if (!format.isEmpty() && number)
            return formatFloat(format, d);
        const int precision = m_recordSet->displayPrecision(fieldName(index.column()));
        if (precision < 15 && number)
            return floatToStr(d, precision);
    }
    return value;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    // Null titles, padded in by setHeaderData or never given, fall back to the field name. An
    // empty title set on purpose is not null, so it shows empty.
    if (section < m_titles.size() && !m_titles.at(section).isNull())
        return m_titles.at(section);
    return fieldName(section);
}

bool QueryTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    while (m_titles.size() <= section)
        m_titles.append(QString());
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

QuerySortProxy::QuerySortProxy(QObject *parent) : QSortFilterProxyModel(parent) { setSortRole(Qt::EditRole); }

bool QuerySortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    // Empty values sort before the rest. Two empty values are neither less, so they count as
    // equal.
    if (aEmpty || bEmpty)
        return aEmpty && !bEmpty;
    const auto isNumber = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
               || t == QMetaType::ULongLong;
    };
    // Only two numeric types compare by value; a number against a text falls through to the text
    // comparison.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    return gbkCompare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace platform
