/*
 * Shows a white grid card whose paintEvent draws a dark grey frame round each grid item below the
 * first row, tracing a span of cells as one box.
 */
#include "wages_reports/piecework/widgets/ruled_panel.h"

#include <QGridLayout>
#include <QPainter>

RuledPanel::RuledPanel(QWidget *parent) : QFrame(parent), m_grid(new QGridLayout(this))
{
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(8, 8, 8, 8);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void RuledPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(80, 80, 80));
    for (int i = 0; i < m_grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        m_grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (row == 0)
            continue; // the title stands above the form
        const QRect first = m_grid->cellRect(row, column);
        // A spanned item unites its first and last cells; the -1 keeps the right and bottom lines
        // inside the rectangle.
        const QRect last = m_grid->cellRect(row + rows - 1, column + columns - 1);
        painter.drawRect(first.united(last).adjusted(0, 0, -1, -1).translated(0, 0));
    }
}
