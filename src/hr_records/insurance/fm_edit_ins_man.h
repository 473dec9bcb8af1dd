#pragma once

#include "hr_records/widgets/asking_close_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace platform {
class CheckedDateEdit;
class RecordSet;
} // namespace platform

// "投保人": one insured person, the current row of the data module's record
// set ADOQryInsMan. The opener appends a row for a new person (or leaves the
// set on the row to edit and disables SBtn_SelectName), shows the editor
// modally and releases it; whatever the editor posts is at once in the set.
// The boxes stand for the row's columns: what the user types goes into the
// row at once, and the boxes show the row again after a choice, a save or a
// new row.
class TFmEditInsMan : public AskingCloseDialog {
    Q_OBJECT
public:
    explicit TFmEditInsMan(QWidget *parent = nullptr);
    ~TFmEditInsMan() override;

    // The start or end picker differs from the stored date (set on leaving
    // the picker and in the save; false again after a post).
    bool StartTimeChanged = false;
    bool EndTimeChanged = false;

    QLineEdit *DBEdit_Name = nullptr;
    QToolButton *SBtn_SelectName = nullptr;
    QLineEdit *DBEdit_InsYears = nullptr;
    QComboBox *DBCBox_State = nullptr;
    platform::CheckedDateEdit *DTP_StartTime = nullptr;
    platform::CheckedDateEdit *DTP_EndTime = nullptr;
    QComboBox *DBCBox_BaseMoney = nullptr;
    QComboBox *DBCBox_BasicEndowmentInsRateU = nullptr;
    QComboBox *DBCBox_BasicEndowmentInsRateP = nullptr;
    QComboBox *DBCBox_BasicHospInsRateU = nullptr;
    QComboBox *DBCBox_BasicHospInsRateP = nullptr;
    QComboBox *DBCBox_JoblessInsRateU = nullptr;
    QComboBox *DBCBox_JoblessInsRateP = nullptr;
    QComboBox *DBCBox_MaternityInsRateU = nullptr;
    QComboBox *DBCBox_MaternityInsRateP = nullptr;
    QComboBox *DBCBox_LabourInsRateU = nullptr;
    QComboBox *DBCBox_LabourInsRateP = nullptr;
    QComboBox *DBCBox_HouseBaseMoney = nullptr;
    QComboBox *DBCBox_HouseBMComRate = nullptr;
    QComboBox *DBCBox_HouseBMPerRate = nullptr;
    QPlainTextEdit *DBMemo = nullptr;

    // The fourteen boxes with a registry default, in the exchange's order.
    QList<QComboBox *> defaultBoxes() const;

    // Fills the box with the entries of the code list; false (the box as it
    // was) when the list cannot be read.
    bool FillBaseInfoList(QComboBox *box, int listType);
    // Posts the row (see insurance::saveInsuredPerson); a failure is told.
    bool SaveInsMan();
    // Save: the boxes' texts into the registry defaults; otherwise the
    // defaults into the boxes and the row's columns.
    void ExchangeDefaults(bool save);
    // True when the window may close (the row saved, discarded or unchanged).
    bool FormClose() override;

    // Handlers.
    void FormCreate();
    void FormShow() override;
    void FormDestroy();
    void BitBtn_NewClick() override;
    bool BitBtn_SaveClick() override; // true when the row was saved
    void SBtn_SelectNameClick();
    void DTP_StartTimeExit();
    void DTP_EndTimeExit();

private:
    struct Binding {
        QWidget *box;
        QString column;
    };

    void buildWindow();
    QComboBox *numberBox(const char *name);
    void bindBoxes();
    void writeColumn(const QString &column, const QString &text);
    // The boxes show the row's values.
    void showRecord();
    bool hasUnsavedChanges();
    bool askToSave(); // false when the action is to stop

    platform::RecordSet &dataset() const;

    QList<Binding> m_bindings;
    bool m_loading = false;
};

inline QPointer<TFmEditInsMan> FmEditInsMan;

// The opening protocol of the register: a new row is appended to
// ADOQryInsMan for a new person, an existing one is edited where the set
// stands (person choice disabled); the editor is shown modally and released.
// True when a save was refused over another copy's change: the register
// reads its list again.
bool ShowEditInsMan(QWidget *owner, bool newPerson);
