/*
 * A dialog that gathers the four choices of a batch change and passes them to
 * batch_change::applyBatchUpdate. The department picker writes the chosen name into the read-only
 * CbB_Dept and its code into the hidden Lbl_DeptNo. The visible CbB_CondText shows captions while
 * the hidden CbB_Cond holds the matching column names at the same indexes, kept in step by
 * CbB_CondTextChange. BtnOkClick requires a non-blank value and a confirmation before
 * ApplyBatchUpdate runs with the column name, the trimmed value, the code and the status index.
 */
#include "employees/batch/fm_mod_all_eminfo.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/frm_dept_select.h"
#include "employees/batch/batch_field_change.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// A right-aligned caption for the left column of the grid.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TFmModAllEminfo::TFmModAllEminfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmModAllEminfo"));
    setWindowTitle(QStringLiteral("批量修改人员信息"));

    CbB_Dept = new QLineEdit(QStringLiteral("所有人员"), this);
    CbB_Dept->setObjectName(QStringLiteral("CbB_Dept"));
    CbB_Dept->setReadOnly(true);
    sbDept = new QToolButton(this);
    sbDept->setObjectName(QStringLiteral("sbDept"));
    sbDept->setText(QStringLiteral("…"));
    sbDept->setToolTip(QStringLiteral("增加、修改部门"));
    // Starts at "00", the code for all departments, so an update can run without a department
    // being picked.
    Lbl_DeptNo = new QLabel(QStringLiteral("00"), this);
    Lbl_DeptNo->setObjectName(QStringLiteral("Lbl_DeptNo"));
    Lbl_DeptNo->hide();
    CbB_postType = new QComboBox(this);
    CbB_postType->setObjectName(QStringLiteral("CbB_postType"));
    // Filled from the same list applyBatchUpdate checks, so the combo's current index is the index
    // into StatusClasses.
    for (const batch_change::StatusClass &status : batch_change::StatusClasses())
        CbB_postType->addItem(status.caption);
    CbB_CondText = new QComboBox(this);
    CbB_CondText->setObjectName(QStringLiteral("CbB_CondText"));
    CbB_CondText->setMaxVisibleItems(20);
    CbB_Cond = new QComboBox(this);
    CbB_Cond->setObjectName(QStringLiteral("CbB_Cond"));
    CbB_Cond->hide();
    // Both combos are filled in one loop, so the caption and the column name at an index come from
    // the same entry; CbB_CondTextChange relies on this.
    for (const batch_change::BatchField &field : batch_change::BatchFields()) {
        CbB_CondText->addItem(field.caption);
        CbB_Cond->addItem(field.column);
    }
    // These are set before the signals are connected below, so no handler runs during
    // construction; both field combos start on the first field.
    CbB_CondText->setCurrentIndex(0);
    CbB_Cond->setCurrentIndex(0);
    CbB_postType->setCurrentIndex(0);
    Edt_ModeINfo = new QLineEdit(this);
    Edt_ModeINfo->setObjectName(QStringLiteral("Edt_ModeINfo"));
    auto *notice = new QLabel(QStringLiteral("特别提示：时间日期格式必须为：yyyy-mm-dd \n"
                                             "例如：2003-08-08        ;性别为‘男’或‘女’"),
                              this);
    notice->setObjectName(QStringLiteral("Lbl_Notice"));
    notice->setStyleSheet(QStringLiteral("color: #b00000;"));

    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);

    auto *deptRow = new QHBoxLayout;
    deptRow->setContentsMargins(0, 0, 0, 0);
    deptRow->addWidget(CbB_Dept, 1);
    deptRow->addWidget(sbDept);
    auto *grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("相关部门："), this), 0, 0);
    grid->addLayout(deptRow, 0, 1);
    grid->addWidget(caption(QStringLiteral("人员类别："), this), 1, 0);
    grid->addWidget(CbB_postType, 1, 1);
    grid->addWidget(caption(QStringLiteral("修改项目："), this), 2, 0);
    grid->addWidget(CbB_CondText, 2, 1);
    grid->addWidget(caption(QStringLiteral("修改内容："), this), 3, 0);
    grid->addWidget(Edt_ModeINfo, 3, 1);
    grid->addWidget(notice, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(400, 240);

    connect(sbDept, &QToolButton::clicked, this, GuardedSlot(this, &TFmModAllEminfo::sbDeptClick));
    connect(CbB_CondText, &QComboBox::currentIndexChanged, this,
            GuardedSlot(this, &TFmModAllEminfo::CbB_CondTextChange));
    connect(BtnOk, &QPushButton::clicked, this, GuardedSlot(this, &TFmModAllEminfo::BtnOkClick));
    connect(BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, &TFmModAllEminfo::BtnCancelClick));
}

bool TFmModAllEminfo::ApplyBatchUpdate()
{
    // Held in an optional so the result can be assigned inside the block that scopes the busy
    // cursor; the cursor is back to normal before the outcome is looked at.
    std::optional<platform::Outcome<int>> changed;
    {
        const platform::BusyCursor busy;
        // The column is read from the hidden combo, because applyBatchUpdate expects the column
        // name, not the caption.
        changed = batch_change::applyBatchUpdate(DMhrms->ADOConnectionHrms, CbB_Cond->currentText(),
                                                 Edt_ModeINfo->text().trimmed(), Lbl_DeptNo->text(),
                                                 CbB_postType->currentIndex());
    }
    return platform::succeeded(*changed);
}

void TFmModAllEminfo::sbDeptClick()
{
    // Cancelling the picker leaves the previous department name and code as they were.
    TFrmDeptSelect picker;
    if (!picker.Pick())
        return;
    CbB_Dept->setText(picker.SelectedDeptName());
    Lbl_DeptNo->setText(picker.SelectedDeptCode());
}

// Keeps the hidden column combo on the same index as the visible caption combo.
void TFmModAllEminfo::CbB_CondTextChange(int index) { CbB_Cond->setCurrentIndex(index); }

void TFmModAllEminfo::BtnOkClick()
{
    // Text of only spaces counts as empty, matching the trimming in ApplyBatchUpdate.
    if (Edt_ModeINfo->text().trimmed().isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请录入要修改的内容！"),
                         platform::DialogIcon::Information);
        return;
    }
    // For example "确认要修改 [所有人员(在职人员)的性别] 为[男]？请确定". The value is shown untrimmed, while the
    // trimmed one is written.
    const QString question = QStringLiteral("确认要修改 [") + CbB_Dept->text() + u'(' + CbB_postType->currentText()
                             + QStringLiteral(")的") + CbB_CondText->currentText() + QStringLiteral("] 为[")
                             + Edt_ModeINfo->text() + QStringLiteral("]？请确定");
    if (platform::ask(QStringLiteral("确认"), question, platform::DialogIcon::Question,
                      platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    // The dialog is not closed after the update, so further changes can follow.
    ApplyBatchUpdate();
}

// Closes the dialog with the rejected result.
void TFmModAllEminfo::BtnCancelClick() { reject(); }
