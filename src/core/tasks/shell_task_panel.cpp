// The common-task panel of the main window: the list lvTask, its context menu
// and the drags between it and the resource tree.

#include "core/datamodule/dm_hrms.h"
#include "core/messages/message_store.h"
#include "core/shell/frm_shell_main.h"
#include "core/tasks/common_task_store.h"
#include "platform/db/row_version.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/desktop.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Both roles are Qt::UserRole; one is read from tree items and the other from list items, so they
// never meet on one item.
constexpr int CodeRole = Qt::UserRole;      // a tree node's resource code
constexpr int TaskValuesRole = Qt::UserRole; // a task's six values
// Node value that marks the unread-message row appended by LoadTaskList; the handlers check for it
// before treating a row as a stored task.
const QString kMessageEntry = QStringLiteral("*4");
constexpr int MessageEntryImage = 6;
const QString kCaption = QStringLiteral("提示");

// Pads to six entries so that at(0) to at(5) stay in range for a null item or a row without
// values. The order is node, run mode, param1, param2, intParam1, intParam2, as LoadTaskList
// writes them.
QVariantList taskValues(const QListWidgetItem *item)
{
    QVariantList values = item ? item->data(TaskValuesRole).toList() : QVariantList();
    while (values.size() < 6)
        values << QVariant();
    return values;
}

// The removal's question, naming the tasks of the list it takes: those of
// the node (of the run mode, when one is given), by caption.
// The panel's tasks of the node (of one run mode, or all).
QList<const QListWidgetItem *> listedTasks(const QListWidget *list, const QString &node, int runMode = -1)
{
    QList<const QListWidgetItem *> listed;
    for (int i = 0; i < list->count(); ++i) {
        const QVariantList values = taskValues(list->item(i));
        if (values.at(0).toString() == node && (runMode < 0 || values.at(1).toInt() == runMode))
            listed << list->item(i);
    }
    return listed;
}

QString removalQuestion(const QListWidget *list, const QString &node, int runMode = -1)
{
    QStringList names;
    // Each caption is wrapped in brackets before the platform helpers build the question around
    // the names.
    for (const QListWidgetItem *task : listedTasks(list, node, runMode))
        names << u'【' + task->text() + u'】';
    return platform::questionAbout(QStringLiteral("是否要将选中的常用任务删除？"),
                                   platform::namesInAll(names, QStringLiteral("项")));
}

bool askYesNo(const QString &text)
{
    return platform::ask(kCaption, text, platform::DialogIcon::Question, platform::Yes | platform::No)
           == platform::Yes;
}

} // namespace

void TfrmShellMain::setUpTaskPanel()
{
    lvTask->setViewMode(QListView::ListMode);
    // Falls back to 16x16 icons when the data module is absent.
    lvTask->setIconSize(DMhrms ? DMhrms->ilCommon.size() : QSize(16, 16));
    lvTask->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuTask = new QMenu(this);
    PopupMenuTask->setObjectName(QStringLiteral("PopupMenuTask"));
    MN_AddTask = PopupMenuTask->addAction(QStringLiteral("添加额外常用任务(&A)..."), this,
                                          GuardedSlot(this, [this] { MN_AddTaskClick(); }));
    MN_DeleteTask = PopupMenuTask->addAction(QStringLiteral("删除选中的常用任务(&D)"), this,
                                             GuardedSlot(this, [this] { MN_DeleteTaskClick(); }));
    connect(lvTask, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuTask->popup(lvTask->viewport()->mapToGlobal(pos)); });
    connect(lvTask, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { RunGuarded([this, item] { lvTaskDblClick(item); }); });
    connect(btnAddItem, &QToolButton::clicked, this, GuardedSlot(this, &TfrmShellMain::btnAddItemClick));

    // Tree nodes are dragged onto the list and tasks onto the tree; each view
    // takes drops from the other only, and neither moves anything by itself.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(TreeView1),
                                    static_cast<QAbstractItemView *>(lvTask)}) {
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDefaultDropAction(Qt::CopyAction);
        // The filter goes on the viewport because that is the widget that receives the drag
        // events.
        view->viewport()->installEventFilter(this);
    }
}

// Returns true for every drag enter, move and drop on the two viewports and false for anything
// else. When a drag enters the view it came from, the source view is the viewport's parent; that
// drag only sets the status hint and is then ignored. A drag from the other view is accepted as a
// copy, and on the drop the real work is posted to run after the drag ends.
bool TfrmShellMain::taskDragEvent(QObject *watched, QEvent *event)
{
    const bool onTree = watched == TreeView1->viewport();
    const bool onList = watched == lvTask->viewport();
    if (!onTree && !onList)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    QObject *source = drop->source();
    if (type == QEvent::DragEnter && source == watched->parent()) {
        // A drag starts over its own view.
        if (onTree)
            TreeView1StartDrag();
        else
            lvTaskStartDrag();
    }
    const bool accepted = (onList && source == TreeView1) || (onTree && source == lvTask);
    if (!accepted) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type != QEvent::Drop)
        return true;
    // The handler asks questions and may rebuild the list, so it runs once the
    // drag is over, with the dragged entry carried as a model position.
    QPointer<TfrmShellMain> self(this);
    if (onList) {
        const QPersistentModelIndex node(TreeView1->currentIndex());
        QTimer::singleShot(0, this, [self, node] {
            if (self && node.isValid())
                RunGuarded([&] { self->lvTaskDragDrop(self->TreeView1->itemFromIndex(node)); });
        });
    } else {
        const QPersistentModelIndex task(lvTask->currentIndex());
        QTimer::singleShot(0, this, [self, task] {
            if (self && task.isValid())
                RunGuarded([&] { self->TreeView1DragDrop(self->lvTask->item(task.row())); });
        });
    }
    return true;
}

void TfrmShellMain::TreeView1StartDrag()
{
    StatusPanel1->setText(QStringLiteral("您可以将这个功能拖放到“常用事务栏”中，以后可以快速的启动这个功能。"));
}

void TfrmShellMain::lvTaskStartDrag()
{
    StatusPanel1->setText(QStringLiteral("您可以将这个功能拖放到“可用资源”中，以便删除它。"));
}

// Rebuilds the list from the store, and each row keeps its six values for the handlers. When
// messages are unread, a marker row goes last and the panel is shown.
void TfrmShellMain::LoadTaskList()
{
    platform::BusyCursor busy;
    lvTask->clear();
    for (const CommonTaskStore::Task &task : CommonTaskStore::tasksOf(DMhrms->ADOConnectionHrms, ShellUser)) {
        auto *item = new QListWidgetItem(DMhrms->ilCommon.icon(task.icon), task.caption, lvTask);
        item->setData(TDMhrms::ImageIndexRole, task.icon);
        item->setData(TaskValuesRole, QVariantList{task.node, task.runMode, task.param1, task.param2,
                                                   task.intParam1, task.intParam2});
    }
    if (MessageStore::hasUnread(DMhrms->ADOConnectionHrms, ShellUser)) {
        auto *item = new QListWidgetItem(DMhrms->ilCommon.icon(MessageEntryImage), QStringLiteral("有您的留言"), lvTask);
        item->setData(TDMhrms::ImageIndexRole, MessageEntryImage);
        item->setData(TaskValuesRole, QVariantList{kMessageEntry, 0, QString(), QString(), 0, 0});
        lvTask->setVisible(true);
        setTaskPanelVisible(true);
    }
}

void TfrmShellMain::lvTaskDblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QVariantList values = taskValues(item);
    // The message row opens the messages and is then dropped from the list; the next reload brings
    // it back while messages stay unread.
    if (values.at(0).toString() == kMessageEntry) {
        btnViewMsgClick();
        delete item;
        return;
    }
    // Run mode 2 opens the resource by its code, run mode 1 opens the file in param1, and any
    // other value does nothing.
    switch (values.at(1).toInt()) {
    case CommonTaskStore::OpenNode:
        RunResource(values.at(0).toString());
        break;
    case CommonTaskStore::OpenFile: {
        // The stored path is only ever handed to the desktop's default
        // application, never started as a program of its own.
        const QString path = values.at(2).toString();
        if (path.isEmpty() || !QFile::exists(path)) {
            platform::notice(QStringLiteral("错误！"), QStringLiteral("找不到文件：") + path,
                             platform::DialogIcon::Error);
            return;
        }
        platform::openOrTell(QUrl::fromLocalFile(path));
        break;
    }
    default:
        break;
    }
}

void TfrmShellMain::lvTaskDragDrop(QTreeWidgetItem *node)
{
    // Top-level tree nodes are ignored without a message, and nodes that have children are
    // refused.
    if (!node || !node->parent())
        return;
    if (node->childCount() > 0) {
        platform::notice(kCaption, QStringLiteral("要将模块添加到常用任务中，所选择的节点不能包含子节点。"),
                         platform::DialogIcon::Warning);
        return;
    }
    if (!askYesNo(QStringLiteral("是否要将选中的模块添加到常用模块中？")))
        return;
    platform::BusyCursor busy;
    const QString code = node->data(0, CodeRole).toString();
    // A false result needs nothing more when the panel already lists the node. When the panel does
    // not list it, another copy has added it, so the user is told and the list is read again.
    if (CommonTaskStore::addNodeTask(DMhrms->ADOConnectionHrms, ShellUser, code, node->text(0),
                                     node->data(0, TDMhrms::ImageIndexRole).toInt()))
        LoadTaskList();
    else if (listedTasks(lvTask, code, CommonTaskStore::OpenNode).isEmpty())
        readTasksAgainAfterRefusal(); // added by another copy since the panel was read
}

void TfrmShellMain::readTasksAgainAfterRefusal()
{
    platform::tell(platform::RecordChangedError::notice());
    LoadTaskList();
}

void TfrmShellMain::TreeView1DragDrop(QListWidgetItem *task)
{
    if (!task)
        return;
    const QString node = taskValues(task).at(0).toString();
    // Only the node's run mode 2 rows are removed. Example: dragging a file task with node 123
    // counts 0 such rows, so removeNodeTask gets listed 0. It deletes nothing, unless the store
    // now holds such a row, in which case it refuses and the list is reloaded.
    if (!askYesNo(removalQuestion(lvTask, node, CommonTaskStore::OpenNode)))
        return;
    try {
        CommonTaskStore::removeNodeTask(DMhrms->ADOConnectionHrms, ShellUser, node,
                                        int(listedTasks(lvTask, node, CommonTaskStore::OpenNode).size()));
    } catch (const platform::RecordChangedError &) {
        readTasksAgainAfterRefusal();
        return;
    }
    LoadTaskList();
}

void TfrmShellMain::MN_AddTaskClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    request.caption = QStringLiteral("打开");
    request.filter = QStringLiteral("可执行文件 (*.exe);;图片文件 (*.jpg *.bmp *.wmf *.gif);;文本文件 (*.txt);;"
                                    "文档文件 (*.doc *.wps);;所有文件 (*)");
    const QString path = platform::dialogs().chooseFile(request);
    if (path.isEmpty())
        return;
    // The new task gets a random unused node number and the file's name as its caption; the reload
    // then shows it.
    CommonTaskStore::addFileTask(DMhrms->ADOConnectionHrms, ShellUser, path);
    LoadTaskList();
}

void TfrmShellMain::MN_DeleteTaskClick()
{
    QListWidgetItem *task = lvTask->currentItem();
    if (!task)
        return;
    // Removes every run mode of the node, so the count passed covers all of the panel's rows for
    // that node.
    const QString node = taskValues(task).at(0).toString();
    if (!askYesNo(removalQuestion(lvTask, node)))
        return;
    // The message entry is no stored task: the refresh brings it back.
    if (node != kMessageEntry) {
        try {
            CommonTaskStore::removeTask(DMhrms->ADOConnectionHrms, ShellUser, node,
                                        int(listedTasks(lvTask, node).size()));
        } catch (const platform::RecordChangedError &) {
            readTasksAgainAfterRefusal();
            return;
        }
    }
    LoadTaskList();
}

void TfrmShellMain::btnAddItemClick()
{
    // Opens the task menu just below the button's bottom-left corner.
    PopupMenuTask->popup(btnAddItem->mapToGlobal(QPoint(0, btnAddItem->height())));
}
