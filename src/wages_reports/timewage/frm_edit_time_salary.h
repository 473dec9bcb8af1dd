#pragma once

#include "wages_reports/timewage/time_salary_card.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The time-wage record card. The opener sets the caption ("新增计时工资" or
// "编辑计时工资") and Lbl_ID ("0" or the record's id), shows it modally and
// releases it. Several records can be saved in one showing; in batch mode
// ("批量选择员工", new records only) one save writes the same record for
// every employee checked in LV_Show.
class TFrmEditTimeSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditTimeSalary(QWidget *parent = nullptr);
    ~TFrmEditTimeSalary() override;

    QString PriceMask;     // "tSPPoint", read when the card is made
    bool SavedAny = false; // a record was saved since the card opened
    bool Refused = false;  // a save was refused over another copy's change
    // The records saved since, as the opener's listing lists them (asked of
    // AskListed inside each save).
    QList<wagelist::StoredRecord> Written;
    wagelist::ListedRecords AskListed;
    QStringList DeptCodes; // the code of each node of tvDept, at its absolute index

    QLabel *Lbl_ID = nullptr;
    QLabel *Lbl_EmID = nullptr;
    QLineEdit *Edt_No = nullptr;
    QDateEdit *DTP_Date = nullptr;
    QCheckBox *ChB_BookDate = nullptr;
    QLineEdit *Edt_EmNo = nullptr;
    QLineEdit *Edt_EmName = nullptr;
    QToolButton *SBtn_EmSelect = nullptr;
    QLineEdit *Edt_Dept = nullptr;
    QLineEdit *Edt_WorkType = nullptr;
    QToolButton *SBtn_SelectTimeSalary = nullptr;
    QLineEdit *Edt_TimeUnit = nullptr;
    QLineEdit *Edt_TimeCount = nullptr;
    QLineEdit *Edt_Price = nullptr;
    QLineEdit *Edt_TimeSalary = nullptr;
    QPushButton *BBtn_OK = nullptr;
    QPushButton *BBtn_Cancel = nullptr;
    QPushButton *BBtn_New = nullptr;
    QCheckBox *ChB_Emlist = nullptr;
    QWidget *Pnl_Bottom = nullptr;
    QTreeWidget *LV_Show = nullptr;
    QPushButton *SBtn_SelectAllEm = nullptr;
    QPushButton *SBtn_ReSelectAllEm = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *tvDept = nullptr;

    // The card's values as the boxes hold them, and the boxes from values.
    timewage::TimeSalaryCard card() const;
    void showCard(const timewage::TimeSalaryCard &values);

    // The stored record into the card; false (after the message when it
    // cannot be read) when there is none.
    bool LoadTimeSalary(int id);
    void ClearCard();
    // The first work type named like the typed text into the three boxes;
    // nothing changes when none is. False when the list cannot be read.
    bool LookupWorkType(QLineEdit *workTypeEdit, QLineEdit *unitEdit, QLineEdit *priceEdit);
    // The wage from time and price (see timewage::computeWage).
    void CalcTimeSalary();

    // Handlers.
    void FormShow();
    void BBtn_OKClick();
    void BBtn_CancelClick();
    void BBtn_NewClick();
    void SBtn_EmSelectClick();
    void SBtn_SelectTimeSalaryClick();
    void Edt_EmNoExit();
    void Edt_EmNameExit();
    void Edt_WorkTypeExit();
    void Edt_TimeCountExit();
    void Edt_PriceExit();
    void Edt_TimeSalaryEnter();
    void ChB_EmlistClick();
    void tvDeptClick(QTreeWidgetItem *node);
    void SBtn_SelectAllEmClick();
    void SBtn_ReSelectAllEmClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildBatchPanel();
    void saveBatch(const timewage::TimeSalaryCard &values);
    void saveSingle(const timewage::TimeSalaryCard &values);
    void endBatchMode();
    bool m_shown = false;
    platform::RowVersion m_version; // the shown record as loaded or last saved
};

inline QPointer<TFrmEditTimeSalary> FrmEditTimeSalary;
