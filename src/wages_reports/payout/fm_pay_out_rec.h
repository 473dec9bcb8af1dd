#pragma once

#include "wages_reports/payout/payout_record.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// What the payout window hands to the record dialog: the selected row and
// the period of its four boxes, taken when the dialog opens (the window
// cannot change while the dialog is shown).
struct PayOutPreset {
    int emplyId = 0;
    QString emplyNo;
    QString name;
    QString unpaidText; // "未发工资" as listed
    QString beginDt;    // "yyyy-mm"
    QString endDt;
    bool negative = false; // the employee is paid in full: a correction
    QString currentUser;
};

// "工资发放记录": records one payout of the employee for the period.
class TFmPayOutRec : public QDialog {
    Q_OBJECT
public:
    explicit TFmPayOutRec(QWidget *parent = nullptr);

    // Fills the controls from the hand-over and puts "-" before the amount
    // when the tag asks for a negative payout.
    void Preset(const PayOutPreset &preset);

    // Ed_Money's tag: -1 asks for a negative amount.
    int MoneyTag = 0;
    // The hand-over the saved row takes.
    int EmplyID = 0;
    QString BeginDt;
    QString EndDt;
    QString OperatorName;
    // True once the payout is written; what it wrote.
    bool PayoutSaved = false;
    payout::PayoutRecord Written;
    // The amounts as stored when OK tried the payout: those it was written
    // over, or, with nothing written, those whose rest was no longer the one
    // offered (another payout came in between).
    std::optional<payout::PayableRow> StoredPayable;

    QLabel *LB_EmplyNo = nullptr;
    QLabel *LB_Employee = nullptr;
    QLabel *LB_Total = nullptr;
    QLabel *LB_Date = nullptr;
    QLineEdit *Ed_Money = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLineEdit *Ed_Receiver = nullptr;
    QLineEdit *Ed_Payer = nullptr;
    QToolButton *BitBtn1 = nullptr;
    QPlainTextEdit *RE_Remark = nullptr;
    QPushButton *BBT_OK = nullptr;
    QPushButton *BBT_Exit = nullptr;

    // Handlers.
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();
    void BBT_OKClick();
    void BBT_ExitClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

inline QPointer<TFmPayOutRec> FmPayOutRec;

// What the dialog did: the payout it wrote, with the amounts stored before
// it, or the stored amounts whose rest refused the offer.
struct PayOutDone {
    std::optional<payout::PayoutRecord> written;
    std::optional<payout::PayableRow> stored;
};

// Creates the dialog, presets it, shows it modally and releases it.
PayOutDone OpenPayOutRec(const PayOutPreset &preset);
