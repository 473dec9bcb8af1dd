/*
 * Shows every resource node in the left tree and the chosen group's granted nodes in the right
 * tree, and moves nodes between them with buttons or drag and drop. Each grant, revoke or flag
 * save goes straight to GroupRights, and the right tree is then rebuilt through BuildGroupTree,
 * the reader registered on ShownGroup. ShownGroup, not the group box, names the group that every
 * write targets. m_loadingGroups keeps changes the code makes to the box from being taken as a
 * choice. A write refused because another copy changed the data reloads the groups and the shown
 * group's tree.
 */
#include "core/rights/frm_power.h"

#include "platform/ui/busy_cursor.h"

#include "core/datamodule/dm_hrms.h"
#include "core/resource_tree.h"
#include "core/rights/group_rights.h"
#include "core/rights/operation_rights.h"
#include "core/rights/resource_code_tree.h"
#include "platform/ui/guarded_slot.h"
#include "core/widgets/node_drag_tree.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/tab_chain.h"
#include "platform/widgets/key_move_click.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// questionAbout completes both questions with the group and, for a revoke, the names of the nodes
// that go.
const QString kGrantQuestion = QStringLiteral("将在“所有可用资源树”中选中的资源节点添加到当前用户组可用资源树里面吗？");
const QString kRevokeQuestion = QStringLiteral("将在“用户组成员可用资源树”中选中的资源节点删除吗？");

} // namespace

TfrmPower::TfrmPower(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPower"));
    setWindowTitle(QStringLiteral("用户组权限设定"));
    buildControls();
    // Rebuilding the right tree marks its group as shown only at the end, so ShownGroup changes
    // only after the rights were read.
    ShownGroup.readBy([this](const QString &group) {
        BuildGroupTree(group);
        return true;
    });
    RunGuarded([this]() { FormCreate(); });
}

TfrmPower::~TfrmPower() = default;

platform::Database &TfrmPower::db() const { return DMhrms->ADOConnectionHrms; }

void TfrmPower::buildControls()
{
    auto makeTree = [this](const char *name, const QString &header) {
        auto *tree = new NodeDragTree(this);
        tree->setObjectName(QString::fromLatin1(name));
        tree->setHeaderLabel(header);
        return tree;
    };
    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    TV_All = makeTree("TV_All", QStringLiteral("所有可用资源树"));
    TV_Group = makeTree("TV_Group", QStringLiteral("已授权用户组成员可用资源树"));
    // Each tree takes drops only from the other: left to right grants, and right to left revokes.
    TV_All->acceptDropsFrom([this](const NodeDragTree *source) { return source == TV_Group; });
    TV_Group->acceptDropsFrom([this](const NodeDragTree *source) { return source == TV_All; });

    cbGroup = new QComboBox(this);
    cbGroup->setObjectName(QStringLiteral("cbGroup"));
    cbGroup->setEditable(false);

    Pnl_perControl = new QFrame(this);
    Pnl_perControl->setObjectName(QStringLiteral("Pnl_perControl"));
    Pnl_perControl->setFrameShape(QFrame::StyledPanel);
    CB_CanAdd = new QCheckBox(QStringLiteral("可新增"), Pnl_perControl);
    CB_CanAdd->setObjectName(QStringLiteral("CB_CanAdd"));
    CB_CanMod = new QCheckBox(QStringLiteral("可编辑"), Pnl_perControl);
    CB_CanMod->setObjectName(QStringLiteral("CB_CanMod"));
    CB_CanDel = new QCheckBox(QStringLiteral("可删除"), Pnl_perControl);
    CB_CanDel->setObjectName(QStringLiteral("CB_CanDel"));
    SBtn_ModalContrlOK = new QPushButton(QStringLiteral("确认"), Pnl_perControl);
    SBtn_ModalContrlOK->setObjectName(QStringLiteral("SBtn_ModalContrlOK"));
    auto *panelLayout = new QHBoxLayout(Pnl_perControl);
    for (QWidget *w : std::initializer_list<QWidget *>{CB_CanAdd, CB_CanMod, CB_CanDel, SBtn_ModalContrlOK})
        panelLayout->addWidget(w);
    // The panel stays hidden until a node of one of the OperationResources is current in the right
    // tree.
    Pnl_perControl->hide();

    SB_Add = makeButton("SB_Add", QStringLiteral("添加(&A)"));
    SB_Del = makeButton("SB_Del", QStringLiteral("删除(&D)"));
    SB_Close = makeButton("SB_Close", QStringLiteral("关闭(&C)"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("选择用户组以后，按住鼠标左键可以从[左面]的所有可用资源树中将可用节点"
                                                    "拖动到[右面]用户组成员可用资源树中"),
                                     StatusBar1),
                          1);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(new QLabel(QStringLiteral("授权====>"), this));
    middle->addWidget(SB_Add);
    middle->addSpacing(16);
    middle->addWidget(new QLabel(QStringLiteral("<====取消"), this));
    middle->addWidget(SB_Del);
    middle->addSpacing(16);
    middle->addWidget(SB_Close);
    middle->addStretch();

    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("待授权用户组："), this));
    groupRow->addWidget(cbGroup, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(groupRow);
    right->addWidget(Pnl_perControl);
    right->addWidget(TV_Group, 1);

    auto *trees = new QHBoxLayout;
    trees->addWidget(TV_All, 1);
    trees->addLayout(middle);
    trees->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(trees, 1);
    layout->addWidget(StatusBar1);
    // Tab goes column by column: all resources, the buttons between the
    // trees, then the group and its resources.
    platform::setTabChain({TV_All, SB_Add, SB_Del, SB_Close, cbGroup, CB_CanAdd, CB_CanMod, CB_CanDel,
                           SBtn_ModalContrlOK, TV_Group});
    resize(760, 560);

    // Filling the box from code sets m_loadingGroups, so only other changes of the box rebuild the
    // right tree.
    platform::readOnChoice(cbGroup, this, [this]() {
        if (!m_loadingGroups)
            cbGroupChange();
    });
    connect(SB_Add, &QPushButton::clicked, this, GuardedSlot(this, [this]() { SB_AddClick(); }));
    connect(SB_Del, &QPushButton::clicked, this, GuardedSlot(this, [this]() { SB_DelClick(); }));
    connect(SB_Close, &QPushButton::clicked, this, GuardedSlot(this, [this]() { SB_CloseClick(); }));
    connect(SBtn_ModalContrlOK, &QPushButton::clicked, this, GuardedSlot(this, [this]() { SBtn_ModalContrlOKClick(); }));
    platform::readOnCurrentItem(TV_Group, this, [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
        RunGuarded([&]() { TV_GroupChange(current); });
    });
    // Both trees report drops to TreeDragDrop, which tells a grant from a revoke by the source
    // tree.
    for (NodeDragTree *tree : {TV_All, TV_Group})
        connect(tree, &NodeDragTree::nodeDropped, this, GuardedSlot(this, [this](NodeDragTree *source, QTreeWidgetItem *dragged) {
            RunGuarded([&]() { TreeDragDrop(source, dragged); });
        }));
}

void TfrmPower::FormCreate()
{
    {
        const QStringList groups = GroupRights::Groups(db());
        // The flag stops the box's handler from reading rights while the box is refilled.
        m_loadingGroups = true;
        cbGroup->clear();
        cbGroup->addItems(groups);
        m_loadingGroups = false;
    }
    buildAllTree();
    // The first group, if any, is chosen and its tree is read explicitly. With no groups, index -1
    // gives an empty name and so an empty right tree.
    cbGroup->setCurrentIndex(cbGroup->count() > 0 ? 0 : -1);
    BuildGroupTree(CurrentGroupName());
}

void TfrmPower::buildAllTree()
{
    const QList<ModuleNode> nodes = ResourceTree::AllNodes(db());
    // The builder clears TV_All and AllCodes and starts both with the root, so a node's index in
    // AllCodes matches its absolute index. AllNodes returns parents before children, which lets
    // each node find its parent.
    ResourceCodeTree builder(TV_All, AllCodes);
    for (const ModuleNode &node : nodes)
        builder.add(node.code, node.name, node.icon);
    TV_All->expandAll();
    TV_All->setCurrentItem(builder.root());
}

QString TfrmPower::CurrentGroupName() const { return cbGroup->currentIndex() >= 0 ? cbGroup->currentText() : QString(); }

void TfrmPower::cbGroupChange()
{
    try {
        BuildGroupTree(CurrentGroupName());
    } catch (...) {
        // The tree still shows the group it showed: so does the box.
        m_loadingGroups = true;
        // If no group was shown, or the shown group is no longer in the box, the index is -1 and
        // the box is left blank.
        cbGroup->setCurrentIndex(ShownGroup.isShown() ? cbGroup->findText(*ShownGroup, Qt::MatchExactly) : -1);
        m_loadingGroups = false;
        throw;
    }
}

void TfrmPower::BuildGroupTree(const QString &group)
{
    if (group.isEmpty()) { // no group, no tree
        TV_Group->clear();
        GroupCodes.clear();
        // Clearing ShownGroup leaves grants and revokes with no group to write to.
        ShownGroup.clear();
        return;
    }
    const QList<ModuleNode> modules = ResourceTree::AllNodes(db());
    const QStringList granted = GroupRights::GrantedCodes(db(), group);
    ResourceCodeTree builder(TV_Group, GroupCodes);
    for (const QString &code : granted) {
        QString name = code; // a code missing from the resource tree shows itself
        int icon = 0;
        // This is a linear search for each granted code: the cost grows with granted codes times
        // modules.
        for (const ModuleNode &m : modules)
            if (m.code == code) {
                name = m.name;
                icon = m.icon;
                break;
            }
        builder.add(code, name, icon);
    }
    TV_Group->expandAll();
    // The group becomes the shown one only after the whole tree was built, so a failed read keeps
    // the previous ShownGroup.
    ShownGroup.shown(group);
}

void TfrmPower::GrantNode(QTreeWidgetItem *allNode)
{
    // The group comes from ShownGroup, not the box, so the grant goes to the group whose tree is
    // on screen.
    const QString group = *ShownGroup;
    if (!allNode || group.isEmpty())
        return;
    try {
        // TreeNodeCode finds the node's code by its index in AllCodes; the root gives the empty
        // code, which grants every node.
        GroupRights::Grant(db(), group, TDMhrms::TreeNodeCode(AllCodes, allNode));
    } catch (const platform::RecordChangedError &) {
        readAgainAfterRefusal();
        return;
    }
    ShownGroup.readAgain(); // the group granted to, whatever the box stands on
}

void TfrmPower::RevokeNode(QTreeWidgetItem *groupNode)
{
    const QString group = *ShownGroup;
    if (!groupNode || group.isEmpty())
        return;
    // Revoke compares the stored subtree with the one shown here and refuses on any difference, so
    // only the nodes named in the question are removed.
    const QString code = TDMhrms::TreeNodeCode(GroupCodes, groupNode);
    try {
        GroupRights::Revoke(db(), group, code, GroupRights::SubtreeCodes(GroupCodes, code));
    } catch (const platform::RecordChangedError &) {
        readAgainAfterRefusal();
        return;
    }
    ShownGroup.readAgain();
}

void TfrmPower::readAgainAfterRefusal()
{
    platform::tell(platform::RecordChangedError::notice());
    const QStringList groups = GroupRights::Groups(db());
    // indexOf gives -1 when the shown group is gone, which leaves the box blank and the right tree
    // empty.
    const int shownAt = ShownGroup.isShown() ? int(groups.indexOf(*ShownGroup)) : -1;
    m_loadingGroups = true;
    cbGroup->clear();
    cbGroup->addItems(groups);
    cbGroup->setCurrentIndex(shownAt);
    m_loadingGroups = false;
    // A group gone is not replaced by another: nothing is granted to a
    // group the user did not choose.
    BuildGroupTree(shownAt >= 0 ? groups.at(shownAt) : QString());
}

QString TfrmPower::revokeQuestion(const QTreeWidgetItem *groupNode) const
{
    QStringList names;
    // Collects the node's text, then each child's subtree depth first, so the node comes before
    // everything below it; std::function lets the lambda call itself.
    const std::function<void(const QTreeWidgetItem *)> collect = [&](const QTreeWidgetItem *node) {
        names << node->text(0);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    };
    collect(groupNode);
    return platform::questionAbout(kRevokeQuestion, QStringLiteral("用户组【") + *ShownGroup + QStringLiteral("】：")
                                                        + platform::namesInAll(names, QStringLiteral("项")));
}

bool TfrmPower::confirm(const QString &text)
{
    return platform::ask(QStringLiteral("提示"), text, platform::DialogIcon::Question, platform::Yes | platform::No)
           == platform::Yes;
}

// An empty shown group stops before the question is asked.
void TfrmPower::SB_AddClick()
{
    // Without a group's rights shown there is no group to grant to.
    if (TV_All->currentItem() && !ShownGroup->isEmpty()
        && confirm(platform::questionAbout(kGrantQuestion, QStringLiteral("用户组【") + *ShownGroup + QStringLiteral("】"))))
        GrantNode(TV_All->currentItem());
}

// The question names every node in the current node's subtree before anything is revoked.
void TfrmPower::SB_DelClick()
{
    if (TV_Group->currentItem() && confirm(revokeQuestion(TV_Group->currentItem())))
        RevokeNode(TV_Group->currentItem());
}

void TfrmPower::SB_CloseClick() { close(); }

void TfrmPower::TreeDragDrop(NodeDragTree *source, QTreeWidgetItem *dragged)
{
    // A drop from the left tree grants at once, without a question; a drop from the right tree
    // asks first, as the delete button does.
    if (source == TV_All)
        GrantNode(dragged);
    else if (source == TV_Group && dragged && confirm(revokeQuestion(dragged)))
        RevokeNode(dragged);
}

void TfrmPower::TV_GroupChange(QTreeWidgetItem *node)
{
    // A null node, as after the tree is cleared, hides the panel.
    const QString code = node ? TDMhrms::TreeNodeCode(GroupCodes, node) : QString();
    const bool withFlags = node && GroupRights::OperationResources().contains(code);
    Pnl_perControl->setVisible(withFlags);
    // The row version is dropped before reading, so a save never writes against the row of an
    // earlier node.
    FlagsAsRead = {};
    if (!withFlags)
        return;
    OperationRights rights;
    try {
        // The node is of the group shown.
        rights = ReadOperationRights(db(), code, *ShownGroup, &FlagsAsRead);
    } catch (const platform::DbError &) {
        platform::tell(RightsAccessError());
        return;
    }
    // Without a row the boxes keep what they show.
    if (!rights.found)
        return;
    // Only the value 1 checks a box; any other value clears it.
    CB_CanAdd->setChecked(rights.iNew == 1);
    CB_CanMod->setChecked(rights.iEdit == 1);
    CB_CanDel->setChecked(rights.iDelete == 1);
}

void TfrmPower::SBtn_ModalContrlOKClick()
{
    QTreeWidgetItem *node = TV_Group->currentItem();
    if (!node)
        return;
    bool saved = true;
    bool refused = false;
    {
        // The busy cursor covers only the write, so it is gone before any message box that
        // follows.
        platform::BusyCursor busy;
        try {
            GroupRights::SaveOperationFlags(db(), *ShownGroup, TDMhrms::TreeNodeCode(GroupCodes, node),
                                            CB_CanAdd->isChecked(), CB_CanMod->isChecked(), CB_CanDel->isChecked(),
                                            FlagsAsRead);
        } catch (const platform::RecordChangedError &) {
            refused = true;
        } catch (const platform::DbError &) {
            saved = false;
        }
    }
    // A refusal reloads the groups and rights so that the user sees the data as stored.
    if (refused) {
        readAgainAfterRefusal();
        return;
    }
    if (!saved) {
        platform::tell(RightsAccessError());
        return;
    }
    platform::notice(QStringLiteral("提示"), QStringLiteral("保存成功！"));
}
