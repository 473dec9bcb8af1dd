#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/tax/month_tax_store.h"

#include <functional>
#include <optional>
#include <vector>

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

    // The month's employees with their amounts (loadMonthIncome), kept as
    // the list shows them: an import writes only while they are so stored.
    std::vector<payroll::tax::MonthIncomeRow> readMonthIncome(const payroll::SalaryMonth &month, int position,
                                                              int secondPosition, const QString &deptCode);
    // Inside the import's transaction: the list read again as it was listed
    // (platform::RecordChangedError otherwise).
    std::function<void()> listedIncomeCheck() const;
    // The employee's amounts as listed, by position: his values are written
    // only while his row still holds them.
    QList<payroll::ItemAsRead> incomeAsRead(int employeeId) const;
    struct ListedIncome {
        payroll::SalaryMonth month;
        int position = 0;
        int secondPosition = -1;
        QString deptCode;
        std::vector<payroll::tax::MonthIncomeRow> rows;
    };
    std::optional<ListedIncome> m_listedIncome;

    bool m_shown = false; // FormShow has run
};
