/*
 * Edit dialog for one evaluation record: the current row of the data module's ADOQryEvaluate. Text
 * boxes are bound to their columns, while the employee is chosen by picker or by an Enter look-up
 * in the number or name box. The chosen employee's id is kept in cbEmply's "Tag" property.
 * FormShow runs on each show the program makes: it reads rights, fills the employee boxes from an
 * existing row and reloads the topic list. Saving checks the required boxes, gives a new row its
 * id from a counter, writes the topic id and posts with the employee check. Accept and reject both
 * end in done(), which asks about pending edits before closing.
 */
#include "hr_records/evaluate/frm_edit_evaluate.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/employee_on_file.h"
#include "hr_records/widgets/record_editor_support.h"
#include "hr_records/widgets/record_field_binder.h"
#include "platform/widgets/box_with_button.h"
#include "platform/db/record_set.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ErrorCaption = QStringLiteral("错误");
const QString RightsResource = QStringLiteral("0104");
// Counter number passed to NextSerialNo when a new evaluation needs its iEvaluateID.
const int EvaluateCounter = 10;
// iType of the sthrmsBaseInfo rows offered as evaluation topics.
const int TopicCodeList = 117;

// True only when the set is open and positioned on a record: recNo at least 1 and not past the
// end. An empty or closed set gives false.
bool onRow(const platform::RecordSet &set)
{
    return set.isActive() && set.recNo() >= 1 && !set.eof();
}

} // namespace

TFrmEditEvaluate_f::TFrmEditEvaluate_f(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditEvaluate_f"));
    setWindowTitle(QStringLiteral("编辑 - [考评记录]"));
    buildControls();
    // -1 marks "no employee chosen"; SaveEvaluate refuses any tag of 0 or less.
    SetEmplyTag(-1);

    // Only these six columns are bound. iEmplyID, sDept and iTopicID are written by SaveEvaluate
    // itself.
    m_binder = new RecordFieldBinder(records(), this);
    m_binder->bind(DBEvaluateTopic, QStringLiteral("sEvaluateTopic"));
    m_binder->bind(DBEvaluateContent, QStringLiteral("sEvaluateContent"));
    m_binder->bind(DBEvaluateReason, QStringLiteral("sEvaluateResult"));
    m_binder->bind(DBTime, QStringLiteral("sEvaluateTime"));
    m_binder->bind(Edt_EvaluateMan, QStringLiteral("sEvaluateMan"));
    m_binder->bind(DBMemo, QStringLiteral("sMemo"));

    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditEvaluate_f::btnOKClick));
    connect(BtnSaveAndNew, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditEvaluate_f::BtnSaveAndNewClick));
    connect(btnClose, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEditEvaluate_f::btnCloseClick));
    connect(btnSelectEmply, &QToolButton::clicked, this,
            GuardedSlot(this, &TFrmEditEvaluate_f::btnSelectEmplyClick));
    connect(btnSelectMan, &QToolButton::clicked, this, GuardedSlot(this, &TFrmEditEvaluate_f::btnSelectManClick));

    DMhrms->InstallEnterKeyPress(this);
    // Made after the Enter handling above, so the look-up comes first.
    auto *lookup = new record_editor::EnterLookup(this, [this](QWidget *box) {
        // Gives the look-up's result, which is true only when a look-up ran and found no employee.
        return box == Edt_EmNo ? Edt_EmNoEnter() : cbEmplyEnter();
    });
    lookup->watch(Edt_EmNo);
    lookup->watch(cbEmply);
}

TFrmEditEvaluate_f::~TFrmEditEvaluate_f() = default;

platform::RecordSet &TFrmEditEvaluate_f::records() const { return DMhrms->ADOQryEvaluate; }

void TFrmEditEvaluate_f::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    LblTitle = record_editor::makeHeading(QStringLiteral("人员考评记录表"), this);
    outer->addWidget(LblTitle);

    auto *searchRow = new QHBoxLayout;
    ChB_SearchByEmName = new QCheckBox(QStringLiteral("按姓名查询人员"), this);
    ChB_SearchByEmName->setObjectName(QStringLiteral("ChB_SearchByEmName"));
    ChB_SearchByEmName->setToolTip(QStringLiteral("选中此项，在姓名中录入，回车(Enter)可查询员工信息"));
    ChB_SearchByEmName->setChecked(true);
    ChB_SearchByEmNo = new QCheckBox(QStringLiteral("按编号查询人员"), this);
    ChB_SearchByEmNo->setObjectName(QStringLiteral("ChB_SearchByEmNo"));
    ChB_SearchByEmNo->setToolTip(QStringLiteral("选中此项，在编号中录入，回车(Enter)可查询员工信息"));
    ChB_SearchByEmNo->setChecked(true);
    searchRow->addStretch();
    searchRow->addWidget(ChB_SearchByEmName);
    searchRow->addWidget(ChB_SearchByEmNo);
    outer->addLayout(searchRow);

    auto lineEdit = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        return edit;
    };
    auto memo = [this](const QString &name) {
        auto *edit = new QPlainTextEdit(this);
        edit->setObjectName(name);
        edit->setTabChangesFocus(true);
        edit->setMinimumHeight(60);
        return edit;
    };
    auto picker = [this](const QString &name) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("选择人员"));
        return button;
    };

    cbEmply = lineEdit(QStringLiteral("cbEmply"));
    btnSelectEmply = picker(QStringLiteral("btnSelectEmply"));
    Edt_EmNo = lineEdit(QStringLiteral("Edt_EmNo"));
    Edt_EmNo->setToolTip(QStringLiteral("录入编号后，按Enter键获取员工信息"));
    Edt_Dept = lineEdit(QStringLiteral("Edt_Dept"));
    DBEvaluateTopic = new QComboBox(this);
    DBEvaluateTopic->setObjectName(QStringLiteral("DBEvaluateTopic"));
    DBTime = new platform::DateMaskEdit(this);
    DBTime->setObjectName(QStringLiteral("DBTime"));
    Edt_EvaluateMan = new QComboBox(this);
    Edt_EvaluateMan->setObjectName(QStringLiteral("Edt_EvaluateMan"));
    Edt_EvaluateMan->setEditable(true);
    btnSelectMan = picker(QStringLiteral("btnSelectMan"));
    DBEvaluateContent = memo(QStringLiteral("DBEvaluateContent"));
    DBEvaluateReason = memo(QStringLiteral("DBEvaluateReason"));
    DBMemo = memo(QStringLiteral("DBMemo"));

    auto *grid = new QGridLayout;
    auto label = [this, grid](const QString &text, int row, int column) {
        auto *l = new QLabel(text, this);
        // Captions of the memos stand at their first line.
        grid->addWidget(l, row, column, Qt::AlignRight | (row >= 3 ? Qt::AlignTop : Qt::AlignVCenter));
    };
    label(QStringLiteral("员工编号"), 0, 0);
    grid->addWidget(Edt_EmNo, 0, 1);
    label(QStringLiteral("被考评员工"), 0, 2);
    grid->addLayout(platform::boxWithButton(cbEmply, btnSelectEmply), 0, 3);
    label(QStringLiteral("所属部门"), 1, 0);
    grid->addWidget(Edt_Dept, 1, 1);
    label(QStringLiteral("考评主题"), 1, 2);
    grid->addWidget(DBEvaluateTopic, 1, 3);
    label(QStringLiteral("考评时间"), 2, 0);
    grid->addWidget(DBTime, 2, 1);
    label(QStringLiteral("考 评 人"), 2, 2);
    grid->addLayout(platform::boxWithButton(Edt_EvaluateMan, btnSelectMan), 2, 3);
    label(QStringLiteral("考评内容"), 3, 0);
    grid->addWidget(DBEvaluateContent, 3, 1, 1, 3);
    label(QStringLiteral("考评结果"), 4, 0);
    grid->addWidget(DBEvaluateReason, 4, 1, 1, 3);
    label(QStringLiteral("附加说明"), 5, 0);
    grid->addWidget(DBMemo, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch();
    BtnSaveAndNew = button(QStringLiteral("BtnSaveAndNew"), QStringLiteral("保存并增加"));
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("确认"));
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("取消"));
    outer->addLayout(buttons);

    setTabOrder(Edt_EmNo, cbEmply);
    setTabOrder(cbEmply, btnSelectEmply);
    setTabOrder(btnSelectEmply, Edt_Dept);
    setTabOrder(Edt_Dept, DBEvaluateTopic);
    setTabOrder(DBEvaluateTopic, DBTime);
    setTabOrder(DBTime, Edt_EvaluateMan);
    setTabOrder(Edt_EvaluateMan, btnSelectMan);
    setTabOrder(btnSelectMan, DBEvaluateContent);
    setTabOrder(DBEvaluateContent, DBEvaluateReason);
    setTabOrder(DBEvaluateReason, DBMemo);
    setTabOrder(DBMemo, BtnSaveAndNew);
    setTabOrder(BtnSaveAndNew, btnOK);
    setTabOrder(btnOK, btnClose);
    resize(620, 520);
}

// The constructor sets the property to -1, so it is never left unset.
int TFrmEditEvaluate_f::EmplyTag() const { return cbEmply->property("Tag").toInt(); }

void TFrmEditEvaluate_f::SetEmplyTag(int id) { cbEmply->setProperty("Tag", id); }

void TFrmEditEvaluate_f::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events (for example, a restore from minimized) skip FormShow, so rights and
    // topics reload only when the program shows the dialog.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TFrmEditEvaluate_f::LoadUserRights()
{
    const OperationRights rights = record_editor::readRights(RightsResource);
    CanNew = rights.iNew;
    CanEdit = rights.iEdit;
    CanDelete = rights.iDelete;
    CanExport = rights.iExport;
    CanPrint = rights.iPrint;
    CanReserve1 = rights.iReserve1;
    CanReserve2 = rights.iReserve2;
}

void TFrmEditEvaluate_f::FormShow()
{
    LoadUserRights();
    platform::RecordSet &set = records();
    // A row is treated as existing only when it has a positive iEmplyID. Its employee boxes are
    // then disabled, so an existing record keeps its employee, while a row without one leaves them
    // open.
    const bool existing = onRow(set) && set.asInt(QStringLiteral("iEmplyID")) > 0;
    if (existing) {
        // sName and sEmplyNo may not be columns of the query; without them the box is left empty.
        cbEmply->setText(set.hasField(QStringLiteral("sName")) ? set.asString(QStringLiteral("sName")) : QString());
        SetEmplyTag(set.asInt(QStringLiteral("iEmplyID")));
        Edt_Dept->setText(set.asString(QStringLiteral("sDept")));
        Edt_EmNo->setText(set.hasField(QStringLiteral("sEmplyNo")) ? set.asString(QStringLiteral("sEmplyNo"))
                                                                   : QString());
    } else {
        SetEmplyTag(-1);
    }
    setEmployeeBoxesEnabled(!existing);

    KeyedTextList topics;
    // The condition is built from TopicCodeList, giving " where iType=117 ORDER BY iBaseInfoID".
    // Each topic's iBaseInfoID is stored as the item's data.
    DMhrms->FillCodeList(QStringLiteral("sthrmsBaseInfo"), QStringLiteral("sName"), QStringLiteral("iBaseInfoID"),
                         topics, QStringLiteral(" where iType=%1 ORDER BY iBaseInfoID").arg(TopicCodeList));
    DBEvaluateTopic->clear();
    for (const KeyedText &topic : std::as_const(topics))
        DBEvaluateTopic->addItem(topic.text, topic.key);
    // A row whose iTopicID is not in the list, or no row at all, gives index -1 (no selection),
    // which SaveEvaluate refuses.
    DBEvaluateTopic->setCurrentIndex(
        onRow(set) ? DBEvaluateTopic->findData(set.asInt(QStringLiteral("iTopicID"))) : -1);
}

void TFrmEditEvaluate_f::setEmployeeBoxesEnabled(bool enabled)
{
    cbEmply->setEnabled(enabled);
    Edt_EmNo->setEnabled(enabled);
    Edt_Dept->setEnabled(enabled);
    // The picker button follows the name box, so it is off whenever the employee cannot be
    // changed.
    btnSelectEmply->setEnabled(cbEmply->isEnabled());
}

void TFrmEditEvaluate_f::errorBox(const QString &text)
{
    platform::notice(ErrorCaption, text, platform::DialogIcon::Error);
}

bool TFrmEditEvaluate_f::SaveEvaluate()
{
    // The checks run in order, and only the first failing one is shown.
    if (DBEvaluateTopic->currentIndex() < 0) {
        errorBox(QStringLiteral("考评主题不能为空！"));
        return false;
    }
    if (DBEvaluateContent->toPlainText().trimmed().isEmpty()) {
        errorBox(QStringLiteral("考评内容不能为空！"));
        return false;
    }
    if (Edt_EvaluateMan->currentText().trimmed().isEmpty()) {
        errorBox(QStringLiteral("考评人不能为空！"));
        return false;
    }
    // Both a positive tag (set by the picker or a successful look-up) and a non-empty name are
    // needed.
    if (EmplyTag() <= 0 || cbEmply->text().trimmed().isEmpty()) {
        errorBox(QStringLiteral("没有此员工！[") + cbEmply->text() + QStringLiteral("]"));
        return false;
    }
    platform::RecordSet &set = records();
    // Only a new row gets its id, employee and department here. An edited row keeps those it has.
    if (set.state() == platform::RecordSet::State::Insert) {
        // Without the counter's row there is no id to give: nothing is
        // stored under -1 and the row stays pending.
        const int id = DMhrms->NextSerialNo(EvaluateCounter);
        if (id == -1) {
            errorBox(QStringLiteral("保存数据库出现错误！"));
            return false;
        }
        set.setValue(QStringLiteral("iEvaluateID"), id);
        set.setValue(QStringLiteral("iEmplyID"), EmplyTag());
        set.setValue(QStringLiteral("sDept"), Edt_Dept->text());
    }
    // With no pending edit nothing is written and the save still counts as done. Errors thrown
    // from the post leave this method by exception.
    if (set.isEditing()) {
        set.setValue(QStringLiteral("iTopicID"), DBEvaluateTopic->currentData().toInt());
        // An employee another computer deleted since he was chosen is refused
        // (platform::RecordChangedError), as is an evaluation it changed.
        hr_records::postWithChosenEmployee(DMhrms->ADOConnectionHrms, set, QStringLiteral("iEmplyID"));
    }
    return true;
}

bool TFrmEditEvaluate_f::saveChecked()
{
    const platform::RecordSet &set = records();
    // Rights are checked only when there is something to write: CanNew for a pending insert,
    // CanEdit for an edit.
    if (set.isEditing()
        && !record_editor::mayWrite(set.state() == platform::RecordSet::State::Insert, CanNew, CanEdit))
        return false;
    return SaveEvaluate();
}

void TFrmEditEvaluate_f::btnOKClick()
{
    if (saveChecked())
        accept();
}

void TFrmEditEvaluate_f::BtnSaveAndNewClick()
{
    if (!saveChecked())
        return;
    // After a successful save a fresh row is appended. Its employee boxes are cleared and reopened
    // because the new row has no employee yet.
    records().append();
    SetEmplyTag(-1);
    cbEmply->clear();
    Edt_EmNo->clear();
    Edt_Dept->clear();
    setEmployeeBoxesEnabled(true);
    Edt_EmNo->setFocus(Qt::OtherFocusReason);
}

void TFrmEditEvaluate_f::btnCloseClick() { reject(); }

void TFrmEditEvaluate_f::FormCloseQuery(bool &canClose)
{
    // With no pending edit the dialog closes without asking.
    canClose = true;
    platform::RecordSet &set = records();
    if (!set.isEditing())
        return;
    switch (platform::ask(record_editor::HintCaption, QStringLiteral("是否保存修改的记录？"),
                          platform::DialogIcon::Question, platform::Yes | platform::No | platform::Cancel)) {
    case platform::Yes:
        canClose = false; // stays open when the save fails, however it fails
        canClose = SaveEvaluate();
        break;
    case platform::No:
        // No discards the pending row before closing.
        set.cancel();
        break;
    default:
        canClose = false;
        break;
    }
}

void TFrmEditEvaluate_f::done(int result)
{
    // canClose starts false, so a throw before FormCloseQuery settles it keeps the dialog open.
    bool canClose = false;
    RunGuarded([&] { FormCloseQuery(canClose); });
    if (canClose)
        QDialog::done(result);
}

void TFrmEditEvaluate_f::btnSelectEmplyClick()
{
    const auto chosen = record_editor::pickEmployee(this);
    if (!chosen)
        return;
    SetEmplyTag(chosen->id);
    Edt_EmNo->setText(chosen->number);
    cbEmply->setText(chosen->name);
    Edt_Dept->setText(chosen->dept);
    cbEmply->setFocus(Qt::OtherFocusReason);
}

void TFrmEditEvaluate_f::btnSelectManClick()
{
    const auto chosen = record_editor::pickEmployee(this);
    if (!chosen)
        return;
    platform::RecordSet &set = records();
    // An open set is put into edit before the evaluator box changes, so the new evaluator counts
    // as a pending edit.
    if (set.isActive() && !set.isEditing())
        set.edit();
    Edt_EvaluateMan->setEditText(chosen->name);
    Edt_EvaluateMan->setFocus(Qt::OtherFocusReason);
}

bool TFrmEditEvaluate_f::lookUp(QLineEdit *typedBox, int mode)
{
    // FindEmployee fills the three boxes and returns the id, or -1 when none matches. The number
    // box passes mode 2 and the name box passes mode 1.
    const int id = DMhrms->FindEmployee(cbEmply, Edt_EmNo, Edt_Dept, mode);
    SetEmplyTag(id);
    if (id != -1)
        return false;
    record_editor::tellNoEmployee(typedBox);
    // True only for a failed look-up, after the user is told in the box that was typed in.
    return true;
}

bool TFrmEditEvaluate_f::Edt_EmNoEnter()
{
    // A look-up runs only when its check box is ticked and the number box holds text.
    if (!ChB_SearchByEmNo->isChecked() || Edt_EmNo->text().trimmed().isEmpty())
        return false;
    return lookUp(Edt_EmNo, 2);
}

bool TFrmEditEvaluate_f::cbEmplyEnter()
{
    // Same rule for the name box: its check box must be ticked and the name non-blank.
    if (!ChB_SearchByEmName->isChecked() || cbEmply->text().trimmed().isEmpty())
        return false;
    return lookUp(cbEmply, 1);
}
