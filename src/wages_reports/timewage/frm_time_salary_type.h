#pragma once

#include "platform/shown_subject.h"
#include "wages_reports/entry_listing.h"
#include "wages_reports/timewage/time_work_type_store.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "计时工资维护": the time-wage work types. A picker for the record card
// (only "选中" closes it with OK; the caller then reads the selected row:
// caption the work type, sub-item 0 the unit, sub-item 1 the price as shown)
// and, with "选中" disabled by the opener, the place to keep them. The
// opener creates it, shows it modally and releases it.
class TFrmTimeSalaryType : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTimeSalaryType(QWidget *parent = nullptr);
    ~TFrmTimeSalaryType() override;

    QString PriceMask; // "tSPPoint", read when the window is made
    int SortColumn = 0;
    bool SortAscending = false;

    QTreeWidget *LV_Main = nullptr;
    QPushButton *BBtn_OK = nullptr;
    QPushButton *BBtn_Cancel = nullptr;
    QPushButton *BBtn_New = nullptr;
    QPushButton *BBtn_Edit = nullptr;
    QPushButton *BBtn_Delet = nullptr;
    QPushButton *BBtn_Rush = nullptr;
    QLineEdit *Edt_SearchN = nullptr;
    QComboBox *Edt_SearchT = nullptr;
    QPushButton *BitBtn_Search = nullptr;

    // Condition -1: every work type; 0 and up: the search on that field of
    // Edt_SearchT with the text of Edt_SearchN. False (after the message)
    // when the list cannot be read; the list then stays as it was.
    bool ListWorkTypes(QTreeWidget *list, int condition);
    // False (after the message) when the row cannot be deleted.
    bool DeleteWorkType(int id);
    // The row chosen in the list, or nullptr.
    QTreeWidgetItem *selectedRow() const;

    // Handlers.
    void FormShow();
    void BBtn_OKClick();
    void BBtn_CancelClick();
    void BBtn_NewClick();
    void BBtn_EditClick();
    void BBtn_DeletClick();
    void BBtn_RushClick();
    void BitBtn_SearchClick();
    void LV_MainDblClick();
    void LV_MainColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void runEditor(const QString &caption, int id);
    // The read of a listing into the list, by it alone; false (told) on failure.
    bool fillWorkTypes(QTreeWidget *list, const EntryListing &listing);
    // What the list shows read again after a write (every work type, or the
    // search with its text, not the boxes as they stand now); where nothing
    // was read or the read failed, the deleted work type's row is taken out.
    void readAgainWhatIsListed(int deletedId = 0);
    // After an editor's saves: reads again what is listed; where that read
    // fails, puts the work types saved on the list as its read lists them
    // (out where it does not), the other rows kept.
    void readAgainShowing(const QList<timewage::StoredWorkType> &saved);
    // Asked inside a save's transaction: which of the work types it stored
    // the list shown lists, as its read lists them.
    timewage::ListedWorkTypes askWhatIsListed() const;
    QStringList workTypeTexts(const timewage::WorkType &row) const;
    platform::ShownSubject<EntryListing> m_listed;
    bool m_shown = false;
};

inline QPointer<TFrmTimeSalaryType> FrmTimeSalaryType;
