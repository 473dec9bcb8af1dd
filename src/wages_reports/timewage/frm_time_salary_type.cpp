/*
 * Lists time-wage work types in LV_Main and lets the user select, add, edit, delete, refresh,
 * search and sort them. m_listed records which listing LV_Main shows, as a search-field index (or
 * -1 for all) plus text, and reads it through fillWorkTypes. After a delete or after an editor
 * closes, the shown listing is read again through readAgainOr, whose fallback puts the saved rows
 * in or takes the deleted row out directly. runEditor gives each TFrmEditTimeSalaryType the result
 * of askWhatIsListed, so each save reports how its row appears in the current listing, and
 * collects the editor's Saved list when it closes. Each row keeps its work-type id under
 * Qt::UserRole in column 0.
 */
#include "wages_reports/timewage/frm_time_salary_type.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/rows_taken_out.h"
#include "platform/widgets/tab_chain.h"
#include "wages_reports/timewage/frm_edit_time_salary_type.h"
#include "wages_reports/timewage/time_wage_values.h"
#include "wages_reports/timewage/time_work_type_store.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The second, fourth, ... rows, wherever sorting puts them.
const QColor kTintedRow(255, 238, 230);

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Enter in Edt_SearchN only triggers the search through returnPressed
    // and does not also press a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFrmTimeSalaryType::TFrmTimeSalaryType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTimeSalaryType"));
    setWindowTitle(QStringLiteral("计时工资维护"));
    PriceMask = timewage::timeWageMask();
    buildWindow();
    // fillWorkTypes is registered as the reader m_listed uses whenever LV_Main's listing is shown
    // or read again.
    m_listed.readBy([this](const EntryListing &listing) { return fillWorkTypes(LV_Main, listing); });
}

TFrmTimeSalaryType::~TFrmTimeSalaryType()
{
    if (FrmTimeSalaryType == this)
        FrmTimeSalaryType = nullptr;
}

void TFrmTimeSalaryType::buildWindow()
{
    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setAlternatingRowColors(true);
    QPalette banding = LV_Main->palette();
    banding.setColor(QPalette::AlternateBase, kTintedRow);
    LV_Main->setPalette(banding);
    LV_Main->setHeaderLabels({QStringLiteral("工种"), QStringLiteral("计时单位"), QStringLiteral("计时单价")});
    // The price column is right-aligned in the header here; fillWorkTypes and readAgainShowing
    // right-align each row's price cell to match.
    LV_Main->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    LV_Main->header()->setSectionsClickable(true);
    // Header clicks are handed to DMhrms->ListColumnClick together with SortColumn and
    // SortAscending, so the built-in indicator stays hidden.
    LV_Main->header()->setSortIndicatorShown(false);
    LV_Main->setColumnWidth(0, 150);
    LV_Main->setColumnWidth(1, 90);
    LV_Main->setMinimumSize(380, 320);
    // Mouse events reach the viewport, not the tree widget, so the filter sits there and also sees
    // double clicks below the last row.
    LV_Main->viewport()->installEventFilter(this);
    DMhrms->InstallListInfoTip(LV_Main);

    BBtn_OK = namedButton(this, "BBtn_OK", QStringLiteral("选中"));
    BBtn_Cancel = namedButton(this, "BBtn_Cancel", QStringLiteral("取消"));
    BBtn_New = namedButton(this, "BBtn_New", QStringLiteral("新增"));
    BBtn_Edit = namedButton(this, "BBtn_Edit", QStringLiteral("编辑"));
    BBtn_Delet = namedButton(this, "BBtn_Delet", QStringLiteral("删除"));
    BBtn_Rush = namedButton(this, "BBtn_Rush", QStringLiteral("刷新"));
    Edt_SearchN = new QLineEdit(this);
    Edt_SearchN->setObjectName(QStringLiteral("Edt_SearchN"));
    Edt_SearchT = new QComboBox(this);
    Edt_SearchT->setObjectName(QStringLiteral("Edt_SearchT"));
    // The chosen combo index is passed on as the listing condition, so entries must stay in the
    // order workTypeSearchFields gives them.
    for (const timewage::WorkTypeSearchField &field : timewage::workTypeSearchFields())
        Edt_SearchT->addItem(field.caption);
    // No search field is chosen at first, so BitBtn_SearchClick refuses until the user picks one.
    Edt_SearchT->setCurrentIndex(-1);
    BitBtn_Search = namedButton(this, "BitBtn_Search", QStringLiteral("查询"));

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {BBtn_OK, BBtn_New, BBtn_Edit, BBtn_Delet, BBtn_Rush})
        side->addWidget(b);
    side->addSpacing(12);
    side->addWidget(new QLabel(QStringLiteral("查询内容"), this));
    side->addWidget(Edt_SearchN);
    side->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    side->addWidget(Edt_SearchT);
    side->addWidget(BitBtn_Search);
    side->addStretch(1);
    side->addWidget(BBtn_Cancel);
    auto *main = new QHBoxLayout(this);
    main->addWidget(LV_Main, 1);
    main->addLayout(side);
    platform::setTabChain({LV_Main, BBtn_OK, BBtn_New, BBtn_Edit, BBtn_Delet, BBtn_Rush, Edt_SearchN, Edt_SearchT,
                           BitBtn_Search, BBtn_Cancel});

    connect(BBtn_OK, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_OKClick(); }));
    connect(BBtn_Cancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_CancelClick(); }));
    connect(BBtn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_NewClick(); }));
    connect(BBtn_Edit, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_EditClick(); }));
    connect(BBtn_Delet, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_DeletClick(); }));
    connect(BBtn_Rush, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_RushClick(); }));
    connect(BitBtn_Search, &QPushButton::clicked, this, GuardedSlot(this, [this] { BitBtn_SearchClick(); }));
    // Enter in the search text runs the same checks as the search button.
    connect(Edt_SearchN, &QLineEdit::returnPressed, this, GuardedSlot(this, [this] { BitBtn_SearchClick(); }));
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, [this](int column) { LV_MainColumnClick(column); }));
}

void TFrmTimeSalaryType::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

bool TFrmTimeSalaryType::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere in the list, on a row or below the last one.
    if (watched == LV_Main->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([this] { LV_MainDblClick(); });
        // Returning true consumes the double click, so the list's own double-click handling does
        // not run as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Condition -1 lists every work type.
void TFrmTimeSalaryType::FormShow() { ListWorkTypes(LV_Main, -1); }

bool TFrmTimeSalaryType::ListWorkTypes(QTreeWidget *list, int condition)
{
    // With condition -1 the search text is dropped. For example, Refresh after a search lists all
    // work types even if text is still in Edt_SearchN.
    const EntryListing next{condition, condition >= 0 ? Edt_SearchN->text() : QString()};
    // Only LV_Main goes through m_listed, which remembers its listing. Any other list is filled
    // directly and is not tracked.
    if (list == LV_Main)
        return m_listed.show(next);
    return fillWorkTypes(list, next);
}

void TFrmTimeSalaryType::readAgainWhatIsListed(int deletedId)
{
    // If the listing is not read again, only the deleted row is removed from LV_Main.
    m_listed.readAgainOr([&] { platform::takeOutRows(LV_Main, {deletedId}); });
}

bool TFrmTimeSalaryType::fillWorkTypes(QTreeWidget *list, const EntryListing &listing)
{
    QList<timewage::WorkType> rows;
    try {
        // On a database error the user is told and false is returned, and the list keeps its old
        // rows.
        rows = timewage::ListWorkTypes(DMhrms->ADOConnectionHrms, listing.condition, listing.text);
    } catch (const platform::DbError &) {
        platform::tell(timewage::openFailed(true));
        return false;
    }
    // Painting is paused while the rows are cleared and added, then turned back on.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const timewage::WorkType &row : rows) {
        auto *item = new QTreeWidgetItem(list, workTypeTexts(row));
        item->setData(0, Qt::UserRole, row.id);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    list->setUpdatesEnabled(true);
    return true;
}

bool TFrmTimeSalaryType::DeleteWorkType(int id)
{
    // Returns whether the delete succeeded; unlike BBtn_DeletClick, it does not touch the list.
    return platform::succeeded(timewage::deleteListedWorkType(DMhrms->ADOConnectionHrms, id));
}

QTreeWidgetItem *TFrmTimeSalaryType::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = LV_Main->selectedItems();
    // SingleSelection allows at most one selected row, so the first item is the selection.
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void TFrmTimeSalaryType::runEditor(const QString &caption, int id)
{
    auto *editor = new TFrmEditTimeSalaryType(this);
    // The editor is registered before it runs; its destructor clears the registration when it is
    // deleted below.
    FrmEditTimeSalaryType = editor;
    editor->setWindowTitle(caption);
    editor->Lbl_ID->setText(QString::number(id));
    // AskListed is built now, so saves are reported against the listing shown when the editor
    // opened.
    editor->AskListed = askWhatIsListed();
    platform::dialogs().runModal(*editor);
    // Saved is copied before the editor is deleted and is used whether the editor was accepted or
    // rejected.
    const QList<timewage::StoredWorkType> saved = editor->Saved;
    delete editor;
    readAgainShowing(saved);
}

void TFrmTimeSalaryType::readAgainShowing(const QList<timewage::StoredWorkType> &saved)
{
    // In the fallback, each saved row is put in with its listed texts, or with nullopt when the
    // save reported no listing for it. The price cell is right-aligned on every item returned.
    m_listed.readAgainOr([&] {
        for (const timewage::StoredWorkType &row : saved)
            if (QTreeWidgetItem *item = platform::putInAsListed(
                    LV_Main, row.id, row.listed ? std::optional<QStringList>(workTypeTexts(*row.listed)) : std::nullopt))
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    });
}

timewage::ListedWorkTypes TFrmTimeSalaryType::askWhatIsListed() const
{
    // With nothing shown there is no listing to ask, so an empty callback is returned.
    if (!m_listed.isShown())
        return {};
    const std::optional<platform::ListingRead> read = timewage::workTypesRead(m_listed->condition, m_listed->text);
    if (!read)
        return {};
    // The listing read is captured by value, so a later search does not change it; the connection
    // is fetched from DMhrms at each call.
    return [read = *read](const QList<int> &ids) {
        return timewage::listedWorkTypes(DMhrms->ADOConnectionHrms, read, ids);
    };
}

QStringList TFrmTimeSalaryType::workTypeTexts(const timewage::WorkType &row) const
{
    // The price is formatted with PriceMask, the same way the editor shows it.
    return {row.workType, row.unit, platform::formatFloat(PriceMask, row.price)};
}

void TFrmTimeSalaryType::BBtn_OKClick()
{
    // The dialog closes with accept only when a row is selected.
    if (!selectedRow()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请选择工种！"));
        return;
    }
    accept();
}

void TFrmTimeSalaryType::BBtn_CancelClick() { reject(); }

void TFrmTimeSalaryType::BBtn_NewClick() { runEditor(QStringLiteral("新增工种"), 0); }

void TFrmTimeSalaryType::BBtn_EditClick()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请您选择要编辑的工种！"));
        return;
    }
    // The work type's id is taken from the UserRole data that fillWorkTypes or putInAsListed
    // stored.
    runEditor(QStringLiteral("编辑工种"), row->data(0, Qt::UserRole).toInt());
}

void TFrmTimeSalaryType::BBtn_DeletClick()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请您选择要删除的工种！"));
        return;
    }
    const int id = row->data(0, Qt::UserRole).toInt();
    // A delete that failed for any reason other than a change made elsewhere leaves the list as it
    // is.
    const platform::Done deleted = timewage::deleteListedWorkType(DMhrms->ADOConnectionHrms, id);
    // Deleted here, or elsewhere before (told): the list is read again without it.
    if (platform::succeeded(deleted) || platform::RecordChangedError::tells(deleted.notice()))
        readAgainWhatIsListed(id);
}

// Refresh always lists all work types, dropping any search condition.
void TFrmTimeSalaryType::BBtn_RushClick() { ListWorkTypes(LV_Main, -1); }

void TFrmTimeSalaryType::BitBtn_SearchClick()
{
    // The text is checked before the field, so an empty text is reported first even when no field
    // is chosen.
    if (Edt_SearchN->text().trimmed().isEmpty()) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请录入查询内容！"));
        return;
    }
    if (Edt_SearchT->currentIndex() < 0) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请选择查询条件！"));
        return;
    }
    ListWorkTypes(LV_Main, Edt_SearchT->currentIndex());
}

void TFrmTimeSalaryType::LV_MainDblClick()
{
    // A double click edits the selected row, or starts a new work type when no row is selected.
    if (selectedRow())
        BBtn_EditClick();
    else
        BBtn_NewClick();
}

void TFrmTimeSalaryType::LV_MainColumnClick(int column)
{
    // SortColumn and SortAscending are handed over with LV_Main and the clicked column.
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
}
