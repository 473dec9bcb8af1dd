#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog shown when the main window first appears.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    // The check of the OK button: true when the account may log in (and the
    // login has been recorded).
    bool CheckLogin();

    void FormShow();
    void btnOKClick();
    void ChB_NonSkyinClick();
    void ChB_remindNameClick();

    QString LoginGroup;

    QComboBox *cbUser = nullptr;
    QLineEdit *edtPWD = nullptr;
    QCheckBox *ChB_NonSkyin = nullptr;
    QCheckBox *ChB_remindName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblUser = nullptr;
    QLabel *lblPassword = nullptr;
    QLabel *imgLogo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setButtonsEnabled(bool enabled);
    bool m_prepared = false;
};

inline QPointer<TfrmLogin> frmLogin;

// The project's own logo, drawn rather than shipped as a file.
QPixmap CalventoLogo(int width, int height);
