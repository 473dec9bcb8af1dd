#pragma once

#include "platform/report/grid_report.h"
#include "platform/widgets/query_grid_model.h"

#include <QColor>
#include <QHash>
#include <QStringList>

class QTableView;

// The sort proxy of a record grid that draws rows with an odd record number
// (counted from 1, in the order shown) on a tint and the others on white, in
// the window text colour, and aligns chosen columns.
class TintedGridProxy : public platform::QuerySortProxy {
    Q_OBJECT
public:
    TintedGridProxy(const QColor &tint, QObject *parent = nullptr);

    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QColor m_tint;
    QHash<int, Qt::Alignment> m_alignments;
};

// A grid printed as it is shown: its columns (titles, widths, alignments) and
// its rows in the order shown, with the texts the grid shows.
platform::GridReportSpec gridReportOf(const QTableView *grid, const QStringList &titles);
