#pragma once

#include "employees/browser/employee_commands.h"
#include "employees/browser/employee_page.h"
#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"
#include "platform/widgets/listed_count.h"

#include <QList>
#include <QPointer>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
namespace platform {
struct TemplateRequest;
}
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the employee browser lists: a status class of a department subtree
// (or of every employee), or a search's rows, found while a department's
// class was listed.
struct EmployeeListSubject {
    int status = 2;       // the class of the status panels: 0, 2, 3, 4 or 5
    bool search = false;  // the rows are a search's
    QString searched;     // what the search looked for (platform::searchCondition)
    bool hasNode = false; // a tree node was listed
    QString deptCode;     // its code, empty for "全体员工"
    QString nodeText;     // its caption
    platform::SqlStatement searchSql; // the search's statement, read again as it was
    int pageEnd = 0;      // a department's page: the last row it lists (0: the first page)
    bool operator==(const EmployeeListSubject &) const = default;
};

// "人员档案管理": the employee browser. Lists the employees of a department
// subtree and status class one page at a time, or a search result.
class TFrmHuman : public QWidget {
    Q_OBJECT
public:
    explicit TFrmHuman(QWidget *parent = nullptr);
    ~TFrmHuman() override;

    // Data of a row of lvEmply (column 0): the employee's status as his list
    // read it (employee_commands::listedStatus), what a status write checks.
    static constexpr int ListedStatusRole = Qt::UserRole + 1;

    // The list and its state, used by the browser's commands.
    int PageSize = 50;
    int PageEnd = 50;
    platform::SqlStatement ListSql;
    platform::SqlStatement FullListSql;
    // What the list shows, set once its read succeeded: the prints, the
    // workbook, the status bar and the marked status panel draw on it.
    platform::ShownSubject<EmployeeListSubject> ShownList;
    // The class of the marked status panel (2 at start).
    int ChosenStatus() const { return ShownList->status; }
    // The class of the list shown, 1 for a search's rows.
    int ListStatus() const { return ShownList->search ? 1 : ShownList->status; }
    QStringList DeptCodes;
    QStringList ListFields;
    int SortColumn = 0;
    bool SortAscending = true;
    int CanNew = 0;
    int CanEdit = 0;
    int CanDelete = 0;

    // Mode 0, 2-5: that class for the department code (empty: all); 1: the
    // statement as a search; -1: ListSql again, the same page, counted again.
    void FillEmployeeList(const platform::SqlStatement &deptOrSql, QTreeWidget *list, int mode);
    void FillEmployeeList(const QString &deptCode, QTreeWidget *list, int mode)
    {
        FillEmployeeList(platform::SqlStatement(deptCode), list, mode);
    }
    void ApplyListColumns(QTreeWidget *list);
    // ID-card and bank-card columns show their longest numbers whole, the
    // name column a name of four characters.
    void widenSizedColumns(QTreeWidget *list) const;
    void LoadUserRights();
    void ArrangePanels();

    // Handlers.
    void FormShow();
    void tvDeptChange(QTreeWidgetItem *node);
    void StatusPanelMouseDown(int status);
    void tbRefreshClick();
    void TB_PrivViewClick();
    void Tbtn_NexViewClick();
    void SBtn_SearchEmClick();
    void SingleSearchClick();
    void GeneralQueryClick();
    void LV_RightClick(QTreeWidgetItem *item);
    void SBtn_RefreshListTitleClick();
    void ChB_ListSortClick();
    void SBt_SetClick();
    void lvEmplyColumnClick(int column);
    void lvEmplySelectionChanged();
    void SBtn_ZoomOutClick();
    void SetViewStyle(int style); // 0 details, 1 small icons, 2 large icons, 3 list
    void PM_GridClick();
    void TBtn_FileTreeClick();
    void ShowPhotoPane(bool on);

    // Commands on employees (frm_human_commands.cpp).
    void NewEmployeeClick();
    void EditEmployeeClick();
    void DeleteEmployeeClick();
    void MoveEmployeesClick(int flag); // 2 on the job, 3 left, 4 probation
    void RenumberClick();
    // The numbers written by employee id; nothing (after its box) when it failed.
    std::optional<QHash<int, QString>> RenumberEmployees(const QString &prefix, const QString &deptCode);
    void ColumnLayoutsClick();
    void SettingsClick(int page);
    void EmployeeImportClick();
    void CustomFieldImportClick();
    void BatchChangeClick();
    void WorkAgeClick();
    void HeadcountStatClick();
    void JoinLeaveStatClick();
    void RemindersClick();
    void MMN_showpictureClick();
    void SelectAllRowsClick();
    void InvertSelectionClick();
    // The print and export entries.
    void PrintGridClick(bool fullList);
    void PrintTextClick();
    void PrintCardClick(employee_commands::CardEntry entry);
    void PrintListCardsClick(int page); // the list's cards, page 0 or 8
    void PrintAddressListClick(bool byDepartment);
    void PrintDeptWorkExperienceClick();
    void PrintListReport(const platform::SqlStatement &sql, int page, int kind);
    void ExportClick();
    // Gives false when the workbook could not be written (told).
    bool ExportEmployeesToExcel(QTreeWidget *list, const QString &title, const QString &fileName);
    QList<int> selectedIds() const;
    // The selected employees' statuses as their list read them.
    QList<platform::RowVersion> selectedStatuses() const;
    // The selected employees as the list shows them: name (number).
    QStringList selectedNames() const;

    QAction *MMN_showpicture;
    QAction *PMN_ShowPicture;
    QMenu *PM_View;

    QTreeWidget *tvDept;
    QTreeWidget *lvEmply;
    QListView *lvIcons;
    QStackedWidget *listStack;
    QWidget *Pnl_Left;
    QWidget *Pnl_Image;
    QLabel *Img_EmPhoto;
    QPushButton *SBtn_ZoomOut;
    QPushButton *Pnl_zz;
    QPushButton *Pnl_Lz;
    QPushButton *Pnl_sy;
    QPushButton *Pnl_All;
    QPushButton *Pnl_wz;
    QCheckBox *ChB_SearchEmLike;
    QComboBox *CBB_SearchEm;
    QToolButton *SBtn_SearchEm;
    QToolButton *TB_PrivView;
    QToolButton *Tbtn_NexView;
    QCheckBox *ChB_ShowHitList;
    QWidget *Pnl_Right;
    QTreeWidget *LV_Right;
    QTreeWidget *LV_ListTitleSet;
    QCheckBox *ChB_ListSort;
    QAction *PM_Grid;
    QStatusBar *SBar;
    QLabel *SBarPanels[6];
    platform::ListedCount *ListedCount = nullptr; // panels 1 and 3, beside lvEmply

    // The search dialogs are shown through these; tests replace them.
    static std::function<bool(QWidget *owner, platform::SqlStatement &result, QString &condition)> RunSingleSearch;
    static std::function<bool(QWidget *owner, platform::SqlStatement &result)> RunGeneralQuery;
    // The printers the print entries hand over to; tests replace them.
    static std::function<void(const employee_commands::CardPrint &print)> PrintCard;
    static std::function<void(const platform::SqlStatement &sql, const QString &caption, int status, int layout)>
        PreviewGrid;
    static std::function<void(const platform::TemplateRequest &request)> PreviewReport;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a read of the list found, shown as a whole once it is all read.
    struct ListRead {
        platform::SqlStatement fullListSql;
        platform::SqlStatement listSql;
        int pageEnd = 0;
        QList<std::pair<int, QString>> panels; // status bar panel, text
        employee_page::Rows rows;
        bool paged = false;
        int returned = 0;
        // The counts beside the list (ListedCount): of every page (none when
        // the count failed), and the page's rows, numbered from one (none:
        // the list is not paged, its rows are counted instead).
        std::optional<int> counted;
        std::optional<employee_page::PagePlan> page;
    };

    void buildUi();
    void buildTree();
    void paintStatusPanels(int status);
    // The layout selected in the column panel, loaded again for the class.
    void reloadLayout(int status);
    void fillRows(QTreeWidget *list, const employee_page::Rows &rows, bool atTop);
    QTreeWidgetItem *selectedNode() const;
    // FillEmployeeList at that page end: the list's statements, page end and
    // counts change only once its rows are read. False when the read failed
    // (told).
    bool showEmployeeList(const platform::SqlStatement &deptOrSql, QTreeWidget *list, int mode, int pageEnd);
    // The rows and counts of a fill, `listName` naming it in the status bar;
    // nothing when the read failed (told).
    std::optional<ListRead> readEmployeeList(const platform::SqlStatement &deptOrSql, int mode, int pageEnd,
                                             const QString &listName);
    void showListRead(QTreeWidget *list, const ListRead &read);
    // The node's first page of the class; once it is read the node and the
    // class are what the window shows. False when the read failed (told).
    bool showDepartment(QTreeWidgetItem *node, int status);
    // Reads the department's list, then shows it (the columns laid out
    // anew first when asked); false when the read failed (told).
    bool listDepartment(const EmployeeListSubject &department, bool relayout);
    // The selected node's list of the class, the tree read again first
    // unless the list has the focus (refresh and the status panels).
    void listSelectedNodeAgain(int status);
    // The shown department's list at that page end.
    bool fillForShownDepartment(int pageEnd); // whether the page was read and shown
    // The read of what the list shows, by the subject alone (not by the tree,
    // the panels or the search box as they stand now): a search's statement,
    // or a department's class at its page. False when it failed (told).
    bool readFor(const EmployeeListSubject &subject);
    // What the list shows read again after a write; where nothing was read
    // or the read failed, the rows of `deletedIds` are taken out (the counts
    // follow the rows).
    void readAgainWhatIsListed(const QList<int> &deletedIds = {});
    void takeOut(const QList<int> &ids);
    // A write refused because another copy changed or deleted one of its
    // rows since the list was read: its box, then the list read again.
    void refusedOverAnotherCopy();
    // After a tool's window that may have written employees (imports, the
    // batch change, work ages): the list shows them as stored.
    void readAgainAfterTool();
    // The listed rows' numbers as written, where the list could not be read again.
    void putInNumbers(const QHash<int, QString> &numbers);
    // The fields of the list's columns, in their order.
    QStringList shownFields() const;
    // The statement's rows as the list (mode 1), then a search for
    // `condition` shown.
    void showSearchResult(const platform::SqlStatement &sql, const QString &condition);
    // The title of a search's rows, naming what was searched.
    QString searchTitle() const;
    void setPanel(int panel, const QString &text);
    // The range of the page and the count of the list in the status bar, as
    // the list's rows stand.
    void showListedCount(const platform::ListedCount::Numbers &numbers);
    void buildCommands(class QToolBar *toolbar, class QHBoxLayout *bar);
    QString shownNodeCode() const; // "00" for "全体员工"
    bool refuseEmptyListSql() const;
    // The record editor for that employee (0: a new one), then the list read again.
    void runRecordEditor(int emplyId);

    bool m_shown = false;
    bool m_photoOn = false;
    bool m_gridLines = true;
    int m_treeWidth = 150;
};

inline QPointer<TFrmHuman> FrmHuman;
