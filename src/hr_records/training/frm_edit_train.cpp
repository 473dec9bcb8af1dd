#include "hr_records/training/frm_edit_train.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/training_store.h"
#include "hr_records/widgets/record_editor_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace training_editor {

void inform(const QString &text)
{
    platform::notice(training::HintCaption, text, platform::DialogIcon::Information);
}

} // namespace training_editor

TrainMoneyEdit::TrainMoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this));
}

void TrainMoneyEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (text().isEmpty() && typed.size() == 1 && typed.at(0).isDigit()) {
        setText(QStringLiteral("0.00"));
        setSelection(0, 1);
    }
    QLineEdit::keyPressEvent(event);
}

TFrmEditTrain::TFrmEditTrain(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditTrain"));
    setWindowTitle(QStringLiteral("编辑 - [培训记录]"));
    buildControls();
    DMhrms->InstallEnterKeyPress(this);
    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditTrain::btnOKClick));
    connect(btnNew, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditTrain::btnNewClick));
    connect(btnClose, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditTrain::btnCloseClick));
}

void TFrmEditTrain::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    LblTitle = record_editor::makeHeading(QStringLiteral("培训项目记录表"), this);
    outer->addWidget(LblTitle);

    auto *grid = new QGridLayout;
    auto label = [this, grid](const QString &text, int row, int column, Qt::Alignment vertical = Qt::AlignVCenter) {
        grid->addWidget(new QLabel(text, this), row, column, Qt::AlignRight | vertical);
    };
    edtTrainTitle = new QLineEdit(this);
    edtTrainTitle->setObjectName(QStringLiteral("edtTrainTitle"));
    label(QStringLiteral("培训项目："), 0, 0);
    grid->addWidget(edtTrainTitle, 0, 1, 1, 3);
    medtBeginDate = new platform::DateMaskEdit(this);
    medtBeginDate->setObjectName(QStringLiteral("medtBeginDate"));
    label(QStringLiteral("开始日期："), 1, 0);
    grid->addWidget(medtBeginDate, 1, 1);
    medtEndDate = new platform::DateMaskEdit(this);
    medtEndDate->setObjectName(QStringLiteral("medtEndDate"));
    label(QStringLiteral("结束日期："), 1, 2);
    grid->addWidget(medtEndDate, 1, 3);
    memTrainContent = new QPlainTextEdit(this);
    memTrainContent->setObjectName(QStringLiteral("memTrainContent"));
    memTrainContent->setTabChangesFocus(true);
    label(QStringLiteral("培训内容："), 2, 0, Qt::AlignTop);
    grid->addWidget(memTrainContent, 2, 1, 1, 3);
    edtTrainer = new QLineEdit(this);
    edtTrainer->setObjectName(QStringLiteral("edtTrainer"));
    label(QStringLiteral("培 训 师："), 3, 0);
    grid->addWidget(edtTrainer, 3, 1);
    mEdtMoney = new TrainMoneyEdit(this);
    mEdtMoney->setObjectName(QStringLiteral("mEdtMoney"));
    label(QStringLiteral("培训费用："), 3, 2);
    grid->addWidget(mEdtMoney, 3, 3);
    memResult = new QPlainTextEdit(this);
    memResult->setObjectName(QStringLiteral("memResult"));
    memResult->setTabChangesFocus(true);
    label(QStringLiteral("培训说明："), 4, 0, Qt::AlignTop);
    grid->addWidget(memResult, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 2);
    grid->setRowStretch(4, 1);
    outer->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [this, buttons](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnNew = button(QStringLiteral("btnNew"), QStringLiteral("增加(&N)"));
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("确认(&O)"));
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"));
    outer->addLayout(buttons);
    resize(520, 420);
}

void TFrmEditTrain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { LoadTrain(); });
    }
}

void TFrmEditTrain::LoadTrain()
{
    std::optional<training::TrainItem> item;
    try {
        item = training::loadTrain(DMhrms->ADOConnectionHrms, TrainID);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    if (!item)
        return;
    m_version = item->version;
    edtTrainTitle->setText(item->title);
    memTrainContent->setPlainText(item->content);
    medtBeginDate->setText(item->beginDate);
    medtEndDate->setText(item->endDate);
    edtTrainer->setText(item->trainer);
    mEdtMoney->setText(item->money);
    memResult->setPlainText(item->result);
}

platform::Done TFrmEditTrain::SaveTrain()
{
    training::TrainItem item{TrainID,
                                   edtTrainTitle->text(),
                                   memTrainContent->toPlainText(),
                                   medtBeginDate->editText(),
                                   medtEndDate->editText(),
                                   edtTrainer->text(),
                                   mEdtMoney->text(),
                                   memResult->toPlainText(),
                                   m_version};
    const platform::Outcome<int> saved = training::saveTrain(
        DMhrms->ADOConnectionHrms, item, [] { return DMhrms->NextSerialNo(training::TrainCounter); });
    if (!saved)
        return saved.notice();
    TrainID = *saved;
    m_version = item.version;
    return platform::Done::done();
}

void TFrmEditTrain::btnOKClick()
{
    if (!training::hasTexts(edtTrainTitle->text(), memTrainContent->toPlainText())) {
        training_editor::inform(training::EmptyTextsText);
        return;
    }
    if (mEdtMoney->text().trimmed().isEmpty())
        mEdtMoney->setText(QStringLiteral("0"));
    if (const platform::Done saved = SaveTrain(); !saved) {
        training_editor::inform(saved.notice().text);
        return;
    }
    training_editor::inform(training::SavedText);
    m_saved = true;
}

void TFrmEditTrain::btnNewClick()
{
    TrainID = 0;
    m_version = {};
    edtTrainTitle->clear();
    memTrainContent->clear();
    edtTrainer->clear();
    memResult->clear();
    edtTrainTitle->setFocus(Qt::OtherFocusReason);
}

void TFrmEditTrain::btnCloseClick() { done(m_saved ? QDialog::Accepted : QDialog::Rejected); }

void TFrmEditTrain::reject() { btnCloseClick(); }
