/*
 * Edits, employee after employee, the salary memo of the row selected in the payroll window's
 * list. The employee id is kept in the Tag of Lbl_EmName. Showing the window, or FollowSalaryList,
 * loads that employee's name and memo and keeps the read version in m_read. Save, or Enter in the
 * memo box, stores the text over that version and steps to the next employee only on success.
 * Prior and Next just move the list's selection.
 */
#include "payroll/memo/fm_edit_salary_memo.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/memo/salary_memo_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shown as the name while no employee is loaded. LoadMemo resets to it before each read, so after
// a failed or empty read it stays on screen.
const QString kNoEmployee = QStringLiteral("|");
const char *const kTag = "Tag";

// The employee id is column 0's user data. A null row or one without an id gives 0, which step
// skips, as it does the total row.
int rowEmployee(const QTreeWidgetItem *row)
{
    return row ? row->data(0, Qt::UserRole).toInt() : 0;
}

// The list's selected row (read from the selection: while it changes, the
// current item may still be the one before).
const QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

// Closing destroys the window (WA_DeleteOnClose). The global FmEditSalaryMemo is a QPointer, so it
// turns null then.
TFmEditSalaryMemo::TFmEditSalaryMemo(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FmEditSalaryMemo"));
    setWindowTitle(QStringLiteral("工资备注"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("姓名："), this), 0, 0);
    Lbl_EmName = new QLabel(kNoEmployee, this);
    Lbl_EmName->setObjectName(QStringLiteral("Lbl_EmName"));
    Lbl_EmName->setProperty(kTag, 0);
    form->addWidget(Lbl_EmName, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("备注："), this), 1, 0);
    Edt_Memo = new QLineEdit(this);
    Edt_Memo->setObjectName(QStringLiteral("Edt_Memo"));
    Edt_Memo->setMinimumWidth(280);
    form->addWidget(Edt_Memo, 1, 1);
    layout->addLayout(form);

    auto *hint = new QLabel(QStringLiteral("30字内,仅限当月使用，如何清理:工具/清理员工工资备注说明"), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    layout->addWidget(hint);
    auto *tip = new QLabel(QStringLiteral("技巧：选中员工，录入备注后‘回车(Enter)’自动下一个人"), this);
    tip->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    layout->addWidget(tip);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&target, const QString &name, const QString &text) {
        target = new QPushButton(text, this);
        target->setObjectName(name);
        target->setAutoDefault(false);
        buttons->addWidget(target);
    };
    button(Btn_Prior, QStringLiteral("Btn_Prior"), QStringLiteral("上一个"));
    button(Btn_Next, QStringLiteral("Btn_Next"), QStringLiteral("下一个"));
    button(Btn_Save, QStringLiteral("Btn_Save"), QStringLiteral("保存"));
    button(Btn_Close, QStringLiteral("Btn_Close"), QStringLiteral("关闭"));
    layout->addLayout(buttons);

    connect(Btn_Save, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditSalaryMemo::BtnSaveClick));
    // Enter saves and, on success, moves to the next employee, as the tip label says.
    connect(Edt_Memo, &QLineEdit::returnPressed, this, GuardedSlot(this, &TFmEditSalaryMemo::BtnSaveClick));
    connect(Btn_Next, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditSalaryMemo::BtnNextClick));
    connect(Btn_Prior, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditSalaryMemo::BtnPriorClick));
    connect(Btn_Close, &QPushButton::clicked, this, GuardedSlot(this, &QWidget::close));
}

int TFmEditSalaryMemo::EmployeeId() const
{
    return Lbl_EmName->property(kTag).toInt();
}

void TFmEditSalaryMemo::SetEmployeeId(int employeeId)
{
    Lbl_EmName->setProperty(kTag, employeeId);
}

void TFmEditSalaryMemo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show reloads the tagged employee, so any unsaved text in the box is dropped.
    LoadMemo(EmployeeId());
}

void TFmEditSalaryMemo::LoadMemo(int employeeId)
{
    // Box, name and version are cleared first. After a database error or a missing employee,
    // m_read stays empty, and a later save then ends as a changed record.
    Edt_Memo->clear();
    Lbl_EmName->setText(kNoEmployee);
    m_read = {};
    std::optional<payroll::SalaryMemo> memo;
    try {
        memo = payroll::loadSalaryMemo(DMhrms->ADOConnectionHrms, employeeId);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    if (!memo)
        return;
    Edt_Memo->setText(memo->Memo);
    Lbl_EmName->setText(memo->Name);
    m_read = memo->Version;
}

bool TFmEditSalaryMemo::SaveMemo(int employeeId)
{
    // The total row carries no employee: nothing to store.
    if (employeeId <= 0)
        return true;
    // Over the memo as read of this employee only.
    platform::RowVersion read = m_read.key(QStringLiteral("iEmplyID")).toInt() == employeeId ? m_read
                                                                                            : platform::RowVersion();
    // An empty version, or one read for another employee, makes saveSalaryMemo throw
    // RecordChangedError. Its notice is shown, and the memo is read again over the typed text.
    try {
        payroll::saveSalaryMemo(DMhrms->ADOConnectionHrms, read, Edt_Memo->text());
        // read now holds the stored text, so a second save of the same employee checks against it.
        m_read = read;
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        LoadMemo(EmployeeId());
        return false;
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(QStringLiteral("保存数据库出现错误！"));
        return false;
    }
    return true;
}

void TFmEditSalaryMemo::BtnSaveClick()
{
    // A failed save keeps the text in the box and leaves the selection where it is.
    if (SaveMemo(EmployeeId()))
        step(+1);
}

void TFmEditSalaryMemo::BtnNextClick()
{
    step(+1);
}

void TFmEditSalaryMemo::BtnPriorClick()
{
    step(-1);
}

void TFmEditSalaryMemo::step(int direction)
{
    if (!FrmSalaryManage)
        return;
    QTreeWidget *list = FrmSalaryManage->LVSalaryTable;
    const int rows = list->topLevelItemCount();
    const QTreeWidgetItem *selected = selectedRow(list);
    // Without a selection the start lies just outside the list, so stepping down begins at row 0
    // and stepping up at the last row. For example, with 5 rows and direction -1 the first row
    // tried is 4.
    const int from = selected ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(selected)) : (direction > 0 ? -1 : rows);
    // Only employee rows are stepped to; at either end the selection stays.
    for (int r = from + direction; r >= 0 && r < rows; r += direction) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        if (rowEmployee(row) > 0) {
            list->setCurrentItem(row);
            list->scrollToItem(row);
            return;
        }
    }
}

void TFmEditSalaryMemo::FollowSalaryList()
{
    if (!FrmSalaryManage)
        return;
    const QTreeWidgetItem *row = selectedRow(FrmSalaryManage->LVSalaryTable);
    if (!row)
        return;
    // A selected row without an employee sets id 0, for which SaveMemo stores nothing.
    SetEmployeeId(rowEmployee(row));
    LoadMemo(EmployeeId());
}
