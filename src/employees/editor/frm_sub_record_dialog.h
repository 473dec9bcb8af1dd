#pragma once

#include "employees/editor/sub_record_store.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QPushButton;

// What the twin editors of work experience and family relations share: one
// row of their table in a small modal dialog. The caller sets the tag of
// Lbl_ID (dynamic property "tag") to the row's id, or -1 for a new row, and
// EmplyID to the employee, shows the dialog modally and refills its list
// when the result is Accepted (a save was attempted).
class SubRecordDialog : public QDialog {
    Q_OBJECT
public:
    enum class BoxKind { Edit, Date, Memo, CodeList, DeptNames };
    struct BoxSpec {
        const char *column;
        const char *objectName;
        const char *caption;
        BoxKind kind;
        int codeList = 0; // for CodeList
    };

    int EmplyID = 0;
    // The row as last read or saved, for the check of the next save.
    platform::RowVersion RowVersion;

    int rowId() const;
    void setRowId(int id);
    // The tag of SBtn_Save: 1 once a save was attempted.
    int saveTag() const;

    // Shown: loads the row of a positive tag, else clears the dialog.
    void FormShow();

    // Handlers.
    void SBtn_NewClick();
    void SBtn_SaveClick();
    void SBtn_CloseClick();

    // The box of a column of the table (a QLineEdit, platform::DateMaskEdit,
    // editable QComboBox or QPlainTextEdit).
    QWidget *box(const QString &column) const;
    QString boxText(const QString &column) const;
    void setBoxText(const QString &column, const QString &text);

    QLabel *Lbl_ID = nullptr;
    QPushButton *SBtn_New = nullptr;
    QPushButton *SBtn_Save = nullptr;
    QPushButton *SBtn_Close = nullptr;

protected:
    SubRecordDialog(const sub_records::SubRecordTable &table, const QString &caption, const QString &heading,
                    const QList<BoxSpec> &boxes, QWidget *parent);

    // The row of that id into the boxes; no row leaves them as they are.
    void loadRow(int id);
    // Checks and writes the boxes as the row of that id (0 or less: a new row).
    void saveRow(int id);

    void showEvent(QShowEvent *event) override;

private:
    void clearDialog();

    const sub_records::SubRecordTable &m_table;
    QHash<QString, QWidget *> m_boxes; // column -> box
    QWidget *m_firstBox = nullptr;
    bool m_shown = false;
};
