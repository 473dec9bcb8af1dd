#pragma once

#include "hr_records/rewpun/rew_pun_store.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace platform {
class DateMaskEdit;
}

// The modal editor of one reward or punishment of an employee. It stays
// open after a save; with "保存时保留信息并新增" ticked the next save adds
// the same texts for another employee.
class TFmRewPun : public QDialog {
    Q_OBJECT
public:
    explicit TFmRewPun(QWidget *parent = nullptr);

    int RecId = -1;   // the record edited; -1 while a new one is unsaved
    int EmplyID = -1; // the chosen employee, -1 for none

    bool CanNew = false;
    bool CanEdit = false;
    bool CanDelete = false;
    bool CanExport = false;
    bool CanPrint = false;
    bool CanReserve1 = false;
    bool CanReserve2 = false;

    QLabel *LblTitle = nullptr;
    QCheckBox *ChB_SearchByEmNo = nullptr;
    QCheckBox *ChB_SearchByEmName = nullptr;
    QToolButton *SBtn_New = nullptr;
    QToolButton *SBtn_Save = nullptr;
    QToolButton *SBtn_Close = nullptr;
    QComboBox *CB_Type = nullptr;
    QComboBox *CB_State = nullptr;
    QLineEdit *Ed_EmplyNo = nullptr;
    QToolButton *SBT_Select = nullptr;
    QLineEdit *Ed_EmplyName = nullptr;
    QLineEdit *Ed_Dept = nullptr;
    QComboBox *CB_Name = nullptr;
    QLineEdit *Ed_Reason = nullptr;
    QLineEdit *Ed_Content = nullptr;
    QLineEdit *Ed_ApproveDept = nullptr;
    QToolButton *SBT_ApproveDept = nullptr;
    QLineEdit *Ed_Approver = nullptr;
    QToolButton *SBT_Approver = nullptr;
    platform::DateMaskEdit *Ed_ApproveTime = nullptr;
    platform::DateMaskEdit *Ed_EffectTime = nullptr;
    QPlainTextEdit *RE_Remark = nullptr;
    platform::DateMaskEdit *Ed_CancelTime = nullptr;
    QLineEdit *Ed_CancelReason = nullptr;
    QCheckBox *CHB_SaveInfoNew = nullptr;

    void FormShow();
    void LoadUserRights();
    void ClearForNew();
    void LoadRecord(int id);
    void FillTopicCombo(int typeIndex);

    // Handlers.
    void CB_TypeChange();
    void CB_StateChange();
    void SBT_SelectClick();
    void SBT_ApproveDeptClick();
    void SBT_ApproverClick();
    void BBT_SaveClick();
    void SBtn_NewClick();
    void SBtn_CloseClick();
    // Enter in a box of the editor: the look-up by number, or by name in the
    // name box, while its check box is ticked; false when none ran.
    bool EnterPressed(QWidget *box);

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::RowVersion m_version; // the record as loaded or last saved, for the next update's check
    void buildControls();
    void setRevocationEnabled(bool enabled);
    void showEmployee(const rewpun::FoundEmployee &employee);
    void lookUp(QLineEdit *typedBox);
    rewpun::RewPunRecord typedRecord() const;
    QWidget *boxOf(rewpun::RequiredPart part) const;
    rewpun::RewPunStore store() const;
};

inline QPointer<TFmRewPun> FmRewPun;
