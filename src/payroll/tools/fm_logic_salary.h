#pragma once

#include "core/modules/module_registry.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/tools/item_logic_store.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "工资项目逻辑处理工具": a floor applied to one item of the month handed
// over, the results written into another item. Opened modally by the payroll
// window; it ends with OK only through an import with ChB_AutoCount ticked,
// upon which the payroll window recomputes the month.
class TFmlogicSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFmlogicSalary(QWidget *parent = nullptr);

    // The month handed over: the hidden labels by name.
    void ApplyArgs(const ModuleArgs &args);

    // Fills the list from the month's rows of the department subtree; false
    // after a failing query (already told).
    bool LoadSourceValues(const QString &month, int batchNo, int suitNo, const QString &deptCode, int position);
    // The floor over the ticked rows of the list.
    void ApplyBaseRule(QTreeWidget *list);
    // Writes the ticked rows' results into the item at `position`, telling
    // each refused row; false when the engine failed and nothing was written,
    // or when the month's rows no longer hold what the list shows (another
    // copy changed or deleted one): then the box, and the list read again.
    bool SaveLogicValue(const QString &month, int batchNo, int suitNo, int position);

    // --- handlers
    void FormShow();
    void BtnGetDataClick();
    void BtnProcessClick();
    void BtnImportClick();
    void SelectAllClick();
    void InvertClick();
    void LV_MainColumnClick(int column);
    void CbB_ItemChange();
    void SpinEdit_BaseChange();

    // Hidden labels preset by the opener.
    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QLabel *Lbl_Posit = nullptr;

    QComboBox *CbB_ItemFirst = nullptr;
    QSpinBox *SpinEdit_Base = nullptr;
    QComboBox *CbB_Item = nullptr;
    QCheckBox *ChB_AutoCount = nullptr;
    QPlainTextEdit *Memo_Help = nullptr;
    QPushButton *Btn_GetData = nullptr;
    QPushButton *Btn_Process = nullptr;
    QPushButton *Btn_Import = nullptr;
    QToolButton *TBtn_Exit = nullptr;
    QToolButton *TBtn_SelectAll = nullptr;
    QToolButton *TBtn_Invert = nullptr;
    QTreeWidget *LV_Main = nullptr;

    int SortColumn = 0;
    bool SortAscending = true; // the first click sorts descending

protected:
    void showEvent(QShowEvent *event) override;

private:
    int suitNo() const;
    int batchNo() const;
    void paintRows();
    // The source item of the row as listed: its result is written only while the row holds it.
    QList<payroll::ItemAsRead> sourceAsRead(const QTreeWidgetItem *row) const;
    bool m_shown = false;
    // What the list was read from, and the rows read: an import checks them as stored.
    struct ListedSource {
        payroll::SalaryMonth month;
        QString deptCode;
        int position = 0;
        QList<payroll::LogicSourceRow> rows;
    };
    std::optional<ListedSource> m_listed;
};

inline QPointer<TFmlogicSalary> FmlogicSalary;
