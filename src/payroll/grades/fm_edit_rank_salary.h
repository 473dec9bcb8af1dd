#pragma once

#include "platform/db/row_version.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "编辑工资等级": the name and amount of one salary grade. The caller sets the
// grade's id (0 for a new grade) before showing it modally; "确定" closes it
// with OK in every case, after a refusal too, and the caller reloads its list.
class TFmEditRankSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFmEditRankSalary(QWidget *parent = nullptr);

    // The grade edited, carried in Edt_SalaryRank's tag.
    void SetGradeId(int id);
    int GradeId() const;

    // --- handlers
    // Fills the boxes from the grade with the id set (nothing for a new one);
    // the caller runs it before showing the dialog.
    void FormShow();
    void Btn_OkClick();

    QLineEdit *Edt_SalaryRank = nullptr;
    QLineEdit *Edt_Price = nullptr;
    QPushButton *Btn_Ok = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::RowVersion m_read; // the grade as FormShow read it
};
