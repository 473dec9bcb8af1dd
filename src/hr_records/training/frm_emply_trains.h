#pragma once

#include "hr_records/training/training_store.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The training assignment window: employees chosen by department or search,
// training items ticked, and "保存" gives each chosen employee each ticked
// item afresh.
class TFrmEmplyTrains : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEmplyTrains(QWidget *parent = nullptr);

    QStringList DeptCodes; // department code of each tree node by absolute index
    int EmplySortColumn = 0;
    bool EmplySortAscending = true;
    int TrainSortColumn = 0;
    bool TrainSortAscending = true;

    QToolButton *tbtnClose = nullptr;
    QToolButton *tbtnRefresh = nullptr;
    QToolButton *tbtnSave = nullptr;
    QToolButton *tbtnSearch = nullptr;
    QLineEdit *edtPinyin = nullptr;
    QToolButton *tbtnSelectAllEmply = nullptr;
    QToolButton *tbtnInvertEmply = nullptr;
    QToolButton *tbtnSelectAllTrains = nullptr;
    QToolButton *tbtnInvertTrains = nullptr;
    QWidget *pnlLeft = nullptr;
    QToolButton *btnShrinkLeft = nullptr;
    QTreeWidget *tvDept = nullptr;
    QTreeWidget *lvEmply = nullptr;
    QTreeWidget *lvTrains = nullptr;
    QLabel *StatusEmplyCount = nullptr;
    QLabel *StatusTrainCount = nullptr;
    QMenu *pmEmply = nullptr;
    QAction *pmnSelectAllEmply = nullptr;
    QAction *pmnInvertEmply = nullptr;
    QAction *pmnEmplyGrid = nullptr;
    QMenu *pmTrains = nullptr;
    QAction *pmnSelectAllTrains = nullptr;
    QAction *pmnInvertTrains = nullptr;
    QAction *pmnTrainGrid = nullptr;

    void FormShow();
    bool BuildTree(); // false: the departments could not be read
    void LoadTrainList();
    void LoadEmployeeList(const QList<training::ListedEmployee> &employees);
    void SortTrainsByTitle();

    // Handlers.
    void tvDeptChange(QTreeWidgetItem *node);
    void lvEmplySelectionChange();
    void lvEmplyColumnClick(int column);
    void lvTrainsColumnClick(int column);
    void tbtnSaveClick();
    void tbtnRefreshClick();
    void tbtnSearchClick();
    void edtPinyinChange();
    void pmnEmplyGridClick();
    void pmnTrainGridClick();
    void btnShrinkLeftClick();

    static bool isAllEmployeesNode(const QTreeWidgetItem *node);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildLists();
    void setEmplyGridLines(bool on);
    void clearMarksAndChecks();
    void markItemsOf(int emplyId);
    void sortEmployees();
    // Lists the employees `read` gives (a failure told, the list kept), and
    // remembers the read for the list read again after a refused save.
    void listEmployees(const std::function<QList<training::ListedEmployee>()> &read);

    bool m_shown = false;
    bool m_emplyGrid = false;
    bool m_trainGrid = true;
    QSet<int> m_selectedIds; // the employees selected before the latest change
    QHash<int, training::TrainItem> m_listedItems; // the items as the list read them, by id
    std::function<QList<training::ListedEmployee>()> m_employeeRead; // what filled the employee list
};

// Shows the assignment window modally, owned by the application, and releases it.
void ShowEmplyTrains();
