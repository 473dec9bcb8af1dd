#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// "新建工资": the employees of a department to create salary rows for.
// Rows without a set cannot be ticked.
class TFrmSalaryEm : public QDialog {
    Q_OBJECT
public:
    // The modal result of "设置套帐": stop and show the set assignment window.
    static constexpr int SetSuitsResult = 2;

    TFrmSalaryEm(const QString &deptName, const QString &deptCode, QWidget *parent = nullptr);

    void ListEmployees();
    void BtnOkClick();
    void SelectAll();
    void InvertTicks();
    void FindClick();
    void ChBoxIfshowClick();
    void ColumnClick(int column);
    QList<int> TickedIds() const;

    QLabel *LabelDeptNo = nullptr;
    QTreeWidget *LV_Show = nullptr;
    QLineEdit *EditPy = nullptr;
    QCheckBox *ChBox_Ifshow = nullptr;
    QLabel *StatusCount = nullptr;

private:
    void untickUnassigned(QTreeWidgetItem *row);
    int m_sortColumn = 0;
    bool m_ascending = true; // the first click sorts descending
};
