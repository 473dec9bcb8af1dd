#pragma once

#include "hr_records/training/frm_train_editor_base.h"
#include "platform/db/row_version.h"

#include <QLineEdit>

// The cost box: digits and one "."; the first digit typed into the empty box
// fills it with "0.00" and replaces its leading "0".
class TrainMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TrainMoneyEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The modal editor of one training item. It stays open after a save; "增加"
// starts a new item that keeps the dates and the cost.
class TFrmEditTrain : public TrainEditorDialog {
    Q_OBJECT
public:
    explicit TFrmEditTrain(QWidget *parent = nullptr);

    int TrainID = 0; // the item edited, 0 while it is new

    TrainMoneyEdit *mEdtMoney = nullptr;
    QPushButton *btnNew = nullptr;

    void LoadTrain();
    // True when the item was stored.
    platform::Done SaveTrain();

    // Handlers.
    void btnOKClick();
    void btnNewClick();

protected:
    void firstShown() override { LoadTrain(); }

private:
    platform::RowVersion m_version; // the row as read or last saved, for the save's check
    void buildControls();
};
