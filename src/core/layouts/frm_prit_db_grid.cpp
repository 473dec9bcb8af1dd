/*
 * Shows the rows of a statement the opener hands in, in a grid whose columns come from an employee
 * column layout, and turns the grid as the user arranged it into a print preview. The opener sets
 * the statement, layout number and status class, then calls FormShow, which lists the layouts,
 * marks the remembered one, loads the columns of m_layout into the checked list, builds the grid
 * columns and runs the statement. A layout click repeats those last three steps, while the refresh
 * button only rebuilds the columns. m_fields, m_titles and m_widths carry the checked columns from
 * buildGridColumns to applyGridColumns, which runs again after every open of the query.
 */
#include "core/layouts/frm_prit_db_grid.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/layouts/column_layout_store.h"
#include "core/layouts/widgets/grid_print_page.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/query_grid_model.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Image index that LV_RightClick gives the clicked layout's row; every other row gets -1.
constexpr int ChosenLayoutImage = 42;

QPushButton *button(QWidget *owner, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(name);
    return b;
}

} // namespace

// The query is built on the data module's connection before buildUi, because the grid's model
// wraps that query; the data module is held by reference and must outlive the dialog.
TFMPritDBGrid::TFMPritDBGrid(TDMhrms &dm, QWidget *parent) : QDialog(parent), ADOQy_Main(dm.ADOConnectionHrms), m_dm(dm)
{
    setObjectName(QStringLiteral("FMPritDBGrid"));
    buildUi();
}

TFMPritDBGrid::~TFMPritDBGrid()
{
    // QPointer reads null once the preview window is gone, so only a live preview is deleted here.
    if (m_preview)
        delete m_preview.data();
}

void TFMPritDBGrid::buildUi()
{
    resize(1100, 680);
    auto *splitter = new QSplitter(this);

    PageControl1 = new QTabWidget(splitter);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setMinimumWidth(260);

    auto *showPage = new QWidget;
    auto *showLayout = new QVBoxLayout(showPage);
    LV_Right = new QTreeWidget(showPage);
    LV_Right->setObjectName(QStringLiteral("LV_Right"));
    LV_Right->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("自定义列头类型名称")});
    LV_Right->setRootIsDecorated(false);
    LV_Right->setAlternatingRowColors(true);
    LV_Right->setMaximumHeight(150);
    showLayout->addWidget(LV_Right);
    LV_ListTitleSet = new QTreeWidget(showPage);
    LV_ListTitleSet->setObjectName(QStringLiteral("LV_ListTitleSet"));
    LV_ListTitleSet->setHeaderLabels({QStringLiteral("显示"), QStringLiteral("序号"), QStringLiteral("标题名称"),
                                      QStringLiteral("宽度"), QStringLiteral("字段")});
    // The width and field columns stay hidden but keep the values buildGridColumns reads from each
    // checked row.
    LV_ListTitleSet->setColumnHidden(TDMhrms::ColumnSetWidth, true);
    LV_ListTitleSet->setColumnHidden(TDMhrms::ColumnSetField, true);
    LV_ListTitleSet->setRootIsDecorated(false);
    LV_ListTitleSet->setColumnWidth(0, 44);
    LV_ListTitleSet->setColumnWidth(TDMhrms::ColumnSetOrder, 44);
    LV_ListTitleSet->setAlternatingRowColors(true);
    showLayout->addWidget(LV_ListTitleSet, 1);
    auto *showButtons = new QHBoxLayout;
    QPushButton *refresh = button(showPage, QStringLiteral("SBtn_RefreshListTitle"), QStringLiteral("刷新列头"));
    QPushButton *all = button(showPage, QStringLiteral("SBtn_SelectAllTitle"), QStringLiteral("全选"));
    QPushButton *invert = button(showPage, QStringLiteral("SBtn_UnSelectAllTitle"), QStringLiteral("反选"));
    showButtons->addWidget(refresh);
    showButtons->addWidget(all);
    showButtons->addWidget(invert);
    showLayout->addLayout(showButtons);
    auto *hint = new QLabel(QStringLiteral("要选择列头打印，先设置[显示]"), showPage);
    hint->setObjectName(QStringLiteral("Lbl_ShowHint"));
    showLayout->addWidget(hint);
    PageControl1->addTab(showPage, QStringLiteral("显示"));

    auto *printPage = new GridPrintPage;
    auto *printLayout = printPage->pageLayout();
    // The dialog reaches the print page's controls under its own member names; printSettings reads
    // them back through m_printPage->fillSettings.
    Mm_PrSetCapt = printPage->Mm_PrSetCapt;
    Edt_PrintSet_PageHead = printPage->Edt_PrintSet_PageHead;
    Edt_PrintSet_PageFoot = printPage->Edt_PrintSet_PageFoot;
    RG_TitlePos = printPage->TitlePosition;
    RG_HeadPos = printPage->HeadPosition;
    RG_FootPos = printPage->FootPosition;
    m_printPage = printPage;
    // The caption is written with '\r' between its lines; these become '\n' so the label shows
    // three lines.
    auto *note = new QLabel(QStringLiteral("鼠标拖动列头可调整打印宽度\r鼠标拖动列头可调整列头顺序\r显示总页数需要预览打印两次")
                                .replace(u'\r', u'\n'),
                            printPage);
    note->setObjectName(QStringLiteral("Lbl_PrintNote"));
    printLayout->addWidget(note);
    printLayout->addStretch(1);
    QPushButton *previewButton =
        button(printPage, QStringLiteral("Btn_Preview"), QStringLiteral("预览打印(还可导为Excel)"));
    QPushButton *closeButton = button(printPage, QStringLiteral("Btn_Close"), QStringLiteral("关闭"));
    printLayout->addWidget(previewButton);
    printLayout->addWidget(closeButton);
    PageControl1->addTab(printPage, QStringLiteral("打印"));

    DB_Main = new QTableView(splitter);
    DB_Main->setObjectName(QStringLiteral("DB_Main"));
    DB_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Movable sections let the user reorder columns, and printSettings prints them in that visual
    // order; a minimum of 1 lets very narrow stored widths apply as given.
    DB_Main->horizontalHeader()->setSectionsMovable(true);
    DB_Main->horizontalHeader()->setMinimumSectionSize(1);
    DB_Main->horizontalHeader()->setSectionsClickable(false); // a title click does nothing here
    DB_Main->verticalHeader()->setDefaultSectionSize(22);
    m_model = new platform::QueryTableModel(ADOQy_Main, this);
    DB_Main->setModel(m_model);
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(LV_Right, &QTreeWidget::itemClicked, this,
            GuardedSlot(this, [this](QTreeWidgetItem *item) { LV_RightClick(item); }));
    connect(refresh, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_RefreshListTitleClick(); }));
    connect(all, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_SelectAllTitleClick(); }));
    connect(invert, &QPushButton::clicked, this, GuardedSlot(this, [this] { SBtn_UnSelectAllTitleClick(); }));
    connect(previewButton, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_PreviewClick(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The memo starts with the window title and gets the record count as a new line once the statement
// has run: 25 rows give the title followed by "共计[25]条记录".
void TFMPritDBGrid::FormShow()
{
    platform::BusyCursor busy;
    Mm_PrSetCapt->setPlainText(windowTitle());
    // The remembered number under "ltno" is only looked for when the list loaded and the value is
    // not empty. setCurrentItem does not emit itemClicked, so this marks the row without changing
    // m_layout: the columns loaded next are those of the layout the opener set.
    if (loadLayouts()) {
        const QString last = platform::Registry::value(QStringLiteral("ltno"));
        if (!last.isEmpty())
            for (int i = 0; i < LV_Right->topLevelItemCount(); ++i)
                if (LV_Right->topLevelItem(i)->text(0) == last) {
                    LV_Right->setCurrentItem(LV_Right->topLevelItem(i));
                    break;
                }
    }
    loadColumns();
    buildGridColumns();
    const int count = runStatement();
    Mm_PrSetCapt->appendPlainText(QStringLiteral("共计[%1]条记录").arg(count));
}

// On a database error the list is cleared and the access error shown; false makes FormShow skip
// the remembered-layout lookup.
bool TFMPritDBGrid::loadLayouts()
{
    try {
        m_dm.LoadColumnSetList(LV_Right);
        return true;
    } catch (const platform::DbError &) {
        LV_Right->clear();
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return false;
    }
}

bool TFMPritDBGrid::loadColumns()
{
    try {
        // Reads the rows of list type 32 for the current layout and status class into the checked
        // list; on failure the list is cleared.
        m_dm.LoadColumnSet(LV_ListTitleSet, column_layouts::LayoutListType, m_layout, m_status);
        return true;
    } catch (const platform::DbError &) {
        LV_ListTitleSet->clear();
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return false;
    }
}

void TFMPritDBGrid::buildGridColumns()
{
    // An empty list, whether nothing is stored or the load failed, keeps the previous fields,
    // titles and widths instead of clearing them.
    if (LV_ListTitleSet->topLevelItemCount() == 0)
        return;
    m_fields.clear();
    m_titles.clear();
    m_widths.clear();
    // Only checked rows count, in list order: three rows with the second unchecked give two grid
    // columns. A width that is not a number reads as 0.
    for (int i = 0; i < LV_ListTitleSet->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV_ListTitleSet->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        m_titles << item->text(TDMhrms::ColumnSetTitle);
        m_widths << item->text(TDMhrms::ColumnSetWidth).toInt();
        m_fields << item->text(TDMhrms::ColumnSetField);
    }
    applyGridColumns();
}

// The model forgets its titles when it takes a new shape, and the header its
// moves and widths: both are laid on again.
void TFMPritDBGrid::applyGridColumns()
{
    QHeaderView *header = DB_Main->horizontalHeader();
    // With no chosen fields the model is only refreshed and no widths are set.
    if (m_fields.isEmpty()) {
        m_model->refresh();
        return;
    }
    m_model->setColumns(m_fields, m_titles);
    // The i-th width goes to section i, matching the order of m_fields given to setColumns.
    for (int i = 0; i < m_widths.size(); ++i)
        header->resizeSection(i, m_widths.at(i));
}

int TFMPritDBGrid::runStatement()
{
    // The query is closed first so the statement is applied to a closed query. On failure the
    // columns are still laid on, so the empty grid keeps its titles, and 0 is answered, which
    // FormShow reports as the count.
    ADOQy_Main.close();
    try {
        m_sql.applyTo(ADOQy_Main);
        ADOQy_Main.open();
    } catch (const platform::DbError &) {
        ADOQy_Main.close();
        applyGridColumns();
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return 0;
    }
    applyGridColumns();
    return ADOQy_Main.recordCount();
}

void TFMPritDBGrid::LV_RightClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    for (int i = 0; i < LV_Right->topLevelItemCount(); ++i)
        setListImage(LV_Right->topLevelItem(i), 0, LV_Right->topLevelItem(i) == item ? ChosenLayoutImage : -1);
    // The number is read from the first column; text that is not a number reads as 0, the default
    // layout's number.
    m_layout = item->text(0).toInt();
    loadColumns();
    buildGridColumns();
    runStatement();
}

void TFMPritDBGrid::SBtn_RefreshListTitleClick()
{
    // Refuses when nothing is checked; otherwise rebuilds the columns without running the
    // statement again.
    if (TDMhrms::CheckedCount(LV_ListTitleSet) == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您一个列头项目也没选择，不能刷新\r请至少选择一个列头"));
        return;
    }
    buildGridColumns();
}

void TFMPritDBGrid::SBtn_SelectAllTitleClick() { TDMhrms::CheckAllItems(LV_ListTitleSet, 0); }

void TFMPritDBGrid::SBtn_UnSelectAllTitleClick() { TDMhrms::InvertChecks(LV_ListTitleSet, 0); }

grid_print::Settings TFMPritDBGrid::printSettings() const
{
    grid_print::Settings s;
    s.windowCaption = windowTitle();
    m_printPage->fillSettings(s);
    const QHeaderView *header = DB_Main->horizontalHeader();
    // Walks the header in visual order and skips hidden sections, so the report gets the user's
    // order and current drag-resized widths, with each caption and field taken by logical index
    // from the model.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        s.columns.push_back({m_model->headerData(logical, Qt::Horizontal).toString(), header->sectionSize(logical),
                             m_model->fieldName(logical)});
    }
    // After a failed run the query is inactive and the report keeps an empty data set.
    if (ADOQy_Main.isActive())
        s.data = platform::DataSet::fromQuery(ADOQy_Main);
    return s;
}

void TFMPritDBGrid::Btn_PreviewClick()
{
    // Closes any preview still open before opening a new one, so m_preview tracks only the latest
    // window.
    if (m_preview)
        m_preview->close();
    m_preview = platform::previewGridReport({grid_print::reportSpec(printSettings())}, this);
}
