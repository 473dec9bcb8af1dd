#pragma once

#include <QLabel>

// A captioned panel that reports a mouse press (the filter source panels of
// the record list window).
class ClickPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
