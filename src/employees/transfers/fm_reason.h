#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "调动资料": the target department, date, handler, reason and remark of a
// transfer; refuses a missing title or department and a move over the
// target's headcount limit.
class TFmReason : public QDialog {
    Q_OBJECT
public:
    explicit TFmReason(QWidget *parent = nullptr);

    QString NewDeptNo; // the target department's code
    int MoveCount = 0; // how many employees move

    QLabel *LB_OldDept = nullptr;
    QLabel *LB_NewDept = nullptr;
    QLineEdit *Edt_PriorDept = nullptr;
    QToolButton *SBT_PriorDept = nullptr;
    QLineEdit *Ed_Dept = nullptr;
    QToolButton *SBT_Select = nullptr;
    QComboBox *CbB_PriorTitle = nullptr;
    QComboBox *CB_Post = nullptr;
    QCheckBox *ChB_ChanTitle = nullptr;
    QLineEdit *Ed_Operator = nullptr;
    QToolButton *SBT_Operator = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QPlainTextEdit *RE_Reason = nullptr;
    QPlainTextEdit *RE_Remark = nullptr;
    QPushButton *BBT_OK = nullptr;
    QPushButton *BBT_Cancel = nullptr;

    // Handlers.
    void BBT_OKClick();
    void SBT_PriorDeptClick();
    void SBT_SelectClick();
    void SBT_OperatorClick();
};

inline QPointer<TFmReason> FmReason;
