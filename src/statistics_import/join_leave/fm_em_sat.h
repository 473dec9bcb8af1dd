#pragma once

#include "platform/shown_subject.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace statistics_import {
class StatChartPages;
}

// What the chart pages and their table, or the detail list, were read for:
// the department, the status class, the range of months and whether joins
// or leaves.
struct JoinLeaveSubject {
    QString deptNo;
    QString deptName;
    QString status;
    QString range; // "2026年01月 至 2026年02月"
    QString kind;  // "增员" / "减员"
    bool operator==(const JoinLeaveSubject &) const = default;
    // "总部(所有在离职类别)2026年01月 至 2026年02月增员"
    QString title() const;
};

// "人员增减统计": the joins or leaves of a department subtree within a range
// of months, per day or per month, as a chart and a one-row table, and the
// employees concerned on the page "名细列表". A maximised dialog that the
// employee browser makes, runs modally and releases.
class TFmEmSat : public QDialog {
    Q_OBJECT
public:
    explicit TFmEmSat(QWidget *parent = nullptr);
    ~TFmEmSat() override;

    static constexpr int ListPage = 4;

    QStringList DeptCodes;
    // What the chart and its table show, and what the detail list shows, each
    // set once its read succeeded: the saved picture and the table's print
    // are titled after the first, the list's print and export after the
    // second. A department, status class, month or year chosen and not yet
    // read titles nothing.
    platform::ShownSubject<JoinLeaveSubject> ShownCounts;
    platform::ShownSubject<JoinLeaveSubject> ShownList;
    int SortColumn = 0;
    bool SortDescending = false;

    // Kind 0 joins, 1 leaves; Page the chart page 0 to 3. The end month is
    // read from SE_EndYear and CBB_EndMonth. Both are false when the rows
    // could not be read (the box said so) and nothing changed.
    bool CountChanges(const QString &DeptNo, const QString &BeginMonth, int Kind, const QString &Title, int Page);
    bool ShowChangeList(QTreeWidget *List, const QString &BeginMonth, int Kind, const QString &DeptNo);

    // Handlers.
    // Reads the departments and sets the defaults; false when the departments
    // could not be read (the box said so).
    bool FormShow();
    void tbRefreshClick();
    void TV_LeftClick();
    void CbB_SatChartChange();
    void CbB_HumSortChange();
    void PC_MainChange();
    void LV_MainColumnClick(int column);
    void ChB_SHowDataClick();
    void TBtn_SavePictClick();
    void MMN_Print_CharClick();
    void MMN_Print_SatListClick();
    void MMN_Print_ListClick();
    void Excel1Click();
    void SBtn_CloseLeftTreeClick();

    QToolButton *tbClose = nullptr;
    QToolButton *tbRefresh = nullptr;
    QToolButton *tbPrint = nullptr;
    QAction *MMN_Print_Char = nullptr;
    QAction *MMN_Print_SatList = nullptr;
    QAction *MMN_Print_List = nullptr;
    QAction *Excel1 = nullptr;
    QToolButton *TBtn_SavePict = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QComboBox *CbB_Month = nullptr;
    QSpinBox *SE_EndYear = nullptr;
    QComboBox *CBB_EndMonth = nullptr;
    QComboBox *CbB_SatChart = nullptr;
    QRadioButton *RBtn_Day = nullptr;
    QRadioButton *RBtn_Month = nullptr;
    QCheckBox *ChB_SHowData = nullptr;
    QWidget *Pnl_Left = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QToolButton *SBtn_CloseLeftTree = nullptr;
    QTreeWidget *TV_Left = nullptr;
    statistics_import::StatChartPages *PC_Main = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QTreeWidget *LV_Bottom = nullptr;
    QStatusBar *SB_Main = nullptr;
    QLabel *SB_Count = nullptr; // panel 1

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString rangeText() const; // "2026年01月 至 2026年02月"
    QString kindText() const;
    QString statusText() const;
    QTreeWidgetItem *selectedNode() const;
    // The subject the selectors stand on (without a department when no node
    // is selected).
    JoinLeaveSubject chosenSubject() const;
    // What the titles name: the subject shown, or before any read the one
    // chosen.
    JoinLeaveSubject countsTitled() const;
    // The list's subject: the one it shows, else the charts' subject, else
    // the one chosen; nullopt when nothing was read and no department is
    // chosen.
    std::optional<JoinLeaveSubject> listTitled() const;

    bool m_shown = false;
};

inline QPointer<TFmEmSat> FmEmSat;
