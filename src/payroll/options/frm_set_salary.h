#pragma once

#include "core/modules/module_registry.h"
#include "payroll/options/payroll_options.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "工资设置": the current user's salary list options, this computer's salary
// print settings and the company's pay cut-off day, each page loaded when it
// is shown and saved by "保存" while it is the active page.
class TFrmSetSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetSalary(QWidget *parent = nullptr);

    // "PC_Main.ActivePageIndex" of the opener.
    void applyArgs(const ModuleArgs &args);

    void FormShow();
    void PC_MainChange();
    void BBtn_SaveClick();
    void Btn_DefaultClick();

    // --- page "工资单设置"
    bool EnsureUserRows(const QString &userId);
    void AddIniRow(const QString &userId, const payroll::SalaryListOption &option);
    bool GetFlag(const QString &userId, const QString &key);
    bool SetFlag(const QString &userId, const QString &key, bool on);
    // --- page "工资打印设置"
    void LoadPrintSettings();
    void SavePrintSettings();
    // --- page "计时计件工资结算日"
    bool LoadCutoffDay(int kind); // false: could not be read (told)
    bool SaveOptionRow(int id, int kind, const QString &day);

    enum Page { ListPage = 0, PrintPage = 1, CutoffPage = 2 };

    QTabWidget *PC_Main = nullptr;
    QList<QCheckBox *> OptionBoxes; // in the order of payroll::salaryListOptions()
    QSpinBox *SE_P_sItemwidth = nullptr;
    QSpinBox *SE_P_sItemHeight = nullptr;
    QSpinBox *SE_P_sItemNewline = nullptr;
    QSpinBox *SE_P_sItemFont = nullptr;
    QLineEdit *Edt_P_TitleCM = nullptr;
    QSpinBox *SE_Space = nullptr;
    QCheckBox *ChB_SysSalaryPrint = nullptr;
    QComboBox *Edt_Point = nullptr;
    QComboBox *CbB_CondText = nullptr;
    QComboBox *CbB_Desc = nullptr;
    QPushButton *Btn_Default = nullptr;
    QSpinBox *Edt_MonthDay = nullptr;
    QLabel *Lbl_CountSalaryMonthDay = nullptr;
    QPushButton *BBtn_Save = nullptr;
    QPushButton *BBtn_Close = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildListPage();
    QWidget *buildPrintPage();
    QWidget *buildCutoffPage();
    payroll::SalaryPrintSettings shownPrintSettings() const;
    void showPrintSettings(const payroll::SalaryPrintSettings &settings);

    bool m_shown = false;
    int m_readPage = -1; // the page whose values were last read
    platform::RowVersion m_cutoffVersion; // the cut-off row as last read or saved
};

inline QPointer<TFrmSetSalary> FrmSetSalary;
