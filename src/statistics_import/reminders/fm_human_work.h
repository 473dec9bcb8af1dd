#pragma once

#include "platform/shown_subject.h"
#include "statistics_import/reminders/reminder_queries.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class ImageList;
}

// "人事工作提醒": for a chosen day, the HR events of the whole company with
// their head counts (contracts, birthdays, joins, leaves, probation, the
// custom date columns of the layout) and the employees of the event clicked.
// Small, stays on top, one instance in FmHumanWork.
class TFmHumanWork : public QWidget {
    Q_OBJECT
public:
    explicit TFmHumanWork(QWidget *parent = nullptr);
    ~TFmHumanWork() override;

    // Columns of LV_Main.
    static constexpr int BirthColumn = 5;
    static constexpr int InTimeColumn = 6;
    static constexpr int OutTimeColumn = 9;
    static constexpr int CustomColumn = 10;

    // The catalogues are read whole before they replace what the list shows:
    // false when a count could not be read, and the list keeps its items.
    bool CountEvents(QTreeWidget *List, const QString &D, const QString &DeptNo, const QString &DD,
                     const QString &MM, const QString &Y);
    // The people of an event; false when they could not be read (the list
    // stays as it was).
    bool ListEventPeople(QTreeWidget *List, const QString &D, int ReminderKind, const QString &DeptNo,
                         const QString &DD, const QString &MM, const QString &Y);
    bool CountCustomDateEvents(QTreeWidget *List, const QString &D, const QString &DeptNo, const QString &DD,
                               const QString &MM, const QString &Y);
    bool ListCustomDateEvent(QTreeWidget *List, const QString &D, int ReminderKind, const QString &DeptNo,
                             const QString &DD, const QString &MM, const QString &Y);
    // False when the chosen day is no date (told).
    bool ShowLunarDate();

    // Handlers.
    void FormShow();
    void LV_LeftClick();
    void LV_Left2Click();
    void PC_LeftChange();
    void SBtn_RefreshClick();
    void SBtn_DayToYiliClick();
    void SBtn_PrintEmStatInfoClick();
    void MMN_P_EMlistClick();
    void SBtn_NewEmInfoClick();
    void SBtn_EmIconClick();
    void SBtn_EmListClick();
    void ChB_QuitEmClick();
    void ChB_AutoRemindClick();
    void LV_MainColumnClick(int column);

    // The chosen day as the date bar shows it.
    statistics_import::ReminderDate chosenDate() const;
    // The window's ten catalogue icons (1 to 9 used, 0 spare).
    static const platform::ImageList &catalogueImages();

    QString LunarYear;
    QString LunarMonth;
    QString LunarDay;
    int LayoutNo = 0;
    int SortColumn = -1;
    bool SortAscending = false;

    QSpinBox *SpinEditYear = nullptr;
    QComboBox *CbB_Month = nullptr;
    QComboBox *CbB_Day = nullptr;
    QLabel *Lbl_yinli = nullptr;
    QToolButton *SBtn_Refresh = nullptr;
    QToolButton *SBtn_DayToYili = nullptr;
    QToolButton *SBtn_PrintEmStatInfo = nullptr;
    QToolButton *SBtn_PrintEmList = nullptr;
    QToolButton *SBtn_NewEmInfo = nullptr;
    QToolButton *SBtn_EmIcon = nullptr;
    QToolButton *SBtn_EmList = nullptr;
    QToolButton *SBtn_Close = nullptr;
    QCheckBox *ChB_QuitEm = nullptr;
    QCheckBox *ChB_AutoRemind = nullptr;
    QTabWidget *PC_Left = nullptr;
    QWidget *TS_Standard = nullptr;
    QWidget *TS_Custom = nullptr;
    QTreeWidget *LV_Left = nullptr;
    QTreeWidget *LV_Left2 = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *StatusCount = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct CatalogueItem {
        QString caption;
        int kind;
        int icon;
        int count;
    };
    void fillCatalogue(QTreeWidget *list, const QList<CatalogueItem> &items);
    void fillPeople(const QList<statistics_import::ReminderPerson> &people, bool lunar, bool custom);
    // The catalogue of the active page read again; false when it could not be.
    bool buildActiveCatalogue();
    // Builds the active page's catalogue again and, when it was read, empties
    // the people list, which belonged to the items replaced.
    void rebuildCatalogue();
    // The people list and its count emptied: their items were replaced.
    void clearPeople();
    statistics_import::LunarMonthDay lunarMonthDay() const;

    statistics_import::ReminderQueries m_queries;
    bool m_shown = false;
    // The catalogue item whose people the list shows, set by the read that
    // listed them: the list's print and workbook are titled after it, never
    // after an item of a page or a selection that read nothing.
    platform::ShownSubject<QString> m_shownPeople;
};

inline QPointer<TFmHumanWork> FmHumanWork;
