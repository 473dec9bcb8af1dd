#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Writes a message to one or more users; closes with OK once it is sent.
class TfrmLevMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLevMsg(QWidget *parent = nullptr);

    void btnSendClick();
    void btnSelectUserClick();

    static constexpr int MaxLength = 255;

    QLineEdit *edtReceiver = nullptr; // "id;id;"
    QToolButton *btnSelectUser = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnSend = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void limitMemoLength();
};
