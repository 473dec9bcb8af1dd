#pragma once

#include "core/rights/operation_rights.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class RecordFieldBinder;

namespace platform {
class DateMaskEdit;
class RecordSet;
} // namespace platform

// The modal editor of one evaluation, on the data module's record set
// ADOQryEvaluate, which the opener prepares (an existing row, or a new one
// appended). The evaluated employee is chosen here for a new row only; the
// other boxes show and edit the row's fields.
class TFrmEditEvaluate_f : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditEvaluate_f(QWidget *parent = nullptr);
    ~TFrmEditEvaluate_f() override;

    int RecId = 0; // as the opener handed it; the record set holds the row

    bool CanNew = false;
    bool CanEdit = false;
    bool CanDelete = false;
    bool CanExport = false;
    bool CanPrint = false;
    bool CanReserve1 = false;
    bool CanReserve2 = false;

    QLabel *LblTitle = nullptr;
    QLineEdit *cbEmply = nullptr; // property "Tag": the chosen employee's id, -1 for none
    QToolButton *btnSelectEmply = nullptr;
    QLineEdit *Edt_EmNo = nullptr;
    QLineEdit *Edt_Dept = nullptr;
    QComboBox *DBEvaluateTopic = nullptr; // entries carry their iBaseInfoID
    QPlainTextEdit *DBEvaluateContent = nullptr;
    QPlainTextEdit *DBEvaluateReason = nullptr;
    platform::DateMaskEdit *DBTime = nullptr;
    QComboBox *Edt_EvaluateMan = nullptr;
    QToolButton *btnSelectMan = nullptr;
    QPlainTextEdit *DBMemo = nullptr;
    QCheckBox *ChB_SearchByEmName = nullptr;
    QCheckBox *ChB_SearchByEmNo = nullptr;
    QPushButton *BtnSaveAndNew = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    int EmplyTag() const;
    void SetEmplyTag(int id);

    void FormShow();
    void LoadUserRights();
    bool SaveEvaluate();
    void FormCloseQuery(bool &canClose);

    // Handlers.
    void btnOKClick();
    void BtnSaveAndNewClick();
    void btnCloseClick();
    void btnSelectEmplyClick();
    void btnSelectManClick();
    // Enter in the number or the name box: the look-up while its check box is
    // ticked; true when it found nobody (Enter then stays in the box).
    bool Edt_EmNoEnter();
    bool cbEmplyEnter();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::RecordSet &records() const;
    void buildControls();
    bool saveChecked();
    bool lookUp(QLineEdit *typedBox, int mode);
    void setEmployeeBoxesEnabled(bool enabled);
    void errorBox(const QString &text);

    RecordFieldBinder *m_binder = nullptr;
};

inline QPointer<TFrmEditEvaluate_f> FrmEditEvaluate_f;
