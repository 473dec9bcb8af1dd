#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/record_set.h"
#include "platform/db/sql_statement.h"
#include "platform/ui/image_list.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QTableView;
class QTableWidget;
class QLineEdit;
class QPlainTextEdit;
class QPainter;
class TMyPanel;

namespace platform {
class ReportPreviewWindow;
class Worksheet;
} // namespace platform

// A text with the integer key attached, as the pick lists carry them.
struct KeyedText {
    QString text;
    int key = 0;
    bool operator==(const KeyedText &) const = default;
};
using KeyedTextList = QList<KeyedText>;

// The data module: owns the only database connection and its shared queries,
// and offers the small services every window uses (ids, settings, per-user
// options, pick-list fills). Created first at start-up, lives to the end.
class TDMhrms : public QObject {
    Q_OBJECT
public:
    explicit TDMhrms(QObject *parent = nullptr);
    ~TDMhrms() override;

    void DataModuleCreate();
    void DataModuleDestroy();
    void PrepareRecordSets();

    // --- connection, version and schema upgrade
    QString DatabaseFile() const; // "HRMS.mdb" in the program's folder
    // The file above, or the server named in "program.ini" ([Database]).
    platform::DatabaseLocation databaseLocation() const;
    // Connects; a server database must hold the schema at 8.6 or later (the
    // upgrade steps are for files). A failure shows "初始化连接数据库错误！";
    // a password in "program.ini" is refused with its own message.
    bool OpenDatabase();
    double GetDbVersion();
    void SetDbVersion(double version);
    bool UpgradeSchema(double version);
    // Writes a compacted copy of the file Source to Target (replaced when
    // there); the connection stays open. A server vacuums its database in
    // place instead. Throws platform::DbError; a partial Target is deleted.
    void CompactDatabase(const QString &source, const QString &target);

    // --- counters and settings
    int NextSerialNo(int typeId);
    void GetRegValue(const QString &name, QString &value);
    QString GetRegValue(const QString &name);
    void SetRegValue(const QString &name, const QString &value);

    // --- per-user option flags
    void AddIniSetting(const QString &userId, int typeId, const QString &caption, const QString &key, int flag);
    bool EnsureUserColumns(const QString &userId);
    bool GetIniFlag(const QString &userId, const QString &key);
    bool SetIniFlag(const QString &userId, const QString &key, bool flag);

    // --- pick lists and lookups
    bool FillCodeList(const QString &table, const QString &textField, const QString &keyField,
                      KeyedTextList &strings, const QString &where);
    bool FillCodeList(const QString &table, const QString &textField, const QString &keyField,
                      QComboBox *combo, const QString &where);
    void FillBaseInfoCombo(QComboBox *combo, int listType);
    void FillBaseInfoRzCombo(QComboBox *combo, int listType) { FillBaseInfoCombo(combo, listType); }
    void FillBaseInfoList(QTreeWidget *listView, int listType, int mode);
    bool IsValueUnused(const QString &table, const QString &field, const QString &value);
    int MaxFieldValue(const QString &table, const QString &field);

    // --- login: shows the login dialog; true after a successful login
    bool Login();

    // --- module dispatcher and window openers
    void OpenModule(const QString &formName, const QString &nodeId);
    void OpenRecordWindow(const QString &emplyName, int emplyId, int recId, int kind);
    void ForgetRecordWindow(const QString &title, int kind, int flag);
    void OpenStatHuman(int mode);
    void OpenDataImport(int mode);
    void OpenWageStatistics(int kind);

    // The connection and the shared queries, named as every window knows them.
    platform::Database ADOConnectionHrms;
    platform::Query ADOQueryHrm1;
    platform::Query ADOQueryHrm2;
    platform::Query ADOQueryOA1;
    platform::Query AQMaster;
    platform::Query AQMaster2;
    platform::Query AQMaster3;
    platform::Query AQMaster4;
    platform::Query AQMaster5;
    platform::Query AQSlave;
    // The record sets the HR record windows edit (dm_record_sets.cpp). Each
    // writes its one table by its key; the windows set the statements.
    platform::RecordSet ADOQryEvaluate; // sthrEvaluate; the evaluation editor's date rules attached
    platform::RecordSet ADOQryTrains;   // sthrTrains
    platform::RecordSet ADOQryInsMan;   // hrInsManInfo
    platform::RecordSet ADOQryBusIns;   // hrBusInsItem (no key: a row is all its values)
    platform::RecordSet ADOQrySocData;  // hrSocInsItem
    platform::RecordSet ADOQryBusData;  // hrBusInsItem
    platform::RecordSet ADOQryCertif;   // hrCertif
    platform::RecordSet ADOQryResOut;   // hrResOut

    platform::ImageList ilCommon{QSize(16, 16)};
    platform::ImageList ilCommon_32{QSize(32, 32)};
    platform::ImageList ilDisabled{QSize(16, 16)};
    platform::ImageList ilHot{QSize(16, 16)};

    // Role under which list and tree items keep their image number.
    static constexpr int ImageIndexRole = Qt::UserRole + 100;
    // Role under which the rows of an employee's sub-record lists keep their
    // row as read (platform::RowVersion), what a delete of it checks.
    static constexpr int RowVersionRole = Qt::UserRole + 102;

    // --- list, tree and lookup helpers (dm_tree.cpp, dm_lists.cpp, dm_pinyin.cpp, dm_grid_sort.cpp)
    // A list view is a one-level QTreeWidget: column 0 the caption, column k+1
    // sub-item k, Qt::UserRole of column 0 the item's data, the check state
    // its check mark. A tree's code list holds at index i the code of the node
    // whose absolute index is i; the builders append to tree and list alike.
    // The department tree replaces what the tree and the list held, once the
    // departments have been read: a read that fails is told ("打开数据库出现错误！")
    // and leaves both as they were (false).
    // A window whose rules beep first has the failure's box follow the beep.
    bool BuildDeptTree(QTreeWidget *tree, QStringList &codes, bool beepOnFailure = false);
    // A code-prefix tree from `sql`: without a parent it replaces the tree's
    // rows and the codes once the rows are read (a failing read throws and
    // leaves both as they were); under a parent it appends.
    void FillCodeTree(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &codeField,
                      const QString &textField, const QString &sql, QStringList &codes);
    // Position of the node in a depth-first walk of the whole tree (-1 for none).
    static int TreeAbsoluteIndex(const QTreeWidgetItem *node);
    // The code that goes with the node (empty when the list has none for it).
    static QString TreeNodeCode(const QStringList &codes, const QTreeWidgetItem *node);

    // Status 0, 2, 3, 4: that iflag; 5: all but the deleted; 1: `deptOrSql` is
    // the whole statement. `sql` receives the statement run, for refreshes.
    void ListEmployeesByStatus(QTreeWidget *list, const QString &deptOrSql, int status, QString &sql);
    // Status 1 with a composed statement and its values; any other status
    // takes the department code from the statement's text, as above.
    void ListEmployeesByStatus(QTreeWidget *list, const platform::SqlStatement &deptOrSql, int status,
                               platform::SqlStatement &sql);

    void ListColumnClick(int &sortColumn, bool &ascending, QTreeWidget *list, int clickedColumn);
    static int ListCompare(int sortColumn, bool ascending, const QTreeWidgetItem *item1,
                           const QTreeWidgetItem *item2);
    // A grid is a QTableView over a platform::QueryTableModel behind a
    // platform::QuerySortProxy; `savedTitles` are its titles before any sort.
    void SortQueryByColumn(bool &ascending, const QStringList &savedTitles, QTableView *grid,
                           platform::Query &query, int column);

    void LocateByPinyin(QTreeWidget *list, const QString &typed);
    static bool PinyinPrefixMatch(const QString &name, const QString &typed);

    static int CheckedCount(const QTreeWidget *list);
    static void CheckAllItems(QTreeWidget *list, int mode);
    static void InvertChecks(QTreeWidget *list, int mode);

    // The row's columns as "【caption】：text", lines parted by a lone CR.
    static QString ListInfoTipText(const QTreeWidget *list, const QTreeWidgetItem *item);
    void ListInfoTip(QTreeWidget *list, const QTreeWidgetItem *item, QString &tip);
    // Shows ListInfoTip as the tooltip of the list's rows.
    void InstallListInfoTip(QTreeWidget *list);
    // --- end of list, tree and lookup helpers

    // --- employee column layouts (dm_column_sets.cpp); both throw platform::DbError
    // The columns of the layout, all checked: caption empty, item data
    // iBaseInfoID, sub-items position, title (the probation titles of sInTime
    // and sOutTime for status 4), width (68 below 26), column name.
    void LoadColumnSet(QTreeWidget *list, int listKind, int layout, int status);
    // One row per layout: caption the number, sub-item the name; layout 0 is
    // "本系统默认" with image 50.
    void LoadColumnSetList(QTreeWidget *list);
    // Sub-item columns of the rows LoadColumnSet fills.
    enum ColumnSetColumn { ColumnSetOrder = 1, ColumnSetTitle = 2, ColumnSetWidth = 3, ColumnSetField = 4 };
    // Flag 1: the grid print preview of the statement's rows through the
    // layout, modal (dm_grid_print.cpp); any other flag does nothing.
    void PreviewQueryGrid(const platform::SqlStatement &sql, const QString &caption, int flag, int status,
                          int layout);

    // --- employee lookups, photo and sub-record lists (dm_employees.cpp)
    // Mode 0 name or number, 1 name, 2 number. The first match in id order
    // fills the three edits and gives its id; no match or a failure gives -1.
    int FindEmployee(QLineEdit *nameEdit, QLineEdit *numberEdit, QLineEdit *deptEdit, int mode);
    // Employees on the job in the department and all its sub-departments; 0 on error.
    int CountDeptEmployees(const QString &deptNo);
    // The department's headcount limit; -1 without one, for an unknown department or on error.
    int GetDeptQuota(const QString &deptNo);
    void ShowEmployeePhoto(int emplyId, QLabel *picture);
    // Each replaces the list's rows by the employee's rows of its table.
    void LoadEmplyEvaluates(QTreeWidget *list, int emplyId);
    void LoadEmplyPosChanges(QTreeWidget *list, int emplyId);
    void LoadEmplyRelations(QTreeWidget *list, int emplyId);
    void LoadEmplyRewPuns(QTreeWidget *list, int emplyId);
    void LoadEmplyTrains(QTreeWidget *list, int emplyId);
    void LoadEmplyWorkExps(QTreeWidget *list, int emplyId);
    // --- end of employee lookups, photo and sub-record lists

    // --- keyboard, dates, painting and text printing (dm_keyboard.cpp, dm_painting.cpp, dm_text_print.cpp)
    // Enter in a window that installed it: the next control takes the focus;
    // in a grid the current cell moves one column right (last to first) and
    // the focus stays; a multi-line edit keeps Enter. `key` becomes 0 when used.
    void EnterKeyPress(QObject *sender, int &key);
    void InstallEnterKeyPress(QWidget *form);
    static void CaretToEmptyDate(QLineEdit *box);
    static void NormalizeDateText(const QString &typed, QString &result);
    static QDate TextToDate(const QString &text); // throws platform::DateTextError
    // Replaces every occurrence the text holds, once, from left to right.
    static void ReplaceAllText(QString &text, const QString &oldPart, const QString &newPart);

    // Called from paint events: they paint on the widget.
    void PaintSplitterGrip(QWidget *sender);
    void PaintCardPanel(TMyPanel *sender);
    static void DrawSplitterGrip(QPainter &painter, QSize size);
    static void DrawCardPanel(QPainter &painter, QSize size);
    // Which picture files a save takes: ".bmp" or ".emf" (as designed), or
    // for charts ".bmp" or ".png" (there is no metafile writer: ".emf" is
    // refused with a message that says so).
    enum class PictureFiles { BitmapOrMetafile, ChartPicture };
    // Accepts the name's extension (case ignored) or tells the refusal.
    void SavePictureDialog1CanClose(const QString &fileName, bool &canClose,
                                    PictureFiles files = PictureFiles::BitmapOrMetafile);
    // Asks for a picture file name until one is accepted, proposing the name
    // as a file can have it; empty when cancelled.
    QString SavePictureDialog1Execute(const QString &proposedName,
                                      PictureFiles files = PictureFiles::BitmapOrMetafile);

    // The list (caption and sub-items) or the string grid (row 0 the captions,
    // column 0 left out) as a fixed-width text table in `edit`.
    bool PrintListView(const QTreeWidget *list, QPlainTextEdit *edit, const QString &title, const QString &date,
                       const QString &maker);
    bool PrintStringGrid(const QTableWidget *grid, QPlainTextEdit *edit, const QString &title,
                         const QString &date, const QString &maker);
    // The same into the one text print preview, created when there is none;
    // `owner`: the window it belongs to and comes up beside (none: the
    // application's, so that it outlives the window that printed). `name`
    // names the print (blank: its title): the preview's caption, the file
    // its 保存 proposes and the title of the document its 打印 prints.
    void PreviewListView(const QTreeWidget *list, const QString &title, const QString &date,
                         const QString &maker, QWidget *owner = nullptr, const QString &name = {});
    void PreviewStringGrid(const QTableWidget *grid, const QString &title, const QString &date,
                           const QString &maker, QWidget *owner = nullptr, const QString &name = {});
    // --- end of keyboard, dates, painting and text printing

    // --- employee prints and list export (dm_employee_card.cpp, dm_list_export.cpp)
    // Runs statement k on AQMaster .. AQMaster5 (an empty one gives no rows and
    // no page) and previews the asked pages of "Hrms.frf" with the company
    // name; the queries are closed again. A failing statement is told and its
    // source stays empty. nullptr when the template cannot be read (told).
    platform::ReportPreviewWindow *PrintEmployeeCard(const platform::SqlStatement &SQL1,
                                                     const platform::SqlStatement &SQL2,
                                                     const platform::SqlStatement &SQL3,
                                                     const platform::SqlStatement &SQL4,
                                                     const platform::SqlStatement &SQL5, int Page1, int Page2,
                                                     int Page3, int Page4, int Page5);
    platform::ReportPreviewWindow *PrintEmployeeCard(const QString &SQL1, const QString &SQL2, const QString &SQL3,
                                                     const QString &SQL4, const QString &SQL5, int Page1,
                                                     int Page2, int Page3, int Page4, int Page5);

    // Writes the list (title row, caption row, one row per item) as an .xlsx
    // workbook under exactly `fileName`. A failure is told and gives false;
    // an older file of that name is then left as it was.
    bool ExportListToExcel(const QTreeWidget *list, const QString &title, const QString &fileName);
    // The sheet ExportListToExcel saves.
    static void WriteListToSheet(platform::Worksheet &sheet, const QTreeWidget *list, const QString &title);
    // The save dialog of an export: proposes the title as a workbook name;
    // gives the name to write (".xlsx" added), or empty when cancelled.
    QString AskExcelFileName(const QString &title);
    // --- end of employee prints and list export

    // --- yearly salary summaries and pay period (yearsalary/)
    // AQMaster on the department and its direct sub-departments with the net
    // pay of each month of the year (sItemNo, sItemName, Total1 .. Total12).
    void OpenDeptYearSalary(const QString &DeptNo, const QString &Year);
    // One employee's net pay by year and month on the salary report form's
    // yearly report, previewed modally.
    void ShowYearSalaryPivot(const QString &EmplyID, const QString &Title, const QString &FromYear,
                             const QString &ToYear);
    // The previous and the current pay cut-off date, from today.
    void SetPayPeriodDates(QDateEdit *BeginPicker, QDateEdit *EndPicker);
    // --- end of yearly salary summaries and pay period
};

// The capital pinyin initial of one two-byte code-page 936 character, or the
// bytes themselves when they are no first-level Chinese character.
QByteArray CharPinyinInitial(const QByteArray &piece);

// Spreadsheet letters of a 1-based column ("A", "Z", "AA"); empty below 1.
QString ExcelColLetters(int column);

// The day limited to the length of the month (yearsalary/pay_period.cpp).
int ClampCutoffDay(int Month, int Day);

// Process-wide state, one instance each.
extern TDMhrms *DMhrms;
extern QString AppRegKey;
extern double DbVersion;
extern QString CurrentUser;
extern QString CurrentGroup;
extern QStringList *RecordWindowKinds;

// The database text messages of the data module.
namespace DbMessages {
inline const QString AccessError = QStringLiteral("访问数据库出现错误！");
inline const QString OpenFailed = QStringLiteral("初始化连接数据库错误！");
inline const QString ErrorCaption = QStringLiteral("错误");
inline const QString PrintDataError = QStringLiteral("打印数据出现错误！");
inline const QString PrintDataErrorCaption = QStringLiteral("错误！");
inline const QString ExcelExportFailed = QStringLiteral("导出Excel文件失败：");
} // namespace DbMessages
