/*
 * Shows the logged-in user's messages in a three-column list, with a read-only box below that
 * holds the whole text of the last one selected. The constructor builds the widgets and wires the
 * buttons, and showEvent reads the list on the first show only. LoadMessages keeps each message's
 * id, full text and read flag in item data roles. paintRows then draws unread rows bold and gives
 * odd rows their own background. Selecting rows marks them read in the store, while sorting,
 * delete, select-all and invert all work on the same items. A RecordChangedError from a mark or a
 * delete tells the user and reads the list again.
 */
#include "core/messages/frm_view_msg.h"

#include "core/datamodule/dm_hrms.h"
#include "core/messages/message_store.h"
#include "core/shell/frm_shell_main.h"
#include "platform/db/row_version.h"
#include "platform/ui/guarded_slot.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

namespace {

// Draws the grid lines of a report-style list around each cell.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the cell normally first, then draws its right and bottom edges in the palette's Mid
    // colour. save and restore keep that pen from leaking into the next cell drawn with the same
    // painter.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TfrmViewMsg::TfrmViewMsg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewMsg"));
    setWindowTitle(QStringLiteral("内部留言管理"));
    // These flags replace the defaults, so the title bar offers only the system menu, maximise and
    // close.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    lvMsg = new QTreeWidget(this);
    lvMsg->setObjectName(QStringLiteral("lvMsg"));
    // Messages are flat rows, and without root decoration column 0 is not indented.
    lvMsg->setRootIsDecorated(false);
    lvMsg->setColumnCount(3);
    lvMsg->setHeaderLabels({QStringLiteral("发送人"), QStringLiteral("发送时间"), QStringLiteral("内容")});
    lvMsg->header()->resizeSection(0, 100);
    lvMsg->header()->resizeSection(1, 128);
    lvMsg->header()->resizeSection(2, 300);
    lvMsg->header()->setSectionsClickable(true);
    // Extended selection lets delete, select-all and invert act on several rows, and
    // selectionChanged then receives several rows at once.
    lvMsg->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvMsg->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMsg->setAllColumnsShowFocus(true);
    lvMsg->setItemDelegate(new GridLineDelegate(lvMsg));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(lvMsg);
    splitter->addWidget(Memo1);
    // Extra height goes three parts to the list and one to the text box.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnRefresh = button(QStringLiteral("刷新"), "btnRefresh");
    btnDelete = button(QStringLiteral("删除"), "btnDelete");
    btnWrite = button(QStringLiteral("写留言"), "btnWrite");
    btnSelectAll = button(QStringLiteral("全选"), "btnSelectAll");
    btnInvert = button(QStringLiteral("反选"), "btnInvert");
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnRefresh, btnDelete, btnWrite, btnSelectAll, btnInvert})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(620, 440);

    connect(lvMsg->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, &TfrmViewMsg::lvMsgColumnClick));
    // QTreeWidget::clear keeps the same selection model, so this connection holds for the dialog's
    // whole life.
    connect(lvMsg->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                RunGuarded([&] { selectionChanged(selected, deselected); });
            });
    connect(btnRefresh, &QPushButton::clicked, this, GuardedSlot(this, [this] { LoadMessages(); }));
    connect(btnDelete, &QPushButton::clicked, this, GuardedSlot(this, [this] { btnDeleteClick(); }));
    // The write button does not write here: accept only closes the dialog, and the caller opens
    // the writer afterwards.
    connect(btnWrite, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSelectAll, &QPushButton::clicked, this, GuardedSlot(this, [this] { btnSelectAllClick(); }));
    connect(btnInvert, &QPushButton::clicked, this, GuardedSlot(this, [this] { btnInvertClick(); }));
}

void TfrmViewMsg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // LoadMessages sets m_loaded, so later shows keep the list as it is until Refresh is pressed.
    if (m_loaded)
        return;
    RunGuarded([this] { LoadMessages(); });
}

void TfrmViewMsg::LoadMessages()
{
    // Set before the read, so a load that throws still counts and the next show does not try
    // again.
    m_loaded = true;
    {
        // Blocked only while clearing, so removing selected items does not run selectionChanged on
        // items that are being deleted.
        const QSignalBlocker block(lvMsg->selectionModel());
        lvMsg->clear();
    }
    Memo1->clear();
    const QLocale locale = QLocale::system();
    // Rows arrive unread first (bIsViewed false sorts before true), and newest first within each
    // group.
    for (const MessageStore::Message &m : MessageStore::messagesOf(DMhrms->ADOConnectionHrms, ShellUser)) {
        // The list shows the text on one line; the box below shows it whole.
        QString line = m.memo;
        // CR LF is replaced before a lone LF, so "a\r\nb" becomes "a b" rather than keeping a
        // stray CR.
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *item = new QTreeWidgetItem(lvMsg, {m.sender, locale.toString(m.time, QLocale::ShortFormat),
                                                 line.trimmed()});
        item->setData(0, IdRole, m.id);
        item->setData(0, MemoRole, m.memo);
        item->setData(0, ViewedRole, m.viewed);
        item->setData(0, TDMhrms::ImageIndexRole, m.viewed ? ReadImage : UnreadImage);
        item->setIcon(0, DMhrms->ilCommon.icon(m.viewed ? ReadImage : UnreadImage));
    }
    // Row colours depend on position, so they are painted once every item is in place.
    paintRows();
}

void TfrmViewMsg::paintRows()
{
    // Runs after every load, sort and delete. Rows 1, 3, 5… take oddRowColour and the rest take
    // Base. The font is copied fresh from the list for each row, so the bold flag never carries
    // from one row to the next.
    const QColor window = palette().color(QPalette::Base);
    for (int i = 0; i < lvMsg->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvMsg->topLevelItem(i);
        QFont font = lvMsg->font();
        font.setBold(!item->data(0, ViewedRole).toBool());
        for (int c = 0; c < lvMsg->columnCount(); ++c) {
            item->setFont(c, font);
            item->setBackground(c, i % 2 == 1 ? oddRowColour() : window);
        }
    }
}

// A message already read returns at once, so selecting it again makes no database call. The store
// is updated before the item, so when markViewed throws the item stays unread and bold.
void TfrmViewMsg::markRead(QTreeWidgetItem *item)
{
    if (item->data(0, ViewedRole).toBool())
        return;
    MessageStore::markViewed(DMhrms->ADOConnectionHrms, item->data(0, IdRole).toInt(), ShellUser);
    item->setData(0, ViewedRole, true);
    item->setData(0, TDMhrms::ImageIndexRole, ReadImage);
    item->setIcon(0, DMhrms->ilCommon.icon(ReadImage));
    QFont font = lvMsg->font();
    for (int c = 0; c < lvMsg->columnCount(); ++c)
        item->setFont(c, font);
}

// Row selection reports one index per column. Selecting rows 4 and 2 in three columns gives six
// indexes, the column-0 filter keeps rows 4 and 2, and sorting gives [2, 4], so row 4's text fills
// the box.
void TfrmViewMsg::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Every newly selected item is marked read in list order, as a list reports
    // each selection; the box shows the last of them.
    QList<int> rows;
    for (const QModelIndex &index : selected.indexes())
        if (index.column() == 0)
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    QTreeWidgetItem *last = nullptr;
    for (int row : rows) {
        QTreeWidgetItem *item = lvMsg->topLevelItem(row);
        try {
            // The first failure stops the loop, and rows marked before it stay read in the store.
            markRead(item);
        } catch (const platform::RecordChangedError &) {
            // The list is read again once the selection has settled: its
            // items must outlive the change that selected them.
            platform::tell(platform::RecordChangedError::notice());
            QTimer::singleShot(0, this, GuardedSlot(this, [this] { LoadMessages(); }));
            // Returning here leaves the box unchanged; the deferred reload clears it.
            return;
        }
        last = item;
    }
    // When rows were only deselected, for example by ctrl-clicking the only selected row, the box
    // is emptied. When nothing changed either way, it is kept.
    if (last)
        Memo1->setPlainText(last->data(0, MemoRole).toString());
    else if (!deselected.isEmpty())
        Memo1->clear();
}

// Sorts by the clicked column, always ascending through ListCompare. takeChildren drops the
// selection, so the selected items and the current item are saved first and restored afterwards.
// The signals stay blocked until the method returns, so restoring the selection neither marks rows
// nor changes the box. Because the sort is stable, clicking the sender column after the time
// column keeps time order within each sender.
void TfrmViewMsg::lvMsgColumnClick(int column)
{
    const QList<QTreeWidgetItem *> selected = lvMsg->selectedItems();
    QTreeWidgetItem *current = lvMsg->currentItem();
    const QSignalBlocker block(lvMsg->selectionModel());
    QList<QTreeWidgetItem *> items = lvMsg->invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), [column](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return TDMhrms::ListCompare(column, true, a, b) < 0;
    });
    lvMsg->invisibleRootItem()->addChildren(items);
    if (current)
        lvMsg->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
    // Sorting moves rows, so the odd-row colours are applied again.
    paintRows();
}

void TfrmViewMsg::btnDeleteClick()
{
    // Each message marked, as the list shows it: who sent it and when.
    QStringList named;
    // The selected rows' sender and time, in list order, name the messages in the confirmation
    // question.
    for (int i = 0; i < lvMsg->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *item = lvMsg->topLevelItem(i); item->isSelected())
            named << item->text(0) + u' ' + item->text(1);
    if (platform::ask(QStringLiteral("提示"),
                      platform::questionAbout(QStringLiteral("是否真要删除选中的留言？"),
                                              platform::namesInAll(named, QStringLiteral("条"))),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    QList<QTreeWidgetItem *> doomed;
    QList<int> ids;
    // Collected from the bottom up. Order does not matter to remove, which deletes all the ids or
    // none of them.
    for (int i = lvMsg->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = lvMsg->topLevelItem(i);
        if (item->isSelected()) {
            doomed << item;
            ids << item->data(0, IdRole).toInt();
        }
    }
    try {
        // If any id is already gone, nothing is deleted and the list is read again instead of
        // dropping items.
        MessageStore::remove(DMhrms->ADOConnectionHrms, ids, ShellUser);
    } catch (const platform::RecordChangedError &) {
        readAgainAfterRefusal();
        return;
    }
    // Items are deleted only after the store succeeded, and deleting an item also takes it out of
    // the tree.
    qDeleteAll(doomed);
    paintRows();
}

// Delete calls this directly because no selection change is in progress; selectionChanged instead
// defers its reload with a timer.
void TfrmViewMsg::readAgainAfterRefusal()
{
    platform::tell(platform::RecordChangedError::notice());
    LoadMessages();
}

// Selecting everything raises selectionChanged, so every unread message becomes read.
void TfrmViewMsg::btnSelectAllClick() { lvMsg->selectAll(); }

// Toggles one rectangle that spans every row and column. An empty list returns first, because
// index(count - 1) would otherwise be index(-1). Rows that become selected are marked read through
// selectionChanged.
void TfrmViewMsg::btnInvertClick()
{
    QItemSelection all;
    const int count = lvMsg->topLevelItemCount();
    if (count == 0)
        return;
    QAbstractItemModel *model = lvMsg->model();
    all.select(model->index(0, 0), model->index(count - 1, lvMsg->columnCount() - 1));
    lvMsg->selectionModel()->select(all, QItemSelectionModel::Toggle);
}
