#pragma once

#include "core/modules/module_registry.h"
#include "payroll/month/salary_month.h"
#include "wages_reports/report/salary_print_choice.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

// "自定义工资打印": the columns to print (ticked rows of LV_Main: the employee
// columns of the layout mode, then the month's items), their widths, sizes,
// mask, paper and texts of one salary print, and the store of those settings.
// Its opener sets the layout mode and the month, shows it modally, reads the
// controls after OK and releases it.
class TFmSalaryPrintSet : public QDialog {
    Q_OBJECT
public:
    explicit TFmSalaryPrintSet(QWidget *parent = nullptr);

    // "LayoutMode" (LV_Main's tag), "ItemSql" (a payroll::SalaryMonth) and
    // "Title" (Edt_P_Title) of the opener.
    void applyArgs(const ModuleArgs &args);

    // Columns of LV_Main: the caption, then the sub-items.
    enum Column { CaptionColumn = 0, FieldColumn = 1, TotalColumn = 2, WidthColumn = 3 };

    // Layout mode: 1 the nine fixed employee rows, 0 the employee columns
    // chosen for the salary list.
    int LayoutMode = 0;
    // The month whose items are listed; none lists no item rows.
    std::optional<payroll::SalaryMonth> ItemSql;

    void ReadSettings();
    void WriteSettings();
    // Refills LV_Main (and the width row when custom widths are on).
    void FormShow();
    void FillWidthRow();

    void SBtn_SelectAllClick();
    void SBtn_ReSelectAllClick();
    void BitBtn_SaveClick();
    void BitBtn_CloseClick();
    void SBtn_BackToPrintClick();
    void BitBtn_SavePrSetClick();
    void ChB_SysSalaryPrintClick();
    void ChB_ItemWidthByCustClick();
    void SBtn_RushItemRushClick();

    // The values of the controls for this print.
    wages_reports::DialogPrintSettings dialogSettings() const;

    // Creates the dialog for a salary sheet or pay slip print (layout mode
    // 1), shows it modally and releases it: its values after OK, nothing
    // after Cancel.
    static std::optional<wages_reports::DialogPrintSettings> AskForPrint(const payroll::SalaryMonth &month,
                                                                         const QString &title = {});

    QPushButton *SBtn_SelectAll = nullptr;
    QPushButton *SBtn_ReSelectAll = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QPushButton *BitBtn_Save = nullptr;
    QCheckBox *ChB_SysSalaryPrint = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QSpinBox *SE_P_sItemwidth = nullptr;
    QSpinBox *SE_P_sItemHeight = nullptr;
    QSpinBox *SE_P_sItemNewline = nullptr;
    QSpinBox *SE_P_sItemFont = nullptr;
    QSpinBox *SE_Space = nullptr;
    QComboBox *Edt_Point = nullptr;
    QLineEdit *Edt_P_Title = nullptr;
    QCheckBox *ChB_P_Sign = nullptr;
    QLineEdit *Edt_P_TitleCM = nullptr;
    QLineEdit *Edt_P_ButtomCM = nullptr;
    QComboBox *CbB_PaperSize = nullptr;
    QComboBox *CbB_PageOrie = nullptr;
    QComboBox *CbB_CondText = nullptr;
    QComboBox *CbB_Desc = nullptr;
    QPushButton *SBtn_BackToPrint = nullptr;
    QPushButton *BitBtn_SavePrSet = nullptr;
    QCheckBox *ChB_ItemWidthByCust = nullptr;
    QPushButton *SBtn_RushItemRush = nullptr;
    QTableWidget *LVSalaryTable = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addRow(const QString &caption, const QString &field, const QString &total);
    bool m_filled = false;
};

inline QPointer<TFmSalaryPrintSet> FmSalaryPrintSet;

// Registers the dialog with the module dispatcher (the payroll window's text
// prints reach it by its class name).
void RegisterSalaryPrintSetWindow();
