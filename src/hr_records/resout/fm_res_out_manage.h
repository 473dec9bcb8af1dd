#pragma once

#include "hr_records/widgets/dept_record_register.h"

#include <QPointer>

// "物品领用管理": the articles issued to a department subtree, to everyone
// or found by a search, newest issue first, the data module's record set
// ADOQryResOut in the grid DBG_ResOut; adds, edits and deletes them through
// the editor TFmEditResOut and prints the list.
class TFmResOutManage : public DeptRecordRegister {
    Q_OBJECT
public:
    explicit TFmResOutManage(QWidget *parent = nullptr);
    ~TFmResOutManage() override;

    QTableView *DBG_ResOut = nullptr;
    QAction *TBtn_Close = nullptr;
    QAction *TBtn_Refresh = nullptr;
    QAction *TBtn_AddResOut = nullptr;
    QAction *TBtn_EditResOut = nullptr;
    QAction *TBtn_DelResOut = nullptr;

    // Mode 0: the department subtree of the code; 1: everyone; 2: the rows
    // whose column of the chosen condition begins with the text.
    void LoadResOutList(const QString &text, int mode);
    // The column the chosen search condition searches.
    QString searchColumn() const { return m_searchColumn; }

    // Handlers.
    void FormShow();
    void TV_DeptChange(QTreeWidgetItem *node);
    void TBtn_RefreshClick();
    void TBtn_AddResOutClick();
    void TBtn_EditResOutClick();
    void TBtn_DelResOutClick();
    void SBtn_SearchClick();
    void CbB_SearchTextChange();
    void DBG_ResOutTitleClick(int column);
    void PrintListClick();

protected:
    void nodeChosen(QTreeWidgetItem *node) override { TV_DeptChange(node); }
    void editChosen() override { TBtn_EditResOutClick(); }
    void showEvent(QShowEvent *event) override;

private:
    // True when a save in the editor was refused over another computer's change.
    bool runEditor(bool newIssue);
    QString m_searchColumn;
    bool m_shown = false;
};

inline QPointer<TFmResOutManage> FmResOutManage;
