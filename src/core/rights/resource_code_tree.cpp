/*
 * Fills a QTreeWidget from codes given in code order and keeps a parallel list of codes whose
 * indexes match the items' absolute indexes. The constructor clears both and adds a root with the
 * empty code. m_slots holds, at index level+1, the newest node of each level on the current path,
 * and add takes a new node's parent from it.
 */
#include "core/rights/resource_code_tree.h"

#include "core/datamodule/dm_hrms.h"

#include <QTreeWidget>

namespace {

void setImages(QTreeWidgetItem *node, int image)
{
    node->setData(0, TDMhrms::ImageIndexRole, image);
    node->setData(0, ResourceCodeTree::selectedImageRole(), ResourceCodeTree::SelectedImage);
    // Without DMhrms, only the image indices are stored and no icon is set.
    if (!DMhrms)
        return;
    QIcon icon = DMhrms->ilCommon.icon(image);
    const QSize size = DMhrms->ilCommon.size();
    icon.addPixmap(DMhrms->ilCommon.icon(ResourceCodeTree::SelectedImage).pixmap(size), QIcon::Selected);
    node->setIcon(0, icon);
}

} // namespace

int ResourceCodeTree::selectedImageRole() { return TDMhrms::ImageIndexRole + 1; }

ResourceCodeTree::ResourceCodeTree(QTreeWidget *tree, QStringList &codes) : m_tree(tree), m_codes(codes)
{
    m_tree->clear();
    m_codes.clear();
    m_root = new QTreeWidgetItem(m_tree);
    m_root->setText(0, QStringLiteral("首页"));
    setImages(m_root, RootImage);
    m_codes.append(QString());
    m_slots.assign(2, nullptr);
    m_slots[1] = m_root;
}

QTreeWidgetItem *ResourceCodeTree::slot(int index) const
{
    return index >= 0 && index < int(m_slots.size()) ? m_slots[std::size_t(index)] : nullptr;
}

QTreeWidgetItem *ResourceCodeTree::add(const QString &code, const QString &text, int image)
{
    // Example: after "01" and "0101", adding "02" (level 1) takes slot 1, the root, and cuts the
    // slots back to the new node. Adding "0301" then falls back to the root, because the code "02"
    // of slot 2 is not its prefix.
    const int level = int(code.size()) / 2;
    QTreeWidgetItem *parent = slot(level);
    if (!parent || !code.startsWith(TDMhrms::TreeNodeCode(m_codes, parent)))
        parent = m_root;
    auto *node = new QTreeWidgetItem(parent);
    node->setText(0, text);
    setImages(node, image);
    m_codes.append(code);
    // The slots hold the path to the newest node and nothing else.
    m_slots.resize(std::size_t(std::max(level + 2, 2)), nullptr);
    if (parent == m_root)
        std::fill(m_slots.begin() + 2, m_slots.end(), nullptr);
    if (level >= 1)
        m_slots[std::size_t(level + 1)] = node;
    return node;
}
