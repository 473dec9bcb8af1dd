#pragma once

#include "core/modules/module_registry.h"
#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

#include "payroll/grades/grade_employee_list.h"
#include "payroll/grades/salary_grade_store.h"

#include <functional>

// Whose employees the employee list shows: a department subtree by a status
// class; no department when it shows the month's rows or a search's.
struct GradeListSubject {
    QString deptName;
    QString status;
    bool operator==(const GradeListSubject &) const = default;
};

// "等级工资与批量修改工资": keeps the salary grades, sets the grade of many
// employees at once and writes each employee's grade amount into one item
// of the payroll window's month. Opened modally for that month; it ends with
// OK only through an import with "导入后自动核算工资" ticked, upon which the
// payroll window recomputes the month.
class TFmRankSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFmRankSalary(QWidget *parent = nullptr);

    // The month handed over: the hidden labels by name.
    void ApplyArgs(const ModuleArgs &args);

    // The grade list, in the order the grades were added.
    void LoadGradeTable();
    // The month's rows of the department subtree with the item at Lbl_Posit
    // (a list of no department by a status class). False when they could
    // not be read (the box said so).
    bool LoadGradeRows();
    // Kinds 0..4: the status box's entries on the department subtree whose
    // code is the statement's text; kind 10: the statement of a search.
    // False when the list could not be read (the box said so).
    bool ListGradeEmployees(const platform::SqlStatement &codeOrSql, int kind);
    // Each listed employee's grade amount into the last column.
    void AccountGradeAmounts();
    // Writes the ticked rows' last column into the item at `position` of
    // their row of the month; false when the engine failed and nothing was
    // written.
    bool SaveItemValue(const QString &month, int batchNo, int suitNo, int position);

    // --- handlers
    void FormShow();
    void RefreshClick();
    void TV_leftClick(QTreeWidgetItem *node);
    void SearchEmClick();
    void SelectAllClick();
    void InvertClick();
    void CbB_ItemChange();
    void AccountClick();
    void ImportClick();
    void AddRankClick();
    void EditRankClick();
    void DeleteRankClick();
    void BatchSetRankClick();
    void ExportTextClick();
    void LV_MainColumnClick(int column);
    void LV_SalaryRankSelect();

    // The title of the text export, after the list's subject.
    QString ExportTitle() const;

    QStringList DeptCodes;
    // What the employee list shows, set once its read succeeded: the text
    // export is titled after it, never after a department or status class
    // chosen and not read.
    platform::ShownSubject<GradeListSubject> ShownEmployees;

    // Hidden labels preset by the opener.
    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QLabel *Lbl_Posit = nullptr;

    QToolButton *TBtn_Exit = nullptr;
    QToolButton *TBtn_Refresh = nullptr;
    QToolButton *TBtn_Rank = nullptr;
    QToolButton *TBtn_SearchEm = nullptr;
    QToolButton *TBtn_SelectAll = nullptr;
    QToolButton *TBtn_Invert = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QComboBox *CbB_Item = nullptr;
    QCheckBox *ChB_AutoCount = nullptr;
    QToolButton *TBtn_Account = nullptr;
    QToolButton *TBtn_Import = nullptr;
    QMenu *PM_Rank = nullptr;
    QAction *MI_AddRank = nullptr;
    QAction *MI_EditRank = nullptr;
    QAction *MI_DeleteRank = nullptr;
    QAction *MI_BatchRank = nullptr;
    QMenu *PM_Print = nullptr;
    QAction *MI_ExportText = nullptr;

    QTreeWidget *LV_SalaryRank = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_left = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *SB_MainPanel0 = nullptr;
    QLabel *SB_MainPanel1 = nullptr;
    QLabel *SB_MainPanel5 = nullptr;

    int SortColumn = 0;
    bool SortAscending = true; // the first click sorts descending

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar(class QVBoxLayout *layout);
    void fillEmployees(const QList<payroll::GradeEmployee> &rows, bool withValues);
    void paintEmployeeRows();
    int lastColumn() const;
    QTreeWidgetItem *selectedGrade() const;
    // The grade of the grade list's row as it was read.
    payroll::SalaryGrade listedGrade(const QTreeWidgetItem *grade) const;
    // The employee list now shows `rows`, read as `readAgain` reads them again.
    void listed(const QList<payroll::GradeEmployee> &rows, bool fromMonth,
                std::function<QList<payroll::GradeEmployee>()> readAgain, std::function<bool()> showAgain);
    // Inside a write's transaction: the employee list and the grades are
    // stored as listed (platform::RecordChangedError otherwise).
    std::function<void()> listedAsStoredCheck() const;
    // After a write refused over another copy's change: the list and the
    // grades read again.
    void readAgainAfterRefusal();
    bool m_shown = false;
    // What the lists show, as read, and how the employee list is read again.
    QList<payroll::GradeEmployee> m_listedRows;
    bool m_listFromMonth = false; // the month's rows (else a department's or a search's employees)
    std::function<QList<payroll::GradeEmployee>()> m_readListAgain;
    std::function<bool()> m_showListAgain;
    QList<payroll::SalaryGrade> m_listedGrades;
};

inline QPointer<TFmRankSalary> FmRankSalary;
