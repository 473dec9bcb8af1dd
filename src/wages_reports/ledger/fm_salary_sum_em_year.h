#pragma once

#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the month columns show: the year summed for the employees of a
// department (its tree text; empty for a search's).
struct YearIncomeSummary {
    QString department;
    QString year;
};

// "员工收入汇总": the employees of a department subtree (or of a search) with
// their net pay in every month of one year and a total row, printed as text
// or saved as a workbook. One window at a time, owned by the application.
class TFmSalarySumEmYear : public QWidget {
    Q_OBJECT
public:
    explicit TFmSalarySumEmYear(QWidget *parent = nullptr);
    ~TFmSalarySumEmYear() override;

    QStringList DeptCodes;
    int SortColumn = 0;
    bool SortAscending = false;

    QAction *ToolButton1 = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QAction *TBtn_Search = nullptr;
    QAction *TBtn_SatEmSumSalaryYear = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QMenu *MMN_Print = nullptr;
    QAction *MMN_EmSalaryYearSumPrintText = nullptr;
    QAction *MMN_EmSalaryYearSumExportExcel = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_left = nullptr;
    QTreeWidget *LV_SumEmSalaryYear = nullptr;
    QStatusBar *SB_Main = nullptr;
    QLabel *SB_MainPanel1 = nullptr;
    QLabel *SB_MainPanel3 = nullptr;

    void FormCreate();
    // Kinds 0..4: the department's employees of that status; 10: the
    // statement. The number of rows listed; nothing after a failure, which
    // keeps the list.
    std::optional<int> ListEmployees(const platform::SqlStatement &deptOrStatement, QTreeWidget *list, int kind);
    // Sets the twelve month cells of every row; false when a read failed.
    bool YearNetPayByMonth(QTreeWidget *list, const QString &year);
    void AddTotalsRow(int firstColumn, QTreeWidget *list);
    // The title of the text print and the workbook: the department and year
    // of the summary shown, whatever the tree marks and the year reads now.
    QString printTitle() const;

    // Handlers.
    void TV_leftClick();
    void TBtn_SearchClick();
    void TBtn_SatEmSumSalaryYearClick();
    void MMN_EmSalaryYearSumPrintTextClick();
    void MMN_EmSalaryYearSumExportExcelClick();
    void LV_SumEmSalaryYearColumnClick(int column);

private:
    QWidget *buildToolBar();
    QWidget *buildLeftSide();
    bool summed() const;
    // After a list read of `count` rows (nothing: it failed) of the department.
    void employeesListed(const std::optional<int> &count, const QString &department);

    // The department whose employees are listed (empty for a search's).
    platform::ShownSubject<QString> m_listedDept;
    platform::ShownSubject<YearIncomeSummary> m_summary;
};

inline QPointer<TFmSalarySumEmYear> FmSalarySumEmYear;
