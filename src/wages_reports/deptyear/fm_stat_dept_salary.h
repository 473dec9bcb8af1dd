#pragma once

#include "platform/shown_subject.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QSpinBox;
class QToolButton;
class QTreeWidget;

// What the table shows: a department's (its tree text) net pay of a year.
struct DeptYearShown {
    QString department;
    QString year;
};

// "部门工资年报统计": the net pay of each month of a year for a department
// and its direct sub-departments, with year subtotals and a total row; the
// table goes to the text print or into a workbook.
class TFmStatDeptSalary : public QWidget {
    Q_OBJECT
public:
    explicit TFmStatDeptSalary(QWidget *parent = nullptr);

    QStringList DeptCodes;

    QToolButton *SBtn_Close, *SBtn_Rush, *SBtn_ExportListText, *SpeedButton4;
    QSpinBox *SpinEditYear;
    QWidget *Pnl_left;
    QLabel *Lbl_showinfoLTV;
    QTreeWidget *TV_Left;
    QTreeWidget *LV_Main;
    QLabel *SB_Main;

    void InitDeptTree();
    // Rebuilds the list for the department and year; a failing statement
    // leaves the list as it was and gives false.
    bool BuildYearTable(QTreeWidget *list, const QString &deptNo, const QString &year);
    // Appends "合计" with the sum of each column from `firstColumn` on over the other rows.
    void AddYearTotalRow(int firstColumn, QTreeWidget *list);

    void TV_LeftClick();
    void SBtn_RushClick();
    void SBtn_ExportListTextClick();
    void SpeedButton4Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Of the department and year shown, whatever the tree marks and the year reads now.
    QString title() const;
    void paintRows();
    void fitColumns();

    bool m_shown = false;
    platform::ShownSubject<DeptYearShown> m_table;
};

inline QPointer<TFmStatDeptSalary> FmStatDeptSalary;
