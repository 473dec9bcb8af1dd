/*
 * Shows a department's employees for a new salary month, each with its assigned set, and hands the
 * ticked ids to the caller. At load a row is ticked exactly when it has a set. AssignedRole marks
 * the rows without one, and the itemChanged handler undoes any tick on such a row. Because of
 * this, bulk ticking and inverting reach only rows with a set. The "do not show again" checkbox
 * writes the user's sNewSEmS flag, which decides whether the new-month dialog shows this list
 * outside make-up runs.
 */
#include "payroll/newmonth/frm_salary_em.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/newmonth/salary_em_list.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Both roles live on column 0. IdRole holds the employee id read by TickedIds, and AssignedRole
// holds whether a set is assigned, read by untickUnassigned.
constexpr int IdRole = Qt::UserRole;
constexpr int AssignedRole = Qt::UserRole + 1;
const QString kNoSuit = QStringLiteral("未指定");
} // namespace

TFrmSalaryEm::TFrmSalaryEm(const QString &deptName, const QString &deptCode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSalaryEm"));
    setWindowTitle(QStringLiteral("新建 ") + deptName + QStringLiteral(" 工资"));
    auto *layout = new QVBoxLayout(this);
    LabelDeptNo = new QLabel(deptCode, this);
    LabelDeptNo->hide();

    LV_Show = new QTreeWidget(this);
    LV_Show->setHeaderLabels({QStringLiteral("员工姓名"), QStringLiteral("编号"), QStringLiteral("性别"),
                              QStringLiteral("部门"), QStringLiteral("职务"), QStringLiteral("工资等级"),
                              QStringLiteral("指定套帐")});
    LV_Show->setRootIsDecorated(false);
    LV_Show->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new QMenu(this);
    connect(popup->addAction(QStringLiteral("全选")), &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryEm::SelectAll));
    connect(popup->addAction(QStringLiteral("反向")), &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryEm::InvertTicks));
    connect(LV_Show, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this, popup](const QPoint &at) { popup->popup(LV_Show->viewport()->mapToGlobal(at)); }));
    connect(LV_Show->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, &TFrmSalaryEm::ColumnClick));
    // Every tick change passes through untickUnassigned, including the ones made by SelectAll and
    // InvertTicks.
    connect(LV_Show, &QTreeWidget::itemChanged, this, GuardedSlot(this, [this](QTreeWidgetItem *row) { untickUnassigned(row); }));
    layout->addWidget(LV_Show, 1);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("拼音缩写检索"), this));
    EditPy = new QLineEdit(this);
    connect(EditPy, &QLineEdit::returnPressed, this, GuardedSlot(this, &TFrmSalaryEm::FindClick));
    search->addWidget(EditPy);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    connect(find, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSalaryEm::FindClick));
    search->addWidget(find);
    ChBox_Ifshow = new QCheckBox(QStringLiteral("下次不再显示此窗口"), this);
    // The checkbox shows the inverse of the stored flag.
    ChBox_Ifshow->setChecked(!DMhrms->GetIniFlag(CurrentUser, QStringLiteral("sNewSEmS")));
    connect(ChBox_Ifshow, &QCheckBox::clicked, this, GuardedSlot(this, &TFrmSalaryEm::ChBoxIfshowClick));
    search->addWidget(ChBox_Ifshow);
    layout->addLayout(search);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, auto handler) {
        auto *b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button(QStringLiteral("全选人员"), &TFrmSalaryEm::SelectAll);
    button(QStringLiteral("反选人员"), &TFrmSalaryEm::InvertTicks);
    button(QStringLiteral("刷新"), &TFrmSalaryEm::ListEmployees);
    button(QStringLiteral("确定"), &TFrmSalaryEm::BtnOkClick);
    // SetSuitsResult closes the list without accepting, so the caller opens the set window instead
    // of running.
    button(QStringLiteral("设置套帐"), [this] { done(SetSuitsResult); });
    button(QStringLiteral("取消"), &QDialog::reject);
    layout->addLayout(buttons);

    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral("员工总数"), status));
    StatusCount = new QLabel(status);
    status->addWidget(StatusCount);
    status->addWidget(new QLabel(QStringLiteral("备注： 新建打“勾“的员工工资表,在列表中点鼠标右键可以【反选】或【全选】员工 "),
                                 status),
                      1);
    layout->addWidget(status);
    ListEmployees();
}

void TFrmSalaryEm::ListEmployees()
{
    LV_Show->clear();
    QList<payroll::PickEmployee> rows;
    try {
        // After a database error rows stays empty, so the list is empty and the count reads 0.
        rows = payroll::listPickEmployees(DMhrms->ADOConnectionHrms, LabelDeptNo->text());
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
    }
    // Signals are blocked while rows are added, so setting each initial tick does not run
    // untickUnassigned.
    const QSignalBlocker block(LV_Show);
    int n = 0;
    for (const payroll::PickEmployee &e : rows) {
        const bool assigned = !e.SuitName.isEmpty();
        auto *row = new QTreeWidgetItem(LV_Show, {e.Name, e.EmplyNo, e.Sex, e.Dept, e.Title, e.SalaryRank,
                                                  assigned ? e.SuitName : kNoSuit});
        row->setData(0, IdRole, e.EmplyId);
        row->setData(0, AssignedRole, assigned);
        row->setCheckState(0, assigned ? Qt::Checked : Qt::Unchecked);
        // Colours are kept blue-green-red: E6EEFF and FFF0E1.
        const QColor back = !assigned ? QColor(0xFF, 0xEE, 0xE6) : (n % 2 == 0 ? QColor(0xE1, 0xF0, 0xFF) : QColor());
        if (back.isValid())
            for (int c = 0; c < LV_Show->columnCount(); ++c)
                row->setBackground(c, back);
        ++n;
    }
    StatusCount->setText(QStringLiteral(" ") + QString::number(rows.size()) + QStringLiteral(" 人"));
}

void TFrmSalaryEm::untickUnassigned(QTreeWidgetItem *row)
{
    // The blocker stops the untick from raising itemChanged again.
    if (!row->data(0, AssignedRole).toBool() && row->checkState(0) != Qt::Unchecked) {
        const QSignalBlocker block(LV_Show);
        row->setCheckState(0, Qt::Unchecked);
    }
}

QList<int> TFrmSalaryEm::TickedIds() const
{
    QList<int> ids;
    // Ids come in the list's current row order, so a column sort changes that order.
    for (int i = 0; i < LV_Show->topLevelItemCount(); ++i)
        if (LV_Show->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids.append(LV_Show->topLevelItem(i)->data(0, IdRole).toInt());
    return ids;
}

void TFrmSalaryEm::BtnOkClick()
{
    // Accepting needs at least one ticked row.
    if (TickedIds().isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您没有选择任何人员！请至少选择一个人"));
        return;
    }
    accept();
}

void TFrmSalaryEm::SelectAll()
{
    // Rows without a set are unticked again through itemChanged, so only rows with a set end up
    // ticked.
    for (int i = 0; i < LV_Show->topLevelItemCount(); ++i)
        LV_Show->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TFrmSalaryEm::InvertTicks()
{
    for (int i = 0; i < LV_Show->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = LV_Show->topLevelItem(i);
        // An unassigned row that would become ticked is unticked again in the same way.
        row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TFrmSalaryEm::FindClick() { DMhrms->LocateByPinyin(LV_Show, EditPy->text()); }

void TFrmSalaryEm::ChBoxIfshowClick()
{
    // Checked means "do not show again", so the flag is stored as its inverse.
    DMhrms->SetIniFlag(CurrentUser, QStringLiteral("sNewSEmS"), !ChBox_Ifshow->isChecked());
}

void TFrmSalaryEm::ColumnClick(int column)
{
    // Blocked signals keep the item changes made by the sort from reaching untickUnassigned.
    const QSignalBlocker block(LV_Show);
    DMhrms->ListColumnClick(m_sortColumn, m_ascending, LV_Show, column);
    LV_Show->headerItem()->setIcon(column, DMhrms->ilCommon.icon(m_ascending ? 0 : 1));
}
