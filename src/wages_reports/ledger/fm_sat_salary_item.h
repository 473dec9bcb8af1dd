#pragma once

#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"
#include "wages_reports/ledger/salary_ledger.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What a list of the ledger window shows: the item sums of a department's
// (its tree text) month, or an employee's ("name(number)") months of a year.
struct LedgerListShown {
    QString department;
    QString month;
    QString employee;
    QString year;
};

// "工资台帐统计": the item sums of a salary month by ticked departments, and
// one employee's salary months of a year side by side with a summary of
// chosen items, or the summaries of every listed employee as a text ledger.
// Read-only; opened modally by the payroll window.
class TFmSatSalaryItem : public QDialog {
    Q_OBJECT
public:
    explicit TFmSatSalaryItem(QWidget *parent = nullptr);
    ~TFmSatSalaryItem() override;

    QStringList DeptCodes;
    QStringList SuitBatchNos;
    int ItemCount = 0;
    QStringList YearItemNames;
    ledger::LedgerMonths LedgerMonths{};

    QAction *ToolButton1 = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QComboBox *CoBoxMonth = nullptr;
    QComboBox *CbBoxSuitList = nullptr;
    QAction *SBtn_Sat = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QAction *Tbtn_CouEmtz = nullptr;

    QMenu *MMN_Print = nullptr;
    QAction *MMN_PrintText = nullptr;
    QAction *MMN_SaveAsExcel = nullptr;
    QAction *MMN_PrintExcel = nullptr;
    QAction *MMN_PrintTextPerC = nullptr;
    QAction *MMN_ExcelPerC = nullptr;
    QAction *MMN_PrintExcelPerC = nullptr;
    QAction *MMN_PrinTTxtDeptEmTz = nullptr;

    QTabWidget *PC_Left = nullptr;
    QTreeWidget *LV_Dept = nullptr;
    QPushButton *SBtn_SelAll = nullptr;
    QPushButton *SBtn_SelAllRe = nullptr;
    QTreeWidget *LV_Human = nullptr;
    QPushButton *SBtn_SearchEm = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_left = nullptr;

    QWidget *Pnl_EmS = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QWidget *Pnl_Person = nullptr;
    QTreeWidget *LV_EmSalary = nullptr;
    QListWidget *ChLB_SalaryItem = nullptr;
    QRadioButton *RBtn_Count1 = nullptr;
    QRadioButton *RBtn_Count2 = nullptr;
    QPushButton *SBtn_CountEm = nullptr;
    QPushButton *BitBtn_SelAll = nullptr;
    QPushButton *BitBtn_ReSelAll = nullptr;
    QPushButton *BitBtn_Up = nullptr;
    QPushButton *BitBtn_Down = nullptr;
    QPushButton *Btn_SaveItem = nullptr;
    QPushButton *Btn_LoadItem = nullptr;
    QCheckBox *ChB_LockItem = nullptr;
    QWidget *Pnl_Emcou = nullptr;
    QPlainTextEdit *Memo_info = nullptr;
    QProgressBar *PB_NewSalary = nullptr;

    QStatusBar *SB_Main = nullptr;
    QLabel *SB_MainPanel1 = nullptr;
    QLabel *SB_MainPanel2 = nullptr;
    QLabel *SB_MainPanel3 = nullptr;

    // Operations of the window.
    void FormCreate();
    void RefreshMonthsAndSuits();
    void FillMonthCombo(const QString &deptNo, const QString &year);
    void FillSuitCombo(const QString &month, const QString &deptNo);
    void FillDeptList();
    bool PrepareDeptColumns(int suitNo, int batchNo, const QString &month);
    void SumDeptItems(int row, int batchNo, int suitNo, const QString &month, const QString &deptNo);
    // Kinds 0..4: the department's employees of that status; 10: the
    // statement. The number of rows; nothing after a failure, which keeps the list.
    std::optional<int> ListEmployees(const platform::SqlStatement &deptOrStatement, QTreeWidget *list, int kind);
    void LoadYearItemNames(ledger::PersonLedgerReader &reader, int emplyId, const QString &year);
    bool LoadPersonMonths(ledger::PersonLedgerReader &reader, int emplyId, const QString &year);
    void FillPersonLedger(ledger::PersonLedgerReader &reader);
    void SumPersonLedger();
    void AppendLedgerText(const QString &title);

    // The month key of the year spin and the month list.
    QString selectedMonthKey() const;
    // The titles of the prints of LV_Main and of LV_EmSalary: what they show
    // (empty when they show nothing), whatever the tree, the employee list,
    // the year and the month mark now.
    QString mainListTitle() const;
    QString summaryTitle() const;

    // Handlers.
    void SpinEditYearChange();
    void CoBoxMonthChange();
    void TV_leftClick();
    void PC_LeftChange();
    void SBtn_SatClick();
    void SBtn_SelAllClick();
    void SBtn_SelAllReClick();
    void SBtn_SearchEmClick();
    void LV_HumanClick();
    void SBtn_CountEmClick();
    void RBtn_Count1Click();
    void RBtn_Count2Click();
    void BitBtn_SelAllClick();
    void BitBtn_ReSelAllClick();
    void BitBtn_UpClick();
    void BitBtn_DownClick();
    void Btn_SaveItemClick();
    void Btn_LoadItemClick();
    void Tbtn_CouEmtzClick();
    void MMN_PrintTextClick();
    void MMN_SaveAsExcelClick();
    void MMN_PrintExcelClick();
    void MMN_PrintTextPerCClick();
    void MMN_ExcelPerCClick();
    void MMN_PrintExcelPerCClick();
    void MMN_PrinTTxtDeptEmTzClick();

private:
    QWidget *buildToolBar();
    QWidget *buildLeftSide();
    QWidget *buildRightSide();
    QWidget *buildItemPanel();
    void buildMenu();
    void connectHandlers();
    enum class RightPanels { Department, Person, Text };
    void showRightPanels(RightPanels panels);
    QTreeWidgetItem *selectedDept() const;
    QTreeWidgetItem *selectedEmployee() const;
    // Steps of one employee's ledger and summary.
    void showPersonLedger(ledger::PersonLedgerReader &reader, const QTreeWidgetItem &employee, const QString &year);
    void moveItem(int step, const QString &emptyNotice);
    void printList(QTreeWidget *list, const QString &title);
    void saveListAsWorkbook(QTreeWidget *list, const QString &title, bool show);

    // The name of the ledger of all listed employees in Memo_info, for its
    // print: the department's whose employees are listed, and the year.
    QString m_peopleLedgerName;
    platform::ShownSubject<LedgerListShown> m_mainList; // LV_Main
    platform::ShownSubject<LedgerListShown> m_summary;  // LV_EmSalary, summed from LV_Main
    // The department whose employees LV_Human lists (empty for a search's),
    // and the one whose subtree LV_Dept lists.
    platform::ShownSubject<QString> m_staffDept;
    QString m_sumsDept;
};

inline QPointer<TFmSatSalaryItem> FmSatSalaryItem;
