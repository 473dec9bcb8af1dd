#pragma once

#include "payroll/insurance/insurance_dues_store.h"

#include <optional>

#include "core/modules/module_registry.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "导入社保": the employees' own share of the social insurance dues of a
// period, for a department subtree, into the item "个人应交社保" of the
// payroll window's month. Opened modally; it never ends with OK.
class TFmInsDataInputSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFmInsDataInputSalary(QWidget *parent = nullptr);

    // The month handed over (the hidden labels by name) and "DeptCode".
    void ApplyArgs(const ModuleArgs &args);

    // Replaces the list by the dues of the period; false after a failing
    // query, which leaves the list as it was.
    bool LoadInsuranceDues(QTreeWidget *list, const QString &deptCode, int beginYear, int beginMonth, int endYear,
                           int endMonth);
    // Writes the ticked rows' dues into the item at `position`.
    void SaveInsuranceValue(const QString &month, int batchNo, int suitNo, int position);

    // --- handlers
    void FormShow();
    void TV_leftClick(QTreeWidgetItem *node);
    void RefreshClick();
    void SelectAllClick();
    void InvertClick();
    void ImportClick();

    QString DeptCode = QStringLiteral("00");
    QStringList DeptCodes;

    QLabel *Lbl_SuitNo = nullptr;
    QLabel *Lbl_BatchNo = nullptr;
    QLabel *Lbl_Date = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QSpinBox *SE_YearViewbeg = nullptr;
    QComboBox *CbB_MonthViewbeg = nullptr;
    QSpinBox *SE_YearViewEnd = nullptr;
    QComboBox *CbB_MonthViewEnd = nullptr;
    QToolButton *TBtn_Exit = nullptr;
    QToolButton *TBtn_Refresh = nullptr;
    QToolButton *TBtn_SelectAll = nullptr;
    QToolButton *TBtn_Invert = nullptr;
    QToolButton *TBtn_Import = nullptr;
    QTreeWidget *TV_left = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *SB_MainPanel1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
    // The dues the list shows, as read, and how they are read again: an
    // import writes them only while they are stored as listed.
    struct ListedDues {
        QString deptCode;
        int beginYear = 0, beginMonth = 0, endYear = 0, endMonth = 0;
        QList<payroll::InsuranceDue> dues;
        QList<payroll::InsuranceDue> readAgain() const;
    };
    std::optional<ListedDues> m_listed;
    void readDuesAgain();
};

inline QPointer<TFmInsDataInputSalary> FmInsDataInputSalary;
