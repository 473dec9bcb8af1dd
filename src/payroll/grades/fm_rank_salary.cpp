/*
 * Dialog listing salary grades, a department tree filtered by employment status, and employees
 * with their grade and one salary item's value. The employee list comes either from the month's
 * rows (LoadGradeRows, with stored values) or from a department or a search (ListGradeEmployees,
 * without). listed() records the rows, a reader that fetches them again and a way to redisplay
 * them. Writes carry listedAsStoredCheck, which compares the listed rows and grades with fresh
 * reads; a record-changed refusal reloads both lists. Hidden labels carry the month's keys from
 * ApplyArgs and the item position found by FormShow.
 */
#include "payroll/grades/fm_rank_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_search_single.h"
#include "payroll/grades/fm_edit_rank_salary.h"
#include "payroll/grades/grade_employee_list.h"
#include "payroll/grades/salary_grade_store.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/salary_list_globals.h"
#include "payroll/tools/item_value_texts.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/hidden_label.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

namespace {

// Registry key that remembers the item chosen in CbB_Item between openings of the dialog.
const QString kItemKey = QStringLiteral("salaryrank");
const QString kHint = QStringLiteral("提示");
constexpr int kSalaryItemList = 201;
// Index of "在职人员" in CbB_HumSort's list.
constexpr int kOnTheJob = 1;
const QColor kGradeOddRowColour(255, 238, 230);
const QColor kEmployeeOddRowColour(225, 240, 255);
constexpr int kSelectedGradeImage = 42;
constexpr int kImageMale = 2;
constexpr int kImageFemale = 3;
constexpr int kImageNoDept = 46;
// LV_Main's "工资等级" column in the header order 编号, 姓名, 部门, 职务, 工资等级, 工资额. SalaryRankColumn below
// names the same column, and both must follow that order.
constexpr int kGradeColumn = 4;

// Image for an employee's flag in column 1. Any flag other than 0, 3 and 4 gives -1, which
// fillEmployees takes as no image.
int statusImage(int flag)
{
    switch (flag) {
    case 0: return 46;
    case 3: return 47;
    case 4: return 43;
    default: return -1;
    }
}

// The second, fourth and later even-numbered rows get the colour and the rest get an empty brush.
// Painting again after rows are removed or reordered therefore also clears stripes that moved.
void paintStripes(QTreeWidget *list, const QColor &odd)
{
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = list->topLevelItem(r);
        const QBrush brush = r % 2 == 1 ? QBrush(odd) : QBrush();
        for (int c = 0; c < list->columnCount(); ++c)
            item->setBackground(c, brush);
    }
}

} // namespace

TFmRankSalary::TFmRankSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmRankSalary"));
    setWindowTitle(QStringLiteral("等级工资与批量修改工资"));
    resize(980, 600);

    // The hidden labels hold the month's keys and the item's position as text. Lbl_Posit stays "0"
    // until FormShow finds a positive position.
    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"));
    Lbl_Date = platform::hiddenLabel(this, QStringLiteral("Lbl_Date"));
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"));
    Lbl_Posit = platform::hiddenLabel(this, QStringLiteral("Lbl_Posit"), QStringLiteral("0"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    // Must run before the combo filling and the connections below, because it creates CbB_Item,
    // the tool buttons and the menu actions they use.
    buildToolBar(layout);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QSplitter(Qt::Vertical, splitter);
    auto *pages = new QTabWidget(left);
    pages->setObjectName(QStringLiteral("PC_Rank"));
    LV_SalaryRank = new QTreeWidget(pages);
    LV_SalaryRank->setObjectName(QStringLiteral("LV_SalaryRank"));
    LV_SalaryRank->setRootIsDecorated(false);
    LV_SalaryRank->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_SalaryRank->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_SalaryRank->setHeaderLabels({QStringLiteral("工资等级"), QStringLiteral("等级金额")});
    LV_SalaryRank->setColumnWidth(0, 98);
    LV_SalaryRank->setColumnWidth(1, 78);
    pages->addTab(LV_SalaryRank, QStringLiteral("工资等级"));

    auto *treePanel = new QWidget(left);
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(new QLabel(QStringLiteral("部门导航树"), treePanel));
    CbB_HumSort = new QComboBox(treePanel);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    CbB_HumSort->addItems({QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
                           QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")});
    CbB_HumSort->setCurrentIndex(kOnTheJob);
    treeLayout->addWidget(CbB_HumSort);
    TV_left = new QTreeWidget(treePanel);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    TV_left->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLayout->addWidget(TV_left, 1);
    left->addWidget(pages);
    left->addWidget(treePanel);
    left->setSizes({220, 320});

    LV_Main = new QTreeWidget(splitter);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("部门"),
                              QStringLiteral("职务"), QStringLiteral("工资等级"), QStringLiteral("工资额")});
    const int widths[] = {88, 62, 78, 68, 92, 88};
    for (int c = 0; c < 6; ++c)
        LV_Main->setColumnWidth(c, widths[c]);
    LV_Main->header()->setSectionsClickable(true);
    LV_Main->header()->setStretchLastSection(false);
    splitter->addWidget(left);
    splitter->addWidget(LV_Main);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({210, 770});
    layout->addWidget(splitter, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("SB_Main"));
    SB_MainPanel0 = new QLabel(QStringLiteral("提示信息"), status);
    SB_MainPanel0->setObjectName(QStringLiteral("SB_MainPanel0"));
    SB_MainPanel1 = new QLabel(status);
    SB_MainPanel1->setObjectName(QStringLiteral("SB_MainPanel1"));
    SB_MainPanel1->setMinimumWidth(80);
    SB_MainPanel5 = new QLabel(QStringLiteral("仅导入选中的员工(打钩)"), status);
    SB_MainPanel5->setObjectName(QStringLiteral("SB_MainPanel5"));
    status->addWidget(SB_MainPanel0);
    status->addWidget(SB_MainPanel1);
    status->addWidget(new QLabel(status), 1);
    status->addWidget(SB_MainPanel5);
    layout->addWidget(status);

    // Without the data module the list gets no tips and CbB_Item stays empty.
    if (DMhrms) {
        DMhrms->InstallListInfoTip(LV_Main);
        DMhrms->FillBaseInfoCombo(CbB_Item, kSalaryItemList);
    }
    // No entry is chosen here; FormShow later puts the remembered item name into the edit text.
    CbB_Item->setCurrentIndex(-1);

    connect(TBtn_Exit, &QToolButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(TBtn_Refresh, &QToolButton::clicked, this, GuardedSlot(this, &TFmRankSalary::RefreshClick));
    connect(TBtn_SearchEm, &QToolButton::clicked, this, GuardedSlot(this, &TFmRankSalary::SearchEmClick));
    connect(TBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, &TFmRankSalary::SelectAllClick));
    connect(TBtn_Invert, &QToolButton::clicked, this, GuardedSlot(this, &TFmRankSalary::InvertClick));
    connect(TBtn_Account, &QToolButton::clicked, this, GuardedSlot(this, &TFmRankSalary::AccountClick));
    connect(TBtn_Import, &QToolButton::clicked, this, GuardedSlot(this, &TFmRankSalary::ImportClick));
    // The lambdas drop the signal's argument (the action's checked flag, the combo's text, the
    // clicked column), which the handlers don't take.
    connect(MI_AddRank, &QAction::triggered, this, GuardedSlot(this, [this] { AddRankClick(); }));
    connect(MI_EditRank, &QAction::triggered, this, GuardedSlot(this, [this] { EditRankClick(); }));
    connect(MI_DeleteRank, &QAction::triggered, this, GuardedSlot(this, [this] { DeleteRankClick(); }));
    connect(MI_BatchRank, &QAction::triggered, this, GuardedSlot(this, [this] { BatchSetRankClick(); }));
    connect(MI_ExportText, &QAction::triggered, this, GuardedSlot(this, [this] { ExportTextClick(); }));
    connect(CbB_Item, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] { CbB_ItemChange(); }));
    connect(TV_left, &QTreeWidget::itemClicked, this,
            GuardedSlot(this, [this](QTreeWidgetItem *node) { TV_leftClick(node); }));
    // A double-clicked grade opens the editor, just as MI_EditRank does.
    connect(LV_SalaryRank, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { EditRankClick(); }));
    connect(LV_SalaryRank, &QTreeWidget::itemSelectionChanged, this,
            GuardedSlot(this, &TFmRankSalary::LV_SalaryRankSelect));
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmRankSalary::LV_MainColumnClick));
}

void TFmRankSalary::buildToolBar(QVBoxLayout *layout)
{
    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates the action in the menu, stores it in the member bound to `target` and also adds it
    // to the dialog's own actions.
    const auto menuAction = [this](QMenu *menu, QAction *&target, const QString &name, const QString &text) {
        target = menu->addAction(text);
        target->setObjectName(name);
        addAction(target);
    };
    TBtn_Exit = platform::addToolBarButton(tools, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    TBtn_Refresh = platform::addToolBarButton(tools, QStringLiteral("TBtn_Refresh"), QStringLiteral("刷新"));
    TBtn_Rank = platform::addToolBarButton(tools, QStringLiteral("TBtn_Rank"), QStringLiteral("工资等级操作"));
    PM_Rank = new QMenu(this);
    PM_Rank->setObjectName(QStringLiteral("PM_Rank"));
    menuAction(PM_Rank, MI_AddRank, QStringLiteral("MI_AddRank"), QStringLiteral("增加工资等级"));
    menuAction(PM_Rank, MI_EditRank, QStringLiteral("MI_EditRank"), QStringLiteral("修改工资等级"));
    menuAction(PM_Rank, MI_DeleteRank, QStringLiteral("MI_DeleteRank"), QStringLiteral("删除工资等级"));
    PM_Rank->addSeparator();
    menuAction(PM_Rank, MI_BatchRank, QStringLiteral("MI_BatchRank"), QStringLiteral("批量设定员工工资等级"));
    TBtn_Rank->setMenu(PM_Rank);
    // The button only opens its menu; neither TBtn_Rank nor TBtn_Print has a clicked handler of
    // its own.
    TBtn_Rank->setPopupMode(QToolButton::InstantPopup);
    TBtn_SearchEm = platform::addToolBarButton(tools, QStringLiteral("TBtn_SearchEm"), QStringLiteral("查询员工"));
    TBtn_SelectAll = platform::addToolBarButton(tools, QStringLiteral("TBtn_SelectAll"), QStringLiteral("全选"));
    TBtn_Invert = platform::addToolBarButton(tools, QStringLiteral("TBtn_Invert"), QStringLiteral("反选"));
    TBtn_Print = platform::addToolBarButton(tools, QStringLiteral("TBtn_Print"), QStringLiteral("打印"));
    PM_Print = new QMenu(this);
    PM_Print->setObjectName(QStringLiteral("PM_Print"));
    menuAction(PM_Print, MI_ExportText, QStringLiteral("MI_ExportText"), QStringLiteral("导为文本"));
    TBtn_Print->setMenu(PM_Print);
    TBtn_Print->setPopupMode(QToolButton::InstantPopup);
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral("导入工资项目"), tools));
    CbB_Item = new QComboBox(tools);
    CbB_Item->setObjectName(QStringLiteral("CbB_Item"));
    // Editable without insertion: a typed name is used as it stands but never added to the list.
    // Each edit of the text fires CbB_ItemChange.
    CbB_Item->setEditable(true);
    CbB_Item->setInsertPolicy(QComboBox::NoInsert);
    CbB_Item->setMinimumWidth(120);
    tools->addWidget(CbB_Item);
    ChB_AutoCount = new QCheckBox(QStringLiteral("导入后自动核算工资"), tools);
    ChB_AutoCount->setObjectName(QStringLiteral("ChB_AutoCount"));
    tools->addWidget(ChB_AutoCount);
    tools->addSeparator();
    TBtn_Account = platform::addToolBarButton(tools, QStringLiteral("TBtn_Account"), QStringLiteral("核算工资"));
    TBtn_Import = platform::addToolBarButton(tools, QStringLiteral("TBtn_Import"), QStringLiteral("导入工资"));
    layout->addWidget(tools);
}

void TFmRankSalary::ApplyArgs(const ModuleArgs &args)
{
    // Only these four keys come from the arguments. An absent key leaves its label's text
    // unchanged, and only FormShow sets Lbl_Posit.
    for (QLabel *label : {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_DeptNo})
        if (args.contains(label->objectName()))
            label->setText(args.value(label->objectName()).toString());
}

void TFmRankSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The form is filled on the first show only. m_shown is set as FormShow starts, so later shows
    // never retry an early return or a failure.
    if (!m_shown)
        RunGuarded([this] { FormShow(); });
}

void TFmRankSalary::FormShow()
{
    m_shown = true;
    // Optional, so the busy cursor can be dropped before the notice box while still ending on
    // every other return.
    std::optional<platform::BusyCursor> busy;
    busy.emplace();
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    if (TV_left->topLevelItemCount() == 0) {
        busy.reset();
        platform::notice(kHint, QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息"));
        return;
    }
    TV_left->topLevelItem(0)->setExpanded(true);
    {
        // Blocked so that restoring the remembered text doesn't fire CbB_ItemChange, which would
        // write it to the registry again and rename the header.
        const QSignalBlocker block(CbB_Item);
        CbB_Item->setEditText(DMhrms->GetRegValue(kItemKey));
    }
    const QString item = CbB_Item->currentText();
    // The column of that item in the month's set. Only a positive position is kept, and only then
    // are the month's rows listed; otherwise the employee list stays empty.
    const int position = payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, item, Lbl_Date->text(),
                                                     Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt());
    if (position > 0) {
        Lbl_Posit->setText(QString::number(position));
        LV_Main->headerItem()->setText(lastColumn(), item);
        LoadGradeRows();
    }
    LoadGradeTable();
    CbB_HumSort->setCurrentIndex(kOnTheJob);
}

int TFmRankSalary::lastColumn() const
{
    // The value column, 5 with the six headers set in the constructor; its header is renamed to
    // the chosen item.
    return LV_Main->columnCount() - 1;
}

void TFmRankSalary::LoadGradeTable()
{
    QList<payroll::SalaryGrade> grades;
    try {
        grades = payroll::loadSalaryGrades(DMhrms->ADOConnectionHrms);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // The grades as read: listedAsStoredCheck compares them with the store, and listedGrade hands
    // them to the writes.
    m_listedGrades = grades;
    // Blocked so that clearing and refilling don't run LV_SalaryRankSelect on a half-built list.
    const QSignalBlocker block(LV_SalaryRank);
    LV_SalaryRank->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(grades.size());
    for (const payroll::SalaryGrade &grade : grades) {
        auto *item = new QTreeWidgetItem({grade.Name, platform::formatFloat(SalaryNumberMask, grade.Amount)});
        // The grade's BaseInfoId, which the editor and listedGrade read back.
        item->setData(0, Qt::UserRole, grade.BaseInfoId);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    LV_SalaryRank->addTopLevelItems(items);
    paintStripes(LV_SalaryRank, kGradeOddRowColour);
}

bool TFmRankSalary::LoadGradeRows()
{
    QList<payroll::GradeEmployee> rows;
    try {
        // Scoped inside the try so the wait cursor ends before any error box.
        platform::BusyCursor busy;
        rows = payroll::loadGradeMonthRows(
            DMhrms->ADOConnectionHrms,
            payroll::SalaryMonth{Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), Lbl_Date->text()},
            Lbl_DeptNo->text(), Lbl_Posit->text().toInt());
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    } catch (const std::out_of_range &) {
        // No item was found for the month: there is no column to read.
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    }
    // The same keys are taken again and captured by value, so a later check reads exactly these
    // rows even if the labels change in between.
    const payroll::SalaryMonth month{Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), Lbl_Date->text()};
    const QString deptCode = Lbl_DeptNo->text();
    const int position = Lbl_Posit->text().toInt();
    listed(rows, true, [=] { return payroll::loadGradeMonthRows(DMhrms->ADOConnectionHrms, month, deptCode, position); },
           [this] { return LoadGradeRows(); });
    fillEmployees(rows, true);
    // An empty subject, so ExportTitle gives the plain title without a department.
    ShownEmployees.shown({});
    return true;
}

void TFmRankSalary::listed(const QList<payroll::GradeEmployee> &rows, bool fromMonth,
                           std::function<QList<payroll::GradeEmployee>()> readAgain, std::function<bool()> showAgain)
{
    m_listedRows = rows;
    m_listFromMonth = fromMonth;
    m_readListAgain = std::move(readAgain);
    m_showListAgain = std::move(showAgain);
}

std::function<void()> TFmRankSalary::listedAsStoredCheck() const
{
    // The copies are taken when the write is prepared, so the check compares against what the user
    // saw. Without a list reader only the grades are checked. The grades are compared with a fresh
    // load every time.
    return [rows = m_listedRows, readAgain = m_readListAgain, grades = m_listedGrades] {
        if (readAgain)
            payroll::requireListedAsStored(rows, readAgain());
        payroll::requireListedAsStored(grades, payroll::loadSalaryGrades(DMhrms->ADOConnectionHrms));
    };
}

void TFmRankSalary::readAgainAfterRefusal()
{
    // Redisplays whichever list was shown (the month's rows, a department or a search), then the
    // grades.
    if (m_showListAgain)
        m_showListAgain();
    LoadGradeTable();
}

bool TFmRankSalary::ListGradeEmployees(const platform::SqlStatement &codeOrSql, int kind)
{
    QList<payroll::GradeEmployee> rows;
    try {
        platform::BusyCursor busy;
        // kind is the CbB_HumSort index for a tree click, or GradeSearchKind for a search.
        rows = payroll::loadGradeEmployees(DMhrms->ADOConnectionHrms, payroll::gradeEmployeeStatement(codeOrSql, kind));
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    }
    const platform::SqlStatement statement = payroll::gradeEmployeeStatement(codeOrSql, kind);
    // Re-listing repeats the same department code or search with the same kind.
    listed(rows, false, [statement] { return payroll::loadGradeEmployees(DMhrms->ADOConnectionHrms, statement); },
           [this, codeOrSql, kind] { return ListGradeEmployees(codeOrSql, kind); });
    fillEmployees(rows, false);
    return true;
}

namespace {
// LV_Main's column of the employee's grade.
constexpr int SalaryRankColumn = 4;
} // namespace

void TFmRankSalary::fillEmployees(const QList<payroll::GradeEmployee> &rows, bool withValues)
{
    // Repainting is suspended while the list is rebuilt and switched back on at the end.
    LV_Main->setUpdatesEnabled(false);
    LV_Main->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const payroll::GradeEmployee &e : rows) {
        // A list not read from the month shows the number format for the value.
        const QString value = withValues ? platform::formatFloat(SalaryNumberMask, e.Value) : SalaryNumberMask;
        auto *item = new QTreeWidgetItem({e.EmplyNo, e.Name, e.Dept, e.Title, e.SalaryRank, value});
        // The employee id, which SaveItemValue and BatchSetRankClick read back.
        item->setData(0, Qt::UserRole, e.EmplyId);
        // Every row starts checked, so import and batch setting take all listed employees until
        // some are unchecked.
        item->setCheckState(0, Qt::Checked);
        item->setTextAlignment(lastColumn(), Qt::AlignRight | Qt::AlignVCenter);
        // Column 0 shows the no-department image for "未分部门" (blanks trimmed). Otherwise it shows
        // female for "女" and male for anything else, an empty sex included.
        setListImage(item, 0,
                     e.Dept.trimmed() == QStringLiteral("未分部门") ? kImageNoDept
                     : e.Sex == QStringLiteral("女")                 ? kImageFemale
                                                                     : kImageMale);
        if (const int image = statusImage(e.Flag); image >= 0)
            setListImage(item, 1, image);
        items.append(item);
    }
    LV_Main->addTopLevelItems(items);
    paintEmployeeRows();
    LV_Main->setUpdatesEnabled(true);
    // Example: 37 rows show "37 人".
    SB_MainPanel1->setText(QString::number(rows.size()) + QStringLiteral(" 人"));
}

void TFmRankSalary::paintEmployeeRows()
{
    paintStripes(LV_Main, kEmployeeOddRowColour);
}

void TFmRankSalary::RefreshClick()
{
    // Always lists the month's rows again, even when the list came from the tree or a search.
    LoadGradeRows();
    LoadGradeTable();
}

void TFmRankSalary::TV_leftClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const platform::SqlStatement code(TDMhrms::TreeNodeCode(DeptCodes, node));
    // The status filter is the combo index: 0 for all categories up to 4 for no category. The
    // subject pairs the department name with the status text that ExportTitle shows.
    const int status = CbB_HumSort->currentIndex();
    ShownEmployees.show({node->text(0), CbB_HumSort->currentText()},
                        [&](const GradeListSubject &) { return ListGradeEmployees(code, status); });
}

void TFmRankSalary::SearchEmClick()
{
    // A cancelled search (no statement) changes nothing; the empty subject gives the plain export
    // title.
    if (const std::optional<platform::SqlStatement> statement = RunSingleSearch(this))
        ShownEmployees.show({}, [&](const GradeListSubject &) {
            return ListGradeEmployees(*statement, payroll::GradeSearchKind);
        });
}

void TFmRankSalary::SelectAllClick()
{
    TDMhrms::CheckAllItems(LV_Main, 0);
}

void TFmRankSalary::InvertClick()
{
    TDMhrms::InvertChecks(LV_Main, 0);
}

void TFmRankSalary::CbB_ItemChange()
{
    DMhrms->SetRegValue(kItemKey, CbB_Item->currentText());
    LV_Main->headerItem()->setText(lastColumn(), CbB_Item->currentText());
}

void TFmRankSalary::AccountClick()
{
    platform::BusyCursor busy;
    AccountGradeAmounts();
}

void TFmRankSalary::AccountGradeAmounts()
{
    // Pairs of grade name and amount text as displayed, not as stored.
    QList<std::pair<QString, QString>> grades;
    for (int r = 0; r < LV_SalaryRank->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *grade = LV_SalaryRank->topLevelItem(r);
        grades.append({grade->text(0), grade->text(1)});
    }
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = LV_Main->topLevelItem(r);
        // A row whose grade matches none keeps its value. Only the list changes here; TBtn_Import
        // writes the values.
        if (const std::optional<QString> amount = payroll::gradeAmountText(grades, row->text(kGradeColumn)))
            row->setText(lastColumn(), *amount);
    }
}

void TFmRankSalary::ImportClick()
{
    std::optional<platform::BusyCursor> busy;
    busy.emplace();
    // The item comes from the combo's current text rather than Lbl_Posit, so a name chosen after
    // the form was filled is looked up afresh.
    const QString item = CbB_Item->currentText().trimmed();
    const int suitNo = Lbl_SuitNo->text().toInt();
    const int batchNo = Lbl_BatchNo->text().toInt();
    const int position =
        payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, item, Lbl_Date->text(), batchNo, suitNo);
    // Dropped before any message, so the cursor is normal while a box is up.
    busy.reset();
    if (position <= 0) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("不能导入：此工资套帐没有指定【") + item
                                                     + QStringLiteral("】") + QStringLiteral("\r")
                                                     + QStringLiteral("请您请先到[套帐维护]指定【") + item
                                                     + QStringLiteral("】工资项！"));
        return;
    }
    // The dialog closes with Accepted only when the save went through and ChB_AutoCount is ticked;
    // otherwise it stays open.
    if (SaveItemValue(Lbl_Date->text(), batchNo, suitNo, position) && ChB_AutoCount->isChecked())
        accept();
}

bool TFmRankSalary::SaveItemValue(const QString &month, int batchNo, int suitNo, int position)
{
    QList<payroll::ItemValueText> values;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = LV_Main->topLevelItem(r);
        // Only checked rows are taken, each as its employee id and the value text of the last
        // column.
        if (row->checkState(0) == Qt::Checked)
            values.append({row->data(0, Qt::UserRole).toInt(), row->text(lastColumn())});
    }
    // The amounts stand on the list and the grades as listed; a list of the
    // month's rows writes into those rows only.
    payroll::ItemImportBasis basis{listedAsStoredCheck(), m_listFromMonth};
    QList<int> refused;
    try {
        platform::BusyCursor busy;
        refused = payroll::saveItemValueTexts(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month},
                                              position, values, CbB_Item->currentText().trimmed(), basis);
    } catch (const platform::RecordChangedError &) {
        // The user is told, and both lists are read again.
        platform::tell(platform::RecordChangedError::notice());
        readAgainAfterRefusal();
        return false;
    } catch (const platform::DbError &) {
        // Rolled back: nothing of the import stays.
        platform::databaseErrorBox(QStringLiteral("保存数据出现错误！"));
        return false;
    }
    // One identical box is shown for each refused employee; the import still counts as done and
    // returns true.
    for (qsizetype i = 0; i < refused.size(); ++i)
        platform::databaseErrorBox(QStringLiteral("保存数据出现错误！"));
    return true;
}

payroll::SalaryGrade TFmRankSalary::listedGrade(const QTreeWidgetItem *grade) const
{
    const int id = grade->data(0, Qt::UserRole).toInt();
    for (const payroll::SalaryGrade &listed : m_listedGrades)
        if (listed.BaseInfoId == id)
            return listed;
    // A grade missing from m_listedGrades is built from the row's id and shown name, with the
    // remaining fields zero or empty.
    return {id, grade->text(0), 0, {}};
}

QTreeWidgetItem *TFmRankSalary::selectedGrade() const
{
    // The first selected grade, or null when none is selected.
    return LV_SalaryRank->selectedItems().value(0);
}

void TFmRankSalary::LV_SalaryRankSelect()
{
    const QTreeWidgetItem *selected = selectedGrade();
    for (int r = 0; r < LV_SalaryRank->topLevelItemCount(); ++r) {
        QTreeWidgetItem *grade = LV_SalaryRank->topLevelItem(r);
        // Only the selected grade carries the marker image; -1 clears it from the others.
        setListImage(grade, 0, grade == selected ? kSelectedGradeImage : -1);
    }
}

void TFmRankSalary::AddRankClick()
{
    TFmEditRankSalary editor(this);
    // Id 0 makes FormShow leave the boxes as built.
    editor.SetGradeId(0);
    editor.FormShow();
    // The editor accepts on every OK, so the grades are reloaded after a refused save too.
    if (platform::dialogs().runModal(editor) == QDialog::Accepted)
        LoadGradeTable();
}

void TFmRankSalary::EditRankClick()
{
    const QTreeWidgetItem *grade = selectedGrade();
    if (!grade) {
        platform::notice(kHint, QStringLiteral("请选择要编辑的工资项目！"));
        return;
    }
    TFmEditRankSalary editor(this);
    editor.SetGradeId(grade->data(0, Qt::UserRole).toInt());
    editor.FormShow();
    if (platform::dialogs().runModal(editor) == QDialog::Accepted)
        LoadGradeTable();
}

void TFmRankSalary::DeleteRankClick()
{
    QTreeWidgetItem *grade = selectedGrade();
    if (!grade) {
        platform::notice(kHint, QStringLiteral("请选择要删除的工资项目！"));
        return;
    }
    // The grade passed is the one as listed, with the row version read along with the list.
    const platform::Done deleted = payroll::deleteSalaryGrade(DMhrms->ADOConnectionHrms, listedGrade(grade));
    if (!platform::succeeded(deleted)) {
        // Only a record-changed refusal reloads the grades; other failures leave the list as it
        // is.
        if (deleted.notice() == platform::RecordChangedError::notice())
            LoadGradeTable();
        return;
    }
    // Deleting the item takes it out of the tree. The stripes are repainted because the rows below
    // it moved up.
    delete grade;
    paintStripes(LV_SalaryRank, kGradeOddRowColour);
}

void TFmRankSalary::BatchSetRankClick()
{
    const QTreeWidgetItem *grade = selectedGrade();
    if (!grade) {
        platform::notice(kHint, QStringLiteral("请选择要批量设定的工资等级！"));
        return;
    }
    if (LV_Main->topLevelItemCount() == 0) {
        platform::notice(kHint, QStringLiteral("请选择要批量设定的员工！"));
        return;
    }
    // Checked rows only; with none checked, the call still goes out with an empty list.
    QList<int> employees;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = LV_Main->topLevelItem(r);
        if (row->checkState(0) == Qt::Checked)
            employees.append(row->data(0, Qt::UserRole).toInt());
    }
    platform::Done done = platform::Done::done();
    {
        // The wait cursor ends with this block, before any message.
        platform::BusyCursor busy;
        done = payroll::setEmployeesGrade(DMhrms->ADOConnectionHrms, listedGrade(grade), employees,
                                          listedAsStoredCheck());
    }
    if (!done && done.notice() == platform::RecordChangedError::notice()) {
        platform::tell(done.notice());
        readAgainAfterRefusal();
        return;
    }
    // The rows set show the grade as stored: the list is the employees', not
    // the grades' (which LoadGradeRows reads again).
    if (platform::succeeded(done))
        for (int r = 0; r < LV_Main->topLevelItemCount(); ++r)
            if (QTreeWidgetItem *row = LV_Main->topLevelItem(r); employees.contains(row->data(0, Qt::UserRole).toInt()))
                row->setText(SalaryRankColumn, grade->text(0));
    // Runs after every outcome except a record-changed one, and replaces the list with the month's
    // rows.
    LoadGradeRows();
}

QString TFmRankSalary::ExportTitle() const
{
    const QString title = QStringLiteral("员工等级工资");
    if (ShownEmployees->deptName.isEmpty())
        return title;
    // Example: department 销售部 with status 在职人员 gives 员工等级工资(销售部(在职人员)).
    return title + u'(' + ShownEmployees->deptName + u'(' + ShownEmployees->status + QStringLiteral("))");
}

void TFmRankSalary::ExportTextClick()
{
    // The preview belongs to this window, so it stays usable beside it.
    DMhrms->PreviewListView(LV_Main, ExportTitle(), platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                            CurrentUser, this);
}

void TFmRankSalary::LV_MainColumnClick(int column)
{
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    // The direction is read after ListColumnClick has updated it. Only the clicked header gets an
    // image: 0 for ascending, 1 for descending.
    const int image = SortAscending ? 0 : 1;
    for (int c = 0; c < LV_Main->columnCount(); ++c) {
        LV_Main->headerItem()->setData(c, TDMhrms::ImageIndexRole, c == column ? QVariant(image) : QVariant());
        LV_Main->headerItem()->setIcon(c, c == column ? DMhrms->ilCommon.icon(image) : QIcon());
    }
    // The rows have moved, so the stripes are painted again.
    paintEmployeeRows();
}
