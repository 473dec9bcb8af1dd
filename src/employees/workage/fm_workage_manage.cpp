/*
 * Lists employees of a department subtree, a search or a salary month, computes their work ages up
 * to a cut-off month under a chosen rule, and either stores them in the employee rows or, in
 * salary mode, hands them to a salary item writer the caller supplies. Every list read goes
 * through readList, and the subject that produced it is kept in ShownList once that read succeeds,
 * so readAgain can repeat it after a refused save. Each list row carries the employee id in
 * Qt::UserRole and his row as read in ListedRole; saves send those versions back, so a row changed
 * elsewhere refuses the save. Salary mode must be entered only after the hidden Lbl_ labels hold
 * the hand-over, because enterSalaryMode and ImportToSalary read them back.
 */
#include "employees/workage/fm_workage_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/searches/fm_search_single.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/row_version.h"
#include "platform/registry.h"
#include "platform/text/search_title.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

// Default search: runs the single-condition dialog modally and, on OK only, fills both
// out-parameters and returns true; on cancel they are left as they were.
std::function<bool(QWidget *, platform::SqlStatement &, QString &)> TFmworkagemanage::RunSearch =
    [](QWidget *owner, platform::SqlStatement &result, QString &condition) {
        TFmsearchsingle dialog(owner);
        if (platform::dialogs().runModal(dialog) != QDialog::Accepted)
            return false;
        result = dialog.ResultSQL.trimmed();
        condition = dialog.ResultCondition;
        return true;
    };

namespace {

const QString Hint = QStringLiteral("提示");
// Registry key of the age rule: the constructor restores it and SelectRuleClick stores it.
const QString RuleKey = QStringLiteral("accountWage");
const QString SaveFailed = QStringLiteral("更新数据出错！");
// Data of a row (column 0): the employee's row as listed (work_age::Employee::version).
constexpr int ListedRole = Qt::UserRole + 1;

// Column order of LV_Main; it must match the header labels in buildUi and the texts array in
// fillList.
enum Column { ColNumber, ColName, ColDept, ColTitle, ColWorkTime, ColWorkAge, ColInTime, ColOutTime, ColInCorp };

QString mainTitle() { return QStringLiteral("员工工龄信息"); }

} // namespace

// buildUi runs first because the list reader, the cut-off date and the rule restore all use its
// widgets.
TFmworkagemanage::TFmworkagemanage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fmworkagemanage"));
    setWindowTitle(QStringLiteral("工龄管理"));
    buildUi();
    ShownList.readBy([this](const WorkAgeListSubject &shown) { return readList(shown.statement); });
    DTP_End->setDate(platform::Clock::today());
    const QString stored = platform::Registry::value(RuleKey);
    const work_age::Rule rule = work_age::ruleFromStored(stored);
    (rule == work_age::Rule::ByMonth ? RBtn_ByMonth : rule == work_age::Rule::ByMonth12 ? RBtn_ByMonth12 : RBtn_ByYear)
        ->setChecked(true);
    setAgeCaptions(rule);
    // The department tree is read on opening, as the refresh action does.
    RunGuarded([this] { RefreshTreeClick(); });
}

void TFmworkagemanage::buildUi()
{
    resize(1000, 640);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    TBtn_Query = toolbar->addAction(QStringLiteral("查询"));
    TBtn_Query->setObjectName(QStringLiteral("TBtn_Query"));
    QAction *compute = toolbar->addAction(QStringLiteral("核算工龄"));
    TBtn_Save = toolbar->addAction(QStringLiteral("保存工龄"));
    TBtn_Save->setObjectName(QStringLiteral("TBtn_Save"));
    QAction *refresh = toolbar->addAction(QStringLiteral("刷新"));
    QAction *all = toolbar->addAction(QStringLiteral("全选"));
    QAction *invert = toolbar->addAction(QStringLiteral("反选"));
    QAction *print = toolbar->addAction(QStringLiteral("文本打印"));
    QAction *excel = toolbar->addAction(QStringLiteral("人员列表导为Excel"));
    QAction *close = toolbar->addAction(QStringLiteral("退出"));
    outer->addWidget(toolbar);

    auto *splitter = new QSplitter(this);
    outer->addWidget(splitter, 1);
    Pnl_Tree = new QWidget(splitter);
    Pnl_Tree->setObjectName(QStringLiteral("Pnl_Tree"));
    auto *left = new QVBoxLayout(Pnl_Tree);
    CBB_Status = new QComboBox(Pnl_Tree);
    CBB_Status->setObjectName(QStringLiteral("CBB_Status"));
    CBB_Status->addItems({QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
                          QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")});
    // Index 1 is the default class; the box stays hidden until RefreshTreeClick finds departments.
    CBB_Status->setCurrentIndex(1);
    CBB_Status->hide();
    left->addWidget(CBB_Status);
    tvDept = new QTreeWidget(Pnl_Tree);
    tvDept->setObjectName(QStringLiteral("tvDept"));
    tvDept->setHeaderHidden(true);
    left->addWidget(tvDept, 1);

    auto *centre = new QWidget(splitter);
    auto *middle = new QVBoxLayout(centre);
    Pnl_WgCount = new QWidget(centre);
    Pnl_WgCount->setObjectName(QStringLiteral("Pnl_WgCount"));
    // Tag 0 marks employee mode; enterSalaryMode sets it to 1.
    Pnl_WgCount->setProperty("Tag", 0);
    auto *panel = new QHBoxLayout(Pnl_WgCount);
    Img_Salary = new QLabel(QStringLiteral("工资"), Pnl_WgCount);
    Img_Salary->setObjectName(QStringLiteral("Img_Salary"));
    // Img_Salary, BBtn_ImportSalary and ChB_INAutoCount are hidden here and shown only by
    // enterSalaryMode.
    Img_Salary->hide();
    panel->addWidget(Img_Salary);
    auto *cutoffBox = new QGroupBox(QStringLiteral("选择工龄核算截止日期"), Pnl_WgCount);
    auto *cutoffLayout = new QHBoxLayout(cutoffBox);
    DTP_End = new QDateEdit(cutoffBox);
    DTP_End->setObjectName(QStringLiteral("DTP_End"));
    DTP_End->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP_End->setCalendarPopup(true);
    cutoffLayout->addWidget(DTP_End);
    panel->addWidget(cutoffBox);
    auto *ruleBox = new QGroupBox(QStringLiteral("请选择工龄计算方式"), Pnl_WgCount);
    auto *ruleLayout = new QHBoxLayout(ruleBox);
    const auto radio = [ruleBox, ruleLayout](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, ruleBox);
        r->setObjectName(QString::fromLatin1(name));
        ruleLayout->addWidget(r);
        return r;
    };
    RBtn_ByYear = radio("RBtn_ByYear", QStringLiteral("工龄按年核算"));
    RBtn_ByMonth = radio("RBtn_ByMonth", QStringLiteral("工龄按月核算"));
    RBtn_ByMonth12 = radio("RBtn_ByMonth12", QStringLiteral("工龄按月/12取整"));
    RBtn_ByYearAddOne = radio("RBtn_ByYearAddOne", QStringLiteral("虚工龄(工龄按年加1)"));
    // Default choice; the constructor replaces it with the stored rule.
    RBtn_ByYear->setChecked(true);
    panel->addWidget(ruleBox);
    auto *buttons = new QVBoxLayout;
    // The panel's compute and save buttons are wired to the same handlers as the toolbar's
    // actions.
    auto *panelCompute = new QPushButton(QStringLiteral("核算工龄"), Pnl_WgCount);
    panelCompute->setObjectName(QStringLiteral("BBtn_Count"));
    auto *panelSave = new QPushButton(QStringLiteral("保存工龄"), Pnl_WgCount);
    panelSave->setObjectName(QStringLiteral("BBtn_Save"));
    BBtn_ImportSalary = new QPushButton(QStringLiteral("导入工资表"), Pnl_WgCount);
    BBtn_ImportSalary->setObjectName(QStringLiteral("BBtn_ImportSalary"));
    BBtn_ImportSalary->hide();
    ChB_INAutoCount = new QCheckBox(QStringLiteral("导入后自动核算工资"), Pnl_WgCount);
    ChB_INAutoCount->setObjectName(QStringLiteral("ChB_INAutoCount"));
    ChB_INAutoCount->hide();
    buttons->addWidget(panelCompute);
    buttons->addWidget(panelSave);
    buttons->addWidget(BBtn_ImportSalary);
    buttons->addWidget(ChB_INAutoCount);
    panel->addLayout(buttons);
    // Six hidden labels carry the salary hand-over as text (suit, batch, month, the two item
    // positions, department); the loop's count of 6 must match both arrays.
    QLabel **labels[] = {&Lbl_SuitNo, &Lbl_BatchNo, &Lbl_Date, &Lbl_Posit, &Lbl_Posit2, &Lbl_DeptNo};
    const char *names[] = {"Lbl_SuitNo", "Lbl_BatchNo", "Lbl_Date", "Lbl_Posit", "Lbl_Posit2", "Lbl_DeptNo"};
    for (int i = 0; i < 6; ++i) {
        *labels[i] = new QLabel(Pnl_WgCount);
        (*labels[i])->setObjectName(QString::fromLatin1(names[i]));
        (*labels[i])->hide();
    }
    middle->addWidget(Pnl_WgCount);

    LV_Main = new QTreeWidget(centre);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setAlternatingRowColors(true);
    QPalette banding = LV_Main->palette();
    banding.setColor(QPalette::AlternateBase, QColor(225, 240, 255));
    LV_Main->setPalette(banding);
    LV_Main->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("部门"),
                              QStringLiteral("职务"), QStringLiteral("参加工作时间"), QStringLiteral("工龄(年)"),
                              QStringLiteral("入本单位日期"), QStringLiteral("离本单位日期"),
                              QStringLiteral("本单位工龄(年)")});
    LV_Main->header()->setSectionsClickable(true);
    middle->addWidget(LV_Main, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 820});

    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    outer->addWidget(SBar);

    if (DMhrms)
        DMhrms->InstallListInfoTip(LV_Main);
    connect(TBtn_Query, &QAction::triggered, this, GuardedSlot(this, [this] { QueryClick(); }));
    connect(compute, &QAction::triggered, this, GuardedSlot(this, [this] { ComputeWorkAge(); }));
    connect(panelCompute, &QPushButton::clicked, this, GuardedSlot(this, [this] { ComputeWorkAge(); }));
    connect(TBtn_Save, &QAction::triggered, this, GuardedSlot(this, [this] { SaveWorkAges(); }));
    connect(panelSave, &QPushButton::clicked, this, GuardedSlot(this, [this] { SaveWorkAges(); }));
    connect(BBtn_ImportSalary, &QPushButton::clicked, this, GuardedSlot(this, [this] { ImportToSalary(); }));
    connect(refresh, &QAction::triggered, this, GuardedSlot(this, [this] { RefreshTreeClick(); }));
    connect(all, &QAction::triggered, this, GuardedSlot(this, [this] { SelectAllClick(); }));
    connect(invert, &QAction::triggered, this, GuardedSlot(this, [this] { InvertClick(); }));
    connect(print, &QAction::triggered, this, GuardedSlot(this, [this] { PrintClick(); }));
    connect(excel, &QAction::triggered, this, GuardedSlot(this, [this] { ExportClick(); }));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(tvDept, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { tvDeptClick(); }));
    // Changing the status class lists the current tree node again, as a click on it does.
    platform::readOnChoice(CBB_Status, this, [this] { tvDeptClick(); });
    // Each radio button passes its own rule to SelectRuleClick.
    const std::pair<QRadioButton *, work_age::Rule> rules[] = {{RBtn_ByYear, work_age::Rule::ByYear},
                                                               {RBtn_ByMonth, work_age::Rule::ByMonth},
                                                               {RBtn_ByMonth12, work_age::Rule::ByMonth12},
                                                               {RBtn_ByYearAddOne, work_age::Rule::ByYearAddOne}};
    for (const auto &[button, rule] : rules)
        connect(button, &QRadioButton::clicked, this, GuardedSlot(this, [this, rule] { SelectRuleClick(rule); }));
    // Sorting is left to the data module, which gets m_sortColumn and m_sortAscending on every
    // header click.
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this, GuardedSlot(this, [this](int column) {
                DMhrms->ListColumnClick(m_sortColumn, m_sortAscending, LV_Main, column);
            }));
}

// Only the two age columns' captions depend on the rule.
void TFmworkagemanage::setAgeCaptions(work_age::Rule rule)
{
    const work_age::AgeCaptions captions = work_age::captionsOf(rule);
    LV_Main->headerItem()->setText(ColWorkAge, captions.workAge);
    LV_Main->headerItem()->setText(ColInCorp, captions.inCorp);
}

// The add-one rule changes neither the captions nor the stored rule, so the next opening restores
// the last other rule; the button still stays checked and chosenRule reports it for computing.
void TFmworkagemanage::SelectRuleClick(work_age::Rule rule)
{
    if (rule == work_age::Rule::ByYearAddOne)
        return;
    setAgeCaptions(rule);
    platform::Registry::setValue(RuleKey, work_age::storedRuleValue(rule));
}

// By-year is the fallback when none of the other three buttons is checked.
work_age::Rule TFmworkagemanage::chosenRule() const
{
    if (RBtn_ByMonth->isChecked())
        return work_age::Rule::ByMonth;
    if (RBtn_ByMonth12->isChecked())
        return work_age::Rule::ByMonth12;
    if (RBtn_ByYearAddOne->isChecked())
        return work_age::Rule::ByYearAddOne;
    return work_age::Rule::ByYear;
}

// Rebuilds the tree and DeptCodes; when the build reports failure nothing else happens here.
void TFmworkagemanage::RefreshTreeClick()
{
    if (!DMhrms->BuildDeptTree(tvDept, DeptCodes))
        return;
    // With departments, the first top node is opened and the status box shown; with none the box
    // stays hidden and the user is told to create departments.
    if (tvDept->topLevelItemCount() > 0) {
        tvDept->topLevelItem(0)->setExpanded(true);
        CBB_Status->show();
        return;
    }
    platform::notice(Hint, QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息"));
}

void TFmworkagemanage::tvDeptClick()
{
    QTreeWidgetItem *node = tvDept->currentItem();
    // In salary mode the list belongs to the month, so tree and status choices must not replace
    // it.
    if (!node || m_salaryMode)
        return;
    WorkAgeListSubject subject;
    subject.deptName = node->text(0);
    subject.status = CBB_Status->currentText();
    // The node's code comes from DeptCodes, so the tree and DeptCodes must have been built
    // together by RefreshTreeClick.
    subject.statement =
        work_age::employeeListStatement(TDMhrms::TreeNodeCode(DeptCodes, node), CBB_Status->currentIndex());
    // ShownList records the subject only if readList succeeds; on failure the previous subject
    // stays.
    ShownList.show(subject);
}

void TFmworkagemanage::QueryClick()
{
    platform::SqlStatement sql;
    QString condition;
    if (!RunSearch(this, sql, condition))
        return;
    // A searched subject leaves deptName empty, so printTitle names the search condition instead.
    WorkAgeListSubject next;
    next.searched = true;
    next.search = condition;
    next.statement = sql;
    ShownList.show(next);
}

// Kind 10 takes the statement as given; any other kind treats its text as a department code. This
// read is not recorded in ShownList, so printTitle and a later readAgain still go by the last
// shown subject.
bool TFmworkagemanage::LoadEmployees(const platform::SqlStatement &codeOrSql, int kind)
{
    return readList(kind == 10 ? codeOrSql : work_age::employeeListStatement(codeOrSql.text(), kind));
}

// The list argument is not used; suit and batch numbers are parsed with toInt, so text that is not
// a number becomes 0.
bool TFmworkagemanage::LoadSalaryBatchEmployees(QTreeWidget *, const QString &date, const QString &deptNo,
                                                const QString &suitNo, const QString &batchNo)
{
    return readList(work_age::salaryMonthStatement({suitNo.toInt(), batchNo.toInt(), date, deptNo}));
}

// Only database errors are caught: the user is told and false returned before fillList, so the
// list keeps its old rows.
bool TFmworkagemanage::readList(const platform::SqlStatement &statement)
{
    std::vector<work_age::Employee> rows;
    try {
        platform::BusyCursor busy;
        rows = work_age::readEmployees(DMhrms->ADOConnectionHrms, statement);
    } catch (const platform::DbError &) {
        platform::notice(DbMessages::ErrorCaption, DbMessages::AccessError);
        return false;
    }
    fillList(rows);
    return true;
}

// Painting is suspended while the list is cleared and refilled; every row starts checked.
void TFmworkagemanage::fillList(const std::vector<work_age::Employee> &rows)
{
    LV_Main->setUpdatesEnabled(false);
    LV_Main->clear();
    for (const work_age::Employee &e : rows) {
        auto *item = new QTreeWidgetItem(LV_Main);
        item->setData(0, Qt::UserRole, e.id);
        item->setData(0, ListedRole, QVariant::fromValue(e.version));
        const QString texts[] = {e.number, e.name, e.dept, e.title, e.workTime, e.workAge, e.inTime, e.outTime, e.workAgeInCorp};
        for (int c = 0; c < 9; ++c)
            item->setText(c, texts[c]);
        item->setCheckState(0, Qt::Checked);
        // The department test comes after the sex test, so a woman in "未分部门" gets image 46 rather
        // than 3.
        int image = e.sex == QStringLiteral("女") ? 3 : 2;
        if (e.dept.trimmed() == QStringLiteral("未分部门"))
            image = 46;
        setListImage(item, 0, image);
        // Flags 0, 3 and 4 put an image on column 1; any other flag leaves it without one.
        const int flagImage = e.flag == 0 ? 46 : e.flag == 3 ? 47 : e.flag == 4 ? 43 : -1;
        if (flagImage >= 0)
            setListImage(item, 1, flagImage);
    }
    LV_Main->setUpdatesEnabled(true);
    // The status bar shows the row count, e.g. "12 人" for twelve rows.
    SBar->showMessage(QString::number(rows.size()) + QStringLiteral(" 人"));
}

// One AgeRow per list row in list order, with its checked state; ComputeWorkAge writes results
// back by that same index.
std::vector<work_age::AgeRow> TFmworkagemanage::ageRows() const
{
    std::vector<work_age::AgeRow> rows;
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV_Main->topLevelItem(i);
        rows.push_back({item->text(ColWorkTime), item->text(ColInTime), item->text(ColOutTime), item->text(ColWorkAge),
                        item->text(ColInCorp), item->checkState(0) == Qt::Checked});
    }
    return rows;
}

void TFmworkagemanage::ComputeWorkAge()
{
    platform::BusyCursor busy;
    std::vector<work_age::AgeRow> rows = ageRows();
    const QDate cutoff = DTP_End->date();
    // Only year and month of the cut-off are passed, so any two days of the same month give the
    // same ages.
    work_age::ComputeWorkAge(rows, chosenRule(), {cutoff.year(), cutoff.month()});
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i) {
        LV_Main->topLevelItem(i)->setText(ColWorkAge, rows[size_t(i)].workAge);
        LV_Main->topLevelItem(i)->setText(ColInCorp, rows[size_t(i)].workAgeInCorp);
    }
}

// Collects the checked rows only, each with the version its list read and the two ages parsed from
// the boxes.
void TFmworkagemanage::SaveWorkAges()
{
    platform::BusyCursor busy;
    std::vector<work_age::AgeWrite> writes;
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV_Main->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            writes.push_back({item->data(0, ListedRole).value<platform::RowVersion>(),
                              work_age::ageValue(item->text(ColWorkAge)), work_age::ageValue(item->text(ColInCorp))});
    }
    QList<int> failed;
    try {
        failed = work_age::SaveWorkAges(DMhrms->ADOConnectionHrms, writes);
    } catch (const platform::RecordChangedError &) {
        // Nothing stored: the list shows the employees as stored.
        platform::tell(platform::RecordChangedError::notice());
        ShownList.readAgain();
        return;
    } catch (const platform::DbError &) {
        platform::notice(Hint, SaveFailed);
        return;
    }
    // One notice per id the store reports as not saved, all with the same text.
    for (qsizetype k = 0; k < failed.size(); ++k)
        platform::notice(Hint, SaveFailed);
    // The rows show the ages as stored (a box left empty is stored as 0).
    ShownList.readAgainOr([&] { putInAges(writes, failed); });
}

// Shows the written ages without a read: each written row whose employee id is not in `failed`
// gets the stored numbers in its two age columns.
void TFmworkagemanage::putInAges(const std::vector<work_age::AgeWrite> &written, const QList<int> &failed)
{
    for (const work_age::AgeWrite &write : written) {
        const int emplyId = write.listed.key(QStringLiteral("iEmplyID")).toInt();
        if (failed.contains(emplyId))
            continue;
        for (int i = 0; i < LV_Main->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = LV_Main->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toInt() != emplyId)
                continue;
            item->setText(ColWorkAge, QString::number(write.workAge));
            item->setText(ColInCorp, QString::number(write.workAgeInCorp));
            // The listed version takes the new ages, so a second save checks against what is now
            // stored rather than the first read.
            item->setData(0, ListedRole,
                          QVariant::fromValue(write.listed.withValue(QStringLiteral("iWorkAge"), write.workAge)
                                                  .withValue(QStringLiteral("iWorkAgeInCorp"), write.workAgeInCorp)));
        }
    }
}

// The month, batch and suit arguments are not used; a position of 0 or less skips that column, and
// with both skipped the writer is not called and true is returned.
bool TFmworkagemanage::WriteWorkAgeToSalary(const QString &, const QString &, const QString &, int posit, int posit2,
                                            int emplyId, const QString &workAgeText, const QString &inCorpText)
{
    if (posit <= 0 && posit2 <= 0)
        return true;
    try {
        // A missing writer is thrown as a logic_error so it reaches the general handler below: the
        // user is told and false returned.
        if (!salaryItemWriter)
            throw std::logic_error("no salary writer");
        if (posit > 0)
            salaryItemWriter(emplyId, posit, work_age::ageValue(workAgeText));
        if (posit2 > 0)
            salaryItemWriter(emplyId, posit2, work_age::ageValue(inCorpText));
    } catch (const platform::RecordChangedError &) {
        throw; // the whole import stops: see ImportToSalary
    } catch (const std::exception &) {
        platform::notice(DbMessages::ErrorCaption, QStringLiteral("保存数据出现错误！"));
        return false;
    }
    return true;
}

// Positions are parsed from the hand-over labels; a label that is not a number gives 0, which
// skips that column.
void TFmworkagemanage::ImportToSalary()
{
    const int posit = Lbl_Posit->text().toInt();
    const int posit2 = Lbl_Posit2->text().toInt();
    bool refused = false;
    {
        platform::BusyCursor busy;
        // Writes every checked row's two ages through WriteWorkAgeToSalary, in list order.
        const auto writes = [&] {
            for (int i = 0; i < LV_Main->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = LV_Main->topLevelItem(i);
                if (item->checkState(0) == Qt::Checked)
                    WriteWorkAgeToSalary(Lbl_Date->text(), Lbl_BatchNo->text(), Lbl_SuitNo->text(), posit, posit2,
                                         item->data(0, Qt::UserRole).toInt(), item->text(ColWorkAge),
                                         item->text(ColInCorp));
            }
        };
        try {
            // With salaryImportRun the writes of one import run as one unit; without it each write
            // stands on its own.
            if (salaryImportRun)
                salaryImportRun(writes);
            else
                writes();
        } catch (const platform::RecordChangedError &) {
            // The refusal is only recorded here so the busy cursor ends, with its block, before
            // the notice shows.
            refused = true;
        }
    }
    if (refused) {
        // A row of the month is gone: nothing was written, and the month's
        // employees are read again.
        platform::tell(platform::RecordChangedError::notice());
        ShownList.readAgain();
        return;
    }
    // Accepting makes RunWorkAgeForSalary return true, after which its caller recomputes the
    // month.
    if (ChB_INAutoCount->isChecked())
        accept();
}

// Checks every row, so the next save or import covers the whole list.
void TFmworkagemanage::SelectAllClick()
{
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i)
        LV_Main->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Flips each row's check state on its own.
void TFmworkagemanage::InvertClick()
{
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// For department "销售部" under "在职人员" this gives "员工工龄信息(销售部(在职人员))"; the salary month's subject,
// neither searched nor named, gives the plain title.
QString TFmworkagemanage::printTitle() const
{
    if (ShownList->searched)
        return mainTitle() + u'(' + platform::searchResultTitle(ShownList->search) + u')';
    if (ShownList->deptName.isEmpty())
        return mainTitle();
    return mainTitle() + u'(' + ShownList->deptName + u'(' + ShownList->status + QStringLiteral("))");
}

void TFmworkagemanage::PrintClick()
{
    // Today's date is handed to the preview as the print date.
    DMhrms->PreviewListView(LV_Main, printTitle(), platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                            CurrentUser);
}

void TFmworkagemanage::ExportClick()
{
    // An empty list is refused before any file is asked for; an empty file name means the user
    // cancelled.
    if (LV_Main->topLevelItemCount() == 0) {
        platform::notice(Hint, QStringLiteral("人员列表中没有数据！"));
        return;
    }
    const QString title = printTitle();
    const QString fileName = DMhrms->AskExcelFileName(title);
    if (fileName.isEmpty())
        return;
    platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Main, title, fileName);
}

// Must run after the hand-over labels are filled, since the month's statement is built from their
// texts.
void TFmworkagemanage::enterSalaryMode()
{
    m_salaryMode = true;
    Pnl_WgCount->setProperty("Tag", 1);
    TBtn_Query->setVisible(false);
    TBtn_Save->setVisible(false);
    // Hiding the tree stops tree clicks; m_salaryMode also stops the status-box path through
    // tvDeptClick.
    Pnl_Tree->hide();
    Img_Salary->show();
    BBtn_ImportSalary->show();
    ChB_INAutoCount->show();
    WorkAgeListSubject month;
    month.statement = work_age::salaryMonthStatement(
        {Lbl_SuitNo->text().toInt(), Lbl_BatchNo->text().toInt(), Lbl_Date->text(), Lbl_DeptNo->text()});
    ShownList.show(month);
}

// The window lives on the stack; the global QPointer points at it during the modal run and becomes
// null when the window is destroyed on return.
bool RunWorkAgeForSalary(QWidget *owner, const WorkAgeSalaryHandOver &handOver, work_age::SalaryItemWriter writer,
                         work_age::SalaryImportRun run)
{
    TFmworkagemanage window(owner);
    Fmworkagemanage = &window;
    // Writer and runner are set before enterSalaryMode so an import started from the shown window
    // finds them.
    window.salaryItemWriter = std::move(writer);
    window.salaryImportRun = std::move(run);
    window.Lbl_SuitNo->setText(QString::number(handOver.suitNo));
    window.Lbl_BatchNo->setText(QString::number(handOver.batchNo));
    window.Lbl_Date->setText(handOver.date);
    window.Lbl_Posit->setText(QString::number(handOver.posit));
    window.Lbl_Posit2->setText(QString::number(handOver.posit2));
    window.Lbl_DeptNo->setText(handOver.deptNo);
    // The labels are filled above because enterSalaryMode reads them to list the month.
    window.enterSalaryMode();
    // True only for an accepted close; the close action rejects.
    return platform::dialogs().runModal(window) == QDialog::Accepted;
}
