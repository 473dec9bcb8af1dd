/*
 * Editor for a single reward or punishment record, read and written through rewpun::RewPunStore on
 * the data module's connection instead of a bound record set. RecId selects the mode. Each show
 * triggered by the program reads the rights, then clears the form when RecId is at most 0, or
 * otherwise loads that record and keeps its version in m_version. LoadRecord fills the boxes from
 * a RewPunRecord, and typedRecord gathers them back. BBT_SaveClick checks the record with
 * rewpun::checkForSave, asks for confirmation, then inserts under a new counter id or updates.
 * EmplyID changes only through an employee pick, a lookup or a clear; a failed lookup resets it to
 * -1.
 */
#include "hr_records/rewpun/fm_rew_pun.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/widgets/record_editor_support.h"
#include "platform/clock.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString RightsResource = QStringLiteral("0103");
const int RewPunCounter = 5;
// The index in CB_State whose entry is the second item, "撤消"; it is compared against both the
// combo index and the stored stateFlag.
const int Revoked = 1;

} // namespace

TFmRewPun::TFmRewPun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmRewPun"));
    setWindowTitle(QStringLiteral("编辑奖惩记录"));
    buildControls();

    // Activating a type refills the topic list for that type.
    platform::readOnActivated(CB_Type, this, [this] { CB_TypeChange(); });
    connect(CB_State, &QComboBox::activated, this, GuardedSlot(this, &TFmRewPun::CB_StateChange));
    connect(SBT_Select, &QToolButton::clicked, this, GuardedSlot(this, &TFmRewPun::SBT_SelectClick));
    connect(SBT_ApproveDept, &QToolButton::clicked, this, GuardedSlot(this, &TFmRewPun::SBT_ApproveDeptClick));
    connect(SBT_Approver, &QToolButton::clicked, this, GuardedSlot(this, &TFmRewPun::SBT_ApproverClick));
    connect(SBtn_Save, &QToolButton::clicked, this, GuardedSlot(this, &TFmRewPun::BBT_SaveClick));
    connect(SBtn_New, &QToolButton::clicked, this, GuardedSlot(this, &TFmRewPun::SBtn_NewClick));
    connect(SBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, &TFmRewPun::SBtn_CloseClick));

    // Enter looks an employee up from the edit boxes, date boxes and lists;
    // the remark and the check boxes keep it.
    auto *lookup = new record_editor::EnterLookup(this, [this](QWidget *box) { return EnterPressed(box); });
    // Each watched box sends Enter to EnterPressed, which decides whether to look an employee up.
    for (QWidget *box : std::initializer_list<QWidget *>{
             CB_Type, CB_State, Ed_EmplyNo, Ed_EmplyName, Ed_Dept, CB_Name, Ed_Reason, Ed_Content, Ed_ApproveDept,
             Ed_Approver, Ed_ApproveTime, Ed_EffectTime, Ed_CancelTime, Ed_CancelReason})
        lookup->watch(box);
}

void TFmRewPun::buildControls()
{
    auto *outer = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("录入自动查找：："), this));
    auto checkBox = [this](const QString &name, const QString &text, const QString &hint) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(name);
        box->setToolTip(hint);
        return box;
    };
    ChB_SearchByEmNo = checkBox(QStringLiteral("ChB_SearchByEmNo"), QStringLiteral("按编号"),
                                QStringLiteral("选中此项，在编号中录入，可查询员工信息"));
    ChB_SearchByEmName = checkBox(QStringLiteral("ChB_SearchByEmName"), QStringLiteral("按姓名"),
                                  QStringLiteral("选中此项，在姓名中录入，回车(Enter)可查询员工信息"));
    bar->addWidget(ChB_SearchByEmNo);
    bar->addWidget(ChB_SearchByEmName);
    bar->addStretch();
    // Buttons are added after the stretch, so they line up at the bar's right end.
    auto barButton = [this, bar](const QString &name, const QString &text) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setMinimumWidth(64);
        bar->addWidget(button);
        return button;
    };
    SBtn_New = barButton(QStringLiteral("SBtn_New"), QStringLiteral("新增"));
    SBtn_Save = barButton(QStringLiteral("SBtn_Save"), QStringLiteral("保存"));
    SBtn_Close = barButton(QStringLiteral("SBtn_Close"), QStringLiteral("关闭"));
    outer->addLayout(bar);

    LblTitle = record_editor::makeHeading(QStringLiteral("人员奖惩记录表"), this);
    outer->addWidget(LblTitle);

    auto *grid = new QGridLayout;
    // The caption goes in the given column and the box in the next one, spanning span columns.
    auto place = [this, grid](const QString &caption, QWidget *box, int row, int column, int span = 1) {
        grid->addWidget(new QLabel(caption, this), row, column, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(box, row, column + 1, 1, span);
    };
    auto placeWithButton = [this, grid](const QString &caption, QWidget *box, QWidget *button, int row,
                                        int column) {
        grid->addWidget(new QLabel(caption, this), row, column, Qt::AlignRight | Qt::AlignVCenter);
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        line->addWidget(box, 1);
        line->addWidget(button);
        grid->addLayout(line, row, column + 1);
    };
    auto combo = [this](const QString &name, const QStringList &items) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->addItems(items);
        return box;
    };
    auto edit = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        return box;
    };
    auto dateBox = [this](const QString &name) {
        auto *box = new platform::DateMaskEdit(this);
        box->setObjectName(name);
        return box;
    };
    auto picker = [this](const QString &name, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(QStringLiteral("..."));
        button->setToolTip(hint);
        return button;
    };

    CB_Type = combo(QStringLiteral("CB_Type"), {QStringLiteral("奖励"), QStringLiteral("处罚")});
    place(QStringLiteral("类别："), CB_Type, 0, 0);
    CB_State = combo(QStringLiteral("CB_State"), {QStringLiteral("有效"), QStringLiteral("撤消")});
    place(QStringLiteral("状态："), CB_State, 0, 2);
    Ed_EmplyNo = edit(QStringLiteral("Ed_EmplyNo"));
    SBT_Select = picker(QStringLiteral("SBT_Select"), QStringLiteral("选择人员"));
    placeWithButton(QStringLiteral("人员编号："), Ed_EmplyNo, SBT_Select, 1, 0);
    Ed_EmplyName = edit(QStringLiteral("Ed_EmplyName"));
    place(QStringLiteral("姓名："), Ed_EmplyName, 1, 2);
    Ed_Dept = edit(QStringLiteral("Ed_Dept"));
    // The department is never typed; only an employee pick or lookup fills it.
    Ed_Dept->setReadOnly(true);
    Ed_Dept->setEnabled(false);
    place(QStringLiteral("部门："), Ed_Dept, 2, 0);
    // The topic list starts empty and is filled per type by FillTopicCombo.
    CB_Name = combo(QStringLiteral("CB_Name"), {});
    place(QStringLiteral("奖惩名称："), CB_Name, 2, 2);
    Ed_Reason = edit(QStringLiteral("Ed_Reason"));
    place(QStringLiteral("原由："), Ed_Reason, 3, 0, 3);
    Ed_Content = edit(QStringLiteral("Ed_Content"));
    place(QStringLiteral("内    容："), Ed_Content, 4, 0, 3);
    Ed_ApproveDept = edit(QStringLiteral("Ed_ApproveDept"));
    SBT_ApproveDept = picker(QStringLiteral("SBT_ApproveDept"), QStringLiteral("选择部门"));
    placeWithButton(QStringLiteral("批准部门："), Ed_ApproveDept, SBT_ApproveDept, 5, 0);
    Ed_Approver = edit(QStringLiteral("Ed_Approver"));
    SBT_Approver = picker(QStringLiteral("SBT_Approver"), QStringLiteral("选择人员"));
    placeWithButton(QStringLiteral("批准人："), Ed_Approver, SBT_Approver, 5, 2);
    Ed_ApproveTime = dateBox(QStringLiteral("Ed_ApproveTime"));
    place(QStringLiteral("批准时间："), Ed_ApproveTime, 6, 0);
    Ed_EffectTime = dateBox(QStringLiteral("Ed_EffectTime"));
    place(QStringLiteral("生效时间："), Ed_EffectTime, 6, 2);
    RE_Remark = new QPlainTextEdit(this);
    RE_Remark->setObjectName(QStringLiteral("RE_Remark"));
    RE_Remark->setTabChangesFocus(true);
    grid->addWidget(new QLabel(QStringLiteral("备    注："), this), 7, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(RE_Remark, 7, 1, 1, 3);
    Ed_CancelTime = dateBox(QStringLiteral("Ed_CancelTime"));
    place(QStringLiteral("撤消时间："), Ed_CancelTime, 8, 0);
    Ed_CancelReason = edit(QStringLiteral("Ed_CancelReason"));
    place(QStringLiteral("撤消原由："), Ed_CancelReason, 8, 2);
    CHB_SaveInfoNew = new QCheckBox(QStringLiteral("保存时保留信息并新增"), this);
    CHB_SaveInfoNew->setObjectName(QStringLiteral("CHB_SaveInfoNew"));
    grid->addWidget(CHB_SaveInfoNew, 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The remark row takes the spare height when the window grows.
    grid->setRowStretch(7, 1);
    outer->addLayout(grid, 1);
    resize(640, 500);
}

void TFmRewPun::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program triggers reload, so restoring a minimised window keeps what was
    // typed.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

rewpun::RewPunStore TFmRewPun::store() const { return rewpun::RewPunStore(DMhrms->ADOConnectionHrms); }

void TFmRewPun::FormShow()
{
    LoadUserRights();
    // A RecId of 0 or less means a new record.
    if (RecId <= 0) {
        ClearForNew();
        return;
    }
    platform::BusyCursor busy;
    LoadRecord(RecId);
}

void TFmRewPun::LoadUserRights()
{
    // In this file only CanNew and CanEdit are read, both in BBT_SaveClick.
    const OperationRights rights = record_editor::readRights(RightsResource);
    CanNew = rights.iNew;
    CanEdit = rights.iEdit;
    CanDelete = rights.iDelete;
    CanExport = rights.iExport;
    CanPrint = rights.iPrint;
    CanReserve1 = rights.iReserve1;
    CanReserve2 = rights.iReserve2;
}

void TFmRewPun::setRevocationEnabled(bool enabled)
{
    for (QWidget *box : std::initializer_list<QWidget *>{Ed_CancelTime, Ed_CancelReason}) {
        box->setEnabled(enabled);
        QPalette colours = box->palette();
        // A disabled box takes the window's button colour as its base, so it looks greyed.
        colours.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
        box->setPalette(colours);
    }
}

void TFmRewPun::ClearForNew()
{
    RecId = -1;
    // The cleared version and RecId -1 make the next save a plain insert.
    m_version = {};
    EmplyID = -1;
    // Index -1 leaves the type and state unselected, so the save check can ask for them.
    CB_Type->setCurrentIndex(-1);
    CB_State->setCurrentIndex(-1);
    for (QLineEdit *box : {Ed_EmplyNo, Ed_EmplyName, Ed_Dept, Ed_Reason, Ed_Content, Ed_ApproveDept, Ed_Approver,
                           static_cast<QLineEdit *>(Ed_ApproveTime), static_cast<QLineEdit *>(Ed_EffectTime),
                           static_cast<QLineEdit *>(Ed_CancelTime), Ed_CancelReason})
        box->clear();
    RE_Remark->clear();
    CB_Name->setCurrentIndex(-1);
    setRevocationEnabled(false);
}

void TFmRewPun::LoadRecord(int id)
{
    std::optional<rewpun::RewPunRecord> loaded;
    try {
        loaded = store().load(id);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // A record deleted meanwhile opens as a new one, so that a save cannot
    // silently update nothing.
    if (!loaded) {
        ClearForNew();
        return;
    }
    const rewpun::RewPunRecord &r = *loaded;
    RecId = r.recId;
    m_version = r.version;
    EmplyID = r.emplyId;
    // A flag beyond the list selects nothing; with two types, flag 2 gives -1.
    CB_Type->setCurrentIndex(r.flag < CB_Type->count() ? r.flag : -1);
    // Topics for the type are filled before CB_Name is searched below; in the other order the
    // stored topic would not be found.
    FillTopicCombo(CB_Type->currentIndex());
    CB_State->setCurrentIndex(r.stateFlag < CB_State->count() ? r.stateFlag : -1);
    Ed_EmplyNo->setText(r.emplyNo);
    Ed_EmplyName->setText(r.emplyName);
    Ed_Dept->setText(r.dept);
    // A topic no longer in the list gives -1 and leaves nothing selected.
    CB_Name->setCurrentIndex(CB_Name->findText(r.name, Qt::MatchExactly));
    Ed_Content->setText(r.content);
    Ed_Reason->setText(r.reason);
    Ed_ApproveDept->setText(r.approveDept);
    Ed_Approver->setText(r.approver);
    Ed_ApproveTime->setText(r.approveTime);
    Ed_EffectTime->setText(r.effectTime);
    RE_Remark->setPlainText(r.memo);
    Ed_CancelTime->setText(r.cancelTime);
    Ed_CancelReason->setText(r.cancelReason);
    // The revocation boxes are enabled only when the stored state is revoked.
    setRevocationEnabled(r.stateFlag == Revoked);
}

void TFmRewPun::FillTopicCombo(int typeIndex)
{
    const QStringList topics = store().topics(typeIndex);
    CB_Name->clear();
    CB_Name->addItems(topics);
    // No topic is selected after a refill, so changing the type drops the earlier topic.
    CB_Name->setCurrentIndex(-1);
}

void TFmRewPun::CB_TypeChange() { FillTopicCombo(CB_Type->currentIndex()); }

void TFmRewPun::CB_StateChange()
{
    // Only index 1 counts as revoked; an unselected state (-1) does not.
    const bool revoked = CB_State->currentIndex() == Revoked;
    setRevocationEnabled(revoked);
    // Leaving the revoked state empties the time and reason, so none are saved with a valid
    // record.
    if (!revoked) {
        Ed_CancelTime->clear();
        Ed_CancelReason->clear();
    }
}

void TFmRewPun::showEmployee(const rewpun::FoundEmployee &employee)
{
    EmplyID = employee.id;
    Ed_EmplyNo->setText(employee.number);
    Ed_EmplyName->setText(employee.name);
    Ed_Dept->setText(employee.dept);
}

void TFmRewPun::SBT_SelectClick()
{
    const auto chosen = record_editor::pickEmployee(this);
    if (!chosen)
        return;
    // showEmployee uses only the id, number, name and department; the sex is carried in the struct
    // but not shown.
    showEmployee({chosen->id, chosen->number, chosen->name, chosen->sex, chosen->dept});
    // Focus moves on to the topic, the next field to fill.
    CB_Name->setFocus(Qt::OtherFocusReason);
}

void TFmRewPun::SBT_ApproveDeptClick()
{
    const auto name = record_editor::pickDepartmentName(this);
    if (!name)
        return;
    Ed_ApproveDept->setText(*name);
    Ed_Approver->setFocus(Qt::OtherFocusReason);
}

void TFmRewPun::SBT_ApproverClick()
{
    const auto chosen = record_editor::pickEmployee(this);
    if (!chosen)
        return;
    Ed_Approver->setText(chosen->name);
    Ed_ApproveTime->setFocus(Qt::OtherFocusReason);
}

// Returns whether a lookup ran. The name box looks up by name only while ChB_SearchByEmName is
// ticked. Every other watched box looks up by number, and only while ChB_SearchByEmNo is ticked.
bool TFmRewPun::EnterPressed(QWidget *box)
{
    if (box == Ed_EmplyName) {
        if (!ChB_SearchByEmName->isChecked())
            return false;
        lookUp(Ed_EmplyName);
        return true;
    }
    if (!ChB_SearchByEmNo->isChecked())
        return false;
    lookUp(Ed_EmplyNo);
    return true;
}

void TFmRewPun::lookUp(QLineEdit *typedBox)
{
    const bool byName = typedBox == Ed_EmplyName;
    // Only the typed box's text is searched; the other box is overwritten from the result.
    const auto found = byName ? store().findByName(Ed_EmplyName->text()) : store().findByNumber(Ed_EmplyNo->text());
    if (found) {
        showEmployee(*found);
        return;
    }
    // A miss resets EmplyID and clears the other box and the department, but keeps the typed text
    // for correction.
    EmplyID = -1;
    (byName ? Ed_EmplyNo : Ed_EmplyName)->clear();
    Ed_Dept->clear();
    record_editor::tellNoEmployee(typedBox);
}

QWidget *TFmRewPun::boxOf(rewpun::RequiredPart part) const
{
    switch (part) {
    case rewpun::RequiredPart::Kind: return CB_Type;
    case rewpun::RequiredPart::State: return CB_State;
    case rewpun::RequiredPart::Employee: return Ed_EmplyNo;
    case rewpun::RequiredPart::Topic: return CB_Name;
    case rewpun::RequiredPart::Content: return Ed_Content;
    case rewpun::RequiredPart::CancelTime: return Ed_CancelTime;
    case rewpun::RequiredPart::CancelReason: return Ed_CancelReason;
    }
    // Reached only for a value outside the enumerators listed above.
    return CB_Type;
}

rewpun::RewPunRecord TFmRewPun::typedRecord() const
{
    rewpun::RewPunRecord r;
    r.recId = RecId;
    r.emplyId = EmplyID;
    r.emplyNo = Ed_EmplyNo->text();
    r.emplyName = Ed_EmplyName->text();
    r.dept = Ed_Dept->text();
    r.flag = CB_Type->currentIndex();
    r.stateFlag = CB_State->currentIndex();
    r.name = CB_Name->currentText();
    r.content = Ed_Content->text();
    r.reason = Ed_Reason->text();
    r.approver = Ed_Approver->text();
    r.approveDept = Ed_ApproveDept->text();
    r.approveTime = Ed_ApproveTime->editText();
    r.effectTime = Ed_EffectTime->editText();
    r.memo = RE_Remark->toPlainText();
    r.cancelTime = Ed_CancelTime->editText();
    r.cancelReason = Ed_CancelReason->text();
    return r;
}

void TFmRewPun::BBT_SaveClick()
{
    // Whether the record is new decides which right, new or edit, mayWrite checks.
    const bool newRecord = RecId <= 0;
    if (!record_editor::mayWrite(newRecord, CanNew, CanEdit))
        return;
    rewpun::RewPunRecord record = typedRecord();
    record.version = m_version;
    // A failed check moves focus to the first missing part, when there is one, and saves nothing.
    if (!platform::succeeded(rewpun::checkForSave(record))) {
        if (const auto missing = rewpun::firstMissingPart(record))
            boxOf(*missing)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (platform::ask(QStringLiteral("请您确认！"), QStringLiteral("您确认要保存记录吗？"), platform::DialogIcon::Question,
                      platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    // One timestamp, with CurrentUser, goes to whichever write follows.
    const QString now = platform::Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (newRecord) {
        const int id = DMhrms->NextSerialNo(RewPunCounter);
        // -1 from the counter means no id was issued, so nothing is inserted.
        if (id == -1) {
            platform::notice(QStringLiteral("错误！"), QStringLiteral("新增奖惩记录失败001！"),
                             platform::DialogIcon::Error);
            return;
        }
        // The id is kept in both RecId and the record before the insert; the handler below undoes
        // RecId if the insert throws.
        RecId = record.recId = id;
        try {
            store().insert(record, CurrentUser, now);
        } catch (...) {
            // Not stored: the next save must insert again, not update nothing.
            RecId = -1;
            throw;
        }
    } else {
        store().update(record, CurrentUser, now);
    }
    // The version left in the record after the write becomes the one the next update sends.
    m_version = record.version;
    // When ticked, the next save inserts a new record carrying the same type, topic, content and
    // dates, with the employee cleared.
    if (CHB_SaveInfoNew->isChecked()) {
        RecId = -1;
        EmplyID = -1;
        Ed_EmplyNo->clear();
        Ed_EmplyName->clear();
        Ed_Dept->clear();
    }
}

void TFmRewPun::SBtn_NewClick() { ClearForNew(); }

// reject() closes the window without further prompts; nothing unsaved is written.
void TFmRewPun::SBtn_CloseClick() { reject(); }
