/*
 * Shows login accounts as a tree of root, groups and accounts, and lets the user add, rename,
 * delete, disable and move them, saving one node's change at a time. LoadUsers rebuilds the tree
 * from AccountStore::LoadAccounts, and each node carries a TUserRecord with its values as read;
 * NodeChanged compares the node's text, place and the disable box against that record. Deletions
 * pile up in DeleteList, DeletedAsRead and DeletedGroups until SaveNode hands them, with the
 * current node's change, to AccountStore::Save. Handlers run through runOwn, whose count in
 * m_ownRunning keeps activations caused by the window's own dialogs from reloading the tree.
 * m_quiet keeps selection changes made by the code from being treated as the user leaving a node.
 */
#include "core/datamodule/list_images.h"
#include "core/users/fm_account.h"

#include "core/datamodule/dm_hrms.h"
#include "core/users/account_store.h"
#include "platform/ui/guarded_slot.h"
#include "core/widgets/node_drag_tree.h"
#include "platform/text/named_in_question.h"
#include "platform/widgets/shown_choices.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each node keeps its TUserRecord and its NodeKind in column 0 under these two roles.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kImageRoot = 22;
constexpr int kImageGroup = 4;
constexpr int kImageAccount = 2;

const QString kRootText = QStringLiteral("系统登录帐户");
// Put into KnownNames on every load, so no new group or account can take the root's name.
const QString kRootName = QStringLiteral("**");
const QString kAddGroup = QStringLiteral("增加用户组");
const QString kAddAccount = QStringLiteral("增加用户");
const QString kDeleteGroup = QStringLiteral("删除用户组");
const QString kDeleteAccount = QStringLiteral("删除用户");
const QString kErrorCaption = QStringLiteral("错误!");

// Counts an action or a dialog of the window as running for as long as it is.
class OwnScope {
public:
    // Counts nest: two open scopes leave the count at 2, and it drops back only as each one ends.
    explicit OwnScope(int &count) : m_count(count) { ++m_count; }
    ~OwnScope() { --m_count; }
    OwnScope(const OwnScope &) = delete;
    OwnScope &operator=(const OwnScope &) = delete;

private:
    int &m_count;
};

// Sets a flag for the length of a scope.
class FlagScope {
public:
    // Restores the old value instead of clearing it, so a nested scope leaves the flag set until
    // the outermost one ends.
    explicit FlagScope(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

void forEachNode(QTreeWidgetItem *node, const std::function<void(QTreeWidgetItem *)> &visit)
{
    // The node itself is visited first, then its children depth-first; the walks below rely on
    // reaching every descendant.
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        forEachNode(node->child(i), visit);
}

} // namespace

TFmAccount::TFmAccount(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FmAccount"));
    setWindowTitle(QStringLiteral("登录用户管理"));
    buildControls();
    setWindowState(Qt::WindowMaximized);
    RunGuarded([this]() { LoadUsers(); });
    // Just read (or told why not): the first activation does not read again.
    m_keepTreeOnActivate = true;
}

TFmAccount::~TFmAccount() = default;

platform::Database &TFmAccount::db() const { return DMhrms->ADOConnectionHrms; }

void TFmAccount::buildControls()
{
    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    UserTree = new NodeDragTree(this);
    UserTree->setObjectName(QStringLiteral("UserTree"));
    UserTree->setHeaderHidden(true);
    UserTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops come only from this tree itself, and only non-system accounts can be dragged.
    UserTree->acceptDropsFrom([this](const NodeDragTree *source) { return source == UserTree; });
    UserTree->allowDragOf([](const QTreeWidgetItem *node) {
        return Kind(node) == NodeKind::Account && !Record(node).IsSystem;
    });

    SB_Add = makeButton("SB_Add", kAddGroup);
    SB_Delete = makeButton("SB_Delete", kDeleteAccount);
    SB_Rename = makeButton("SB_Rename", QStringLiteral("修改名称"));
    SB_ChangeGroup = makeButton("SB_ChangeGroup", QStringLiteral("更换用户组"));
    CHB_Disable = new QCheckBox(QStringLiteral("禁用帐号"), this);
    CHB_Disable->setObjectName(QStringLiteral("CHB_Disable"));
    SB_Save = makeButton("SB_Save", QStringLiteral("保    存"));
    SB_Cancel = makeButton("SB_Cancel", QStringLiteral("取    消"));
    SB_Exit = makeButton("SB_Exit", QStringLiteral("退    出"));
    Lbl_MoveHelp = new QLabel(QStringLiteral("更换用户组：用鼠标左键按住要移动的用户，拖到目标用户组（或该组的任一用户）上松开，"
                                             "确认后再按“保    存”。"),
                              this);
    Lbl_MoveHelp->setObjectName(QStringLiteral("Lbl_MoveHelp"));
    Lbl_MoveHelp->setWordWrap(true);
    Lbl_MoveHelp->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N_Add = PopupMenu1->addAction(kAddGroup);
    N_Delete = PopupMenu1->addAction(kDeleteAccount);
    N_Rename = PopupMenu1->addAction(QStringLiteral("修改名称"));
    N_Disable = PopupMenu1->addAction(QStringLiteral("禁用帐号"));
    N_Disable->setCheckable(true);

    auto *buttons = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{SB_Add, SB_Delete, SB_Rename, SB_ChangeGroup, CHB_Disable,
                                                       SB_Save, SB_Cancel, SB_Exit, Lbl_MoveHelp})
        buttons->addWidget(w);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(UserTree, 1);
    layout->addLayout(buttons);

    // GuardedSlot ties the handler to this window, and runOwn counts it as running. A dialog it
    // opens therefore does not make the next activation reload the tree.
    const auto own = [this](std::function<void()> handler) {
        return GuardedSlot(this, [this, handler = std::move(handler)]() { runOwn(handler); });
    };
    connect(SB_Add, &QPushButton::clicked, this, own([this]() { SB_AddClick(); }));
    connect(SB_Delete, &QPushButton::clicked, this, own([this]() { SB_DeleteClick(); }));
    connect(SB_Rename, &QPushButton::clicked, this, own([this]() { SB_RenameClick(); }));
    connect(SB_ChangeGroup, &QPushButton::clicked, this, own([this]() { SB_ChangeGroupClick(); }));
    connect(CHB_Disable, &QCheckBox::clicked, this, own([this]() { CHB_DisableClick(); }));
    connect(SB_Save, &QPushButton::clicked, this, own([this]() { SB_SaveClick(); }));
    connect(SB_Cancel, &QPushButton::clicked, this, own([this]() { SB_CancelClick(); }));
    connect(SB_Exit, &QPushButton::clicked, this, own([this]() { SB_ExitClick(); }));
    connect(N_Add, &QAction::triggered, this, own([this]() { SB_AddClick(); }));
    connect(N_Delete, &QAction::triggered, this, own([this]() { SB_DeleteClick(); }));
    connect(N_Rename, &QAction::triggered, this, own([this]() { SB_RenameClick(); }));
    connect(N_Disable, &QAction::triggered, this, own([this]() {
                // The menu item toggles the box itself and then runs the box's handler, so both
                // paths end in the same state.
                CHB_Disable->setChecked(!CHB_Disable->isChecked());
                CHB_DisableClick();
            }));
    platform::readOnCurrentItem(UserTree, this, [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
        runOwn([&]() { currentChanged(current, previous); });
    });
    connect(UserTree, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &pos) { runOwn([&]() { showContextMenu(pos); }); }));
    connect(UserTree, &NodeDragTree::nodeDropped, this,
            GuardedSlot(this, [this](NodeDragTree *, QTreeWidgetItem *dragged, QTreeWidgetItem *target) {
                runOwn([&]() { UserTreeDragDrop(dragged, target); });
            }));
}

// --- records and kinds

TUserRecord TFmAccount::Record(const QTreeWidgetItem *node)
{
    // A null node reads as an empty record, so callers can pass the current item without checking
    // it.
    return node ? node->data(0, kRecordRole).value<TUserRecord>() : TUserRecord{};
}

void TFmAccount::setRecord(QTreeWidgetItem *node, const TUserRecord &record)
{
    node->setData(0, kRecordRole, QVariant::fromValue(record));
}

TFmAccount::NodeKind TFmAccount::Kind(const QTreeWidgetItem *node)
{
    // A null node reads as the root kind.
    return node ? NodeKind(node->data(0, kKindRole).toInt()) : NodeKind::Root;
}

QTreeWidgetItem *TFmAccount::addNode(QTreeWidgetItem *parent, NodeKind kind, const QString &text,
                                     const TUserRecord &record)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(UserTree);
    const int image = kind == NodeKind::Root ? kImageRoot : kind == NodeKind::Group ? kImageGroup : kImageAccount;
    node->setText(0, text);
    node->setData(0, kKindRole, int(kind));
    setListImage(node, 0, image);
    setRecord(node, record);
    return node;
}

bool TFmAccount::isKnown(const QString &name) const
{
    // A linear scan with SameName, so "Sales" counts as known once "sales" is. Groups and accounts
    // share this list, so a new account cannot take a group's name and the other way round.
    for (const QString &known : KnownNames)
        if (AccountStore::SameName(known, name))
            return true;
    return false;
}

bool TFmAccount::NodeChanged(const QTreeWidgetItem *node) const
{
    if (!node)
        return false;
    const TUserRecord d = Record(node);
    // The disable box shows the current node, so this test is only meaningful for the node the box
    // was last filled from. A node added and not yet saved always counts as changed.
    if (node->text(0) != d.Name || CHB_Disable->isChecked() != d.Disabled || d.IsNew)
        return true;
    if (Kind(node) == NodeKind::Account) {
        // An account also counts as changed when its parent's text differs from the group it was
        // read in. This covers a drag to another group and also a rename of its group in the tree.
        const QString parentText = node->parent() ? node->parent()->text(0) : QString();
        if (parentText != d.Group)
            return true;
    }
    return false;
}

// --- loading and selection

void TFmAccount::LoadUsers()
{
    // The read comes before anything is cleared, so a failing read leaves the tree and the pending
    // deletions as they were.
    const QList<AccountStore::AccountRow> rows = AccountStore::LoadAccounts(db());
    // Clearing and rebuilding the tree moves the current item; the flag keeps currentChanged from
    // asking about saves meanwhile.
    FlagScope quiet(m_quiet);
    KnownNames = {kRootName};
    DeleteList.clear();
    DeletedAsRead.clear();
    DeletedGroups.clear();
    UserTree->clear();
    QTreeWidgetItem *root = addNode(nullptr, NodeKind::Root, kRootText, {kRootText, {}, false, false, false, {}});
    QTreeWidgetItem *group = nullptr;
    QString previousGroup;
    QString previousName;
    bool first = true;
    for (const AccountStore::AccountRow &row : rows) {
        // Rows come ordered by group, so a group node is made at the first row and at each change
        // of group. An account with an empty group goes under the last group node made, or at top
        // level when none has been made yet.
        if (!row.group.isEmpty() && (first || row.group != previousGroup)) {
            // Groups read here are marked stored; a group added in the tree is marked stored only
            // once an account is saved into it.
            group = addNode(root, NodeKind::Group, row.group, {row.group, {}, false, false, false, {}, true});
            KnownNames << row.group;
        }
        // Rows repeating the previous name are shown once.
        if (first || row.name != previousName) {
            const bool system = AccountStore::IsSystemAccount(row.name);
            addNode(group, NodeKind::Account, row.name,
                    {row.name, row.group, false, system, row.disabled, row.version});
            // A group holding the system account is marked system too, which keeps SB_DeleteClick
            // from deleting it.
            if (system && group) {
                TUserRecord g = Record(group);
                g.IsSystem = true;
                setRecord(group, g);
            }
            KnownNames << row.name;
        }
        previousGroup = row.group;
        previousName = row.name;
        first = false;
    }
    UserTree->setCurrentItem(root);
    UserTree->expandAll();
    // Called directly because the quiet flag kept currentChanged from setting up the buttons for
    // the root.
    UserTreeChange(root);
}

void TFmAccount::currentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Selection changes made by the code itself pass without any question or save.
    if (m_quiet)
        return;
    // The disable box still shows the node being left.
    if (previous && NodeChanged(previous) && askSaveFirst()) {
        try {
            // A refused save has already been told to the user; the tree is then read again with
            // the edits dropped.
            if (!SaveOrTell(previous)) {
                // The tree is read again once the change of node has settled:
                // its items must outlive the signal that reports it.
                QTimer::singleShot(0, this, GuardedSlot(this, [this] { runOwn([this] { LoadUsers(); }); }));
                return;
            }
        } catch (...) {
            // Not saved: the window stays on the node it shows, with its edit,
            // so that a save takes that node.
            platform::putChoicesBackAfterFailure();
            throw;
        }
    }
    // Also reached when the user declines to save; the box is then refilled from the new node's
    // record.
    UserTreeChange(current);
}

// Counts only the current node's edit and the pending deletions; edits left behind on other nodes
// after a declined save do not enable the buttons.
bool TFmAccount::unsaved() const { return NodeChanged(UserTree->currentItem()) || !DeleteList.isEmpty(); }

bool TFmAccount::askSaveFirst()
{
    return ask({QStringLiteral("请您确定！"), QStringLiteral("您刚才对帐号的改动还未保存，要先保存再进行其它操作吗？"),
                platform::DialogIcon::Question, platform::Yes | platform::No})
           == platform::Yes;
}

void TFmAccount::UserTreeChange(QTreeWidgetItem *node)
{
    // Disabled first and enabled only in the account case, so the root, groups and a null node
    // leave it off.
    CHB_Disable->setEnabled(false);
    if (!node) {
        SB_Rename->setEnabled(false);
        SB_Delete->setEnabled(false);
    } else {
        switch (Kind(node)) {
        case NodeKind::Root:
            SB_Rename->setEnabled(false);
            SB_Delete->setEnabled(false);
            SB_Add->setText(kAddGroup);
            break;
        case NodeKind::Group:
            SB_Rename->setEnabled(true);
            SB_Delete->setEnabled(true);
            SB_Add->setText(kAddAccount);
            SB_Delete->setText(kDeleteGroup);
            break;
        case NodeKind::Account:
            SB_Rename->setEnabled(true);
            SB_Delete->setEnabled(true);
            CHB_Disable->setEnabled(true);
            SB_Add->setText(kAddAccount);
            SB_Delete->setText(kDeleteAccount);
            break;
        }
    }
    // A null node gives an empty record, so the box ends up unchecked.
    CHB_Disable->setChecked(Record(node).Disabled);
    updateSaveButtons();
}

void TFmAccount::updateSaveButtons()
{
    const bool pending = unsaved();
    SB_Save->setEnabled(pending);
    SB_Cancel->setEnabled(pending);
}

// --- editing

void TFmAccount::SB_AddClick()
{
    QTreeWidgetItem *node = UserTree->currentItem();
    if (!node)
        return;
    const bool root = Kind(node) == NodeKind::Root;
    const std::optional<QString> answer =
        input({SB_Add->text(), root ? QStringLiteral("请您输入新增用户组名：  ") : QStringLiteral("请您输入新增用户名：  "), {}});
    if (!answer)
        return;
    const QString name = answer->trimmed();
    // The name is compared, ignoring Latin letter case, against every group and account name read
    // or added, before the blank check.
    if (isKnown(name)) {
        error(QStringLiteral("您输入的名称已经存在，请重新命名后再试！"));
        return;
    }
    if (name.isEmpty()) {
        error(QStringLiteral("您输入了空的字符串，新增功能无法继续！"));
        return;
    }
    // A name added now counts as known, so that it cannot be added twice.
    KnownNames << name;
    if (root) {
        // A new group is only a tree node: nothing is stored for it until an account is saved
        // under it, since groups exist only in their accounts.
        UserTree->setCurrentItem(addNode(node, NodeKind::Group, name, {name, {}, false, false, false, {}}));
        return;
    }
    // When the current node is an account, the new account goes into that account's group.
    QTreeWidgetItem *group = Kind(node) == NodeKind::Group ? node : node->parent();
    const QString groupName = group ? group->text(0) : QString();
    // The record's name stays empty and IsNew is set, so NodeChanged reports the node as changed
    // and SaveNode inserts it.
    QTreeWidgetItem *account = addNode(group, NodeKind::Account, name, {{}, groupName, true, false, false, {}});
    if (group)
        group->setExpanded(true);
    UserTree->setCurrentItem(account);
    updateSaveButtons();
}

void TFmAccount::SB_RenameClick()
{
    QTreeWidgetItem *node = UserTree->currentItem();
    if (!node || Kind(node) == NodeKind::Root)
        return;
    // Only the system account itself is refused here; a group holding it can still be renamed.
    if (Kind(node) == NodeKind::Account && Record(node).IsSystem) {
        error(QStringLiteral("您不能修改系统帐号名"));
        return;
    }
    const std::optional<QString> answer =
        input({QStringLiteral("修改名称"), QStringLiteral("请您输入新的名字： "), node->text(0)});
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty()) {
        error(QStringLiteral("您输入了空的字符串，名称不能修改！"));
        return;
    }
    // Only the node's text changes: the record keeps the stored name, which SaveNode uses to find
    // the row or group.
    node->setText(0, name);
    updateSaveButtons();
}

void TFmAccount::SB_DeleteClick()
{
    QTreeWidgetItem *node = UserTree->currentItem();
    if (!node || Kind(node) == NodeKind::Root)
        return;
    // IsSystem is also set on a group holding the system account, so such a group is refused as
    // well.
    if (Record(node).IsSystem) {
        error(QStringLiteral("您不能删除系统帐号"));
        return;
    }
    const bool account = Kind(node) == NodeKind::Account;
    // A group's accounts, as the tree shows them, go with it.
    QStringList accounts;
    if (!account)
        forEachNode(node, [&accounts](QTreeWidgetItem *n) {
            if (Kind(n) == NodeKind::Account)
                accounts << n->text(0);
        });
    const QString text = account ? QStringLiteral("您确认要删除用户【") + node->text(0) + QStringLiteral("】吗？")
                                 : platform::questionAbout(QStringLiteral("您确认要删除用户组【") + node->text(0)
                                                               + QStringLiteral("】及该组下所有用户吗？"),
                                                           platform::namesInAll(accounts, QStringLiteral("个")));
    if (ask({QStringLiteral("警告！"), text, platform::DialogIcon::Question, platform::Yes | platform::No})
        != platform::Yes)
        return;
    // The stored names: an account renamed in the tree is stored under its old one.
    forEachNode(node, [this](QTreeWidgetItem *n) {
        const TUserRecord d = Record(n);
        // An account added and never saved has nothing stored, so it is simply dropped with its
        // node.
        if (Kind(n) == NodeKind::Account && !d.IsNew) {
            DeleteList << d.Name;
            DeletedAsRead << AccountStore::DeletionAsRead(d.AsRead);
        }
    });
    // A stored group goes whole: every account read in it, wherever the tree
    // now shows it, is known to the window.
    if (!account && Record(node).Stored) {
        AccountStore::RestsOn::DeletedGroup deleted{Record(node).Name, {}};
        forEachNode(UserTree->invisibleRootItem(), [&](QTreeWidgetItem *n) {
            const TUserRecord d = Record(n);
            // The whole tree is searched and matched on the group each account was read in, so an
            // account dragged out of the group since the last load is still listed.
            if (Kind(n) == NodeKind::Account && !d.IsNew && AccountStore::SameName(d.Group, deleted.name))
                deleted.readAccounts << d.Name;
        });
        DeletedGroups << deleted;
    }
    {
        // Deleting the item moves the current item; the flag keeps that move from asking about
        // saves.
        FlagScope quiet(m_quiet);
        delete node;
    }
    // The buttons follow whichever node became current after the delete.
    UserTreeChange(UserTree->currentItem());
}

void TFmAccount::CHB_DisableClick() { updateSaveButtons(); }

// Only shows or hides the help text; accounts actually move by dragging.
void TFmAccount::SB_ChangeGroupClick() { Lbl_MoveHelp->setVisible(!Lbl_MoveHelp->isVisible()); }

bool TFmAccount::UserTreeDragDrop(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    // Every refusal returns false and leaves the tree as it was.
    if (!dragged || Kind(dragged) != NodeKind::Account || Record(dragged).IsSystem)
        return false;
    if (!target || Kind(target) == NodeKind::Root)
        return false;
    // A drop on an account moves the dragged account into that account's group.
    QTreeWidgetItem *group = Kind(target) == NodeKind::Group ? target : target->parent();
    if (!group || Kind(group) != NodeKind::Group || group->text(0) == Record(dragged).Group)
        return false;
    // The question's default button is No.
    if (ask({QStringLiteral("请您确认！"),
             QStringLiteral("您确认要将用户【") + dragged->text(0) + QStringLiteral("】移动到用户组【") + group->text(0)
                 + QStringLiteral("】吗？"),
             platform::DialogIcon::Question, platform::Yes | platform::No, platform::No})
        != platform::Yes)
        return false;
    const bool wasCurrent = UserTree->currentItem() == dragged;
    // Kept before UserTreeChange refills the box from the record, which would lose the unsaved
    // disable choice.
    const bool disabledBox = CHB_Disable->isChecked();
    {
        FlagScope quiet(m_quiet);
        // An account without a group sits at top level and has to be taken out of the tree itself.
        if (QTreeWidgetItem *from = dragged->parent())
            from->removeChild(dragged);
        else
            UserTree->takeTopLevelItem(UserTree->indexOfTopLevelItem(dragged));
        group->addChild(dragged);
        group->setExpanded(true);
        // Inside the quiet scope, so making the moved account current does not ask about saves.
        UserTree->setCurrentItem(dragged);
    }
    UserTreeChange(dragged);
    // The box holds the account's unsaved disable choice; the move keeps it.
    if (wasCurrent)
        CHB_Disable->setChecked(disabledBox);
    updateSaveButtons();
    return true;
}

// --- saving

void TFmAccount::SaveNode(QTreeWidgetItem *node)
{
    using Request = AccountStore::SaveRequest;
    Request request;
    // Every save carries all pending deletions, along with at most one node change.
    request.deletions = DeleteList;
    AccountStore::RestsOn restsOn;
    restsOn.deletedAsRead = DeletedAsRead;
    restsOn.deletedGroups = DeletedGroups;
    const TUserRecord d = Record(node);
    const bool disabled = CHB_Disable->isChecked();
    const QString name = node ? node->text(0).trimmed() : QString();
    const QString parentName = node && node->parent() ? node->parent()->text(0).trimmed() : QString();
    // A group read from the database and not renamed in the tree.
    const bool parentStored = node && node->parent() && Record(node->parent()).Stored
                              && node->parent()->text(0) == Record(node->parent()).Name;
    // A renamed group comes first, then a new account, then a changed account. Anything else, such
    // as the root or an unchanged node, saves only the deletions.
    if (node && Kind(node) == NodeKind::Group && node->text(0) != d.Name) {
        request.kind = Request::Kind::RenameGroup;
        request.storedName = d.Name;
        request.name = name;
    } else if (node && Kind(node) == NodeKind::Account && d.IsNew) {
        request.kind = Request::Kind::InsertAccount;
        request.name = name;
        request.group = parentName;
        request.disabled = disabled;
        restsOn.groupStored = parentStored;
    } else if (node && Kind(node) == NodeKind::Account && NodeChanged(node)) {
        request.kind = Request::Kind::UpdateAccount;
        request.storedName = d.Name;
        request.asRead = d.AsRead;
        request.name = name;
        request.group = parentName;
        request.disabled = disabled;
        restsOn.groupStored = parentStored;
    }
    // A refusal throws here, before the tree is touched, so every record keeps its read values.
    const platform::RowVersion saved = AccountStore::Save(db(), request, restsOn);

    // The tree now knows what is stored.
    switch (request.kind) {
    case Request::Kind::RenameGroup:
        // After a group rename, every stored account read in the old group, wherever the tree
        // shows it, gets the new name in its record and version. Its own later save then checks
        // against the stored value.
        forEachNode(UserTree->invisibleRootItem(), [&](QTreeWidgetItem *n) {
            TUserRecord r = Record(n);
            if (Kind(n) == NodeKind::Account && !r.IsNew && AccountStore::SameName(r.Group, d.Name)) {
                r.Group = name;
                r.AsRead = r.AsRead.withValue(QStringLiteral("uGroup"), name);
                setRecord(n, r);
            }
        });
        break;
    case Request::Kind::InsertAccount:
    case Request::Kind::UpdateAccount:
        break;
    case Request::Kind::Nothing:
        break;
    }
    if (node) {
        TUserRecord stored = Record(node);
        // The name is taken from the text only when something was written, so the root keeps its
        // own record.
        if (request.kind != Request::Kind::Nothing) {
            stored.Name = name;
            node->setText(0, name);
        }
        if (Kind(node) == NodeKind::Account) {
            stored.Group = parentName;
            stored.IsNew = false;
            if (request.kind != Request::Kind::Nothing) {
                stored.AsRead = saved;
                // The account holds its group now.
                if (QTreeWidgetItem *group = node->parent(); group && group->text(0).trimmed() == parentName) {
                    TUserRecord g = Record(group);
                    g.Stored = true;
                    setRecord(group, g);
                }
            }
        }
        stored.Disabled = disabled;
        setRecord(node, stored);
    }
    DeleteList.clear();
    DeletedAsRead.clear();
    DeletedGroups.clear();
    SB_Save->setEnabled(false);
    SB_Cancel->setEnabled(false);
}

bool TFmAccount::SaveOrTell(QTreeWidgetItem *node)
{
    try {
        SaveNode(node);
    } catch (const platform::RecordChangedError &) {
        // Counted while the notice is open, so its activation does not reload the tree.
        OwnScope open(m_ownRunning);
        platform::tell(platform::RecordChangedError::notice());
        return false;
    }
    return true;
}

void TFmAccount::SB_SaveClick()
{
    // Saved or refused, the tree is read again: refused, without the edits.
    SaveOrTell(UserTree->currentItem());
    // Runs after both outcomes: a refused save therefore drops the edits.
    LoadUsers();
    UserTree->setFocus();
}

void TFmAccount::SB_CancelClick() { LoadUsers(); }

void TFmAccount::SB_ExitClick() { close(); }

// --- context menu, dialogs, activation

void TFmAccount::showContextMenu(const QPoint &pos)
{
    // A right-click first makes the item under the pointer current; this can ask about saving the
    // node being left. The menu then mirrors that node's buttons.
    if (QTreeWidgetItem *node = UserTree->itemAt(pos))
        UserTree->setCurrentItem(node);
    N_Add->setText(SB_Add->text());
    N_Add->setEnabled(SB_Add->isEnabled());
    N_Delete->setText(SB_Delete->text());
    N_Delete->setEnabled(SB_Delete->isEnabled());
    N_Rename->setEnabled(SB_Rename->isEnabled());
    N_Disable->setEnabled(CHB_Disable->isEnabled());
    N_Disable->setChecked(CHB_Disable->isChecked());
    // The position comes in viewport coordinates and is mapped to global ones for the popup.
    PopupMenu1->popup(UserTree->viewport()->mapToGlobal(pos));
}

void TFmAccount::error(const QString &text) { ask({kErrorCaption, text, platform::DialogIcon::Error, platform::Ok}); }

platform::DialogButton TFmAccount::ask(const platform::MessageRequest &request)
{
    // Counted while the dialog is open, so the deactivation it causes keeps the tree on return.
    OwnScope open(m_ownRunning);
    return platform::dialogs().message(request);
}

std::optional<QString> TFmAccount::input(const platform::InputRequest &request)
{
    OwnScope open(m_ownRunning);
    return platform::dialogs().input(request);
}

void TFmAccount::runOwn(const std::function<void()> &handler)
{
    // The guard's box of a failure shows while the scope still counts.
    OwnScope running(m_ownRunning);
    RunGuarded(handler);
}

bool TFmAccount::event(QEvent *e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        // For example, ask() opens a box while the count is 1, so the window keeps its tree, and
        // the activation on the box's close uses up the flag.
        m_keepTreeOnActivate = m_ownRunning > 0;
    } else if (e->type() == QEvent::WindowActivate) {
        // Back from another window: what is stored may have changed; edits
        // not saved yet are asked about first, as on leaving a node. Back
        // from a box or question of this window's own action (a failed
        // reload's box included): the tree and its edits stay.
        if (m_keepTreeOnActivate)
            m_keepTreeOnActivate = false;
        else
            runOwn([this]() {
                // The reload drops unsaved edits, so the user is offered a save first, as when
                // leaving a node.
                if (unsaved() && askSaveFirst())
                    SaveOrTell(UserTree->currentItem());
                LoadUsers();
            });
    }
    return QWidget::event(e);
}
