#pragma once

#include <QDialog>
#include <QStringList>

class NodeDragTree;
class QPushButton;
class QTreeWidgetItem;

// Picks the recipients of a message: the accounts, all of them or by group,
// on the left; the chosen ones on the right.
class TfrmSelectUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectUser(QWidget *parent = nullptr);

    // The caller's recipients, one item each (group column empty).
    void SetUsers(const QStringList &users);
    // The captions of the list, in list order.
    QStringList Users() const;

    void tvUserExpanding(QTreeWidgetItem *node);
    void btnAddClick();
    void btnDelClick();
    // A tree node dropped onto the list, and list items dropped onto the tree.
    void lvUsersDragDrop(QTreeWidgetItem *node);
    void tvUserDragDrop();
    void UpdateButtons();

    static constexpr int GroupImage = 0;
    static constexpr int AccountImage = 1;

    NodeDragTree *tvUser = nullptr;
    NodeDragTree *lvUsers = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void fillTree();
    void addUser(QTreeWidgetItem *node);
};
