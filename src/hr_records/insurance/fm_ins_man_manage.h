#pragma once

#include "platform/report/grid_report.h"
#include "platform/report/report_preview.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TintedGridProxy;

namespace platform {
class ListedCount;
class QueryTableModel;
class RecordSet;
} // namespace platform

// What the person list shows: the persons of a department subtree, or of
// every department.
struct InsuredListing {
    bool all = false;
    QString deptCode;
};

// "投保人管理": the insured persons of a department subtree, or of all
// departments, on the data module's record set ADOQryInsMan, which the
// person editor edits as well. From here persons are added, edited, deleted,
// stopped and batch-set, and the list is printed.
class TFmInsManManage : public QWidget {
    Q_OBJECT
public:
    explicit TFmInsManManage(QWidget *parent = nullptr);
    ~TFmInsManManage() override;

    QString DeptSql;
    QString AllSql;
    QStringList DeptCodes;
    QStringList GridCaptions;
    bool SortAscending = true;

    QTreeWidget *TV_Dept = nullptr;
    QWidget *Pnl_Left = nullptr;
    QTableView *DBG_InsMan = nullptr;
    QAction *TBtn_Close = nullptr;
    QAction *TBtn_Refresh = nullptr;
    QAction *TBtn_NewBatch = nullptr;
    QAction *TBtn_AddInsMan = nullptr;
    QAction *TBtn_EditInsMan = nullptr;
    QAction *TBtn_DelInsMan = nullptr;
    QAction *TBtn_NoIns = nullptr;
    QAction *TBtn_Print = nullptr;
    QLabel *StatusHint = nullptr;  // first panel
    QLabel *StatusCount = nullptr; // second panel: the row count
    platform::ListedCount *ListedCount = nullptr; // writes StatusCount as the grid's rows stand
    QLabel *StatusError = nullptr; // third panel: the last deletion error

    // The grid's model behind its sort proxy.
    platform::QueryTableModel *gridModel() const { return m_model; }
    TintedGridProxy *gridProxy() const { return m_proxy; }
    platform::ReportPreviewWindow *preview() const { return m_preview; }
    // The report "打印" previews: the grid as shown, under the chosen node.
    platform::GridReportSpec printSpec() const;

    // Handlers.
    void FormShow();
    void FormClose();
    void TV_DeptChange();
    void TBtn_RefreshClick();
    void TBtn_AddInsManClick();
    void TBtn_EditInsManClick();
    void TBtn_DelInsManClick();
    void TBtn_NoInsClick();
    void TBtn_NewBatchClick();
    void TBtn_PrintClick();
    void DBG_InsManDblClick();
    void DBG_InsManTitleClick(int column);

    // Record set hooks, attached while the window lives.
    void InsManAfterScroll();
    void InsManAfterOpen();
    void InsManBeforeOpen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildTree();
    void enableRowActions();
    // The grid row (0-based, in the order shown) of the current record; -1 for none.
    int currentGridRow() const;
    int gridRowId(int row) const;
    void placeOnPerson(int emplyId);
    platform::RecordSet &dataset() const;
    // The read of the persons of a listing, by it alone.
    bool readPersons(const InsuredListing &listing);
    // What the list shows read again after a write; the set's own statement
    // again when nothing was read by a node (a new person's opened it). A
    // read that fails keeps the rows shown and has `written` put into them
    // what the write stored.
    void readAgainWhatIsListed(const std::function<void()> &written);
    // The editor's save was refused over another computer's change: what
    // the list shows is read again, standing on that person where listed.
    void readAgainAfterARefusal(int standOn);
    // The id of the person the list stands on; 0 for none.
    int currentPerson() const;

    // What the list shows, once its read succeeded.
    platform::ShownSubject<InsuredListing> m_listed;
    platform::QueryTableModel *m_model = nullptr;
    TintedGridProxy *m_proxy = nullptr;
    QPointer<platform::ReportPreviewWindow> m_preview;
    int m_afterScroll = 0;
    int m_afterOpen = 0;
    int m_beforeOpen = 0;
    bool m_shown = false;
};

inline QPointer<TFmInsManManage> FmInsManManage;
