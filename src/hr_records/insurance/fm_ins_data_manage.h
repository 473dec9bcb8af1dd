#pragma once

#include "hr_records/insurance/social_dues.h"
#include "platform/report/grid_report.h"
#include "platform/report/report_preview.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class TintedGridProxy;

namespace platform {
class ListedCount;
class QueryTableModel;
class RecordSet;
} // namespace platform

// What the dues list shows: a department subtree's dues of a period, or a
// search's (the column it looked in, its text as typed, and the months it
// kept to, if any). A read again after a write reads by this alone.
struct DuesListing {
    QString header; // the print's page header
    bool search = false;
    QString deptNo;
    insurance::DuesPeriod period;
    int condition = 0;
    QString text;
    std::optional<insurance::DuesPeriod> within;
};

// "社保数据管理": generates and deletes the insurance dues of a month for
// every insured person, and lists and adds up the dues of a period for a
// department subtree or a search, on the data module's record set
// ADOQrySocData.
class TFmInsDataManage : public QWidget {
    Q_OBJECT
public:
    explicit TFmInsDataManage(QWidget *parent = nullptr);
    ~TFmInsDataManage() override;

    QString DeptNo = QStringLiteral("00");
    QString DeptName;
    QStringList DeptCodes;
    QStringList GridCaptions;
    bool SortAscending = true;

    QAction *TBtn_Close = nullptr;
    QAction *TBtn_Search = nullptr;
    QAction *TBtn_Print = nullptr;
    QRadioButton *RBtn_MakeDate = nullptr;
    QRadioButton *RBtn_ViewDate = nullptr;
    QStackedWidget *PageControl = nullptr;
    QSpinBox *SE_YearViewbeg = nullptr;
    QComboBox *CbB_MonthViewbeg = nullptr;
    QSpinBox *SE_YearViewEnd = nullptr;
    QComboBox *CbB_MonthViewEnd = nullptr;
    QAction *SBtn_ViewInsData = nullptr;
    QAction *SBtn_Sat = nullptr;
    QLineEdit *Edt_Year = nullptr;
    QComboBox *CBox_Month = nullptr;
    QAction *SBtn_MakeInsData = nullptr;
    QAction *SBtn_DeletData = nullptr;
    QWidget *Pnl_Left = nullptr;
    QWidget *Pnl_Search = nullptr;
    QComboBox *CbB_SearchText = nullptr;
    QLineEdit *Edt_SearchTxt = nullptr;
    QAction *SBtn_Search = nullptr;
    QCheckBox *ChB_DateSearch = nullptr;
    QTreeWidget *TV_left = nullptr;
    QTableView *DBG_SocData = nullptr;
    QPlainTextEdit *Memo_Main = nullptr;
    QLabel *StatusHint = nullptr;
    QLabel *StatusCount = nullptr;
    platform::ListedCount *ListedCount = nullptr; // writes StatusCount as the grid's rows stand
    QLabel *StatusError = nullptr;

    TintedGridProxy *gridProxy() const { return m_proxy; }
    platform::ReportPreviewWindow *preview() const { return m_preview; }

    // The period of the view page.
    insurance::DuesPeriod viewPeriod() const;
    // Mode 0: the department and period; mode 1: the search.
    void LoadInsData(const QString &deptNo, int mode, const insurance::DuesPeriod &period);
    void ShowInsTotals(const QString &deptName, const QString &deptNo, const insurance::DuesPeriod &period);
    void InitYearMonth();
    platform::GridReportSpec printSpec() const;

    // Handlers.
    void FormShow();
    void FormClose();
    void TBtn_SearchClick();
    void RBtn_ViewDateClick();
    void RBtn_MakeDateClick();
    void TV_leftChange();
    void SBtn_ViewInsDataClick();
    void SBtn_SatClick();
    void SBtn_MakeInsDataClick();
    void SBtn_DeletDataClick();
    void SBtn_SearchClick();
    void TBtn_PrintClick();
    void DBG_SocDataTitleClick(int column);

    // Record set hooks, attached while the window lives.
    void SocDataAfterOpen();
    void SocDataBeforeOpen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void giveTreeWidth(int width);
    void buildWindow();
    QWidget *buildViewPage();
    QWidget *buildMakePage();
    QWidget *buildLeftPanel();
    // Year and month of the generation page.
    // The year typed for generating or deleting; refused (with a notice) when
    // the box holds no year.
    std::optional<int> chosenYear() const;
    int chosenMonth() const;
    void openList(const platform::SqlStatement &sql);
    // The read of what the list shows, by the listing alone.
    bool readFor(const DuesListing &listing);
    // What the list shows read again after a generation (a window that
    // lists nothing yet shows the view of the chosen node and period, as
    // 查看 does).
    void readAgainWhatIsListed();
    platform::RecordSet &dataset() const;

    // What the list shows, its print's page header naming it; set once the
    // read that filled the list succeeded.
    platform::ShownSubject<DuesListing> m_shownList;
    platform::QueryTableModel *m_model = nullptr;
    TintedGridProxy *m_proxy = nullptr;
    QPointer<platform::ReportPreviewWindow> m_preview;
    int m_afterOpen = 0;
    int m_beforeOpen = 0;
    bool m_shown = false;
};

inline QPointer<TFmInsDataManage> FmInsDataManage;
