#pragma once

#include "payroll/agent/suit_agent_store.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the employee list was read for: a tree node (its code, the status
// class it was read with) or a search (the column's caption and the text).
// The print is titled after it, and a save reads it again.
struct AgentListing {
    QString title; // the node's text, or what the search looked for
    QString nodeCode;
    int statusClass = 0;
    bool searched = false;
    QString searchColumn;
    QString searchText;
};

// The window "员工账套设定": employees by department or search on top, the
// live sets and the chosen set's items below; gives the selected employees a
// set. One instance in FmSuitAgent; the rules live in SuitAgentStore.
class TFmSuitAgent : public QWidget {
    Q_OBJECT
public:
    explicit TFmSuitAgent(QWidget *parent = nullptr);

    void FormShow();
    void ShowDep();
    void CreateTree();
    void ShowSuits();
    void ShowEmployee(QTreeWidgetItem *node);
    void ShowSuitDetail();
    void CheckSuit();

    // Handlers.
    void EmployeeSelectionChanged();
    void SuitSelectionChanged();
    void TB_SaveClick();
    void TB_RevokeSuitClick();
    void SelectAllClick();
    void ReverseClick();
    void TBtn_SearchOperClick();
    void SBtn_SearchClick();
    void PMN_GridClick();
    void TBtn_PrintClick();
    void SetIconView(bool icons);

    QStringList DeptCodes;
    int ChosenSuitNo = 0;
    int SortColumn = -1;
    bool SortAscending = false;

    QToolButton *ToolButton1 = nullptr;
    QToolButton *TBtnRush = nullptr;
    QToolButton *TBtn_SearchOper = nullptr;
    QToolButton *TB_Save = nullptr;
    QToolButton *TB_RevokeSuit = nullptr;
    QToolButton *TBtn_SelectAll = nullptr;
    QToolButton *TBtn_ReSelectAll = nullptr;
    QToolButton *TBtn_V_list = nullptr;
    QToolButton *TBtn_V_SmaIcon = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QMenu *PMenuEmployee = nullptr;
    QAction *PMN_RevokeSuit = nullptr;
    QAction *PMN_SelectAll = nullptr;
    QAction *PMN_Reverse = nullptr;
    QAction *PMN_Grid = nullptr;
    QTreeWidget *TV_Dep = nullptr;
    QTreeWidget *LV_Employee = nullptr;
    QTreeWidget *LV_Suit = nullptr;
    QTreeWidget *LV_SuitDetail = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QWidget *Pnl_LeftTop = nullptr;
    QComboBox *CbB_Name = nullptr;
    QComboBox *CbB_CondText = nullptr;
    QPushButton *SBtn_Search = nullptr;
    QLabel *StatusCount = nullptr;

    // Column of LV_Employee that keeps the set number out of sight.
    static constexpr int SuitNoColumn = 7;
    static constexpr int SuitNameColumn = 6;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listEmployees(const AgentListing &next);
    QList<payroll::AgentEmployee> readEmployees(const AgentListing &listing);
    void fillEmployees(const QList<payroll::AgentEmployee> &employees);
    void updateCommands();
    void setGridLines(bool on);
    QTreeWidgetItem *selectedSuitRow() const;
    QList<QTreeWidgetItem *> selectedEmployees() const;
    // A save refused over another copy's change: the one box, and the
    // employees and the sets read again.
    void refusedOverAnotherCopy();

    payroll::SuitAgentStore m_store;
    platform::ShownSubject<AgentListing> m_listed;
    bool m_gridLines = false;
    bool m_shown = false;
};

inline QPointer<TFmSuitAgent> FmSuitAgent;

// Opens the one window (made when absent), maximised; the dispatcher and the
// new-month pick list both come here.
TFmSuitAgent *OpenFmSuitAgent();
