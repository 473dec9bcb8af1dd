/*
 * Main window of a department-wise record list: a department tree with an added "全体员工" node, and a
 * grid showing a RecordSet through QueryTableModel and a sorting proxy, with toolbar actions, a
 * search box and a print menu. Choosing a tree node calls nodeChosen under a busy cursor. Every
 * change of the model's rows or data runs followCount, which rewrites the count text and enables
 * edit and delete only while rows exist. deleteCurrent confirms, removes the row through a
 * callback and then stands on a neighbouring row. listReport turns the columns and rows as
 * currently shown into a print spec.
 */
#include "hr_records/widgets/dept_record_register.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/layouts/grid_print_report.h"
#include "platform/db/record_set.h"
#include "platform/ui/busy_cursor.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/query_grid_model.h"
#include "platform/widgets/key_move_click.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QString AllEmployeesText = QStringLiteral("全体员工");
constexpr int AllEmployeesImage = 4;
constexpr int AllEmployeesRole = Qt::UserRole + 7;

// Cells centred; a whole day shows without its time of day.
class CentredCells final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Matches only a text of exactly ten date characters followed by " 00:00:00"; such a text
        // shows its first ten characters.
        static const QRegularExpression wholeDay(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} 00:00:00$"));
        // Only string values are trimmed; other types, date-time values included, get the base
        // class's text.
        if (value.typeId() == QMetaType::QString && wholeDay.match(value.toString()).hasMatch())
            return value.toString().left(10);
        return QStyledItemDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call so it overrides any alignment the model gives.
        option->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

DeptRecordRegister::DeptRecordRegister(platform::RecordSet &set, const QList<Column> &columns, QWidget *parent)
    : QMainWindow(parent), m_set(set)
{
    buildWindow(columns);
}

DeptRecordRegister::~DeptRecordRegister() = default;

void DeptRecordRegister::buildWindow(const QList<Column> &columns)
{
    auto *tools = addToolBar(QStringLiteral("tools"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    closeAction = tools->addAction(QStringLiteral("退出"));
    refreshAction = tools->addAction(QStringLiteral("刷新"));
    addAction = tools->addAction(QStringLiteral("新增"));
    editAction = tools->addAction(QStringLiteral("编辑"));
    deleteAction = tools->addAction(QStringLiteral("删除"));
    // Edit and delete stay off until enableRowButtons finds an active, non-empty set.
    editAction->setEnabled(false);
    deleteAction->setEnabled(false);
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral("查询条件："), tools));
    CbB_SearchText = new QComboBox(tools);
    CbB_SearchText->setObjectName(QStringLiteral("CbB_SearchText"));
    CbB_SearchText->setMinimumWidth(100);
    tools->addWidget(CbB_SearchText);
    tools->addWidget(new QLabel(QStringLiteral(" 查询内容："), tools));
    Edt_SearchTxt = new QLineEdit(tools);
    Edt_SearchTxt->setObjectName(QStringLiteral("Edt_SearchTxt"));
    Edt_SearchTxt->setMaximumWidth(160);
    tools->addWidget(Edt_SearchTxt);
    SBtn_Search = new QPushButton(QStringLiteral("查询"), tools);
    SBtn_Search->setObjectName(QStringLiteral("SBtn_Search"));
    SBtn_Search->setAutoDefault(false);
    tools->addWidget(SBtn_Search);

    QMenu *printMenu = menuBar()->addMenu(QStringLiteral("打印"));
    printListAction = printMenu->addAction(QStringLiteral("列表"));
    printListAction->setObjectName(QStringLiteral("MI_PrintList"));

    auto *treePanel = new QWidget(this);
    treePanel->setObjectName(QStringLiteral("Pnl_Tree"));
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(2);
    auto *heading = new QLabel(QStringLiteral("部门导航树"), treePanel);
    heading->setAlignment(Qt::AlignCenter);
    treeLayout->addWidget(heading);
    TV_Dept = new QTreeWidget(treePanel);
    TV_Dept->setObjectName(QStringLiteral("TV_Dept"));
    TV_Dept->setHeaderHidden(true);
    TV_Dept->setIconSize(QSize(16, 16));
    treeLayout->addWidget(TV_Dept, 1);
    // The tree's panel is never narrowed to 120 pixels or less.
    treePanel->setMinimumWidth(121);

    grid = new QTableView(this);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setItemDelegate(new CentredCells(grid));
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setSectionsClickable(true);
    // The model reads the set's fields in the order of columns, and the grid shows them through
    // the proxy so that sorting does not reorder the set.
    m_model = new platform::QueryTableModel(m_set, this);
    QStringList fields, titles;
    for (const Column &c : columns) {
        fields << c.field;
        titles << c.title;
    }
    m_model->setColumns(fields, titles);
    m_proxy = new platform::QuerySortProxy(this);
    m_proxy->setSourceModel(m_model);
    grid->setModel(m_proxy);
    // The count follows the saved rows the grid shows: a saved or deleted
    // record changes it as a new list does; a new row counts once posted.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, [this] { followCount(); });
    // Data changes also recount, because a posted insert changes the set's state without a row
    // being inserted.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { followCount(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followCount(); });
    // Keeps the set's current record in step with the grid's current row.
    m_model->followCurrentRecord(grid);
    for (int i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(i, 100);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter2"));
    splitter->addWidget(treePanel);
    splitter->addWidget(grid);
    // The tree panel cannot be collapsed, and the stretch factor gives any extra width to the
    // grid.
    splitter->setCollapsible(0, false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    setCentralWidget(splitter);

    hintPanel = new QLabel(QStringLiteral("提示信息"), this);
    hintPanel->setMinimumWidth(120);
    countPanel = new QLabel(this);
    countPanel->setObjectName(QStringLiteral("StatusCount"));
    statusBar()->addWidget(hintPanel);
    statusBar()->addWidget(countPanel, 1);

    platform::readOnCurrentItem(TV_Dept, this, [this](QTreeWidgetItem *node, QTreeWidgetItem *) {
        // A null node comes when the current item is cleared, as buildTree does; nothing is read
        // then.
        if (!node)
            return;
        platform::BusyCursor busy;
        nodeChosen(node);
    });
    connect(grid, &QTableView::doubleClicked, this, GuardedSlot(this, [this] {
                // A double-click edits only while the edit action is enabled, that is, while the
                // set has rows.
                if (editAction->isEnabled())
                    editChosen();
            }));
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &DeptRecordRegister::sortByColumn));
    // Closing through QWidget::close reaches closeEvent, which closes the set.
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    resize(1000, 600);
}

bool DeptRecordRegister::isAllNode(const QTreeWidgetItem *node)
{
    // Recognised by its role flag or by its text alone, so any node captioned "全体员工" counts as the
    // all node.
    return node && (node->data(0, AllEmployeesRole).toBool() || node->text(0) == AllEmployeesText);
}

QTreeWidgetItem *DeptRecordRegister::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = TV_Dept->selectedItems();
    // Falls back to the current item when nothing is selected; may be null.
    return selected.isEmpty() ? TV_Dept->currentItem() : selected.first();
}

void DeptRecordRegister::takeGridCaptions()
{
    // GridCaptions is read by sortByColumn and by listReport for the print captions.
    GridCaptions.clear();
    for (int i = 0; i < m_model->columnCount(); ++i)
        GridCaptions << m_model->headerData(i, Qt::Horizontal).toString();
}

void DeptRecordRegister::buildTree()
{
    // Blocks the tree's signals so that rebuilding it does not fire nodeChosen for nodes passing
    // through.
    const QSignalBlocker blocker(TV_Dept);
    // A read that fails keeps the tree as it was shown, "all" node and all.
    if (!DMhrms->BuildDeptTree(TV_Dept, DeptCodes) && TV_Dept->topLevelItemCount() > 0)
        return;
    auto *all = new QTreeWidgetItem(TV_Dept);
    all->setText(0, AllEmployeesText);
    all->setData(0, AllEmployeesRole, true);
    setListImage(all, 0, AllEmployeesImage);
    if (TV_Dept->topLevelItemCount() > 0)
        TV_Dept->topLevelItem(0)->setExpanded(true);
    // Leaves no current node, so nothing is read until the user or refreshTree picks one.
    TV_Dept->setCurrentItem(nullptr);
    TV_Dept->clearSelection();
}

void DeptRecordRegister::refreshTree()
{
    // A missing selection gives a negative index, which is clamped to 0, the first node.
    const int remembered = std::max(0, TDMhrms::TreeAbsoluteIndex(selectedNode()));
    buildTree();
    int index = 0;
    for (QTreeWidgetItemIterator it(TV_Dept); *it; ++it, ++index)
        if (index == remembered) {
            // Set outside the blocker, so the node at the remembered position is read again. If
            // the rebuilt tree is shorter, no node becomes current and nothing is read.
            TV_Dept->setCurrentItem(*it);
            return;
        }
}

void DeptRecordRegister::showCount(const QString &format)
{
    m_countFormat = format;
    followCount();
}

void DeptRecordRegister::followCount()
{
    // An empty format, as before showCount is first called, leaves the count panel untouched.
    if (!m_countFormat.isEmpty()) {
        // A row being inserted is not counted until posted: 10 records with one in Insert state
        // show 9. An inactive set shows 0 through the format's %1.
        const int unsaved = m_set.state() == platform::RecordSet::State::Insert ? 1 : 0;
        countPanel->setText(m_countFormat.arg(m_set.isActive() ? m_set.recordCount() - unsaved : 0));
    }
    enableRowButtons();
}

void DeptRecordRegister::enableRowButtons()
{
    const bool rows = m_set.isActive() && !m_set.isEmpty();
    editAction->setEnabled(rows);
    deleteAction->setEnabled(rows);
}

int DeptRecordRegister::currentKey(const QString &keyField) const
{
    // 0 stands for no current row: an inactive set, an empty one, or a position past the end.
    if (!m_set.isActive() || m_set.isEmpty() || m_set.eof())
        return 0;
    return m_set.asInt(keyField);
}

void DeptRecordRegister::deleteCurrent(const QString &keyField, const QStringList &naming,
                                       const std::function<void(const platform::RowVersion &listed)> &remove)
{
    if (!m_set.isActive() || m_set.isEmpty())
        return;
    QStringList named;
    // The non-blank values of the naming fields, trimmed and joined by spaces, name the record in
    // the question.
    for (const QString &field : naming)
        if (const QString value = m_set.asString(field).trimmed(); !value.isEmpty())
            named << value;
    if (platform::ask(QStringLiteral("确认"),
                      platform::questionAbout(QStringLiteral("删除的记录无法恢复，请确认？"), named.join(u' ')),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    // The row to stand on afterwards, in the order the grid shows.
    const int shown = m_proxy->mapFromSource(m_model->index(m_set.recNo() - 1, 0)).row();
    QVariant target;
    if (m_proxy->rowCount() >= 2) {
        // The row below, or the one above when the deleted row is last: with 5 shown rows, shown 4
        // gives 3 and shown 2 gives 3. With a single row the target stays invalid and nothing is
        // located.
        const int next = shown + 1 < m_proxy->rowCount() ? shown + 1 : shown - 1;
        const int row = m_proxy->mapToSource(m_proxy->index(next, 0)).row();
        const int field = m_set.fieldIndex(keyField);
        // The neighbour's key is read before the delete, because positions change once the row is
        // gone.
        target = m_set.rows()[std::size_t(row)].value(field);
    }
    grid->setUpdatesEnabled(false);
    // Runs on every way out, a refusal or any other exception included, so the grid always
    // repaints and the buttons follow the rows left.
    const auto resume = qScopeGuard([this] {
        grid->setUpdatesEnabled(true);
        enableRowButtons();
    });
    // The deleted row's key, for taking it out of the shown rows when they cannot be read again.
    const QVariantList deleted = m_set.currentKey();
    try {
        // The callback gets the current row's version over the set's update table and key fields;
        // exceptions other than RecordChangedError pass on to the caller.
        remove(platform::RowVersion::of(m_set, m_set.updateTable(), m_set.keyFields()));
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        m_set.requery(); // back on the row, where it is still there
        return;
    }
    const auto standOnTarget = [&] {
        if (target.isValid())
            m_set.locate({keyField}, {target});
    };
    // Where the rows cannot be read again, the deleted one goes from those shown.
    m_set.requeryOr([&] {
        m_set.takeOutRow(deleted);
        standOnTarget();
    });
    // After a successful read the neighbour is found again by its key, since its position may have
    // moved.
    standOnTarget();
}

void DeptRecordRegister::readAgainAfterARefusal()
{
    if (!m_set.isActive())
        return;
    // An edit in progress is cancelled first so that the read shows only the stored rows.
    if (m_set.isEditing())
        m_set.cancel();
    m_set.requery();
}

void DeptRecordRegister::sortByColumn(int column)
{
    // Sorting is done on the set itself by the data module, using the grid captions and the
    // SortAscending flag.
    DMhrms->SortQueryByColumn(SortAscending, GridCaptions, grid, m_set, column);
}

platform::GridReportSpec DeptRecordRegister::listReport(const QString &pageHeader) const
{
    grid_print::Settings settings;
    settings.windowCaption = windowTitle();
    settings.pageHeader = pageHeader;
    settings.headerPosition = grid_print::PartPosition::Center;
    QStringList fields;
    for (int visual = 0; visual < m_proxy->columnCount(); ++visual) {
        // Columns follow their shown order, moved ones included, and hidden ones are left out.
        const int column = grid->horizontalHeader()->logicalIndex(visual);
        if (grid->isColumnHidden(column))
            continue;
        const QString field = m_model->fieldName(column);
        fields << field;
        // The caption falls back to the field name when no grid caption exists at that column; the
        // width is the one currently shown.
        settings.columns.push_back({GridCaptions.value(column, field), grid->columnWidth(column), field});
    }
    std::vector<QVariantList> rows;
    if (m_set.isActive()) {
        const CentredCells cells;
        for (int r = 0; r < m_proxy->rowCount(); ++r) {
            const int source = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
            // Rows follow the proxy's sorted order; a proxy row that maps outside the set's
            // records is skipped.
            if (source < 0 || source >= m_set.recordCount())
                continue;
            QVariantList row;
            for (const QString &field : fields) {
                const QVariant value = m_set.rows()[std::size_t(source)].value(m_set.fieldIndex(field));
                // Values pass through the same display text as the grid, so whole-day texts print
                // without their time; nulls stay null.
                row << (value.isNull() ? value : QVariant(cells.displayText(value, QLocale())));
            }
            rows.push_back(row);
        }
    }
    settings.data = platform::DataSet(fields, rows);
    platform::GridReportSpec spec = grid_print::reportSpec(settings);
    spec.reportTitle = windowTitle() + QStringLiteral("[打印]");
    spec.rowNumberCaption = QStringLiteral("No");
    for (platform::GridColumn &column : spec.columns)
        column.alignment = Qt::AlignCenter;
    // A4 portrait with a 38-unit margin on every side.
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Portrait,
                                     QMarginsF(38, 38, 38, 38)};
    return spec;
}

void DeptRecordRegister::printList(const QString &pageHeader)
{
    platform::previewGridReport({listReport(pageHeader)}, this);
}

void DeptRecordRegister::closeEvent(QCloseEvent *event)
{
    // The set is closed before the window closes, whether or not the close goes on.
    m_set.close();
    QMainWindow::closeEvent(event);
}
