#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class TFrmSalaryManage;

// "建工资表": makes a department's salary month from its sets or as a copy
// of an earlier month, then shows it in the payroll window.
class TFrmNewSalary : public QDialog {
    Q_OBJECT
public:
    TFrmNewSalary(TFrmSalaryManage *owner, bool makeUp, const QString &deptName, const QString &deptCode);

    // The employee pick list: given the department name and code, the picked
    // ids in pick order, or nothing to stop the run.
    using PickList = std::function<std::optional<QList<int>>(const QString &deptName, const QString &deptCode)>;
    static PickList PickEmployees;

    void FormShow();
    void BitBtnSelectDeptClick();
    void ChBoxReDateClick();
    void BitBtnOKClick();
    void ListEarlierMonths();
    void ListDeptSuits();

    QLineEdit *EditDept = nullptr;
    QLabel *LabelsDeptNo = nullptr;
    QPushButton *BitBtnSelectDept = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QSpinBox *SpinEditMonth = nullptr;
    QCheckBox *ChBoxReDate = nullptr;
    QWidget *PanelReDate = nullptr;
    QSpinBox *SpinEditReYear = nullptr;
    QComboBox *CboBoxReMonth = nullptr;
    QCheckBox *ChB_NoDelEm = nullptr;
    QCheckBox *ChB_dimission = nullptr;
    QComboBox *CboBoxReSuit = nullptr;
    QProgressBar *PB_NewSalary = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRed(QComboBox *box, const QString &text);
    bool makeUpMode() const;

    TFrmSalaryManage *m_owner;
};

// Sets the payroll window's hook that makes this dialog.
void RegisterNewSalaryDialog();
