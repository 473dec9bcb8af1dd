/*
 * Issue editor working on the data module's ADOQryResOut row, the same set the register shows.
 * RecordFieldBinder ties the text boxes and lists to the row's columns. The two date pickers stay
 * unbound: they are compared with the stored tmOutTime and tmBackTime when focus leaves them and
 * again before a save. FormCreate fills the lists, resets the pickers and binds the boxes, and
 * FormShow copies the stored dates into the pickers. Saving goes through
 * article_issue::saveResOut. New and Close first run askToSave, which relies on the OutTimeChanged
 * and BackTimeChanged flags; the exit handlers set them, and a save or discard clears them.
 */
#include "hr_records/resout/fm_edit_res_out.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/resout/article_issue_store.h"
#include "hr_records/widgets/record_editor_boxes.h"
#include "hr_records/widgets/record_editor_support.h"
#include "hr_records/widgets/record_field_binder.h"
#include "platform/widgets/box_with_button.h"
#include "platform/clock.h"
#include "platform/db/record_set.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_looks.h"
#include "platform/widgets/checked_date_edit.h"
#include "platform/widgets/tab_chain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using record_editor::caption;
using record_editor::editableList;
using record_editor::lineEdit;
using record_editor::pickerButton;
using record_editor::pickerState;

TFmEditResOut::TFmEditResOut(QWidget *parent) : AskingCloseDialog(parent)
{
    setObjectName(QStringLiteral("FmEditResOut"));
    setWindowTitle(QStringLiteral("物品领用"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // buildWindow must come first, because FormCreate fills and binds the widgets it creates.
    buildWindow();
    FormCreate();
}

TFmEditResOut::~TFmEditResOut() = default;

void TFmEditResOut::buildWindow()
{
    DBEdt_ResName = editableList("DBEdt_ResName", this);
    DBEdt_EmplyName = lineEdit("DBEdt_EmplyName", this);
    // Name and department are read-only and take no focus; only the recipient picker
    // SBtn_SelectName fills them.
    DBEdt_EmplyName->setReadOnly(true);
    DBEdt_EmplyName->setFocusPolicy(Qt::NoFocus);
    platform::lookReadOnly(DBEdt_EmplyName);
    SBtn_SelectName = pickerButton("SBtn_SelectName", QStringLiteral("选择领用人"), this);
    DBEdt_DeptName = lineEdit("DBEdt_DeptName", this);
    DBEdt_DeptName->setReadOnly(true);
    DBEdt_DeptName->setFocusPolicy(Qt::NoFocus);
    platform::lookReadOnly(DBEdt_DeptName);
    DBEdt_ResNo = lineEdit("DBEdt_ResNo", this);
    DBEdt_OutCount = lineEdit("DBEdt_OutCount", this);
    DTP_OutTime = new platform::CheckedDateEdit(this);
    DTP_OutTime->setObjectName(QStringLiteral("DTP_OutTime"));
    DTP_BackTime = new platform::CheckedDateEdit(this);
    DTP_BackTime->setObjectName(QStringLiteral("DTP_BackTime"));
    DBEdt_HandleMan = lineEdit("DBEdt_HandleMan", this);
    SBtn_SelectHandleMan = pickerButton("SBtn_SelectHandleMan", QStringLiteral("选择经手人"), this);
    DBCBox_ResState = editableList("DBCBox_ResState", this);
    DBMemo = new QPlainTextEdit(this);
    DBMemo->setObjectName(QStringLiteral("DBMemo"));
    DBMemo->setTabChangesFocus(true);
    DBMemo->setFixedHeight(70);

    auto *fields = new QGridLayout;
    fields->addWidget(caption(QStringLiteral("物品名称："), this), 0, 0);
    fields->addWidget(DBEdt_ResName, 0, 1);
    fields->addWidget(caption(QStringLiteral("物品编号："), this), 0, 2);
    fields->addWidget(DBEdt_ResNo, 0, 3);
    fields->addWidget(caption(QStringLiteral("领用人："), this), 1, 0);
    fields->addLayout(platform::boxWithButton(DBEdt_EmplyName, SBtn_SelectName), 1, 1);
    fields->addWidget(caption(QStringLiteral("部门："), this), 1, 2);
    fields->addWidget(DBEdt_DeptName, 1, 3);
    fields->addWidget(caption(QStringLiteral("领用数量："), this), 2, 0);
    fields->addWidget(DBEdt_OutCount, 2, 1);
    fields->addWidget(caption(QStringLiteral("物品状态："), this), 2, 2);
    fields->addWidget(DBCBox_ResState, 2, 3);
    fields->addWidget(caption(QStringLiteral("领用日期："), this), 3, 0);
    fields->addWidget(DTP_OutTime, 3, 1);
    fields->addWidget(caption(QStringLiteral("归还日期："), this), 3, 2);
    fields->addWidget(DTP_BackTime, 3, 3);
    fields->addWidget(caption(QStringLiteral("经手人："), this), 4, 0);
    fields->addLayout(platform::boxWithButton(DBEdt_HandleMan, SBtn_SelectHandleMan), 4, 1);
    auto *memoCaption = caption(QStringLiteral("备注："), this);
    memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(memoCaption, 5, 0);
    fields->addWidget(DBMemo, 5, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setColumnMinimumWidth(1, 170);
    fields->setColumnMinimumWidth(3, 170);

    auto *main = new QVBoxLayout(this);
    main->addWidget(record_editor::makeHeading(QStringLiteral("物品领用"), this));
    main->addLayout(fields);
    main->addLayout(makeButtonRow());

    // The chain steps into each picker's check box and date edit separately, then ends on the base
    // dialog's buttons.
    platform::setTabChain({DBEdt_ResName, DBEdt_ResNo, SBtn_SelectName, DBEdt_OutCount, DBCBox_ResState,
                           DTP_OutTime->checkBox(), DTP_OutTime->dateEdit(), DTP_BackTime->checkBox(),
                           DTP_BackTime->dateEdit(), DBEdt_HandleMan, SBtn_SelectHandleMan, DBMemo, BitBtn_New,
                           BitBtn_Save, BitBtn_Close});

    connect(SBtn_SelectName, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditResOut::SBtn_SelectNameClick));
    connect(SBtn_SelectHandleMan, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmEditResOut::SBtn_SelectHandleManClick));
    // Leaving a picker recomputes its flag, so askToSave sees date changes made without saving.
    watchLeaving(DTP_OutTime, [this] { DTP_OutTimeExit(); });
    watchLeaving(DTP_BackTime, [this] { DTP_BackTimeExit(); });
}

// Every read and write in this editor goes to ADOQryResOut, so it edits whichever row is current
// in the register.
platform::RecordSet &TFmEditResOut::dataset() const { return DMhrms->ADOQryResOut; }

void TFmEditResOut::FormCreate()
{
    FillBaseInfoList(DBCBox_ResState, article_issue::StateList);
    FillBaseInfoList(DBEdt_ResName, article_issue::NameList);
    // Both pickers start on today and unticked, meaning no date until ticked.
    for (platform::CheckedDateEdit *picker : {DTP_OutTime, DTP_BackTime}) {
        picker->setDate(platform::Clock::today());
        picker->setChecked(false);
    }
    OutTimeChanged = false;
    BackTimeChanged = false;
    DMhrms->InstallEnterKeyPress(this);
    // Bound after the lists are filled: filling must not write into the row.
    m_binder = new RecordFieldBinder(dataset(), this);
    m_binder->bind(DBEdt_ResName, QStringLiteral("sResName"));
    m_binder->bind(DBEdt_EmplyName, QStringLiteral("sEmplyName"));
    m_binder->bind(DBEdt_DeptName, QStringLiteral("sDeptName"));
    m_binder->bind(DBEdt_ResNo, QStringLiteral("sResNo"));
    m_binder->bind(DBEdt_OutCount, QStringLiteral("iOutCount"));
    m_binder->bind(DBEdt_HandleMan, QStringLiteral("sHandleMan"));
    m_binder->bind(DBCBox_ResState, QStringLiteral("sResState"));
    m_binder->bind(DBMemo, QStringLiteral("sMemo"));
}

bool TFmEditResOut::FillBaseInfoList(QComboBox *box, int listType)
{
    return record_editor::fillCodeListKeepingText(box, listType);
}

void TFmEditResOut::FormShow()
{
    platform::RecordSet &set = dataset();
    // Only an existing row sets the pickers; for an empty set or an appended row they keep their
    // current state.
    if (set.isActive() && !set.isEmpty() && set.state() != platform::RecordSet::State::Insert) {
        const std::optional<QDate> out = insurance::storedDay(set.value(QStringLiteral("tmOutTime")));
        const std::optional<QDate> back = insurance::storedDay(set.value(QStringLiteral("tmBackTime")));
        // A missing stored day passes an invalid QDate to setDateOrNone.
        DTP_OutTime->setDateOrNone(out.value_or(QDate()));
        DTP_BackTime->setDateOrNone(back.value_or(QDate()));
    }
    m_binder->showFields();
}

void TFmEditResOut::DTP_OutTimeExit()
{
    // With no active row the flag keeps its previous value.
    if (dataset().isActive() && !dataset().isEmpty())
        OutTimeChanged =
            insurance::pickerDiffers(pickerState(DTP_OutTime), dataset().value(QStringLiteral("tmOutTime")));
}

void TFmEditResOut::DTP_BackTimeExit()
{
    if (dataset().isActive() && !dataset().isEmpty())
        BackTimeChanged =
            insurance::pickerDiffers(pickerState(DTP_BackTime), dataset().value(QStringLiteral("tmBackTime")));
}

void TFmEditResOut::SBtn_SelectNameClick()
{
    const std::optional<record_editor::ChosenEmployee> taker = record_editor::pickPerson(this, true);
    if (!taker)
        return;
    platform::RecordSet &set = dataset();
    // edit() puts the row into editing, which hasUnsavedChanges then counts as a pending change.
    set.edit();
    set.setValue(QStringLiteral("iEmplyID"), taker->id);
    set.setValue(QStringLiteral("sEmplyName"), taker->name);
    // The department number goes with the recipient, so the register's department mode, which
    // filters on sDeptNo, finds this row under the recipient's department.
    set.setValue(QStringLiteral("sDeptNo"), taker->deptNo);
    set.setValue(QStringLiteral("sDeptName"), taker->dept);
    m_binder->showFields();
}

void TFmEditResOut::SBtn_SelectHandleManClick()
{
    const std::optional<record_editor::ChosenEmployee> man = record_editor::pickPerson(this, false);
    if (!man)
        return;
    dataset().edit();
    dataset().setValue(QStringLiteral("sHandleMan"), man->name);
    m_binder->showFields();
}

bool TFmEditResOut::SaveResOut()
{
    // The flags are refreshed first, so a date changed while focus is still in its picker is still
    // written.
    DTP_OutTimeExit();
    DTP_BackTimeExit();
    const platform::Done saved = article_issue::saveResOut(
        DMhrms->ADOConnectionHrms, dataset(), pickerState(DTP_OutTime), pickerState(DTP_BackTime),
        OutTimeChanged || BackTimeChanged, [] { return DMhrms->NextSerialNo(article_issue::CounterId); });
    // The outcome is noted before it is checked, so refusals are recorded on failure as well.
    noteRefusal(saved);
    if (!platform::succeeded(saved))
        return false;
    // The flags are cleared only after success; a failed save keeps them for the next attempt.
    OutTimeChanged = false;
    BackTimeChanged = false;
    m_binder->showFields();
    return true;
}

bool TFmEditResOut::BitBtn_SaveClick()
{
    // An empty recipient or quantity stops here, before any database work.
    if (!requiredFilled({{DBEdt_EmplyName->text(), QStringLiteral("领用人不能为空！")},
                         {DBEdt_OutCount->text(), QStringLiteral("领用数量不能为空！")}}))
        return false;
    const bool saved = SaveResOut();
    if (saved)
        tellSaved();
    // The recipient picker stays enabled only while the row is still an insert; an edited existing
    // row keeps it disabled.
    SBtn_SelectName->setEnabled(dataset().state() == platform::RecordSet::State::Insert);
    return saved;
}

bool TFmEditResOut::hasUnsavedChanges()
{
    // A date changed with the focus still in its picker counts as well.
    DTP_OutTimeExit();
    DTP_BackTimeExit();
    // Editing state covers changes in the bound boxes; the flags cover the unbound pickers.
    return dataset().isEditing() || OutTimeChanged || BackTimeChanged;
}

bool TFmEditResOut::askToSave()
{
    if (!hasUnsavedChanges())
        return true;
    // Saving returns BitBtn_SaveClick's result, so a failed save keeps the window open. Discarding
    // cancels the row and clears both flags.
    return askSaveOrDiscard([this] { return BitBtn_SaveClick(); },
                            [this] {
                                dataset().cancel();
                                OutTimeChanged = false;
                                BackTimeChanged = false;
                            });
}

void TFmEditResOut::BitBtn_NewClick()
{
    if (!askToSave())
        return;
    // The new row is appended only once the pending one has been saved, discarded or found
    // unchanged.
    dataset().append();
    SBtn_SelectName->setEnabled(true);
    // Each picker keeps its tick and gives the new issue today.
    DTP_OutTime->setDate(platform::Clock::today());
    DTP_BackTime->setDate(platform::Clock::today());
    m_binder->showFields();
}

// Closing is allowed exactly when askToSave returns true.
bool TFmEditResOut::FormClose() { return askToSave(); }

