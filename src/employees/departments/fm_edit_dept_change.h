#pragma once

#include "employees/departments/dept_store.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform {
class CheckedDateEdit;
}

// The editor "部门以及领导成员变动" of one department or leader change. The
// caller presets EDt_No and Edt_Dept for a new record or sets RecordId to
// edit one, then shows it modally and releases it. Saving replaces the
// record and keeps the editor open.
class TFmEditDeptChange : public QDialog {
    Q_OBJECT
public:
    explicit TFmEditDeptChange(QWidget *parent = nullptr);

    int RecordId = 0;
    // The record as read or last saved (empty for a new one), for the save's check.
    platform::RowVersion RecordVersion;

    void LoadDeptChange(int id);
    bool SaveDeptChange(int id);
    // sNo of the first department of that name, empty when none; a failed
    // lookup is told and gives `ok` false.
    QString LookupDeptNo(const QString &name, bool *ok = nullptr);
    void ClearForNew();

    // Handlers.
    void FormShow();
    void BBT_SaveClick();
    void SBtn_DeptClick();
    void SBtn_DeptConfirmClick();
    void SBtn_EmConfirmClick();

    platform::CheckedDateEdit *DTP_Date = nullptr;
    QComboBox *CbB_ChangeType = nullptr;
    QLineEdit *EDt_No = nullptr;
    QLineEdit *Edt_Dept = nullptr;
    QToolButton *SBtn_Dept = nullptr;
    QLineEdit *Edt_Mgr = nullptr;
    QComboBox *CbB_Edt_MgrTitle = nullptr;
    QLineEdit *Edt_EmConfirm = nullptr;
    QToolButton *SBtn_EmConfirm = nullptr;
    QLineEdit *Edt_DeptConfirm = nullptr;
    QToolButton *SBtn_DeptConfirm = nullptr;
    QPlainTextEdit *Memo_Main = nullptr;
    QPushButton *BBT_Save = nullptr;
    QPushButton *BBT_Close = nullptr;
    QPushButton *BBT_New = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    employees::DeptStore m_store;
    bool m_shown = false;
};
