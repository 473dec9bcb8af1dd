#pragma once

#include "platform/db/row_version.h"
#include "platform/report/grid_report.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class QueryTableModel;
class QuerySortProxy;
class RecordSet;
} // namespace platform

// What the registers of the HR side records share: the department tree with
// its node "全体员工" on the left, the read-only grid over one of the data
// module's record sets on the right, the tool bar ("退出", "刷新", "新增",
// "编辑", "删除" and the search area), the menu "打印" with "列表", and the
// status bar "提示信息" with the row count. The register itself names the
// controls and gives the handlers.
class DeptRecordRegister : public QMainWindow {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
    };

    DeptRecordRegister(platform::RecordSet &set, const QList<Column> &columns, QWidget *parent = nullptr);
    ~DeptRecordRegister() override;

    QStringList DeptCodes;
    QStringList GridCaptions;
    bool SortAscending = true;

    QTreeWidget *TV_Dept = nullptr;
    QTableView *grid = nullptr;
    QAction *closeAction = nullptr;
    QAction *refreshAction = nullptr;
    QAction *addAction = nullptr;
    QAction *editAction = nullptr;
    QAction *deleteAction = nullptr;
    QAction *printListAction = nullptr;
    QComboBox *CbB_SearchText = nullptr;
    QLineEdit *Edt_SearchTxt = nullptr;
    QPushButton *SBtn_Search = nullptr;
    QLabel *hintPanel = nullptr;
    QLabel *countPanel = nullptr;

    static bool isAllNode(const QTreeWidgetItem *node);
    QTreeWidgetItem *selectedNode() const;

    // The grid's titles as they are now (before any sort).
    void takeGridCaptions();
    // The tree built with "全体员工" (image 4) after the departments, the
    // first node expanded, nothing selected.
    void buildTree();
    // Rebuilds the tree and selects (and so loads) the node at the
    // remembered position when it still exists.
    void refreshTree();
    // The count into the second panel, from now on following the saved rows
    // as they are added or deleted (a new row counts once it is saved);
    // "编辑" and "删除" follow the rows.
    void showCount(const QString &format);
    void enableRowButtons();
    // The current row's key (0 without a row).
    int currentKey(const QString &keyField) const;
    // "删除的记录无法恢复，请确认？" with the current row named under it by
    // its `naming` fields; on OK deletes the row through `remove` (given the
    // row as listed), reads the set again and stands on the row after it
    // (before it, when it was the last). A read again that fails takes the
    // deleted row out of the rows kept. A delete refused because another
    // computer changed or deleted the row (platform::RecordChangedError) is
    // told in one box and the set read again, the row as it now stands.
    // Other statements run unguarded.
    void deleteCurrent(const QString &keyField, const QStringList &naming,
                       const std::function<void(const platform::RowVersion &listed)> &remove);
    // An editor's save was refused over another computer's change: the set
    // is read again, its pending row dropped first.
    void readAgainAfterARefusal();
    // A title click: sorted through the data module, alternately up and down.
    void sortByColumn(int column);
    // The grid as a report: its columns, its rows as shown.
    platform::GridReportSpec listReport(const QString &pageHeader) const;
    void printList(const QString &pageHeader);

protected:
    // A node was chosen (never nullptr).
    virtual void nodeChosen(QTreeWidgetItem *node) = 0;
    // A double click on the grid while "编辑" is enabled.
    virtual void editChosen() = 0;
    // Closing: the set is closed.
    void closeEvent(QCloseEvent *event) override;

    platform::RecordSet &recordSet() const { return m_set; }
    platform::QueryTableModel *model() const { return m_model; }
    platform::QuerySortProxy *proxy() const { return m_proxy; }

private:
    void buildWindow(const QList<Column> &columns);
    void followCount();

    platform::RecordSet &m_set;
    platform::QueryTableModel *m_model = nullptr;
    platform::QuerySortProxy *m_proxy = nullptr;
    QString m_countFormat; // as the register names its count; empty until its first list
};
