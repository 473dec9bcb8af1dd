#pragma once

#include "payroll/suits/suit_store.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmEditItem;

// The set window "工资账套维护": account sets on the left, the selected set's
// items on the right. One instance in FrmSuit; rules live in SuitStore.
class TFrmSuit : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSuit(QWidget *parent = nullptr);

    void FormShow();
    // False (after its box) when the read failed: the sets stay listed.
    bool LoadSuits();
    void LoadItems();
    // The selected set's number and name (0 and empty when none).
    int SelectedSuitNo() const;
    QString SelectedSuitName() const;
    void SelectSuit(int suitNo);
    void SelectItemRow(int row);

    // Handlers.
    void TBtnNewSuitClick();
    void NsEditClick();
    void NsDeletClick();
    void TBtnNewItemClick();
    void NiEditItemClick();
    void NiDeletClick();
    void ChB_AllowMoveItemClick();
    void TBtn_MoveUPClick();
    void TBtn_MoveDownClick();
    void SBtn_PrintItemClick();

    // The title of the item list's print.
    static QString PrintTitle(const QString &suitName);

    QPushButton *TBtn_Close = nullptr;
    QPushButton *TBtnRush = nullptr;
    QPushButton *TBtnNewSuit = nullptr;
    QPushButton *TBtnNewItem = nullptr;
    QPushButton *TBtn_MoveUP = nullptr;
    QPushButton *TBtn_MoveDown = nullptr;
    QToolButton *SBtn_PrintItem = nullptr;
    QCheckBox *ChB_AllowMoveItem = nullptr;
    QTreeWidget *LV_Suit = nullptr;
    QTreeWidget *LViewSalaryItem = nullptr;
    QMenu *PMenuSuit = nullptr;
    QMenu *PMenuItem = nullptr;
    QLabel *StatusCount = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openItemDialog(QTreeWidgetItem *row);
    void moveItem(int step, const QString &caption);
    void showSuitImages();
    payroll::SalaryItemRow rowContent(int row) const;
    payroll::SuitEntry readSuit(int suitNo) const;
    payroll::SalaryItemRow readItem(int itemNo) const;

    payroll::SuitStore m_store;
    // The sets and the chosen set's items as last read, for the saves' check.
    QList<payroll::SuitEntry> m_suits;
    QList<payroll::SalaryItemRow> m_items;
};

inline QPointer<TFrmSuit> FrmSuit;
