/*
 * A maximized dialog for keying salary amounts of one month, batch and set straight into a table,
 * one employee per line. LoadGrid fills the grid and keeps each line's values as read, and
 * GridItems holds the current line's items, which ReadRowValues reloads when the row changes.
 * LeaveCell runs on every move of the current cell: it checks the amount that was left, recounts
 * formulas, and saves or restores the line when the row changes. SaveLine writes the line with its
 * values as read, so that another copy's change is refused. Marks live in SelectedRows and are
 * painted by GridDelegate.
 */
#include "payroll/entry/fm_salary_grid.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/entry/amount_validator.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/formula/formula_engine.h"
#include "payroll/salary_list_globals.h"
#include "platform/widgets/column_fit.h"
#include "platform/ui/application.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialogs.h"
#include "platform/registry.h"
#include "platform/text/number_format.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The first seven columns are fixed: line number, employee number and name, then the hidden batch,
// set, employee id and date. The list fields and then the month items follow them.
constexpr int kFixedColumns = 7;
// Only columns 0 to 2 show in the frozen view, and placeFrozen sums their widths for its width.
constexpr int kFrozenColumns = 3;
const QColor kEvenLine(0xF7, 0xC8, 0x9D); // hex 9DC8F7 in blue-green-red order
const QColor kMarked(0x00, 0x00, 0x80);

// Cell editors go through the window's key filter; marked cells are drawn
// white on navy.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(TFmSalaryGrid *window, QObject *parent) : QStyledItemDelegate(parent), m_window(window) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Tagging the column lets the window's eventFilter tell, from the editor alone, which
        // column a key belongs to. Only the editors of item columns get the amount validator.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->setProperty("gridColumn", index.column());
            editor->installEventFilter(m_window);
            if (auto *box = qobject_cast<QLineEdit *>(editor); box && m_window->IsItemColumn(index.column()))
                box->setValidator(new payroll::AmountValidator(box));
        }
        return editor;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Marked cells are painted by hand: a navy fill and white text replace the style's
        // drawing. The text uses the item's own alignment, or left and vertically centred when it
        // has none.
        if (!m_window->IsMarked(index.column(), index.row())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, kMarked);
        painter->setPen(Qt::white);
        const int alignment = index.data(Qt::TextAlignmentRole).isValid()
                                  ? index.data(Qt::TextAlignmentRole).toInt()
                                  : int(Qt::AlignLeft | Qt::AlignVCenter);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), alignment | Qt::TextSingleLine, index.data().toString());
    }

protected:
    // Enter is the window's: it commits the editor and moves on at once. The
    // delegate's own commit would come afterwards, for an editor already
    // closed.
    bool eventFilter(QObject *editor, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return false;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TFmSalaryGrid *m_window;
};

// The grid, with its protected editor hand-over reachable by the window, and
// a second view over the same model that keeps the line number, employee
// number and name in place while the other columns scroll.
class EntryGrid : public QTableWidget {
public:
    // The frozen view shares the grid's model and selection model, so it shows the same data and
    // the same current cell. It never takes focus or edits, and the connections below make it
    // follow the grid's vertical scroll, the widths of the frozen columns and the row heights.
    explicit EntryGrid(QWidget *parent) : QTableWidget(parent), m_frozen(new QTableView(this))
    {
        m_frozen->setObjectName(QStringLiteral("SGd_DetailFrozen"));
        m_frozen->setModel(model());
        m_frozen->setSelectionModel(selectionModel());
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->verticalHeader()->hide();
        m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Stacking the viewport under the frozen view keeps the three frozen columns drawn on top
        // of the cells that scroll beneath them.
        viewport()->stackUnder(m_frozen);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, GuardedSlot(this, [this](int column, int, int width) {
            if (column < kFrozenColumns) {
                m_frozen->setColumnWidth(column, width);
                placeFrozen();
            }
        }));
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
                GuardedSlot(this, [this](int row, int, int height) { m_frozen->setRowHeight(row, height); }));
    }

    QTableView *frozen() const { return m_frozen; }

    // Copies the grid's font, grid lines, header look, frozen column widths and row heights to the
    // frozen view, and hides its other columns. The connections only follow later section resizes,
    // so this must run again after font, grid lines or row count change.
    void syncFrozen()
    {
        m_frozen->setFont(font());
        m_frozen->setShowGrid(showGrid());
        m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        m_frozen->horizontalHeader()->setStyleSheet(horizontalHeader()->styleSheet());
        m_frozen->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
        for (int c = 0; c < columnCount(); ++c) {
            m_frozen->setColumnHidden(c, c >= kFrozenColumns);
            if (c < kFrozenColumns)
                m_frozen->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < rowCount(); ++r)
            m_frozen->setRowHeight(r, rowHeight(r));
        placeFrozen();
    }

    // Writes the open editor's text into its item and closes the editor, so code that reads
    // cellText sees what was typed. It does nothing when no cell is being edited.
    void commitOpenEditor()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        // The open editor is the viewport's visible child widget.
        for (QWidget *editor : viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (editor->isVisible()) {
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
                return;
            }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QTableWidget::resizeEvent(event);
        placeFrozen();
    }
    // Keeps the current cell out from under the frozen columns.
    void scrollTo(const QModelIndex &index, ScrollHint hint) override
    {
        // Indexes in columns 0 to 2 are ignored, since the frozen view always shows those columns
        // and moving into them leaves the horizontal scroll as it is.
        if (index.column() >= kFrozenColumns)
            QTableWidget::scrollTo(index, hint);
    }

private:
    void placeFrozen()
    {
        int width = 0;
        for (int c = 0; c < kFrozenColumns && c < columnCount(); ++c)
            width += columnWidth(c);
        // The view is placed at the frame's inner corner, and its height covers the header plus
        // the viewport, so its own header lines up with the grid's.
        m_frozen->setGeometry(frameWidth(), frameWidth(), width + 1,
                              viewport()->height() + horizontalHeader()->height());
    }

    QTableView *m_frozen;
};

// Returns a registry setting's text, or the fallback when the name is absent or stored empty. The
// text is not checked to be a number; callers convert it.
QString sizeSetting(const QString &name, const QString &fallback)
{
    return platform::Registry::contains(name) && !platform::Registry::value(name).isEmpty()
               ? platform::Registry::value(name)
               : fallback;
}

} // namespace

TFmSalaryGrid::TFmSalaryGrid(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFmSalaryGrid"));
    setWindowTitle(QStringLiteral("表格编辑模式"));
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    BBT_OK = new QPushButton(QStringLiteral("修改"), this);
    SBtn_Refresh = new QPushButton(QStringLiteral("刷新"), this);
    SBtn_Close = new QPushButton(QStringLiteral("退出"), this);
    // Row height, column width and font size start from the values BBT_OKClick saved, or from 22,
    // 88 and 9 when none were saved.
    Ed_RowHeight = new QLineEdit(sizeSetting(QStringLiteral("salingh"), QStringLiteral("22")), this);
    Ed_ColWidth = new QLineEdit(sizeSetting(QStringLiteral("salingw"), QStringLiteral("88")), this);
    for (QLineEdit *e : {Ed_RowHeight, Ed_ColWidth}) {
        e->setMaximumWidth(48);
        // The window's filter lets only digits and non-printing keys into the two size boxes.
        e->installEventFilter(this);
    }
    SE_FontSize = new QSpinBox(this);
    SE_FontSize->setRange(5, 72);
    SE_FontSize->setValue(sizeSetting(QStringLiteral("salingfz"), QStringLiteral("9")).toInt());
    ChB_ShowGrindLine = new QCheckBox(QStringLiteral("显示表格线"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("自动计算"), this);
    ChB_AutoSave = new QCheckBox(QStringLiteral("换行自动保存"), this);
    for (QCheckBox *c : {ChB_ShowGrindLine, CheckBox1, ChB_AutoSave})
        c->setChecked(true);
    // Without auto-default, Enter in the grid or in an editor is left to the key filter and does
    // not press a button.
    for (QPushButton *b : {BBT_OK, SBtn_Refresh, SBtn_Close})
        b->setAutoDefault(false);
    bar->addWidget(BBT_OK);
    bar->addWidget(new QLabel(QStringLiteral("行高："), this));
    bar->addWidget(Ed_RowHeight);
    bar->addWidget(new QLabel(QStringLiteral("列宽"), this));
    bar->addWidget(Ed_ColWidth);
    bar->addWidget(new QLabel(QStringLiteral("字大小"), this));
    bar->addWidget(SE_FontSize);
    bar->addWidget(ChB_ShowGrindLine);
    bar->addWidget(CheckBox1);
    bar->addWidget(ChB_AutoSave);
    bar->addStretch(1);
    bar->addWidget(SBtn_Refresh);
    bar->addWidget(SBtn_Close);
    layout->addLayout(bar);

    auto *grid = new EntryGrid(this);
    SGd_Detail = grid;
    SGd_Detail->setObjectName(QStringLiteral("SGd_Detail"));
    SGd_Detail->setItemDelegate(new GridDelegate(this, SGd_Detail));
    SGd_Detail->verticalHeader()->hide();
    SGd_Detail->horizontalHeader()->setFixedHeight(18);
    SGd_Detail->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #E7E4E0; }"));
    SGd_Detail->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SGd_Detail->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter on the grid handles navigation keys and refuses characters that no amount has.
    // The filter on the viewport turns presses into GridMouseDown.
    SGd_Detail->installEventFilter(this);
    SGd_Detail->viewport()->installEventFilter(this);
    // Its own painter of the marks: a delegate tells every view it serves
    // of an editor it closes, and the frozen columns never edit.
    grid->frozen()->setItemDelegate(new GridDelegate(this, grid->frozen()));
    grid->frozen()->viewport()->installEventFilter(this);
    QPalette palette = SGd_Detail->palette();
    palette.setColor(QPalette::Highlight, kMarked);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    SGd_Detail->setPalette(palette);
    // A press on column 0's header toggles the marking of all lines, passed as row -1. The frozen
    // view's header is connected the same way, because it covers the grid's header over column 0.
    connect(SGd_Detail->horizontalHeader(), &QHeaderView::sectionPressed, this, GuardedSlot(this, [this](int column) {
        if (column == 0)
            GridMouseDown(0, -1, Qt::NoModifier);
    }));
    connect(grid->frozen()->horizontalHeader(), &QHeaderView::sectionPressed, this, GuardedSlot(this, [this](int column) {
        if (column == 0)
            GridMouseDown(0, -1, Qt::NoModifier);
    }));
    layout->addWidget(SGd_Detail, 1);

    auto *status = new QHBoxLayout;
    SB_Dept = new QLabel(this);
    SB_Count = new QLabel(this);
    SB_Date = new QLabel(this);
    SB_Suit = new QLabel(this);
    status->addWidget(new QLabel(QStringLiteral(" 当前部门"), this));
    status->addWidget(SB_Dept);
    status->addWidget(new QLabel(QStringLiteral(" 员工人数"), this));
    status->addWidget(SB_Count);
    status->addWidget(new QLabel(QStringLiteral(" 工资时间"), this));
    status->addWidget(SB_Date);
    status->addWidget(new QLabel(QStringLiteral(" 工资套帐"), this));
    status->addWidget(SB_Suit, 1);
    layout->addLayout(status);

    connect(BBT_OK, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryGrid::BBT_OKClick));
    connect(SBtn_Refresh, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryGrid::SBtn_RefreshClick));
    connect(SBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryGrid::reject));
    connect(ChB_ShowGrindLine, &QCheckBox::clicked, this, GuardedSlot(this, &TFmSalaryGrid::ChB_ShowGrindLineClick));
    // currentCellChanged comes after the move, so LeaveCell gets the cell that was left and the
    // new cell as its target. The first current cell after loading has no previous cell and is
    // skipped. A database error from saving is shown, and the move stands.
    connect(SGd_Detail, &QTableWidget::currentCellChanged, this,
            GuardedSlot(this, [this](int row, int column, int previousRow, int previousColumn) {
                if (previousRow < 0 || previousColumn < 0)
                    return;
                try {
                    LeaveCell(previousColumn, previousRow, column, row);
                } catch (const platform::DbError &e) {
                    platform::showUnhandledError(e);
                }
            }));

    // Grid lines are on unless the saved setting is exactly "0".
    if (platform::Registry::value(QStringLiteral("smingrdline")) == QStringLiteral("0"))
        ChB_ShowGrindLine->setChecked(false);
    SGd_Detail->setShowGrid(ChB_ShowGrindLine->isChecked());
    ApplyGridSizes();
}

// The month items fill the last ItemCount columns. With no items this returns the column count,
// which IsItemColumn excludes.
int TFmSalaryGrid::FirstItemColumn() const
{
    return SGd_Detail->columnCount() - ItemCount;
}

bool TFmSalaryGrid::IsItemColumn(int column) const
{
    return ItemCount > 0 && column >= FirstItemColumn() && column < SGd_Detail->columnCount();
}

QString TFmSalaryGrid::format(long double value) const
{
    return platform::formatFloat(QStringLiteral("#") + SalaryNumberMask, value);
}

QString TFmSalaryGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *item = SGd_Detail->item(row, column);
    return item ? item->text() : QString();
}

// Creates the item on first write, with the column's alignment, and with the alternate colour on
// odd rows (the second, fourth and so on lines). Only item columns stay editable. Later writes
// change only the text.
void TFmSalaryGrid::setCellText(int row, int column, const QString &text)
{
    QTableWidgetItem *item = SGd_Detail->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Amounts and the line number to the right, names and codes to the left.
        const bool rightAligned = column == 0 || IsItemColumn(column);
        item->setTextAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (!IsItemColumn(column))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (row % 2 == 1)
            item->setBackground(kEvenLine);
        SGd_Detail->setItem(row, column, item);
    }
    item->setText(text);
}

void TFmSalaryGrid::ApplyGridSizes()
{
    QFont font = SGd_Detail->font();
    font.setPointSize(SE_FontSize->value());
    SGd_Detail->setFont(font);
    // A size box that is empty, not a number, or not positive falls back to 22 and 88.
    const int height = Ed_RowHeight->text().toInt() > 0 ? Ed_RowHeight->text().toInt() : 22;
    const int width = Ed_ColWidth->text().toInt() > 0 ? Ed_ColWidth->text().toInt() : 88;
    SGd_Detail->verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < SGd_Detail->rowCount(); ++r)
        SGd_Detail->setRowHeight(r, height);
    SGd_Detail->horizontalHeader()->setDefaultSectionSize(width);
    // Column 0 keeps its own width, and LoadGrid sets it to 40 after this call.
    for (int c = 1; c < SGd_Detail->columnCount(); ++c)
        SGd_Detail->setColumnWidth(c, width);
    platform::widenColumnsToContent(SGd_Detail);
    // The sizes have just changed, so the frozen view has to follow them.
    static_cast<EntryGrid *>(SGd_Detail)->syncFrozen();
}

void TFmSalaryGrid::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid loads on the first show only. LoadGrid reads the month from BatchNo, SuitNo and
    // SalaryDate, so these must be set before the dialog is shown.
    if (!m_shown) {
        m_shown = true;
        LoadGrid();
    }
}

void TFmSalaryGrid::LoadGrid()
{
    // This is set here as well, so a LoadGrid call made before the dialog is first shown is not
    // repeated by showEvent.
    m_shown = true;
    platform::Database &db = DMhrms->ADOConnectionHrms;
    const payroll::SalaryMonth month{BatchNo.toInt(), SuitNo.toInt(), SalaryDate};
    SGd_Detail->setUpdatesEnabled(false);
    // While Loading is set, LeaveCell neither recounts, saves nor reads lines, so the moves that
    // clearing and refilling cause are inert. The Resume guard clears the flag and turns painting
    // back on even when a read throws.
    Loading = true;
    struct Resume {
        TFmSalaryGrid *w;
        ~Resume()
        {
            w->Loading = false;
            w->SGd_Detail->setUpdatesEnabled(true);
        }
    } resume{this};

    SGd_Detail->clear();
    SGd_Detail->setRowCount(0);
    ItemCount = 0;
    GridItems.clear();
    QStringList headers{QString(), QStringLiteral(" 员工编号 "), QStringLiteral("  姓名 "), QStringLiteral("批次号"),
                        QStringLiteral("套帐号"), QStringLiteral("员工ID"), QStringLiteral("工资日期")};

    int chosen = 0;
    // Each list column with a non-blank caption becomes an extra column after the fixed seven, and
    // shownFields maps those columns back to the row's Fields.
    const payroll::ListEmColumns columns = payroll::loadListOptions(db, CurrentUser, 201, chosen);
    SalaryListEmCols = columns;
    QList<int> shownFields;
    for (int k = 0; k < int(columns.size()); ++k)
        if (!columns[size_t(k)].Caption.trimmed().isEmpty()) {
            headers.append(columns[size_t(k)].Caption);
            shownFields.append(k);
        }
    // m_linesAsRead keeps each line's item values as read. SaveLine passes them on, so a line that
    // another copy has changed since is refused.
    m_monthItems.clear();
    m_linesAsRead.clear();
    const QList<payroll::SalaryMonthItem> items = payroll::loadSalaryMonthItems(db, month);
    m_monthItems = items;
    // GridItems is numbered from 1 in item order, matching the last ItemCount columns: item k sits
    // in column FirstItemColumn() + k - 1.
    payroll::fillMonthItems(items, GridItems);
    for (const payroll::SalaryMonthItem &item : items)
        headers.append(item.ItemsName);
    ItemCount = int(items.size());
    SGd_Detail->setColumnCount(int(headers.size()));
    SGd_Detail->setHorizontalHeaderLabels(headers);
    SGd_Detail->horizontalHeaderItem(1)->setIcon(DMhrms->ilCommon.icon(1));
    // The batch, set, id and date columns stay in the grid but are hidden. SaveLine reads the
    // employee id from column 5.
    for (int c = 3; c < kFixedColumns; ++c)
        SGd_Detail->setColumnHidden(c, true);

    const std::vector<payroll::SalaryListRow> rows =
        payroll::loadSalaryRows(db, month, ItemCount, columns, DeptNo, false, QString());
    SGd_Detail->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const payroll::SalaryListRow &row = rows[size_t(r)];
        m_linesAsRead.push_back(row.Values);
        // The line number counts from 1, so row 0 shows "1 ".
        setCellText(r, 0, QString::number(r + 1) + QLatin1Char(' '));
        setCellText(r, 1, row.EmplyNo + QLatin1Char(' '));
        setCellText(r, 2, row.Name + QLatin1Char(' '));
        setCellText(r, 3, BatchNo);
        setCellText(r, 4, SuitNo);
        setCellText(r, 5, QString::number(row.EmplyId));
        setCellText(r, 6, SalaryDate);
        int c = kFixedColumns;
        for (const int k : shownFields)
            setCellText(r, c++, row.Fields.value(k));
        // The row's value k goes to the column of item k + 1, formatted with the salary number
        // mask.
        for (int k = 0; k < ItemCount; ++k)
            setCellText(r, FirstItemColumn() + k, format(row.Values[size_t(k)]));
    }
    ApplyGridSizes();
    // This is set after ApplyGridSizes, whose width loop starts at column 1.
    SGd_Detail->setColumnWidth(0, 40);
    static_cast<EntryGrid *>(SGd_Detail)->syncFrozen();
    SB_Dept->setText(DeptName);
    SB_Count->setText(QString::number(rows.size()));
    SB_Date->setText(SalaryDate);
    SB_Suit->setText(payroll::loadSuitName(db, month.SuitNo));
    if (!rows.empty()) {
        // With no previous cell, this move does not reach LeaveCell. The first amount cell gets
        // focus only when the month has items; otherwise the employee number cell does.
        SGd_Detail->setCurrentCell(0, ItemCount > 0 ? FirstItemColumn() : 1);
        SGd_Detail->setFocus(); // typing goes straight into the first amount
    }
    // LeaveCell did not read the first line, so its values are read into GridItems here.
    Loading = false;
    if (!rows.empty())
        ReadRowValues(0);
}

// Compares each item's current value with the value last read or saved. The comparison is exact,
// so a recount that gives the same value counts as unchanged.
bool TFmSalaryGrid::RowModified() const
{
    for (int k = 1; k <= GridItems.itemCount(); ++k)
        if (GridItems[k].Value != GridItems[k].SavedValue)
            return true;
    return false;
}

void TFmSalaryGrid::ReadRowValues(int row)
{
    for (int k = 1; k <= GridItems.itemCount(); ++k) {
        // A cell that does not parse reads as 0.
        const long double value = platform::strToFloat(cellText(row, FirstItemColumn() + k - 1)).value_or(0.0L);
        GridItems[k].Value = value;
        GridItems[k].SavedValue = value;
    }
}

// Only items with a formula are recomputed, in item order, and each one sees the values already
// recounted before it. Their cells are rewritten with the results.
void TFmSalaryGrid::RecountGridRow(int row)
{
    for (int k = 1; k <= GridItems.itemCount(); ++k) {
        if (GridItems[k].Formula.trimmed().isEmpty())
            continue;
        GridItems[k].Value = payroll::ComputeItem(payroll::BoundFormula(GridItems[k].Formula, GridItems), GridItems, k);
        setCellText(row, FirstItemColumn() + k - 1, format(GridItems[k].Value));
    }
}

// Puts the values last read or saved back into GridItems and into the cells, which drops the
// line's edits.
void TFmSalaryGrid::RestoreRowCells(int row)
{
    for (int k = 1; k <= GridItems.itemCount(); ++k) {
        GridItems[k].Value = GridItems[k].SavedValue;
        setCellText(row, FirstItemColumn() + k - 1, format(GridItems[k].SavedValue));
    }
}

// When another copy has changed the line, the user is told, the grid is read again and false is
// returned. Other database errors go on to the caller.
bool TFmSalaryGrid::SaveLine(int row)
{
    const payroll::SalaryMonth month{BatchNo.toInt(), SuitNo.toInt(), SalaryDate};
    try {
        payroll::saveGridRow(DMhrms->ADOConnectionHrms, month, cellText(row, 5).toInt(), m_monthItems, GridItems,
                             m_linesAsRead.at(size_t(row)));
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        LoadGrid();
        return false;
    }
    // After a successful write, the written values become both the saved values and the line's
    // values as read. A second save of the same line is then checked against what this copy wrote.
    std::vector<double> &written = m_linesAsRead[size_t(row)];
    written.assign(size_t(GridItems.itemCount()), 0.0);
    for (int k = 1; k <= GridItems.itemCount(); ++k) {
        GridItems[k].SavedValue = GridItems[k].Value;
        written[size_t(k - 1)] = double(GridItems[k].Value);
    }
    return true;
}

// The column and row are the cell that was left, and the target is the new cell. CloseCheck calls
// this with the target equal to the cell itself, so only the check of the amount runs there.
void TFmSalaryGrid::LeaveCell(int column, int row, int toColumn, int toRow)
{
    if (row < 0 || row >= SGd_Detail->rowCount())
        return;
    if (IsItemColumn(column)) {
        const int k = column - FirstItemColumn() + 1;
        // An emptied amount cell is taken as 0.
        if (cellText(row, column).isEmpty())
            setCellText(row, column, format(0.0L));
        if (k <= GridItems.itemCount()) {
            const std::optional<long double> value = platform::strToFloat(cellText(row, column));
            // A value that does not parse, or that is out of range, is refused with a message, and
            // the cell shows the item's last accepted value again.
            if (value && payroll::AmountValidator::isAmountInRange(cellText(row, column))) {
                GridItems[k].Value = *value;
            } else {
                platform::notice(QStringLiteral("错误！"), QStringLiteral("输入非法的数据！"), platform::DialogIcon::Error);
                setCellText(row, column, format(GridItems[k].Value));
            }
        }
    }
    // Nothing more happens on an unchanged line. RowModified looks at the whole line, so every
    // column move on a changed line recounts the formulas again.
    if ((toColumn != column || toRow != row) && RowModified() && !Loading) {
        if (CheckBox1->isChecked())
            RecountGridRow(row);
        // Saving or asking happens only when the line itself is left. The question defaults to No,
        // which restores the line.
        if (toRow != row) {
            // A line refused over another copy's change leaves the grid read
            // again, on its first line.
            if (ChB_AutoSave->isChecked()) {
                if (!SaveLine(row))
                    return;
            } else if (platform::ask(QStringLiteral("提示！"),
                                     cellText(row, 1) + QStringLiteral("的工资数据已被修改，是否保存？"),
                                     platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
                       == platform::Yes) {
                if (!SaveLine(row))
                    return;
            } else {
                RestoreRowCells(row);
            }
        }
    }
    // The new line's values become GridItems, and the next RowModified compares against them.
    if (toRow != row && !Loading && toRow >= 0 && toRow < SGd_Detail->rowCount())
        ReadRowValues(toRow);
}

void TFmSalaryGrid::commitEditor()
{
    static_cast<EntryGrid *>(SGd_Detail)->commitOpenEditor();
}

// Returns true when the dialog may close. The open editor is committed first, so that text still
// being typed counts.
bool TFmSalaryGrid::CloseCheck()
{
    commitEditor();
    const int row = SGd_Detail->currentRow();
    const int column = SGd_Detail->currentColumn();
    if (row < 0)
        return true;
    // The value still in the current cell counts, as if the cell had been left.
    LeaveCell(column, row, column, row);
    if (!RowModified())
        return true;
    if (platform::ask(QStringLiteral("提示！"),
                      cellText(row, 1) + QStringLiteral("的工资数据已被修改，退出前是否要保存？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return true;
    if (CheckBox1->isChecked())
        RecountGridRow(row);
    // Refused: the grid, read again, stays open.
    return SaveLine(row);
}

// Covers Close and Escape: the window stays open when CloseCheck returns false, or when a database
// error is shown.
void TFmSalaryGrid::reject()
{
    try {
        if (!CloseCheck())
            return;
    } catch (const platform::DbError &e) {
        platform::showUnhandledError(e);
        return;
    }
    QDialog::reject();
}

// Returns (column, row). Enter and Right go to the next visible column, and from the last column
// to the first item column of the next line. With 12 columns and 3 items, Enter at column 11 of
// row 4 gives (9, 5). Left goes to the previous visible column, and from FirstCol or before to the
// last column of the previous line. At the grid's ends the cell stays where it is.
QPoint TFmSalaryGrid::NextCell(int key, int column, int row) const
{
    const int columns = SGd_Detail->columnCount();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
        for (int c = column + 1; c < columns; ++c)
            if (!SGd_Detail->isColumnHidden(c))
                return QPoint(c, row);
        if (row + 1 < SGd_Detail->rowCount())
            return QPoint(FirstItemColumn(), row + 1);
    } else if (key == Qt::Key_Left) {
        if (column <= FirstCol) {
            if (row > 0)
                return QPoint(columns - 1, row - 1);
            return QPoint(column, row);
        }
        for (int c = column - 1; c >= 0; --c)
            if (!SGd_Detail->isColumnHidden(c))
                return QPoint(c, row);
    }
    return QPoint(column, row);
}

// Only item columns take typed characters: digits, minus, backspace (character 8), and a point
// while the text has none.
bool TFmSalaryGrid::AcceptsKey(int column, const QString &text, QChar ch) const
{
    if (!IsItemColumn(column))
        return false;
    if (ch == QLatin1Char('.'))
        return !text.contains(QLatin1Char('.'));
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-') || ch == QChar(8);
}

bool TFmSalaryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A press on either view's viewport updates the marks first and then still goes on to the
    // view.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
        if (view && watched == view->viewport()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            if (index.isValid())
                GridMouseDown(index.column(), index.row(), mouse->modifiers());
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // In the size boxes, any single printable character that is not a digit is swallowed.
    if (watched == Ed_RowHeight || watched == Ed_ColWidth) {
        const QString text = key->text();
        return text.size() == 1 && text[0].isPrint() && !text[0].isDigit();
    }
    // These are keys on the grid with no editor open. Navigation moves the current cell, and
    // Delete outside the item columns is swallowed. A refused character is swallowed too, so it
    // never opens an editor with a bad first character.
    if (watched == SGd_Detail) {
        const int row = SGd_Detail->currentRow();
        const int column = SGd_Detail->currentColumn();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Right
            || key->key() == Qt::Key_Left) {
            const QPoint to = NextCell(key->key(), column, row);
            SGd_Detail->setCurrentCell(to.y(), to.x());
            return true;
        }
        if (key->key() == Qt::Key_Delete && !IsItemColumn(column))
            return true;
        const QString text = key->text();
        if (text.size() == 1 && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier))
            return !AcceptsKey(column, cellText(row, column), text[0]);
        return false;
    }
    // A cell editor.
    const int column = watched->property("gridColumn").toInt();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        commitEditor();
        const QPoint to = NextCell(key->key(), column, SGd_Detail->currentRow());
        SGd_Detail->setCurrentCell(to.y(), to.x());
        return true;
    }
    const QString text = key->text();
    // Backspace is left to the editor. Any other printable character is checked against the
    // editor's text as it stands.
    if (key->key() != Qt::Key_Backspace && text.size() == 1 && text[0].isPrint()) {
        const auto *editor = qobject_cast<QLineEdit *>(watched);
        return !AcceptsKey(column, editor ? editor->text() : QString(), text[0]);
    }
    return QDialog::eventFilter(watched, event);
}

// Applies the size boxes and the font size and saves them for the next opening, then hides the
// fixed columns 3 to 6 again.
void TFmSalaryGrid::BBT_OKClick()
{
    ApplyGridSizes();
    for (int c = 3; c < kFixedColumns && c < SGd_Detail->columnCount(); ++c)
        SGd_Detail->setColumnHidden(c, true);
    platform::Registry::setValue(QStringLiteral("salingh"), Ed_RowHeight->text());
    platform::Registry::setValue(QStringLiteral("salingw"), Ed_ColWidth->text());
    platform::Registry::setValue(QStringLiteral("salingfz"), QString::number(SE_FontSize->value()));
}

void TFmSalaryGrid::ChB_ShowGrindLineClick()
{
    SGd_Detail->setShowGrid(ChB_ShowGrindLine->isChecked());
    static_cast<EntryGrid *>(SGd_Detail)->syncFrozen();
    platform::Registry::setValue(QStringLiteral("smingrdline"),
                                 ChB_ShowGrindLine->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFmSalaryGrid::SBtn_RefreshClick()
{
    // A reload runs with Loading set, so unsaved edits of the current line are dropped without
    // asking.
    LoadGrid();
}

// Row -1 is column 0's header, and each press there toggles marking of every line and every
// visible column. A press in the frozen columns marks lines: Shift marks a range from the anchor,
// and Control toggles one line. A press anywhere else clears all marks.
void TFmSalaryGrid::GridMouseDown(int column, int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0) {
        if (column != 0)
            return;
        AllSelected = !AllSelected;
        SelectedRows.clear();
        SelectedCols.clear();
        if (AllSelected) {
            for (int r = 0; r < SGd_Detail->rowCount(); ++r)
                SelectedRows.insert(r);
            for (int c = 1; c < SGd_Detail->columnCount(); ++c)
                if (!SGd_Detail->isColumnHidden(c))
                    SelectedCols.insert(c);
        }
        RowSelectMode = AllSelected;
    } else if (column < kFrozenColumns) {
        if (modifiers & Qt::ShiftModifier) {
            // With a negative AnchorRow, Shift marks only the clicked line. Shift never moves the
            // anchor: with the anchor at 2, Shift on 5 marks 2 to 5, and Shift on 0 then marks 0
            // to 2.
            const int from = AnchorRow < 0 ? row : AnchorRow;
            SelectedRows.clear();
            for (int r = std::min(from, row); r <= std::max(from, row); ++r)
                SelectedRows.insert(r);
        } else if (modifiers & Qt::ControlModifier) {
            if (SelectedRows.contains(row))
                SelectedRows.remove(row);
            else
                SelectedRows.insert(row);
            AnchorRow = row;
        } else {
            SelectedRows = {row};
            AnchorRow = row;
        }
        SelectedCols.clear();
        AllSelected = false;
        RowSelectMode = true;
    } else {
        SelectedRows.clear();
        SelectedCols.clear();
        AllSelected = false;
        RowSelectMode = false;
    }
    SGd_Detail->viewport()->update();
}

// Only the item cells of marked lines are drawn as marked, and SelectedCols plays no part here.
bool TFmSalaryGrid::IsMarked(int column, int row) const
{
    return IsItemColumn(column) && SelectedRows.contains(row);
}
