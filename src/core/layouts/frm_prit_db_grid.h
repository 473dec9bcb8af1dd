#pragma once

#include "core/layouts/grid_print_report.h"
#include "platform/db/query.h"
#include "platform/db/sql_statement.h"
#include "platform/report/report_preview.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class GridPrintPage;
class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDMhrms;

namespace platform {
class QueryTableModel;
} // namespace platform

// The grid print preview: a list shown through an employee column layout,
// titled and previewed as a report, printed or saved as a spreadsheet.
class TFMPritDBGrid : public QDialog {
    Q_OBJECT
public:
    explicit TFMPritDBGrid(TDMhrms &dm, QWidget *parent = nullptr);
    ~TFMPritDBGrid() override;

    // What the opener hands in before FormShow.
    void setStatement(const platform::SqlStatement &sql) { m_sql = sql; }
    void setLayoutNumber(int layout) { m_layout = layout; }
    void setStatusClass(int status) { m_status = status; }
    int layoutNumber() const { return m_layout; }

    // Opening: the title, the layouts, the columns and the rows.
    void FormShow();

    // Handlers.
    void LV_RightClick(QTreeWidgetItem *item);
    void SBtn_RefreshListTitleClick();
    void SBtn_SelectAllTitleClick();
    void SBtn_UnSelectAllTitleClick();
    void Btn_PreviewClick();

    // The report as the grid shows it now (column order and widths included).
    grid_print::Settings printSettings() const;
    platform::ReportPreviewWindow *preview() const { return m_preview; }
    const QStringList &gridTitles() const { return m_titles; }

    QTabWidget *PageControl1;
    QTreeWidget *LV_Right;
    QTreeWidget *LV_ListTitleSet;
    QTableView *DB_Main;
    QPlainTextEdit *Mm_PrSetCapt;
    QLineEdit *Edt_PrintSet_PageHead;
    QLineEdit *Edt_PrintSet_PageFoot;
    QButtonGroup *RG_TitlePos;
    QButtonGroup *RG_HeadPos;
    QButtonGroup *RG_FootPos;
    platform::Query ADOQy_Main;

private:
    void buildUi();
    bool loadLayouts();
    bool loadColumns();
    void buildGridColumns();
    void applyGridColumns();
    int runStatement();

    TDMhrms &m_dm;
    platform::SqlStatement m_sql;
    int m_layout = 0;
    int m_status = 0;
    QStringList m_fields;
    QStringList m_titles;
    QList<int> m_widths;
    platform::QueryTableModel *m_model = nullptr;
    GridPrintPage *m_printPage = nullptr;
    QPointer<platform::ReportPreviewWindow> m_preview;
};
