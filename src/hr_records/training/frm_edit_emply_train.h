#pragma once

#include "hr_records/training/frm_train_editor_base.h"
#include "platform/db/row_version.h"

class QToolButton;

// The modal editor of one employee's training row: the texts copied from
// the item, adjusted for him, and his personal remark.
class TFrmEditEmplyTrain : public TrainEditorDialog {
    Q_OBJECT
public:
    explicit TFrmEditEmplyTrain(QWidget *parent = nullptr);

    int TrainID = 0; // the row's two keys, set by the opener
    int EmplyID = 0;

    QLineEdit *edtEmply = nullptr;
    QToolButton *btnSelectEmply = nullptr;
    QPlainTextEdit *memPerson = nullptr;

    void FormShow();
    void LoadEmplyTrain();
    // True when the row was written.
    platform::Done SaveEmplyTrain();

    // Handlers.
    void btnOKClick();

protected:
    void firstShown() override { FormShow(); }

private:
    platform::RowVersion m_version; // the row as read or last saved, for the save's check
    void buildControls();
};
