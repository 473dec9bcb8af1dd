/*
 * Record-grid drawing and printing: TintedGridProxy answers the background, text colour and
 * alignment roles itself and leaves the other roles to QuerySortProxy; gridReportOf reads a table
 * view through its model into a GridReportSpec, so a sorted and tinted grid prints in the order
 * and texts it shows.
 */
#include "hr_records/widgets/tinted_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

TintedGridProxy::TintedGridProxy(const QColor &tint, QObject *parent) : platform::QuerySortProxy(parent), m_tint(tint)
{
}

void TintedGridProxy::setColumnAlignment(int column, Qt::Alignment alignment) { m_alignments.insert(column, alignment); }

Qt::Alignment TintedGridProxy::columnAlignment(int column) const
{
    // A column never given an alignment is aligned left.
    return m_alignments.value(column, Qt::AlignLeft);
}

QVariant TintedGridProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        // The row is the proxy's, so counting follows the order shown: row 0 is record 1 and gets
        // the tint, row 1 is white.
        return (index.row() + 1) % 2 == 1 ? m_tint : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QApplication::palette().color(QPalette::WindowText);
    case Qt::TextAlignmentRole:
        // Vertical centring is always added to the column's horizontal alignment.
        return QVariant::fromValue(columnAlignment(index.column()) | Qt::AlignVCenter);
    default:
        return platform::QuerySortProxy::data(index, role);
    }
}

platform::GridReportSpec gridReportOf(const QTableView *grid, const QStringList &titles)
{
    platform::GridReportSpec spec;
    const QAbstractItemModel *model = grid->model();
    // Alignments can be read only when the view's model is a TintedGridProxy; other models print
    // every column aligned left.
    const auto *tinted = qobject_cast<const TintedGridProxy *>(model);
    QStringList fields;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        platform::GridColumn column;
        // titles is indexed by model column, hidden ones included; a column past its end falls
        // back to the model's header, so with three titles column 4 prints its header text.
        column.caption = titles.value(c, model->headerData(c, Qt::Horizontal).toString());
        column.width = grid->columnWidth(c);
        // Field names come from the model column, so hidden columns leave gaps (c0, c2) while
        // field names and row values keep the same order.
        column.field = QStringLiteral("c%1").arg(c);
        column.alignment = tinted ? tinted->columnAlignment(c) : Qt::AlignLeft;
        fields.append(column.field);
        spec.columns.push_back(column);
    }
    std::vector<QVariantList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!grid->isColumnHidden(c))
                row.append(model->data(model->index(r, c), Qt::DisplayRole).toString());
        }
        rows.push_back(row);
    }
    spec.data = platform::DataSet(fields, std::move(rows));
    return spec;
}
