#pragma once

#include "payroll/suits/formula_editing.h"
#include "payroll/suits/suit_store.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The formula editor "公式编辑": one item's formula is put together from the
// set's items and the keypad, tested and saved. The opener sets ItemNo,
// SuitNo and the item's name, calls LoadFormula() and shows it modally.
class TFrmEditFormula : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditFormula(QWidget *parent = nullptr);

    QString ItemNo;
    QString SuitNo;

    // Lists the items and takes in the current formula; false (after the
    // message) when the item does not exist.
    bool LoadFormula();

    void LV_ItemDblClick(QTreeWidgetItem *item);
    void SymbolClick(const QString &symbol);
    void BBT_SaveClick();
    void BBT_UndoClick();
    void BBT_ClearClick();

    const payroll::FormulaEditing &Editing() const { return m_editing; }

    QLabel *LabelItem = nullptr;
    QPlainTextEdit *MemoFormula = nullptr;
    QTreeWidget *LV_Item = nullptr;
    QWidget *PanelSymbl = nullptr;
    QPushButton *BBT_Save = nullptr;
    QPushButton *BBT_Undo = nullptr;
    QPushButton *BBT_Clear = nullptr;
    QPushButton *BBT_Exit = nullptr;

private:
    void showEditing();

    payroll::SuitStore m_store;
    payroll::FormulaEditing m_editing;
    payroll::SalaryItemRow m_item; // the item as read or last saved, for the save's check
};
