#pragma once

#include "hr_records/record_list/record_list_config.h"
#include "hr_records/widgets/tinted_grid.h"

// The quick view's rows: tinted as every record grid, with the state flag
// of rewards and punishments shown as words.
class RecordListProxy : public TintedGridProxy {
    Q_OBJECT
public:
    using TintedGridProxy::TintedGridProxy;

    void setConfig(const record_list::RecordListConfig &config) { m_config = config; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    record_list::RecordListConfig m_config;
};
