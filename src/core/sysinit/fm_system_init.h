#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Empties chosen groups of business data so that a company can start afresh.
// Made anew for each opening, shown modally and released.
class TFmSystemInit : public QDialog {
    Q_OBJECT
public:
    explicit TFmSystemInit(QWidget *parent = nullptr);

    void FormShow();
    void CheckBox1Click();
    void BBT_OKClick();

    // Indices (into InitGroups()) of the checked rows, in list order.
    QList<int> CheckedGroups() const;

    QLabel *Label1 = nullptr; // first warning
    QLabel *Label2 = nullptr; // second warning
    QTreeWidget *LV_DataItem = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *ChB_UnIniDept = nullptr;
    QPushButton *BBT_OK = nullptr;
    QPushButton *BBT_Cancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
