#pragma once

#include "hr_records/record_list/record_list_config.h"
#include "hr_records/record_list/record_list_store.h"
#include "platform/db/query.h"
#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"
#include "platform/widgets/listed_count.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

class ClickPanel;
class FixedColumnGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace platform {
class QueryTableModel;
class ReportPreviewWindow;
} // namespace platform
class RecordListProxy;

// The quick view's query, whose rows of a record deleted meanwhile can go
// without reading the list again.
class RecordListQuery : public platform::Query {
public:
    using platform::Query::Query;
    // Takes out the rows `gone` picks; the position goes to the first row.
    // Returns how many went.
    template <typename Gone>
    int dropRows(Gone &&gone)
    {
        std::vector<QVariantList> &rows = mutableRows();
        const auto kept = std::remove_if(rows.begin(), rows.end(), std::forward<Gone>(gone));
        const int dropped = int(std::distance(kept, rows.end()));
        rows.erase(kept, rows.end());
        moveTo(0);
        return dropped;
    }
};

// The record list of one kind (4 training records, 5 rewards and
// punishments, 10 evaluations): filters by department, topic, month or
// search; three view styles, the grid and list views page by page; the
// kind's editor; delete; print. The training window builds on it.
class TFmMyFormModal_f : public QMainWindow {
    Q_OBJECT
public:
    explicit TFmMyFormModal_f(QWidget *parent = nullptr);
    ~TFmMyFormModal_f() override;

    enum View { QuickView = 0, GridView = 1, ListView = 2 };
    enum FilterMode { TreeMode = 0, SearchMode = 1, SideListMode = 2 };

    int RecKind = 0;
    record_list::RecordListConfig Config;
    QString ListTitle;
    QString UserName;
    QString RegKey;
    int PageSize = 50;
    int PageEnd = 50;
    int FixedCols = 1;
    QStringList DeptCodes;
    QStringList GridCaptions;
    bool SortAscending = true;
    int SortColumn = 0;
    QColor TitleColor;
    QColor StripeColor;
    bool CanNew = false;
    bool CanEdit = false;
    bool CanDelete = false;
    bool CanExport = false;
    bool CanPrint = false;
    bool CanReserve1 = false;
    bool CanReserve2 = false;

    RecordListQuery ADOQy_Main;
    // The statement the list query last ran (printing reopens it).
    platform::SqlStatement LastStatement;

    // Tool bar
    QToolButton *TBtn_Close, *TBtn_ReFresh, *TBtn_New, *TBtn_Edit, *TBtn_Delet, *TBtn_Stat, *TBtn_Search, *TBtn_Set,
        *TBtn_Print, *TBtn_ListViewStyle;
    QMenu *MM_ListViewStyle;
    QAction *MM_LVS_DB, *MM_LVS_SG, *MM_LVS_LV;
    QSplitter *Splitter1;
    // Left side
    QWidget *Pnl_Left;
    QWidget *Pnl_Month; // the month check box and the year
    QCheckBox *ChB_viewByMonth;
    QSpinBox *SEdt_Year;
    ClickPanel *Pnl_LeftTop, *Pnl_LeftTop2, *Pnl_LeftTop3;
    QToolButton *SBtn_CloseLeftPnl, *SBtn_CloseLTv;
    QWidget *Pnl_SearchList;
    QComboBox *CbB_ListTitleTextSet, *CbB_ListTitleFieldSet, *CbB_SearchTxt;
    QRadioButton *RBtn_Fuzzy, *RBtn_Exact;
    QToolButton *SBtn_ListSearch, *SBtn_ClosePnl_SearchList;
    QStackedWidget *Nb_Left;
    QTreeWidget *TV_Left, *LV_Left;
    // Centre
    QWidget *Pnl_CenterTop;
    QLabel *Lbl_ContCols;
    QSpinBox *SEdt_ContCols, *SEdt_PageListCount;
    QToolButton *SBtn_PageListPre, *SBtn_PageListNext, *SBtn_ExportListText;
    QStackedWidget *Nb_Main;
    QTableView *DB_Main;
    FixedColumnGrid *SG_Main;
    QTreeWidget *LV_Main;
    // Settings panel
    QWidget *Pnl_Right;
    QTabWidget *PC_Set;
    QToolButton *BitBtn_CloseListTitleSet;
    QRadioButton *RBtn_ListOrTreeBlue, *RBtn_ListOrTreeRed, *RBtn_ListOrTreeGra;
    QToolButton *SBtn_reFreshListTitle, *SBtn_SelectAllTitle, *SBtn_UnSelectAllTitle;
    QTreeWidget *LV_ListTitleSet;
    QPlainTextEdit *Mm_PrSetCapt;
    QComboBox *CbB_PrintSet_Capt, *CbB_PrintSet_Head, *CbB_PrintSet_Foot;
    QLineEdit *Edt_PrintSet_PageHead, *Edt_PrintSet_PageFoot;
    QToolButton *SBtn_PrintDBList;
    // Status bar panels 0 .. 5
    QList<QLabel *> SB_Main;

    // The view shown (the page of Nb_Main) and the filter mode (Pnl_SearchList's tag).
    View currentView() const;
    FilterMode filterMode() const { return m_filterMode; }
    // Whether the side list shows topics (0) or months (1) (LV_Left's tag).
    int sideListKind() const { return m_sideListKind; }

    void FormShow();
    void LoadUserRights();
    void LoadFieldCatalog(int kind);
    void LoadColumnChoices();
    void ReloadTreeAndColumns();
    void ApplyListColumns();
    // The row count of the filter, or -1 when a read failed: the views, the
    // counts and the statement printing reopens then stay as they were.
    int FillRecordList(const record_list::Filter &filter, View view);
    void DeleteRecord(int recordId, int secondId = 0);
    QString MainListInfoTip(const QTreeWidgetItem *item) const;
    // A row's keys (the second one only for kinds that have it), the name
    // of its employee and the record as a delete's question names it, as the
    // views keep them with each row.
    struct RecordRef {
        int id = 0;
        int id2 = 0;
        QString name;
        QString named;
    };
    static constexpr int SecondKeyRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;
    static constexpr int NamedRole = Qt::UserRole + 3;
    // The record for editing (focus rule) and for deleting (any data row).
    RecordRef recordForEdit() const;
    RecordRef recordForDelete() const;
    int recordIdForEdit() const { return recordForEdit().id; }
    int recordIdForDelete() const { return recordForDelete().id; }
    // The rows the view shown lists, as the grid print shows them under the
    // print caption.
    platform::GridReportSpec printReport() const;

    void TBtn_CloseClick();
    virtual void TBtn_ReFreshClick();
    virtual void TBtn_NewClick();
    virtual void TBtn_EditClick();
    virtual void TBtn_DeletClick();
    void TBtn_StatClick();
    void TBtn_SearchClick();
    void TBtn_SetClick();
    virtual void TBtn_PrintClick();
    void MM_LVS_DBClick();
    void MM_LVS_SGClick();
    void MM_LVS_LVClick();
    void Pnl_LeftTopMouseDown();
    void Pnl_LeftTop2MouseDown();
    void Pnl_LeftTop3MouseDown();
    void ChB_viewByMonthClick();
    void SEdt_YearChange();
    void TV_LeftClick();
    void LV_LeftClick();
    void SBtn_ListSearchClick();
    void SBtn_PageListPreClick();
    void SBtn_PageListNextClick();
    void SEdt_PageListCountExit();
    void SBtn_ExportListTextClick();
    void RBtn_ListOrTreeBlueClick();
    void RBtn_ListOrTreeRedClick();
    void RBtn_ListOrTreeGraClick();
    void SBtn_SelectAllTitleClick();
    void SBtn_UnSelectAllTitleClick();
    void SBtn_reFreshListTitleClick();
    void SBtn_PrintDBListClick();
    void SG_MainMouseDown(int row, int column);
    void LV_MainColumnClick(int column);
    void LV_LeftColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Fills the side list with the topics of a topic panel (0 or 1) once
    // they were read; false, after telling why, when the read failed.
    virtual bool fillTopicList(int panel);
    // Tells "您没有被授予[action]的权限！" when the right is missing.
    bool refuseWithout(bool right, const QString &action);

private:
    void buildWindow();
    QWidget *buildLeftPanel();
    QWidget *buildCentre();
    QWidget *buildRightPanel();
    void connectHandlers();
    void applyConfig();
    void paintFilterPanel(ClickPanel *chosen);
    // The left side turns to the topic list of a panel (0 or 1).
    void chooseTopicPanel(int panel, ClickPanel *chosen);
    void applyColour(int scheme);
    void chooseView(View view);
    // The view's page, the paging panel and the columns of the view.
    void turnToView(View view);
    // No figure of the grid or the list is cut off: 编号, dates, amounts.
    void fitFigures();
    // A filter and what it selects.
    struct ListRead {
        record_list::Filter filter;
        record_list::ListSubject subject;
    };
    // The read of the current mode from the controls as they are now;
    // nothing (after telling why) when a choice is missing.
    std::optional<ListRead> currentRead();
    ListRead searchReadNow() const;
    // The read's first page, then the filter mode, the shown subject and the
    // print caption follow it; false when the read failed.
    bool fillFromFilter(FilterMode mode, const ListRead &read);
    // The read's page at that page end; the shown subject follows it, and the
    // print caption once it names another list. False when the read failed.
    bool fillPage(const ListRead &read, int pageEnd);
    // The rows shown were read for `subject`: the export and the print caption name it.
    void describeList(const record_list::ListSubject &subject);
    // FillRecordList at that page end, which changes only once the rows are read.
    int fillRecords(const record_list::Filter &filter, View view, int pageEnd);
    // The count and the page's range of a read that filled `view`, from here
    // on following the rows that view lists (m_listedCount).
    void showCount(View view, int total, std::optional<int> first, int last);
    void showListedCount(const platform::ListedCount::Numbers &numbers);
    // The records a view lists (the grid's heading row is none).
    int rowsListedIn(View view) const;
    // The deleted record leaves every view that lists it, and the count.
    void takeOutRecord(int recordId, int secondId);
    // The views hold no rows, and no count or page is told of them.
    void emptyViews();
    void fillGrid(const record_list::Rows &rows, int shown);
    void fillList(const record_list::Rows &rows, int shown);
    void openQuickView(const platform::SqlStatement &sql);
    // The quick view after its query opened or closed, keeping its captions.
    void refreshQuickView();
    void setFixedColumnsFromBox();
    void paintGridRows();
    void openEditor(int recordId);
    int checkedColumnCount() const;
    QList<record_list::ColumnChoice> checkedColumns() const;

    FilterMode m_filterMode = TreeMode;
    // What the rows listed were read for, as the text export names them.
    platform::ShownSubject<record_list::ListSubject> m_shownList;
    // The read whose rows the views list (with m_shownList, its description):
    // another view style chosen lists them in the new view.
    std::optional<ListRead> m_listedRead;
    int m_sideListKind = 0;
    // The status bar's count and page of the list read last, and the view it filled.
    platform::ListedCount *m_listedCount = nullptr;
    View m_countedView = ListView;
    bool m_shown = false;
    QWidget *m_lastFocusedView = nullptr;
    platform::QueryTableModel *m_model = nullptr;
    RecordListProxy *m_proxy = nullptr;
    QPointer<platform::ReportPreviewWindow> m_preview;
};
