// The record list window: filters, pages, editing, deleting and printing.
#include "hr_records/record_list/fm_my_form_modal_f.h"

#include "core/codelists/code_list_service.h"
#include "core/datamodule/dm_hrms.h"
#include "hr_records/widgets/fixed_column_grid.h"
#include "hr_records/widgets/record_list_proxy.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/row_version.h"
#include "platform/report/report_preview.h"
#include "platform/text/date_text.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/query_grid_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {

const QString Hint = QStringLiteral("提示");

constexpr int ItemImage = 78;

QTreeWidgetItem *firstSelected(const QTreeWidget *list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// --- filter sources

void TFmMyFormModal_f::TV_LeftClick()
{
    // Editing and filtering start from the tree's current item, not its selection, so a tree with
    // no current item stops here with a notice and lists nothing.
    QTreeWidgetItem *node = TV_Left->currentItem();
    if (!node) {
        platform::notice(Hint, QStringLiteral("请先选中导航树！"));
        return;
    }
    // The department code comes from the node and DeptCodes; the subject pairs the node's caption
    // with ListTitle for the export title and the print caption.
    fillFromFilter(TreeMode, {record_list::deptFilter(Config, TDMhrms::TreeNodeCode(DeptCodes, node)),
                              record_list::deptSubject(node->text(0), ListTitle)});
}

// Only the filter source changes here: the rows listed and m_listedRead stay until the tree is
// clicked, although paging now reads from the tree's current node.
void TFmMyFormModal_f::Pnl_LeftTopMouseDown()
{
    m_filterMode = TreeMode;
    Nb_Left->setCurrentWidget(TV_Left);
    paintFilterPanel(Pnl_LeftTop);
}

// Rows are numbered from 1 in column 0, with the topic id in Qt::UserRole and its name in column
// 1; LV_LeftClick and currentRead filter by that name text, not by the id.
bool TFmMyFormModal_f::fillTopicList(int panel)
{
    QList<CodeListEntry> topics;
    // A failed load returns before the list is cleared, so the side list keeps what it showed.
    if (!platform::succeeded(CodeListService(*DMhrms).Load(Config.topicPanels.at(panel).codeListType, topics)))
        return false;
    // Repainting is held off while the list is rebuilt and turned back on once every topic is
    // added.
    LV_Left->setUpdatesEnabled(false);
    LV_Left->clear();
    int number = 0;
    for (const CodeListEntry &topic : topics) {
        auto *item = new QTreeWidgetItem(LV_Left);
        item->setData(0, Qt::UserRole, topic.id);
        item->setText(0, QString::number(++number));
        item->setText(1, topic.name);
    }
    LV_Left->setUpdatesEnabled(true);
    return true;
}

void TFmMyFormModal_f::Pnl_LeftTop2MouseDown() { chooseTopicPanel(0, Pnl_LeftTop2); }
void TFmMyFormModal_f::Pnl_LeftTop3MouseDown() { chooseTopicPanel(1, Pnl_LeftTop3); }

// Panel 0 is the first entry of Config.topicPanels and panel 1 the second; the size check keeps
// at() in range when the kind has fewer panels, and the press then does nothing.
void TFmMyFormModal_f::chooseTopicPanel(int panel, ClickPanel *chosen)
{
    if (Config.topicPanels.size() <= panel)
        return;
    // A press whose topics could not be read leaves the left side on the
    // source of the records listed.
    if (!fillTopicList(panel))
        return;
    m_filterMode = SideListMode;
    // Kind 0 tells LV_LeftClick and currentRead to build topic filters from the entry text.
    m_sideListKind = 0;
    Nb_Left->setCurrentWidget(LV_Left);
    paintFilterPanel(chosen);
}

// Unchecking returns to the department tree; checking lists twelve months and reads no records
// until one is clicked.
void TFmMyFormModal_f::ChB_viewByMonthClick()
{
    if (!ChB_viewByMonth->isChecked()) {
        Pnl_LeftTopMouseDown();
        return;
    }
    m_filterMode = SideListMode;
    m_sideListKind = 1;
    Nb_Left->setCurrentWidget(LV_Left);
    LV_Left->clear();
    for (int month = 1; month <= 12; ++month) {
        auto *item = new QTreeWidgetItem(LV_Left);
        // Column 1 holds the year box's text followed by the zero-padded month, e.g. month 3 gives
        // "-03" after the year, so monthFilter receives that whole text.
        item->setText(1, SEdt_Year->text() + QStringLiteral("-%1").arg(month, 2, 10, QLatin1Char('0')));
    }
}

// The months are rebuilt for the new year only while the month box is checked; otherwise the
// change waits until it is checked.
void TFmMyFormModal_f::SEdt_YearChange()
{
    if (ChB_viewByMonth->isChecked())
        ChB_viewByMonthClick();
}

void TFmMyFormModal_f::LV_LeftClick()
{
    QTreeWidgetItem *chosen = LV_Left->currentItem();
    // A current item that is not selected is ignored, so a click that clears the selection reads
    // nothing.
    if (!chosen || !chosen->isSelected())
        return;
    const QString entry = chosen->text(1);
    // Kind 0 builds a topic filter from the entry text and kind 1 a month filter; both go through
    // fillFromFilter, which reads the first page.
    const bool shown =
        m_sideListKind == 0
            ? fillFromFilter(SideListMode,
                             {record_list::topicFilter(Config, entry), record_list::topicSubject(ListTitle, entry)})
            : fillFromFilter(SideListMode,
                             {record_list::monthFilter(Config, entry), record_list::monthSubject(ListTitle, entry)});
    // After a failed read the mark stays on the entry whose records are still listed.
    if (!shown)
        return;
    // The entry whose records are listed carries the mark.
    for (int i = 0; i < LV_Left->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV_Left->topLevelItem(i);
        const bool on = item == chosen;
        // Each other entry loses both the icon and its image index role, so at most one entry
        // carries the mark.
        item->setIcon(0, on ? DMhrms->ilCommon.icon(Config.chosenTopicImage) : QIcon());
        item->setData(0, TDMhrms::ImageIndexRole, on ? QVariant(Config.chosenTopicImage) : QVariant());
    }
}

TFmMyFormModal_f::ListRead TFmMyFormModal_f::searchReadNow() const
{
    const QString typed = CbB_SearchTxt->currentText();
    // Fuzzy matching searches for a field containing the typed text; exact matching asks for
    // equality.
    const platform::SearchMatch match =
        RBtn_Fuzzy->isChecked() ? platform::SearchMatch::Contains : platform::SearchMatch::Equals;
    // The filter uses the field combo's text, while the subject uses the caption combo's text so
    // the title names the column as the user sees it.
    return {record_list::searchFilter(Config, CbB_ListTitleFieldSet->currentText(), typed, match),
            record_list::searchSubject(CbB_ListTitleTextSet->currentText(), typed, match, ListTitle)};
}

void TFmMyFormModal_f::SBtn_ListSearchClick() { fillFromFilter(SearchMode, searchReadNow()); }

// PageSize as the page end is the first page; the mode, m_listedRead and the description change
// only after a successful read, so a failure leaves everything on the previous list.
bool TFmMyFormModal_f::fillFromFilter(FilterMode mode, const ListRead &read)
{
    if (fillRecords(read.filter, currentView(), PageSize) < 0)
        return false;
    m_filterMode = mode;
    m_listedRead = read;
    describeList(read.subject);
    return true;
}

bool TFmMyFormModal_f::fillPage(const ListRead &read, int pageEnd)
{
    if (fillRecords(read.filter, currentView(), pageEnd) < 0)
        return false;
    // m_listedRead follows each successful page read, so a later view switch or delete refresh
    // uses the same filter.
    m_listedRead = read;
    // Paging reads what the controls choose now, which may be another list
    // than the one shown; a caption typed over stays with its own list.
    if (!m_shownList.isShown() || *m_shownList != read.subject)
        describeList(read.subject);
    return true;
}

void TFmMyFormModal_f::describeList(const record_list::ListSubject &subject)
{
    // The print caption is rebuilt from the subject's caption, the user name and today's date,
    // overwriting anything typed in Mm_PrSetCapt.
    m_shownList.shown(subject);
    Mm_PrSetCapt->setPlainText(record_list::printCaptionText(subject.caption, UserName, platform::Clock::today()));
}

// Paging uses this to rebuild the read from the controls of the current mode as they stand now,
// not from m_listedRead.
std::optional<TFmMyFormModal_f::ListRead> TFmMyFormModal_f::currentRead()
{
    switch (m_filterMode) {
    case TreeMode: {
        QTreeWidgetItem *node = TV_Left->currentItem();
        if (!node) {
            platform::notice(Hint, QStringLiteral("请先选中导航树！"));
            return std::nullopt;
        }
        return ListRead{record_list::deptFilter(Config, TDMhrms::TreeNodeCode(DeptCodes, node)),
                        record_list::deptSubject(node->text(0), ListTitle)};
    }
    case SearchMode: return searchReadNow();
    case SideListMode: {
        // The first selected top-level entry is used, which can differ from the entry that carries
        // the mark.
        QTreeWidgetItem *item = firstSelected(LV_Left);
        if (!item) {
            platform::notice(Hint, QStringLiteral("请先选中主题列表！"));
            return std::nullopt;
        }
        const QString entry = item->text(1);
        return m_sideListKind == 0
                   ? ListRead{record_list::topicFilter(Config, entry), record_list::topicSubject(ListTitle, entry)}
                   : ListRead{record_list::monthFilter(Config, entry), record_list::monthSubject(ListTitle, entry)};
    }
    }
    // Reached only if m_filterMode holds a value outside the three modes.
    return std::nullopt;
}

// --- filling

void TFmMyFormModal_f::openQuickView(const platform::SqlStatement &sql)
{
    // If applying or opening throws, LastStatement and the captions are left unchanged and the
    // error reaches the caller.
    ADOQy_Main.openInstead([&] { sql.applyTo(ADOQy_Main); });
    LastStatement = sql;
    refreshQuickView();
}

void TFmMyFormModal_f::refreshQuickView()
{
    // The captions are set again after each refresh, up to the shorter of GridCaptions and the
    // column count: five captions over three columns label only the first three.
    m_model->refresh();
    for (qsizetype c = 0; c < GridCaptions.size() && c < m_model->columnCount(); ++c)
        m_model->setHeaderData(int(c), Qt::Horizontal, GridCaptions.at(c));
}

// The page end is whatever PageEnd holds, so the same page is read again under the given filter.
int TFmMyFormModal_f::FillRecordList(const record_list::Filter &filter, View view)
{
    return fillRecords(filter, view, PageEnd);
}

int TFmMyFormModal_f::fillRecords(const record_list::Filter &filter, View view, int pageEnd)
{
    // The quick view lists every row of the statement without pages; its count is the row count,
    // and the empty first value tells showListedCount to show no range.
    if (view == QuickView) {
        try {
            openQuickView(record_list::listSql(Config, filter));
        } catch (const platform::DbError &) {
            return -1;
        }
        // PageEnd changes only after the read succeeded.
        PageEnd = pageEnd;
        const int total = ADOQy_Main.recordCount();
        showCount(QuickView, total, {}, total);
        return total;
    }

    int total = 0;
    try {
        // A failed count returns -1 before any view, PageEnd or LastStatement has changed.
        total = record_list::countRecords(DMhrms->ADOConnectionHrms, Config, filter);
    } catch (const platform::DbError &) {
        return -1;
    }
    // The plan's fetched count is the rows read up to the page end, and shown is how many of them
    // the view lists.
    const record_list::PagePlan plan = record_list::planPage(total, PageSize, pageEnd);
    record_list::Rows rows;
    try {
        rows = record_list::readPageRows(DMhrms->ADOConnectionHrms, Config, filter, plan);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
        return -1;
    }
    // The quick view, not shown, holds no rows of another filter.
    ADOQy_Main.close();
    refreshQuickView();
    PageEnd = pageEnd;
    // LastStatement is the statement for every row up to the page end, so printing from the grid
    // or list reopens it in the quick view.
    LastStatement = record_list::firstRowsSql(Config, filter, PageEnd);
    // Next stays enabled only when the read filled the page to its end: with PageEnd 100 and 100
    // rows fetched more may follow, with 80 fetched it is disabled.
    SBtn_PageListNext->setEnabled(plan.fetched >= PageEnd);
    if (view == GridView)
        fillGrid(rows, plan.shown);
    else
        fillList(rows, plan.shown);
    // The range starts at PageEnd - PageSize: with PageSize 50 and PageEnd 100 the first value is
    // 50.
    showCount(view, total, PageEnd - PageSize, plan.fetched);
    return total;
}

void TFmMyFormModal_f::showCount(View view, int total, std::optional<int> first, int last)
{
    // The counted view is recorded before the numbers are handed on, and status panel 1 is cleared
    // each time.
    m_countedView = view;
    SB_Main.at(1)->clear();
    m_listedCount->read(total, first, last);
}

void TFmMyFormModal_f::showListedCount(const platform::ListedCount::Numbers &numbers)
{
    // The quick view lists every row of its read, in no pages: no range.
    if (numbers.first)
        SB_Main.at(2)->setText(record_list::pageRangeText(PageEnd, PageSize, numbers.last));
    else
        SB_Main.at(2)->clear();
    // A counted total is preferred; without one the rows listed are shown.
    SB_Main.at(3)->setText(record_list::countText(numbers.counted.value_or(numbers.rows)));
}

int TFmMyFormModal_f::rowsListedIn(View view) const
{
    switch (view) {
    // A closed quick view lists nothing even if the model still has rows.
    case QuickView: return ADOQy_Main.isActive() ? ADOQy_Main.recordCount() : 0;
    case GridView: {
        int rows = 0;
        // Row 0 is the hidden heading row, and only rows whose number cell holds a key count as
        // records.
        for (int r = 1; r < SG_Main->rowCount(); ++r)
            if (const QTableWidgetItem *number = SG_Main->item(r, 0); number && !number->data(Qt::UserRole).isNull())
                ++rows;
        return rows;
    }
    case ListView: return LV_Main->topLevelItemCount();
    }
    return 0;
}

void TFmMyFormModal_f::fillGrid(const record_list::Rows &rows, int shown)
{
    const QList<record_list::ColumnChoice> columns = checkedColumns();
    // The key fields are looked up once per page; KeyField2 and NameField are optional, and -1
    // means nothing is stored for them.
    const int key = rows.fieldIndex(Config.KeyField);
    const int key2 = Config.KeyField2.isEmpty() ? -1 : rows.fieldIndex(Config.KeyField2);
    const int name = Config.NameField.isEmpty() ? -1 : rows.fieldIndex(Config.NameField);
    // A page without records leaves only the heading row, so that no row of
    // an earlier filter stays to be edited or deleted.
    SG_Main->setRowCount(shown + 1);
    for (int r = 1; r <= shown; ++r) {
        const QVariantList &record = rows.values.at(std::size_t(r - 1));
        auto *number = new QTableWidgetItem(QString::number(r));
        // Column 0 carries the keys, the employee name and the delete question's text in its
        // roles, which gridRowRecord and takeOutRecord read back.
        number->setData(Qt::UserRole, record.value(key).toInt());
        if (key2 >= 0)
            number->setData(SecondKeyRole, record.value(key2).toInt());
        if (name >= 0)
            number->setData(NameRole, record.value(name).toString());
        number->setData(NamedRole, record_list::recordNamed(Config, rows.fields, record));
        SG_Main->setItem(r, 0, number);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // A checked column missing from the rows' fields shows the text of an empty value
            // instead of failing.
            const int field = rows.fieldIndex(columns.at(c).field);
            SG_Main->setItem(r, int(c) + 1,
                             new QTableWidgetItem(record_list::fieldText(Config, columns.at(c).field,
                                                                         field < 0 ? QVariant() : record.value(field),
                                                                         false)));
        }
    }
    // The heading row is hidden on every fill.
    SG_Main->setRowHidden(0, true);
    paintGridRows();
    fitFigures();
}

void TFmMyFormModal_f::fillList(const record_list::Rows &rows, int shown)
{
    const QList<record_list::ColumnChoice> columns = checkedColumns();
    const int key = rows.fieldIndex(Config.KeyField);
    const int key2 = Config.KeyField2.isEmpty() ? -1 : rows.fieldIndex(Config.KeyField2);
    const int name = Config.NameField.isEmpty() ? -1 : rows.fieldIndex(Config.NameField);
    LV_Main->clear();
    // The page's records last first, as the list has always shown them.
    for (int i = 1; i <= shown; ++i) {
        // The page is listed last first: with shown 3, item 1 takes rows.values[2] and item 3
        // takes rows.values[0].
        const QVariantList &record = rows.values.at(std::size_t(shown - i));
        auto *item = new QTreeWidgetItem(LV_Main);
        item->setData(0, Qt::UserRole, record.value(key).toInt());
        if (key2 >= 0)
            item->setData(0, SecondKeyRole, record.value(key2).toInt());
        if (name >= 0)
            item->setData(0, NameRole, record.value(name).toString());
        item->setData(0, NamedRole, record_list::recordNamed(Config, rows.fields, record));
        // The number text comes from itemNumberText with the position and PageSize, not from the
        // row's place in the whole result.
        item->setText(0, record_list::itemNumberText(i, PageSize));
        // ItemImage is the image index of the common image list shown on every list row;
        // ImageIndexRole keeps that index with the item.
        item->setIcon(0, DMhrms->ilCommon.icon(ItemImage));
        item->setData(0, TDMhrms::ImageIndexRole, ItemImage);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const int field = rows.fieldIndex(columns.at(c).field);
            item->setText(int(c) + 1, record_list::fieldText(Config, columns.at(c).field,
                                                             field < 0 ? QVariant() : record.value(field), false));
        }
    }
    fitFigures();
}

// --- paging

void TFmMyFormModal_f::SBtn_PageListNextClick()
{
    // The next page is read from the controls as they are now; without a selection a notice is
    // shown and the page stays.
    const std::optional<ListRead> read = currentRead();
    if (!read)
        return;
    // The page before is there once the next one is shown.
    if (fillPage(*read, PageEnd + PageSize))
        SBtn_PageListPre->setEnabled(true);
}

void TFmMyFormModal_f::SBtn_PageListPreClick()
{
    const std::optional<ListRead> read = currentRead();
    if (!read)
        return;
    // Only a page end past the first page goes back: 100 becomes 50. On the first page no read
    // happens; Previous is disabled and Next enabled.
    if (PageEnd > PageSize) {
        fillPage(*read, PageEnd - PageSize);
    } else {
        SBtn_PageListPre->setEnabled(false);
        SBtn_PageListNext->setEnabled(true);
    }
}

// --- grid selection, list sort and tooltips

void TFmMyFormModal_f::SG_MainMouseDown(int row, int column)
{
    // A press on a data row inside the fixed columns selects the whole row; any other press,
    // heading row included, selects one cell.
    if (row >= 1 && column < FixedCols) {
        SG_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
        SG_Main->selectRow(row);
    } else {
        SG_Main->setSelectionBehavior(QAbstractItemView::SelectItems);
        SG_Main->setCurrentCell(row, column);
    }
    // After selection changes, the grid's fixed view is synced with it.
    SG_Main->syncFixedView();
}

void TFmMyFormModal_f::LV_MainColumnClick(int column)
{
    // The sort column and direction are handed over together with the clicked column; the arrow
    // drawn afterwards reflects SortAscending as it stands after the call.
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    LV_Main->headerItem()->setIcon(column, style()->standardIcon(SortAscending ? QStyle::SP_ArrowUp
                                                                               : QStyle::SP_ArrowDown));
}

void TFmMyFormModal_f::LV_LeftColumnClick(int column)
{
    // The side list is sorted only for kinds whose configuration enables it.
    if (!Config.sideListSorts)
        return;
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Left, column);
    LV_Left->headerItem()->setIcon(column, style()->standardIcon(SortAscending ? QStyle::SP_ArrowUp
                                                                               : QStyle::SP_ArrowDown));
}

QString TFmMyFormModal_f::MainListInfoTip(const QTreeWidgetItem *item) const
{
    return TDMhrms::ListInfoTipText(LV_Main, item);
}

// --- editing and deleting

namespace {

TFmMyFormModal_f::RecordRef quickViewRecord(const QTableView *grid, const QSortFilterProxyModel *proxy,
                                            const platform::Query &query, const record_list::RecordListConfig &config)
{
    // An empty RecordRef has id 0, which the callers treat as no record chosen.
    const QModelIndex current = grid->currentIndex();
    if (!query.isActive() || !current.isValid())
        return {};
    // The view shows the proxy's order, so the index is mapped back to the query's row before the
    // row is read.
    const int row = proxy->mapToSource(current).row();
    const int key = query.fieldIndex(config.KeyField);
    // A row past the query's end or a missing key field also gives no record.
    if (row < 0 || row >= query.recordCount() || key < 0)
        return {};
    const QVariantList &record = query.rows().at(std::size_t(row));
    TFmMyFormModal_f::RecordRef ref;
    ref.id = record.value(key).toInt();
    // The second key is read only when the kind has one and the query returns that field;
    // otherwise id2 stays 0.
    if (const int key2 = config.KeyField2.isEmpty() ? -1 : query.fieldIndex(config.KeyField2); key2 >= 0)
        ref.id2 = record.value(key2).toInt();
    if (const int name = config.NameField.isEmpty() ? -1 : query.fieldIndex(config.NameField); name >= 0)
        ref.name = record.value(name).toString();
    ref.named = record_list::recordNamed(config, query.fields(), record);
    return ref;
}

TFmMyFormModal_f::RecordRef refOf(const QVariant &id, const QVariant &id2, const QVariant &name, const QVariant &named)
{
    // A null value converts to 0 or an empty string, so a row without a second key or a name gets
    // those defaults.
    return {id.toInt(), id2.toInt(), name.toString(), named.toString()};
}

TFmMyFormModal_f::RecordRef gridRowRecord(const QTableWidget *grid)
{
    const int row = grid->currentRow();
    // Row 0 is the heading row and never names a record.
    const QTableWidgetItem *item = row >= 1 ? grid->item(row, 0) : nullptr;
    if (!item)
        return {};
    return refOf(item->data(Qt::UserRole), item->data(TFmMyFormModal_f::SecondKeyRole),
                 item->data(TFmMyFormModal_f::NameRole), item->data(TFmMyFormModal_f::NamedRole));
}

TFmMyFormModal_f::RecordRef listRecord(const QTreeWidget *list)
{
    // Only top-level items are considered, and with several selected the first in list order is
    // used.
    const QTreeWidgetItem *item = firstSelected(list);
    if (!item)
        return {};
    return refOf(item->data(0, Qt::UserRole), item->data(0, TFmMyFormModal_f::SecondKeyRole),
                 item->data(0, TFmMyFormModal_f::NameRole), item->data(0, TFmMyFormModal_f::NamedRole));
}

} // namespace

TFmMyFormModal_f::RecordRef TFmMyFormModal_f::recordForEdit() const
{
    switch (currentView()) {
    case QuickView: return quickViewRecord(DB_Main, m_proxy, ADOQy_Main, Config);
    // The grid gives a record for editing only while it was the last view to hold focus; otherwise
    // the id is 0 and openEditor receives 0.
    case GridView: return m_lastFocusedView == SG_Main ? gridRowRecord(SG_Main) : RecordRef{};
    case ListView: return listRecord(LV_Main);
    }
    return {};
}

TFmMyFormModal_f::RecordRef TFmMyFormModal_f::recordForDelete() const
{
    switch (currentView()) {
    case QuickView: return quickViewRecord(DB_Main, m_proxy, ADOQy_Main, Config);
    // Deleting takes the grid's current row whatever widget had focus last.
    case GridView: return gridRowRecord(SG_Main);
    case ListView: return listRecord(LV_Main);
    }
    return {};
}

bool TFmMyFormModal_f::refuseWithout(bool right, const QString &action)
{
    // Returns true when refused, so each handler returns at once; with the right nothing is shown.
    if (right)
        return false;
    platform::notice(Hint, QStringLiteral("您没有被授予[") + action + QStringLiteral("]的权限！"));
    return true;
}

// The editor opens for the record id and this window's RecKind; new records use id 0.
void TFmMyFormModal_f::openEditor(int recordId) { DMhrms->OpenRecordWindow(QString(), 0, recordId, RecKind); }

void TFmMyFormModal_f::TBtn_NewClick()
{
    if (refuseWithout(CanNew, QStringLiteral("新增")))
        return;
    openEditor(0);
}

void TFmMyFormModal_f::TBtn_EditClick()
{
    if (refuseWithout(CanEdit, QStringLiteral("编辑")))
        return;
    openEditor(recordIdForEdit());
}

void TFmMyFormModal_f::TBtn_DeletClick()
{
    if (refuseWithout(CanDelete, QStringLiteral("删除")))
        return;
    const RecordRef record = recordForDelete();
    // Id 0 means no row was chosen in the view shown.
    if (record.id == 0) {
        platform::notice(Hint, QStringLiteral("请先在下面列表中选择要[删除]的记录！"));
        return;
    }
    // The question names the record through record.named; anything but OK leaves the record in
    // place.
    if (platform::ask(Hint, platform::questionAbout(QStringLiteral("确认删除选中记录,删除后无法恢复？请确认"), record.named),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    DeleteRecord(record.id, record.id2);
}

void TFmMyFormModal_f::DeleteRecord(int recordId, int secondId)
{
    // The delete uses both keys; secondId is 0 for kinds with one key.
    try {
        record_list::deleteRecord(DMhrms->ADOConnectionHrms, Config, recordId, secondId);
    } catch (const platform::RecordChangedError &) {
        // Deleted elsewhere already: one box, and the list as stored now.
        platform::tell(platform::RecordChangedError::notice());
        if (m_listedRead)
            fillRecords(m_listedRead->filter, currentView(), PageEnd);
        return;
    } catch (const platform::DbError &) {
        // Any other database error shows the error box and then the failure notice; the views keep
        // the row.
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
        platform::notice(Hint, QStringLiteral("删除失败"));
        return;
    }
    // The views are changed only after the delete succeeded.
    takeOutRecord(recordId, secondId);
    platform::notice(Hint, QStringLiteral("删除成功"));
}

void TFmMyFormModal_f::takeOutRecord(int recordId, int secondId)
{
    // Every row of the record, in whichever view holds it; the number
    // column follows the rows that stay, the count and the page
    // (m_listedCount) the rows of the view they counted.
    const bool twoKeys = !Config.KeyField2.isEmpty();
    // With one key only the id is compared; with two both must match.
    const auto isGone = [&](const QVariant &id, const QVariant &id2) {
        return id.toInt() == recordId && (!twoKeys || id2.toInt() == secondId);
    };
    if (ADOQy_Main.isActive()) {
        const int key = ADOQy_Main.fieldIndex(Config.KeyField);
        const int key2 = twoKeys ? ADOQy_Main.fieldIndex(Config.KeyField2) : -1;
        if (key >= 0)
            ADOQy_Main.dropRows([&](const QVariantList &row) {
                // When the query lacks the second field, secondId itself is passed, so only the
                // first key decides.
                return isGone(row.value(key), key2 >= 0 ? row.value(key2) : QVariant(secondId));
            });
        // The model is refreshed after the rows went, and the captions are set again.
        refreshQuickView();
    }
    // Rows are removed from the bottom up so removing one does not move the rows not yet checked;
    // row 0, the heading, is skipped.
    for (int r = SG_Main->rowCount() - 1; r >= 1; --r) {
        const QTableWidgetItem *number = SG_Main->item(r, 0);
        if (number && !number->data(Qt::UserRole).isNull()
            && isGone(number->data(Qt::UserRole), number->data(SecondKeyRole))) {
            SG_Main->removeRow(r);
        }
    }
    // The remaining data rows are renumbered by position: after row 2 of four goes, rows 3 and 4
    // read 2 and 3.
    for (int r = 1; r < SG_Main->rowCount(); ++r)
        if (QTableWidgetItem *number = SG_Main->item(r, 0); number && !number->data(Qt::UserRole).isNull())
            number->setText(QString::number(r));
    paintGridRows();
    // List items are also removed from the end, and each removed item is deleted.
    for (int i = LV_Main->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *item = LV_Main->topLevelItem(i);
        if (isGone(item->data(0, Qt::UserRole), item->data(0, SecondKeyRole))) {
            delete LV_Main->takeTopLevelItem(i);
        }
    }
    // The list is renumbered through itemNumberText in the same way as fillList numbers it.
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i)
        LV_Main->topLevelItem(i)->setText(0, record_list::itemNumberText(i + 1, PageSize));
}

// --- printing and text export

void TFmMyFormModal_f::TBtn_PrintClick()
{
    // Nothing has been read yet, so there is nothing to print.
    if (LastStatement.isEmpty())
        return;
    if (currentView() != QuickView) {
        // The grid and list show one page only; the quick view reopens LastStatement, which covers
        // every row up to the page end.
        Nb_Main->setCurrentIndex(QuickView);
        ApplyListColumns();
        // The quick view lists every row up to the page's end, in no pages:
        // the status bar counts those rows and shows no range, from here on
        // following them; a failed read lists and counts nothing.
        try {
            openQuickView(LastStatement);
            const int listed = ADOQy_Main.recordCount();
            showCount(QuickView, listed, {}, listed);
        } catch (const platform::DbError &) {
            // On failure the quick view is emptied and the count and range panels are cleared, so
            // no count is shown for rows that were not read.
            ADOQy_Main.close();
            refreshQuickView();
            m_listedCount->forget();
            SB_Main.at(2)->clear();
            SB_Main.at(3)->clear();
            platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
        }
    }
    // The settings panel opens on its print tab, and the paging panel is hidden while printing.
    Pnl_Right->show();
    PC_Set->setCurrentIndex(1);
    Pnl_CenterTop->hide();
}

namespace {

// The columns a view shows from `firstColumn` on, in the order they are
// shown and as wide, and its rows that are not hidden, as the print lists them.
void printViewRows(platform::GridReportSpec &spec, const QAbstractItemModel *model, const QHeaderView *header,
                   int firstColumn, const std::function<bool(int)> &rowHidden,
                   const std::function<QString(int)> &caption)
{
    QList<int> order;
    QStringList fields;
    // Columns are walked in their shown order, so moved columns print where they appear; columns
    // before firstColumn and hidden ones are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < firstColumn || header->isSectionHidden(column))
            continue;
        platform::GridColumn c;
        c.caption = caption(column);
        c.width = header->sectionSize(column);
        // Each field is named after its logical column, e.g. column 3 becomes "c3", so fields and
        // row values line up by the same order list.
        c.field = QStringLiteral("c%1").arg(column);
        fields << c.field;
        order << column;
        spec.columns.push_back(c);
    }
    std::vector<QVariantList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (rowHidden(r))
            continue;
        QVariantList row;
        for (int column : order)
            row << model->data(model->index(r, column), Qt::DisplayRole).toString();
        rows.push_back(row);
    }
    spec.data = platform::DataSet(fields, std::move(rows));
}

} // namespace

platform::GridReportSpec TFmMyFormModal_f::printReport() const
{
    using record_list::TextPosition;
    // The combo indexes are cast straight to TextPosition, so the order of the combo entries must
    // match that enum.
    platform::GridReportSpec spec = record_list::printSpec(
        ListTitle, Mm_PrSetCapt->toPlainText(), TextPosition(CbB_PrintSet_Capt->currentIndex()),
        Edt_PrintSet_PageHead->text(), TextPosition(CbB_PrintSet_Head->currentIndex()), Edt_PrintSet_PageFoot->text(),
        TextPosition(CbB_PrintSet_Foot->currentIndex()));
    // The print numbers its rows itself: the grid's and the list's number
    // columns stay out, and the grid's heading row.
    const auto headerCaption = [](const QAbstractItemModel *model) {
        return [model](int column) { return model->headerData(column, Qt::Horizontal).toString(); };
    };
    switch (currentView()) {
    case QuickView:
        printViewRows(spec, m_proxy, DB_Main->horizontalHeader(), 0, [](int) { return false; },
                      [this](int column) {
                          // The quick view's caption comes from GridCaptions when it covers that
                          // column, otherwise from the proxy's header.
                          return GridCaptions.value(column, m_proxy->headerData(column, Qt::Horizontal).toString());
                      });
        break;
    case GridView:
        // Starting at column 1 leaves the number column out, and the hidden heading row is skipped
        // through isRowHidden.
        printViewRows(spec, SG_Main->model(), SG_Main->horizontalHeader(), 1,
                      [this](int row) { return SG_Main->isRowHidden(row); }, headerCaption(SG_Main->model()));
        break;
    case ListView:
        printViewRows(spec, LV_Main->model(), LV_Main->header(), 1, [](int) { return false; },
                      headerCaption(LV_Main->model()));
        break;
    }
    return spec;
}

// m_preview tracks the preview window and clears itself when that window is destroyed.
void TFmMyFormModal_f::SBtn_PrintDBListClick() { m_preview = platform::previewGridReport({printReport()}, this); }

void TFmMyFormModal_f::SBtn_ExportListTextClick()
{
    // Titled after the read that filled the list, "未分类" before any, and
    // named as this window names the list's prints: "总部[奖惩管理]".
    const record_list::ListSubject subject =
        m_shownList.isShown() ? *m_shownList : record_list::deptSubject(QStringLiteral("未分类"), ListTitle);
    // Only the grid and the list export; from the quick view this does nothing.
    const QString today = platform::shortDateText(platform::Clock::today());
    if (currentView() == GridView)
        DMhrms->PreviewStringGrid(SG_Main, subject.title, today, CurrentUser, nullptr, subject.caption);
    else if (currentView() == ListView)
        DMhrms->PreviewListView(LV_Main, subject.title, today, CurrentUser, nullptr, subject.caption);
}
