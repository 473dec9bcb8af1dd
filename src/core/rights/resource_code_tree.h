#pragma once

#include <QStringList>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// Builds a resource tree under a root "首页" whose code is empty, keeping the
// tree's code list in step with the nodes (the code of the node at absolute
// index i is at position i). A code of L characters hangs under the last node
// of L - 2 characters when that node's code begins it, otherwise under the
// root, so that nodes are always appended in depth-first order.
class ResourceCodeTree {
public:
    static constexpr int SelectedImage = 27;
    static constexpr int RootImage = 0;

    // Empties the tree and the list and adds the root.
    ResourceCodeTree(QTreeWidget *tree, QStringList &codes);

    QTreeWidgetItem *root() const { return m_root; }
    QTreeWidgetItem *add(const QString &code, const QString &text, int image);

    // The role under which a node keeps its selected image number.
    static int selectedImageRole();

private:
    QTreeWidgetItem *slot(int index) const;

    QTreeWidget *m_tree;
    QStringList &m_codes;
    QTreeWidgetItem *m_root;
    std::vector<QTreeWidgetItem *> m_slots; // index = level slot
};
