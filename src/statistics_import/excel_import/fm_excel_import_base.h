#pragma once

#include "statistics_import/excel_import/excel_import_scheme.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The window of the Excel import scheme: choose a workbook, scan its
// headings, tick the columns, import new records or append to existing
// ones by name or by number. The import windows derive from it and give it
// their profile (applyProfile); it has no flavour of its own.
class TFmExcelImportBase : public QDialog {
    Q_OBJECT
public:
    explicit TFmExcelImportBase(QWidget *parent = nullptr);
    ~TFmExcelImportBase() override;

    void BitBtn_OpenClick();
    void BitBtn_ScanTitleClick();
    void SBtn_SelectAllFieldClick();
    void SBtn_UnSelectAllFieldClick();
    void BitBtn_AddINportInfoClick();
    virtual void Lbl_selfinphelpClick() {}
    // Rows at odd positions (the 2nd, 4th, ...) on light grey.
    static void LV_InportFiledCustomDrawItem(QTreeWidgetItem *item, int position);

    // Fills the column list with the profile's template, all ticked.
    void FillColumnList(QTreeWidget *list);
    // Checks the headings of row 1 and sets the ticks; true when all match.
    // Throws platform::SpreadsheetError when the workbook cannot be read.
    bool ScanHeader();
    // Imports the data rows with the ticked columns of the list.
    void ImportCheckedColumns(QTreeWidget *list);
    // The profile's existence test; a database failure is told ("访问数据出现错误！") and gives false.
    bool ItemExists(const QString &key, bool byNumber);

    // The columns of the list with their ticks and the values of the last row imported.
    QList<statistics_import::ImportColumn> columns() const;
    const statistics_import::ExcelImportScheme *scheme() const { return m_scheme.get(); }

    QFrame *Pnl_Top = nullptr;
    QRadioButton *RBtn_ByEmName = nullptr;
    QRadioButton *RBtn_ByEmNo = nullptr;
    QRadioButton *RBtn_InportNewEm = nullptr;
    QRadioButton *RBtn_InportAddEmInfo = nullptr;
    QLabel *Lbl_Steps = nullptr;
    QLabel *Lbl_Warning = nullptr;
    QLineEdit *Edt_FileName = nullptr;
    QPushButton *BitBtn_Open = nullptr;
    QPushButton *BitBtn_ScanTitle = nullptr;
    QPushButton *BitBtn_AddINportInfo = nullptr;
    QProgressBar *PB_Main = nullptr;
    QWidget *Pnl_Left = nullptr;
    QWidget *Pnl_LeftHeader = nullptr;
    QCheckBox *ChB_OkTitle = nullptr;
    QToolButton *SBtn_SelectAllField = nullptr;
    QToolButton *SBtn_UnSelectAllField = nullptr;
    QLabel *Lbl_selfinphelp = nullptr;
    QTreeWidget *LV_InportFiled = nullptr;
    QPlainTextEdit *Mm_hint = nullptr;
    // The rows of the last import that were not imported, and why.
    QTreeWidget *LV_Refused = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // hidden: the profile's instructions
    QStatusBar *StatusBar1 = nullptr;

protected:
    // Takes the profile: captions, instructions and the column list.
    void applyProfile(statistics_import::ImportProfile profile);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void appendLog(const QStringList &lines);
    void showRefused(const statistics_import::ImportResult &result);
    void setBusy(bool busy);

    std::unique_ptr<statistics_import::ExcelImportScheme> m_scheme;
    QList<statistics_import::ImportColumn> m_columns; // field, kind and value of each list row
    std::array<bool, 3> m_enabledBeforeImport{};
};
