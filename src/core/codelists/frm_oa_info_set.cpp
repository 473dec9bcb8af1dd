/*
 * Runs the code-list editor window. Choosing a kind sets InfoType and loads that kind's entries
 * into LV_InfoSet, keeping each entry's id in the item's UserRole data. Adds, renames and deletes
 * start from the buttons, the popup menu, Enter in the edit box or a double-click in the list.
 * Each checks the window's state, asks CodeListService to do the write, then rereads the list. The
 * kind box is built with the first kInitialCodeListKinds kinds, and the rest are added on the
 * first show.
 */
#include "core/codelists/frm_oa_info_set.h"
#include "core/datamodule/list_images.h"

#include "core/codelists/code_list_kinds.h"
#include "core/datamodule/dm_hrms.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/rows_taken_out.h"
#include "platform/widgets/key_move_click.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Image numbers of the common image list: the plain entry picture, and the one shown on the
// selected entry.
constexpr int kImageEntry = 78;
constexpr int kImageSelected = 25;
// Background colour of the even-numbered rows, set by LoadInfoList.
const QColor kEvenRowColour(238, 238, 238);

const QString kAddCaption = QStringLiteral("增加数据");

} // namespace

// The service is bound to the global data module DMhrms, so it must exist before this window is
// made.
TFrmOAInfoSet::TFrmOAInfoSet(QWidget *parent) : QWidget(parent, Qt::Dialog), m_service(*DMhrms)
{
    setObjectName(QStringLiteral("FrmOAInfoSet"));
    setWindowTitle(QStringLiteral("信息设置"));
    setFixedSize(412, 461);

    CbB_SetInfo = new QComboBox(this);
    CbB_SetInfo->setObjectName(QStringLiteral("CbB_SetInfo"));
    CbB_SetInfo->setMaxVisibleItems(18);
    CbB_SetInfo->setToolTip(QStringLiteral("选择要设置的信息类别"));
    // Only the initial kinds are added here; FormShow appends the rest.
    for (int i = 0; i < kInitialCodeListKinds; ++i)
        CbB_SetInfo->addItem(CodeListKinds().at(i).caption);
    // No kind is selected at first, so InfoType stays 0 until the user picks one.
    CbB_SetInfo->setCurrentIndex(-1);

    EdtInput = new QLineEdit(this);
    EdtInput->setObjectName(QStringLiteral("EdtInput"));

    // Auto-default is turned off on every button, so that of the five only BitBtnAdd is marked as
    // the default.
    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    BitBtnAdd = makeButton("BitBtnAdd", QStringLiteral("增加"));
    BitBtnAdd->setDefault(true);
    BitBtnEdit = makeButton("BitBtnEdit", QStringLiteral("编辑"));
    BitBtnDelet = makeButton("BitBtnDelet", QStringLiteral("删除"));
    BitBtnRush = makeButton("BitBtnRush", QStringLiteral("刷新"));
    BitBtn_Close = makeButton("BitBtn_Close", QStringLiteral("退出"));

    LV_InfoSet = new QTreeWidget(this);
    LV_InfoSet->setObjectName(QStringLiteral("LV_InfoSet"));
    LV_InfoSet->setColumnCount(1);
    LV_InfoSet->setHeaderLabels({QStringLiteral("名称")});
    LV_InfoSet->setHeaderHidden(true);
    LV_InfoSet->setRootIsDecorated(false);
    LV_InfoSet->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_InfoSet->setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries are never edited in place; renaming goes through the input dialog in
    // BitBtnEditClick.
    LV_InfoSet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_InfoSet->setContextMenuPolicy(Qt::CustomContextMenu);
    // Double-clicks are caught on the viewport in eventFilter, including those on empty space
    // below the entries.
    LV_InfoSet->viewport()->installEventFilter(this);

    PMenuSetInfo = new QMenu(this);
    PMenuSetInfo->setObjectName(QStringLiteral("PMenuSetInfo"));
    // The popup's add command asks for the text in a dialog through N_AddClick instead of reading
    // the edit box.
    connect(PMenuSetInfo->addAction(QStringLiteral("增加")), &QAction::triggered, this, GuardedSlot(this, [this] { N_AddClick(); }));
    connect(PMenuSetInfo->addAction(QStringLiteral("编辑")), &QAction::triggered, this, GuardedSlot(this, [this] { BitBtnEditClick(); }));
    connect(PMenuSetInfo->addAction(QStringLiteral("删除")), &QAction::triggered, this, GuardedSlot(this, [this] { BitBtnDeletClick(); }));
    connect(PMenuSetInfo->addAction(QStringLiteral("刷新")), &QAction::triggered, this, GuardedSlot(this, [this] { BitBtnRushClick(); }));

    SB_Infoset = new QStatusBar(this);
    SB_Infoset->setObjectName(QStringLiteral("SB_Infoset"));
    SB_Infoset->setSizeGripEnabled(false);
    SB_InfosetPanel0 = new QLabel(QStringLiteral("当前设置项"), SB_Infoset);
    SB_InfosetPanel1 = new QLabel(SB_Infoset);
    SB_Infoset->addWidget(SB_InfosetPanel0);
    SB_Infoset->addWidget(SB_InfosetPanel1, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtnAdd, BitBtnEdit, BitBtnDelet, BitBtnRush, BitBtn_Close})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CbB_SetInfo);
    layout->addWidget(EdtInput);
    layout->addLayout(buttons);
    layout->addWidget(LV_InfoSet, 1);
    layout->addWidget(SB_Infoset);

    platform::readOnChoice(CbB_SetInfo, this, [this] { CbB_SetInfoChange(); });
    // Enter in the edit box and the Add button take the same path.
    connect(EdtInput, &QLineEdit::returnPressed, this, GuardedSlot(this, [this] { BitBtnAddClick(); }));
    connect(BitBtnAdd, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtnAddClick(); }));
    connect(BitBtnEdit, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtnEditClick(); }));
    connect(BitBtnDelet, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtnDeletClick(); }));
    connect(BitBtnRush, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtnRushClick(); }));
    connect(BitBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtn_CloseClick(); }));
    // Every change of selection repaints the entry images, so the selected row carries
    // kImageSelected.
    connect(LV_InfoSet, &QTreeWidget::itemSelectionChanged, this, GuardedSlot(this, [this] { showSelectionImages(); }));
    connect(LV_InfoSet, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &pos) { PMenuSetInfo->popup(LV_InfoSet->viewport()->mapToGlobal(pos)); }));
}

void TFrmOAInfoSet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on every show; its own flag limits the work to the first one.
    FormShow();
}

bool TFrmOAInfoSet::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click anywhere in the list counts, on an entry or not.
    if (watched == LV_InfoSet->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        LV_InfoSetDblClick();
        // Consuming the event keeps the tree from handling the double-click itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmOAInfoSet::FormShow()
{
    // Later shows return here, so the kinds are appended only once and the window is centred only
    // on its first show.
    if (m_kindsAppended)
        return;
    m_kindsAppended = true;
    const QList<CodeListKind> &kinds = CodeListKinds();
    for (int i = kInitialCodeListKinds; i < kinds.size(); ++i)
        CbB_SetInfo->addItem(kinds.at(i).caption);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool TFrmOAInfoSet::LoadInfoList(int kind)
{
    QList<CodeListEntry> entries;
    if (!platform::succeeded(m_service.Load(kind, entries)))
        return false;
    // The list is cleared only after a successful read, so a failed read leaves the old entries
    // showing.
    LV_InfoSet->clear();
    for (int row = 0; row < entries.size(); ++row) {
        auto *item = new QTreeWidgetItem(LV_InfoSet);
        item->setText(0, entries.at(row).name);
        // The id kept here, together with the shown text, becomes the CodeListEntry that rename
        // and delete send to the service.
        item->setData(0, Qt::UserRole, entries.at(row).id);
        setListImage(item, 0, kImageEntry);
        // Painted explicitly: Qt's alternating colours would tint the odd rows.
        if (row % 2 == 0)
            item->setBackground(0, kEvenRowColour);
    }
    return true;
}

// The kind comes from InfoType, not from a parameter.
bool TFrmOAInfoSet::InsertInfo(const QString &text) { return platform::succeeded(m_service.Insert(InfoType, text)); }

bool TFrmOAInfoSet::RenameInfo(const CodeListEntry &read, const QString &text)
{
    return platform::succeeded(m_service.Rename(read, text));
}

bool TFrmOAInfoSet::DeleteInfo(const CodeListEntry &read) { return platform::succeeded(m_service.Delete(read)); }

void TFrmOAInfoSet::CbB_SetInfoChange()
{
    // A caption that matches no kind leaves InfoType as it was, and the previous kind is loaded
    // again. The status bar still shows the caption.
    const QString caption = CbB_SetInfo->currentText().trimmed();
    if (const std::optional<int> type = CodeListTypeOfCaption(caption))
        InfoType = *type;
    LoadInfoList(InfoType);
    SB_InfosetPanel1->setText(caption);
}

bool TFrmOAInfoSet::acceptNewText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        platform::notice(kAddCaption, QStringLiteral("请输入数据！"));
        return false;
    }
    // Compared with the list as it is shown, both sides trimmed. Insert repeats the check against
    // the stored rows.
    for (int i = 0; i < LV_InfoSet->topLevelItemCount(); ++i) {
        if (LV_InfoSet->topLevelItem(i)->text(0).trimmed() == trimmed) {
            platform::notice(kAddCaption, QStringLiteral("此数据已经存在，请重新输入！"));
            EdtInput->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmOAInfoSet::BitBtnAddClick()
{
    // InfoType is 0 until a kind has been chosen in the box.
    if (InfoType == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请先在上面下拉框中选择信息类别！"));
        return;
    }
    if (!acceptNewText(EdtInput->text()))
        return;
    // The untrimmed box text is passed on. Whatever the result, the list is reread and the box is
    // cleared.
    InsertInfo(EdtInput->text());
    LoadInfoList(InfoType);
    EdtInput->clear();
    EdtInput->setFocus();
}

void TFrmOAInfoSet::N_AddClick()
{
    const std::optional<QString> answer =
        platform::dialogs().input({QStringLiteral("输入信息"), QStringLiteral(" "), QStringLiteral("请输入信息")});
    if (!answer)
        return;
    // The trimmed answer goes into the edit box, so the ordinary add path and its checks apply to
    // it.
    EdtInput->setText(answer->trimmed());
    BitBtnAddClick();
}

void TFrmOAInfoSet::LV_InfoSetDblClick()
{
    // With an entry selected, a double-click edits it. Otherwise it adds a new entry through a
    // dialog and leaves the edit box untouched.
    if (!LV_InfoSet->selectedItems().isEmpty()) {
        BitBtnEditClick();
        return;
    }
    if (InfoType == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请先在上面下拉框中选择信息类别！"));
        return;
    }
    const std::optional<QString> answer =
        platform::dialogs().input({QStringLiteral("新增"), QStringLiteral(" "), QStringLiteral("请输入信息")});
    if (!answer || !acceptNewText(*answer))
        return;
    InsertInfo(*answer);
    LoadInfoList(InfoType);
}

void TFrmOAInfoSet::BitBtnEditClick()
{
    const QList<QTreeWidgetItem *> selected = LV_InfoSet->selectedItems();
    if (selected.isEmpty()) {
        platform::notice(QStringLiteral("编辑数据"), QStringLiteral("请选择要编辑的数据！"));
        return;
    }
    const QTreeWidgetItem *item = selected.constFirst();
    // The id and the text as shown make up the entry as read, which the service compares with the
    // stored row before renaming.
    const int id = item->data(0, Qt::UserRole).toInt();
    const std::optional<QString> answer =
        platform::dialogs().input({QStringLiteral("编辑"), QStringLiteral(" "), item->text(0)});
    // A cancelled dialog renames nothing, but the list is still reread.
    if (answer)
        RenameInfo({id, item->text(0)}, answer->trimmed());
    LoadInfoList(InfoType);
}

void TFrmOAInfoSet::BitBtnDeletClick()
{
    // The entry marked, as the list shows it (none: the question is asked all the same).
    const QList<QTreeWidgetItem *> selected = LV_InfoSet->selectedItems();
    // The entry's text is wrapped in 【】 for the question, and is empty when nothing is selected.
    const QString named = selected.isEmpty() ? QString() : u'【' + selected.constFirst()->text(0) + u'】';
    if (platform::ask(QStringLiteral("删除数据"),
                      platform::questionAbout(QStringLiteral("请确定要删除此信息,删除后无法恢复?"), named),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // With no selection, the user is told only after confirming, and the list is reread.
    if (selected.isEmpty()) {
        platform::notice(QStringLiteral("删除数据"), QStringLiteral("请选择要删除的数据！"));
        LoadInfoList(InfoType);
        return;
    }
    const int id = selected.constFirst()->data(0, Qt::UserRole).toInt();
    // After a failed delete the whole list is reread, so it shows what is stored.
    if (!DeleteInfo({id, selected.constFirst()->text(0)})) {
        LoadInfoList(InfoType);
        return;
    }
    // After a successful delete, the deleted id and the reread are passed to readAgainOrTakeOut.
    platform::readAgainOrTakeOut(LV_InfoSet, {id}, [this] { return LoadInfoList(InfoType); });
}

void TFrmOAInfoSet::BitBtnRushClick() { LoadInfoList(InfoType); }

void TFrmOAInfoSet::BitBtn_CloseClick() { close(); }

void TFrmOAInfoSet::showSelectionImages()
{
    // Every row is set on each selection change, which also resets the entry picture on the row
    // that lost the selection.
    for (int i = 0; i < LV_InfoSet->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV_InfoSet->topLevelItem(i);
        setListImage(item, 0, item->isSelected() ? kImageSelected : kImageEntry);
    }
}
