/*
 * Proxy of the quick view's rows: when the configuration has a state flag, the display text of the
 * iStateFlag column is turned into words by record_list::fieldText; every other column and role
 * comes from TintedGridProxy unchanged.
 */
#include "hr_records/widgets/record_list_proxy.h"

#include "hr_records/record_list/record_list_store.h"

QVariant RecordListProxy::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && role == Qt::DisplayRole && m_config.hasStateFlag) {
        const auto *source = qobject_cast<const platform::QueryTableModel *>(sourceModel());
        // A source that is not a QueryTableModel gives an empty field name, which never matches.
        const QString field = source ? source->fieldName(index.column()) : QString();
        // The name is compared without case, so "ISTATEFLAG" matches as well.
        if (field.compare(QLatin1String("iStateFlag"), Qt::CaseInsensitive) == 0)
            return record_list::fieldText(m_config, field, TintedGridProxy::data(index, role), true);
    }
    return TintedGridProxy::data(index, role);
}
