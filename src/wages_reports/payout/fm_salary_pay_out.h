#pragma once

#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "platform/shown_subject.h"
#include "wages_reports/payout/payout_reads.h"
#include "wages_reports/payout/payout_record.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class PayoutListSort;

// "工资发放": per employee of a department subtree the net pay of a range of
// salary months against the payouts recorded for it, the payout of the
// unpaid rest through the record dialog, each employee's payouts, a search
// over all payouts, and their prints from "Hrms.frf".
class TFmSalaryPayOut : public QWidget {
    Q_OBJECT
public:
    explicit TFmSalaryPayOut(QWidget *parent = nullptr);

    // Entry i: the department code of the tree node with absolute index i;
    // the last entry "##" belongs to the node "全部员工".
    QStringList DeptNoList;

    QAction *BT_Exit = nullptr;
    QAction *BT_Refresh = nullptr;
    QAction *TB_PayOut = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLineEdit *Edt_Py = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QTreeWidget *TV_Dept = nullptr;
    QSpinBox *SpinEditYear1 = nullptr;
    QComboBox *CoBoxMonth1 = nullptr;
    QSpinBox *SpinEditYear2 = nullptr;
    QComboBox *CoBoxMonth2 = nullptr;
    QTreeWidget *LV_Salary = nullptr;
    QTreeWidget *LV_PayOut = nullptr;
    QComboBox *CB_Condition = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QTreeWidget *LV_PayList = nullptr;
    QMenu *MMN_PntSalary = nullptr;
    QAction *MMN_1 = nullptr;
    QAction *MMN_2 = nullptr;
    QMenu *MMN_PntPayList = nullptr;
    QAction *MMN_3 = nullptr;
    PayoutListSort *SalarySort = nullptr;
    PayoutListSort *PayOutSort = nullptr;
    PayoutListSort *PayListSort = nullptr;

    // The eight panels of the status bar.
    QString statusText(int panel) const;
    platform::ReportPreviewWindow *preview() const { return m_preview; }

    void FillDeptTree();
    void ListPayable();
    void ListPayoutHistory();
    void QueryPayouts();
    // Mode 0: the selected department alone, 1: with its sub-departments,
    // -1: the found payouts.
    void PrintPayoutReport(int mode);
    // What PrintPayoutReport previews; nothing after a refusal (told).
    std::optional<platform::TemplateRequest> PayoutReportRequest(int mode);

    // Handlers.
    void FormShow();
    void BT_RefreshClick();
    void LV_SalarySelectItem();
    void TB_PayOutClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();
    void MMN_1Click() { PrintPayoutReport(0); }
    void MMN_2Click() { PrintPayoutReport(1); }
    void MMN_3Click() { PrintPayoutReport(-1); }
    void Edt_PyChange();
    void Edt_PyEnter();
    void Edt_PyExit();
    void Edt_PyKeyDown();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolBar();
    QWidget *buildPayOutPage();
    QWidget *buildInquirePage();
    QWidget *buildStatusBar();
    QTreeWidget *currentList() const;
    QTreeWidgetItem *selectedSalaryRow() const;
    void setStatus(int panel, const QString &text);

    // What the payable list was read for: the period as its boxes read then
    // (the print's period line) and the department node's code ("" for no
    // node). A payout, the history and the prints of page 0 take it.
    struct ListedPayable {
        payout::PayoutPeriod period;
        QString beginYear, beginMonth, endYear, endMonth;
        QString deptCode;
    };
    // What the prints of page 0 print: what the list was read for, or the
    // boxes and the tree's mark while nothing was listed yet (after their
    // checks; nothing when a check refused).
    std::optional<ListedPayable> payableToPrint();
    // The payable list of a period and department, by them alone.
    bool readPayable(const ListedPayable &listed);

    // The employee's rest differs as stored from what the row shows: says
    // so with the stored rest and lists it.
    void tellRestChanged(const payout::PayableRow &stored);
    // After a payout or a changed rest: reads the list again and marks the
    // employee; where that read fails, puts the stored amounts (and the
    // payout written, when there is one) on the employee's row, its history
    // and the sums, keeping every other row.
    void readAgainShowingRest(const payout::PayableRow &stored, const payout::PayoutRecord *written);
    void putInRest(const payout::PayableRow &stored, const payout::PayoutRecord *written);
    QTreeWidgetItem *rowOf(int emplyId) const;

    QList<QLabel *> m_panels;
    QPointer<platform::ReportPreviewWindow> m_preview;
    platform::ShownSubject<ListedPayable> m_listed;
    platform::ShownSubject<QString> m_searched; // the condition the records of page 1 were found by
    bool m_shown = false;
};

inline QPointer<TFmSalaryPayOut> FmSalaryPayOut;
