/*
 * A QTableWidget whose first m_fixed columns stay put while the rest scroll sideways: a second
 * QTableView over the same model and selection model is laid on the left edge of the viewport and
 * shows only those columns. The constructor ties the grid's vertical scroll, column widths and row
 * heights to the overlay, and passes presses and double clicks on the overlay on as the grid's own
 * cell signals. syncFixedView must be called after columns, rows, fonts or header looks change,
 * since only resizes are followed on their own; placeFixedView sizes the overlay to the summed
 * widths of the fixed columns.
 */
#include "hr_records/widgets/fixed_column_grid.h"

#include "platform/ui/guarded_slot.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

FixedColumnGrid::FixedColumnGrid(QWidget *parent) : QTableWidget(parent), m_view(new QTableView(this))
{
    // With a shared model and selection model, a row selected in either view shows as selected in
    // both.
    m_view->setModel(model());
    m_view->setSelectionModel(selectionModel());
    // The overlay never takes keyboard focus, so the current cell and key moves always belong to
    // the grid.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->verticalHeader()->hide();
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The overlay has no scroll bars of its own; its vertical position is driven by the connection
    // below, and its columns never scroll sideways.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Stays hidden until setFixedColumns gives a count above zero.
    m_view->hide();
    // The grid's viewport goes beneath the overlay, so the overlay paints over the first columns.
    viewport()->stackUnder(m_view);
    // Rows stay level: each vertical scroll of the grid sets the same value on the overlay, whose
    // row heights are kept equal to the grid's.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_view->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, GuardedSlot(this, [this](int column, int, int width) {
                // Only fixed columns concern the overlay; widening one also widens the overlay
                // through placeFixedView.
                if (column < m_fixed) {
                    m_view->setColumnWidth(column, width);
                    placeFixedView();
                }
            }));
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            GuardedSlot(this, [this](int row, int, int height) { m_view->setRowHeight(row, height); }));
    // Clicks on the fixed part reach the grid as clicks on its own cells.
    connect(m_view, &QAbstractItemView::pressed, this, GuardedSlot(this, [this](const QModelIndex &index) {
                // A press on the overlay makes its cell current in the grid and gives the grid the
                // focus, just as a press on the grid would.
                setFocus(Qt::MouseFocusReason);
                setCurrentIndex(index);
                emit cellPressed(index.row(), index.column());
            }));
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            GuardedSlot(this, [this](const QModelIndex &index) { emit cellDoubleClicked(index.row(), index.column()); }));
}

void FixedColumnGrid::setFixedColumns(int count)
{
    // A negative count is taken as 0, which hides the overlay.
    m_fixed = std::max(0, count);
    syncFixedView();
}

void FixedColumnGrid::syncFixedView()
{
    m_view->setVisible(m_fixed > 0);
    m_view->setFont(font());
    m_view->setShowGrid(showGrid());
    m_view->setSelectionBehavior(selectionBehavior());
    m_view->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
    m_view->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_view->horizontalHeader()->setStyleSheet(horizontalHeader()->styleSheet());
    m_view->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    // Columns from m_fixed on are hidden in the overlay, so the grid's own cells show through only
    // on the right of it.
    for (int c = 0; c < columnCount(); ++c) {
        m_view->setColumnHidden(c, c >= m_fixed);
        if (c < m_fixed)
            m_view->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < rowCount(); ++r) {
        m_view->setRowHidden(r, isRowHidden(r));
        m_view->setRowHeight(r, rowHeight(r));
    }
    placeFixedView();
}

void FixedColumnGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    placeFixedView();
}

void FixedColumnGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Cells in fixed columns are always visible under the overlay, so making one current leaves
    // the sideways scroll where it is.
    if (index.column() >= m_fixed)
        QTableWidget::scrollTo(index, hint);
}

void FixedColumnGrid::placeFixedView()
{
    int width = 0;
    // With two fixed columns 80 and 60 pixels wide, width is 140 and the overlay is set 141 pixels
    // wide.
    for (int c = 0; c < m_fixed && c < columnCount(); ++c)
        width += columnWidth(c);
    // The overlay carries its own header, so it is as tall as the viewport plus the header when
    // that is shown.
    const int headerHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    m_view->setGeometry(frameWidth(), frameWidth(), width + 1, viewport()->height() + headerHeight);
}
