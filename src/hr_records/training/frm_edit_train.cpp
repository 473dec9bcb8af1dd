/*
 * Edits one training item in a dialog that stays open, and provides the cost box it uses.
 * LoadTrain reads the item named by TrainID into the controls and keeps its version. SaveTrain
 * sends the controls and that version to the training store, together with a way to draw a serial
 * number. On success it adopts the returned id and version. btnNewClick resets the id and version
 * so that the next save starts another item.
 */
#include "hr_records/training/frm_edit_train.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/training_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TrainMoneyEdit::TrainMoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    // Digits with at most one dot, and an empty box is allowed. "12.5" and ".5" pass; "1.2.3" and
    // "-3" are refused.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this));
}

void TrainMoneyEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // This applies only to a single digit typed into an empty box. Selecting the leading 0 of
    // "0.00" lets the base handler replace it, so typing 7 leaves "7.00". All other keys pass
    // through unchanged.
    if (text().isEmpty() && typed.size() == 1 && typed.at(0).isDigit()) {
        setText(QStringLiteral("0.00"));
        setSelection(0, 1);
    }
    QLineEdit::keyPressEvent(event);
}

TFrmEditTrain::TFrmEditTrain(QWidget *parent) : TrainEditorDialog(QStringLiteral("培训项目记录表"), parent)
{
    setObjectName(QStringLiteral("FrmEditTrain"));
    setWindowTitle(QStringLiteral("编辑 - [培训记录]"));
    buildControls();
    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditTrain::btnOKClick));
    connect(btnNew, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditTrain::btnNewClick));
}

void TFrmEditTrain::buildControls()
{
    edtTrainTitle = lineBox(QStringLiteral("edtTrainTitle"));
    addCaption(QStringLiteral("培训项目："), 0, 0);
    m_grid->addWidget(edtTrainTitle, 0, 1, 1, 3);
    addDatesContentTrainer();
    mEdtMoney = new TrainMoneyEdit(this);
    mEdtMoney->setObjectName(QStringLiteral("mEdtMoney"));
    addCaption(QStringLiteral("培训费用："), 3, 2);
    m_grid->addWidget(mEdtMoney, 3, 3);
    addResult(QStringLiteral("培训说明："));
    btnNew = button(QStringLiteral("btnNew"), QStringLiteral("增加(&N)"));
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("确认(&O)"));
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"));
    finishForm({btnNew, btnOK, btnClose});
    resize(520, 420);
}

void TFrmEditTrain::LoadTrain()
{
    std::optional<training::TrainItem> item;
    try {
        item = training::loadTrain(DMhrms->ADOConnectionHrms, TrainID);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        // A read error leaves the controls as they were and m_version unset.
        return;
    }
    // No stored item: the controls keep their texts, and the save goes out with the default
    // version.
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
    // The next serial number is handed over as a callable on the training counter rather than
    // drawn here. A number is taken only if the store calls it.
    const platform::Outcome<int> saved = training::saveTrain(
        DMhrms->ADOConnectionHrms, item, [] { return DMhrms->NextSerialNo(training::TrainCounter); });
    // On failure TrainID and m_version stay as they were, and the store's notice is returned for
    // saveAndTell to show.
    if (!saved)
        return saved.notice();
    // The returned id replaces TrainID. After a new item is first saved, the form therefore no
    // longer counts as new, and a further OK saves that same item again.
    TrainID = *saved;
    m_version = item.version;
    return platform::Done::done();
}

void TFrmEditTrain::btnOKClick()
{
    saveAndTell([this] {
        // The validator accepts an empty box, so a blank cost is stored as "0".
        if (mEdtMoney->text().trimmed().isEmpty())
            mEdtMoney->setText(QStringLiteral("0"));
        return SaveTrain();
    });
}

void TFrmEditTrain::btnNewClick()
{
    TrainID = 0;
    // A new item has no stored row. Clearing the version keeps the next save from being checked
    // against the item just left.
    m_version = {};
    edtTrainTitle->clear();
    memTrainContent->clear();
    edtTrainer->clear();
    memResult->clear();
    edtTrainTitle->setFocus(Qt::OtherFocusReason);
}
