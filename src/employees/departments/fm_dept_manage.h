#pragma once

#include "employees/departments/dept_store.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class CheckedDateEdit;
}

// The window "部门组织机构管理": the department tree on the left, the chosen
// department's details and head counts on the right, its change records
// below. One instance in FmDeptManage, freed on close; the statements live
// in employees::DeptStore.
class TFmDeptManage : public QWidget {
    Q_OBJECT
public:
    explicit TFmDeptManage(QWidget *parent = nullptr);

    // Rebuilds the tree ("刷新" and the first show); the panel and the change
    // list stay as they are.
    void RefreshTree();
    void ShowDeptDetail(const QString &code);
    void SaveDeptDetail(int deptId);
    // Allocates the next child code under parentCode and inserts the row.
    // Only the department table and its columns are accepted as names.
    bool InsertChildDept(const QString &name, const QString &parentCode, QTreeWidget *tree,
                         const QString &nameField, const QString &codeField, const QString &table);
    void DeleteDeptSubtree(QTreeWidgetItem *node);
    void LoadDeptChanges(QTreeWidget *list, const QString &deptNumber);
    void ShowChangeMemo(int recordId);
    void DeleteDeptChange(int recordId);

    // Handlers.
    void FormShow();
    void TV_leftClick();
    void TBtn_AddDeptClick();
    void TBtn_SaveDeptClick();
    void TBtn_DeleteDeptClick();
    void TBtn_AddChangeClick();
    void TBtn_EditChangeClick();
    void TBtn_DeleteChangeClick();
    void LV_MainClick();
    void LV_MainDblClick();
    void LV_MainColumnClick(int column);
    void ChkB_iConFirmECClick();

    QStringList DeptCodes;
    // The department the panel shows, set once its read succeeded: 保存 and
    // 删除部门 act on it, whatever the tree marks.
    int ShownDeptId = 0;
    QString ShownDeptCode;
    // Its name and number as read, which the delete's question names.
    QString ShownDeptName;
    QString ShownDeptNumber;
    // The shown department's row as read or last saved, for the save's check.
    platform::RowVersion ShownDeptVersion;
    // The department number whose change records the list shows, set once
    // they were read: the list is read again for it after a write.
    QString ChangesListed;
    int SortColumn = 0;
    bool SortAscending = true;

    QToolButton *TBtn_Exit = nullptr;
    QToolButton *TBtn_Refresh = nullptr;
    QToolButton *TBtn_AddDept = nullptr;
    QToolButton *TBtn_SaveDept = nullptr;
    QToolButton *TBtn_DeleteDept = nullptr;
    QToolButton *TBtn_AddChange = nullptr;
    QToolButton *TBtn_EditChange = nullptr;
    QToolButton *TBtn_DeleteChange = nullptr;
    QTreeWidget *TV_left = nullptr;
    QPushButton *BBtn_SaveDept = nullptr;
    QLineEdit *Edt_sNo = nullptr;
    QLineEdit *Edt_sDept = nullptr;
    QLineEdit *Edt_EmCount = nullptr;
    QLabel *Lbl_Emstat = nullptr;
    QComboBox *CbB_sMoneySource = nullptr;
    platform::CheckedDateEdit *DTP_sDateBuid = nullptr;
    platform::CheckedDateEdit *DTP_sDateabort = nullptr;
    QLineEdit *Edt_sMgr = nullptr;
    QComboBox *CbB_sMgerTitle = nullptr;
    platform::CheckedDateEdit *DPT_sDateMgr = nullptr;
    QLineEdit *Edt_iDeptEmCount = nullptr;
    QCheckBox *ChkB_iConFirmEC = nullptr;
    QPlainTextEdit *MemoMain = nullptr;
    QTabWidget *PageControl = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QPlainTextEdit *Memo_Bottom = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PanelRead;
    PanelRead readPanel(const QString &code);
    void showPanel(const QString &code, const PanelRead &read);
    // The panel and the change list show no department.
    void clearPanel();
    void markShownDept();
    // True when the department and its subtree are gone (told otherwise).
    // With `asked`, the departments the question named: another copy's
    // change of them or of the shown department since refuses the delete.
    bool deleteSubtree(const QString &code, const std::optional<QList<employees::DeptName>> &asked = std::nullopt);
    // The panel and the change list of the department, read; false when the
    // read failed (told).
    bool showDept(const QString &code);
    // The change list read again for the number it was read for.
    void readChangesAgain();
    // The delete's question, naming the shown department and those below it.
    QString deleteDeptQuestion(const QList<employees::DeptName> &subtree) const;
    QWidget *buildDetailPanel();
    QWidget *buildChangePage();
    QTreeWidgetItem *selectedNode() const;
    QTreeWidgetItem *selectedChange() const;
    void runChangeEditor(int recordId);

    employees::DeptStore m_store;
    bool m_shown = false;
};

inline QPointer<TFmDeptManage> FmDeptManage;
