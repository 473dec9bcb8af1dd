/*
 * Edits one employee's training row, keyed by TrainID and EmplyID, which the opener sets before
 * the dialog is first shown. On first show, FormShow decides which fields may change, and
 * LoadEmplyTrain reads the row through the training store into the controls, keeping its version.
 * Saving gathers the controls and that version into one row and passes it to the store. The kept
 * version is replaced only after a write that succeeded.
 */
#include "hr_records/training/frm_edit_emply_train.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/training_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

TFrmEditEmplyTrain::TFrmEditEmplyTrain(QWidget *parent)
    : TrainEditorDialog(QStringLiteral("员工培训记录表"), parent)
{
    setObjectName(QStringLiteral("FrmEditEmplyTrain"));
    setWindowTitle(QStringLiteral("编辑 - [员工培训记录]"));
    buildControls();
    // OK runs btnOKClick through GuardedSlot, like the other handlers in this module.
    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditEmplyTrain::btnOKClick));
}

void TFrmEditEmplyTrain::buildControls()
{
    edtEmply = lineBox(QStringLiteral("edtEmply"));
    // The employee is never typed here. The button beside him starts disabled, and FormShow
    // enables it only when the row has no training item yet.
    edtEmply->setReadOnly(true);
    btnSelectEmply = new QToolButton(this);
    btnSelectEmply->setObjectName(QStringLiteral("btnSelectEmply"));
    btnSelectEmply->setText(QStringLiteral("..."));
    btnSelectEmply->setEnabled(false);
    addCaption(QStringLiteral("培训员工："), 0, 0);
    auto *employee = new QHBoxLayout;
    employee->setSpacing(2);
    employee->addWidget(edtEmply, 1);
    employee->addWidget(btnSelectEmply);
    m_grid->addLayout(employee, 0, 1);
    edtTrainTitle = lineBox(QStringLiteral("edtTrainTitle"));
    addCaption(QStringLiteral("培训主题："), 0, 2);
    m_grid->addWidget(edtTrainTitle, 0, 3);
    addDatesContentTrainer();
    addResult(QStringLiteral("培训结果："));
    memPerson = memoBox(QStringLiteral("memPerson"));
    addCaption(QStringLiteral("个人说明："), 5, 0, Qt::AlignTop);
    m_grid->addWidget(memPerson, 5, 1, 1, 3);
    // Only row 5 stretches, so extra height goes to the personal remark, which spans columns 1 to
    // 3.
    m_grid->setRowStretch(5, 1);
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("保存(&O)"));
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"));
    finishForm({btnOK, btnClose});
    resize(560, 460);
}

void TFrmEditEmplyTrain::FormShow()
{
    // With TrainID 0 the employee can be chosen and the title typed. With an existing item
    // (TrainID > 0) the title is read-only.
    btnSelectEmply->setEnabled(TrainID == 0);
    edtTrainTitle->setReadOnly(TrainID > 0);
    LoadEmplyTrain();
}

void TFrmEditEmplyTrain::LoadEmplyTrain()
{
    std::optional<training::EmplyTrain> row;
    try {
        row = training::loadEmplyTrain(DMhrms->ADOConnectionHrms, TrainID, EmplyID);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        // A read error leaves the controls empty as built and m_version unset.
        return;
    }
    // No stored row: the controls stay empty, and the default version goes with the first save.
    if (!row)
        return;
    m_version = row->version;
    edtTrainTitle->setText(row->title);
    memTrainContent->setPlainText(row->content);
    medtBeginDate->setText(row->beginDate);
    medtEndDate->setText(row->endDate);
    edtTrainer->setText(row->trainer);
    memResult->setPlainText(row->result);
    memPerson->setPlainText(row->personMemo);
}

platform::Done TFrmEditEmplyTrain::SaveEmplyTrain()
{
    training::EmplyTrain row{TrainID,
                                   EmplyID,
                                   edtTrainTitle->text(),
                                   memTrainContent->toPlainText(),
                                   medtBeginDate->editText(),
                                   medtEndDate->editText(),
                                   edtTrainer->text(),
                                   memResult->toPlainText(),
                                   memPerson->toPlainText(),
                                   m_version};
    const platform::Done saved = training::saveEmplyTrain(DMhrms->ADOConnectionHrms, row);
    // row.version is taken back only after a successful write. A failed save therefore keeps the
    // version as read, and the next try is checked against the same row.
    if (saved)
        m_version = row.version;
    return saved;
}

void TFrmEditEmplyTrain::btnOKClick()
{
    // The save is passed to saveAndTell as a callable returning Done.
    saveAndTell([this] { return SaveEmplyTrain(); });
}
