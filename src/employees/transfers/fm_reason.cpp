/*
 * Builds the transfer-details dialog. It writes nothing to the database itself: BBT_OKClick only
 * checks the input, reads the target department's current headcount and accepts, leaving the
 * values in its public fields. NewDeptNo is set only by the new-department picker, while MoveCount
 * must be set before OK for the headcount check to count the right number of moving employees. The
 * other pickers only fill the prior department name and the handler.
 */
#include "employees/transfers/fm_reason.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "employees/headcount/dept_headcount.h"
#include "employees/transfers/transfer_store.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The caption of the validation errors.
const QString kErrorCaption = QStringLiteral("错误！");
// The list code for both title boxes.
constexpr int kTitleList = 101;

QToolButton *pickButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("…"));
    return b;
}

// Puts a field and its pick button in a margin-free row, so the pair fits into one grid cell.
QWidget *withButton(QWidget *parent, QWidget *field, QToolButton *button)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(button);
    return box;
}

} // namespace

TFmReason::TFmReason(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmReason"));
    setWindowTitle(QStringLiteral("调动资料"));

    LB_OldDept = new QLabel(QStringLiteral("原部门："), this);
    LB_OldDept->setObjectName(QStringLiteral("LB_OldDept"));
    LB_NewDept = new QLabel(QStringLiteral("新部门："), this);
    LB_NewDept->setObjectName(QStringLiteral("LB_NewDept"));
    Edt_PriorDept = new QLineEdit(this);
    Edt_PriorDept->setObjectName(QStringLiteral("Edt_PriorDept"));
    // Both department fields are read-only, so only the pickers fill them; this keeps Ed_Dept's
    // name in step with NewDeptNo.
    Edt_PriorDept->setReadOnly(true);
    SBT_PriorDept = pickButton(this, "SBT_PriorDept");
    Ed_Dept = new QLineEdit(this);
    Ed_Dept->setObjectName(QStringLiteral("Ed_Dept"));
    Ed_Dept->setReadOnly(true);
    SBT_Select = pickButton(this, "SBT_Select");
    CbB_PriorTitle = new QComboBox(this);
    CbB_PriorTitle->setObjectName(QStringLiteral("CbB_PriorTitle"));
    CbB_PriorTitle->setEditable(true);
    CB_Post = new QComboBox(this);
    CB_Post->setObjectName(QStringLiteral("CB_Post"));
    CB_Post->setEditable(true);
    ChB_ChanTitle = new QCheckBox(QStringLiteral("同时变更职务"), this);
    ChB_ChanTitle->setObjectName(QStringLiteral("ChB_ChanTitle"));
    Ed_Operator = new QLineEdit(this);
    Ed_Operator->setObjectName(QStringLiteral("Ed_Operator"));
    SBT_Operator = pickButton(this, "SBT_Operator");
    DateTimePicker1 = new QDateEdit(platform::Clock::today(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    RE_Reason = new QPlainTextEdit(this);
    RE_Reason->setObjectName(QStringLiteral("RE_Reason"));
    RE_Remark = new QPlainTextEdit(this);
    RE_Remark->setObjectName(QStringLiteral("RE_Remark"));
    BBT_OK = new QPushButton(QStringLiteral("确认调动"), this);
    BBT_OK->setObjectName(QStringLiteral("BBT_OK"));
    BBT_OK->setDefault(true);
    BBT_Cancel = new QPushButton(QStringLiteral("取消调动"), this);
    BBT_Cancel->setObjectName(QStringLiteral("BBT_Cancel"));
    BBT_Cancel->setAutoDefault(false);

    // Fills both title boxes, then clears their selection so they start empty.
    DMhrms->FillBaseInfoCombo(CbB_PriorTitle, kTitleList);
    DMhrms->FillBaseInfoCombo(CB_Post, kTitleList);
    CbB_PriorTitle->setCurrentIndex(-1);
    CB_Post->setCurrentIndex(-1);

    auto *grid = new QGridLayout;
    grid->addWidget(LB_OldDept, 0, 0);
    grid->addWidget(withButton(this, Edt_PriorDept, SBT_PriorDept), 0, 1);
    grid->addWidget(LB_NewDept, 0, 2);
    grid->addWidget(withButton(this, Ed_Dept, SBT_Select), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("原职务："), this), 1, 0);
    grid->addWidget(CbB_PriorTitle, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("新职务："), this), 1, 2);
    grid->addWidget(CB_Post, 1, 3);
    grid->addWidget(ChB_ChanTitle, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("经办人："), this), 3, 0);
    grid->addWidget(withButton(this, Ed_Operator, SBT_Operator), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("调动日期"), this), 3, 2);
    grid->addWidget(DateTimePicker1, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("调动原因"), this), 4, 0, Qt::AlignTop);
    grid->addWidget(RE_Reason, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备注说明"), this), 5, 0, Qt::AlignTop);
    grid->addWidget(RE_Remark, 5, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBT_OK);
    buttons->addWidget(BBT_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(BBT_OK, &QPushButton::clicked, this, GuardedSlot(this, &TFmReason::BBT_OKClick));
    connect(BBT_Cancel, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(SBT_PriorDept, &QToolButton::clicked, this, GuardedSlot(this, &TFmReason::SBT_PriorDeptClick));
    connect(SBT_Select, &QToolButton::clicked, this, GuardedSlot(this, &TFmReason::SBT_SelectClick));
    connect(SBT_Operator, &QToolButton::clicked, this, GuardedSlot(this, &TFmReason::SBT_OperatorClick));
}

void TFmReason::BBT_OKClick()
{
    // A new title is required only when the title is to change as well.
    if (ChB_ChanTitle->isChecked() && CB_Post->currentText().trimmed().isEmpty()) {
        platform::notice(kErrorCaption, QStringLiteral("您还没有选择新的职务！"), platform::DialogIcon::Error);
        return;
    }
    // NewDeptNo stays empty until a department is chosen with SBT_Select.
    if (NewDeptNo.trimmed().isEmpty()) {
        platform::notice(kErrorCaption, QStringLiteral("您还没有选择新的部门！"), platform::DialogIcon::Error);
        return;
    }
    // A courtesy before the transfer is written: the write counts again as
    // stored. A count that cannot be read lets nothing through.
    employees::DeptHeadcount now;
    // Any database error while reading the count blocks the transfer with an access error.
    try {
        now = employees::readDeptHeadcount(DMhrms->ADOConnectionHrms, NewDeptNo);
    } catch (const platform::DbError &) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError, platform::DialogIcon::Error);
        return;
    }
    // HeadcountRefusal is given the target's name, its limit, its on-the-job count and MoveCount,
    // and returns a message only when it refuses; no message lets the transfer through.
    if (const auto refusal =
            employees::TransferStore::HeadcountRefusal(Ed_Dept->text(), now.limit, now.onTheJob, MoveCount)) {
        platform::notice(employees::TransferStore::HeadcountCaption, *refusal, platform::DialogIcon::Error);
        return;
    }
    accept();
}

// Only the prior department's name is kept; its code is not stored.
void TFmReason::SBT_PriorDeptClick()
{
    TFrmDeptSelect picker(this);
    if (picker.Pick())
        Edt_PriorDept->setText(picker.SelectedDeptName());
}

// A cancelled pick leaves the previous department and code untouched.
void TFmReason::SBT_SelectClick()
{
    TFrmDeptSelect picker(this);
    if (!picker.Pick())
        return;
    NewDeptNo = picker.SelectedDeptCode();
    Ed_Dept->setText(picker.SelectedDeptName());
}

// The picked employee's name becomes the handler, and focus moves on to the date.
void TFmReason::SBT_OperatorClick()
{
    TFmEmpSelect picker(this);
    if (platform::dialogs().runModal(picker) != QDialog::Accepted)
        return;
    Ed_Operator->setText(picker.EmplyName);
    DateTimePicker1->setFocus();
}
