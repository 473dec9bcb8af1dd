#pragma once

#include "core/modules/module_registry.h"
#include "payroll/tax/frm_tax_window.h"
#include "payroll/tax/month_tax_store.h"
#include "payroll/tax/tax_brackets.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "个人所得税计算": the personal income tax of one typed amount, or of every
// employee of a salary month, written back into the month's items. TaxMode 0
// is the monthly tax, 1 the year-end bonus tax.
class TFrmPerTax : public TaxWindow {
    Q_OBJECT
public:
    explicit TFrmPerTax(QWidget *parent = nullptr);

    // The opener's settings: "TaxMode", "BonusItemPos", the hidden labels and
    // the "Control.Property" keys.
    void applyArgs(const ModuleArgs &args);

    void FormShow() override;
    void BBtn_CountClick();
    void BBtn_RefreshClick();
    void BBtn_SelectAllClick();
    void BBtn_InvertClick();
    void BBtn_CountAllClick();
    void BBtn_ImportClick();
    void RBtn_PPtaxClick();
    void RBtn_CPtaxClick();
    void ChB_PerTaxRateInputClick();
    void CbB_LevelSalaryChange();

    // Fills the list from the month; false (after the message) when the query fails.
    bool LoadMonthIncome(const QString &date, int batchNo, int posit, const QString &deptNo, int suitNo);
    void CountAllPerTax(int taxMode);
    // The values of one row as the import writes them.
    payroll::tax::EmployeeWrite SavePerTaxRow(const QTreeWidgetItem *row, int taxPos, int grossPos,
                                              int ratePos) const;
    // The rate in percent of the amount's bracket; sets QuickDeduct and
    // selects the bracket (0 and no selection when none is taken).
    long double GetTaxRate(long double amount);

    int TaxMode = 0;
    int BonusItemPos = -1;
    QLineEdit *Edt_Salary = nullptr;
    QLabel *Lbl_SalaryNzj = nullptr;
    QLineEdit *Edt_SalaryNzj = nullptr;
    QLabel *Lbl_PerTax = nullptr;
    QLineEdit *Edt_PerTax = nullptr;
    QComboBox *CbB_LevelSalary = nullptr;
    QPushButton *BBtn_Count = nullptr;
    QPushButton *BBtn_Exit = nullptr;
    QLabel *Lbl_funInfo = nullptr;
    QLabel *Lbl_EmName = nullptr;
    QTreeWidget *LV_CessList = nullptr;

    QRadioButton *RBtn_PPtax = nullptr;
    QRadioButton *RBtn_CPtax = nullptr;
    QCheckBox *ChB_PerTaxRateInput = nullptr;
    QPushButton *BBtn_Refresh = nullptr;
    QPushButton *BBtn_SelectAll = nullptr;
    QPushButton *BBtn_Invert = nullptr;
    QPushButton *BBtn_CountAll = nullptr;

    // Columns of LV_PerTax.
    enum Column { ColNo = 0, ColName = 1, ColIncome = 2, ColTax = 3, ColExtra = 4, ColRate = 5 };

private:
    // After an import refused over another copy's change: the list read
    // again as it was read before, and computed.
    void readListAgain();
    void buildLeftPanel();
    void buildRightPanel();
    void fillBracketList();
    long double threshold() const;
    void setColumn(int column, const QString &caption, int width);
};

extern QPointer<TFrmPerTax> FrmPerTax;
