#pragma once

#include "platform/db/row_version.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// "工资备注": a small tool window that stays on top beside the payroll
// window and edits the salary memo of the employee selected in its list,
// employee after employee. The tag of Lbl_EmName holds the employee's id.
class TFmEditSalaryMemo : public QWidget {
    Q_OBJECT
public:
    explicit TFmEditSalaryMemo(QWidget *parent = nullptr);

    int EmployeeId() const;
    void SetEmployeeId(int employeeId);

    // Shows the employee's name and memo ("|" and nothing when there is none).
    void LoadMemo(int employeeId);
    // Stores the box's text; false after a failure (told, the text kept), or
    // when another copy changed the memo or deleted the employee since it
    // was read (the one box, and the memo read again).
    bool SaveMemo(int employeeId);

    // --- handlers
    void BtnSaveClick();
    void BtnNextClick();
    void BtnPriorClick();
    // The payroll list's selection changed: edit the selected employee.
    void FollowSalaryList();

    QLabel *Lbl_EmName = nullptr;
    QLineEdit *Edt_Memo = nullptr;
    QPushButton *Btn_Save = nullptr;
    QPushButton *Btn_Close = nullptr;
    QPushButton *Btn_Prior = nullptr;
    QPushButton *Btn_Next = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::RowVersion m_read; // the memo shown, as read
    // Selects the next (+1) or previous (-1) employee row of the payroll list.
    void step(int direction);
};

inline QPointer<TFmEditSalaryMemo> FmEditSalaryMemo;
