#pragma once

#include "core/modules/module_registry.h"
#include "payroll/tax/frm_tax_window.h"
#include "payroll/tax/month_tax_store.h"
#include "payroll/tax/tax_brackets.h"

#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "特殊税或业绩工资计算器（用户可自定义）": B = (A - C) x rate - quick
// deduction with a bracket table the user keeps, for one typed amount or for
// every employee of a salary month (source item A, target item B, C the
// threshold and at the same time the name of the bracket table).
class TFrmPerTaxExtra : public TaxWindow {
    Q_OBJECT
public:
    explicit TFrmPerTaxExtra(QWidget *parent = nullptr);

    // The opener's hidden labels and "Control.Property" keys.
    void applyArgs(const ModuleArgs &args);

    void FormShow() override;
    void BBtn_CountClick();
    void BBtn_RefreshClick();
    // The table names and the table chosen read again; false when a read failed.
    bool readCessTablesAgain();
    void BBtn_RefreshCountClick();
    void BBtn_ImportClick();
    void N_AddClick();
    void N_EditClick();
    void N_DeleteClick();
    void LV_CessListDblClick();
    void CbB_LevelSalaryChange();
    void CbB_SalaryItemChange();
    void CbB_CessItemChange();

    // Fills the box with the table names, the first chosen; false (after the
    // message) when they cannot be read.
    bool LoadCessTableNames(QComboBox *box);
    // Fills the bracket list with the table's brackets; on failure the list
    // keeps its rows.
    bool LoadCessTable(QTreeWidget *list, const QString &name);
    bool LoadExtraIncome(const QString &date, int batchNo, int posit, const QString &deptNo, int suitNo);
    void CountAllExtraTax();
    payroll::tax::EmployeeWrite SaveExtraTaxRow(const QTreeWidgetItem *row, int position) const;
    // The rate in percent of the amount's bracket; sets QuickDeduct and
    // selects the bracket (rate 0, deduction 0 and no selection when none).
    long double GetExtraTaxRate(long double amount);
    bool DeleteCessRow(int id);

    QComboBox *CbB_SalaryItem = nullptr;
    QLineEdit *Edt_Salary = nullptr;
    QComboBox *CbB_CessItem = nullptr;
    QLineEdit *Edt_PerTax = nullptr;
    QComboBox *CbB_LevelSalary = nullptr;
    QPushButton *BBtn_Count = nullptr;
    QPushButton *BBtn_Exit = nullptr;
    QPushButton *BBtn_Refresh = nullptr;
    QLabel *Lbl_Formula = nullptr;
    QLabel *Lbl_EmName = nullptr;
    QTreeWidget *LV_CessList = nullptr;
    QMenu *PM_Cess = nullptr;
    QAction *N_Add = nullptr;
    QAction *N_Edit = nullptr;
    QAction *N_Delete = nullptr;

    QPushButton *BBtn_RefreshCount = nullptr;

    // Columns of LV_PerTax.
    enum Column { ColId = 0, ColName = 1, ColSource = 2, ColTarget = 3, ColFurther1 = 4, ColFurther2 = 5 };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLeftPanel();
    void buildRightPanel();
    void applyRememberedChoices();
    QTreeWidgetItem *selectedBracket() const;
    // Runs the bracket editor for the id ("0": a new bracket) and reloads the
    // list; where that read fails, the brackets the editor saved to the table
    // listed are shown as stored.
    void editBracket(int id, const QString &caption);
    void putInBracket(const payroll::tax::TaxBracket &bracket);
    QString missingItemText(const QString &itemName) const;

    QList<payroll::tax::TaxBracket> m_brackets; // the rows of LV_CessList
    QString m_listedTable;                      // the table whose brackets they are
};

extern QPointer<TFrmPerTaxExtra> FrmPerTaxExtra;
