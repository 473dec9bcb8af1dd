#pragma once

#include "payroll/tax/cess_store.h"
#include "platform/db/row_version.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The bracket editor "新增税率" / "编辑税率表": one row of a user's bracket
// table. The caller sets Lbl_ID ("0" for a new row, else the row's id), the
// caption and, for a new row, Edt_ini; calls FormShow; shows it modally.
class TFrmEditCess : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditCess(QWidget *parent = nullptr);

    void FormShow();
    void BBtn_NewClick();
    void BBtn_SaveClick();

    // Fills the boxes from the row; false (after the message) when it cannot be read.
    bool LoadCessRow(int id);

    QSpinBox *SE_Rank = nullptr;
    QLineEdit *Edt_begin = nullptr;
    QLineEdit *Edt_End = nullptr;
    QLineEdit *Edt_cess = nullptr;
    QLineEdit *Edt_QuickDec = nullptr;
    QLineEdit *Edt_ini = nullptr;
    QLabel *Lbl_ID = nullptr;
    QPushButton *BBtn_New = nullptr;
    QPushButton *BBtn_Save = nullptr;
    QPushButton *BBtn_Close = nullptr;

    // The rows saved while it was shown, as stored (a row saved again as
    // saved last), for the list behind it to show where it cannot read again.
    QList<payroll::tax::CessRow> Saved;

private:
    // An emptied box gets "0.00" when it is left.
    void zeroWhenEmpty(QLineEdit *edit);

    platform::RowVersion m_version; // the shown row as loaded or last saved
};
