/*
 * A dialog that clears chosen groups of data. It lists one checkable row per InitGroups entry. OK
 * stays disabled until the warning box is ticked. On confirmation it passes the checked row
 * indexes and the department option to SystemInit::Run.
 */
#include "core/sysinit/fm_system_init.h"

#include "core/datamodule/dm_hrms.h"
#include "core/sysinit/init_groups.h"
#include "core/sysinit/system_init_service.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The system's texts break lines with a lone CR.
QString lines(const QString &text) { return QString(text).replace(u'\r', u'\n'); }

} // namespace

TFmSystemInit::TFmSystemInit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmSystemInit"));
    setWindowTitle(QStringLiteral("系统初始化"));

    // lines turns the lone CR into a line break.
    Label1 = new QLabel(lines(QStringLiteral("警告！\r  操作前请您一定要先备份数据")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    Label2 = new QLabel(QStringLiteral("    您的所有数据将在系统初始化过程中被清除，并且是不可恢复的。"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    LV_DataItem = new QTreeWidget(this);
    LV_DataItem->setObjectName(QStringLiteral("LV_DataItem"));
    LV_DataItem->setColumnCount(1);
    LV_DataItem->setHeaderLabels({QStringLiteral("可初始化数据项")});
    LV_DataItem->setRootIsDecorated(false);
    LV_DataItem->header()->setStretchLastSection(true);

    CheckBox1 = new QCheckBox(QStringLiteral("我已经知道了本操作的危险性，我坚持要初始化！"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ChB_UnIniDept = new QCheckBox(QStringLiteral("不初始化部门导航树(保留部门信息)"), this);
    ChB_UnIniDept->setObjectName(QStringLiteral("ChB_UnIniDept"));

    BBT_OK = new QPushButton(QStringLiteral("确认"), this);
    BBT_OK->setObjectName(QStringLiteral("BBT_OK"));
    BBT_Cancel = new QPushButton(QStringLiteral("取消"), this);
    BBT_Cancel->setObjectName(QStringLiteral("BBT_Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBT_OK);
    buttons->addWidget(BBT_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(LV_DataItem, 1);
    layout->addWidget(CheckBox1);
    layout->addWidget(ChB_UnIniDept);
    layout->addLayout(buttons);
    resize(440, 420);

    // Each toggle of the warning box enables or disables OK to match.
    connect(CheckBox1, &QCheckBox::toggled, this, GuardedSlot(this, [this]() { CheckBox1Click(); }));
    connect(BBT_OK, &QPushButton::clicked, this, GuardedSlot(this, [this]() { BBT_OKClick(); }));
    connect(BBT_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the list at construction, so it is ready before the first show.
    FormShow();
}

void TFmSystemInit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show the program asks for resets the warning box and rebuilds the list, so a reopened
    // dialog starts from scratch.
    if (!event->spontaneous())
        RunGuarded([this]() { FormShow(); });
}

void TFmSystemInit::FormShow()
{
    CheckBox1->setChecked(false);
    BBT_OK->setEnabled(false);
    LV_DataItem->clear();
    // The rows are built in InitGroups order, and CheckedGroups relies on that.
    for (const InitGroup &group : InitGroups()) {
        auto *item = new QTreeWidgetItem(LV_DataItem, {group.caption});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    TDMhrms::CheckAllItems(LV_DataItem, 0);
}

void TFmSystemInit::CheckBox1Click() { BBT_OK->setEnabled(CheckBox1->isChecked()); }

QList<int> TFmSystemInit::CheckedGroups() const
{
    // These are row positions, which are indexes into InitGroups. For example, rows 0 and 2 ticked
    // give {0, 2}.
    QList<int> groups;
    for (int i = 0; i < LV_DataItem->topLevelItemCount(); ++i)
        if (LV_DataItem->topLevelItem(i)->checkState(0) == Qt::Checked)
            groups << i;
    return groups;
}

void TFmSystemInit::BBT_OKClick()
{
    // The default button is No, so pressing Enter cancels.
    if (platform::ask(QStringLiteral("警告！"),
                      QStringLiteral("系统将进行数据初始化，初始化过程中删除的数据将无法恢复。\r您确认要进行数据初始化吗?"),
                      platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    {
        // The block ends before the notice, so the cursor and painting come back first. The scope
        // guard re-enables updates even when Run throws.
        platform::BusyCursor busy;
        setUpdatesEnabled(false);
        const auto thaw = qScopeGuard([this]() { setUpdatesEnabled(true); });
        SystemInit::Run(DMhrms->ADOConnectionHrms, CheckedGroups(), ChB_UnIniDept->isChecked());
    }
    // This is reached only when Run returns without throwing.
    platform::notice(QStringLiteral("提示！"), QStringLiteral("数据初始化完成！"), platform::DialogIcon::Information);
}
