#pragma once

#include <QDialog>

// The about box: the program's name, version and logo.
class TFmAbout0 : public QDialog {
    Q_OBJECT
public:
    explicit TFmAbout0(QWidget *parent = nullptr);
};
