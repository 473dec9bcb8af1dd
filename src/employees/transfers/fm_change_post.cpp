/*
 * Builds the title-and-post change dialog and, on confirmation, records the change for the
 * employee selected in the transfer window's list. BBT_OKClick asks for confirmation, requires a
 * new title and a change type, then builds a PostChange from that list row and the fields and
 * hands it to TransferStore. On success it updates the row's title and post columns and its stored
 * row version, then accepts. If the store reports that the record has changed, the dialog sets
 * Refused and rejects instead.
 */
#include "employees/transfers/fm_change_post.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "employees/transfers/fm_redeploy.h"
#include "employees/transfers/transfer_store.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The caption of the validation errors.
const QString kErrorCaption = QStringLiteral("错误！");
// List codes passed to FillBaseInfoCombo; the prior and new titles share one list, and the prior
// and new posts share another.
constexpr int kTitleList = 101;
constexpr int kPostList = 132;
constexpr int kChangeTypeList = 151;

// Fills the box from the list, then clears the selection so it starts empty. An editable box also
// accepts text that is not in the list.
QComboBox *codeBox(QWidget *parent, const char *name, int list, bool editable = true)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    DMhrms->FillBaseInfoCombo(box, list);
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

TFmChangePost::TFmChangePost(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmChangePost"));
    setWindowTitle(QStringLiteral("职务变更"));

    Label2 = new QLabel(QStringLiteral("原 职 务："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Lbl_Post = new QLabel(QStringLiteral("原 岗 位："), this);
    Lbl_Post->setObjectName(QStringLiteral("Lbl_Post"));
    CB_Post = codeBox(this, "CB_Post", kTitleList);
    CbB_PriorTitle = codeBox(this, "CbB_PriorTitle", kTitleList);
    CbB_PriorPost = codeBox(this, "CbB_PriorPost", kPostList);
    CbB_Post = codeBox(this, "CbB_Post", kPostList);
    // The change type is not editable, so its text can only come from the list or stay empty.
    CB_Type = codeBox(this, "CB_Type", kChangeTypeList, false);
    Ed_Operator = new QLineEdit(this);
    Ed_Operator->setObjectName(QStringLiteral("Ed_Operator"));
    SBT_Operator = new QToolButton(this);
    SBT_Operator->setObjectName(QStringLiteral("SBT_Operator"));
    SBT_Operator->setText(QStringLiteral("…"));
    // The change date starts at the platform clock's today.
    DateTimePicker1 = new QDateEdit(platform::Clock::today(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    RE_Reason = new QPlainTextEdit(this);
    RE_Reason->setObjectName(QStringLiteral("RE_Reason"));
    RE_Remark = new QPlainTextEdit(this);
    RE_Remark->setObjectName(QStringLiteral("RE_Remark"));
    BBT_OK = new QPushButton(QStringLiteral("确认变更"), this);
    BBT_OK->setObjectName(QStringLiteral("BBT_OK"));
    // Enter confirms the change, while Cancel never becomes the default.
    BBT_OK->setDefault(true);
    BBT_Cancel = new QPushButton(QStringLiteral("取消变更"), this);
    BBT_Cancel->setObjectName(QStringLiteral("BBT_Cancel"));
    BBT_Cancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0, 1, 2);
    grid->addWidget(Lbl_Post, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("原职务："), this), 1, 0);
    grid->addWidget(CbB_PriorTitle, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("新职务："), this), 1, 2);
    grid->addWidget(CB_Post, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("原岗位："), this), 2, 0);
    grid->addWidget(CbB_PriorPost, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("新岗位："), this), 2, 2);
    grid->addWidget(CbB_Post, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("调动类型"), this), 3, 0);
    grid->addWidget(CB_Type, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("变更日期"), this), 3, 2);
    grid->addWidget(DateTimePicker1, 3, 3);
    auto *operatorRow = new QHBoxLayout;
    operatorRow->addWidget(Ed_Operator, 1);
    operatorRow->addWidget(SBT_Operator);
    grid->addWidget(new QLabel(QStringLiteral("经 办 人"), this), 4, 0);
    grid->addLayout(operatorRow, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("变更原因"), this), 5, 0, Qt::AlignTop);
    grid->addWidget(RE_Reason, 5, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备注说明"), this), 6, 0, Qt::AlignTop);
    grid->addWidget(RE_Remark, 6, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBT_OK);
    buttons->addWidget(BBT_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(BBT_OK, &QPushButton::clicked, this, GuardedSlot(this, &TFmChangePost::BBT_OKClick));
    connect(BBT_Cancel, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(SBT_Operator, &QToolButton::clicked, this, GuardedSlot(this, &TFmChangePost::SBT_OperatorClick));
}

void TFmChangePost::BBT_OKClick()
{
    // The confirmation comes before any check and defaults to No; only the new title and the
    // change type are required, and the prior values and the new post may stay empty.
    if (platform::ask(QStringLiteral("请您确认！"), QStringLiteral("您确认要进行职务变更吗？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    if (CB_Post->currentText().trimmed().isEmpty()) {
        platform::notice(kErrorCaption, QStringLiteral("您还没有输入新的职务！"), platform::DialogIcon::Error);
        return;
    }
    if (CB_Type->currentText().trimmed().isEmpty()) {
        platform::notice(kErrorCaption, QStringLiteral("您还没有输入调动类型！"), platform::DialogIcon::Error);
        return;
    }
    // The employee is the row selected in the transfer window's list.
    QTreeWidgetItem *row = FmRedeploy ? FmRedeploy->selectedEmployeeRow() : nullptr;
    if (!row)
        return;
    employees::PostChange change;
    // The employee id is kept under UserRole in the row's first column.
    change.employeeId = row->data(0, Qt::UserRole).toInt();
    change.deptNo = row->text(TFmRedeploy::DeptNoColumn);
    change.dept = row->text(TFmRedeploy::DeptColumn);
    change.changeType = CB_Type->currentText();
    change.priorTitle = CbB_PriorTitle->currentText();
    change.newTitle = CB_Post->currentText();
    change.priorPost = CbB_PriorPost->currentText();
    change.newPost = CbB_Post->currentText();
    // The date is passed as yyyy-MM-dd text.
    change.date = DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The reason and the memo are trimmed, while the titles and posts are passed as typed.
    change.reason = RE_Reason->toPlainText().trimmed();
    change.handleMan = Ed_Operator->text();
    change.memo = RE_Remark->toPlainText().trimmed();
    // The row's version goes to the store, which can use it to refuse a change when the record has
    // changed since the list was read.
    change.version = row->data(0, TFmRedeploy::VersionRole).value<platform::RowVersion>();
    try {
        employees::TransferStore(DMhrms->ADOConnectionHrms).ChangePost(change);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        // Both a refusal and Cancel end in reject, so Refused is what tells them apart.
        Refused = true;
        reject();
        return;
    }
    // The row shows the trimmed values, while the store was given them untrimmed.
    row->setText(TFmRedeploy::TitleColumn, change.newTitle.trimmed());
    row->setText(TFmRedeploy::PostColumn, change.newPost.trimmed());
    // The row's version is updated with the values just written, so a later change made from the
    // same row is compared against this one.
    row->setData(0, TFmRedeploy::VersionRole,
                 QVariant::fromValue(change.version.withValue(QStringLiteral("sTitle"), change.newTitle)
                                         .withValue(QStringLiteral("sServer4"), change.newPost)));
    accept();
}

// The picked employee's name becomes the handler, and focus moves on to the reason.
void TFmChangePost::SBT_OperatorClick()
{
    TFmEmpSelect picker(this);
    if (platform::dialogs().runModal(picker) != QDialog::Accepted)
        return;
    Ed_Operator->setText(picker.EmplyName);
    RE_Reason->setFocus();
}
