#pragma once

#include "core/modules/module_registry.h"
#include "statistics_import/reminders/reminder_queries.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class QTreeWidget;

// "导入补贴": one fixed amount for the employees whose birthday falls in
// the chosen month, written into one item of the payroll window's month.
// Opened modally by the payroll window; it ends with OK when the month is
// to be recomputed.
class TFmBirhtDaySub : public QDialog {
    Q_OBJECT
public:
    explicit TFmBirhtDaySub(QWidget *parent = nullptr);

    // The month handed over (the hidden labels by name).
    void ApplyArgs(const ModuleArgs &args);

    // Replaces the list by the birthdays of month MM (the only kind this
    // window lists is 21, over the whole company).
    void ListEventPeople(QTreeWidget *List, const QString &D, int ReminderKind, const QString &DeptNo,
                         const QString &DD, const QString &MM, const QString &Y);

    // --- handlers
    void FormShow();
    void TBtn_RushClick();
    void SBtn_CountClick();
    void SBtn_InportClick();
    void SBtn_SelAClick();
    void SBtn_SelArClick();
    void CbB_ItemChange();
    void CbB_PriceChange();
    void MMN_P_EMlistClick();
    void MMN_P_EMlistExcelClick();
    void LV_MainColumnClick(int column);

    enum Column { NameColumn, NumberColumn, DeptColumn, BirthDayColumn, InTimeColumn, OutTimeColumn, AmountColumn };

    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QComboBox *CbB_Month = nullptr;
    QComboBox *CbB_Day = nullptr;
    QComboBox *CbB_Price = nullptr;
    QComboBox *CbB_Item = nullptr;
    QCheckBox *ChB_AutoCount = nullptr;
    QToolButton *TBtn_Rush = nullptr;
    QToolButton *SBtn_Count = nullptr;
    QToolButton *SBtn_Inport = nullptr;
    QToolButton *SBtn_SelA = nullptr;
    QToolButton *SBtn_SelAr = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QToolButton *TBtn_Close = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *StatusCount = nullptr;

    int SortColumn = -1;
    bool SortAscending = true;

protected:
    void showEvent(QShowEvent *event) override;

private:
    statistics_import::ReminderDate chosenDate() const;

    bool m_shown = false;
};

inline QPointer<TFmBirhtDaySub> FmBirhtDaySub;
