#pragma once

#include "platform/db/row_version.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class NodeDragTree;
class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QStatusBar;
class QTreeWidgetItem;
namespace platform {
class Database;
}

// Grants resource nodes to groups and sets the add, edit and delete flags of
// the resources that have them. Everything is written at once.
class TfrmPower : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPower(QWidget *parent = nullptr);
    ~TfrmPower() override;

    // --- handlers
    void FormCreate();
    void cbGroupChange();
    // Reads the group's rights into the right tree; the group is then the one
    // shown. No group empties the tree.
    void BuildGroupTree(const QString &group);
    // Grants the node of the left tree (the root: everything) to the group.
    void GrantNode(QTreeWidgetItem *allNode);
    // Revokes the node of the right tree and its subtree.
    void RevokeNode(QTreeWidgetItem *groupNode);
    void SB_AddClick();
    void SB_DelClick();
    void SB_CloseClick();
    // A node of one tree dropped on the other.
    void TreeDragDrop(NodeDragTree *source, QTreeWidgetItem *dragged);
    void TV_GroupChange(QTreeWidgetItem *node);
    void SBtn_ModalContrlOKClick();

    QString CurrentGroupName() const;

    // --- controls
    NodeDragTree *TV_All = nullptr;
    NodeDragTree *TV_Group = nullptr;
    QComboBox *cbGroup = nullptr;
    QFrame *Pnl_perControl = nullptr;
    QCheckBox *CB_CanAdd = nullptr;
    QCheckBox *CB_CanMod = nullptr;
    QCheckBox *CB_CanDel = nullptr;
    QPushButton *SBtn_ModalContrlOK = nullptr;
    QPushButton *SB_Add = nullptr;
    QPushButton *SB_Del = nullptr;
    QPushButton *SB_Close = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Codes of the trees' nodes by absolute index; the roots have the empty code.
    QStringList AllCodes;
    QStringList GroupCodes;
    // The group whose rights the right tree shows, once they were read:
    // granting and revoking take its rights, whatever the group box stands on.
    platform::ShownSubject<QString> ShownGroup;
    // The flags row of the node the panel shows, as read: its save writes
    // only over that.
    platform::RowVersion FlagsAsRead;

private:
    platform::Database &db() const;
    void buildControls();
    void buildAllTree();
    bool confirm(const QString &text);
    // The revoke's question, naming the group and the node with every node below it.
    QString revokeQuestion(const QTreeWidgetItem *groupNode) const;
    // A write refused because another copy changed the group or its rights
    // since they were read: one box, then the groups and the group shown (if
    // it still exists) read again.
    void readAgainAfterRefusal();

    bool m_loadingGroups = false;
};

inline QPointer<TfrmPower> frmPower;
