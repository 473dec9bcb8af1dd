#pragma once

#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform {
class DateMaskEdit;
}

// The modal editor of one employee's training row: the texts copied from
// the item, adjusted for him, and his personal remark.
class TFrmEditEmplyTrain : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditEmplyTrain(QWidget *parent = nullptr);

    int TrainID = 0; // the row's two keys, set by the opener
    int EmplyID = 0;

    QLabel *LblTitle = nullptr;
    QLineEdit *edtEmply = nullptr;
    QToolButton *btnSelectEmply = nullptr;
    QLineEdit *edtTrainTitle = nullptr;
    platform::DateMaskEdit *medtBeginDate = nullptr;
    platform::DateMaskEdit *medtEndDate = nullptr;
    QPlainTextEdit *memTrainContent = nullptr;
    QLineEdit *edtTrainer = nullptr;
    QPlainTextEdit *memResult = nullptr;
    QPlainTextEdit *memPerson = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void LoadEmplyTrain();
    // True when the row was written.
    platform::Done SaveEmplyTrain();

    // Handlers.
    void btnOKClick();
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
