// The commands of the employee browser: record editor, status moves,
// renumbering, tools, statistics, photo pane, prints and export.
#include "employees/browser/frm_human.h"

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "employees/editor/frm_human_detail.h"
#include "employees/layouts/fm_custom_human_list.h"
#include "employees/photo/fm_show_picture.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "employees/headcount/dept_headcount.h"
#include "platform/db/row_version.h"
#include "employees/browser/employee_list_report.h"
#include "employees/browser/employee_sheet.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/ui/action_scope.h"
#include "platform/ui/busy_cursor.h"
#include "platform/text/named_in_question.h"
#include "platform/text/search_title.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

using employee_commands::CardEntry;

// Hands the five statement and page pairs of a CardPrint to the data module's card printer, all
// five statements first and then their pages in the same order, so the print must hold entries 0
// to 4.
std::function<void(const employee_commands::CardPrint &)> TFrmHuman::PrintCard =
    [](const employee_commands::CardPrint &p) {
        DMhrms->PrintEmployeeCard(p[0].sql, p[1].sql, p[2].sql, p[3].sql, p[4].sql, p[0].page, p[1].page, p[2].page,
                                  p[3].page, p[4].page);
    };

// Forwards to the data module's grid preview, adding a fixed third argument between the caption
// and the class; the layout is passed as PrintGridClick chose it.
std::function<void(const platform::SqlStatement &, const QString &, int, int)> TFrmHuman::PreviewGrid =
    [](const platform::SqlStatement &sql, const QString &caption, int status, int layout) {
        DMhrms->PreviewQueryGrid(sql, caption, 1, status, layout);
    };

// Passes the request through unchanged.
std::function<void(const platform::TemplateRequest &)> TFrmHuman::PreviewReport =
    [](const platform::TemplateRequest &request) { platform::previewTemplateReport(request); };

namespace {

// Box caption and texts shared by the commands below.
const QString Hint = QStringLiteral("提示");
const QString NoNewRight = QStringLiteral("您没有被授予新增人员的权限！");
const QString NoEditRight = QStringLiteral("您没有被授予编辑修改人员的权限！");
const QString NoDeleteRight = QStringLiteral("您没有被授予[删除]人员的权限！");
// Shown by refuseEmptyListSql and PrintGridClick while no statement has been listed yet.
const QString NoListSql = QStringLiteral("您没有执行过可批量显示员工的操作(例如：查询或选择部门导航树)");
// The caption both photo actions start with.
const QString ShowPhotoCaption = QStringLiteral("显示员工照片");
const QString HidePhotoCaption = QStringLiteral("不显示员工照片");

// Makes a tool button that owns a new menu, hands that menu back through `menu` for the caller to
// fill, and adds the button to the toolbar; the popup mode is left to the caller. Because the
// menu's parent is the button, Qt deletes it along with the button.
QToolButton *menuButton(QToolBar *toolbar, const QString &name, const QString &text, QMenu *&menu)
{
    auto *button = new QToolButton(toolbar);
    button->setObjectName(name);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus); // as the toolbar's own buttons
    menu = new QMenu(button);
    button->setMenu(menu);
    toolbar->addWidget(button);
    return button;
}

} // namespace

// Wires the toolbar, its menus, the photo actions, the buttons beside the search and lvEmply's
// popup. lvEmply and PM_Grid must already exist, because the popup takes PM_Grid over from
// lvEmply. The tab order chains from the SBt_Set button when one is found.
void TFrmHuman::buildCommands(QToolBar *toolbar, QHBoxLayout *bar)
{
    // Routes an action's trigger through GuardedSlot, then returns the action so a caller can
    // chain setObjectName onto it.
    const auto on = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, GuardedSlot(this, handler));
        return action;
    };

    // Toolbar.
    on(toolbar->addAction(QStringLiteral("新增")), [this] { NewEmployeeClick(); })->setObjectName(QStringLiteral("tbNew"));
    on(toolbar->addAction(QStringLiteral("编辑")), [this] { EditEmployeeClick(); })->setObjectName(QStringLiteral("tbEdit"));
    on(toolbar->addAction(QStringLiteral("删除")), [this] { DeleteEmployeeClick(); })->setObjectName(QStringLiteral("tbDelete"));

    QMenu *tools = nullptr;
    // InstantPopup: a click on the button only opens the menu, so the button needs no handler of
    // its own.
    menuButton(toolbar, QStringLiteral("tbTools"), QStringLiteral("工具"), tools)->setPopupMode(QToolButton::InstantPopup);
    on(tools->addAction(QStringLiteral("设置-人员档案列表列头显示")), [this] { ColumnLayoutsClick(); });
    on(tools->addAction(QStringLiteral("设置-其他选项")), [this] { SettingsClick(0); });
    tools->addSeparator();
    on(tools->addAction(QStringLiteral("导入数据-从Excel导入人员档案")), [this] { EmployeeImportClick(); });
    on(tools->addAction(QStringLiteral("导入数据-从Excel导入人员档案31项自定义")), [this] { CustomFieldImportClick(); });
    tools->addSeparator();
    on(tools->addAction(QStringLiteral("批量修改-人员档案信息")), [this] { BatchChangeClick(); });
    on(tools->addAction(QStringLiteral("工龄管理-重新核算与修改")), [this] { WorkAgeClick(); });
    on(tools->addAction(QStringLiteral("自动生成员工编号")), [this] { RenumberClick(); });
    tools->addSeparator();
    on(tools->addAction(QStringLiteral("员工改为在职(可以批量操作)")), [this] { MoveEmployeesClick(2); });
    on(tools->addAction(QStringLiteral("员工改为离职(可以批量操作)")), [this] { MoveEmployeesClick(3); });
    on(tools->addAction(QStringLiteral("员工改为试用(可以批量操作)")), [this] { MoveEmployeesClick(4); });

    QMenu *stat = nullptr;
    QToolButton *statButton = menuButton(toolbar, QStringLiteral("tbStat"), QStringLiteral("统计"), stat);
    // MenuButtonPopup: the arrow opens the menu, and the button's face emits clicked, which is
    // tied to the headcount statistic just as the menu's first entry is.
    statButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(statButton, &QToolButton::clicked, this, GuardedSlot(this, [this] { HeadcountStatClick(); }));
    on(stat->addAction(QStringLiteral("人员结构统计")), [this] { HeadcountStatClick(); });
    on(stat->addAction(QStringLiteral("增员减员统计")), [this] { JoinLeaveStatClick(); });

    on(toolbar->addAction(QStringLiteral("提醒")), [this] { RemindersClick(); })->setObjectName(QStringLiteral("tbRemind"));

    QMenu *print = nullptr;
    QToolButton *printButton = menuButton(toolbar, QStringLiteral("tbPrint"), QStringLiteral("打印"), print);
    printButton->setPopupMode(QToolButton::InstantPopup);
    on(print->addAction(QStringLiteral("打印-员工档案 列表(表格式并可选项目打印)")), [this] { PrintGridClick(false); });
    on(print->addAction(QStringLiteral("打印-员工档案 列表(文本)")), [this] { PrintTextClick(); });
    on(print->addAction(QStringLiteral("按部门打印或导出所有员工记录(不分页)")), [this] { PrintGridClick(true); });
    print->addSeparator();
    QMenu *single = print->addMenu(QStringLiteral("打印-员工档案(单个)"));
    // Caption and card-entry pairs; the captions are decoded as UTF-8 when each action is made.
    const std::pair<const char *, CardEntry> singles[] = {
        {"样式一", CardEntry::StyleOne},
        {"样式二", CardEntry::StyleTwo},
        {"带工作经历", CardEntry::WithWorkExperience},
        {"带工作经历二", CardEntry::WithWorkExperienceTwo},
        {"带工作经历社会关系和奖惩", CardEntry::WithRelationsRewards},
        {"带经历培训社会关系奖惩调动", CardEntry::WithFullHistory},
    };
    // `entry` is captured by value, so each action keeps the style it was built with after the
    // loop moves on.
    for (const auto &[caption, entry] : singles)
        on(single->addAction(QString::fromUtf8(caption)), [this, entry] { PrintCardClick(entry); });
    QMenu *batch = print->addMenu(QStringLiteral("批量打印-员工档案"));
    on(batch->addAction(QStringLiteral("样式一")), [this] { PrintListCardsClick(0); });
    on(batch->addAction(QStringLiteral("样式二")), [this] { PrintListCardsClick(8); });
    QMenu *blank = print->addMenu(QStringLiteral("打印-员工档案(空表)"));
    // Blank forms: for these entries PrintCardClick prints with id 0 and needs no selected row.
    const std::pair<const char *, CardEntry> blanks[] = {
        {"样式一", CardEntry::BlankStyleOne},
        {"带工作经历二", CardEntry::BlankWorkExperienceTwo},
        {"带工作经历社会关系和奖惩", CardEntry::BlankRelationsRewards},
        {"带经历培训社会关系奖惩调动", CardEntry::BlankFullHistory},
    };
    for (const auto &[caption, entry] : blanks)
        on(blank->addAction(QString::fromUtf8(caption)), [this, entry] { PrintCardClick(entry); });
    print->addSeparator();
    QMenu *attendance = print->addMenu(QStringLiteral("打印-员工出工卡(带日历和照片)"));
    // Each attendance style prints over the list's statement; refuseEmptyListSql shows its notice
    // and stops when nothing has been listed yet.
    on(attendance->addAction(QStringLiteral("样式一")), [this] {
        if (!refuseEmptyListSql())
            PrintListReport(ListSql, 10, 0);
    });
    on(attendance->addAction(QStringLiteral("样式二")), [this] {
        if (!refuseEmptyListSql())
            PrintListReport(ListSql, 2, 1);
    });
    QMenu *workCard = print->addMenu(QStringLiteral("打印-员工工作证(带照片)"));
    // Each caption carries the page handed to PrintListReport, always with kind 2.
    const std::pair<const char *, int> workCards[] = {{"样式一", 4}, {"样式二(英文)", 0}, {"样式三(纵向)", 4}};
    for (const auto &[caption, page] : workCards)
        on(workCard->addAction(QString::fromUtf8(caption)), [this, page] {
            if (!refuseEmptyListSql())
                PrintListReport(ListSql, page, 2);
        });
    // The same settings window that the tools menu opens at page 0, opened here at page 1.
    on(print->addAction(QStringLiteral("工作证打印设置")), [this] { SettingsClick(1); });
    print->addSeparator();
    on(print->addAction(QStringLiteral("打印-员工通讯录(带照片)")), [this] { PrintAddressListClick(false); });
    on(print->addAction(QStringLiteral("打印-员工通讯录(按部门分类并带照片)")), [this] { PrintAddressListClick(true); });
    on(print->addAction(QStringLiteral("导出-员工档案列表导为Excel")), [this] { ExportClick(); });
    on(print->addAction(QStringLiteral("打印-员工工作经历(按部门分类)")), [this] { PrintDeptWorkExperienceClick(); });

    // The photo option: the menu entry holds it, the popup entry mirrors it.
    MMN_showpicture = new QAction(ShowPhotoCaption, this);
    MMN_showpicture->setObjectName(QStringLiteral("MMN_showpicture"));
    MMN_showpicture->setCheckable(true);
    MMN_showpicture->setToolTip(QStringLiteral("显示人员照片"));
    // Both photo actions run the same toggle, which decides from m_photoOn rather than from the
    // action's own check state.
    on(MMN_showpicture, [this] { MMN_showpictureClick(); });
    PMN_ShowPicture = new QAction(ShowPhotoCaption, this);
    PMN_ShowPicture->setObjectName(QStringLiteral("PMN_ShowPicture"));
    PMN_ShowPicture->setCheckable(true);
    on(PMN_ShowPicture, [this] { MMN_showpictureClick(); });

    // Bar buttons beside the search.
    // They follow the bar's last button in the tab order, as on the screen.
    QWidget *previous = findChild<QToolButton *>(QStringLiteral("SBt_Set"));
    // Inserts each button before the bar's last item, so that item stays at the end; for an empty
    // bar the index is -1 and Qt appends instead. Each button follows the previous one in the tab
    // order, and when no SBt_Set exists the first button gets no tab link.
    const auto barButton = [this, bar, &previous](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        bar->insertWidget(bar->count() - 1, b);
        if (previous)
            QWidget::setTabOrder(previous, b);
        previous = b;
        return b;
    };
    // These repeat toolbar commands next to the search box, going through the same handlers and
    // rights checks.
    connect(barButton(QStringLiteral("SBtn_NewEmInfo"), QStringLiteral("新增"), QStringLiteral("新增人员记录")),
            &QToolButton::clicked, this, GuardedSlot(this, [this] { NewEmployeeClick(); }));
    connect(barButton(QStringLiteral("SBtn_EditEmInfo"), QStringLiteral("编辑"), QStringLiteral("编辑人员记录")),
            &QToolButton::clicked, this, GuardedSlot(this, [this] { EditEmployeeClick(); }));
    connect(barButton(QStringLiteral("SBtn_ViewPhotoEm"), QStringLiteral("照片"), QStringLiteral("显示人员照片")),
            &QToolButton::clicked, this, GuardedSlot(this, [this] { MMN_showpictureClick(); }));
    connect(barButton(QStringLiteral("SBtn_PrintEmList"), QStringLiteral("打印"), QStringLiteral("打印当前人员列表")),
            &QToolButton::clicked, this, GuardedSlot(this, [this] { PrintGridClick(false); }));

    // The list's popup menu.
    PM_View = new QMenu(this);
    // The popup shown over lvEmply's rows.
    PM_View->setObjectName(QStringLiteral("PM_View"));
    on(PM_View->addAction(QStringLiteral("新增")), [this] { NewEmployeeClick(); });
    on(PM_View->addAction(QStringLiteral("编辑")), [this] { EditEmployeeClick(); });
    on(PM_View->addAction(QStringLiteral("删除")), [this] { DeleteEmployeeClick(); });
    PM_View->addSeparator();
    on(PM_View->addAction(QStringLiteral("批量修改人员信息")), [this] { BatchChangeClick(); });
    on(PM_View->addAction(QStringLiteral("员工改为在职")), [this] { MoveEmployeesClick(2); });
    on(PM_View->addAction(QStringLiteral("员工改为离职")), [this] { MoveEmployeesClick(3); });
    on(PM_View->addAction(QStringLiteral("员工改为试用")), [this] { MoveEmployeesClick(4); });
    PM_View->addSeparator();
    // The shared action is added rather than a copy, so the popup and the toggle work on one
    // object.
    PM_View->addAction(PMN_ShowPicture);
    on(PM_View->addAction(QStringLiteral("全选人员")), [this] { SelectAllRowsClick(); });
    on(PM_View->addAction(QStringLiteral("反选人员")), [this] { InvertSelectionClick(); });
    on(PM_View->addAction(QStringLiteral("打印员工档案")), [this] { PrintCardClick(CardEntry::StyleOne); });
    PM_View->addSeparator();
    // PM_Grid moves into the popup and leaves lvEmply's own actions, so PM_View is the only place
    // it is reached from.
    PM_View->addAction(PM_Grid);
    lvEmply->removeAction(PM_Grid);
    // With CustomContextMenu Qt emits customContextMenuRequested instead of showing a menu itself.
    // The point comes in viewport coordinates for a scroll area, which is why the viewport maps it
    // to the screen.
    lvEmply->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvEmply, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM_View->popup(lvEmply->viewport()->mapToGlobal(at)); });
    // A double click goes through EditEmployeeClick, which edits the current selected row.
    connect(lvEmply, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { EditEmployeeClick(); }));
}

// Walks the top-level rows in list order, not in the order they were selected, and reads each id
// from column 0's UserRole; a row without that data gives 0.
QList<int> TFrmHuman::selectedIds() const
{
    QList<int> ids;
    for (int i = 0; i < lvEmply->topLevelItemCount(); ++i)
        if (lvEmply->topLevelItem(i)->isSelected())
            ids << lvEmply->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return ids;
}

// Uses the same walk and order as selectedIds and selectedNames, so index i in each refers to the
// same employee. A row without ListedStatusRole data gives a default-constructed RowVersion.
QList<platform::RowVersion> TFrmHuman::selectedStatuses() const
{
    QList<platform::RowVersion> listed;
    for (int i = 0; i < lvEmply->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *row = lvEmply->topLevelItem(i); row->isSelected())
            listed << row->data(0, ListedStatusRole).value<platform::RowVersion>();
    return listed;
}

// Columns 0 and 1 are joined as "name(number)"; for example, the texts "A" and "7" give "A(7)".
QStringList TFrmHuman::selectedNames() const
{
    QStringList names;
    for (int i = 0; i < lvEmply->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *row = lvEmply->topLevelItem(i); row->isSelected())
            names << row->text(0) + u'(' + row->text(1) + u')';
    return names;
}

// Empty when no node was listed, "00" for the whole-staff node (whose code is empty), otherwise
// the node's code.
QString TFrmHuman::shownNodeCode() const
{
    if (!ShownList->hasNode)
        return {};
    return ShownList->deptCode.isEmpty() ? QStringLiteral("00") : ShownList->deptCode;
}

// The sense is inverted: true means the notice was shown and the caller must stop, false means a
// statement exists.
bool TFrmHuman::refuseEmptyListSql() const
{
    if (!ListSql.isEmpty())
        return false;
    platform::notice(Hint, NoListSql);
    return true;
}

// A right of 0 refuses the command, and any other value allows it; id 0 opens the editor on a new
// record.
void TFrmHuman::NewEmployeeClick()
{
    if (CanNew == 0) {
        platform::notice(Hint, NoNewRight);
        return;
    }
    runRecordEditor(0);
}

// The list is read again once ShowHumanDetail returns, whether or not anything was saved.
void TFrmHuman::runRecordEditor(int emplyId)
{
    ShowHumanDetail(this, emplyId);
    // What was saved shows at once, in the list and in its counts.
    readAgainWhatIsListed();
}

// Takes the current item only when it is also selected, otherwise the first of selectedItems. With
// no row at all the command becomes NewEmployeeClick, so the right to add employees applies.
void TFrmHuman::EditEmployeeClick()
{
    QTreeWidgetItem *row = lvEmply->currentItem();
    if (!row || !row->isSelected()) {
        const QList<QTreeWidgetItem *> selected = lvEmply->selectedItems();
        row = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!row) {
        NewEmployeeClick();
        return;
    }
    runRecordEditor(row->data(0, Qt::UserRole).toInt());
}

// Checks the right, the selection and a confirmation naming the chosen employees, then marks them
// deleted against the statuses their list read.
void TFrmHuman::DeleteEmployeeClick()
{
    if (CanDelete == 0) {
        platform::notice(Hint, NoDeleteRight);
        return;
    }
    const QList<int> ids = selectedIds();
    if (ids.isEmpty()) {
        platform::notice(Hint, QStringLiteral("请选择一个员工记录！"), platform::DialogIcon::Information);
        return;
    }
    // Any answer other than Ok, including closing the box, deletes nothing.
    if (platform::ask(Hint,
                      platform::questionAbout(QStringLiteral("确认删除员工记录？"),
                                              platform::namesInAll(selectedNames(), QStringLiteral("人"))),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    try {
        employee_commands::markDeleted(DMhrms->ADOConnectionHrms, selectedStatuses());
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return;
    }
    // One row is only taken out; the list stays as read.
    if (ids.size() == 1) {
        takeOut(ids);
        return;
    }
    // With several rows, e.g. ids {4, 9, 12}, the list is read again, and those ids leave the rows
    // only when that read cannot be made.
    readAgainWhatIsListed(ids);
}

// Moves the selected employees to status `flag`. An empty selection returns without a box, unlike
// delete.
void TFrmHuman::MoveEmployeesClick(int flag)
{
    if (CanEdit == 0) {
        platform::notice(Hint, NoEditRight);
        return;
    }
    const QList<platform::RowVersion> listed = selectedStatuses();
    if (listed.isEmpty())
        return;
    // The number of selected rows, passed both to the refusal test and to its text.
    const int moving = int(listed.size());
    // The headcount of the department listed; a search's rows are of many.
    std::optional<employee_commands::HeadcountCheck> check;
    // A headcount check is made only when moving to status 2 on a department listing; for other
    // targets or a search's rows `check` stays empty and the move gets none.
    if (flag == 2 && !ShownList->search && ShownList->hasNode) {
        check = employee_commands::HeadcountCheck{shownNodeCode(), ShownList->nodeText};
        // Told before the question; the move counts again as it writes.
        employees::DeptHeadcount now;
        try {
            now = employees::readDeptHeadcount(DMhrms->ADOConnectionHrms, check->deptCode);
        } catch (const platform::DbError &) {
            platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError, platform::DialogIcon::Error);
            return;
        }
        if (now.refuses(moving)) {
            platform::notice(employee_commands::HeadcountRefusalCaption,
                             employee_commands::headcountRefusalText(check->nodeName, now.limit, now.onTheJob, moving),
                             platform::DialogIcon::Warning);
            return;
        }
    }
    QString question;
    // Status 4, and any other flag, falls to the probation question.
    switch (flag) {
    case 2:
        question = QStringLiteral("员工改为[在职],您是否要将员工[离职日期]设为空,并且清空原状态?确定");
        break;
    case 3:
        question = QStringLiteral("员工改为[离职],您是否要清空原状态?确定");
        break;
    default:
        question = QStringLiteral("员工改为[试用],您是否要清空原状态?确定");
    }
    // Only Yes clears; No or closing the box gives false.
    const bool clear = platform::ask(Hint, question, platform::DialogIcon::Question, platform::Yes | platform::No)
                       == platform::Yes;
    // Yes with flag 2 gives mode 2, Yes with flag 3 or 4 gives mode 1, and No gives 0 for any
    // flag.
    const int mode = clear ? (flag == 2 ? 2 : 1) : 0;
    // Declared outside the try so the result outlives it; the Outcome tests false when the move
    // was refused, and then carries its notice.
    std::optional<platform::Outcome<QList<int>>> moved;
    try {
        moved = employee_commands::moveEmployees(DMhrms->ADOConnectionHrms, listed, flag, mode, check);
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return;
    } catch (const platform::DbError &) {
        // Nothing moved: the list shows the statuses as stored.
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError, platform::DialogIcon::Error);
        readAgainWhatIsListed();
        return;
    }
    // A refused move shows its notice, then the list is read again to show the statuses as stored.
    if (!*moved) {
        platform::tell(moved->notice());
        readAgainWhatIsListed();
        return;
    }
    // Where the list cannot be read again, the rows moved out of the one
    // status a department's listing shows leave it.
    const bool movedOut = !ShownList->search && ShownList->hasNode && employee_page::listsOneStatus(ShownList->status)
                          && ShownList->status != flag;
    readAgainWhatIsListed(movedOut ? moved->value() : QList<int>{});
}

// Used after the import, batch-change and work-age windows.
void TFrmHuman::readAgainAfterTool()
{
    // An action the tool's window ended (a lost server told there) reads nothing more.
    if (!platform::actionLostServer())
        readAgainWhatIsListed();
}

// The box comes first, then the read again, so the list shows what the other copy stored.
void TFrmHuman::refusedOverAnotherCopy()
{
    platform::tell(platform::RecordChangedError::notice());
    readAgainWhatIsListed();
}

// Renumbers with an empty prefix over code "00", the whole-staff code, whatever node is shown. The
// busy cursor stays up through the read that follows.
void TFrmHuman::RenumberClick()
{
    if (CanEdit == 0) {
        platform::notice(Hint, NoEditRight);
        return;
    }
    if (platform::ask(Hint, QStringLiteral("您需要自动生成员工编号？确认"), platform::DialogIcon::Question,
                      platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    platform::BusyCursor busy;
    const std::optional<QHash<int, QString>> numbers = RenumberEmployees(QString(), QStringLiteral("00"));
    // The numbers listed are the ones stored now: read again, or where that
    // read fails, the ones written.
    if (!numbers) {
        readAgainWhatIsListed();
        return;
    }
    // `numbers` lives until this call returns, so capturing it by reference in the lambda is
    // enough.
    ShownList.readAgainOr([&] { putInNumbers(*numbers); });
}

// A row changed by another copy gets its own notice, and any other database error gets the general
// box; both give nothing, which RenumberClick answers by reading the list again.
std::optional<QHash<int, QString>> TFrmHuman::RenumberEmployees(const QString &prefix, const QString &deptCode)
{
    try {
        return employee_commands::renumberEmployees(DMhrms->ADOConnectionHrms, prefix, deptCode);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        return std::nullopt;
    } catch (const platform::DbError &) {
        platform::notice(Hint, QStringLiteral("访问数据出错！"));
        return std::nullopt;
    }
}

// Finds the sEmplyNo column by a case-insensitive match in shownFields and does nothing when the
// list has no such column. For example, with fields [sName, sEmplyNo] and numbers {7: "X01"}, the
// row with id 7 gets "X01" in column 1; rows whose ids are not in the hash keep their text.
void TFrmHuman::putInNumbers(const QHash<int, QString> &numbers)
{
    const QStringList fields = shownFields();
    const auto number = std::find_if(fields.cbegin(), fields.cend(), [](const QString &field) {
        return field.compare(QLatin1String("sEmplyNo"), Qt::CaseInsensitive) == 0;
    });
    if (number == fields.cend())
        return;
    const int column = int(number - fields.cbegin());
    for (int r = 0; r < lvEmply->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = lvEmply->topLevelItem(r);
        if (const auto written = numbers.constFind(row->data(0, Qt::UserRole).toInt()); written != numbers.cend())
            row->setText(column, *written);
    }
}

// No read of the list follows this window, unlike the tools below.
void TFrmHuman::ColumnLayoutsClick() { ShowCustomHumanList(*DMhrms, this); }

// `page` reaches the module window as its "Page" parameter: 0 from the tools menu, 1 from the
// work-card entry.
void TFrmHuman::SettingsClick(int page)
{
    ShowModuleWindow(QStringLiteral("TFmHumanSet"), QStringLiteral("设置"), ShowMode::ModalNew,
                     {{QStringLiteral("Page"), page}});
}

// Each tool below checks its right before opening its window and reads the list again once the
// window returns.
void TFrmHuman::EmployeeImportClick()
{
    if (CanNew == 0) {
        platform::notice(Hint, NoNewRight);
        return;
    }
    ShowModuleWindow(QStringLiteral("TFmHumDataInport"), QStringLiteral("人员档案数据导入"), ShowMode::ModalNew);
    readAgainAfterTool();
}

void TFrmHuman::CustomFieldImportClick()
{
    // The import may add employees, so it needs the right to add them.
    if (CanNew == 0) {
        platform::notice(Hint, NoNewRight);
        return;
    }
    DMhrms->OpenDataImport(100001);
    readAgainAfterTool();
}

void TFrmHuman::BatchChangeClick()
{
    if (CanEdit == 0) {
        platform::notice(Hint, NoEditRight);
        return;
    }
    ShowModuleWindow(QStringLiteral("TFmModAllEminfo"), QStringLiteral("批量修改人员信息"), ShowMode::ModalNew);
    readAgainAfterTool();
}

void TFrmHuman::WorkAgeClick()
{
    if (CanEdit == 0) {
        platform::notice(Hint, NoEditRight);
        return;
    }
    ShowModuleWindow(QStringLiteral("TFmworkagemanage"), QStringLiteral("工龄管理"), ShowMode::ModalNew);
    readAgainAfterTool();
}

void TFrmHuman::HeadcountStatClick() { DMhrms->OpenStatHuman(1); }

void TFrmHuman::JoinLeaveStatClick()
{
    ShowModuleWindow(QStringLiteral("TFmEmSat"), QStringLiteral("人员增减统计"), ShowMode::ModalNew);
}

void TFrmHuman::RemindersClick()
{
    ShowModuleWindow(QStringLiteral("TFmHumanWork"), QStringLiteral("人事工作提醒"), ShowMode::Single);
}

// Hiding also closes the picture window when one is set; showing only opens the pane.
void TFrmHuman::MMN_showpictureClick()
{
    if (m_photoOn) {
        ShowPhotoPane(false);
        if (FmShowPicture)
            FmShowPicture->close();
    } else {
        ShowPhotoPane(true);
    }
}

// Only top-level rows are selected, which are the only rows the commands read.
void TFrmHuman::SelectAllRowsClick()
{
    for (int i = 0; i < lvEmply->topLevelItemCount(); ++i)
        lvEmply->topLevelItem(i)->setSelected(true);
}

// Flips each top-level row, so a second call restores the first selection.
void TFrmHuman::InvertSelectionClick()
{
    for (int i = 0; i < lvEmply->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvEmply->topLevelItem(i);
        row->setSelected(!row->isSelected());
    }
}

// `fullList` picks FullListSql, the menu's unpaged print, over ListSql's page. Both an empty
// statement and an empty list are refused. The layout is the number in the text of LV_Right's
// current row when that row is selected, otherwise 0, and text that is not a number also gives 0.
void TFrmHuman::PrintGridClick(bool fullList)
{
    const platform::SqlStatement &sql = fullList ? FullListSql : ListSql;
    if (sql.isEmpty()) {
        platform::notice(Hint, NoListSql);
        return;
    }
    if (lvEmply->topLevelItemCount() == 0) {
        platform::notice(Hint, QStringLiteral("人员列表中没有可供打印数据,请先选择部门或查询！"));
        return;
    }
    QTreeWidgetItem *layout = LV_Right->currentItem();
    // The caption is the search title, otherwise the node's caption, otherwise empty.
    const QString caption = ShownList->search ? searchTitle() : ShownList->hasNode ? ShownList->nodeText : QString();
    PreviewGrid(sql, caption, ListStatus(),
                layout && layout->isSelected() ? layout->text(0).toInt() : 0);
}

QString TFrmHuman::searchTitle() const { return platform::searchResultTitle(ShownList->searched); }

// The node title, or "未分类人员" without a node, is replaced by the search title over a search's rows.
void TFrmHuman::PrintTextClick()
{
    QString title =
        ShownList->hasNode ? ShownList->nodeText + QStringLiteral("人员档案") : QStringLiteral("未分类人员");
    if (ShownList->search)
        title = searchTitle();
    // The list switches to details before the print and stays in that view afterwards.
    SetViewStyle(0);
    DMhrms->PreviewListView(lvEmply, title, platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                            CurrentUser);
}

// Blank entries print with id 0; the others take the row the way EditEmployeeClick does, but
// refuse with a box instead of opening a new record.
void TFrmHuman::PrintCardClick(CardEntry entry)
{
    const bool blank = entry == CardEntry::BlankStyleOne || entry == CardEntry::BlankWorkExperienceTwo
                       || entry == CardEntry::BlankRelationsRewards || entry == CardEntry::BlankFullHistory;
    int id = 0;
    if (!blank) {
        QTreeWidgetItem *row = lvEmply->currentItem();
        if (!row || !row->isSelected()) {
            const QList<QTreeWidgetItem *> selected = lvEmply->selectedItems();
            row = selected.isEmpty() ? nullptr : selected.first();
        }
        if (!row) {
            platform::notice(Hint, QStringLiteral("请选择要打印的员工！"));
            return;
        }
        id = row->data(0, Qt::UserRole).toInt();
    }
    PrintCard(employee_commands::cardEntryPrint(entry, id));
}

// Prints one statement, the list's own, at page 0 or 8.
void TFrmHuman::PrintListCardsClick(int page)
{
    if (!refuseEmptyListSql())
        PrintCard(employee_commands::cardPrint({{ListSql, page}}));
}

// The plain address list prints over ListSql at page 5. The department version needs a listed
// node; over a search's rows it also needs ListSql, which the statement is built from together
// with the class and the node code.
void TFrmHuman::PrintAddressListClick(bool byDepartment)
{
    if (!byDepartment) {
        if (!refuseEmptyListSql())
            PrintCard(employee_commands::cardPrint({{ListSql, 5}}));
        return;
    }
    if (!ShownList->hasNode) {
        platform::notice(QStringLiteral("提示！"), QStringLiteral("请您先选择部门！"), platform::DialogIcon::Error);
        return;
    }
    if (ListStatus() == 1 && refuseEmptyListSql())
        return;
    PrintCard(employee_commands::cardPrint(
        {{employee_commands::deptAddressStatement(ListStatus(), shownNodeCode(), ListSql), 5}}));
}

// Needs a listed node and prints at page 11.
void TFrmHuman::PrintDeptWorkExperienceClick()
{
    if (!ShownList->hasNode) {
        platform::notice(QStringLiteral("提示！"), QStringLiteral("请您先选择部门！"), platform::DialogIcon::Error);
        return;
    }
    // The class of the marked panel, also over a search's rows; what the
    // list shows stays as it is.
    PrintCard(employee_commands::cardPrint(
        {{employee_commands::deptWorkExperienceStatement(ChosenStatus(), shownNodeCode()), 11}}));
}

// The request is built with today's date; a failed read shows the report error box and no preview
// appears.
void TFrmHuman::PrintListReport(const platform::SqlStatement &sql, int page, int kind)
{
    platform::TemplateRequest request;
    try {
        request = employee_commands::listReportRequest(DMhrms->ADOConnectionHrms, sql, page, kind,
                                                       platform::Clock::today());
    } catch (const platform::DbError &) {
        platform::notice(employee_commands::ReportErrorCaption, employee_commands::ReportErrorText,
                         platform::DialogIcon::Error);
        return;
    }
    PreviewReport(request);
}

// Refuses an empty list and stops when the file dialog gives no name. The result is not checked,
// because a failed write was already shown in a box.
void TFrmHuman::ExportClick()
{
    if (lvEmply->topLevelItemCount() == 0) {
        platform::notice(Hint, QStringLiteral("人员档案列表中没有数据！"));
        return;
    }
    const QString title = ShownList->search
                              ? searchTitle()
                              : employee_commands::exportTitle(ShownList->hasNode, ShownList->nodeText, ListStatus());
    const QString fileName = DMhrms->AskExcelFileName(title);
    if (fileName.isEmpty())
        return;
    platform::BusyCursor busy;
    ExportEmployeesToExcel(lvEmply, title, fileName);
}

// Copies the header captions and each top-level row's texts column by column, every column whether
// hidden or not, so the sheet holds the texts exactly as listed. A failed write names the file and
// the error's message in its box, and gives false.
bool TFrmHuman::ExportEmployeesToExcel(QTreeWidget *list, const QString &title, const QString &fileName)
{
    employee_commands::ListTable table;
    const QTreeWidgetItem *header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c)
        table.captions << header->text(c);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->topLevelItem(i)->text(c);
        table.rows << row;
    }
    try {
        employee_commands::saveEmployeeSheet(table, title, fileName);
    } catch (const platform::SpreadsheetError &e) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::ExcelExportFailed + fileName + u'\n' + e.message(),
                         platform::DialogIcon::Error);
        return false;
    }
    return true;
}
