#pragma once

#include "payroll/suits/suit_store.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The item dialog "工资项目": creates or edits one item of a set and opens
// the formula editor. The set window presets LabelSuitNo, LabelItemNo ("0"
// for a new item) and, for an existing item, name, value and kind.
class TFrmEditItem : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditItem(QWidget *parent = nullptr);

    // Fills the name list from code list 201.
    void FormShow();
    void BBT_OKClick();
    void BtnFormulaClick();

    QLabel *LabelSuitNo = nullptr;
    QLabel *LabelItemNo = nullptr;
    // The item as the set window read it (an edit), for the save's check.
    payroll::SalaryItemRow Read;
    QComboBox *ComboBoxFormula = nullptr;
    QLineEdit *EdtItemValue = nullptr;
    QRadioButton *RBtnAdd = nullptr;
    QRadioButton *RBtnDec = nullptr;
    QPushButton *BBT_OK = nullptr;
    QPushButton *BBT_Cancel = nullptr;
    QPushButton *BtnFormula = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    payroll::SalaryItemRow itemAsRead() const;
    int suitNo() const;
    int itemNo() const;
    // The empty-name test; the trimmed name, or empty after the message.
    QString checkedName();
    // The new item's duplicate test, limit and insertion (with the net-pay
    // renumbering); its number, 0 when refused or failed.
    int insertNewItem(const QString &name);

    payroll::SuitStore m_store;
};
