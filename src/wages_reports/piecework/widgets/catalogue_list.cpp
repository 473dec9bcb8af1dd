/*
 * Lists one catalogue's entries in LV_Main and drives their upkeep, with the texts, columns and
 * store spec taken from CatalogueListConfig. Every listing of LV_Main goes through m_listed, which
 * reads with readListing and remembers what is shown. Writes such as an editor's saves, a delete
 * or an import can therefore read that same listing again, not the search boxes as they stand.
 * Editors come from the subclass's makeEditor and run modally from openEditor, and their Saved
 * entries are handed back for the re-read. Each row keeps its key in the item data of column 0,
 * which selection, edit and delete read back.
 */
#include "wages_reports/piecework/widgets/catalogue_list.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/report/grid_report.h"
#include "platform/text/date_text.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/rows_taken_out.h"
#include "wages_reports/piecework/widgets/catalogue_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// Fill for the alternate rows of LV_Main, set as the AlternateBase colour in buildWindow.
const QColor OddRowTint(255, 238, 230);
// Caption of the notices given for a missing row or missing search input.
const QString Remind = QStringLiteral("提醒");

} // namespace

CatalogueList::CatalogueList(CatalogueListConfig config, QWidget *parent) : QDialog(parent), m_config(std::move(config))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);
    // Read once here and used by entryTexts for every price, so a change to the stored mask shows
    // only in a list opened later.
    PriceMask = platform::Registry::value(m_config.maskKey);
    if (PriceMask.isEmpty())
        PriceMask = QStringLiteral("0.0000");
    buildWindow();
    // Ties m_listed to LV_Main: every listing it shows or reads again is read into LV_Main through
    // readListing.
    m_listed.readBy([this](const EntryListing &listing) { return readListing(LV_Main, listing); });
}

void CatalogueList::buildWindow()
{
    resize(720, 480);
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查询内容"), this));
    Edt_SearchN = new QLineEdit(this);
    Edt_SearchN->setObjectName(QStringLiteral("Edt_SearchN"));
    search->addWidget(Edt_SearchN, 1);
    search->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    Edt_SearchT = new QComboBox(this);
    Edt_SearchT->setObjectName(QStringLiteral("Edt_SearchT"));
    Edt_SearchT->addItems(m_config.searchItems);
    // No condition is picked at first, so SearchClick refuses until the user chooses one.
    Edt_SearchT->setCurrentIndex(-1);
    search->addWidget(Edt_SearchT);
    BitBtn_Search = new QPushButton(QStringLiteral("查询"), this);
    BitBtn_Search->setObjectName(QStringLiteral("BitBtn_Search"));
    search->addWidget(BitBtn_Search);
    left->addLayout(search);

    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setHeaderLabels(m_config.headers);
    LV_Main->header()->setSectionsClickable(true);
    // The second, fourth, ... rows tinted, wherever a sort puts them.
    LV_Main->setAlternatingRowColors(true);
    QPalette tint = LV_Main->palette();
    tint.setColor(QPalette::AlternateBase, OddRowTint);
    LV_Main->setPalette(tint);
    // The first column is 110 pixels wide, the rest 120.
    for (int c = 0; c < m_config.headers.size(); ++c)
        LV_Main->setColumnWidth(c, c == 0 ? 110 : 120);
    left->addWidget(LV_Main, 1);
    outer->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    // Every side button is made here with autoDefault off, so none of them turns into the dialog's
    // default button by taking focus.
    const auto button = [this, right](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        right->addWidget(b);
        return b;
    };
    BBtn_OK = button(QStringLiteral("BBtn_OK"), QStringLiteral("选中"));
    BBtn_New = button(QStringLiteral("BBtn_New"), QStringLiteral("新增"));
    BBtn_Edit = button(QStringLiteral("BBtn_Edit"), QStringLiteral("编辑"));
    BBtn_Delet = button(QStringLiteral("BBtn_Delet"), QStringLiteral("删除"));
    BBtn_Refresh = button(m_config.refreshName, QStringLiteral("刷新"));
    right->addSpacing(12);
    BitBtn_PrictTxt = button(QStringLiteral("BitBtn_PrictTxt"), QStringLiteral("文本打印"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("表格打印"));
    BBtn_Import = button(m_config.importName, QStringLiteral("Excel导入"));
    right->addStretch(1);
    BBtn_Cancel = button(QStringLiteral("BBtn_Cancel"), QStringLiteral("取消"));
    outer->addLayout(right);

    // The tip is installed only when the data module exists.
    if (DMhrms)
        DMhrms->InstallListInfoTip(LV_Main);
    connect(BBtn_OK, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::OKClick));
    connect(BBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBtn_New, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::NewClick));
    connect(BBtn_Edit, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::EditClick));
    connect(BBtn_Delet, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::DeleteClick));
    connect(BBtn_Refresh, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::RefreshClick));
    connect(BitBtn_Search, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::SearchClick));
    connect(Edt_SearchN, &QLineEdit::returnPressed, this, GuardedSlot(this, &CatalogueList::SearchClick));
    connect(BitBtn_PrictTxt, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::PrintTextClick));
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::PrintGridClick));
    connect(BBtn_Import, &QPushButton::clicked, this, GuardedSlot(this, &CatalogueList::ImportClick));
    // Double-clicks on the viewport are taken by eventFilter rather than handled by the tree.
    LV_Main->viewport()->installEventFilter(this);
    // Header clicks sort through the data module, which is given the remembered sort column and
    // direction together with the clicked column.
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, [this](int column) {
                DMhrms->ListColumnClick(m_sortColumn, m_sortAscending, LV_Main, column);
            }));
}

bool CatalogueList::eventFilter(QObject *watched, QEvent *event)
{
    // Also a double-click beside the rows: it opens a new entry.
    if (watched == LV_Main->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // ListDblClick edits the selected row, or opens a new entry when none is selected;
        // returning true keeps the tree from handling the double-click itself.
        RunGuarded([this] { ListDblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CatalogueList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show fills the list; a dialog hidden and shown again keeps what it listed.
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { RefreshClick(); });
}

bool CatalogueList::listEntries(QTreeWidget *list, int condition)
{
    // A negative condition carries no search text, so that listing stands for every row whatever
    // Edt_SearchN holds.
    const EntryListing next{condition, condition >= 0 ? Edt_SearchN->text() : QString()};
    // Only LV_Main's listings are remembered in m_listed; any other tree is read directly and is
    // not read again after writes.
    if (list == LV_Main)
        return m_listed.show(next);
    return readListing(list, next);
}

bool CatalogueList::readListing(QTreeWidget *list, const EntryListing &listing)
{
    // The same rule again: the text is passed only with a search condition of 0 or more.
    const auto rows = piecework::listEntries(DMhrms->ADOConnectionHrms, *m_config.spec, listing.condition,
                                             listing.condition >= 0 ? listing.text : QString());
    // On failure the list is left as it was.
    if (!platform::succeeded(rows))
        return false;
    fillList(list, *rows);
    return true;
}

void CatalogueList::readAgainWhatIsListed(int deletedId)
{
    m_listed.readAgainOr([&] { platform::takeOutRows(LV_Main, {deletedId}); });
}

void CatalogueList::fillList(QTreeWidget *list, const std::vector<piecework::CatalogueEntry> &entries)
{
    // Replaces every row; the item data of column 0 keeps the entry's id for selectedRow's
    // callers.
    list->clear();
    for (const piecework::CatalogueEntry &entry : entries) {
        auto *item = new QTreeWidgetItem(list, entryTexts(entry));
        item->setData(0, Qt::UserRole, entry.id);
    }
}

bool CatalogueList::deleteEntry(int id)
{
    return platform::succeeded(piecework::deleteEntry(DMhrms->ADOConnectionHrms, *m_config.spec, id));
}

QTreeWidgetItem *CatalogueList::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = LV_Main->selectedItems();
    // LV_Main allows a single selection, so the first selected item is the only one.
    return selected.isEmpty() ? nullptr : selected.front();
}

void CatalogueList::OKClick()
{
    if (!selectedRow()) {
        platform::notice(QStringLiteral("提示"), m_config.chooseRefusal);
        return;
    }
    // Only this path closes with OK, and only with a row selected, so the caller of an accepted
    // dialog always finds a selected row.
    accept();
}

void CatalogueList::openEditor(const QString &caption, const QString &id)
{
    // The editor is owned here and destroyed right after its modal run.
    std::unique_ptr<CatalogueEditor> editor(makeEditor());
    editor->setWindowTitle(caption);
    editor->Lbl_ID->setText(id);
    // Given before the run, so each save inside its transaction can ask which of its stored
    // entries the shown listing lists.
    editor->AskListed = askWhatIsListed();
    platform::dialogs().runModal(*editor);
    // Saved is moved out before the editor is destroyed, then used for the re-read.
    const QList<piecework::StoredEntry> saved = std::move(editor->Saved);
    editor.reset();
    readAgainShowing(saved);
}

void CatalogueList::readAgainShowing(const QList<piecework::StoredEntry> &saved)
{
    m_listed.readAgainOr([&] {
        for (const piecework::StoredEntry &entry : saved)
            platform::putInAsListed(LV_Main, entry.id,
                                    entry.listed ? std::optional<QStringList>(entryTexts(*entry.listed)) : std::nullopt);
    });
}

piecework::ListedEntries CatalogueList::askWhatIsListed() const
{
    // Empty when nothing was listed yet or entriesRead gives no read for the shown listing; the
    // editor then has no way to ask.
    if (!m_listed.isShown())
        return {};
    const std::optional<platform::ListingRead> read =
        piecework::entriesRead(*m_config.spec, m_listed->condition, m_listed->text);
    if (!read)
        return {};
    // The read and the spec pointer are captured by value, so the function answers for the listing
    // shown when the editor opened even if the list changes later. The connection is taken from
    // DMhrms at each call.
    return [read = *read, spec = m_config.spec](const QList<int> &ids) {
        return piecework::listedEntries(DMhrms->ADOConnectionHrms, *spec, read, ids);
    };
}

QStringList CatalogueList::entryTexts(const piecework::CatalogueEntry &entry) const
{
    const piecework::CatalogueSpec &spec = *m_config.spec;
    QStringList texts;
    // One text per list column, in spec order: the price column is formatted with PriceMask, and
    // every other column takes the entry's text for that column.
    for (const QString &column : spec.listColumns)
        texts << (column == spec.priceColumn ? platform::formatFloat(PriceMask, entry.price) : entry.text(column));
    return texts;
}

// Id "0" marks a new entry for the editor.
void CatalogueList::NewClick() { openEditor(m_config.newCaption, QStringLiteral("0")); }

void CatalogueList::EditClick()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row) {
        platform::notice(Remind, m_config.editRefusal);
        return;
    }
    // The key comes from the row's item data, not from any shown column.
    openEditor(m_config.editCaption, QString::number(row->data(0, Qt::UserRole).toInt()));
}

void CatalogueList::DeleteClick()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row) {
        platform::notice(Remind, m_config.deleteRefusal);
        return;
    }
    const int id = row->data(0, Qt::UserRole).toInt();
    // Deletes at once, with no question asked.
    const platform::Done deleted = piecework::deleteEntry(DMhrms->ADOConnectionHrms, *m_config.spec, id);
    // Deleted here, or elsewhere before (told): the list is read again without it.
    if (platform::succeeded(deleted) || platform::RecordChangedError::tells(deleted.notice()))
        readAgainWhatIsListed(id);
}

// Shows the default EntryListing whatever the search boxes hold; m_listed remembers it for later
// re-reads.
void CatalogueList::RefreshClick() { m_listed.show({}); }

void CatalogueList::SearchClick()
{
    // Both a text and a condition must be given; the emptiness test trims, but the text is passed
    // on untrimmed.
    if (Edt_SearchN->text().trimmed().isEmpty()) {
        platform::notice(Remind, QStringLiteral("请录入查询内容！"));
        return;
    }
    if (Edt_SearchT->currentIndex() < 0) {
        platform::notice(Remind, QStringLiteral("请选择查询条件！"));
        return;
    }
    m_listed.show({Edt_SearchT->currentIndex(), Edt_SearchN->text()});
}

void CatalogueList::PrintTextClick()
{
    // Previews the list as shown, with today's short date and the current user.
    DMhrms->PreviewListView(LV_Main, m_config.printTitle, platform::shortDateText(platform::Clock::today()),
                            CurrentUser);
}

platform::GridReportSpec CatalogueList::gridReport() const
{
    platform::GridReportSpec spec;
    spec.reportTitle = windowTitle();
    spec.rowNumberCaption = QStringLiteral("No");
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Portrait,
                                     QMarginsF(23, 16, 22, 53)};
    // Fields are named by column index, so a list of three columns gives "c0", "c1" and "c2", each
    // with its header caption and on-screen width.
    QStringList fields;
    for (int c = 0; c < LV_Main->columnCount(); ++c) {
        const QString field = QStringLiteral("c") + QString::number(c);
        fields << field;
        spec.columns.push_back(
            {LV_Main->headerItem()->text(c), double(LV_Main->columnWidth(c)), field, Qt::AlignLeft, QString()});
    }
    // Rows follow the list's current order, so a sort shows in the print; every cell goes in as
    // text, prices already formatted with the mask.
    std::vector<QVariantList> rows;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < LV_Main->columnCount(); ++c)
            row << LV_Main->topLevelItem(r)->text(c);
        rows.push_back(row);
    }
    spec.data = platform::DataSet(fields, std::move(rows));
    return spec;
}

void CatalogueList::PrintGridClick() { platform::previewGridReport({gridReport()}, this); }

void CatalogueList::ImportClick()
{
    DMhrms->OpenDataImport(m_config.importMode);
    // Read again as soon as OpenDataImport returns, with the default deleted id of 0.
    readAgainWhatIsListed();
}

void CatalogueList::ListDblClick()
{
    // Makes the same choice as the double-click handled in eventFilter.
    if (selectedRow())
        EditClick();
    else
        NewClick();
}
