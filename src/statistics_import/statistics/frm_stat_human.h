#pragma once

#include "platform/db/sql_statement.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace statistics_import {
class StatChartPages;
}

// What the chart and the table under it were counted for: the department
// (of the page "按部门"), the status filter and the item.
struct StatHumanSubject {
    QString deptCode = QStringLiteral("00");
    QString deptName = QStringLiteral("全体人员");
    QString status;
    QString item;
    bool operator==(const StatHumanSubject &) const = default;
};

// "人员结构统计" and the statistics of training, rewards and punishments and
// evaluations: the employees (or their records) of a department subtree, or
// of a general query, counted by one chosen column, as a chart and a one-row
// table. One instance in FrmStatHuman, opened by TDMhrms::OpenStatHuman.
class TFrmStatHuman : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatHuman(QWidget *parent = nullptr);
    ~TFrmStatHuman() override;

    // 1 headcount, 4 training, 5 rewards and punishments, 10 evaluations. A
    // new mode after the first showing prepares the window again for it.
    int StatMode = 1;
    void SetStatMode(int mode);

    QStringList DeptCodes;
    // What the chart shows, set once its count succeeded: "另存图片", the
    // prints and the refresh of the page "按部门" draw on it (the hidden
    // labels Lbl_DeptNo and Lbl_sDept show its department).
    platform::ShownSubject<StatHumanSubject> ShownCounts;
    QString StatField;
    int StatFieldKind = -1;
    platform::SqlStatement QuerySql; // the last general query

    // Source is the department code (SourceKind 0); with SourceKind 1 the
    // count runs over QuerySql. False when the count could not be read (told).
    bool RunStatistic(const QString &Source, const QString &Field, int SourceKind, int Mode, const QString &Title,
                      int FieldKind);
    void LoadSavedQueries(QTreeWidget *List);
    void SetModeItems(QComboBox *Columns, QComboBox *Captions, int Mode);

    // Handlers.
    // Reads the departments and prepares the mode; false when the departments
    // could not be read (the box said so), and nothing is prepared.
    bool FormShow();
    void TBtn_rushClick();
    void TV_leftClick();
    void CbB_HumSortChange();
    void PC_MainChange();
    void CBB_SortNameChange();
    void SBtn_SatConBySelClick();
    void ChB_DateClick();
    void ChB_SHowDataClick();
    void TBtn_SavePictClick();
    void MMN_ChatrClick();
    void MMN_ListClick();

    // The general query dialog: the statement after OK, nothing after
    // Cancel (tests put their own answer here).
    static std::function<std::optional<platform::SqlStatement>(QWidget *owner, int savedQueryId)> AskGeneralQuery;

    QToolButton *TBtn_close = nullptr;
    QToolButton *TBtn_rush = nullptr;
    QToolButton *TBtn_Print = nullptr;
    QAction *MMN_Chatr = nullptr;
    QAction *MMN_List = nullptr;
    QToolButton *TBtn_SavePict = nullptr;
    QComboBox *CBB_SortName = nullptr;
    QComboBox *CbB_Cond = nullptr;
    QCheckBox *ChB_SHowData = nullptr;
    QWidget *Pnl_Date = nullptr;
    QDateEdit *DTPbegin = nullptr;
    QDateEdit *DTPend = nullptr;
    QCheckBox *ChB_Date = nullptr;
    QTabWidget *PC_Left = nullptr;
    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_left = nullptr;
    QToolButton *SBtn_SatConBySel = nullptr;
    QTreeWidget *LV_WNSearch = nullptr;
    statistics_import::StatChartPages *PC_Main = nullptr;
    QTreeWidget *LV_Bottom = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QLabel *Lbl_sDept = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepareForMode();
    QString itemCaption() const;
    QString statusText() const;
    // The item check and the field settings of a refresh; false when refused.
    bool takeStatItem();
    // The subject the titles name: the one shown, or before any count the
    // department at start and the chosen filter and item.
    StatHumanSubject titledSubject() const;
    // Counts the department by the chosen filter and item; once counted,
    // they are what the window shows.
    void countDepartment(const QString &code, const QString &name);
    // Counts the general query's result by the chosen item; once counted, the
    // item is what the window shows and the query the one kept.
    void countQuery(platform::SqlStatement query, const QString &title);

    bool m_shown = false;
    bool m_prepared = false; // the tree holds departments
};

inline QPointer<TFrmStatHuman> FrmStatHuman;
