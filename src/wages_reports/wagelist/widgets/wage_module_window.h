#pragma once

#include "platform/shown_subject.h"
#include "platform/ui/dialogs.h"
#include "wages_reports/wagelist/wage_list_store.h"

#include <QDate>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// What tells the piece-rate and the time-wage module windows apart besides
// their table: names, captions and message texts.
struct WageWindowConfig {
    const wagelist::WageTableSpec *table = nullptr;
    QString objectName;
    QString caption;
    QString dateLabel;     // before DTP_BeginDate
    QString statName;      // the component name of "统计"
    QString hintText;      // status panel 0
    QString menuNew;
    QString menuEdit;
    QString menuDelete;
    QString menuPrint;
    QString menuExcel;
    bool separatorBeforeExcel = false;
    QString noDepartment;  // shown after a beep when there is no department
    bool beepOnListError = false;
    bool refuseEmptySearch = false;
    QString deleteRefusal;
    QString deleteQuestion; // followed by the row's number and "]"
    int numberColumn = 3;   // the list column of that number
    QString newCaption;     // of the record card
    QString editCaption;
    QString exportRefusal;
    QString printMiddle;    // node text + this + begin + "至" + end + printKind + count + " 条记录"
    QString printKind;
    QString exportKind;     // node text + begin + "至" + end + this
    int statisticsKind = 0;
    int sumRowKey = 0;      // the item data of the "合计" row
};

// What the list shows: a department's records of a period, or a search's
// (its text as typed, the field it looked in, and whether it kept to the
// period). A read again after a write reads by this alone.
struct WageListing {
    QString department; // its tree text; empty for a search
    QString deptCode;
    QDate begin;
    QDate end;
    bool search = false;
    int field = 0;      // index of CbB_SearchText
    QString text;
    bool withDates = false;
};

// The module window of a wage source: department tree with the pay-period
// dates, the list of the subtree's records in the range (or a search result)
// closed by a "合计" row, the record commands through the source's card,
// text print, Excel export, grid lines and the amounts' decimals.
class WageModuleWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int SumRowRole = Qt::UserRole + 1;

    QStringList DeptCodes;
    int SortColumn = 0;
    bool SortAscending = true;
    QString Mask; // the number mask of the amounts

    QToolBar *ToolBar1 = nullptr;
    QToolButton *TBtn_Close = nullptr;
    QToolButton *TBtn_Rush = nullptr;
    QToolButton *TBtn_Operate = nullptr;
    QDateEdit *DTP_BeginDate = nullptr;
    QDateEdit *DTP_EndDate = nullptr;
    QToolButton *StatButton = nullptr;
    QWidget *Pnl_Left = nullptr;
    QToolButton *SBtn_HideTree = nullptr;
    QTreeWidget *TV_Left = nullptr;
    QWidget *Pnl_LeftBottom = nullptr;
    QLineEdit *Edt_SearchText = nullptr;
    QComboBox *CbB_SearchText = nullptr;
    QComboBox *CbB_SearchField = nullptr; // hidden; the columns come from the table's fixed list
    QCheckBox *ChB_SearchReDate = nullptr;
    QToolButton *SBtn_Search = nullptr;
    QComboBox *CbB_sPoint = nullptr;
    QMenu *MM_Operate = nullptr;
    QAction *MMN_New = nullptr;
    QAction *MMN_Edit = nullptr;
    QAction *MMN_Delet = nullptr;
    QAction *MMN_ExportText = nullptr;
    QAction *MMN_ExportExcel = nullptr;
    QMenu *PM_List = nullptr;
    QAction *PMN_New = nullptr;
    QAction *PMN_Edit = nullptr;
    QAction *PMN_Grid = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *SB_MainPanel0 = nullptr;
    QLabel *SB_MainPanel1 = nullptr;

    // Mode 0 the department listing, 1 the search; true on success.
    bool ListRecords(const QString &deptCode, const QString &begin, const QString &end, int mode);
    void AddSumRow(QTreeWidget *list);
    // True when the record was deleted; a record already gone is told (see
    // wagelist::deleteRecord), as is a failure.
    bool DeleteRecord(int id);

    // The row chosen for a record command: the selected row, never the "合计" row.
    QTreeWidgetItem *selectedRecord() const;
    static bool isSumRow(const QTreeWidgetItem *item);
    // The titles name the department and period listed, whatever the tree
    // marks and the dates read now.
    QString printTitle() const;
    QString exportTitle() const;
    bool gridLines() const { return m_gridLines; }

    // Handlers.
    void FormShow();
    void TBtn_RushClick();
    void TV_LeftClick(QTreeWidgetItem *node);
    void SBtn_SearchClick();
    void NewClick();
    void EditClick();
    void DeleteClick();
    void ExportTextClick();
    void ExportExcelClick();
    void StatClick();
    void PMN_GridClick();
    void CbB_sPointChange(const QString &text);
    void SBtn_HideTreeClick();
    void LV_MainColumnClick(int column);
    void LV_MainDblClick();

protected:
    explicit WageModuleWindow(WageWindowConfig config, QWidget *parent = nullptr);

    // Builds the window; the constructor of the module's window calls it.
    void buildWindow();
    // The module's own tool buttons, after "操作".
    virtual void addModuleButtons(QToolBar *bar) = 0;
    // The module's own controls of the left bottom panel, before "小数点：".
    virtual void addLeftBottomControls(QWidget *panel, QVBoxLayout *layout);
    // What a card wrote: the records it stored, as the listing lists them;
    // nothing when it saved none.
    using CardWrites = std::optional<QList<wagelist::StoredRecord>>;
    // Shows the card of the module modally, captioned, for the id (0: new).
    virtual CardWrites runCard(const QString &caption, int id) = 0;
    // The module's card made for the run, held in `open` while it runs
    // (the card's id label `Lbl_ID`, its mark `SavedAny`, its `Written`,
    // and `AskListed`, which its saves ask what the listing lists). A card
    // whose save was refused over another copy's change (`Refused`) has the
    // list read again too.
    template <typename Card>
    CardWrites runCardOf(QPointer<Card> &open, const QString &caption, int id)
    {
        auto card = std::make_unique<Card>(this);
        open = card.get();
        card->setWindowTitle(caption);
        card->Lbl_ID->setText(QString::number(id));
        card->AskListed = askWhatIsListed();
        platform::dialogs().runModal(*card);
        if (card->SavedAny || card->Refused)
            return CardWrites(card->Written);
        return std::nullopt;
    }
    // Asked inside a write's transaction: which of the records it stored the
    // listing shown lists, as its read lists them (none while nothing is listed).
    wagelist::ListedRecords askWhatIsListed() const;

    // The department listing of the selected node; nothing without one.
    void refreshFromTree();
    // Reads again what the list holds after a write (the department and
    // period, or the search, it was read for). Where the read fails, the list
    // shows what the write stored: the rows of `deletedIds` taken out, each
    // `written` record as the listing lists it (out where it does not), every
    // other row as it was, and the count and the sum over those rows.
    void readAgainWhatIsListed(const QList<int> &deletedIds = {},
                               const QList<wagelist::StoredRecord> &written = {});
    // Check boxes on every record row (not the "合计" row), or none.
    void showCheckBoxes(bool on);
    bool checkBoxesShown() const { return m_checkBoxes; }
    // Takes the check box off the "合计" row and any row without a record key.
    void clearSumRowCheck();
    QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &text);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const WageWindowConfig &config() const { return m_config; }

private:
    QWidget *buildLeftPanel();
    void buildMenus();
    void connectHandlers();
    bool readListing(const WageListing &listing);
    void fillList(const QList<wagelist::WageRow> &rows);
    // The count and the "合计" row over the record rows the list holds.
    void countAndSum();
    // A list row's key, picture and check box.
    void markRow(QTreeWidgetItem *item, const wagelist::WageRow &row) const;
    // Deletes the listed record (see wagelist::deleteRecord).
    platform::Done deleteListed(int id);
    // What a write stored, on the list that could not be read again.
    void showStored(const QList<int> &deletedIds, const QList<wagelist::StoredRecord> &written);
    // The read of a listing; none for a search of a field outside the list.
    std::optional<platform::ListingRead> readOf(const WageListing &listing) const;
    QTreeWidgetItem *rowOf(int id) const;
    void paintRows();
    void setGridLines(bool on);
    QString dateText(const QDate &date) const;
    // A department's records are listed (not a search's, not none).
    bool listsDepartment() const;
    QString listedPeriod() const;

    WageWindowConfig m_config;
    platform::ShownSubject<WageListing> m_listing;
    bool m_shown = false;
    bool m_gridLines = false;
    bool m_checkBoxes = false;
};
