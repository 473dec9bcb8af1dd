#include "hr_records/training/frm_edit_emply_train.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/frm_edit_train.h"
#include "hr_records/training/training_store.h"
#include "hr_records/widgets/record_editor_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TFrmEditEmplyTrain::TFrmEditEmplyTrain(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditEmplyTrain"));
    setWindowTitle(QStringLiteral("编辑 - [员工培训记录]"));
    buildControls();
    DMhrms->InstallEnterKeyPress(this);
    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditEmplyTrain::btnOKClick));
    connect(btnClose, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditEmplyTrain::btnCloseClick));
}

void TFrmEditEmplyTrain::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    LblTitle = record_editor::makeHeading(QStringLiteral("员工培训记录表"), this);
    outer->addWidget(LblTitle);

    auto *grid = new QGridLayout;
    auto label = [this, grid](const QString &text, int row, int column, Qt::Alignment vertical = Qt::AlignVCenter) {
        grid->addWidget(new QLabel(text, this), row, column, Qt::AlignRight | vertical);
    };
    auto edit = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        return box;
    };
    auto memo = [this](const QString &name) {
        auto *box = new QPlainTextEdit(this);
        box->setObjectName(name);
        box->setTabChangesFocus(true);
        return box;
    };
    edtEmply = edit(QStringLiteral("edtEmply"));
    edtEmply->setReadOnly(true);
    btnSelectEmply = new QToolButton(this);
    btnSelectEmply->setObjectName(QStringLiteral("btnSelectEmply"));
    btnSelectEmply->setText(QStringLiteral("..."));
    btnSelectEmply->setEnabled(false);
    label(QStringLiteral("培训员工："), 0, 0);
    auto *employee = new QHBoxLayout;
    employee->setSpacing(2);
    employee->addWidget(edtEmply, 1);
    employee->addWidget(btnSelectEmply);
    grid->addLayout(employee, 0, 1);
    edtTrainTitle = edit(QStringLiteral("edtTrainTitle"));
    label(QStringLiteral("培训主题："), 0, 2);
    grid->addWidget(edtTrainTitle, 0, 3);
    medtBeginDate = new platform::DateMaskEdit(this);
    medtBeginDate->setObjectName(QStringLiteral("medtBeginDate"));
    label(QStringLiteral("开始日期："), 1, 0);
    grid->addWidget(medtBeginDate, 1, 1);
    medtEndDate = new platform::DateMaskEdit(this);
    medtEndDate->setObjectName(QStringLiteral("medtEndDate"));
    label(QStringLiteral("结束日期："), 1, 2);
    grid->addWidget(medtEndDate, 1, 3);
    memTrainContent = memo(QStringLiteral("memTrainContent"));
    label(QStringLiteral("培训内容："), 2, 0, Qt::AlignTop);
    grid->addWidget(memTrainContent, 2, 1, 1, 3);
    edtTrainer = edit(QStringLiteral("edtTrainer"));
    label(QStringLiteral("培 训 师："), 3, 0);
    grid->addWidget(edtTrainer, 3, 1);
    memResult = memo(QStringLiteral("memResult"));
    label(QStringLiteral("培训结果："), 4, 0, Qt::AlignTop);
    grid->addWidget(memResult, 4, 1, 1, 3);
    memPerson = memo(QStringLiteral("memPerson"));
    label(QStringLiteral("个人说明："), 5, 0, Qt::AlignTop);
    grid->addWidget(memPerson, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 2);
    grid->setRowStretch(4, 1);
    grid->setRowStretch(5, 1);
    outer->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("保存(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnOK, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    resize(560, 460);
}

void TFrmEditEmplyTrain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFrmEditEmplyTrain::FormShow()
{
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
        return;
    }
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
    if (saved)
        m_version = row.version;
    return saved;
}

void TFrmEditEmplyTrain::btnOKClick()
{
    if (!training::hasTexts(edtTrainTitle->text(), memTrainContent->toPlainText())) {
        training_editor::inform(training::EmptyTextsText);
        return;
    }
    if (const platform::Done saved = SaveEmplyTrain(); !saved) {
        training_editor::inform(saved.notice().text);
        return;
    }
    training_editor::inform(training::SavedText);
    m_saved = true;
}

void TFrmEditEmplyTrain::btnCloseClick() { done(m_saved ? QDialog::Accepted : QDialog::Rejected); }

void TFrmEditEmplyTrain::reject() { btnCloseClick(); }
