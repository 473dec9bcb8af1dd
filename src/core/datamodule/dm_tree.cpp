// Department tree and code-prefix trees of the data module.
#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"

#include "platform/ui/dialogs.h"

#include <QTreeWidget>
#include <array>

namespace {

constexpr int kImageDepartment = 32;
constexpr int kImageCode = 4;

// One node per tree level while a tree is built: a code of L characters hangs
// under the slot L div 2 and becomes the slot L div 2 + 1. Slots 1 to 25 are
// used, as codes have at most 24 levels of two characters.
class LevelSlots {
public:
    QTreeWidgetItem *at(int slot) const { return inRange(slot) ? m_nodes[std::size_t(slot)] : nullptr; }
    void put(int slot, QTreeWidgetItem *node)
    {
        if (inRange(slot))
            m_nodes[std::size_t(slot)] = node;
    }

private:
    static bool inRange(int slot) { return slot >= 1 && slot <= 25; }
    std::array<QTreeWidgetItem *, 26> m_nodes{};
};

QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, int image)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    setListImage(node, 0, image);
    return node;
}

int subtreeSize(const QTreeWidgetItem *node)
{
    int size = 1;
    for (int i = 0; i < node->childCount(); ++i)
        size += subtreeSize(node->child(i));
    return size;
}

} // namespace

bool TDMhrms::BuildDeptTree(QTreeWidget *tree, QStringList &codes, bool beepOnFailure)
{
    ADOQueryOA1.setSql(QStringLiteral("select sDeptNo,sDept from sthrDept ORDER BY sDeptNo"));
    if (!ADOQueryOA1.tryOpen()) {
        if (beepOnFailure)
            platform::dialogs().beep();
        platform::dialogs().message({DbMessages::ErrorCaption, QStringLiteral("打开数据库出现错误！"),
                                     platform::DialogIcon::None, platform::Ok});
        return false;
    }
    tree->clear();
    codes.clear();
    LevelSlots levels;
    ADOQueryOA1.forEachRow([&] {
        codes.append(ADOQueryOA1.asString(QStringLiteral("sDeptNo")));
        const int level = int(codes.constLast().size()) / 2;
        QTreeWidgetItem *node =
            addNode(tree, levels.at(level), ADOQueryOA1.asString(QStringLiteral("sDept")), kImageDepartment);
        levels.put(level + 1, node);
    });
    ADOQueryOA1.close();
    return true;
}

void TDMhrms::FillCodeTree(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &codeField,
                           const QString &textField, const QString &sql, QStringList &codes)
{
    // No handler here: a failing statement reaches the caller, the tree as
    // it was. Once the rows are read they replace what a whole tree showed.
    ADOQueryHrm1.close();
    ADOQueryHrm1.setSql(sql);
    ADOQueryHrm1.open();
    if (!parent) {
        tree->clear();
        codes.clear();
    }
    LevelSlots levels;
    ADOQueryHrm1.forEachRow([&] {
        const QString code = ADOQueryHrm1.asString(codeField);
        codes.append(code);
        const int level = int(code.size()) / 2;
        QTreeWidgetItem *under = parent;
        if (QTreeWidgetItem *candidate = levels.at(level)) {
            const QString candidateCode = TreeNodeCode(codes, candidate);
            if (code.startsWith(candidateCode))
                under = candidate;
        }
        QTreeWidgetItem *node = addNode(tree, under, ADOQueryHrm1.asString(textField), kImageCode);
        levels.put(level + 1, node);
    });
    ADOQueryHrm1.close();
}

int TDMhrms::TreeAbsoluteIndex(const QTreeWidgetItem *node)
{
    if (!node)
        return -1;
    int index = 0;
    const QTreeWidgetItem *parent = node->parent();
    if (parent)
        index = TreeAbsoluteIndex(parent) + 1;
    const QTreeWidget *tree = node->treeWidget();
    const int position = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem *>(node))
                                : (tree ? tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(node)) : 0);
    for (int i = 0; i < position; ++i)
        index += subtreeSize(parent ? parent->child(i) : tree->topLevelItem(i));
    return index;
}

QString TDMhrms::TreeNodeCode(const QStringList &codes, const QTreeWidgetItem *node)
{
    return codes.value(TreeAbsoluteIndex(node));
}
