#include "platform/widgets/query_grid_model.h"

#include "platform/text/gbk.h"

namespace platform {

QueryTableModel::QueryTableModel(Query &query, QObject *parent) : QAbstractTableModel(parent), m_query(query) {}

void QueryTableModel::setColumns(const QStringList &fields, const QStringList &titles)
{
    m_chosen = fields;
    refresh();
    m_titles = titles;
}

void QueryTableModel::refresh()
{
    beginResetModel();
    if (!m_chosen.isEmpty())
        m_fields = m_chosen;
    else
        m_fields = m_query.isActive() ? m_query.fields() : QStringList();
    m_titles.clear();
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
    if (index.row() >= m_query.recordCount())
        return {};
    const int field = m_query.fieldIndex(fieldName(index.column()));
    if (field < 0)
        return {};
    return m_query.rows()[std::size_t(index.row())].value(field);
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QAbstractTableModel::headerData(section, orientation, role);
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

bool QuerySortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty)
        return aEmpty && !bEmpty;
    const auto isNumber = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
               || t == QMetaType::ULongLong;
    };
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    return gbkCompare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace platform
