#pragma once

#include "core/modules/module_registry.h"
#include "wages_reports/transfer/wage_transfer.h"

#include <QDialog>
#include <QPointer>

class QDateEdit;
class QLabel;
class QToolButton;
class QTreeWidget;

// "计件工资" / "计时工资": the piece-rate or time-wage totals of a date range,
// per employee of the department who is a row of the payroll window's list,
// written into that item of the payroll window's month. Opened modally by
// the payroll window; it ends with OK after a transfer, so that the month is
// recomputed. One class serves both kinds, registered under the two names
// TFrmInportCountSalary and TFrmInportTimeSalary.
class TFrmInportWageSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInportWageSalary(wages_reports::WageKind kind, QWidget *parent = nullptr);

    wages_reports::WageKind kind() const { return m_kind; }
    // The month handed over (the hidden labels by name).
    void ApplyArgs(const ModuleArgs &args);

    // Replaces the list by the totals of the subtree in the range, of the
    // employees listed by the payroll window. False when the totals could
    // not be read (the list then keeps its rows). The transfer writes only
    // while the totals stored are those listed: otherwise it is refused and
    // the list read again for what it was read for.
    bool ListWageTotals(const QString &deptNo, const QDate &begin, const QDate &end, QTreeWidget *list);

    // --- handlers
    void FormShow();
    void TBtn_RushClick();
    void BitBtn_InportClick();

    enum Column { NumberColumn, NameColumn, AmountColumn };

    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_Posit = nullptr;
    QLabel *Lbl_deptNo = nullptr;
    QToolButton *TBtn_Close = nullptr;
    QToolButton *TBtn_Rush = nullptr;
    QToolButton *BitBtn_Inport = nullptr;
    QDateEdit *DTP_BeginDate = nullptr;
    QDateEdit *DTP_EndDate = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *StatusCount = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int itemPosition() const;

    wages_reports::WageKind m_kind;
    bool m_shown = false;
    // What the list shows was read for (not the dates as they stand since).
    wages_reports::WageTotalsListing m_listed;
};

inline QPointer<TFrmInportWageSalary> FrmInportCountSalary;
inline QPointer<TFrmInportWageSalary> FrmInportTimeSalary;

// Registers TFrmInportCountSalary and TFrmInportTimeSalary.
void RegisterWageTransferWindows();
