#pragma once

#include "employees/workage/work_age_rules.h"
#include "employees/workage/work_age_store.h"
#include "platform/shown_subject.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

// What the employee list shows: the employees of a department subtree of a
// status class, a search's employees (of any department), or, in salary
// mode, the month's.
struct WorkAgeListSubject {
    QString deptName; // the tree node listed; empty for a search and the month's
    QString status;   // the status class, as the box names it
    bool searched = false;
    QString search; // what the search looked for (platform::searchCondition)
    // What the list's read selects: the department's class, the search's
    // statement or the month's employees.
    platform::SqlStatement statement;
    bool operator==(const WorkAgeListSubject &) const = default;
};

// "工龄管理": computes the work ages of a list of employees up to a cut-off
// and stores them in the employee rows or, in salary mode, writes them into
// two item columns of a salary month.
class TFmworkagemanage : public QDialog {
    Q_OBJECT
public:
    explicit TFmworkagemanage(QWidget *parent = nullptr);

    QStringList DeptCodes;

    // Kinds 0-4: the status box's classes for the department code; 10: `sql`
    // is the whole statement. False when the list could not be read (told);
    // it is then left as it was.
    bool LoadEmployees(const platform::SqlStatement &codeOrSql, int kind);
    bool LoadSalaryBatchEmployees(QTreeWidget *list, const QString &date, const QString &deptNo,
                                  const QString &suitNo, const QString &batchNo);
    void ComputeWorkAge();
    void SaveWorkAges();
    void ImportToSalary();
    bool WriteWorkAgeToSalary(const QString &date, const QString &batchNo, const QString &suitNo, int posit,
                              int posit2, int emplyId, const QString &workAgeText, const QString &inCorpText);
    work_age::Rule chosenRule() const;

    // Handlers.
    void RefreshTreeClick();
    void tvDeptClick();
    void QueryClick();
    void SelectRuleClick(work_age::Rule rule);
    void SelectAllClick();
    void InvertClick();
    void PrintClick();
    void ExportClick();
    // The title of the print and the workbook, after what the list shows.
    QString printTitle() const;
    // Salary mode (Pnl_WgCount's tag 1): hides the employee-mode controls and
    // lists the month's employees.
    void enterSalaryMode();

    // What the list shows, set once its read succeeded.
    platform::ShownSubject<WorkAgeListSubject> ShownList;

    // The month's item writer of salary mode, set by the payroll window.
    work_age::SalaryItemWriter salaryItemWriter;
    // What runs the writes of one import as one (none: each write on its own).
    work_age::SalaryImportRun salaryImportRun;

    QWidget *Pnl_Tree;
    QWidget *Pnl_WgCount;
    QTreeWidget *tvDept;
    QComboBox *CBB_Status;
    QTreeWidget *LV_Main;
    QDateEdit *DTP_End;
    QRadioButton *RBtn_ByYear;
    QRadioButton *RBtn_ByMonth;
    QRadioButton *RBtn_ByMonth12;
    QRadioButton *RBtn_ByYearAddOne;
    QCheckBox *ChB_INAutoCount;
    QPushButton *BBtn_ImportSalary;
    QLabel *Img_Salary;
    QLabel *Lbl_SuitNo;
    QLabel *Lbl_BatchNo;
    QLabel *Lbl_Date;
    QLabel *Lbl_Posit;
    QLabel *Lbl_Posit2;
    QLabel *Lbl_DeptNo;
    QAction *TBtn_Query;
    QAction *TBtn_Save;
    QStatusBar *SBar;

    // The single-condition search of "查询": its statement and what it looks
    // for; tests replace it.
    static std::function<bool(QWidget *owner, platform::SqlStatement &result, QString &condition)> RunSearch;

private:
    void buildUi();
    // Salary mode's list: the employees of the month handed over.
    void fillList(const std::vector<work_age::Employee> &rows);
    // The statement's employees as the list; false when the read failed (told).
    bool readList(const platform::SqlStatement &statement);
    // Where the list cannot be read again after a save: the ages written.
    void putInAges(const std::vector<work_age::AgeWrite> &written, const QList<int> &failed);
    void setAgeCaptions(work_age::Rule rule);
    std::vector<work_age::AgeRow> ageRows() const;
    bool m_salaryMode = false;
    int m_sortColumn = 0;
    bool m_sortAscending = true;
};

inline QPointer<TFmworkagemanage> Fmworkagemanage;

// The salary month and item positions the payroll window hands over.
struct WorkAgeSalaryHandOver {
    int suitNo = 0;
    int batchNo = 0;
    QString date;   // "yyyy-mm"
    QString deptNo; // the listed department subtree
    int posit = -1;  // item position of "工龄"; <= 0 not written
    int posit2 = -1; // item position of "本单位工龄"; <= 0 not written
};
// Runs the window modally in salary mode; true when it closed with OK (an
// import with "导入后自动核算工资" ticked), after which the caller recomputes.
bool RunWorkAgeForSalary(QWidget *owner, const WorkAgeSalaryHandOver &handOver,
                         work_age::SalaryItemWriter writer, work_age::SalaryImportRun run = {});
