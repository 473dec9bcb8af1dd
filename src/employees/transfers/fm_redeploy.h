#pragma once

#include "employees/transfers/transfer_store.h"
#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the history list shows: the changes into a department subtree, or
// into every department, of employees of a status class within two days
// (both included); or the changes a search found, of any department, status
// and day.
struct TransferHistorySubject {
    QString deptName; // the tree node listed; empty for every department and for a search
    QString deptCode; // its code ("00" for every department)
    QString status;   // the status class, as the box names it
    int statusClass = 0;
    QDate from;
    QDate to;
    bool searched = false;
    QString search;     // what the search looked for (platform::searchCondition)
    int searchField = 0; // the field searched (an index into HistorySearchFields)
    QString pattern;    // the text the field is like
    bool operator==(const TransferHistorySubject &) const = default;
};

// What the employee list shows: the employees of a tree node, of a name or
// number pattern, or of a search statement, in a status class.
struct TransferEmployeeSubject {
    int mode = 0;      // 0 a node's code, 1 a search statement, 2 a name or number pattern
    QString text;      // the node's code or the pattern
    platform::SqlStatement statement;
    int statusClass = 0; // an index into TransferStore::StatusClasses (not for a statement)
    bool operator==(const TransferEmployeeSubject &) const = default;
};

// "人员调动管理": employees beside the department tree, moved by dragging
// them onto a department or through "部门调动", post changes of one
// employee, and the history of both. One instance in FmRedeploy.
class TFmRedeploy : public QWidget {
    Q_OBJECT
public:
    explicit TFmRedeploy(QWidget *parent = nullptr);

    // Columns of LV_Employee.
    static constexpr int NameColumn = 0;
    static constexpr int NumberColumn = 1;
    static constexpr int SexColumn = 2;
    static constexpr int DeptColumn = 3;
    static constexpr int TitleColumn = 4;
    static constexpr int PostColumn = 5;
    static constexpr int StatusColumn = 6;
    static constexpr int DeptNoColumn = 7; // kept out of sight
    // Data of a row of LV_Employee (column 0): the employee's row as read, or
    // as this window's own writes left it (platform::RowVersion); of a row of
    // LV_Change: the history row as read.
    static constexpr int VersionRole = Qt::UserRole + 1;

    void FormShow();
    void LoadDeptTree();
    // Mode 0: the employees of the node code Text; 2: name or number like Text.
    void LoadEmployees(const QString &Text, int Mode);
    // Mode 1: the employees a search statement selects.
    void LoadEmployees(const platform::SqlStatement &Text);
    void TransferSelected();
    // Mode 0: changes into the department code Text within the dates; 1: the
    // search field of CbB_SListConText like Text.
    void LoadTransferHistory(const QString &Text, const QDate &BeginDate, int Mode, const QDate &EndDate);
    void DeleteTransferRecord();
    // The titles of the history's text print and workbook, after what the
    // list shows.
    QString HistoryPrintTitle() const;
    QString HistoryExcelTitle() const;

    // Drag and drop: whether employees may be dropped on the node, and the drop.
    bool CanDropOn(const QTreeWidgetItem *node) const;
    void DropOnNode(QTreeWidgetItem *node);

    // Handlers.
    void TV_DepClick(QTreeWidgetItem *node);
    void TransferClick();
    void ChangePostClick();
    // A transfer or post change refused (over the headcount limit, or over
    // an employee another copy changed or deleted): its box, then the list
    // read again.
    void refused(const platform::Notice &notice);
    void SearchEmClick();
    void SearchPersonsClick();
    void SelectAllClick();
    void ReverseClick();
    void PageChanged();
    void ViewHistoryClick();
    void SearchListClick();
    void PrintTextClick();
    void ExcelClick();
    void PMN_GridClick();
    void SetIconView(bool icons);
    void HideTreeClick();

    // The row post changes work on: the first selected row of LV_Employee.
    QTreeWidgetItem *selectedEmployeeRow() const;
    QTreeWidgetItem *selectedNode() const;
    QString nodeCode(const QTreeWidgetItem *node) const;

    QStringList DeptCodes;
    // The pending transfer, copied from the dialog.
    QString NewDept;
    QString NewDeptNo;
    QString HandleMan;
    QString TransferReason;
    QString TransferMemo;
    QString TransferDate;
    QString TransferPriorDept;
    QString TransferPriorTitle;
    std::optional<QString> TransferNewTitle;
    int SortColumn = 0;
    bool SortAscending = true;

    QToolButton *TBtn_Exit = nullptr;
    QToolButton *TBtn_Transfer = nullptr;
    QToolButton *TBtn_ChangePost = nullptr;
    QToolButton *TBtn_SearchEm = nullptr;
    QToolButton *TBtn_Delete = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QToolButton *TBtn_V_Icon = nullptr;
    QToolButton *TBtn_V_Report = nullptr;
    QMenu *PMenuPrint = nullptr;
    QAction *PMN_PrintText = nullptr;
    QAction *PMN_Excel = nullptr;
    QMenu *PMenuEmployee = nullptr;
    QAction *PMN_Transfer = nullptr;
    QAction *PMN_ChangePost = nullptr;
    QAction *PMN_Grid = nullptr;

    QSplitter *Splitter1 = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_Dep = nullptr;
    QToolButton *SBtn_HideTree = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TS_Employee = nullptr;
    QWidget *TS_Change = nullptr;

    QComboBox *CBB_SearchEm = nullptr;
    QCheckBox *ChB_FuzzyEm = nullptr;
    QPushButton *SBtn_SearchEm = nullptr;
    QPushButton *BBtn_SelectAll = nullptr;
    QPushButton *BBtn_Reverse = nullptr;
    QPushButton *BBtn_Transfer = nullptr;
    QPushButton *BBtn_ChangePost = nullptr;
    QTreeWidget *LV_Employee = nullptr;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QCheckBox *ChB_ReDeptVEmDeploy = nullptr;
    QPushButton *BBtn_ViewHistory = nullptr;
    QPushButton *BBtn_PrintText = nullptr;
    QPushButton *BBtn_Excel = nullptr;
    QPushButton *BBtn_Delete = nullptr;
    QPushButton *BBtn_SearchBar = nullptr;
    QWidget *Pnl_EmDeployList = nullptr;
    QComboBox *CbB_SListConText = nullptr;
    QLineEdit *Edt_SearchList = nullptr;
    QCheckBox *ChB_FuzzyList = nullptr;
    QPushButton *BBtn_SearchList = nullptr;
    QPushButton *BBtn_HideSearchBar = nullptr;
    QTreeWidget *LV_Change = nullptr;

    QLabel *StatusEmCount = nullptr;
    QLabel *StatusChangeCount = nullptr;
    QLabel *StatusQuota = nullptr;

    // What the history list shows, set once its read succeeded: its print
    // and workbook are titled after it, never after a node, status, date or
    // tick chosen since.
    platform::ShownSubject<TransferHistorySubject> ShownHistory;
    // What the employee list shows, set once its read succeeded: after a
    // transfer or a post change, or a refusal of one, it is read again.
    platform::ShownSubject<TransferEmployeeSubject> ShownEmployees;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runTransfer(QTreeWidgetItem *node);
    void readEmployees(const TransferEmployeeSubject &subject);
    // Where the list cannot be read again after a transfer: the moved rows
    // as written, those the list's read would no longer find taken out.
    void putInTransferred(const QList<QTreeWidgetItem *> &rows);
    void fillEmployees(const QList<employees::TransferEmployee> &rows);
    void fillHistory(const QList<employees::TransferHistoryRow> &rows);
    // The history of the department node (none: every department) under the
    // status box within the dates; it is what the list shows once read.
    void showDeptHistory(const QTreeWidgetItem *node, const QString &code);
    // Fills the history list with the changes `subject` names.
    void readHistory(const TransferHistorySubject &subject);
    void updateCommands();
    void setGridLines(bool on);
    QList<QTreeWidgetItem *> selectedRows(const QTreeWidget *list) const;
    QTreeWidget *activeList() const;

    employees::TransferStore m_store;
    bool m_gridLines = false;
};

inline QPointer<TFmRedeploy> FmRedeploy;
