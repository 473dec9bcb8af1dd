#pragma once

#include "hr_records/widgets/dept_record_register.h"

#include <QPointer>

// "证照管理": the certificates of a department subtree or of everyone, the
// data module's record set ADOQryCertif in the grid DBG_Certif; adds, edits
// and deletes them through the editor TFmEditCertif and prints the list.
class TFmCertifManage : public DeptRecordRegister {
    Q_OBJECT
public:
    explicit TFmCertifManage(QWidget *parent = nullptr);
    ~TFmCertifManage() override;

    QTableView *DBG_Certif = nullptr;
    QAction *TBtn_Close = nullptr;
    QAction *TBtn_Refresh = nullptr;
    QAction *TBtn_AddCertif = nullptr;
    QAction *TBtn_EditCertif = nullptr;
    QAction *TBtn_DelCertif = nullptr;

    // The list of the node (its subtree, or everyone for "全体员工").
    void LoadCertifList(QTreeWidgetItem *node);
    // The page header of the printed list: the node's text + "证照数据".
    QString printHeader() const;

    // Handlers.
    void FormShow();
    void TV_DeptChange(QTreeWidgetItem *node);
    void TBtn_RefreshClick();
    void TBtn_AddCertifClick();
    void TBtn_EditCertifClick();
    void TBtn_DelCertifClick();
    void DBG_CertifTitleClick(int column);
    void PrintListClick();

protected:
    void nodeChosen(QTreeWidgetItem *node) override { TV_DeptChange(node); }
    void editChosen() override { TBtn_EditCertifClick(); }
    void showEvent(QShowEvent *event) override;

private:
    // True when a save in the editor was refused over another computer's change.
    bool runEditor();
    bool m_shown = false;
};

inline QPointer<TFmCertifManage> FmCertifManage;
