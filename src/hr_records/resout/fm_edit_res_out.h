#pragma once

#include "hr_records/widgets/asking_close_dialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class RecordFieldBinder;

namespace platform {
class CheckedDateEdit;
class RecordSet;
} // namespace platform

// "物品领用": one issue of an article, the current row of the data module's
// record set ADOQryResOut (a new row appended by the register, or the row
// to edit with SBtn_SelectName disabled). The boxes stand for the row's
// columns; the dates go into the row when it is saved.
class TFmEditResOut : public AskingCloseDialog {
    Q_OBJECT
public:
    explicit TFmEditResOut(QWidget *parent = nullptr);
    ~TFmEditResOut() override;

    // The issue or return picker differs from the stored date (set on
    // leaving the picker and in the save; false again after a post).
    bool OutTimeChanged = false;
    bool BackTimeChanged = false;

    QComboBox *DBEdt_ResName = nullptr;
    QLineEdit *DBEdt_EmplyName = nullptr;
    QToolButton *SBtn_SelectName = nullptr;
    QLineEdit *DBEdt_DeptName = nullptr;
    QLineEdit *DBEdt_ResNo = nullptr;
    QLineEdit *DBEdt_OutCount = nullptr;
    platform::CheckedDateEdit *DTP_OutTime = nullptr;
    platform::CheckedDateEdit *DTP_BackTime = nullptr;
    QLineEdit *DBEdt_HandleMan = nullptr;
    QToolButton *SBtn_SelectHandleMan = nullptr;
    QComboBox *DBCBox_ResState = nullptr;
    QPlainTextEdit *DBMemo = nullptr;

    // Posts the row (see article_issue::saveResOut); a failure is told.
    bool SaveResOut();
    // The entries of the code list into the box; false (the box as it was)
    // when the list cannot be read.
    bool FillBaseInfoList(QComboBox *box, int listType);
    // True when the window may close (saved, discarded or unchanged).
    bool FormClose() override;

    // Handlers.
    void FormCreate();
    void FormShow() override;
    void BitBtn_NewClick() override;
    bool BitBtn_SaveClick() override; // true when the row was saved
    void SBtn_SelectNameClick();
    void SBtn_SelectHandleManClick();
    void DTP_OutTimeExit();
    void DTP_BackTimeExit();

private:
    void buildWindow();
    bool hasUnsavedChanges();
    bool askToSave();
    platform::RecordSet &dataset() const;

    RecordFieldBinder *m_binder = nullptr;
};
