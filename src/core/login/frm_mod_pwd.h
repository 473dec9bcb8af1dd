#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

// Changes the logged-in user's password.
class TfrmModPWD : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModPWD(QWidget *parent = nullptr);

    void btnOKClick();

    QLineEdit *edtPWD = nullptr; // old password
    QLineEdit *Edit1 = nullptr;  // new password
    QLineEdit *Edit2 = nullptr;  // new password again
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

inline QPointer<TfrmModPWD> frmModPWD;

// The whole change of the main window's menu: the dialog, the new password
// stored for CurrentUser, and the notice.
void ChangeCurrentUserPassword(QWidget *owner);
