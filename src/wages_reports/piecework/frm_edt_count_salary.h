#pragma once

#include "wages_reports/piecework/count_salary_store.h"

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
class RuledPanel;

namespace platform {
struct Report;
}

// "员工计件记录卡": one piece-rate record. The opener sets the caption
// ("新增员工计件工资" or "编辑计件工资") and Lbl_ID ("0" or the record's id),
// shows the card modally and releases it; several records may be saved in
// one showing. Lbl_EmID holds the id of the employee the save uses.
class TFrmEdtCountSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEdtCountSalary(QWidget *parent = nullptr);

    QString SumMask; // "cSPPoint", read once; "0.0000" when empty
    bool SavedAny = false; // a record was saved since the card opened
    bool Refused = false;  // a save was refused over another copy's change
    // The records saved since, as the opener's listing lists them (asked of
    // AskListed inside each save).
    QList<wagelist::StoredRecord> Written;
    wagelist::ListedRecords AskListed;

    RuledPanel *Pnl_Pnt = nullptr;
    QLabel *Lbl_ID = nullptr;
    QLabel *Lbl_EmID = nullptr;
    QLineEdit *Edt_No = nullptr;
    QDateEdit *DTP_Date = nullptr;
    QCheckBox *ChB_BookDate = nullptr;
    QLineEdit *Edt_EmName = nullptr;
    QToolButton *SBtn_EmSelect = nullptr;
    QLineEdit *Edt_EmNo = nullptr;
    QLineEdit *Edt_Dept = nullptr;
    QLineEdit *Edt_ProductName = nullptr;
    QToolButton *SBtn_SelectProduct = nullptr;
    QLineEdit *Edt_ProductNo = nullptr;
    QLineEdit *Edt_ProductType = nullptr;
    QLineEdit *Edt_iSeqNo = nullptr;
    QLineEdit *Edt_WorkProNo = nullptr;
    QToolButton *SBtn_SelectWorkPro = nullptr;
    QLineEdit *Edt_WorkName = nullptr;
    QLineEdit *Edt_WorkSort = nullptr;
    QLineEdit *Edt_iGetmatrl = nullptr;
    QLineEdit *Edt_iWorkRub = nullptr;
    QLineEdit *Edt_iMatrlRub = nullptr;
    QLineEdit *Edt_iSecond = nullptr;
    QCheckBox *ChkBo_IfSecond = nullptr;
    QComboBox *CBB_SecondCount = nullptr;
    QLineEdit *Edt_Amount = nullptr;
    QLineEdit *Edt_Price = nullptr;
    QLineEdit *Edt_Sum = nullptr;
    QPushButton *BBtn_New = nullptr;
    QPushButton *BBtn_OK = nullptr;
    QPushButton *BBtn_Cancel = nullptr;
    QCheckBox *ChB_SaveAutoNew = nullptr;
    QPushButton *BitBtn1 = nullptr; // "打印"
    QLabel *Lbl_Help = nullptr;
    QPlainTextEdit *Mm_Help = nullptr;

    static constexpr int PlainHeight = 313;
    static constexpr int HelpHeight = 389;

    // Fills the card from the record; false (told) when it cannot be read.
    bool LoadCountSalary(int id);
    // The statements of a save on their own; false (told) on failure.
    bool InsertCountSalary(int id);
    bool DeleteOldRecord(int id);
    void ClearCard();
    // Kinds 1 product name, 2 product number, 3 procedure name, 4 procedure
    // number: the first entry matching the typed text fills the four edits.
    void LookupProductOrWorkPro(QLineEdit *numberEdit, QLineEdit *nameEdit, QLineEdit *typeEdit, QLineEdit *priceEdit,
                                int kind);
    void CalcSumPlain();
    void CalcSumWithDefects();
    // The one of the two the defects box asks for.
    void CalcSum();
    // The card as the save stores it; a field that is not a number throws
    // the conversion error.
    piecework::CountSalaryRecord recordFromCard() const;
    // The printed card: the panel's picture on an A4 page.
    platform::Report cardReport();

    // Handlers.
    void BBtn_NewClick() { ClearCard(); }
    bool BBtn_OKClick(); // true when the record was stored
    void BitBtn1Click();
    void Lbl_HelpClick();
    void SBtn_EmSelectClick();
    void SBtn_SelectProductClick();
    void SBtn_SelectWorkProClick();
    void ChkBo_IfSecondClick();
    void Edt_EmNoExit();
    void Edt_EmNameExit();
    void Edt_ProductNoExit();
    void Edt_ProductNameExit();
    void Edt_WorkProNoExit();
    void Edt_WorkNameExit();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildCard();
    void setSecondRate(bool paid, const QString &rate);

    bool m_shown = false;
    bool m_filling = false; // the card is being filled: no recomputing
    platform::RowVersion m_version; // the shown record as loaded or last saved
};

extern QPointer<TFrmEdtCountSalary> FrmEdtCountSalary;
