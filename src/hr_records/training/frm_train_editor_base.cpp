/*
 * Builds the common body of the two training editors: a heading above a grid of captioned boxes
 * that a subclass fills through addDatesContentTrainer, addResult and button, then closes with
 * finishForm, which puts the grid and a right-aligned button row into the window. saveAndTell
 * checks the title and content, runs the subclass's save and shows the outcome in an information
 * box, and remembers any success. Closing by the button, Escape or the close box ends the dialog
 * Accepted only if a save succeeded. firstShown runs once, guarded, on the first show.
 */
#include "hr_records/training/frm_train_editor_base.h"

#include "core/datamodule/dm_hrms.h"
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
#include <QVBoxLayout>

namespace {

// The editors' information box ("提示").
void inform(const QString &text)
{
    platform::notice(training::HintCaption, text, platform::DialogIcon::Information);
}

} // namespace

TrainEditorDialog::TrainEditorDialog(const QString &heading, QWidget *parent) : QDialog(parent)
{
    m_outer = new QVBoxLayout(this);
    LblTitle = record_editor::makeHeading(heading, this);
    m_outer->addWidget(LblTitle);
    // The grid joins the window only in finishForm, so subclasses fill it between construction and
    // that call.
    m_grid = new QGridLayout;
}

void TrainEditorDialog::addCaption(const QString &text, int row, int column, Qt::Alignment vertical)
{
    m_grid->addWidget(new QLabel(text, this), row, column, Qt::AlignRight | vertical);
}

QLineEdit *TrainEditorDialog::lineBox(const QString &name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    return box;
}

QPlainTextEdit *TrainEditorDialog::memoBox(const QString &name)
{
    auto *box = new QPlainTextEdit(this);
    box->setObjectName(name);
    // Tab leaves the memo instead of typing a tab, so the tab chain runs on through the form.
    box->setTabChangesFocus(true);
    return box;
}

void TrainEditorDialog::addDatesContentTrainer()
{
    medtBeginDate = new platform::DateMaskEdit(this);
    medtBeginDate->setObjectName(QStringLiteral("medtBeginDate"));
    addCaption(QStringLiteral("开始日期："), 1, 0);
    m_grid->addWidget(medtBeginDate, 1, 1);
    medtEndDate = new platform::DateMaskEdit(this);
    medtEndDate->setObjectName(QStringLiteral("medtEndDate"));
    addCaption(QStringLiteral("结束日期："), 1, 2);
    m_grid->addWidget(medtEndDate, 1, 3);
    memTrainContent = memoBox(QStringLiteral("memTrainContent"));
    addCaption(QStringLiteral("培训内容："), 2, 0, Qt::AlignTop);
    m_grid->addWidget(memTrainContent, 2, 1, 1, 3);
    edtTrainer = lineBox(QStringLiteral("edtTrainer"));
    addCaption(QStringLiteral("培 训 师："), 3, 0);
    m_grid->addWidget(edtTrainer, 3, 1);
}

void TrainEditorDialog::addResult(const QString &caption)
{
    memResult = memoBox(QStringLiteral("memResult"));
    addCaption(caption, 4, 0, Qt::AlignTop);
    m_grid->addWidget(memResult, 4, 1, 1, 3);
}

QPushButton *TrainEditorDialog::button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    // Without auto-default, a focused button does not become the dialog's default, so Enter in a
    // box does not press it that way.
    b->setAutoDefault(false);
    return b;
}

void TrainEditorDialog::finishForm(std::initializer_list<QPushButton *> buttons)
{
    // The box columns take the extra width, and the content row takes twice the extra height of
    // the result row: 30 spare pixels give 20 to row 2 and 10 to row 4.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    m_grid->setRowStretch(2, 2);
    m_grid->setRowStretch(4, 1);
    m_outer->addLayout(m_grid, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    m_outer->addLayout(row);
    DMhrms->InstallEnterKeyPress(this);
    // The subclass must have assigned btnClose before calling finishForm, because the connection
    // is made here.
    connect(btnClose, &QPushButton::clicked, this, GuardedSlot(this, &TrainEditorDialog::btnCloseClick));
}

bool TrainEditorDialog::saveAndTell(const std::function<platform::Done()> &save)
{
    // The check comes before the save, so an empty title or empty content never reaches the store.
    if (!training::hasTexts(edtTrainTitle->text(), memTrainContent->toPlainText())) {
        inform(training::EmptyTextsText);
        return false;
    }
    if (const platform::Done saved = save(); !saved) {
        inform(saved.notice().text);
        return false;
    }
    inform(training::SavedText);
    // The flag is never cleared, so a later failed save still closes as Accepted.
    m_saved = true;
    return true;
}

void TrainEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The flag is set before the call, so showing the window again after a hide does not rerun
        // firstShown.
        RunGuarded([this] { firstShown(); });
    }
}

void TrainEditorDialog::btnCloseClick() { done(m_saved ? QDialog::Accepted : QDialog::Rejected); }

void TrainEditorDialog::reject() { btnCloseClick(); }
