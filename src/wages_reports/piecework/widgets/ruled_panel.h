#pragma once

#include <QFrame>

class QGridLayout;

// A card drawn as a ruled form: white, with a line round every cell of its
// grid (the cells of a row or column spanned by one widget drawn as one).
class RuledPanel : public QFrame {
public:
    explicit RuledPanel(QWidget *parent = nullptr);
    QGridLayout *grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGridLayout *m_grid;
};
