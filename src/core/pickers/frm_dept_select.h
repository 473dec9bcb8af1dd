#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Picks one department from the department tree. The caller creates it,
// shows it with Pick and, only after OK, reads the selected node of tvDept,
// its code from DeptCodes and, where needed, DeptQuota and DeptStaffCount.
class TFrmDeptSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDeptSelect(QWidget *parent = nullptr);

    QTreeWidget *tvDept = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    // Role under which a node keeps the image it shows while selected.
    static constexpr int SelectedImageRole = Qt::UserRole + 101;

    QStringList DeptCodes; // the code of every node, at its absolute index
    int DeptQuota = -1;
    int DeptStaffCount = 0;

    // Shows the picker modally through the dialog service; true after OK. A
    // picker whose departments could not be read is not shown: the box of the
    // failed read said why.
    bool Pick();

    void LoadDeptTree();
    void FormShow();
    void BtnOkClick();
    void BtnCancelClick();

    // The selected node's name and code, empty without a selection.
    QString SelectedDeptName() const;
    QString SelectedDeptCode() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidgetItem *selectedNode() const;

    bool m_loaded = false; // the departments were read
};

inline QPointer<TFrmDeptSelect> FrmDeptSelect;
