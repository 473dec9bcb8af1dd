#pragma once

#include "core/searches/find_stat.h"
#include "platform/db/sql_statement.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// A quick find of up to eight lines over one table of the find catalogue.
// After OK the caller asks GetFindSQL for the statement and runs it.
class TFrmFindStat : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFindStat(QWidget *parent = nullptr);

    QComboBox *cbDBObject = nullptr;
    QLabel *lblRecCount = nullptr;
    QTableWidget *FindGrid = nullptr;
    QComboBox *cbFieldName = nullptr;
    QComboBox *cbCompSym = nullptr;
    QLineEdit *edtValue = nullptr;
    QComboBox *cbLogicName = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    void GetFindSQL(platform::SqlStatement &sql);
    void LoadObjects();
    void LoadFields(int objectId);

    // Handlers.
    void cbDBObjectChange();
    // Moves into a cell when the fill order allows it; false after the notice.
    bool EnterCell(int row, int column);
    void cbFieldNameChange();
    void cbCompSymChange();
    void edtValueExit();
    void cbLogicNameChange();
    void BtnClearClick();

    const searches::FindGridLines &lines() const { return m_lines; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeCell(int row, int column, const QString &text);
    void placeEditor(int row, int column);
    void moveTo(int row, int column);

    QList<searches::FindObject> m_objects;
    QList<searches::FindField> m_fields;
    searches::FindGridLines m_lines;
    int m_row = 0;
    int m_column = 0;
    bool m_moving = false;
};

inline QPointer<TFrmFindStat> FrmFindStat;

// The calling protocol: the dialog, modal; the statement after OK, nothing
// after Cancel. The dialog is released on every path.
std::optional<platform::SqlStatement> RunFindStat(QWidget *owner);
