/*
 * Lets the user pick users in two panes. The left tree has an expanded "all users" node with every
 * enabled account, plus one group node per group that loads its accounts on expand. The right list
 * holds the chosen users. Users move right by double-click, the > button or a drag from the tree,
 * and leave by double-click, the < button or a drag back to the tree. A node counts as an account
 * only if AccountImage is stored in its ImageIndexRole, which addUser requires. SetUsers preloads
 * names, and Users reads them back in list order.
 */
#include "core/messages/frm_select_user.h"

#include "core/datamodule/dm_hrms.h"
#include "core/messages/message_store.h"
#include "core/rights/group_rights.h"
#include "platform/ui/guarded_slot.h"
#include "core/widgets/node_drag_tree.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAllUsers = QStringLiteral("所有用户");

// The AccountImage value in ImageIndexRole, not the icon, is what addUser tests to accept a node.
QTreeWidgetItem *accountNode(QTreeWidgetItem *parent, const QString &user)
{
    auto *node = new QTreeWidgetItem(parent, {user});
    node->setData(0, TDMhrms::ImageIndexRole, TfrmSelectUser::AccountImage);
    node->setIcon(0, DMhrms->ilCommon.icon(TfrmSelectUser::AccountImage));
    return node;
}

} // namespace

TfrmSelectUser::TfrmSelectUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectUser"));
    setWindowTitle(QStringLiteral("选择用户"));

    tvUser = new NodeDragTree(this);
    tvUser->setObjectName(QStringLiteral("tvUser"));
    tvUser->setHeaderHidden(true);
    lvUsers = new NodeDragTree(this);
    lvUsers->setObjectName(QStringLiteral("lvUsers"));
    lvUsers->setRootIsDecorated(false);
    lvUsers->setColumnCount(2);
    lvUsers->setHeaderLabels({QStringLiteral("用户名"), QStringLiteral("用户组")});
    lvUsers->header()->resizeSection(0, 100);
    lvUsers->header()->resizeSection(1, 85);
    lvUsers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each pane accepts drops only from the other pane.
    tvUser->acceptDropsFrom([this](const NodeDragTree *source) { return source == lvUsers; });
    lvUsers->acceptDropsFrom([this](const NodeDragTree *source) { return source == tvUser; });

    btnAdd = new QPushButton(QStringLiteral(">"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setToolTip(QStringLiteral("添加用户"));
    btnDel = new QPushButton(QStringLiteral("<"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setToolTip(QStringLiteral("删除用户"));
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("备选用户："), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("已选用户："), this), 0, 2);
    grid->addWidget(tvUser, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnDel);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lvUsers, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("在左边选择某人，双击鼠标左键即可选中"), this), 1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setFixedSize(460, 340);

    connect(tvUser, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *node) { RunGuarded([this, node] { tvUserExpanding(node); }); });
    connect(tvUser, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) { addUser(node); });
    connect(tvUser, &QTreeWidget::currentItemChanged, this, GuardedSlot(this, &TfrmSelectUser::UpdateButtons));
    connect(lvUsers, &QTreeWidget::itemSelectionChanged, this, GuardedSlot(this, &TfrmSelectUser::UpdateButtons));
    connect(lvUsers, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, &TfrmSelectUser::btnDelClick));
    // A node dropped on the list goes through addUser, so only account nodes that are not yet
    // listed are added.
    connect(lvUsers, &NodeDragTree::nodeDropped, this,
            [this](NodeDragTree *, QTreeWidgetItem *node, QTreeWidgetItem *) { lvUsersDragDrop(node); });
    connect(tvUser, &NodeDragTree::nodeDropped, this, GuardedSlot(this, &TfrmSelectUser::tvUserDragDrop));
    connect(btnAdd, &QPushButton::clicked, this, GuardedSlot(this, &TfrmSelectUser::btnAddClick));
    connect(btnDel, &QPushButton::clicked, this, GuardedSlot(this, &TfrmSelectUser::btnDelClick));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The tree is filled before UpdateButtons runs, so the buttons match the empty selection from
    // the start.
    RunGuarded([this] { fillTree(); });
    UpdateButtons();
}

void TfrmSelectUser::fillTree()
{
    // The all-users node and its accounts are loaded at once and shown expanded.
    auto *root = new QTreeWidgetItem(tvUser, {kAllUsers});
    root->setData(0, TDMhrms::ImageIndexRole, GroupImage);
    root->setIcon(0, DMhrms->ilCommon.icon(GroupImage));
    for (const MessageStore::Account &account : MessageStore::enabledAccounts(DMhrms->ADOConnectionHrms))
        accountNode(root, account.user);
    root->setExpanded(true);
    for (const QString &group : GroupRights::Groups(DMhrms->ADOConnectionHrms)) {
        auto *node = new QTreeWidgetItem(tvUser, {group});
        node->setData(0, TDMhrms::ImageIndexRole, GroupImage);
        node->setIcon(0, DMhrms->ilCommon.icon(GroupImage));
        // The group has a child only so it shows as expandable; it is replaced on the first
        // expand.
        new QTreeWidgetItem(node); // shows the node as expandable until it is opened
    }
}

void TfrmSelectUser::tvUserExpanding(QTreeWidgetItem *node)
{
    // The all-users node is skipped because its accounts are already loaded. Every other group is
    // reloaded on each expand: takeChildren removes the placeholder or the earlier accounts, they
    // are deleted, and the accounts are read again.
    if (!node || node->text(0) == kAllUsers)
        return;
    qDeleteAll(node->takeChildren());
    for (const QString &user : MessageStore::enabledAccountsOfGroup(DMhrms->ADOConnectionHrms, node->text(0)))
        accountNode(node, user);
    // The current node may have been one of the deleted children, so the buttons are updated
    // again.
    UpdateButtons();
}

void TfrmSelectUser::SetUsers(const QStringList &users)
{
    for (const QString &user : users) {
        // Preloaded names have no known group, so that column stays empty. No duplicate test
        // happens here, while addUser does test for duplicates.
        auto *item = new QTreeWidgetItem(lvUsers, {user, QString()});
        item->setIcon(0, DMhrms->ilCommon.icon(AccountImage));
    }
    UpdateButtons();
}

QStringList TfrmSelectUser::Users() const
{
    QStringList users;
    for (int i = 0; i < lvUsers->topLevelItemCount(); ++i)
        users << lvUsers->topLevelItem(i)->text(0);
    return users;
}

void TfrmSelectUser::addUser(QTreeWidgetItem *node)
{
    // Nodes without the AccountImage role value, such as group nodes, are ignored.
    if (!node || node->data(0, TDMhrms::ImageIndexRole).toInt() != AccountImage)
        return;
    const QString user = node->text(0);
    // Names already in the list are skipped; QStringList::contains compares with letter case.
    if (Users().contains(user))
        return;
    // The group column gets the parent's text, which is the all-users label for accounts picked
    // from that node.
    const QString group = node->parent() ? node->parent()->text(0) : QString();
    auto *item = new QTreeWidgetItem(lvUsers, {user, group});
    item->setIcon(0, DMhrms->ilCommon.icon(AccountImage));
    UpdateButtons();
}

void TfrmSelectUser::btnAddClick() { addUser(tvUser->currentItem()); }

void TfrmSelectUser::btnDelClick()
{
    const QList<QTreeWidgetItem *> selected = lvUsers->selectedItems();
    // Deleting the items removes them from the list.
    qDeleteAll(selected);
    UpdateButtons();
}

void TfrmSelectUser::lvUsersDragDrop(QTreeWidgetItem *node) { addUser(node); }

// A drop onto the tree removes whatever is selected in the list.
void TfrmSelectUser::tvUserDragDrop() { btnDelClick(); }

void TfrmSelectUser::UpdateButtons()
{
    const QTreeWidgetItem *node = tvUser->currentItem();
    // Add is enabled for any node without children. A group that has been expanded but has no
    // enabled accounts enables it too, but addUser then ignores that node. A group that has not
    // been opened yet still has its placeholder, so Add stays disabled for it.
    btnAdd->setEnabled(node && node->childCount() == 0);
    btnDel->setEnabled(!lvUsers->selectedItems().isEmpty());
}
