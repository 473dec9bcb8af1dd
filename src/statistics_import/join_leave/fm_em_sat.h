#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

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
    int SortColumn = 0;
    bool SortDescending = false;

    // Kind 0 joins, 1 leaves; Page the chart page 0 to 3. The end month is
    // read from SE_EndYear and CBB_EndMonth.
    void CountChanges(const QString &DeptNo, const QString &BeginMonth, int Kind, const QString &Title, int Page);
    void ShowChangeList(QTreeWidget *List, const QString &BeginMonth, int Kind, const QString &DeptNo);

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

    bool m_shown = false;
};

inline QPointer<TFmEmSat> FmEmSat;
