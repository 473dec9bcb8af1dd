#pragma once

#include "platform/db/record_set.h"
#include "platform/report/grid_report.h"
#include "platform/report/report_preview.h"
#include "platform/shown_subject.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QStringList>

class GridPrintPage;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QTabWidget;
class QToolButton;

namespace platform {
class QueryTableModel;
}

// What the grid shows: a statistic of a department subtree over a date range.
struct WageStatShown {
    int code = 0;
    QString caption; // the statistic's caption in the list
    QString deptName;
    QString deptNo;
    QDate begin;
    QDate end;
};

// "统计": the piece-rate (kind 12) or time-wage (kind 13) records of a
// department subtree over a date range, summed by employee, department,
// procedure or work type, or production order; sorted by any column and
// printed as a grid report.
class TFmgenerstatsear : public QDialog {
    Q_OBJECT
public:
    explicit TFmgenerstatsear(QWidget *parent = nullptr);
    ~TFmgenerstatsear() override;

    int StatKind = 0;
    int StatCode = 0;
    QString StatTitle;
    QString Maker;
    QString SumMask;
    QStringList ColumnTitles;
    bool SortAscending = false;

    QListWidget *LV_StatList;
    QDateEdit *DTP_BeginDate, *DTP_EndDate;
    QLineEdit *Edt_Dept;
    QLabel *Lbl_DeptNo;
    QToolButton *sbDept, *Sbtn_DoStat;
    QTableView *DB_Main;
    QTabWidget *PC_Print;
    GridPrintPage *PrintPage;
    QToolButton *SBtn_PrintDBList;
    // Read only; a record set for the display formats of its sums.
    platform::RecordSet ADOQy_Main;

    void ListStats(QListWidget *list, int kind);
    void SetupStatColumns(int code);
    // Reads the statistic into the grid's record set; false when the
    // statement failed (told by a box), the grid then keeping what it showed.
    bool RunStat(const QString &deptNo, const QDate &begin, int code, const QDate &end);
    void FormatStatFields(platform::RecordSet &dataSet);

    void FormShow();
    void sbDeptClick();
    void SpeedButton2Click();
    void SBtn_PrintDBListClick();
    void DB_MainTitleClick(int column);

    // The report the preview shows.
    platform::GridReportSpec printReport() const;
    platform::ReportPreviewWindow *preview() const { return m_preview; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::QueryTableModel *m_model = nullptr;
    QPointer<platform::ReportPreviewWindow> m_preview;
    int m_afterOpen = 0;
    // The code of the rows read (or being read), whose sums the after-open
    // handler formats; a failed read leaves the code of the rows kept.
    int m_readCode = 0;
    // The statistic the grid, its columns and the print title are of.
    platform::ShownSubject<WageStatShown> m_shownStat;
    bool m_shown = false;
};

inline QPointer<TFmgenerstatsear> Fmgenerstatsear;
