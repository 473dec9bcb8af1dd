#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTreeWidget;

// The current user's saved query conditions, to load one or delete some.
class TFmSelectRec : public QDialog {
    Q_OBJECT
public:
    explicit TFmSelectRec(QWidget *parent = nullptr);

    int QueryRecId = 0; // the chosen iRecId, after OK

    QTreeWidget *LVQuery = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

    void LoadList();
    void BtnOkClick();
    void BtnDeleteClick();
    void BtnCancelClick();
};

inline QPointer<TFmSelectRec> FmSelectRec;
