#pragma once

#include "core/searches/query_catalogue.h"
#include "core/searches/query_condition.h"
#include "platform/db/sql_statement.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// A condition of several lines over the fields of a query subject, with
// saved conditions per user. On OK, TargetQuery receives the statement.
class TFmQuery : public QDialog {
    Q_OBJECT
public:
    explicit TFmQuery(QWidget *parent = nullptr);

    // Inputs, set before showing.
    int QueryMode = 1;
    platform::SqlStatement *TargetQuery = nullptr;
    int SavedQueryID = -1;
    int PresetField = 0; // set by some callers; the dialog does not use it

    QString ConditionText;

    QTableWidget *SGrid1 = nullptr;
    QCheckBox *ChkNot = nullptr;
    QComboBox *CbOpen = nullptr;
    QComboBox *CbField = nullptr;
    QComboBox *CbOperator = nullptr;
    QLineEdit *EdtValue = nullptr;
    QComboBox *CbValueList = nullptr;
    QDateEdit *DtValue = nullptr;
    QComboBox *CbClose = nullptr;
    QComboBox *CbLink = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnLoad = nullptr;
    QPushButton *BtnReset = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnExit = nullptr;

    // At the first showing: a fresh grid, then the saved condition asked for.
    void FormShow();
    void ResetGrid();
    void LoadCatalogue();
    void LoadSavedQuery(int masterId);
    void BtnOkClick();
    void BtnSaveClick();
    void BtnLoadClick();
    void BtnExitClick();

    // The grid as lines, and one line written back (for the editors and tests).
    QList<searches::QueryGridLine> gridLines() const;
    void setGridLine(int row, const searches::QueryGridLine &line);
    // Chooses a catalogue field for a line, with the default operator and value of its kind.
    void chooseField(int row, int position);
    // Writes a link, adding or removing lines as the grid's rules say.
    void chooseLink(int row, const QString &link);
    const searches::QueryCatalogue &catalogue() const { return m_catalogue; }
    // Enter in an editor: written, then the next column; past the link the
    // first column of the next line (the last line keeps its place).
    void EditorEnter();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColumnWidths();
    void addLine();
    void placeEditor(int row, int column);
    void hideEditors();
    void commitEditor();
    QWidget *valueEditorFor(int kind) const;
    int kindOfLine(int row) const;
    const TFieldInfo *fieldOfLine(int row) const;

    searches::QueryCatalogue m_catalogue;
    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_placing = false;
    bool m_shown = false;
};

inline QPointer<TFmQuery> FmQuery;

// The calling protocol: the dialog over `owner` for subject 1, modal, with a
// saved condition loaded when `savedQueryId` is above 0; the statement after
// OK, nothing after Cancel. The dialog is released on every path.
std::optional<platform::SqlStatement> RunGeneralQuery(QWidget *owner, int savedQueryId = -1);
