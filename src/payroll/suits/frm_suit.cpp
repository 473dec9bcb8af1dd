/*
 * Runs the account-set maintenance window, with sets on the left and the selected set's salary
 * items on the right; every change goes through SuitStore. LoadSuits reads the sets into LV_Suit
 * and m_suits, and a selection in LV_Suit runs LoadItems, which fills LViewSalaryItem and m_items.
 * Each handler checks the selection, asks or opens a modal dialog, calls the store and then reads
 * the affected list again. readSuit and readItem hand the store the rows as last read, so the
 * store can refuse a save when the stored row has changed since.
 */
#include "payroll/suits/frm_suit.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/text_print_preview.h"
#include "payroll/suits/frm_edit_item.h"
#include "platform/clock.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/rows_taken_out.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Image indexes passed to setListImage: the first marks set rows and the second marks the selected
// set (see showSuitImages).
constexpr int kImageSuit = 78;
constexpr int kImageSelectedSuit = 25;
// Colours as red, green, blue.
const QColor kItemAlternate(0xFF, 0xF4, 0xDF);
// Background of the net-pay row, which is coloured on any row, odd or even.
const QColor kNetPayRow(0xFF, 0x80, 0x00);
const QColor kSuitAlternate(0xEC, 0xF5, 0xFF);

const QString kMoveUpCaption = QStringLiteral("上移动工资项目");
const QString kMoveDownCaption = QStringLiteral("下移动工资项目");

// Every list is flat and single-select. The custom context-menu policy makes right clicks emit
// customContextMenuRequested, which the constructor turns into the popup menus.
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->header()->setStretchLastSection(true);
    return list;
}

// Every refusal beeps before its message box.
void refuse(const QString &caption, const QString &text, platform::DialogIcon icon = platform::DialogIcon::None)
{
    platform::dialogs().beep();
    platform::notice(caption, text, icon);
}

} // namespace

TFrmSuit::TFrmSuit(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_store(DMhrms->ADOConnectionHrms, [](int type) { return DMhrms->NextSerialNo(type); })
{
    setObjectName(QStringLiteral("FrmSuit"));
    setWindowTitle(QStringLiteral("工资账套维护"));
    // The window deletes itself on close, which also resets the FrmSuit QPointer to null.
    setAttribute(Qt::WA_DeleteOnClose);

    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, Enter does not press a toolbar button.
        b->setAutoDefault(false);
        return b;
    };
    TBtn_Close = makeButton("TBtn_Close", QStringLiteral(" 退出"));
    TBtnRush = makeButton("TBtnRush", QStringLiteral("刷新"));
    TBtnNewSuit = makeButton("TBtnNewSuit", QStringLiteral(" 新建账套"));
    TBtnNewItem = makeButton("TBtnNewItem", QStringLiteral(" 新增项目"));
    TBtn_MoveUP = makeButton("TBtn_MoveUP", QStringLiteral("上移"));
    TBtn_MoveDown = makeButton("TBtn_MoveDown", QStringLiteral("下移"));
    // Moving stays off until ChB_AllowMoveItemClick gets the user's confirmation.
    TBtn_MoveUP->setEnabled(false);
    TBtn_MoveDown->setEnabled(false);
    ChB_AllowMoveItem = new QCheckBox(QStringLiteral("启用移动工资项目"), this);
    ChB_AllowMoveItem->setObjectName(QStringLiteral("ChB_AllowMoveItem"));
    SBtn_PrintItem = new QToolButton(this);
    SBtn_PrintItem->setObjectName(QStringLiteral("SBtn_PrintItem"));
    SBtn_PrintItem->setText(QStringLiteral("打印"));
    SBtn_PrintItem->setToolTip(QStringLiteral("打印当前工资项目列表"));

    LV_Suit = makeList(this, "LV_Suit", {QStringLiteral("序号"), QStringLiteral("账套名称")});
    LViewSalaryItem = makeList(this, "LViewSalaryItem",
                               {QStringLiteral("序号"), QStringLiteral("工资项目"), QStringLiteral("初始值"),
                                QStringLiteral("计算公式")});

    PMenuSuit = new QMenu(this);
    QAction *nsNew = PMenuSuit->addAction(QStringLiteral("新建套帐"));
    QAction *nsEdit = PMenuSuit->addAction(QStringLiteral("编辑"));
    QAction *nsDelet = PMenuSuit->addAction(QStringLiteral("删除"));
    PMenuItem = new QMenu(this);
    QAction *niNew = PMenuItem->addAction(QStringLiteral("新建"));
    QAction *niEdit = PMenuItem->addAction(QStringLiteral("编辑"));
    QAction *niDelet = PMenuItem->addAction(QStringLiteral("删除"));

    connect(TBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, &QWidget::close));
    connect(TBtnRush, &QPushButton::clicked, this, GuardedSlot(this, [this] { LoadSuits(); }));
    connect(TBtnNewSuit, &QPushButton::clicked, this, GuardedSlot(this, [this] { TBtnNewSuitClick(); }));
    connect(nsNew, &QAction::triggered, this, GuardedSlot(this, [this] { TBtnNewSuitClick(); }));
    connect(nsEdit, &QAction::triggered, this, GuardedSlot(this, [this] { NsEditClick(); }));
    connect(nsDelet, &QAction::triggered, this, GuardedSlot(this, [this] { NsDeletClick(); }));
    connect(TBtnNewItem, &QPushButton::clicked, this, GuardedSlot(this, [this] { TBtnNewItemClick(); }));
    connect(niNew, &QAction::triggered, this, GuardedSlot(this, [this] { NiEditItemClick(); }));
    connect(niEdit, &QAction::triggered, this, GuardedSlot(this, [this] { NiEditItemClick(); }));
    connect(niDelet, &QAction::triggered, this, GuardedSlot(this, [this] { NiDeletClick(); }));
    connect(ChB_AllowMoveItem, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_AllowMoveItemClick(); }));
    connect(TBtn_MoveUP, &QPushButton::clicked, this, GuardedSlot(this, [this] { TBtn_MoveUPClick(); }));
    connect(TBtn_MoveDown, &QPushButton::clicked, this, GuardedSlot(this, [this] { TBtn_MoveDownClick(); }));
    connect(SBtn_PrintItem, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_PrintItemClick(); }));
    // Changing the selected set reads that set's items.
    platform::readOnSelection(LV_Suit, this, [this] { LoadItems(); });
    // A double click on a set renames it, and one on an item opens the item dialog.
    connect(LV_Suit, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { NsEditClick(); }));
    connect(LViewSalaryItem, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { NiEditItemClick(); }));
    // Menus pop up at the click point, mapped from viewport coordinates to the screen.
    connect(LV_Suit, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PMenuSuit->popup(LV_Suit->viewport()->mapToGlobal(at)); }));
    connect(LViewSalaryItem, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PMenuItem->popup(LViewSalaryItem->viewport()->mapToGlobal(at)); }));

    auto *tools = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{TBtn_Close, TBtnRush, TBtnNewSuit, TBtnNewItem,
                                                       ChB_AllowMoveItem, TBtn_MoveUP, TBtn_MoveDown, SBtn_PrintItem})
        tools->addWidget(w);
    tools->addStretch();
    auto *splitter = new QSplitter(this);
    splitter->addWidget(LV_Suit);
    splitter->addWidget(LViewSalaryItem);
    // Only the item list (index 1) gets a stretch factor, so it takes the splitter's extra width.
    splitter->setStretchFactor(1, 3);
    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral(" 工资项目数"), status));
    StatusCount = new QLabel(status);
    status->addWidget(StatusCount);
    status->addWidget(new QLabel(QStringLiteral("说明："), status));
    status->addWidget(new QLabel(QStringLiteral("[双击鼠标]左键或[单击鼠标]右键即可以编辑、修改[工资套账]或[工资项目]"),
                                 status),
                      1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);
}

void TFrmSuit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows caused by the window system, such as restoring from minimized, skip the reload; only
    // shows the program requests read the sets again.
    if (!event->spontaneous())
        FormShow();
}

void TFrmSuit::FormShow() { LoadSuits(); }

bool TFrmSuit::LoadSuits()
{
    // Read before anything shown is replaced: sets that cannot be read again
    // stay listed.
    QList<payroll::SuitEntry> suits;
    if (!platform::succeeded(m_store.LoadSuits(suits)))
        return false;
    // Blocking signals keeps the clear and rebuild from firing the selection handler, so LoadItems
    // does not run mid-rebuild. The item side is cleared here instead, since no set is selected
    // afterwards.
    const QSignalBlocker blocker(LV_Suit);
    LV_Suit->clear();
    LViewSalaryItem->clear();
    StatusCount->clear();
    m_items.clear();
    m_suits = suits;
    for (int i = 0; i < suits.size(); ++i) {
        // Column 0 shows a 1-based position and keeps the set number in UserRole, which
        // SelectedSuitNo and SelectSuit read. Odd indexes are tinted, so with three sets only the
        // second row is coloured.
        auto *row = new QTreeWidgetItem(LV_Suit, {QString::number(i + 1), suits[i].name});
        row->setData(0, Qt::UserRole, suits[i].suitNo);
        setListImage(row, 0, kImageSuit);
        if (i % 2 == 1)
            for (int c = 0; c < 2; ++c)
                row->setBackground(c, kSuitAlternate);
    }
    return true;
}

int TFrmSuit::SelectedSuitNo() const
{
    const QTreeWidgetItem *row = LV_Suit->currentItem();
    // The current row counts only while it is selected, so a current row the user deselected
    // yields 0 and an empty name.
    return row && row->isSelected() ? row->data(0, Qt::UserRole).toInt() : 0;
}

QString TFrmSuit::SelectedSuitName() const
{
    const QTreeWidgetItem *row = LV_Suit->currentItem();
    return row && row->isSelected() ? row->text(1) : QString();
}

void TFrmSuit::SelectSuit(int suitNo)
{
    for (int i = 0; i < LV_Suit->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = LV_Suit->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toInt() == suitNo) {
            LV_Suit->setCurrentItem(row);
            row->setSelected(true);
        }
    }
}

void TFrmSuit::SelectItemRow(int row)
{
    // topLevelItem returns null for an out-of-range row, which clears the current item and leaves
    // nothing selected.
    QTreeWidgetItem *item = LViewSalaryItem->topLevelItem(row);
    LViewSalaryItem->setCurrentItem(item);
    if (item)
        item->setSelected(true);
}

void TFrmSuit::showSuitImages()
{
    for (int i = 0; i < LV_Suit->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = LV_Suit->topLevelItem(i);
        setListImage(row, 0, row->isSelected() ? kImageSelectedSuit : kImageSuit);
    }
}

void TFrmSuit::LoadItems()
{
    // The set images are refreshed first, so the selected set shows its own image even when no
    // items load.
    showSuitImages();
    LViewSalaryItem->clear();
    const int suitNo = SelectedSuitNo();
    // With no set selected, the item list and count stay empty.
    if (suitNo == 0) {
        StatusCount->clear();
        return;
    }
    QList<payroll::SalaryItemRow> items;
    // m_items is emptied before the read, so a failed read leaves it matching the empty list.
    m_items.clear();
    if (!platform::succeeded(m_store.LoadItems(suitNo, items)))
        return;
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        const payroll::SalaryItemRow &item = items[i];
        // Values show two decimals, so 1500 becomes 1500.00. A fifth column carries the kind text,
        // which openItemDialog reads back to set the kind buttons.
        auto *row = new QTreeWidgetItem(
            LViewSalaryItem, {QString::number(i + 1), item.name, QString::number(item.value, 'f', 2), item.formulaText,
                              item.kind == 1 ? QStringLiteral("应发项") : QStringLiteral("应扣项")});
        row->setData(0, Qt::UserRole, item.itemNo);
        // The net-pay item gets its own colour on any row; other rows are tinted on odd indexes.
        const bool netPay = item.name == payroll::NetPayItemName;
        if (netPay || i % 2 == 1)
            for (int c = 0; c < 4; ++c)
                row->setBackground(c, netPay ? kNetPayRow : kItemAlternate);
    }
    StatusCount->setText(QStringLiteral("共 ") + QString::number(items.size()) + QStringLiteral(" 项"));
}

void TFrmSuit::TBtnNewSuitClick()
{
    const auto name = platform::dialogs().input({QStringLiteral("新建工资账套"), QStringLiteral(" "),
                                                 QStringLiteral("请输工资账套")});
    // An empty optional means the input was cancelled.
    if (!name)
        return;
    if (platform::succeeded(m_store.CreateSuit(*name)))
        LoadSuits();
}

void TFrmSuit::NsEditClick()
{
    const int suitNo = SelectedSuitNo();
    // With no set selected, editing falls back to creating a set.
    if (suitNo == 0) {
        TBtnNewSuitClick();
        return;
    }
    const auto name =
        platform::dialogs().input({QStringLiteral("编辑工资账套"), QStringLiteral(" "), SelectedSuitName()});
    if (!name)
        return;
    // readSuit gives the set as last read, so the store can compare it with the stored row.
    const platform::Done renamed = m_store.RenameSuit(readSuit(suitNo), *name);
    // Saved, or refused over another copy's change: the sets as stored.
    if (platform::succeeded(renamed) || renamed.notice() == platform::RecordChangedError::notice())
        LoadSuits();
}

void TFrmSuit::NsDeletClick()
{
    const int suitNo = SelectedSuitNo();
    if (suitNo == 0) {
        refuse(QStringLiteral("提示"), QStringLiteral("请先选择要删除的工资账套"));
        return;
    }
    // The set as the list shows it, with the items and assignments that go with it.
    QList<payroll::SalaryItemRow> items;
    QStringList users;
    // Items and users are read fresh, so the question lists what is stored now; if either read
    // fails, the delete is cancelled.
    if (!platform::succeeded(m_store.LoadItems(suitNo, items)) || !platform::succeeded(m_store.SuitUsers(suitNo, users)))
        return;
    QStringList itemNames;
    for (const payroll::SalaryItemRow &item : std::as_const(items))
        itemNames << item.name;
    // The question starts with the set name in brackets, then adds one line for items and one for
    // users only when there are any; the lines are joined with newlines.
    QStringList named{u'【' + SelectedSuitName() + u'】'};
    if (!itemNames.isEmpty())
        named << payroll::SuitMessages::SuitItemsNamed(platform::namesInAll(itemNames, QStringLiteral("项")));
    if (!users.isEmpty())
        named << payroll::SuitMessages::SuitUsersNamed(platform::namesInAll(users, QStringLiteral("人")));
    if (platform::ask(QStringLiteral("确认"), platform::questionAbout(payroll::SuitMessages::ConfirmDeleteSuit, named.join(u'\n')),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // Only the set as listed with what the question named.
    const platform::Done deleted = m_store.DeleteSuit(readSuit(suitNo), payroll::SuitStore::Named{itemNames, users});
    if (!platform::succeeded(deleted)) {
        // When the set changed after it was read, both lists are read again to show the stored
        // state.
        if (deleted.notice() == platform::RecordChangedError::notice()) {
            LoadSuits();
            LoadItems();
        }
        return;
    }
    // Its items went with it.
    LViewSalaryItem->clear();
    StatusCount->clear();
    m_items.clear();
    // The lambda reports LoadSuits's result. On false, the deleted set is dropped from m_suits by
    // number so readSuit no longer finds it.
    if (!platform::readAgainOrTakeOut(LV_Suit, {suitNo}, [this] { return LoadSuits(); }))
        m_suits.removeIf([suitNo](const payroll::SuitEntry &suit) { return suit.suitNo == suitNo; });
}

void TFrmSuit::openItemDialog(QTreeWidgetItem *row)
{
    const int suitNo = SelectedSuitNo();
    // Items belong to a set, so nothing opens without a selected set.
    if (suitNo == 0)
        return;
    TFrmEditItem dialog(this);
    dialog.LabelSuitNo->setText(QString::number(suitNo));
    if (row) {
        dialog.setWindowTitle(QStringLiteral("编辑工资项目"));
        dialog.LabelItemNo->setText(QString::number(row->data(0, Qt::UserRole).toInt()));
        // Read is the row taken from m_items by number, while the visible texts preset name, value
        // and kind.
        dialog.Read = readItem(row->data(0, Qt::UserRole).toInt());
        dialog.ComboBoxFormula->setEditText(row->text(1));
        dialog.EdtItemValue->setText(row->text(2));
        const bool earning = row->text(4) == QStringLiteral("应发项");
        dialog.RBtnAdd->setChecked(earning);
        dialog.RBtnDec->setChecked(!earning);
        // The net-pay item's name cannot be changed, though its value can.
        dialog.ComboBoxFormula->setEnabled(row->text(1) != payroll::NetPayItemName);
    } else {
        dialog.setWindowTitle(QStringLiteral("新增工资项目"));
        dialog.LabelItemNo->setText(QStringLiteral("0"));
    }
    // FormShow runs after the presets because it keeps the text already in the name box while it
    // refills the list.
    dialog.FormShow();
    platform::dialogs().runModal(dialog);
    // The items are read again however the dialog ended, because the formula button may have
    // stored an item before closing.
    LoadItems();
}

void TFrmSuit::TBtnNewItemClick() { openItemDialog(nullptr); }

void TFrmSuit::NiEditItemClick()
{
    QTreeWidgetItem *row = LViewSalaryItem->currentItem();
    // A selected row is edited; otherwise the dialog opens for a new item.
    openItemDialog(row && row->isSelected() ? row : nullptr);
}

void TFrmSuit::NiDeletClick()
{
    const int suitNo = SelectedSuitNo();
    if (suitNo == 0) {
        refuse(QStringLiteral("删除工资项目"), QStringLiteral("请先选定工资账套！否则不能删除工资项目"),
               platform::DialogIcon::Error);
        return;
    }
    QTreeWidgetItem *row = LViewSalaryItem->currentItem();
    if (!row || !row->isSelected()) {
        refuse(QStringLiteral("提示"), QStringLiteral("请先选择要删除的工资项目"));
        return;
    }
    const int itemNo = row->data(0, Qt::UserRole).toInt();
    // The store's deletability check runs before the question, so a refused item is never offered
    // for deletion.
    if (!platform::succeeded(m_store.CanDeleteItem(suitNo, itemNo, row->text(1))))
        return;
    if (platform::ask(QStringLiteral("确认"),
                      platform::questionAbout(payroll::SuitMessages::ConfirmDeleteItem, u'【' + row->text(1) + u'】'),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // The item goes to the store as last read, not as displayed.
    if (platform::succeeded(m_store.DeleteItem(readItem(itemNo))))
        LoadItems();
}

void TFrmSuit::ChB_AllowMoveItemClick()
{
    bool enable = ChB_AllowMoveItem->isChecked();
    // Only turning moving on asks. Declining unchecks the box, and unchecking disables both
    // buttons without a question.
    if (enable
        && platform::ask(QStringLiteral("确认"),
                         QStringLiteral("移动已有的[工资项目]，可能会影响项目间的公式计算逻辑\r所以移动后需要您重新设定相关"
                                        "项目的计算公式\r即包含您移动的项目的计算公式都需要重新修改，您要启动此功能吗？"
                                        "请确定"),
                         platform::DialogIcon::Question, platform::Ok | platform::Cancel)
               != platform::Ok) {
        enable = false;
        ChB_AllowMoveItem->setChecked(false);
    }
    TBtn_MoveUP->setEnabled(enable);
    TBtn_MoveDown->setEnabled(enable);
}

payroll::SalaryItemRow TFrmSuit::rowContent(int row) const
{
    const QTreeWidgetItem *item = LViewSalaryItem->topLevelItem(row);
    // Starts from the item as last read, then overrides number, name and value with what the row
    // shows. The value text is parsed back, so 1500.00 becomes 1500.
    payroll::SalaryItemRow content = readItem(item->data(0, Qt::UserRole).toInt());
    content.itemNo = item->data(0, Qt::UserRole).toInt();
    content.name = item->text(1);
    content.value = payroll::ItemValueFromText(item->text(2));
    return content;
}

payroll::SuitEntry TFrmSuit::readSuit(int suitNo) const
{
    for (const payroll::SuitEntry &suit : m_suits)
        if (suit.suitNo == suitNo)
            return suit;
    // A set missing from m_suits is described by its number, the selected name and an empty third
    // field.
    return {suitNo, SelectedSuitName(), {}};
}

payroll::SalaryItemRow TFrmSuit::readItem(int itemNo) const
{
    for (const payroll::SalaryItemRow &item : m_items)
        if (item.itemNo == itemNo)
            return item;
    // An item missing from m_items is a default row that carries only its number.
    payroll::SalaryItemRow missing;
    missing.itemNo = itemNo;
    return missing;
}

void TFrmSuit::moveItem(int step, const QString &caption)
{
    if (SelectedSuitNo() == 0) {
        refuse(caption, QStringLiteral("请先选择工资账套！"));
        return;
    }
    QTreeWidgetItem *selected = LViewSalaryItem->currentItem();
    if (!selected || !selected->isSelected()) {
        refuse(caption, QStringLiteral("请先选定要移动的工资项目！"));
        return;
    }
    // The net-pay item never moves, and the bounds check below keeps other items from swapping
    // with it.
    if (selected->text(1) == payroll::NetPayItemName) {
        refuse(QStringLiteral("提示"), QStringLiteral("[实发工资]为系统保留项目不能移动！"));
        return;
    }
    const int row = LViewSalaryItem->indexOfTopLevelItem(selected);
    const int count = LViewSalaryItem->topLevelItemCount();
    // Up stops at the first row; down stops at the last two, so nothing passes the net-pay item.
    if ((step < 0 && row == 0) || (step > 0 && row >= count - 2))
        return;
    // With five rows, down works from rows 0 to 2 and stops at row 3 (count − 2), so row 4 is
    // never swapped. The store exchanges the two rows' contents.
    const int other = row + step;
    if (!platform::succeeded(m_store.ExchangeItems(rowContent(row), rowContent(other))))
        return;
    // After the reload, the selection follows the moved item to its new row.
    LoadItems();
    SelectItemRow(other);
}

void TFrmSuit::TBtn_MoveUPClick() { moveItem(-1, kMoveUpCaption); }

void TFrmSuit::TBtn_MoveDownClick() { moveItem(1, kMoveDownCaption); }

QString TFrmSuit::PrintTitle(const QString &suitName) { return QStringLiteral("账套名称：") + suitName; }

void TFrmSuit::SBtn_PrintItemClick()
{
    // An empty list prints nothing.
    if (LViewSalaryItem->topLevelItemCount() == 0)
        return;
    // The preview gets the list, the set title and today's date as yyyy-MM-dd.
    DMhrms->PreviewListView(LViewSalaryItem, PrintTitle(SelectedSuitName()),
                            platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")), CurrentUser);
}
