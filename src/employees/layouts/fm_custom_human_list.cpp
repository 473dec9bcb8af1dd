/*
 * A modal dialog for editing employee column layouts. The left list shows the layouts that
 * column_layouts reads. The right grid shows the columns of the layout clicked: one grid column
 * per layout column, with hidden rows for the field name and the kind. Reordering, retitling,
 * inserting, deleting and resetting to the catalog change only the grid. Saving turns the grid,
 * read left to right, into position-numbered rows and hands them to saveLayout together with the
 * rows read earlier (m_readLayout and m_readColumns), so that a change made by another copy is
 * refused. Layouts added here exist only in the list and in m_unsaved until their first save, and
 * renaming or deleting them never touches the database. No method here selects, moves, inserts at,
 * or deletes the first FixedColumns grid columns.
 */
#include "employees/layouts/fm_custom_human_list.h"

#include "platform/db/row_version.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/layouts/column_layout_store.h"
#include "employees/layouts/employee_field_catalog.h"
#include "platform/ui/busy_cursor.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Row indexes of the grid. Only the title row is shown; the hidden field and kind rows carry what
// the save, the insert check and title editing read.
constexpr int TitleRow = 0;
constexpr int FieldRow = 1;
constexpr int KindRow = 2;
// sName and sEmplyNo take grid columns 0 and 1 in every layout.
constexpr int FixedColumns = 2;
constexpr int SelectedLayoutImage = 42;
constexpr int DefaultLayoutImage = 50;
constexpr int NewColumnWidth = 70;
// A stored width below 25 loads as 68, so a column shrunk almost out of sight shows again. A width
// of 10 loads as 68, while a width of 25 stays 25.
constexpr int NarrowestLoadedWidth = 25;
constexpr int NarrowWidthLoadedAs = 68;

// Colours of the design are BBGGRR values.
QColor fromBgr(quint32 bgr)
{
    // The low byte becomes red, the next green and the third blue: 0x123456 gives red 0x56, green
    // 0x34 and blue 0x12.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

const QString Hint = QStringLiteral("提示");
const QString SortBoxPrompt = QStringLiteral("列头分类别录入框");
const QString NameMissing = QStringLiteral("请录入人员自定义列头分类的名称");
const QString NameTaken = QStringLiteral("已经由此人员自定义列头分类");
const QString ChooseLayout = QStringLiteral("请先在左面选择人员自定义列头分类名称");
const QString DefaultKept = QStringLiteral("本系统默认设置，必须保留");

// Gives empty text for a proper column and "1" to "3" for a custom one. Loading and the catalog
// reset store "0" instead, so the kind row can hold either form for a proper column; selectColumn
// reads both as 0 through toInt.
QString kindText(const QString &field)
{
    const int kind = FieldKind(field);
    return kind == 0 ? QString() : QString::number(kind);
}

QPushButton *button(QWidget *owner, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds the widgets only. FormShow must run before the dialog is shown, or the layout list stays
// empty.
TFmCustomHumanList::TFmCustomHumanList(TDMhrms &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FmCustomHumanList"));
    setWindowTitle(QStringLiteral("自定义人员档案列头"));
    buildUi();
}

void TFmCustomHumanList::buildUi()
{
    resize(1000, 600);
    auto *splitter = new QSplitter(this);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    LV_left = new QTreeWidget(left);
    LV_left->setObjectName(QStringLiteral("LV_left"));
    LV_left->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("自定义列头类别名")});
    LV_left->setRootIsDecorated(false);
    leftLayout->addWidget(LV_left, 1);
    // The box starts with its prompt as its text, and eventFilter clears it on the first focus.
    Edt_Sort = new QLineEdit(SortBoxPrompt, left);
    Edt_Sort->setObjectName(QStringLiteral("Edt_Sort"));
    Edt_Sort->setToolTip(QStringLiteral("增加人员列头自定义分类"));
    Edt_Sort->installEventFilter(this);
    leftLayout->addWidget(Edt_Sort);
    auto *layoutButtons = new QGridLayout;
    QPushButton *add = button(left, QStringLiteral("Btn_Add"), QStringLiteral("增加"));
    QPushButton *modify = button(left, QStringLiteral("Btn_Modify"), QStringLiteral("修改"));
    QPushButton *remove = button(left, QStringLiteral("Btn_Delete"), QStringLiteral("删除"));
    QPushButton *refresh = button(left, QStringLiteral("Btn_Refresh"), QStringLiteral("刷新"));
    layoutButtons->addWidget(add, 0, 0);
    layoutButtons->addWidget(modify, 0, 1);
    layoutButtons->addWidget(remove, 1, 0);
    layoutButtons->addWidget(refresh, 1, 1);
    leftLayout->addLayout(layoutButtons);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("列头标题:"), right));
    Edt_Title = new QLineEdit(right);
    Edt_Title->setObjectName(QStringLiteral("Edt_Title"));
    titleRow->addWidget(Edt_Title, 1);
    Btn_ModifyTitle = button(right, QStringLiteral("Btn_ModifyTitle"), QStringLiteral("修改标题"));
    Btn_ModifyTitle->setEnabled(false);
    QPushButton *deleteTitle = button(right, QStringLiteral("Btn_DeleteTitle"), QStringLiteral("删除标题"));
    QPushButton *save = button(right, QStringLiteral("Btn_Save"), QStringLiteral("保存设置"));
    titleRow->addWidget(Btn_ModifyTitle);
    titleRow->addWidget(deleteTitle);
    titleRow->addWidget(save);
    titleRow->addWidget(new QLabel(QStringLiteral("列头数目："), right));
    Lbl_Count = new QLabel(QStringLiteral("0"), right);
    Lbl_Count->setObjectName(QStringLiteral("Lbl_Count"));
    titleRow->addWidget(Lbl_Count);
    rightLayout->addLayout(titleRow);
    auto *hintRow = new QHBoxLayout;
    Lbl_Show = new QLabel(right);
    Lbl_Show->setObjectName(QStringLiteral("Lbl_Show"));
    hintRow->addWidget(Lbl_Show, 1);
    QPushButton *extra = button(right, QStringLiteral("Btn_Extra"), QStringLiteral("增加已有列头"));
    hintRow->addWidget(extra);
    rightLayout->addLayout(hintRow);

    // The grid has three rows and no columns until a layout is loaded. Editing is off, so every
    // change goes through the buttons and the drag handler.
    SG_Human = new QTableWidget(3, 0, right);
    SG_Human->setObjectName(QStringLiteral("SG_Human"));
    SG_Human->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG_Human->setSelectionMode(QAbstractItemView::NoSelection);
    SG_Human->verticalHeader()->hide();
    SG_Human->setRowHidden(FieldRow, true);
    SG_Human->setRowHidden(KindRow, true);
    // Dragging is allowed only so that sectionMoved fires; its handler undoes the header's own
    // move.
    SG_Human->horizontalHeader()->setSectionsMovable(true);
    SG_Human->horizontalHeader()->setMinimumSectionSize(1);
    SG_Human->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SG_Human->setMaximumHeight(90);
    rightLayout->addWidget(SG_Human);

    Pnl_Extra = new QWidget(right);
    Pnl_Extra->setObjectName(QStringLiteral("Pnl_Extra"));
    auto *extraLayout = new QHBoxLayout(Pnl_Extra);
    CbB_Title = new QComboBox(Pnl_Extra);
    CbB_Title->setObjectName(QStringLiteral("CbB_Title"));
    CbB_FieldName = new QComboBox(Pnl_Extra);
    CbB_FieldName->setObjectName(QStringLiteral("CbB_FieldName"));
    CbB_FieldName->hide();
    // The title combo and the hidden field combo are filled in step, so the same index gives a
    // catalog title and its field. The currentIndexChanged connection below keeps their current
    // indexes equal.
    for (const CatalogField &f : EmployeeFieldCatalog()) {
        CbB_Title->addItem(f.insertTitle);
        CbB_FieldName->addItem(f.field);
    }
    QPushButton *insert = button(Pnl_Extra, QStringLiteral("Btn_Insert"), QStringLiteral("插入"));
    ChB_Init = new QCheckBox(QStringLiteral("初始化人员列表标题"), Pnl_Extra);
    ChB_Init->setObjectName(QStringLiteral("ChB_Init"));
    Btn_InitOk = button(Pnl_Extra, QStringLiteral("Btn_InitOk"), QStringLiteral("确定"));
    Btn_InitOk->setEnabled(false);
    extraLayout->addWidget(CbB_Title, 1);
    extraLayout->addWidget(CbB_FieldName);
    extraLayout->addWidget(insert);
    extraLayout->addSpacing(20);
    extraLayout->addWidget(ChB_Init);
    extraLayout->addWidget(Btn_InitOk);
    Pnl_Extra->hide();
    rightLayout->addWidget(Pnl_Extra);

    auto *customNote = new QLabel(
        QStringLiteral("(本系统提供了31个自定义项目(18个文本型，9个日期型，4个数字型)，可自由修改标题名称)"), right);
    customNote->setObjectName(QStringLiteral("Lbl_CustomNote"));
    customNote->setWordWrap(true);
    rightLayout->addWidget(customNote);
    Mm_help = new QPlainTextEdit(right);
    Mm_help->setObjectName(QStringLiteral("Mm_help"));
    Mm_help->setReadOnly(true);
    Mm_help->setPlainText(QStringLiteral(
        "使用说明：\n"
        "1. 在左面选择一个列头分类；新的分类在输入框中录入名称后按“增加”。\n"
        "2. 新分类没有列头时，请先按“增加已有列头”，勾选“初始化人员列表标题”并按“确定”，得到全部列头。\n"
        "3. 用鼠标拖动列头可调整列头顺序，拖动列头边线可调整列宽；员工姓名和编号两列位置固定。\n"
        "4. 点击一列选中它：自定义项目可修改标题，“删除标题”删除选中的列，“插入”在选中的列前插入一列。\n"
        "5. 修改完毕后按“保存设置”。"));
    rightLayout->addWidget(Mm_help, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 740});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(LV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *item) { LV_leftClick(item); }));
    connect(add, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_AddClick(); }));
    connect(modify, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_ModifyClick(); }));
    connect(remove, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_DeleteClick(); }));
    connect(refresh, &QPushButton::clicked, this, GuardedSlot(this, [this] { LoadLayouts(); }));
    connect(Edt_Sort, &QLineEdit::returnPressed, this, GuardedSlot(this, [this] { Btn_AddClick(); }));
    // A press selects a column only when it lands in the title row.
    connect(SG_Human, &QTableWidget::cellPressed, this, GuardedSlot(this, [this](int row, int column) {
                if (row == TitleRow)
                    SG_HumanMouseDown(column);
            }));
    connect(SG_Human->horizontalHeader(), &QHeaderView::sectionMoved, this,
            GuardedSlot(this, [this](int, int oldVisual, int newVisual) {
                // The header only shows the drag; the data itself moves, so
                // that left to right stays the order the save reads.
                QHeaderView *header = SG_Human->horizontalHeader();
                {
                    // The signal is blocked so that undoing the move does not emit sectionMoved
                    // again and re-enter this handler.
                    const QSignalBlocker blocker(header);
                    header->moveSection(newVisual, oldVisual);
                }
                // Once the visual move is undone, visual and logical order agree again, so the
                // visual indexes can index the grid data directly.
                SG_HumanColumnMoved(oldVisual, newVisual);
            }));
    connect(Btn_ModifyTitle, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_ModifyTitleClick(); }));
    connect(deleteTitle, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_DeleteTitleClick(); }));
    connect(save, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_SaveClick(); }));
    connect(extra, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_ExtraClick(); }));
    connect(CbB_Title, &QComboBox::currentIndexChanged, this,
            GuardedSlot(this, [this](int index) { CbB_FieldName->setCurrentIndex(index); }));
    connect(insert, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_InsertClick(); }));
    // Btn_InitOk is enabled only while the box is checked, which puts the catalog reset behind two
    // clicks.
    connect(ChB_Init, &QCheckBox::toggled, Btn_InitOk, &QPushButton::setEnabled);
    connect(Btn_InitOk, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_InitOkClick(); }));
}

// The prompt text is cleared only at the first focus-in, guarded by m_sortBoxUntouched; later
// focus keeps whatever the user typed. The event is always passed on to QDialog.
bool TFmCustomHumanList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edt_Sort && event->type() == QEvent::FocusIn && m_sortBoxUntouched) {
        m_sortBoxUntouched = false;
        Edt_Sort->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// --- the grid

std::vector<TFmCustomHumanList::GridColumn> TFmCustomHumanList::gridColumns() const
{
    // Reads the grid in column order, taking a missing item as empty text. Every edit and the save
    // start from this copy.
    std::vector<GridColumn> columns;
    for (int c = 0; c < SG_Human->columnCount(); ++c) {
        const auto text = [&](int row) {
            const QTableWidgetItem *item = SG_Human->item(row, c);
            return item ? item->text() : QString();
        };
        columns.push_back({text(TitleRow), text(FieldRow), text(KindRow), SG_Human->columnWidth(c)});
    }
    return columns;
}

// Rebuilds the grid from scratch: the count goes to 0 first so that no old items survive, and the
// headers are renumbered 0 upward. Header signals are blocked for the whole rebuild.
// m_selectedColumn is not touched, so callers that shift columns must keep it right themselves.
void TFmCustomHumanList::setGridColumns(const std::vector<GridColumn> &columns)
{
    const QSignalBlocker blocker(SG_Human->horizontalHeader());
    SG_Human->setColumnCount(0);
    SG_Human->setColumnCount(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        const GridColumn &column = columns[size_t(c)];
        SG_Human->setItem(TitleRow, c, new QTableWidgetItem(column.title));
        SG_Human->setItem(FieldRow, c, new QTableWidgetItem(column.field));
        SG_Human->setItem(KindRow, c, new QTableWidgetItem(column.kind));
        SG_Human->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c)));
        SG_Human->setColumnWidth(c, column.width);
    }
    paintGrid();
}

void TFmCustomHumanList::paintGrid()
{
    // Every item of m_selectedColumn, hidden rows included, gets the first colour, and every other
    // item gets the second. An index outside the grid therefore colours every column as
    // unselected.
    const QColor selected = fromBgr(0x9DC8F7);
    const QColor other = fromBgr(0xFFBA75);
    for (int c = 0; c < SG_Human->columnCount(); ++c)
        for (int r = 0; r < SG_Human->rowCount(); ++r)
            if (QTableWidgetItem *item = SG_Human->item(r, c)) {
                item->setBackground(c == m_selectedColumn ? selected : other);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
}

// The count includes the two fixed columns.
void TFmCustomHumanList::showColumnCount() { Lbl_Count->setText(QString::number(SG_Human->columnCount())); }

// --- layouts

std::optional<int> TFmCustomHumanList::chosenCustomLayout() const
{
    // Gives the layout number from the selected row's text, so the layout may be one that is not
    // saved yet. It gives nothing, after a notice, when no row is selected or the row is the
    // default layout.
    QTreeWidgetItem *row = selectedLayoutRow();
    if (!row) {
        platform::notice(Hint, ChooseLayout);
        return std::nullopt;
    }
    const int layout = row->text(0).toInt();
    if (layout == column_layouts::DefaultLayout) {
        platform::notice(Hint, DefaultKept);
        return std::nullopt;
    }
    return layout;
}

QTreeWidgetItem *TFmCustomHumanList::selectedLayoutRow() const
{
    const QList<QTreeWidgetItem *> selected = LV_left->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TFmCustomHumanList::FormShow()
{
    // Fills the layout list but not the grid, so the count shows the empty grid until a layout is
    // clicked.
    LoadLayouts();
    showColumnCount();
}

void TFmCustomHumanList::LoadLayouts()
{
    std::vector<column_layouts::Layout> layouts;
    // On a read error the function returns before clearing, so the list and m_unsaved stay as they
    // were.
    try {
        layouts = column_layouts::readLayouts(m_dm);
    } catch (const platform::DbError &) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return;
    }
    // Reloading drops every layout added here and not saved yet, both from the list and from
    // m_unsaved.
    LV_left->clear();
    m_unsaved.clear();
    const QColor band = fromBgr(0xFFF0E1);
    for (const column_layouts::Layout &l : layouts) {
        auto *item = new QTreeWidgetItem(LV_left);
        item->setText(0, QString::number(l.number));
        const bool isDefault = l.number == column_layouts::DefaultLayout;
        // The default layout always shows DefaultLayoutName, whatever name is stored for it.
        item->setText(1, isDefault ? column_layouts::DefaultLayoutName : l.name);
        if (isDefault)
            setListImage(item, 0, DefaultLayoutImage);
        // The index is taken after the row is added, so the first row is 0 and the second, fourth
        // and later even-numbered rows get the band.
        if (LV_left->indexOfTopLevelItem(item) % 2 == 1)
            for (int c = 0; c < 2; ++c)
                item->setBackground(c, band);
    }
}

void TFmCustomHumanList::LV_leftClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Only the clicked row gets the selected image; every other row, the default one included,
    // gets -1.
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i)
        setListImage(LV_left->topLevelItem(i), 0, LV_left->topLevelItem(i) == item ? SelectedLayoutImage : -1);
    // m_layout remembers the shown layout, so that refusedOverAnotherCopy can show it again after
    // a reload.
    m_layout = item->text(0).toInt();
    LoadLayoutColumns(m_layout);
    showColumnCount();
}

void TFmCustomHumanList::LoadLayoutColumns(int layout)
{
    std::vector<column_layouts::LayoutColumn> rows;
    try {
        // On a read error the grid and the rows as read stay as they were.
        rows = column_layouts::readLayoutColumns(m_dm, layout);
    } catch (const platform::DbError &) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return;
    }
    // These rows become the baseline the save checks against, and they count only for this layout
    // number.
    m_readLayout = layout;
    m_readColumns = rows;
    std::vector<GridColumn> columns;
    for (const column_layouts::LayoutColumn &r : rows) {
        const int kind = FieldKind(r.field);
        columns.push_back({r.title, r.field, QString::number(kind),
                           r.width >= NarrowestLoadedWidth ? r.width : NarrowWidthLoadedAs});
    }
    // A layout with no stored rows, such as one just added, starts with catalog entries 0 and 1
    // (sName and sEmplyNo), each at width 70.
    if (columns.empty()) {
        // A layout without rows starts with the two columns every layout has.
        const QList<CatalogField> &catalog = EmployeeFieldCatalog();
        for (int i = 0; i < FixedColumns; ++i)
            columns.push_back({catalog[i].title, catalog[i].field, QStringLiteral("0"), NewColumnWidth});
    }
    // The selection resets to column 0, a fixed column, so title editing stays off until the user
    // picks a column.
    m_selectedColumn = 0;
    Edt_Title->clear();
    Btn_ModifyTitle->setEnabled(false);
    setGridColumns(columns);
}

void TFmCustomHumanList::Btn_AddClick()
{
    // The name must be non-empty after trimming and must differ exactly from every name shown in
    // the list.
    const QString name = Edt_Sort->text().trimmed();
    if (name.isEmpty()) {
        platform::notice(Hint, NameMissing);
        return;
    }
    // The new number is one more than the largest listed: with layouts 0, 1 and 5 listed, the new
    // one is 6, and with none listed it is 0.
    int largest = -1;
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = LV_left->topLevelItem(i);
        if (row->text(1) == name) {
            platform::notice(Hint, NameTaken);
            return;
        }
        largest = std::max(largest, row->text(0).toInt());
    }
    auto *item = new QTreeWidgetItem(LV_left);
    item->setText(0, QString::number(largest + 1));
    item->setText(1, name);
    // Stored by its first save, which refuses a number another copy took meanwhile.
    m_unsaved.insert(largest + 1);
}

void TFmCustomHumanList::Btn_ModifyClick()
{
    const QString name = Edt_Sort->text().trimmed();
    if (name.isEmpty()) {
        platform::notice(Hint, NameMissing);
        return;
    }
    const std::optional<int> layout = chosenCustomLayout();
    if (!layout)
        return;
    // The default layout has already been refused by chosenCustomLayout, before this confirmation
    // appears.
    if (platform::ask(Hint, QStringLiteral("您确要修改自定义类头分类名称？确定"), platform::DialogIcon::Question,
                      platform::Ok | platform::Cancel) != platform::Ok)
        return;
    RenameLayout(name, *layout);
}

void TFmCustomHumanList::RenameLayout(const QString &name, int layout)
{
    // A stored layout is renamed in the database, with the listed name as the name expected there,
    // so a rename made meanwhile by another copy raises RecordChangedError. An unsaved layout is
    // renamed in the list only.
    try {
        if (!m_unsaved.contains(layout))
            column_layouts::renameLayout(m_dm, layout, name, listedName(layout));
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return;
    } catch (const platform::DbError &) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return;
    }
    // The list changes only after the database accepted the rename, or after none was needed.
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i)
        if (LV_left->topLevelItem(i)->text(0).toInt() == layout)
            LV_left->topLevelItem(i)->setText(1, name);
}

void TFmCustomHumanList::Btn_DeleteClick()
{
    const std::optional<int> layout = chosenCustomLayout();
    if (!layout)
        return;
    // The layout as the list shows it: its number and name.
    QString named;
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *row = LV_left->topLevelItem(i); row->text(0).toInt() == *layout)
            named = row->text(0) + QStringLiteral(" 【") + row->text(1) + u'】';
    if (platform::ask(Hint, platform::questionAbout(QStringLiteral("确认删除,删除后不可恢复？确定"), named),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel) != platform::Ok)
        return;
    DeleteLayout(*layout);
}

void TFmCustomHumanList::DeleteLayout(int layout)
{
    // Follows the same pattern as RenameLayout. The listed name lets deleteLayout refuse when
    // another copy changed the layout.
    try {
        if (!m_unsaved.contains(layout))
            column_layouts::deleteLayout(m_dm, layout, listedName(layout));
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return;
    } catch (const platform::DbError &) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return;
    }
    m_unsaved.remove(layout);
    // The loop walks backwards so that removing a row does not shift the rows still to be checked.
    // takeTopLevelItem hands over ownership, hence the delete.
    for (int i = LV_left->topLevelItemCount() - 1; i >= 0; --i)
        if (LV_left->topLevelItem(i)->text(0).toInt() == layout)
            delete LV_left->takeTopLevelItem(i);
}

// --- columns

void TFmCustomHumanList::SG_HumanMouseDown(int column)
{
    // Presses on a fixed column, or outside the grid, are ignored, and m_selectedColumn keeps its
    // previous value.
    if (column < FixedColumns || column >= SG_Human->columnCount())
        return;
    selectColumn(column);
}

void TFmCustomHumanList::selectColumn(int column)
{
    // Callers pass an index already checked against the column count.
    const GridColumn c = gridColumns().at(size_t(column));
    const int kind = c.kind.toInt();
    // Kinds 1 to 3 are custom columns, whose titles may be edited. Anything else, including empty
    // kind text that toInt reads as 0, is a system title.
    if (kind >= 1 && kind <= 3) {
        Edt_Title->setText(c.title);
        Btn_ModifyTitle->setEnabled(true);
        Lbl_Show->setText(kind == 1   ? QStringLiteral("提示:自定义标题：文字类型（如：员工技术:一级）")
                          : kind == 2 ? QStringLiteral("提示:自定义标题：数字类型（如：身高：1.75）")
                                      : QStringLiteral("提示:自定义标题：日期类型（如：入社保时间：2003-11-03）"));
    } else {
        Edt_Title->clear();
        Btn_ModifyTitle->setEnabled(false);
        Lbl_Show->setText(QStringLiteral("提示:系统提供标题，不能修改名称"));
    }
    m_selectedColumn = column;
    paintGrid();
}

void TFmCustomHumanList::SG_HumanColumnMoved(int fromIndex, int toIndex)
{
    // A drag from or onto a fixed column, or out of range, is dropped; since the header move was
    // already undone, the grid stays as it was.
    const int count = SG_Human->columnCount();
    if (fromIndex < FixedColumns || toIndex < FixedColumns || fromIndex >= count || toIndex >= count
        || fromIndex == toIndex)
        return;
    std::vector<GridColumn> columns = gridColumns();
    // The column is erased, then inserted at toIndex. With columns 0 to 6, moving 2 to 5 gives
    // 0,1,3,4,5,2,6, and moving 5 to 2 gives 0,1,5,2,3,4,6.
    const GridColumn moved = columns[size_t(fromIndex)];
    columns.erase(columns.begin() + fromIndex);
    columns.insert(columns.begin() + toIndex, moved);
    setGridColumns(columns);
    CbB_Title->setEditText(moved.title);
    // The moved column stays the selected one, at its new place.
    selectColumn(toIndex);
}

void TFmCustomHumanList::Btn_ModifyTitleClick()
{
    // Only the title row changes; the field and kind stay, so the save writes the new title
    // against the same field. The text is trimmed but may end up empty.
    if (m_selectedColumn < FixedColumns || m_selectedColumn >= SG_Human->columnCount())
        return;
    if (QTableWidgetItem *item = SG_Human->item(TitleRow, m_selectedColumn))
        item->setText(Edt_Title->text().trimmed());
}

void TFmCustomHumanList::Btn_DeleteTitleClick()
{
    // When only the fixed columns are left, there is nothing to delete.
    if (SG_Human->columnCount() <= FixedColumns)
        return;
    if (m_selectedColumn < FixedColumns || m_selectedColumn >= SG_Human->columnCount())
        return;
    std::vector<GridColumn> columns = gridColumns();
    // m_selectedColumn is left as it was, so it now names the column that followed. After the last
    // column is removed it equals the count, which the delete check refuses and the insert treats
    // as the end.
    columns.erase(columns.begin() + m_selectedColumn);
    setGridColumns(columns);
    showColumnCount();
}

void TFmCustomHumanList::Btn_ExtraClick() { Pnl_Extra->setVisible(!Pnl_Extra->isVisible()); }

void TFmCustomHumanList::Btn_InsertClick()
{
    if (!selectedLayoutRow()) {
        platform::notice(Hint, QStringLiteral("请先在左面选择自定义列头分类名称"));
        return;
    }
    // Column 0 and positions past the end are refused. A selection equal to the count, left after
    // deleting the last column, inserts at the end.
    if (m_selectedColumn == 0 || m_selectedColumn > SG_Human->columnCount()) {
        platform::notice(Hint, QStringLiteral("请先选择插入位置"));
        return;
    }
    // Only column 1, the other fixed column, reaches this check.
    if (m_selectedColumn < FixedColumns) {
        platform::notice(Hint, QStringLiteral("员工姓名和编号的位置为系统默认不能修改"));
        return;
    }
    const int chosen = CbB_Title->currentIndex();
    if (chosen < 0)
        return;
    const QString field = CbB_FieldName->itemText(chosen);
    std::vector<GridColumn> columns = gridColumns();
    // The insert refuses a field already in the grid, comparing trimmed text without regard to
    // case.
    for (const GridColumn &c : columns)
        if (c.field.trimmed().compare(field, Qt::CaseInsensitive) == 0) {
            platform::notice(Hint, QStringLiteral("已有此标题！请重新选择"));
            return;
        }
    // The new column goes in before the selected one, which shifts right. m_selectedColumn does
    // not move, so it now names the new column.
    columns.insert(columns.begin() + m_selectedColumn,
                   GridColumn{CbB_Title->itemText(chosen), field, kindText(field), NewColumnWidth});
    setGridColumns(columns);
    showColumnCount();
}

void TFmCustomHumanList::Btn_InitOkClick() { FieldCatalog(); }

// Replaces every column with the whole catalog, in catalog order, discarding custom titles and the
// current order. Only the widths survive, by position: the ith catalog column takes the current
// ith width, or 70 beyond the current count. m_selectedColumn is not reset.
void TFmCustomHumanList::FieldCatalog()
{
    std::vector<GridColumn> columns = gridColumns();
    const QList<CatalogField> &catalog = EmployeeFieldCatalog();
    std::vector<GridColumn> result;
    for (int i = 0; i < catalog.size(); ++i) {
        const int width = i < int(columns.size()) ? columns[size_t(i)].width : NewColumnWidth;
        result.push_back({catalog[i].title, catalog[i].field, QString::number(catalog[i].kind), width});
    }
    setGridColumns(result);
    showColumnCount();
}

void TFmCustomHumanList::Btn_SaveClick()
{
    QTreeWidgetItem *row = selectedLayoutRow();
    if (!row) {
        platform::notice(Hint, ChooseLayout);
        return;
    }
    SaveListLayout(row->text(0).toInt());
}

void TFmCustomHumanList::SaveListLayout(int layout)
{
    platform::BusyCursor busy;
    QString name;
    // The name is taken from the list, so a name given by Add or Modify goes to the database with
    // the first save of an unsaved layout.
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i)
        if (LV_left->topLevelItem(i)->text(0).toInt() == layout)
            name = LV_left->topLevelItem(i)->text(1);
    std::vector<column_layouts::LayoutColumn> rows;
    const std::vector<GridColumn> columns = gridColumns();
    // position is the index from the left, counting from 0. The field is trimmed, and the title is
    // kept as shown.
    for (int i = 0; i < int(columns.size()); ++i) {
        column_layouts::LayoutColumn r;
        r.title = columns[size_t(i)].title;
        r.field = columns[size_t(i)].field.trimmed();
        r.position = i;
        r.width = columns[size_t(i)].width;
        rows.push_back(r);
    }
    // The layout as read, or none stored for one added here.
    std::optional<std::vector<column_layouts::LayoutColumn>> asRead;
    // There are three cases. A layout added here expects no stored rows, given as an empty list.
    // The layout whose rows were last read expects those rows. Any other layout passes no rows as
    // read.
    if (m_unsaved.contains(layout))
        asRead.emplace();
    else if (layout == m_readLayout)
        asRead = m_readColumns;
    const auto saved = column_layouts::saveLayout(m_dm, layout, name, rows, asRead);
    if (!saved) {
        // A change made by another copy is recognised by comparing the notice text, and the list
        // and grid are then reloaded. Any other failure is only shown.
        if (saved.notice() == platform::RecordChangedError::notice())
            refusedOverAnotherCopy();
        else
            platform::tell(saved.notice());
        return;
    }
    // After a save the rows saved become the new baseline, so a second save checks against what
    // this one wrote.
    m_unsaved.remove(layout);
    m_readLayout = layout;
    m_readColumns = *saved;
}

// Gives the name as the list shows it, or empty when no row has the number. For the default row
// this is DefaultLayoutName, not the stored name.
QString TFmCustomHumanList::listedName(int layout) const
{
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i)
        if (LV_left->topLevelItem(i)->text(0).toInt() == layout)
            return LV_left->topLevelItem(i)->text(1);
    return {};
}

void TFmCustomHumanList::refusedOverAnotherCopy()
{
    platform::tell(platform::RecordChangedError::notice());
    // The layouts, and the columns of the one shown, as stored now: the next
    // save checks against those.
    const int shown = m_layout;
    // LoadLayouts also clears m_unsaved, so layouts added here and not saved disappear from the
    // list.
    LoadLayouts();
    for (int i = 0; i < LV_left->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = LV_left->topLevelItem(i); item->text(0).toInt() == shown) {
            LV_left->setCurrentItem(item);
            LV_leftClick(item);
        }
}

void ShowCustomHumanList(TDMhrms &dm, QWidget *owner)
{
    // The dialog lives on the stack for one modal run, and FormShow fills the list before the
    // dialog appears.
    TFmCustomHumanList window(dm, owner);
    window.FormShow();
    platform::dialogs().runModal(window);
}
