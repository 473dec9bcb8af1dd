#pragma once

#include "payroll/month/salary_month.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;
class QTreeWidget;

// What the two tax windows share: the amount panel on the left and the
// month's list on the right, the hidden labels with the salary month the
// opener hands over, the quick deduction of the bracket last taken, and
// FormShow at the first show the program makes.
class TaxWindow : public QDialog {
    Q_OBJECT
public:
    virtual void FormShow() = 0;

    long double QuickDeduct = 0;

    QWidget *Pnl_Left = nullptr;
    QWidget *Pnl_Right = nullptr;
    QPushButton *BBtn_Import = nullptr;
    QTreeWidget *LV_PerTax = nullptr;

    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_Posit = nullptr;
    QLabel *Lbl_DeptNo = nullptr;

protected:
    using QDialog::QDialog;

    // The hidden labels made and the built panels placed side by side.
    void placePanelsAndLabels();
    payroll::SalaryMonth month() const;
    // The column of the item in the month's salary list (see getItemColumnIndex).
    int itemPosition(const QString &itemName) const;

    void showEvent(QShowEvent *event) override;

    bool m_shown = false; // FormShow has run
};
