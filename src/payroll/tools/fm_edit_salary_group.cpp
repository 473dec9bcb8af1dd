/*
 * A tool window that applies one of five operations (replace, add, subtract, multiply, divide)
 * with one typed value to one salary item. It acts on the employees ticked in the salary-manage
 * window's list. The opener fills the hidden labels with the month, and on the first show FormShow
 * fills the item box from that month's set-up. The modify button turns the item name into a column
 * position through FrmSalaryManage and gathers the ticked employee ids for updateGroupItems. It
 * then recounts and relists the month when asked to. The button handlers and closing reach the
 * manage window through the global FrmSalaryManage and check it for null first.
 */
#include "payroll/tools/fm_edit_salary_group.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/tools/group_item_edit.h"
#include "platform/db/row_version.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These are the only characters eventFilter lets into Edt_Salary.
const QString kAllowedKeys = QStringLiteral("0123456789.-");

} // namespace

// The window stays above the others, and WA_DeleteOnClose frees it once it is closed.
TFmEditSalaryGroup::TFmEditSalaryGroup(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FmEditSalaryGroup"));
    setWindowTitle(QStringLiteral("批量修改工资项目数据"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The opener fills these before the first show. Readers use toInt, so an unfilled or
    // non-numeric label gives 0.
    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"));
    Lbl_Date = platform::hiddenLabel(this, QStringLiteral("Lbl_Date"));
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"));
    Lbl_Posit = platform::hiddenLabel(this, QStringLiteral("Lbl_Posit"));

    auto *layout = new QHBoxLayout(this);
    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("选择项目:"), this), row, 0);
    CbB_Item = new QComboBox(this);
    CbB_Item->setObjectName(QStringLiteral("CbB_Item"));
    CbB_Item->setEditable(true);
    // NoInsert keeps typed names out of the list, while currentText still returns them.
    CbB_Item->setInsertPolicy(QComboBox::NoInsert);
    form->addWidget(CbB_Item, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("修改方式："), this), row, 0);
    CbB_Fun = new QComboBox(this);
    CbB_Fun->setObjectName(QStringLiteral("CbB_Fun"));
    CbB_Fun->addItems({QStringLiteral("替换为(>)"), QStringLiteral("增加(+)"), QStringLiteral("减少(-)"),
                       QStringLiteral("乘以(x)"), QStringLiteral("除以(/)")});
    // No method is selected at the start, so BtnModifyClick asks for one. The order of these
    // entries is the order of the payroll::GroupFunction values that UpdateGroupItem casts the
    // index to.
    CbB_Fun->setCurrentIndex(-1);
    form->addWidget(CbB_Fun, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("工资数据："), this), row, 0);
    Edt_Salary = new QLineEdit(QStringLiteral("0"), this);
    Edt_Salary->setObjectName(QStringLiteral("Edt_Salary"));
    // Key presses reach eventFilter before the edit inserts them.
    Edt_Salary->installEventFilter(this);
    form->addWidget(Edt_Salary, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("选择员工:"), this), row, 0);
    auto *ticks = new QHBoxLayout;
    Btn_SelectAll = new QPushButton(QStringLiteral("全选"), this);
    Btn_SelectAll->setObjectName(QStringLiteral("Btn_SelectAll"));
    Btn_Invert = new QPushButton(QStringLiteral("反选"), this);
    Btn_Invert->setObjectName(QStringLiteral("Btn_Invert"));
    ticks->addWidget(Btn_SelectAll);
    ticks->addWidget(Btn_Invert);
    form->addLayout(ticks, row++, 1);
    ChB_AutoCount = new QCheckBox(QStringLiteral("修改后重计算工资"), this);
    ChB_AutoCount->setObjectName(QStringLiteral("ChB_AutoCount"));
    form->addWidget(ChB_AutoCount, row++, 1);
    auto *buttons = new QHBoxLayout;
    Btn_Modify = new QPushButton(QStringLiteral("修改"), this);
    Btn_Modify->setObjectName(QStringLiteral("Btn_Modify"));
    Btn_Close = new QPushButton(QStringLiteral("关闭"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    buttons->addWidget(Btn_Modify);
    buttons->addWidget(Btn_Close);
    form->addLayout(buttons, row++, 1);
    Lbl_funinfo = new QLabel(QStringLiteral("提示信息："), this);
    Lbl_funinfo->setObjectName(QStringLiteral("Lbl_funinfo"));
    Lbl_funinfo->setWordWrap(true);
    Lbl_funinfo->setMinimumHeight(40);
    form->addWidget(Lbl_funinfo, row++, 0, 1, 2);
    layout->addLayout(form, 1);

    auto *hint = new QLabel(QStringLiteral("在要修改工资的\r员工前打钩\r\r修改数据不即时\r刷新：全部修改\r完后，关闭后重\r新刷新工资显示")
                                .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                            this);
    hint->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    hint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(hint);

    connect(Btn_Modify, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditSalaryGroup::BtnModifyClick));
    connect(Btn_Close, &QPushButton::clicked, this, GuardedSlot(this, &QWidget::close));
    connect(Btn_SelectAll, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditSalaryGroup::SelectAllClick));
    connect(Btn_Invert, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditSalaryGroup::InvertClick));
    // Only changes to the value refresh the hint line; a new item or method shows there only at
    // the next modify click.
    connect(Edt_Salary, &QLineEdit::textChanged, this, GuardedSlot(this, [this] { ShowFunctionInfo(); }));
    connect(Edt_Salary, &QLineEdit::editingFinished, this, GuardedSlot(this, &TFmEditSalaryGroup::Edt_SalaryExit));
}

void TFmEditSalaryGroup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown is set inside FormShow, so a later show after a hide does not reload the items.
    if (!m_shown)
        FormShow();
}

void TFmEditSalaryGroup::FormShow()
{
    m_shown = true;
    platform::BusyCursor busy;
    // Clearing the box also clears its edit text, so a name put there before the show is saved and
    // typed back after the names load.
    const QString preset = CbB_Item->currentText();
    LoadMonthItems(CbB_Item, Lbl_SuitNo->text().toInt(), Lbl_BatchNo->text().toInt());
    CbB_Item->setEditText(preset);
}

void TFmEditSalaryGroup::LoadMonthItems(QComboBox *box, int suitNo, int batchNo)
{
    box->clear();
    try {
        box->addItems(payroll::loadGroupItemNames(DMhrms->ADOConnectionHrms, suitNo, batchNo));
    } catch (const platform::DbError &) {
        // A failed read leaves the box empty rather than half-filled.
        box->clear();
    }
}

void TFmEditSalaryGroup::closeEvent(QCloseEvent *event)
{
    if (FrmSalaryManage)
        FrmSalaryManage->ShowRowChecks(false);
    QWidget::closeEvent(event);
}

bool TFmEditSalaryGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edt_Salary && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only typed characters are filtered; editing keys and shortcuts pass.
        if (typed.size() == 1 && typed.at(0).isPrint()) {
            const QChar c = typed.at(0);
            if (!kAllowedKeys.contains(c))
                return true;
            // A second point is refused unless the selection it replaces holds the first one: with
            // "1.5" and ".5" selected, typing a point gives "1.".
            if (c == QLatin1Char('.') && Edt_Salary->text().contains(QLatin1Char('.'))
                && !Edt_Salary->selectedText().contains(QLatin1Char('.')))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFmEditSalaryGroup::Edt_SalaryExit()
{
    if (Edt_Salary->text().isEmpty())
        Edt_Salary->setText(QStringLiteral("0"));
}

void TFmEditSalaryGroup::ShowFunctionInfo()
{
    Lbl_funinfo->setText(CbB_Item->currentText() + CbB_Fun->currentText() + Edt_Salary->text());
}

void TFmEditSalaryGroup::BtnModifyClick()
{
    if (!FrmSalaryManage)
        return;
    // The hint line first shows the item, method and value this click uses, until a message below
    // replaces it.
    ShowFunctionInfo();
    const QString item = CbB_Item->currentText();
    {
        platform::BusyCursor busy;
        const int position =
            FrmSalaryManage->GetItemColumnIndex(item.trimmed(), Lbl_Date->text(), Lbl_BatchNo->text().toInt(),
                                                Lbl_SuitNo->text().toInt());
        // A negative position means the month's set-up has no column for this name, so the message
        // says so and nothing is written.
        if (position < 0) {
            Lbl_funinfo->setText(QStringLiteral("不能导入：此工资套帐没有指定【") + item + QStringLiteral("】")
                                 + QStringLiteral("\r") + QStringLiteral("请您请先到[套帐维护]指定【") + item
                                 + QStringLiteral("】工资项！"));
            return;
        }
        // The item is checked before the method, so an unknown item is reported even when no
        // method is chosen.
        if (CbB_Fun->currentIndex() < 0) {
            Lbl_funinfo->setText(QStringLiteral("请选择修改方式"));
            return;
        }
        try {
            UpdateGroupItem(Lbl_Date->text(), Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), position,
                            Edt_Salary->text(), item.trimmed());
        } catch (const platform::RecordChangedError &) {
            // Nothing was changed: the payroll list shows the month as stored.
            platform::tell(platform::RecordChangedError::notice());
            FrmSalaryManage->ShowListedMonthAgain();
            return;
        }
    }
    // Without a recount the manage list keeps showing the old amounts, as the blue hint tells the
    // user.
    if (!ChB_AutoCount->isChecked())
        return;
    // The first busy cursor ended with the block above; this one covers the recount and the
    // relisting.
    platform::BusyCursor busy;
    FrmSalaryManage->RecountSalary();
    FrmSalaryManage->ShowListedMonthAgain();
}

int TFmEditSalaryGroup::UpdateGroupItem(const QString &month, int batchNo, int suitNo, int position,
                                        const QString &valueText, const QString &itemName)
{
    QList<int> employees;
    const QTreeWidget *list = FrmSalaryManage->LVSalaryTable;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = list->topLevelItem(r);
        // Column 0's UserRole holds the employee id, and a ticked row whose id is 0 or less is
        // skipped.
        const int employee = row->data(0, Qt::UserRole).toInt();
        if (TFrmSalaryManage::IsTicked(row) && employee > 0)
            employees.append(employee);
    }
    // The combo index becomes the GroupFunction as it stands, so reordering the method list
    // changes what each entry does.
    return payroll::updateGroupItems(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month}, position,
                                     payroll::GroupFunction(CbB_Fun->currentIndex()), valueText.trimmed(), employees,
                                     itemName);
}

void TFmEditSalaryGroup::SelectAllClick()
{
    // Ticks column 0 of every row, and leaves an empty list alone.
    if (FrmSalaryManage && FrmSalaryManage->LVSalaryTable->topLevelItemCount() > 0)
        TDMhrms::CheckAllItems(FrmSalaryManage->LVSalaryTable, 0);
}

void TFmEditSalaryGroup::InvertClick()
{
    if (FrmSalaryManage && FrmSalaryManage->LVSalaryTable->topLevelItemCount() > 0)
        TDMhrms::InvertChecks(FrmSalaryManage->LVSalaryTable, 0);
}
