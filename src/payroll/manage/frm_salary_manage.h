#pragma once

#include "core/modules/module_registry.h"
#include "core/yearsalary/salary_report_form.h"
#include "payroll/formula/suit_items.h"
#include "payroll/manage/listed_salary_month.h"
#include "payroll/manage/month_handover.h"
#include "payroll/manage/salary_text_print.h"
#include "platform/report/grid_report.h"
#include "platform/shown_subject.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The payroll window "工资管理": a department, a year, a month and a set with
// its batch chosen on the left and in the strip, the month's rows in
// LVSalaryTable with a total row, the department's sums above the tree.
// Windows that write into a month reach it through FrmSalaryManage.
// Every command on "the month" acts on the month listed (ListedMonth), which
// a choice becomes only once its rows were read: turning the selectors reads
// no rows, so it changes nothing the commands print, export, enter or delete.
class TFrmSalaryManage : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmSalaryManage(QWidget *parent = nullptr);

    // Where a row keeps its tick while the check boxes are hidden.
    static constexpr int TickRole = Qt::UserRole + 1;
    // Where a row keeps its items as read (QList<double>): what a delete checks.
    static constexpr int ListedValuesRole = Qt::UserRole + 2;

    // --- contract with the other payroll windows
    int GetItemColumnIndex(const QString &itemName, const QString &month, int batchNo, int suitNo);
    bool RecountSalary();
    void RefreshSalaryView(int mode);
    bool LoadSalaryMonths(const QString &deptCode, const QString &year);
    bool LoadMonthSuits(const QString &month, const QString &deptCode);
    bool LoadListOptions(const QString &userId, const QString &typeId);
    bool BuildSalaryColumns(int batchNo, int suitNo, const QString &month);
    bool LoadSalaryRows(const QString &month, int batchNo, int suitNo, const QString &deptCode, int mode);
    void AddTotalRow(int firstColumn, QTreeWidget *list);
    // Sums of the month listed for its department (0 while none is listed).
    double SumItemByName(const QString &itemName);
    double SumDeptNetPay();
    void LoadUserRights();
    // Removes the employee's row of the month, set and batch, as listed
    // (`listedValues`); a row changed or deleted elsewhere is refused with the
    // one box and the list read again.
    bool DeleteSalaryRow(int emplyId, const payroll::SalaryMonth &month, const QList<double> &listedValues);
    bool FillDeptTree(QTreeWidget *tree, QStringList &codes);
    // Shows or hides the rows' check boxes, keeping the ticks; rows loaded
    // while they are shown come ticked.
    void ShowRowChecks(bool visible);
    static bool IsTicked(const QTreeWidgetItem *row);

    // The month of the selectors, for the department chosen; none while no
    // set entry is selected. Only a read of its rows makes it the month listed.
    std::optional<payroll::ListedSalaryMonth> ChosenMonth() const;
    QString SelectedMonthText() const; // year + "-" + two-digit month of the selectors
    // The month whose rows the list shows; not shown while the list is empty
    // of a month (at opening, after a department was chosen).
    const platform::ShownSubject<payroll::ListedSalaryMonth> &ListedMonth() const { return m_listed; }
    // The month listed read again (the number format too), after a command wrote into it.
    void ShowListedMonthAgain();

    // --- handlers
    void FormShow();
    void TViewMainClick(QTreeWidgetItem *node);
    void SpinEditYearChange();
    void CoBoxMonthChange();
    void SBtnViewSalaryClick();
    void SBtn_SearchEmSalaryClick();
    void TBtn_RefreshClick();
    void N_DeleteClick();
    void N_NewSalaryClick();
    void N_MakeUpSalaryClick();
    void N_RecountClick();
    void N_showGrindClick();
    void LVSalaryTableColumnClick(int column);
    // The salary entry windows, with this window's month and selected row.
    void MMN_ES_CARDClick();
    void MMN_ES_GridClick();

    // --- commands that write into the selected month, all on one road (the
    // import pattern): the edit right, the month of the selectors, the items
    // looked up, the receiving window shown modally with the month handed
    // over, and on OK the month recomputed and shown again.
    struct MonthImport {
        QString className; // the receiving window, reached through the module registry
        QString caption;
        QString deptKey = payroll::handover::DeptNo;
        bool ownedByApplication = false; // else owned by this window
        QStringList items;               // looked up in this order
        // Items named by the receiving window itself: it is made before the
        // lookups and released unshown when one is missing.
        std::function<QStringList(QWidget *window)> windowItems;
        payroll::handover::MissingItemForm form = payroll::handover::MissingItemForm::Item;
        bool beepBeforeNotice = false;
        // Set: the command is refused only when every item is missing, with this text.
        QString noticeWhenAllMissing;
        // The presets from the positions found (in the order of the items).
        std::function<void(ModuleArgs &args, const QList<int> &positions)> presets;
        // Shows the receiving window in place of the registry; true on OK.
        std::function<bool(const ModuleArgs &args)> run;
    };
    void RunMonthImport(const MonthImport &import);
    void MMN_IS_PerTaxClick();          // income tax
    void MMN_IS_YearBonusTaxClick();    // year-end bonus tax
    void MMN_IS_ExtraTaxClick();        // special tax or performance pay
    void PM_InportEMCountSalaryClick(); // piece-rate wages
    void PM_InportEmTimeSalaryClick();  // time wages
    void MMN_IS_WorkAgeClick();         // work ages from the employee files
    void MMN_IS_BirthdayAClick();       // allowances
    void MMN_IS_RankSalaryClick();      // salary grades
    void MMN_IS_SalaryItemClick();      // item values from a workbook
    void MMN_IS_SalaryLogicClick();     // the item logic tool
    // The batch item edit beside this window, its list switched to check boxes.
    void MMN_ES_GroupClick();
    void MMN_IS_InsuranceClick();       // employees' insurance dues
    // The memo window beside this window, following its list; it closes with this window.
    void MMN_ES_MemoClick();
    // Clears the memos of the selected department, after asking.
    void MMN_ClearMemosClick();
    bool ClearSalaryMemos(const QString &deptCode);

    // --- calculators, options and export templates (no right needed)
    void MMN_TaxCalculatorClick();      // the menu's tax calculator
    void PM_TaxCalculatorClick();       // the pop-up's, with the selected row's taxable income
    void MMN_ExtraTaxCalculatorClick(); // special tax or performance pay calculator
    // Index of the first list column captioned "应纳税收入"; 0 when there is none.
    int FindTaxableColumn() const;
    void MMN_SetSalaryClick();          // payroll options at their first page
    void MMN_PrintSetClick();           // payroll options at the print page
    void MMN_EditExportFormatClick();   // the export template window in editing mode

    // --- prints and exports (no right needed)
    // The selected month as the report form takes it.
    SalaryReportMonth ReportMonth() const;
    void MMN_PrintSalarySheetClick();       // "1、工资单(表格)"
    void MMN_PrintPaySlipsClick();          // "2、工资条(表格自动换行)"
    void MMN_PrintSalarySheetTextClick();   // "3、工资单(文本)"
    void MMN_PrintPaySlipsTextClick();      // "4、工资条(文本)"
    void MMN_PrintSalarySheetExcelClick();  // "5、工资单(Excel)": the workbook opened
    void MMN_PrintPaySlipsExcelClick();     // "6、工资条(Excel)"
    void MMN_PrintPaySignBankClick();       // "7、工资发放签领表(附银行卡号)"
    void MMN_PrintPaySignDeptClick();       // "8、工资发放签领表(附部门信息)"
    void MMN_ExportSalarySheetClick();      // "工资单导为Excel": the workbook saved
    void MMN_ExportPaySlipsClick();         // "工资条导为Excel"
    // The save dialog of the workbooks, starting in the folder last chosen
    // with the proposed name as a file can have it (platform::fileNameFromTitle);
    // the choice (empty when cancelled) is remembered in "program.ini".
    QString AskExportFileName(const QString &filter, const QString &proposedName);
    // The text prints into the editor, with the columns the user chooses
    // when "SysSalaryPrint" asks for it.
    void PrintSalarySheetText(QTreeWidget *list, QPlainTextEdit *editor, const QString &title, const QString &date,
                              const QString &user, const QString &batch, const QString &suit);
    void PrintPaySlipsText(QTreeWidget *list, QPlainTextEdit *editor, const QString &title, const QString &date,
                           const QString &user, const QString &batch, const QString &suit);
    // The export menu's templates, rebuilt at every show after the bank layouts.
    void LoadTemplateMenu();
    void TemplateMenuClick(const QString &templateName);
    void ExportByTemplate(const QString &templateName);
    // "9、直接打印当前列表": the list as shown, in the preview.
    void PrintShownList();
    // The report of the list as shown; each call turns the page (the first landscape).
    platform::GridReportSpec ShownListReport();

    // --- statistics
    void MMN_SatDeptYear1Click(); // "统计样式1"
    void ShowDeptYearReport(const QString &deptNo, const QString &deptName, const QString &year);
    void MMN_SatDeptYear2Click();      // department year statistics
    void MMN_SumSalaryChartClick();    // salary chart
    void MMN_SumEmSalaryByYearClick(); // yearly income of many employees
    void MMN_SumPerSalaryClick();      // multi-year income of one employee
    void N16Click();                   // salary ledger statistics

    // Bank transfer text of a month into the editor, in one of the fixed
    // layouts (codes 1, 2, 4, 5); the editor keeps its text when the rows cannot be read.
    void ExportBankFile(QPlainTextEdit *editor, const QString &month, int batchNo, int suitNo, const QString &deptCode,
                        int layout);
    // A bank layout of the export menu: the month last shown into the text print preview.
    void BankFileClick(int layout);

    // The new-month dialog is made by its own window's library: given this
    // window and the make-up flag (its department box and code filled by the
    // library from the arguments), it returns the dialog to show, owned by the caller.
    using NewSalaryDialogFactory = std::function<QDialog *(TFrmSalaryManage *owner, bool makeUp,
                                                           const QString &deptName, const QString &deptCode)>;
    static NewSalaryDialogFactory MakeNewSalaryDialog;

    // --- state (the set, batch and month last listed)
    int CurSuitNo = 0;
    int CurBatchNo = 0;
    QString CurSalaryDate;
    QStringList BatchNoList;
    payroll::TSuitArray RecountItems;
    int CanNew = 0, CanEdit = 0, CanDelete = 0, CanExport = 0, CanPrint = 0, CanReserve1 = 0, CanReserve2 = 0;
    int SortColumn = 0;
    bool SortAscending = false;
    int ItemCount = 0;
    int FirstItemColumn = 2;
    int EmColCount = 0;
    QStringList DeptCodes;
    // Rows rewritten so far by the last recomputation, and its row count.
    int RecountDone = 0;
    int RecountTotal = 0;
    bool RowChecksShown = false;

    // --- controls
    QTreeWidget *TViewMain = nullptr;
    QLabel *LabelDept = nullptr;
    QLabel *LabelDeptNo = nullptr;
    QWidget *Pnl_LeftSalinfo = nullptr;
    QLabel *Lbl_MySumSalshow = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QComboBox *CoBoxMonth = nullptr;
    QComboBox *CbBoxSuitList = nullptr;
    QToolButton *SBtnViewSalary = nullptr;
    QLineEdit *Edt_Py = nullptr;
    QToolButton *SBtn_SearchEmSalary = nullptr;
    QTreeWidget *LVSalaryTable = nullptr;
    QStatusBar *SB_main = nullptr;
    QLabel *SB_mainPanel0 = nullptr;
    QLabel *SB_mainPanel1 = nullptr;
    QToolButton *TBtn_Exit = nullptr;
    QToolButton *TBtn_Refresh = nullptr;
    QToolButton *TBtn_NewSalary = nullptr;
    QToolButton *TBtn_Delete = nullptr;
    QToolButton *TBtn_EditSalary = nullptr;
    QToolButton *TBtn_Inport = nullptr;
    QToolButton *TBtn_Tools = nullptr;
    QToolButton *TBtn_Stat = nullptr;
    QToolButton *TBtn_SalaryBillPrint = nullptr;
    QToolButton *TBtn_SalaryExport = nullptr;
    // Menus of the menu bar, in order, for the commands added by other windows.
    QMenu *MenuInput = nullptr;
    QMenu *MenuImport = nullptr;
    QMenu *MenuStat = nullptr;
    QMenu *MenuTools = nullptr;
    QMenu *MenuPrint = nullptr;
    QMenu *MenuExport = nullptr;
    QMenu *MenuNewSalary = nullptr;
    QMenu *MenuBankFiles = nullptr; // "系统预制一些银行导出格式" in MenuExport
    QList<QAction *> TemplateActions; // the templates' items in MenuExport
    QMenu *PMenuSalary = nullptr;
    QAction *N_showGrind = nullptr;
    QAction *N_Recount = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void buildPopupMenu();
    // A module window made for one modal showing and released afterwards.
    int runModalModule(const QString &className, const QString &caption, const ModuleArgs &args,
                       bool ownedByThis);
    QTreeWidgetItem *selectedRow() const;
    // Selects the employee's row, when the list holds it, and scrolls it into view.
    void selectEmployeeRow(int emplyId);
    void buildBankFileMenu();
    QWidget *buildLeftPanel();
    QWidget *buildRightPanel();
    void setToolButtonsEnabled(bool enabled);
    void showEmptySelector(QComboBox *box, const QString &text);
    // Reads the month's rows (and its columns when asked) and only then fills
    // the list, its total, the count and the sums: a read that fails leaves
    // everything as it was. On success the month is the one listed.
    bool showMonth(const payroll::ListedSalaryMonth &month, bool buildColumns, bool bySearch, int keptEmployee);
    bool readAndFillMonth(const payroll::ListedSalaryMonth &month, bool buildColumns, bool bySearch);
    // What the list shows read again after a write (the department's month,
    // or the search in it with its text), its columns read too when asked;
    // never what the selectors or the search box stand on now.
    bool readAgainWhatIsListed(bool buildColumns, int keptEmployee);
    // The window follows the month it now lists.
    void followShownMonth(int keptEmployee);
    void fillColumns(const QList<payroll::SalaryMonthItem> &items);
    void fillRows(const std::vector<payroll::SalaryListRow> &rows);
    // The list empty of any month: no rows, no total, no count, no sums.
    void clearListedMonth();
    // The sums beside the tree: every set of the month, for the department.
    QString sumsText(const payroll::ListedSalaryMonth &month) const;
    void showRowCount();
    // After a row was deleted: the total, the count and the sums follow the list.
    void followDeletedRow(const payroll::ListedSalaryMonth &month);
    QTreeWidgetItem *deptNode(const QString &deptCode) const;
    // The tree marks, and LabelDept names, the department listed.
    void markListedDepartment();
    // The batch item edit, while open, edits the month listed.
    void followListedMonthInGroupTool();
    void paintRows();
    void setGridLines(bool on);
    void openNewSalaryDialog(bool makeUp);
    void showAccessError();
    QTreeWidgetItem *takeTotalRow();
    void printReport(const QString &operation, const std::function<void(SalaryReportForm &)> &print,
                     bool parentIsThis, const ModuleArgs &extra = {});
    void exportWorkbook(bool paySlips, int mode);
    void printSalaryText(payroll::SalaryTextKind kind);
    void writeSalaryText(payroll::SalaryTextKind kind, QTreeWidget *list, QPlainTextEdit *editor,
                         const QString &title, const QString &date, const QString &user, const QString &batch,
                         const QString &suit);

    bool m_shown = false;
    bool m_gridLines = false;
    platform::ShownSubject<payroll::ListedSalaryMonth> m_listed;
    platform::PageSetup m_shownListPage{platform::PaperSize::A4, platform::Orientation::Portrait,
                                        QMarginsF(38, 38, 38, 38)};
};

inline QPointer<TFrmSalaryManage> FrmSalaryManage;
