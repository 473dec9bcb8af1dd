// The record editor's pages beyond the record itself: the sub-record lists
// (pages 2 to 7), the custom page's titles (page 8), the search by number or
// name, and the department list that steps through the employees.
#include "employees/editor/frm_human_detail.h"

#include "core/datamodule/dm_hrms.h"
#include "core/layouts/column_layout_store.h"
#include "employees/editor/dept_employee_list.h"
#include "employees/editor/frm_relation_ship.h"
#include "employees/editor/frm_work_exp.h"
#include "employees/editor/sub_record_store.h"
#include "employees/employee_table.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/date_mask_edit.h"
#include "platform/widgets/key_move_click.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace employee_editor;

namespace {

const QString Hint = QStringLiteral("提示");
// Indexes into DMhrms->ilCommon: the first two mark the sort direction on a sub-record list's
// header, the last two the sex of a row in the department list.
constexpr int ImageAscending = 0;
constexpr int ImageDescending = 1;
constexpr int ImageMan = 2;
constexpr int ImageWoman = 3;

// What the two editable pages say.
struct EditablePage {
    // The notices for an edit or a delete with no row selected, and for a double-click while the
    // window holds no saved record.
    QString selectToEdit;
    QString selectToDelete;
    QString noRecord;
};

// Any page other than WorkExpPage gets the social-relation texts. Callers pass only page 2 or 3,
// after isEditablePage or an equal check. The two sets are built once, on the first call.
const EditablePage &editablePage(int page)
{
    static const EditablePage workExp{QStringLiteral("请先在列表选择需要编辑的工作经历记录！"),
                                      QStringLiteral("请先在列表选择需要删除的工作经历记录！"),
                                      QStringLiteral("请先选定要编写工作经历的人员")};
    static const EditablePage relationShip{QStringLiteral("请先在列表选择需要编辑的人员社会关系记录！"),
                                           QStringLiteral("请先在列表选择需要删除的人员社会关系记录！"),
                                           QStringLiteral("请先选定要编写社会关系的人员")};
    return page == TFrmHumanDetail::WorkExpPage ? workExp : relationShip;
}

// Only pages 2 and 3 have their own add, edit and delete dialogs. The other sub-record lists can
// only be read here.
bool isEditablePage(int page)
{
    return page == TFrmHumanDetail::WorkExpPage || page == TFrmHumanDetail::RelationShipPage;
}

// The module a read-only page's records are kept in.
QString moduleOfPage(int page)
{
    // An empty result makes SubListDblClick show no notice at all.
    switch (page) {
    case TFrmHumanDetail::TrainsPage: return QStringLiteral("培训管理");
    case TFrmHumanDetail::RewPunPage: return QStringLiteral("奖惩管理");
    case TFrmHumanDetail::PosChangePage: return QStringLiteral("调动管理");
    case TFrmHumanDetail::EvaluatePage: return QStringLiteral("考评管理");
    default: return {};
    }
}

// Has the same fallback as editablePage: anything but WorkExpPage maps to the social-relation
// table.
const sub_records::SubRecordTable &tableOfPage(int page)
{
    return page == TFrmHumanDetail::WorkExpPage ? sub_records::WorkExpTable() : sub_records::RelationShipTable();
}

// Returns null when nothing is selected, so the callers can tell "no row" from a row.
QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Enter in a box, seen before the window's Enter-as-Tab takes it: an
// application filter installed later runs first, so it is installed after
// TDMhrms::InstallEnterKeyPress. The key goes on to move the focus.
class ReturnInBox final : public QObject {
public:
    // The filter is parented to the window, so it goes when the window goes, and Qt drops a
    // deleted filter from the application's list.
    ReturnInBox(QWidget *box, std::function<void()> handler, QObject *parent)
        : QObject(parent), m_box(box), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application filter sees every object's events. Testing both the target and the focus
        // limits it to keys typed into this box while the box has focus.
        if (event->type() == QEvent::KeyPress && watched == m_box && m_box == QApplication::focusWidget()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                RunGuarded(m_handler);
        }
        // Always returns false, so the key still reaches Enter-as-Tab and the box itself.
        return false;
    }

private:
    QWidget *m_box;
    std::function<void()> m_handler;
};

// Double-clicks anywhere in a list, on a row or below the last one.
class DoubleClickInList final : public QObject {
public:
    // Parented to the list, so it lives as long as the list. Item views get their mouse events on
    // the viewport, which is why the filter sits there and not on the list.
    DoubleClickInList(QTreeWidget *list, std::function<void()> handler)
        : QObject(list), m_handler(std::move(handler))
    {
        list->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            RunGuarded(m_handler);
            // The double-click is consumed, so the list's own double-click handling does not also
            // run. It fires even below the last row, where there is no item.
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void TFrmHumanDetail::watchSearchBoxes()
{
    // Whether Enter actually searches is decided later, in the handler, by the two search check
    // boxes.
    new ReturnInBox(edtEmplyNo, [this] { edtEmplyNoReturnPressed(); }, this);
    new ReturnInBox(edtName, [this] { edtNameReturnPressed(); }, this);
}

void TFrmHumanDetail::connectPages()
{
    platform::readOnChoice(PageControlHuman, this, [this] { PageControlHumanChange(); });
    // Relies on pages 2 to 7 being consecutive enum values. subList never returns null for them.
    for (int page = WorkExpPage; page <= EvaluatePage; ++page) {
        QTreeWidget *list = subList(page);
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                GuardedSlot(this, [this, list](int column) { SubListColumnClick(list, column); }));
        new DoubleClickInList(list, [this, page] { SubListDblClick(page); });
    }
    // The casts make the braced list a list of int.
    for (int page : {int(WorkExpPage), int(RelationShipPage)}) {
        const QList<QPushButton *> buttons = subRecordButtons(page);
        // Assumes each button list holds four buttons in the order 增加, 编辑, 删除, 刷新, as the header
        // declares.
        connect(buttons[0], &QPushButton::clicked, this, GuardedSlot(this, [this, page] { SubRecordAddClick(page); }));
        connect(buttons[1], &QPushButton::clicked, this, GuardedSlot(this, [this, page] { SubRecordEditClick(page); }));
        connect(buttons[2], &QPushButton::clicked, this, GuardedSlot(this, [this, page] { SubRecordDeleteClick(page); }));
        connect(buttons[3], &QPushButton::clicked, this, GuardedSlot(this, [this, page] { SubRecordRefreshClick(page); }));
    }
    platform::readOnActivated(CbB_ListSort, this, [this] { CbB_ListSortChange(); });
    connect(SBtn_CloseRigth, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::SBtn_CloseRigthClick));
    platform::readOnCurrentItem(LV_Human, this, [this](QTreeWidgetItem *item, QTreeWidgetItem *previous) {
        LV_HumanSelectItem(item, previous);
    });
    connect(SBtn_HuPrev, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::SBtn_HuPrevClick));
    connect(SBtn_HuNext, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::SBtn_HuNextClick));
}

QTreeWidget *TFrmHumanDetail::subList(int page) const
{
    switch (page) {
    case WorkExpPage: return LV_WorkExp;
    case RelationShipPage: return LV_RelationShip;
    case TrainsPage: return LV_Trains;
    case RewPunPage: return LV_RewPun;
    case PosChangePage: return LV_PosChange;
    // The evaluation page's list is LV_ControlHuman.
    case EvaluatePage: return LV_ControlHuman;
    default: return nullptr;
    }
}

QList<QPushButton *> TFrmHumanDetail::subRecordButtons(int page) const
{
    if (page == WorkExpPage)
        return Btn_WorkExp;
    if (page == RelationShipPage)
        return Btn_RelationShip;
    // Pages other than 2 and 3 have no buttons, so EnableSubRecordButtons does nothing there.
    return {};
}

// --- page changes

void TFrmHumanDetail::PageControlHumanChange()
{
    // The custom page loads layout titles instead of a list. On pages 0 and 1 refreshActivePage
    // finds no list and no buttons, so nothing visible happens.
    if (PageControlHuman->currentIndex() == CustomPage)
        enterCustomPage();
    else
        refreshActivePage();
}

void TFrmHumanDetail::refreshActivePage()
{
    const int page = PageControlHuman->currentIndex();
    // For a new record the id is 0, and the list is loaded for id 0.
    LoadSubList(recordId(), page);
    EnableSubRecordButtons(page);
}

void TFrmHumanDetail::LoadSubList(int id, int page)
{
    QTreeWidget *list = subList(page);
    // Pages 0, 1 and 8 fall to the default case, where subList has also returned nullptr.
    switch (page) {
    case WorkExpPage: DMhrms->LoadEmplyWorkExps(list, id); break;
    case RelationShipPage: DMhrms->LoadEmplyRelations(list, id); break;
    case TrainsPage: DMhrms->LoadEmplyTrains(list, id); break;
    case RewPunPage: DMhrms->LoadEmplyRewPuns(list, id); break;
    case PosChangePage: DMhrms->LoadEmplyPosChanges(list, id); break;
    case EvaluatePage: DMhrms->LoadEmplyEvaluates(list, id); break;
    default: break;
    }
}

void TFrmHumanDetail::EnableSubRecordButtons(int page)
{
    for (QPushButton *button : subRecordButtons(page))
        button->setEnabled(recordId() > 0);
}

// --- the sub-record pages

void TFrmHumanDetail::openSubRecordDialog(int page, int rowId)
{
    // The unique_ptr deletes the dialog when this method returns. Qt then takes it off its
    // parent's children, so it is not deleted twice.
    std::unique_ptr<SubRecordDialog> dialog;
    if (page == WorkExpPage) {
        auto *workExp = new TFrmWorkExp(this);
        FrmWorkExp = workExp;
        dialog.reset(workExp);
    } else {
        auto *relationShip = new TFrmRelationShip(this);
        FrmRelationShip = relationShip;
        dialog.reset(relationShip);
    }
    // A row id of -1 comes from Add. Edit passes the id kept in the row's UserRole.
    dialog->setRowId(rowId);
    dialog->EmplyID = recordId();
    // The list is reloaded only when the dialog is accepted. A cancel leaves the list as it was.
    if (platform::dialogs().runModal(*dialog) == QDialog::Accepted)
        LoadSubList(recordId(), page);
}

void TFrmHumanDetail::SubRecordAddClick(int page)
{
    // These checks return silently: on such a page or record the buttons are disabled anyway.
    if (!isEditablePage(page) || recordId() <= 0)
        return;
    // Adding a sub-record needs the edit right too. There is no separate add right here.
    if (CanEdit == 0) {
        platform::notice(Hint, QStringLiteral("您没有被授予编辑人员的权限！"));
        return;
    }
    openSubRecordDialog(page, -1);
}

void TFrmHumanDetail::SubRecordEditClick(int page)
{
    if (!isEditablePage(page) || recordId() <= 0)
        return;
    if (CanEdit == 0) {
        platform::notice(Hint, QStringLiteral("您没有被授予编辑人员的权限！"));
        return;
    }
    const QTreeWidgetItem *row = selectedRow(subList(page));
    if (!row) {
        platform::notice(Hint, editablePage(page).selectToEdit);
        return;
    }
    // Each row keeps its database id in column 0 under Qt::UserRole.
    openSubRecordDialog(page, row->data(0, Qt::UserRole).toInt());
}

void TFrmHumanDetail::SubRecordDeleteClick(int page)
{
    if (!isEditablePage(page) || recordId() <= 0)
        return;
    if (CanDelete == 0) {
        platform::notice(Hint, QStringLiteral("您没有被授予[删除]的权限！"));
        return;
    }
    const QTreeWidgetItem *row = selectedRow(subList(page));
    if (!row) {
        platform::notice(Hint, editablePage(page).selectToDelete);
        return;
    }
    // Whose record it is, as read, and the record as the list shows it.
    QStringList shown;
    // Names the row by at most its first three columns, skipping blank ones. For sname 张三,
    // semplyno 001 and columns "2010", "", "某公司", the text is 张三(001)：2010 某公司. It uses
    // m_remembered, the values as last loaded or saved, not what the boxes show now.
    for (int column = 0; column < std::min(3, row->columnCount()); ++column)
        if (!row->text(column).trimmed().isEmpty())
            shown << row->text(column).trimmed();
    const QString named = m_remembered.value(QStringLiteral("sname")) + u'('
                          + m_remembered.value(QStringLiteral("semplyno")) + QStringLiteral(")：") + shown.join(u' ');
    // Only Ok deletes. Closing the question box counts as a refusal.
    if (platform::ask(QStringLiteral("确认"), platform::questionAbout(QStringLiteral("删除的记录无法恢复，请确认？"), named),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    try {
        // The row's stored version goes with the delete, so a row changed by another copy since it
        // was listed is not deleted.
        sub_records::deleteSubRecord(DMhrms->ADOConnectionHrms, tableOfPage(page), row->data(0, Qt::UserRole).toInt(),
                                     row->data(0, TDMhrms::RowVersionRole).value<platform::RowVersion>());
    } catch (const platform::RecordChangedError &) {
        // Nothing deleted: the list shows the records as stored.
        platform::tell(platform::RecordChangedError::notice());
        // Reloading shows the row as it is now stored.
        LoadSubList(recordId(), page);
        return;
    } catch (const platform::DbError &) {
        // On a plain database error the list is left as it was.
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    LoadSubList(recordId(), page);
}

void TFrmHumanDetail::SubRecordRefreshClick(int page) { LoadSubList(recordId(), page); }

void TFrmHumanDetail::SubListDblClick(int page)
{
    // The read-only pages send the user to the module that keeps their records.
    if (!isEditablePage(page)) {
        if (const QString module = moduleOfPage(page); !module.isEmpty())
            platform::notice(Hint, QStringLiteral("请到【") + module + QStringLiteral("】模块进行相关操作！"));
        return;
    }
    if (recordId() <= 0) {
        platform::notice(QStringLiteral("提示！"), editablePage(page).noRecord, platform::DialogIcon::Error);
        return;
    }
    // A row still selected from before makes a double-click below the rows edit that row, not add
    // a new one.
    if (selectedRow(subList(page)))
        SubRecordEditClick(page);
    else
        SubRecordAddClick(page);
}

void TFrmHumanDetail::SubListColumnClick(QTreeWidget *list, int column)
{
    // ListColumnClick updates the shared sort column and direction. The icon then reflects the
    // direction it chose.
    DMhrms->ListColumnClick(SortColumn, SortAscending, list, column);
    list->headerItem()->setIcon(column, DMhrms->ilCommon.icon(SortAscending ? ImageAscending : ImageDescending));
}

// --- the custom page

void TFrmHumanDetail::enterCustomPage()
{
    // The layout list is filled once, the first time the page is entered.
    if (CbB_ListSort->count() == 0)
        LoadLayoutList();
    const QString last = DMhrms->GetRegValue(QStringLiteral("ltno"));
    // When no layout was stored under ltno, DefaultLayout is used.
    const int layout = last.isEmpty() ? column_layouts::DefaultLayout : last.toInt();
    // findData gives -1 when the stored layout no longer exists, which leaves no entry selected.
    // The titles are still applied for that number. The change made here does not run
    // CbB_ListSortChange, since that handler follows user activation only, so the tag and titles
    // are set here instead.
    CbB_ListSort->setCurrentIndex(CbB_ListSort->findData(layout));
    CbB_ListSort->setProperty("tag", layout);
    ApplyCustomTitles(layout);
}

void TFrmHumanDetail::LoadLayoutList()
{
    std::vector<column_layouts::Layout> layouts;
    try {
        layouts = column_layouts::readLayouts(*DMhrms);
    } catch (const platform::DbError &) {
        // On a read error the combo keeps its old entries.
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    CbB_ListSort->clear();
    for (const column_layouts::Layout &layout : layouts) {
        // One entry per number, whatever names its rows carry.
        if (CbB_ListSort->findData(layout.number) >= 0)
            continue;
        // The first row read for a number wins. For rows (5, "A"), (5, "B"), (6, "C") the entries
        // are "A" and "C". The default layout always shows DefaultLayoutName, whatever its rows
        // are named.
        CbB_ListSort->addItem(layout.number == column_layouts::DefaultLayout ? column_layouts::DefaultLayoutName
                                                                               : layout.name,
                              layout.number);
    }
}

void TFrmHumanDetail::ApplyCustomTitles(int layout)
{
    std::vector<column_layouts::LayoutColumn> columns;
    try {
        columns = column_layouts::readLayoutColumns(*DMhrms, layout);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        // On an error the titles of the previous layout stay.
        return;
    }
    for (QLabel *title : customTitles) {
        // Every title is reset first, so a field that is not in this layout does not keep the
        // previous layout's title.
        title->setText(UntitledCustomColumn);
        title->setPalette(QPalette()); // the window's text colour
    }
    const QString prefix = QStringLiteral("Lbl_");
    for (const column_layouts::LayoutColumn &column : columns)
        for (QLabel *title : customTitles)
            if (title->objectName().compare(prefix + column.field, Qt::CaseInsensitive) == 0) {
                title->setText(column.title);
                QPalette blue = title->palette();
                blue.setColor(QPalette::WindowText, Qt::blue);
                title->setPalette(blue);
            }
}

void TFrmHumanDetail::CbB_ListSortChange()
{
    const int index = CbB_ListSort->currentIndex();
    // The index is -1 when the combo is empty or has no entry selected.
    if (index < 0)
        return;
    const int layout = CbB_ListSort->itemData(index).toInt();
    CbB_ListSort->setProperty("tag", layout);
    ApplyCustomTitles(layout);
}

// --- moving to another employee

QMap<QString, QString> TFrmHumanDetail::recordState() const
{
    QMap<QString, QString> state;
    // Each column box is stored under its lower-case column name. The '#' keys add the state that
    // lives outside the boxes.
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        state.insert(it.key(), boxText(it.key()));
    // Assumes DCB_Field and DBedtValue have the same size, pair n being name n and value n.
    for (int n = 0; n < DCB_Field.size(); ++n) {
        state.insert(QStringLiteral("#name%1").arg(n), DCB_Field[n]->currentText());
        state.insert(QStringLiteral("#value%1").arg(n), DBedtValue[n]->text());
    }
    state.insert(QStringLiteral("#dept"), Lbl_sSortNo->text());
    state.insert(QStringLiteral("#status"), QString::number(statusCode()));
    // Uses the check box's tag, not its check state.
    state.insert(QStringLiteral("#lunar"), QString::number(ChB_RemindByYl->property("tag").toInt()));
    state.insert(QStringLiteral("#photo"), PhotoFile);
    return state;
}

// Called after a load, a clear or a save, so that mayLeaveRecord compares against that moment.
void TFrmHumanDetail::rememberRecord() { m_remembered = recordState(); }

bool TFrmHumanDetail::mayLeaveRecord(QWidget *searchBox)
{
    QMap<QString, QString> now = recordState();
    QString searchKey;
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        if (it.value() == searchBox)
            searchKey = it.key();
    QMap<QString, QString> before = m_remembered;
    // Text typed into the search box is left out of both sides, so a search by itself never counts
    // as an edit.
    if (!searchKey.isEmpty()) {
        now.remove(searchKey);
        before.remove(searchKey);
    }
    // Returns true with no question when nothing has changed.
    if (now == before)
        return true;
    switch (platform::ask(Hint, QStringLiteral("是否需要再次确认保存?"), platform::DialogIcon::Question,
                          platform::Yes | platform::No | platform::Cancel)) {
    case platform::Yes: {
        // The search box holds the search, not the record's text: the save
        // writes what the record held there.
        auto *search = qobject_cast<QLineEdit *>(searchBox);
        // For example: the record's number is 001, the user types 002 into edtEmplyNo and changes
        // another box. The save writes 001 with that change, then 002 is put back for the search.
        const QString typed = search ? search->text() : QString();
        if (search)
            search->setText(m_remembered.value(searchKey));
        const bool saved = SBtn_SaveClick();
        if (search)
            search->setText(typed);
        // A failed save keeps the user on the record.
        return saved;
    }
    case platform::No: return true;
    default: return false;
    }
}

void TFrmHumanDetail::searchFrom(QLineEdit *searchBox)
{
    // A blank search box does nothing. A refusal in mayLeaveRecord keeps the record as it is.
    if (searchBox->text().trimmed().isEmpty() || !mayLeaveRecord(searchBox))
        return;
    // Loads in mode 1. LV_HumanSelectItem uses mode 0 after setting a known id. The sub-record
    // page is then reloaded with whatever id the load leaves.
    LoadEmployeeRecord(recordId(), 1);
    LoadSubList(recordId(), PageControlHuman->currentIndex());
    EnableSubRecordButtons(PageControlHuman->currentIndex());
}

void TFrmHumanDetail::edtEmplyNoReturnPressed()
{
    // Without the check box, Enter only moves the focus on.
    if (ChB_SearchByEmNo->isChecked())
        searchFrom(edtEmplyNo);
}

void TFrmHumanDetail::edtNameReturnPressed()
{
    if (ChB_SearchByEmName->isChecked())
        searchFrom(edtName);
}

// --- the department list

void TFrmHumanDetail::SBtn_HumanListClick()
{
    // Without a status there is nothing to list by, so the checkable button is set back to the
    // list's real state.
    if (CB_PostType->currentIndex() < 0) {
        SBtn_HumanList->setChecked(isDeptListOpen());
        platform::notice(Hint, QStringLiteral("请选择人员在离职状态！"));
        return;
    }
    if (isDeptListOpen()) {
        setDeptListOpen(false);
        return;
    }
    setDeptListOpen(true);
    // The list is filled only for a stored record, from its department number in Lbl_sSortNo and
    // its status.
    if (recordId() > 0)
        LoadDeptEmployeeList(Lbl_sSortNo->text(), statusCode());
    // The name column takes the width left after the number column, less 16 pixels.
    LV_Human->setColumnWidth(1, LV_Human->width() - LV_Human->columnWidth(0) - 16);
}

void TFrmHumanDetail::SBtn_CloseRigthClick() { setDeptListOpen(false); }

void TFrmHumanDetail::LoadDeptEmployeeList(const QString &deptNo, int status)
{
    std::vector<DeptEmployee> employees;
    try {
        employees = listDeptEmployees(DMhrms->ADOConnectionHrms, deptNo, status);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        // On an error the old rows stay listed.
        return;
    }
    // Clearing and refilling would otherwise change the current item and run LV_HumanSelectItem,
    // which would load another employee.
    const QSignalBlocker quiet(LV_Human);
    LV_Human->clear();
    for (const DeptEmployee &employee : employees) {
        auto *item = new QTreeWidgetItem(LV_Human);
        item->setText(0, employee.number);
        item->setText(1, employee.name);
        item->setData(0, Qt::UserRole, employee.id);
        // Only 男 or 女 gets an icon. Any other value leaves the row without one.
        const int image = employee.sex == QStringLiteral("男") ? ImageMan
                          : employee.sex == QStringLiteral("女") ? ImageWoman
                                                                 : -1;
        if (image >= 0) {
            item->setData(0, TDMhrms::ImageIndexRole, image);
            item->setIcon(0, DMhrms->ilCommon.icon(image));
        }
    }
    Lbl_RigthTitle->setText(QStringLiteral("共") + QString::number(employees.size()) + QStringLiteral("人"));
    SBtn_HuPrev->setEnabled(true);
    SBtn_HuNext->setEnabled(true);
}

void TFrmHumanDetail::LV_HumanSelectItem(QTreeWidgetItem *item, QTreeWidgetItem *previous)
{
    if (!item)
        return;
    if (!mayLeaveRecord()) {
        // Stay on the record: the list shows it as it was.
        const QSignalBlocker quiet(LV_Human);
        // Signals are blocked so that going back to the previous row does not run this handler
        // again. With no previous row, nothing stays selected.
        LV_Human->setCurrentItem(previous);
        if (!previous)
            LV_Human->clearSelection();
        return;
    }
    // The selected row's id becomes the record's id before the load.
    setRecordId(item->data(0, Qt::UserRole).toInt());
    LoadEmployeeRecord(recordId(), 0);
    refreshActivePage();
}

void TFrmHumanDetail::selectInDeptList(QTreeWidgetItem *item)
{
    // Making the item current is the change connectPages hands to LV_HumanSelectItem, so the
    // employee is loaded, or the move is refused, just as with a click.
    LV_Human->setCurrentItem(item);
    item->setSelected(true);
}

void TFrmHumanDetail::SBtn_HuPrevClick()
{
    const int count = LV_Human->topLevelItemCount();
    if (count == 0)
        return;
    if (!LV_Human->currentItem())
        selectInDeptList(LV_Human->topLevelItem(count - 1));
    QTreeWidgetItem *current = LV_Human->currentItem();
    // The current item can still be null when the move to the first chosen row was refused and no
    // row had been current.
    if (!current)
        return;
    const int index = LV_Human->indexOfTopLevelItem(current);
    // At the first row Prev disables itself and does not move. Next is enabled again in either
    // case.
    if (index == 0)
        SBtn_HuPrev->setEnabled(false);
    else
        selectInDeptList(LV_Human->topLevelItem(index - 1));
    SBtn_HuNext->setEnabled(true);
}

void TFrmHumanDetail::SBtn_HuNextClick()
{
    const int count = LV_Human->topLevelItemCount();
    if (count == 0)
        return;
    if (!LV_Human->currentItem())
        selectInDeptList(LV_Human->topLevelItem(0));
    QTreeWidgetItem *current = LV_Human->currentItem();
    if (!current)
        return;
    const int index = LV_Human->indexOfTopLevelItem(current);
    // At the last row Next disables itself and does not move. Prev is enabled again in either
    // case.
    if (index < count - 1)
        selectInDeptList(LV_Human->topLevelItem(index + 1));
    else
        SBtn_HuNext->setEnabled(false);
    SBtn_HuPrev->setEnabled(true);
}
