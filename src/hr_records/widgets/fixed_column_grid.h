#pragma once

#include <QTableWidget>

class QTableView;

// A string grid whose first columns stay in place while the others scroll
// sideways: a second view over the same model lies over them.
class FixedColumnGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FixedColumnGrid(QWidget *parent = nullptr);

    int fixedColumns() const { return m_fixed; }
    void setFixedColumns(int count);
    QTableView *fixedView() const { return m_view; }
    // Takes over widths, heights, fonts and header looks after a change.
    void syncFixedView();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint) override;

private:
    void placeFixedView();

    QTableView *m_view;
    int m_fixed = 0;
};
