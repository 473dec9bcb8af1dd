#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "职务变更": a new title and post for the employee selected in the
// transfer window's list, recorded in the transfer history.
class TFmChangePost : public QDialog {
    Q_OBJECT
public:
    explicit TFmChangePost(QWidget *parent = nullptr);

    // The change was refused because another copy changed or deleted the
    // employee since his list was read (told; nothing stored).
    bool Refused = false;

    QLabel *Label2 = nullptr;   // "原 职 务：" and the title
    QLabel *Lbl_Post = nullptr; // "原 岗 位：" and the post
    QComboBox *CbB_PriorTitle = nullptr;
    QComboBox *CB_Post = nullptr; // the new title
    QComboBox *CbB_PriorPost = nullptr;
    QComboBox *CbB_Post = nullptr; // the new post
    QComboBox *CB_Type = nullptr;
    QLineEdit *Ed_Operator = nullptr;
    QToolButton *SBT_Operator = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QPlainTextEdit *RE_Reason = nullptr;
    QPlainTextEdit *RE_Remark = nullptr;
    QPushButton *BBT_OK = nullptr;
    QPushButton *BBT_Cancel = nullptr;

    // Handlers.
    void BBT_OKClick();
    void SBT_OperatorClick();
};

inline QPointer<TFmChangePost> FmChangePost;
