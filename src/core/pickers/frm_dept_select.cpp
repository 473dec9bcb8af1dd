/*
 * Department picker. The constructor reads the tree through DMhrms, marks every node with the
 * selected image, and swaps icons as the current node changes. Pick runs it modally only when the
 * tree was read. OK requires a selected node and fetches DeptQuota and DeptStaffCount for its code
 * before accepting.
 */
#include "core/pickers/frm_dept_select.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The image-list index each node shows while it is current.
constexpr int kImageSelected = 33;

// Recurses so the whole subtree below each top node carries the role.
void markSelectedImage(QTreeWidgetItem *node)
{
    node->setData(0, TFrmDeptSelect::SelectedImageRole, kImageSelected);
    for (int i = 0; i < node->childCount(); ++i)
        markSelectedImage(node->child(i));
}

} // namespace

TFrmDeptSelect::TFrmDeptSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDeptSelect"));
    setWindowTitle(QStringLiteral("选择部门"));
    setFixedSize(405, 429);

    auto *header = new QLabel(QStringLiteral("可选择的部门"), this);
    tvDept = new QTreeWidget(this);
    tvDept->setObjectName(QStringLiteral("tvDept"));
    tvDept->setHeaderHidden(true);
    tvDept->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvDept->setSelectionMode(QAbstractItemView::SingleSelection);

    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(tvDept, 1);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnOkClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnCancelClick(); }));
    // Double clicks go through BtnOkClick, with the same selection check.
    connect(tvDept, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { BtnOkClick(); }));
    connect(tvDept, &QTreeWidget::currentItemChanged, this, GuardedSlot(this, [](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        // Does nothing while DMhrms is null. Otherwise the node left gets back its normal image
        // from ImageIndexRole, and the new current node shows its selected image.
        if (!DMhrms)
            return;
        if (before)
            before->setIcon(0, DMhrms->ilCommon.icon(before->data(0, TDMhrms::ImageIndexRole).toInt()));
        if (now)
            now->setIcon(0, DMhrms->ilCommon.icon(now->data(0, SelectedImageRole).toInt()));
    }));

    // Loading in the constructor makes m_loaded known before Pick is called.
    LoadDeptTree();
}

void TFrmDeptSelect::LoadDeptTree()
{
    m_loaded = DMhrms->BuildDeptTree(tvDept, DeptCodes, true);
    if (!m_loaded)
        return;
    for (int i = 0; i < tvDept->topLevelItemCount(); ++i)
        markSelectedImage(tvDept->topLevelItem(i));
}

// When the read failed, the && short-circuits, the dialog is never shown and Pick returns false.
bool TFrmDeptSelect::Pick() { return m_loaded && platform::dialogs().runModal(*this) == QDialog::Accepted; }

void TFrmDeptSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmDeptSelect::FormShow()
{
    // Checked on every show; an empty tree gets the notice each time.
    if (tvDept->topLevelItemCount() > 0) {
        tvDept->topLevelItem(0)->setExpanded(true);
        return;
    }
    platform::notice(QStringLiteral("提示"), QStringLiteral("您还没有新建任何【部门】!\r请到【部门机构管理】设置部门信息"));
}

QTreeWidgetItem *TFrmDeptSelect::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = tvDept->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QString TFrmDeptSelect::SelectedDeptName() const
{
    const QTreeWidgetItem *node = selectedNode();
    return node ? node->text(0) : QString();
}

QString TFrmDeptSelect::SelectedDeptCode() const { return TDMhrms::TreeNodeCode(DeptCodes, selectedNode()); }

void TFrmDeptSelect::BtnOkClick()
{
    if (!selectedNode()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请选中一个部门！"), platform::DialogIcon::Information);
        return;
    }
    const QString code = SelectedDeptCode();
    // Quota and staff count are read only on OK; a cancelled pick leaves them unchanged.
    DeptQuota = DMhrms->GetDeptQuota(code);
    DeptStaffCount = DMhrms->CountDeptEmployees(code);
    accept();
}

void TFrmDeptSelect::BtnCancelClick() { reject(); }
