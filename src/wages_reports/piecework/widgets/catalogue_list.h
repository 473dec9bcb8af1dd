#pragma once

#include "platform/shown_subject.h"
#include "wages_reports/entry_listing.h"
#include "wages_reports/piecework/catalogue_store.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class CatalogueEditor;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
struct GridReportSpec;
} // namespace platform

// What tells the list windows of the catalogues apart.
struct CatalogueListConfig {
    const piecework::CatalogueSpec *spec = nullptr;
    QString objectName;
    QString caption;
    QStringList headers;      // the caption column, then the sub-items
    QStringList searchItems;  // the entries of Edt_SearchT, by search index
    QString chooseRefusal;    // "选中" without a row
    QString editRefusal;      // "编辑" without a row
    QString deleteRefusal;    // "删除" without a row
    QString refreshName;      // the refresh button's component name
    QString importName;       // the import button's component name
    int importMode = 0;       // of TDMhrms::OpenDataImport
    QString printTitle;       // the text print's title
    QString newCaption;       // the editor's caption for a new entry
    QString editCaption;      // and for an edited one
    QString maskKey = QStringLiteral("cSPPoint");
};

// A catalogue's list: a picker (only "选中" closes it with OK; the caller
// reads the selected row of LV_Main) and, with "选中" disabled, its
// maintenance window. The item data of a row is its key.
class CatalogueList : public QDialog {
    Q_OBJECT
public:
    CatalogueList(CatalogueListConfig config, QWidget *parent);

    QTreeWidget *LV_Main = nullptr;
    QLineEdit *Edt_SearchN = nullptr;
    QComboBox *Edt_SearchT = nullptr;
    QPushButton *BitBtn_Search = nullptr;
    QPushButton *BBtn_OK = nullptr;
    QPushButton *BBtn_Cancel = nullptr;
    QPushButton *BBtn_New = nullptr;
    QPushButton *BBtn_Edit = nullptr;
    QPushButton *BBtn_Delet = nullptr;
    QPushButton *BBtn_Refresh = nullptr;
    QPushButton *BitBtn_PrictTxt = nullptr;
    QPushButton *BitBtn1 = nullptr; // "表格打印"
    QPushButton *BBtn_Import = nullptr;
    QString PriceMask; // "cSPPoint", read once; "0.0000" when empty

    // Fills the list: condition -1 every row, 0 and up the search on the field
    // of that index with the text of Edt_SearchN. False (told) on failure.
    bool listEntries(QTreeWidget *list, int condition);
    // Deletes the entry; false (told) on failure.
    bool deleteEntry(int id);

    // The selected row (its item data is the key), or nullptr.
    QTreeWidgetItem *selectedRow() const;
    // The grid print of the list as shown.
    platform::GridReportSpec gridReport() const;

    void OKClick();
    void NewClick();
    void EditClick();
    void DeleteClick();
    void RefreshClick();
    void SearchClick();
    void PrintTextClick();
    void PrintGridClick();
    void ImportClick();
    void ListDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A new editor of the catalogue (the subclass sets its global).
    virtual CatalogueEditor *makeEditor() = 0;

private:
    void buildWindow();
    void openEditor(const QString &caption, const QString &id);
    void fillList(QTreeWidget *list, const std::vector<piecework::CatalogueEntry> &entries);
    // The read of a listing, by it alone; false (told) on failure.
    bool readListing(QTreeWidget *list, const EntryListing &listing);
    // What the list shows read again after a write (every entry, or the
    // search with its text, not the boxes as they stand now); where nothing
    // was read or the read failed, the deleted entry's row is taken out.
    void readAgainWhatIsListed(int deletedId = 0);
    // After an editor's saves: reads again what is listed; where that read
    // fails, puts the entries saved on the list as its read lists them (out
    // where it does not), the other rows kept.
    void readAgainShowing(const QList<piecework::StoredEntry> &saved);
    // Asked inside a save's transaction: which of the entries it stored the
    // list shown lists, as its read lists them.
    piecework::ListedEntries askWhatIsListed() const;
    QStringList entryTexts(const piecework::CatalogueEntry &entry) const;

    CatalogueListConfig m_config;
    platform::ShownSubject<EntryListing> m_listed;
    int m_sortColumn = 0;
    bool m_sortAscending = false;
    bool m_shown = false;
};
