#pragma once

#include "wages_reports/piecework/catalogue_store.h"

#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What tells the editors of the catalogues apart.
struct CatalogueEditorConfig {
    struct Field {
        QString name;   // the edit's component name
        QString label;  // the caption before it
        QString column; // the catalogue column it holds
    };
    const piecework::CatalogueSpec *spec = nullptr;
    QString objectName;
    QString caption;
    std::vector<Field> fields; // top to bottom; the first holds the number
    QString priceLabel;
    QString closeName;      // the close button's component name
    QString keptColumn;     // what "新增" keeps for the next entry
    QString duplicateText;  // the question for a repeated number
    bool busyWhileSaving = false;
    QString maskKey = QStringLiteral("cSPPoint");
};

// One entry of a catalogue: the hidden Lbl_ID holds its key ("0" for a new
// entry), the edits its texts, Edt_Price its price with the mask. A save
// replaces the row as one unit and keeps the dialog open.
class CatalogueEditor : public QDialog {
    Q_OBJECT
public:
    CatalogueEditor(CatalogueEditorConfig config, QWidget *parent);

    QLabel *Lbl_ID = nullptr;
    QLineEdit *Edt_Price = nullptr;
    QPushButton *Btn_New = nullptr;
    QPushButton *Btn_Save = nullptr;
    QPushButton *Btn_Close = nullptr;
    QCheckBox *ChB_AutoSaveNew = nullptr;
    QString PriceMask; // "cSPPoint", read once; "0.0000" when empty

    QLineEdit *fieldEdit(const QString &column) const;

    // Every field of the row into its edit; false (told) when it cannot be read.
    bool loadEntry(int id);
    // The entry as the edits give it (texts only; the price stays a text).
    piecework::CatalogueEntry entryFromEdits() const;
    // Inserts the edits under the id; false (told) on failure.
    bool insertEntry(int id);
    // Whether a row holds the number; a failure is told and counts as none.
    bool numberExists(const QString &number);

    void NewClick();
    // True when the entry was stored.
    bool SaveClick();

    // The entries this editor stored (one each, its last save), as the
    // opener's list lists them (asked of AskListed inside each save).
    QList<piecework::StoredEntry> Saved;
    piecework::ListedEntries AskListed;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    bool saveEntry();

    CatalogueEditorConfig m_config;
    std::vector<QLineEdit *> m_edits;
    platform::RowVersion m_version; // the shown entry as read or last saved
    bool m_shown = false;
};

// The id the counter gives next (the data module's), for the editors' saves.
int NextCatalogueId(int counter);
