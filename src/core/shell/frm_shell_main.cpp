/*
 * Builds and runs the program's main window: a tree of the modules the signed-in group may use, a
 * task panel, an address box and a web pane, framed by menus, a top bar, a status bar and a tray
 * icon. The first show defers FormShow, which runs the login and then builds the panes once.
 * BuildPanes is guarded by m_panesBuilt and may already have run while the login dialog was
 * painting. FormShow then loads the tree and the task list and opens the start page. Tree double
 * clicks, Enter keys, page links and '>'-prefixed address entries all end in RunResource, which
 * checks GrantedCodes, records the module in tLogin and calls OpenModule. Panel visibility and the
 * skin are kept in registry values read at startup, and the destructor marks the user offline.
 */
#include "core/shell/frm_shell_main.h"

#include "platform/ui/busy_cursor.h"

#include "core/datamodule/dm_hrms.h"
#include "core/login/frm_login.h"
#include "core/login/frm_mod_pwd.h"
#include "core/messages/message_dialogs.h"
#include "core/resource_tree.h"
#include "core/shell/fm_about.h"
#include "core/shell/granted_tree.h"
#include "core/shell/skins.h"
#include "core/shell/web_pane.h"
#include "platform/db/db_error.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role that holds a node's resource code; FillResourceTree stores it and the click
// handlers read it back.
constexpr int CodeRole = Qt::UserRole;
// Registry group whose value names are the addresses typed into the address box; RunCommandBox
// adds to it and BuildPanes loads it back into the list.
const QString kTypedUrl = QStringLiteral("TypedURL");

// Fixed entries placed at the top of the address list, before the typed ones.
QStringList presetAddresses()
{
    return {platform::ProgramFolder::file(QStringLiteral("start.html")),
            platform::ProgramFolder::file(QStringLiteral("calventoweb/modules.html")),
            platform::ProgramFolder::file(QStringLiteral("calventoweb/help.html"))};
}

// The user manual: HTML pages in their own folder next to the program.
QString manualFolder() { return platform::ProgramFolder::file(QStringLiteral("manual")); }

// Runs an action once, after the first paint of a window other than the one
// given (the login dialog) has been drawn, then removes itself.
class AfterOtherWindowPainted final : public QObject {
public:
    // Parented to the window, so it is destroyed with it if no other window ever paints; the
    // filter is application-wide so it sees paints of every widget.
    AfterOtherWindowPainted(QWidget *own, std::function<void()> action)
        : QObject(own), m_own(own), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returns false on every path, so the watched paint always goes ahead.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // A paint counts by its top-level window, so a child widget inside the login dialog
        // triggers it just as the dialog's own frame does.
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (window == m_own)
            return false;
        // Removed before the action is queued, so a later paint cannot schedule it again; the
        // zero-delay singleShot runs the action from the event loop, outside this paint, with
        // m_own as its context.
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, m_own, m_action);
        deleteLater();
        return false;
    }

private:
    QWidget *m_own;
    std::function<void()> m_action;
};

// Small flat "×" button that closes the nav and task panels; the caller connects its click.
QToolButton *closeButton(QWidget *parent, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("×"));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TfrmShellMain::TfrmShellMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmShellMain"));
    setWindowTitle(QStringLiteral("Calvento 人事工资管理"));
    // The CJK families are tried first, with the application's own family as the last fallback;
    // the size is fixed in pixels rather than points.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    font.setPixelSize(12);
    setFont(font);
    // OpenModule is a callable member, so every module opened here (from the tree, the address box
    // or the auto-open in FormShow) goes through DMhrms->OpenModule.
    OpenModule = [](const QString &formName, const QString &nodeId) { DMhrms->OpenModule(formName, nodeId); };

    // Skin of the last session.
    const QString skin = ReadRegValue(QStringLiteral("myskini"));
    // A stored value such as "3" gives SkinIndex 3; one that is not a number gives -1, which is
    // passed to ApplySkin and later to NextSkin as is.
    bool numeric = false;
    const int index = skin.toInt(&numeric);
    SkinIndex = numeric ? index : -1;
    ApplySkin(SkinIndex);

    // The 800x600 geometry is what the window returns to when it is no longer maximized.
    setGeometry(0, 0, 800, 600);
    setWindowState(Qt::WindowMaximized);

    const QString iconStrip = platform::ProgramFolder::file(QStringLiteral("Icons.bmp"));
    // The icon strip is optional: without the file, or without DMhrms, nothing is loaded into
    // ilCommon.
    if (QFile::exists(iconStrip) && DMhrms)
        DMhrms->ilCommon.loadStrip(iconStrip);
}

void TfrmShellMain::BuildPanes()
{
    // BuildPanes can be reached twice, from the paint watcher during login and again from
    // FormShow; the flag makes the second call return at once.
    if (m_panesBuilt)
        return;
    m_panesBuilt = true;
    // Removes the paint watcher set up by buildPanesOnceADialogHasPainted, so it does not call
    // BuildPanes again.
    delete m_paneWatcher;
    buildMenus();
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildAddressBar());
    WebBrowser1 = new TShellWebPane(right);
    // Resource links in pages go through RunResource and so through the same grant check as the
    // tree; pages the pane reports for the manual folder are opened by OpenManualPage.
    WebBrowser1->onResourceLink = [this](const QString &code) { RunResource(code); };
    WebBrowser1->onStatusText = [this](const QString &text) { StatusPanel1->setText(text); };
    WebBrowser1->setOutsideFolder(manualFolder());
    WebBrowser1->onOutsidePage = [this](const QString &path) { OpenManualPage(path); };
    rightLayout->addWidget(WebBrowser1, 1);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // The 3:2 stretch gives the tree three fifths of the left column's height when both panels
    // show.
    leftLayout->addWidget(buildNavPanel(), 3);
    leftLayout->addWidget(buildTaskPanel(), 2);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the right side grows with the window; 220 and 580 are the starting widths within the
    // 800-wide window.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 580});

    auto *central = new QWidget(this);
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->addWidget(buildTopBar());
    centralLayout->addWidget(splitter, 1);
    setCentralWidget(central);
    buildStatusBar();
    buildTrayIcon();

    // Preset pages come first, then each typed address saved under kTypedUrl; index -1 leaves the
    // box showing no entry.
    cbCommand->addItems(presetAddresses());
    cbCommand->addItems(platform::Registry::valueNames(kTypedUrl));
    cbCommand->setCurrentIndex(-1);
    // The task panel starts hidden; FormShow shows it only when the vsltask registry value is
    // exactly "1".
    setTaskPanelVisible(false);
}

TfrmShellMain::~TfrmShellMain()
{
    // Only a logged-in user with an open connection is marked offline; FormShow returns before
    // setting ShellUser when the login fails.
    if (DMhrms && !ShellUser.isEmpty() && DMhrms->ADOConnectionHrms.isOpen()) {
        try {
            DMhrms->ADOConnectionHrms.execute(QStringLiteral("UPDATE tLogin SET ubOnline=:Online WHERE uID=:User"),
                                              {{QStringLiteral("Online"), 0}, {QStringLiteral("User"), ShellUser}});
        } catch (const platform::DbError &) {
            // The program is ending; there is nobody left to tell.
        }
    }
    // The tray icon is deleted here so it leaves the system tray at once; quit then ends the
    // application's event loop.
    delete TrayIcon;
    TrayIcon = nullptr;
    QCoreApplication::quit();
}

void TfrmShellMain::buildMenus()
{
    QMenu *operate = menuBar()->addMenu(QStringLiteral("操作(&O)"));
    operate->addAction(QStringLiteral("修改密码(&M)..."), this, GuardedSlot(this, &TfrmShellMain::MN_ModPwdClick));
    operate->addAction(QStringLiteral("刷新资源树(&T)"), this, GuardedSlot(this, &TfrmShellMain::BuildResourceTree));
    operate->addAction(QStringLiteral("刷新常用任务(&K)"), this, GuardedSlot(this, &TfrmShellMain::LoadTaskList));
    operate->addSeparator();
    operate->addAction(QStringLiteral("退出(&X)"), this, GuardedSlot(this, &TfrmShellMain::MN_ExitClick));

    QMenu *view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    MN_NavPanel = view->addAction(QStringLiteral("导航栏(&L)"), this, GuardedSlot(this, &TfrmShellMain::ToggleNavPanel));
    MN_StatusBar = view->addAction(QStringLiteral("状态栏(&S)"), this, GuardedSlot(this, &TfrmShellMain::ToggleStatusBar));
    MN_TopBar = view->addAction(QStringLiteral("快捷栏(&T)"), this, GuardedSlot(this, &TfrmShellMain::ToggleTopBar));
    MN_TaskPanel = view->addAction(QStringLiteral("常用事务栏"), this, GuardedSlot(this, &TfrmShellMain::ToggleTaskPanel));
    // All four start checked to match panels that are visible when built; setNavPanelVisible and
    // setTaskPanelVisible later bring two of them in line with the registry.
    for (QAction *a : {MN_NavPanel, MN_StatusBar, MN_TopBar, MN_TaskPanel}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("帮助(&H)"), this, GuardedSlot(this, &TfrmShellMain::MN_HelpClick));
    help->addAction(QStringLiteral("关于(&A)..."), this, GuardedSlot(this, &TfrmShellMain::MN_AboutClick));

    // Skin is an action on the menu bar itself, so one click cycles to the next skin without
    // opening a menu.
    QAction *skin = menuBar()->addAction(QStringLiteral("样式(&S)"));
    connect(skin, &QAction::triggered, this, GuardedSlot(this, &TfrmShellMain::MN_SkinClick));
}

QWidget *TfrmShellMain::buildNavPanel()
{
    pnlNav = new QWidget(this);
    pnlNav->setObjectName(QStringLiteral("pnlNav"));
    auto *layout = new QVBoxLayout(pnlNav);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("可用资源"), pnlNav), 1);
    QToolButton *close = closeButton(pnlNav, QStringLiteral("关闭可用资源栏"));
    connect(close, &QToolButton::clicked, this, GuardedSlot(this, &TfrmShellMain::ToggleNavPanel));
    header->addWidget(close);
    layout->addLayout(header);
    TreeView1 = new QTreeWidget(pnlNav);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setExpandsOnDoubleClick(true);
    // A single click shows the node's page, and a double click runs the module.
    connect(TreeView1, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *item) { TreeView1Click(item); }));
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            GuardedSlot(this, [this](QTreeWidgetItem *item) { TreeView1DblClick(item); }));
    // Watched for Enter, which eventFilter turns into openTreeNodeByKey.
    TreeView1->installEventFilter(this);
    layout->addWidget(TreeView1, 1);
    return pnlNav;
}

QWidget *TfrmShellMain::buildTaskPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("常用软件与留言"), Panel2), 1);
    btnAddItem = new QToolButton(Panel2);
    btnAddItem->setObjectName(QStringLiteral("btnAddItem"));
    btnAddItem->setText(QStringLiteral("+"));
    btnAddItem->setToolTip(QStringLiteral("添加常用软件"));
    header->addWidget(btnAddItem);
    QToolButton *close = closeButton(Panel2, QStringLiteral("关闭常用软件与留言栏"));
    connect(close, &QToolButton::clicked, this, GuardedSlot(this, &TfrmShellMain::ToggleTaskPanel));
    header->addWidget(close);
    layout->addLayout(header);
    auto *sub = new QHBoxLayout;
    sub->addWidget(new QLabel(QStringLiteral("常用事务或留言"), Panel2), 1);
    Lbl_Loginuser = new QLabel(Panel2);
    Lbl_Loginuser->setObjectName(QStringLiteral("Lbl_Loginuser"));
    sub->addWidget(Lbl_Loginuser);
    layout->addLayout(sub);
    lvTask = new QListWidget(Panel2);
    lvTask->setObjectName(QStringLiteral("lvTask"));
    lvTask->setToolTip(QStringLiteral("选中要打开的应用或留言双击鼠标即可"));
    layout->addWidget(lvTask, 1);
    setUpTaskPanel();
    return Panel2;
}

QWidget *TfrmShellMain::buildAddressBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("地址栏："), bar));
    cbCommand = new QComboBox(bar);
    cbCommand->setObjectName(QStringLiteral("cbCommand"));
    cbCommand->setEditable(true);
    // With NoInsert, typed entries reach the list only through RunCommandBox, which also saves
    // them.
    cbCommand->setInsertPolicy(QComboBox::NoInsert);
    // A choice from the list runs at once; Enter in the box is caught before
    // the box itself handles it, so a typed entry runs exactly once.
    connect(cbCommand, &QComboBox::activated, this, GuardedSlot(this, [this](int) { RunCommandBox(); }));
    // The box keeps the focus and hands keys to its line edit directly, so
    // both are watched.
    cbCommand->installEventFilter(this);
    cbCommand->lineEdit()->installEventFilter(this);
    layout->addWidget(cbCommand, 1);
    auto *go = new QPushButton(QStringLiteral("浏览网站"), bar);
    connect(go, &QPushButton::clicked, this, GuardedSlot(this, &TfrmShellMain::RunCommandBox));
    auto *stop = new QPushButton(QStringLiteral("停止浏览网页"), bar);
    auto *refresh = new QPushButton(QStringLiteral("刷新网页"), bar);
    connect(refresh, &QPushButton::clicked, this, GuardedSlot(this, [this] { WebBrowser1->reload(); }));
    auto *home = new QPushButton(QStringLiteral("返回主界面"), bar);
    connect(home, &QPushButton::clicked, this, GuardedSlot(this, &TfrmShellMain::ShowStartPage));
    for (QPushButton *b : {go, stop, refresh, home})
        layout->addWidget(b);
    return bar;
}

QWidget *TfrmShellMain::buildTopBar()
{
    Pnl_Top = new QWidget(this);
    Pnl_Top->setObjectName(QStringLiteral("Pnl_Top"));
    auto *layout = new QHBoxLayout(Pnl_Top);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *tree = new QPushButton(QStringLiteral("资源树"), Pnl_Top);
    connect(tree, &QPushButton::clicked, this, GuardedSlot(this, &TfrmShellMain::ToggleNavPanel));
    btnViewMsg = new QPushButton(QStringLiteral("看留言"), Pnl_Top);
    btnWriteMsg = new QPushButton(QStringLiteral("写留言"), Pnl_Top);
    btnViewMsg->setObjectName(QStringLiteral("btnViewMsg"));
    btnWriteMsg->setObjectName(QStringLiteral("btnWriteMsg"));
    connect(btnViewMsg, &QPushButton::clicked, this, GuardedSlot(this, [this] { btnViewMsgClick(); }));
    connect(btnWriteMsg, &QPushButton::clicked, this, GuardedSlot(this, [this] { btnWriteMsgClick(); }));
    layout->addWidget(tree);
    layout->addWidget(btnViewMsg);
    layout->addWidget(btnWriteMsg);
    layout->addStretch();
    auto *logo = new QLabel(Pnl_Top);
    logo->setPixmap(CalventoLogo(200, 40));
    layout->addWidget(logo);
    return Pnl_Top;
}

void TfrmShellMain::buildStatusBar()
{
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setFixedWidth(100 - 4);
    ProgressBar1->hide();
    auto *panel0 = new QWidget(this);
    panel0->setFixedWidth(100);
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setFixedWidth(139);
    statusBar()->addWidget(panel0);
    statusBar()->addWidget(StatusPanel1, 1);
    statusBar()->addPermanentWidget(StatusPanel2);
}

void TfrmShellMain::buildTrayIcon()
{
    // Without a system tray, no icon is made.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    TrayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    TrayIcon->setToolTip(QStringLiteral("禾木桥软件"));
    auto *menu = new QMenu(this);
    // Exit from the tray menu closes the window directly, without the confirmation that
    // MN_ExitClick asks for.
    menu->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
    TrayIcon->setContextMenu(menu);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, GuardedSlot(this, [this, menu](QSystemTrayIcon::ActivationReason reason) {
        // A double click brings the window back; a single click opens the context menu at the
        // cursor.
        if (reason == QSystemTrayIcon::DoubleClick)
            showNormal(), raise(), activateWindow();
        else if (reason == QSystemTrayIcon::Trigger)
            menu->popup(QCursor::pos());
    }));
    TrayIcon->show();
}

void TfrmShellMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts the login; later shows, such as restoring from the tray, do
    // nothing more.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    // Deferred to the event loop so the window finishes showing before FormShow runs the login.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

bool TfrmShellMain::eventFilter(QObject *watched, QEvent *event)
{
    // Drag events of the task list are handled first and are consumed when taskDragEvent claims
    // them.
    if (taskDragEvent(watched, event))
        return true;
    // Return and Enter in the address box run it here and are consumed, so the box never acts on
    // them itself.
    if ((watched == cbCommand || watched == cbCommand->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([this] { RunCommandBox(); });
            return true;
        }
    }
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the tree is consumed only when an item is current; otherwise the tree handles
        // the key as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TreeView1->currentItem()) {
            RunGuarded([this] { openTreeNodeByKey(TreeView1->currentItem()); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Enter does what a double click does: a branch opens or closes, a module
// node runs.
void TfrmShellMain::openTreeNodeByKey(QTreeWidgetItem *item)
{
    // The child count decides: the root and every folder node toggle, so only leaves reach
    // TreeView1DblClick.
    if (item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    TreeView1DblClick(item);
}

bool TfrmShellMain::FormShow()
{
    // Set here too, so a call that does not come from showEvent also keeps later shows from
    // starting the login again.
    m_firstShowDone = true;
    // Arranged before Login, so the watcher builds the panes behind the login dialog as soon as
    // that dialog paints.
    if (!m_panesBuilt)
        buildPanesOnceADialogHasPainted();
    // When Login returns false, the window closes and the panes, the tree and the user fields are
    // left as they were.
    if (!DMhrms->Login()) {
        close();
        return false;
    }
    // Does nothing if the watcher already built the panes; builds them now if no other window
    // painted.
    BuildPanes();
    ShellUser = CurrentUser;
    ShellGroup = CurrentGroup;
    // Any vshell1 value other than "0" shows the tree, while vsltask must be exactly "1" to show
    // the task panel.
    setNavPanelVisible(ReadRegValue(QStringLiteral("vshell1")) != QLatin1String("0"));
    setTaskPanelVisible(ReadRegValue(QStringLiteral("vsltask")) == QLatin1String("1"));
    StatusPanel2->setText(QStringLiteral("用户：") + ShellUser);
    Lbl_Loginuser->setText(QStringLiteral("用户：") + ShellUser);
    BuildResourceTree();
    LoadTaskList();
    ShowStartPage();
    // Unless hrremauto is "0", FmHumanWork opens by itself after login, through OpenModule
    // directly rather than through RunResource.
    if (ReadRegValue(QStringLiteral("hrremauto")) != QLatin1String("0"))
        OpenModule(QStringLiteral("FmHumanWork"), QStringLiteral("0105"));
    return true;
}

void TfrmShellMain::buildPanesOnceADialogHasPainted()
{
    // The watcher is kept in m_paneWatcher so BuildPanes can delete it, and its action is wrapped
    // by GuardedSlot like the other handlers.
    m_paneWatcher = new AfterOtherWindowPainted(this, GuardedSlot(this, [this] { BuildPanes(); }));
}

void TfrmShellMain::BuildResourceTree()
{
    platform::BusyCursor busy;
    // Read before anything shown is replaced: a tree that cannot be read
    // again stays as it was.
    const GrantedTree granted = ReadGrantedTree(DMhrms->ADOConnectionHrms, ShellGroup);
    // A failed module read is reported, but the tree is still rebuilt from whatever granted holds.
    if (granted.moduleReadFailed)
        platform::notice(QStringLiteral("错误！"), QStringLiteral("访问数据库出错"), platform::DialogIcon::Error);
    TreeView1->clear();
    GrantedCodes.clear();
    // The root item has no code and no parent; clicking it shows the start page, and it never runs
    // a module.
    auto *root = new QTreeWidgetItem(TreeView1, {QStringLiteral("首页")});
    root->setData(0, TDMhrms::ImageIndexRole, 0);
    root->setIcon(0, DMhrms->ilCommon.icon(0));
    FillResourceTree(root, granted);
    TreeView1->expandAll();
}

void TfrmShellMain::FillResourceTree(QTreeWidgetItem *root, const GrantedTree &granted)
{
    // GrantedCodes is what RunResource checks, so it is replaced together with the tree.
    GrantedCodes = granted.codes;
    QList<QTreeWidgetItem *> items;
    for (const GrantedNode &node : granted.nodes) {
        // node.parent is the index of an earlier node in granted.nodes, or negative for a
        // top-level node. For example, nodes A (parent -1) and B (parent 0) put A under the root
        // and B under A, so a parent must come before its children.
        QTreeWidgetItem *parent = node.parent >= 0 ? items.at(node.parent) : root;
        auto *item = new QTreeWidgetItem(parent, {node.name});
        item->setData(0, CodeRole, node.code);
        item->setData(0, TDMhrms::ImageIndexRole, node.icon);
        item->setIcon(0, DMhrms->ilCommon.icon(node.icon));
        items.append(item);
    }
}

void TfrmShellMain::ShowStartPage() { WebBrowser1->navigate(platform::ProgramFolder::file(QStringLiteral("start.html"))); }

void TfrmShellMain::TreeView1Click(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (!item->parent()) {
        ShowStartPage();
        return;
    }
    const auto node = ResourceTree::FindNode(DMhrms->ADOConnectionHrms, item->data(0, CodeRole).toString());
    // A node that is not found by its code, or has no url, leaves the pane as it is.
    if (!node || node->url.trimmed().isEmpty())
        return;
    // The url is resolved against the program folder and compared trimmed, so clicking the node
    // whose page was last opened from the tree does not reload it.
    const QString page = platform::ProgramFolder::file(node->url.trimmed()).trimmed();
    if (page == LastTreePage.trimmed())
        return;
    LastTreePage = page;
    WebBrowser1->navigate(page);
}

void TfrmShellMain::TreeView1DblClick(QTreeWidgetItem *item)
{
    // Only leaves below the root run; folders keep their expand-on-double-click.
    if (!item || !item->parent() || item->childCount() > 0)
        return;
    platform::BusyCursor busy;
    RunResource(item->data(0, CodeRole).toString());
}

void TfrmShellMain::RunResource(const QString &code)
{
    // Codes not granted to the group stop here; code "0107" stops silently, and every other code
    // with a warning.
    if (!GrantedCodes.contains(code)) {
        if (code != QLatin1String("0107"))
            platform::notice(QStringLiteral("提示"), QStringLiteral("您没有权限执行这个模块"),
                             platform::DialogIcon::Warning);
        return;
    }
    // The module is recorded before the lookup and cleared again if the code has no node.
    SetCurrentModule(code);
    // The working folder is reset to the program folder before any module opens, so relative paths
    // resolve from there.
    QDir::setCurrent(platform::ProgramFolder::path());
    const auto node = ResourceTree::FindNode(DMhrms->ADOConnectionHrms, code);
    if (!node) {
        SetCurrentModule(QString());
        platform::notice(QStringLiteral("提示"), QStringLiteral("您选择的功能并不存在"), platform::DialogIcon::Warning);
        return;
    }
    // Opens the module by the node's form name, passing the node's own code.
    OpenModule(node->formName, node->code);
}

void TfrmShellMain::SetCurrentModule(const QString &code)
{
    // Noting the module opened is the program's own bookkeeping: the user
    // only opens something, so a server lost here is told as a failed read.
    const platform::LossCountedAs noting(platform::CountedAs::Read);
    // uMID in the user's tLogin row holds the open module; an empty code clears it.
    DMhrms->ADOConnectionHrms.execute(QStringLiteral("UPDATE tLogin SET uMID=:Code WHERE uID=:User"),
                                      {{QStringLiteral("Code"), code}, {QStringLiteral("User"), ShellUser}});
}

void TfrmShellMain::RunCommandBox()
{
    // Empty text does nothing and is not stored.
    const QString text = cbCommand->currentText();
    if (text.isEmpty())
        return;
    // MatchFixedString is case-insensitive, so "Start.html" and "start.html" count as one entry. A
    // new entry is added to the list and saved as a value name under kTypedUrl with an empty
    // value, which is how BuildPanes finds it again.
    if (cbCommand->findText(text, Qt::MatchFixedString) < 0) {
        cbCommand->addItem(text);
        platform::Registry::setValue(text, QString(), kTypedUrl);
    }
    // The box runs a listed entry when its edit loses the focus showing a
    // text other than the current item's, as it does the moment a window or
    // a box opens below: with the entry made current it does not run twice.
    cbCommand->setCurrentIndex(cbCommand->findText(text, Qt::MatchFixedString));
    // A leading '>' names a resource code: ">0105" calls RunResource("0105"), and at most 12
    // characters after the '>' are used. Anything else is navigated to as an address.
    if (text.startsWith(u'>'))
        RunResource(text.mid(1, 12));
    else
        WebBrowser1->navigate(text);
}

QString TfrmShellMain::ReadRegValue(const QString &name) { return platform::Registry::value(name); }

void TfrmShellMain::WriteRegValue(const QString &name, const QString &value) { platform::Registry::setValue(name, value); }

void TfrmShellMain::MN_ExitClick()
{
    // Only a Yes answer closes the window.
    if (platform::ask(QStringLiteral("确认"), QStringLiteral("您真的要退出吗，请注意先【保存并定期备份数据】?确定"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        == platform::Yes)
        close();
}

void TfrmShellMain::btnViewMsgClick() { MessageDialogs::readMessages(this); }

void TfrmShellMain::btnWriteMsgClick() { MessageDialogs::writeMessage(this); }

void TfrmShellMain::MN_ModPwdClick() { ChangeCurrentUserPassword(this); }

// Help opens index.html in the manual folder and goes through the same existence check as manual
// links.
void TfrmShellMain::MN_HelpClick() { OpenManualPage(QDir(manualFolder()).filePath(QStringLiteral("index.html"))); }

void TfrmShellMain::OpenManualPage(const QString &path)
{
    // A link may name a place in the page: "salary-month.html#bank".
    const qsizetype hash = path.indexOf(u'#');
    // For "salary-month.html#bank", the file checked is "salary-month.html" and "bank" becomes the
    // URL fragment, since a fragment is not part of the file name.
    const QString file = hash < 0 ? path : path.left(hash);
    if (!QFile::exists(file)) {
        platform::notice(QStringLiteral("错误！"), QStringLiteral("帮助文件丢失！"), platform::DialogIcon::Error);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(path.mid(hash + 1));
    platform::openOrTell(url);
}

void TfrmShellMain::MN_AboutClick()
{
    // The dialog is a local object, destroyed when this method returns.
    TFmAbout0 about(this);
    platform::dialogs().runModal(about);
}

void TfrmShellMain::MN_SkinClick()
{
    // Advances from the current index and saves the result under myskini, which the constructor
    // reads at the next start, then applies it.
    SkinIndex = NextSkin(SkinIndex);
    WriteRegValue(QStringLiteral("myskini"), QString::number(SkinIndex));
    ApplySkin(SkinIndex);
}

void TfrmShellMain::setNavPanelVisible(bool visible)
{
    pnlNav->setVisible(visible);
    MN_NavPanel->setChecked(visible);
}

void TfrmShellMain::setTaskPanelVisible(bool visible)
{
    Panel2->setVisible(visible);
    MN_TaskPanel->setChecked(visible);
}

void TfrmShellMain::ToggleNavPanel()
{
    // isHidden gives the new state, so a hidden panel is shown and a shown one is hidden; the
    // result is saved under vshell1 as "1" or "0" for FormShow.
    const bool visible = pnlNav->isHidden();
    setNavPanelVisible(visible);
    WriteRegValue(QStringLiteral("vshell1"), visible ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmShellMain::ToggleTaskPanel()
{
    // Same flip as the nav panel, saved under vsltask, which FormShow reads at the next login.
    const bool visible = Panel2->isHidden();
    setTaskPanelVisible(visible);
    WriteRegValue(QStringLiteral("vsltask"), visible ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmShellMain::ToggleStatusBar()
{
    // The status bar and the top bar are toggled for this session only; no registry value keeps
    // their state.
    statusBar()->setVisible(statusBar()->isHidden());
    MN_StatusBar->setChecked(!statusBar()->isHidden());
}

void TfrmShellMain::ToggleTopBar()
{
    // The check mark is read back from the bar, so it follows the bar's actual state.
    Pnl_Top->setVisible(Pnl_Top->isHidden());
    MN_TopBar->setChecked(!Pnl_Top->isHidden());
}
