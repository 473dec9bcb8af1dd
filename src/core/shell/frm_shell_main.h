#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TShellWebPane;

// The program's main window: the resource tree of the user's group, the page
// pane, the command box, menus, top bar, status bar and tray icon. Closing it
// ends the program.
struct GrantedTree;

class TfrmShellMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmShellMain(QWidget *parent = nullptr);
    ~TfrmShellMain() override;

    // First show: login, panels, tree, task list, start page, reminders.
    // False when the login was cancelled (the window then closes).
    bool FormShow();

    // Menus, panes, bars and tray icon. The window is built without them so
    // that the login dialog comes up first: FormShow builds them once that
    // dialog has painted, and after the login at the latest. A second call
    // does nothing.
    void BuildPanes();

    void BuildResourceTree();
    void FillResourceTree(QTreeWidgetItem *root, const GrantedTree &granted);
    void RunResource(const QString &code);
    void SetCurrentModule(const QString &code);
    void LoadTaskList();
    void RunCommandBox();
    QString ReadRegValue(const QString &name);
    void WriteRegValue(const QString &name, const QString &value);

    void TreeView1Click(QTreeWidgetItem *item);
    void TreeView1DblClick(QTreeWidgetItem *item);
    void ShowStartPage();
    void MN_ExitClick();
    void MN_ModPwdClick();
    void MN_HelpClick();
    // A page of the user manual, in the system's browser.
    void OpenManualPage(const QString &path);
    void MN_AboutClick();
    void MN_SkinClick();
    void ToggleNavPanel();
    void ToggleTaskPanel();
    void ToggleStatusBar();
    void ToggleTopBar();

    // Internal messages: the viewer (followed by the write dialog when the
    // user wants to reply) and the write dialog.
    void btnViewMsgClick();
    void btnWriteMsgClick();

    // Common tasks (the list lvTask and its context menu).
    void lvTaskDblClick(QListWidgetItem *item);
    void lvTaskDragDrop(QTreeWidgetItem *node);   // a tree node dropped onto the list
    void TreeView1DragDrop(QListWidgetItem *task); // a task dropped onto the tree
    void TreeView1StartDrag();
    void lvTaskStartDrag();
    void MN_AddTaskClick();
    void MN_DeleteTaskClick();
    void btnAddItemClick();

    QStringList GrantedCodes;
    QString LastTreePage;
    int SkinIndex = -1;

    // The dispatcher the window hands modules to (tests put a double here).
    std::function<void(const QString &formName, const QString &nodeId)> OpenModule;

    QWidget *pnlNav = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *Lbl_Loginuser = nullptr;
    QToolButton *btnAddItem = nullptr;
    QListWidget *lvTask = nullptr;
    QMenu *PopupMenuTask = nullptr;
    QAction *MN_AddTask = nullptr;
    QAction *MN_DeleteTask = nullptr;
    QComboBox *cbCommand = nullptr;
    TShellWebPane *WebBrowser1 = nullptr;
    QWidget *Pnl_Top = nullptr;
    QPushButton *btnViewMsg = nullptr;
    QPushButton *btnWriteMsg = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QAction *MN_NavPanel = nullptr;
    QAction *MN_StatusBar = nullptr;
    QAction *MN_TopBar = nullptr;
    QAction *MN_TaskPanel = nullptr;
    QSystemTrayIcon *TrayIcon = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QWidget *buildNavPanel();
    QWidget *buildTaskPanel();
    QWidget *buildAddressBar();
    QWidget *buildTopBar();
    void buildStatusBar();
    void buildTrayIcon();
    void setNavPanelVisible(bool visible);
    void setTaskPanelVisible(bool visible);
    void setUpTaskPanel();
    // A change of the tasks refused because another copy changed them since
    // the panel was read: one box, then the panel read again.
    void readTasksAgainAfterRefusal();
    bool taskDragEvent(QObject *watched, QEvent *event);
    void openTreeNodeByKey(QTreeWidgetItem *item);
    void buildPanesOnceADialogHasPainted();
    bool m_firstShowDone = false;
    bool m_panesBuilt = false;
    QPointer<QObject> m_paneWatcher;
};

inline QPointer<TfrmShellMain> frmShellMain;
// The window's copies of the logged-in user and group.
inline QString ShellUser;
inline QString ShellGroup;

// The program's about box.
class TFmAbout0;
