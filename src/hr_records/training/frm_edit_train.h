#pragma once

#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class DateMaskEdit;
}

namespace training_editor {
// The editors' information box ("提示").
void inform(const QString &text);
} // namespace training_editor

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
class TFrmEditTrain : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditTrain(QWidget *parent = nullptr);

    int TrainID = 0; // the item edited, 0 while it is new

    QLabel *LblTitle = nullptr;
    QLineEdit *edtTrainTitle = nullptr;
    platform::DateMaskEdit *medtBeginDate = nullptr;
    platform::DateMaskEdit *medtEndDate = nullptr;
    QPlainTextEdit *memTrainContent = nullptr;
    QLineEdit *edtTrainer = nullptr;
    TrainMoneyEdit *mEdtMoney = nullptr;
    QPlainTextEdit *memResult = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void LoadTrain();
    // True when the item was stored.
    platform::Done SaveTrain();

    // Handlers.
    void btnOKClick();
    void btnNewClick();
    void btnCloseClick();

    void reject() override; // Escape and the close box close as the close button does

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::RowVersion m_version; // the row as read or last saved, for the save's check
    void buildControls();
    bool m_saved = false;
    bool m_shown = false;
};
