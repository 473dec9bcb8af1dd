#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "批量修改工资项目数据": a small tool window that stays on top beside the
// payroll window and changes one item of its month for every employee ticked
// in its list. While it is open the payroll list shows check boxes.
class TFmEditSalaryGroup : public QWidget {
    Q_OBJECT
public:
    explicit TFmEditSalaryGroup(QWidget *parent = nullptr);

    // The month's item names into the box (left empty when they cannot be read).
    void LoadMonthItems(QComboBox *box, int suitNo, int batchNo);
    // Changes the item at `position` of the ticked rows of the payroll list
    // by the chosen function; the rows changed.
    int UpdateGroupItem(const QString &month, int batchNo, int suitNo, int position, const QString &valueText,
                        const QString &itemName);

    // --- handlers
    void FormShow();
    void BtnModifyClick();
    void SelectAllClick();
    void InvertClick();
    void ShowFunctionInfo();
    void Edt_SalaryExit();

    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QLabel *Lbl_Posit = nullptr;
    QLineEdit *Edt_Salary = nullptr;
    QComboBox *CbB_Item = nullptr;
    QComboBox *CbB_Fun = nullptr;
    QPushButton *Btn_SelectAll = nullptr;
    QPushButton *Btn_Invert = nullptr;
    QPushButton *Btn_Modify = nullptr;
    QPushButton *Btn_Close = nullptr;
    QCheckBox *ChB_AutoCount = nullptr;
    QLabel *Lbl_funinfo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};

inline QPointer<TFmEditSalaryGroup> FmEditSalaryGroup;
