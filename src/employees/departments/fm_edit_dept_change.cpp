/*
 * A dialog for entering or editing one department change record. The constructor builds the
 * fields, fills the change-type and title combos from their code lists and sets today's date. On
 * the first non-spontaneous show, a nonzero RecordId makes it load that record through m_store and
 * keep the record's RowVersion. Saving checks the number and department, takes a new id when
 * RecordId is 0, then writes with the kept version so that another copy's change is refused. 新增
 * clears the form for another record, and the picker buttons fill the department, approver and
 * approving department.
 */
#include "employees/departments/fm_edit_dept_change.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "platform/widgets/box_with_button.h"
#include "platform/ui/guarded_slot.h"
#include "employees/departments/dept_messages.h"
#include "platform/ui/busy_cursor.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/text/date_text.h"
#include "platform/widgets/checked_date_edit.h"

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

// Code-list numbers passed to DMhrms->FillBaseInfoCombo: the first fills CbB_ChangeType and the
// second fills CbB_Edt_MgrTitle.
constexpr int kCodeListChangeTypes = 134;
constexpr int kCodeListTitles = 101;

// Every error notice in this dialog uses the department error caption and the error icon.
void errorBox(const QString &text)
{
    platform::notice(DeptMessages::ErrorCaption, text, platform::DialogIcon::Error);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The store reads and writes through the HRMS connection and takes new serial numbers from
// DMhrms->NextSerialNo.
TFmEditDeptChange::TFmEditDeptChange(QWidget *parent)
    : QDialog(parent), m_store(DMhrms->ADOConnectionHrms, [](int type) { return DMhrms->NextSerialNo(type); })
{
    setObjectName(QStringLiteral("FmEditDeptChange"));
    setWindowTitle(QStringLiteral("部门以及领导成员变动"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto makeEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // The combos are editable, so a type or title missing from the list can be typed;
    // SaveDeptChange reads currentText, so typed text is stored as it stands.
    auto makeCombo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        return c;
    };
    auto makePicker = [this](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("…"));
        return b;
    };
    // With autoDefault off, focusing a button doesn't make it the default, so Enter keeps going to
    // BBT_Save, which is set as the default below.
    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    DTP_Date = new platform::CheckedDateEdit(this);
    DTP_Date->setObjectName(QStringLiteral("DTP_Date"));
    CbB_ChangeType = makeCombo("CbB_ChangeType");
    EDt_No = makeEdit("EDt_No");
    Edt_Dept = makeEdit("Edt_Dept");
    SBtn_Dept = makePicker("SBtn_Dept");
    Edt_Mgr = makeEdit("Edt_Mgr");
    CbB_Edt_MgrTitle = makeCombo("CbB_Edt_MgrTitle");
    Edt_EmConfirm = makeEdit("Edt_EmConfirm");
    SBtn_EmConfirm = makePicker("SBtn_EmConfirm");
    Edt_DeptConfirm = makeEdit("Edt_DeptConfirm");
    SBtn_DeptConfirm = makePicker("SBtn_DeptConfirm");
    Memo_Main = new QPlainTextEdit(this);
    Memo_Main->setObjectName(QStringLiteral("Memo_Main"));
    BBT_Save = makeButton("BBT_Save", QStringLiteral("保存"));
    BBT_Save->setDefault(true);
    BBT_Close = makeButton("BBT_Close", QStringLiteral("关闭"));
    BBT_New = makeButton("BBT_New", QStringLiteral("新增"));

    auto *grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("变动日期："), this), 0, 0);
    grid->addWidget(DTP_Date, 0, 1);
    grid->addWidget(caption(QStringLiteral("变动类型："), this), 0, 2);
    grid->addWidget(CbB_ChangeType, 0, 3);
    grid->addWidget(caption(QStringLiteral("部门编号："), this), 1, 0);
    grid->addWidget(EDt_No, 1, 1);
    grid->addWidget(caption(QStringLiteral("部门名称："), this), 1, 2);
    grid->addLayout(platform::boxWithButton(Edt_Dept, SBtn_Dept), 1, 3);
    grid->addWidget(caption(QStringLiteral("时任领导："), this), 2, 0);
    grid->addWidget(Edt_Mgr, 2, 1);
    grid->addWidget(caption(QStringLiteral("当时职务："), this), 2, 2);
    grid->addWidget(CbB_Edt_MgrTitle, 2, 3);
    grid->addWidget(caption(QStringLiteral("审 批 人："), this), 3, 0);
    grid->addLayout(platform::boxWithButton(Edt_EmConfirm, SBtn_EmConfirm), 3, 1);
    grid->addWidget(caption(QStringLiteral("审批部门："), this), 3, 2);
    grid->addLayout(platform::boxWithButton(Edt_DeptConfirm, SBtn_DeptConfirm), 3, 3);
    auto *memoCaption = caption(QStringLiteral("备注说明:"), this);
    memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(memoCaption, 4, 0);
    grid->addWidget(Memo_Main, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBT_New);
    buttons->addWidget(BBT_Save);
    buttons->addWidget(BBT_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(560, 300);

    // Save, New and the pickers run through GuardedSlot; Close is a plain reject with no save.
    connect(BBT_Save, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_SaveClick(); }));
    connect(BBT_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBT_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { ClearForNew(); }));
    connect(SBtn_Dept, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_DeptClick(); }));
    connect(SBtn_DeptConfirm, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_DeptConfirmClick(); }));
    connect(SBtn_EmConfirm, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_EmConfirmClick(); }));

    // Index -1 leaves both combos without a preselected entry, so a new record starts with a blank
    // type and title.
    RunGuarded([this] {
        DMhrms->FillBaseInfoCombo(CbB_ChangeType, kCodeListChangeTypes);
        DMhrms->FillBaseInfoCombo(CbB_Edt_MgrTitle, kCodeListTitles);
        CbB_ChangeType->setCurrentIndex(-1);
        CbB_Edt_MgrTitle->setCurrentIndex(-1);
    });
    // A new record defaults to today; LoadDeptChange overwrites this with the stored date.
    DTP_Date->setDateOrNone(platform::Clock::today());
}

void TFmEditDeptChange::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow sets m_shown, so the record loads only on the first show; spontaneous shows from
    // the window system are skipped.
    if (!m_shown && !event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TFmEditDeptChange::FormShow()
{
    m_shown = true;
    // A RecordId of 0 means a new record, and nothing is read.
    if (RecordId != 0)
        LoadDeptChange(RecordId);
}

void TFmEditDeptChange::LoadDeptChange(int id)
{
    std::optional<employees::DeptChange> change;
    try {
        change = m_store.FindChange(id);
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
        return;
    }
    if (!change) {
        // The editor's own record gone since its list was read: a save must
        // not bring it back.
        if (id == RecordId)
            RecordVersion = platform::RowVersion(QStringLiteral("hrDeptMg"), {{QStringLiteral("iID"), id}}, {});
        return;
    }
    RecordId = change->id;
    // The version read here is what SaveChange checks against, so a write by another copy after
    // this read makes the save fail.
    RecordVersion = change->version;
    CbB_ChangeType->setEditText(change->change);
    EDt_No->setText(change->number);
    Edt_Dept->setText(change->dept);
    Edt_Mgr->setText(change->manager);
    CbB_Edt_MgrTitle->setEditText(change->managerTitle);
    Edt_EmConfirm->setText(change->confirmEmployee);
    Edt_DeptConfirm->setText(change->confirmDept);
    Memo_Main->setPlainText(change->memo);
    // The stored date is text; after trimming, an empty string gives a null QDate, which
    // setDateOrNone shows as no date.
    const QString date = change->date.trimmed();
    QDate shown;
    if (!date.isEmpty()) {
        try {
            shown = TDMhrms::TextToDate(date);
        } catch (const platform::DateTextError &) {
            shown = QDate(); // text that names no date shows as no date
        }
    }
    DTP_Date->setDateOrNone(shown);
}

void TFmEditDeptChange::ClearForNew()
{
    // With the id and version cleared, the next save takes a fresh id through NewChangeId. The
    // number, department and change type are kept, so another change of the same department can be
    // entered straight away.
    RecordId = 0;
    RecordVersion = {};
    DTP_Date->setDateOrNone(platform::Clock::today());
    Edt_Mgr->clear();
    CbB_Edt_MgrTitle->setCurrentIndex(-1);
    CbB_Edt_MgrTitle->setEditText(QString());
    Edt_EmConfirm->clear();
    Edt_DeptConfirm->clear();
    Memo_Main->clear();
    CbB_ChangeType->setFocus();
}

void TFmEditDeptChange::BBT_SaveClick()
{
    // Both the number and the department name are required; the checks run before the busy cursor
    // and before any id is taken.
    if (EDt_No->text().trimmed().isEmpty()) {
        platform::notice(DeptMessages::SaveRefusedCaption, DeptMessages::NumberMissing);
        return;
    }
    if (Edt_Dept->text().trimmed().isEmpty()) {
        platform::notice(DeptMessages::SaveRefusedCaption, DeptMessages::DeptMissing);
        return;
    }
    platform::BusyCursor busy;
    // An id is taken only for a new record, and a negative id means that step failed. Once set,
    // RecordId stays even if the save below fails, so a retry saves under the same id instead of
    // taking another.
    if (RecordId == 0) {
        const int id = m_store.NewChangeId();
        if (id < 0) {
            errorBox(DeptMessages::SaveFailed);
            return;
        }
        RecordId = id;
    }
    SaveDeptChange(RecordId);
}

bool TFmEditDeptChange::SaveDeptChange(int id)
{
    employees::DeptChange c;
    c.id = id;
    c.number = EDt_No->text().trimmed();
    c.change = CbB_ChangeType->currentText().trimmed();
    // The date goes in as the edit's text, not as a QDate.
    c.date = DTP_Date->text();
    c.dept = Edt_Dept->text().trimmed();
    c.manager = Edt_Mgr->text().trimmed();
    c.managerTitle = CbB_Edt_MgrTitle->currentText().trimmed();
    c.confirmDept = Edt_DeptConfirm->text().trimmed();
    c.confirmEmployee = Edt_EmConfirm->text().trimmed();
    c.memo = Memo_Main->toPlainText();
    // SaveChange updates c.version, which is copied back so that the next save from this dialog
    // checks against its own write.
    c.version = RecordVersion;
    try {
        m_store.SaveChange(c);
        RecordVersion = c.version;
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        return false;
    } catch (const employees::ChangeSaveError &e) {
        // A failure at the store's Delete step is reported as a read failure; a failure at any
        // other step is reported as a save failure.
        errorBox(e.step() == employees::ChangeSaveError::Delete ? DeptMessages::ReadFailed : DeptMessages::SaveFailed);
        return false;
    }
    return true;
}

// Failure returns an empty string and sets *ok to false, so a caller passing ok can tell a failed
// read from an empty result. ok may be null.
QString TFmEditDeptChange::LookupDeptNo(const QString &name, bool *ok)
{
    if (ok)
        *ok = true;
    try {
        return m_store.LookupDeptNo(name);
    } catch (const platform::DbError &) {
        if (ok)
            *ok = false;
        errorBox(DeptMessages::ReadFailed);
        return {};
    }
}

void TFmEditDeptChange::SBtn_DeptClick()
{
    TFrmDeptSelect picker(this);
    if (!picker.Pick())
        return;
    Edt_Dept->setText(picker.SelectedDeptName());
    // The name is read back trimmed; a blank selection leaves the number untouched.
    const QString name = Edt_Dept->text().trimmed();
    if (name.isEmpty())
        return;
    bool ok = false;
    const QString number = LookupDeptNo(name, &ok);
    // The number is replaced whenever the lookup succeeded, even with an empty result; a failed
    // lookup keeps the old number.
    if (ok)
        EDt_No->setText(number);
}

void TFmEditDeptChange::SBtn_DeptConfirmClick()
{
    TFrmDeptSelect picker(this);
    if (picker.Pick())
        Edt_DeptConfirm->setText(picker.SelectedDeptName());
}

void TFmEditDeptChange::SBtn_EmConfirmClick()
{
    TFmEmpSelect picker(this);
    picker.AddAllNode = 1;
    if (platform::dialogs().runModal(picker) != QDialog::Accepted)
        return;
    // On accept, the chosen name fills the approver and focus moves to the approving department,
    // the field beside it.
    Edt_EmConfirm->setText(picker.EmplyName);
    Edt_DeptConfirm->setFocus();
}
