#pragma once

#include "payroll/entry/salary_entry_store.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <array>

class QFontMetrics;
class QLabel;
class QLineEdit;
class QPushButton;

// The card entry "录入工资": one box per item of the month for one employee,
// saved through the formula engine, stepping through the month's employees.
class TFrmSalaryInput : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSalaryInput(QWidget *parent = nullptr);

    // Where item i (from 0) has its box, for boxes `boxWidth` wide.
    static QRect EntryBoxRect(int index, int boxWidth);
    // Wide enough to show the widest amount in SalaryNumberMask whole.
    static int BoxWidth(const QFontMetrics &metrics);
    // Whether a typed character may go into a box holding `text`.
    static bool AcceptsKey(const QString &text, QChar ch);

    // --- steps of opening, public for the opener and tests
    void FormShow();
    bool LoadItemNames();
    void BuildEntryBoxes();
    // False when the row could not be read (after the box) or is gone (RowGone).
    bool LoadEmployeeValues();
    bool LoadMonthEmployees();

    // --- handlers
    void BitBtnSaveClick();
    void BitBtnNextEmClick();
    void BitBtnEMPrivClick();

    payroll::SalaryMonth Month() const;

    // --- state
    int ItemCount = 0;
    // The employee shown has no row of the month (another computer deleted
    // it, or moved it to another set or batch): his boxes stay empty and
    // nothing can be saved.
    bool RowGone = false;
    QList<payroll::SalaryMonthItem> MonthItems;
    std::vector<payroll::MonthEmployee> Employees;
    std::array<QLineEdit *, payroll::MaxSalaryItems> ValueBoxes{};
    std::array<QLabel *, payroll::MaxSalaryItems> NameLabels{};

    // --- preset by the opener
    QLabel *LabelSuitNo = nullptr;
    QLabel *LabelbatchNo = nullptr;
    QLabel *LabelsDate = nullptr;
    QLabel *LblDeptNo = nullptr;
    QLabel *LabelIEmplyID = nullptr;
    QLabel *Lbl_EmNo = nullptr;
    QLabel *Lbl_EmName = nullptr;

    QWidget *Pnl_Boxes = nullptr;
    QPushButton *BitBtnEMPriv = nullptr;
    QPushButton *BitBtnNextEm = nullptr;
    QPushButton *BitBtnSave = nullptr;
    QPushButton *BitBtnClose = nullptr;
    QLabel *SB_ItemCount = nullptr;
    QLabel *SB_Saved = nullptr; // tells that the card was saved

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::RowVersion m_rowVersion; // the employee's row as last read or saved, for the save's check
    // Saves the card; false when the save was refused (its box shown).
    bool saveCard();
    // The employee's row is gone: the one box, and the card closes.
    void closeOverGoneRow();
    void closeInItsLoop();
    // A save refused over another copy's change: the one box, then the
    // employees and the row read again (a row gone, or a month made anew,
    // closes the card).
    void readAgainAfterRefusal();
    void stepTo(int offset);
    void focusFirstBox();
    bool m_shown = false;
};

inline QPointer<TFrmSalaryInput> FrmSalaryInput;
