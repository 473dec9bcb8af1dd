#pragma once

#include "core/modules/module_registry.h"
#include "wages_reports/salary_import/salary_item_import.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// "工资项目数据导入": salary item values of the payroll window's month from a
// workbook, each row naming an employee by name or number. Opened modally
// by the payroll window; it closes with OK once an import ran since the
// last read, so that the month is recomputed.
class TFmSalaryInput : public QDialog {
    Q_OBJECT
public:
    explicit TFmSalaryInput(QWidget *parent = nullptr);

    // The month handed over (the hidden labels by name).
    void ApplyArgs(const ModuleArgs &args);

    // The two passes over the workbook read once: the headings become the
    // list's columns, the matched rows its rows.
    bool ReadExcelHeader(const platform::SheetContent &sheet);
    void ReadExcelRows(const platform::SheetContent &sheet);

    // --- handlers
    void BitBtn_FileClick();
    void BitBtn_InputClick();
    void SBtn_SelectAllClick();
    void SBtn_SelectAllResClick();

    void done(int result) override;

    wages_reports::ImportKey importKey() const;
    // The month handed over.
    payroll::SalaryMonth month() const;

    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QLabel *Lbl_Posit = nullptr;
    QRadioButton *RBtn_ByEmName = nullptr;
    QRadioButton *RBtn_ByEmNo = nullptr;
    QLineEdit *Edt_FileName = nullptr;
    QPushButton *BitBtn_File = nullptr;
    QPushButton *BitBtn_Input = nullptr;
    QProgressBar *PB_Main = nullptr;
    QToolButton *SBtn_SelectAll = nullptr;
    QToolButton *SBtn_SelectAllRes = nullptr;
    QTreeWidget *LV_Get = nullptr;
    QPlainTextEdit *Mm_Main = nullptr;
    QLabel *SB_Hint = nullptr;    // status panel 0
    QLabel *SB_Message = nullptr; // status panel 1

    int ReadCells = 0;
    bool Imported = false;

private:
    void readWorkbook(const QString &fileName);
    void clearList();
    void appendLines(const QStringList &lines);
    void showProgress(int percent);

    wages_reports::ItemHeadings m_headings;
};

inline QPointer<TFmSalaryInput> FmSalaryInput;

void RegisterSalaryInputWindow();
