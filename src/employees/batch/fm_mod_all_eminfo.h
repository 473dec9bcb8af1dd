#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "批量修改人员信息": sets one column of the employee file to one typed value
// for every employee of a department subtree and status class.
class TFmModAllEminfo : public QDialog {
    Q_OBJECT
public:
    explicit TFmModAllEminfo(QWidget *parent = nullptr);

    QLineEdit *CbB_Dept = nullptr;
    QToolButton *sbDept = nullptr;
    QLabel *Lbl_DeptNo = nullptr; // hidden: the chosen department's code, "00" for all
    QComboBox *CbB_postType = nullptr;
    QComboBox *CbB_CondText = nullptr;
    QComboBox *CbB_Cond = nullptr; // hidden twin of CbB_CondText: the column names
    QLineEdit *Edt_ModeINfo = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    // Runs the update for the current choices; false when it was refused.
    bool ApplyBatchUpdate();

    // Handlers.
    void sbDeptClick();
    void CbB_CondTextChange(int index);
    void BtnOkClick();
    void BtnCancelClick();
};

inline QPointer<TFmModAllEminfo> FmModAllEminfo;
