#pragma once

#include "core/users/account_store.h"
#include "core/users/user_record.h"
#include "platform/ui/dialogs.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class NodeDragTree;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
namespace platform {
class Database;
}

// Accounts and groups as a tree: edits are made in the tree and written when
// the user saves. Single instance, modeless, maximised.
class TFmAccount : public QWidget {
    Q_OBJECT
public:
    enum class NodeKind { Root, Group, Account };

    explicit TFmAccount(QWidget *parent = nullptr);
    ~TFmAccount() override;

    // --- handlers
    void LoadUsers();
    void UserTreeChange(QTreeWidgetItem *node);
    void SB_AddClick();
    void SB_DeleteClick();
    void SB_RenameClick();
    void SB_ChangeGroupClick();
    void CHB_DisableClick();
    void SB_SaveClick();
    void SB_CancelClick();
    void SB_ExitClick();
    // Dropping `dragged` on `target` (nullptr: outside every node). True when
    // the account moved.
    bool UserTreeDragDrop(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    // Writes the node's own change and the deletion list (no reload).
    void SaveNode(QTreeWidgetItem *node);
    // SaveNode, where another copy's change of what the save rests on (see
    // AccountStore::Save) refuses it: one box and nothing stored; false then,
    // and the caller reads the tree again, dropping the edits.
    bool SaveOrTell(QTreeWidgetItem *node);

    bool NodeChanged(const QTreeWidgetItem *node) const;
    static TUserRecord Record(const QTreeWidgetItem *node);
    static NodeKind Kind(const QTreeWidgetItem *node);

    // --- controls
    NodeDragTree *UserTree = nullptr;
    QPushButton *SB_Add = nullptr;
    QPushButton *SB_Delete = nullptr;
    QPushButton *SB_Rename = nullptr;
    QPushButton *SB_ChangeGroup = nullptr;
    QCheckBox *CHB_Disable = nullptr;
    QPushButton *SB_Save = nullptr;
    QPushButton *SB_Cancel = nullptr;
    QPushButton *SB_Exit = nullptr;
    QLabel *Lbl_MoveHelp = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N_Add = nullptr;
    QAction *N_Delete = nullptr;
    QAction *N_Rename = nullptr;
    QAction *N_Disable = nullptr;

    // Names loaded ("**" for the root, then groups and accounts) and stored
    // accounts removed in the tree since the last load.
    QStringList KnownNames;
    QStringList DeleteList;
    // What the deletions rest on, as read (see AccountStore::SaveRequest).
    QList<platform::RowVersion> DeletedAsRead;
    QList<AccountStore::RestsOn::DeletedGroup> DeletedGroups;

protected:
    bool event(QEvent *e) override;

private:
    platform::Database &db() const;
    void buildControls();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, NodeKind kind, const QString &text, const TUserRecord &record);
    static void setRecord(QTreeWidgetItem *node, const TUserRecord &record);
    bool isKnown(const QString &name) const;
    // Edits a save would write: the current node's change or a deletion.
    bool unsaved() const;
    // Whether the user has the edits saved before going on.
    bool askSaveFirst();
    void updateSaveButtons();
    void currentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void showContextMenu(const QPoint &pos);
    void error(const QString &text);
    platform::DialogButton ask(const platform::MessageRequest &request);
    std::optional<QString> input(const platform::InputRequest &request);
    // Runs a handler of the window guarded: every box it shows, the guard's
    // own included, belongs to the window.
    void runOwn(const std::function<void()> &handler);

    bool m_quiet = false; // selection moves made by the window itself
    int m_ownRunning = 0; // actions and dialogs of this window now running
    // The window was left for one of its own boxes (or has just read the
    // tree): the next activation reads nothing.
    bool m_keepTreeOnActivate = false;
};

inline QPointer<TFmAccount> FmAccount;
